// A held key on X11 must come up once, as key strokes of an adding machine
// count: X by default sends a release before every repeated press, and Qt's
// marking of those releases as auto-repeat is unreliable.
#pragma once

namespace zumivo {

// Switches on XKB detectable auto-repeat for the application's own X
// connection, so that a held key gives repeated presses and one release.
// Call after the QApplication exists; does nothing on other platforms.
void EnableDetectableAutoRepeat();

}  // namespace zumivo
