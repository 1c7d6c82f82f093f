// Whether the program can reach a display server at all.  Qt aborts the
// whole process (SIGABRT, "reinstalling the application may fix this
// problem") when no platform plugin can start; this is asked first, before
// QApplication exists, so that the user gets one plain line instead.
#pragma once

#include <string>

namespace zumivo {

// Empty when the platform Qt will try (QT_QPA_PLATFORM, or X11 and Wayland
// when it is not set) has a server that accepts a connection, or when that
// platform needs no server (offscreen, minimal, vnc...).  Otherwise why not,
// for instance "DISPLAY is not set, WAYLAND_DISPLAY is not set" or
// "no X server answers on DISPLAY=:9".
// A platform QT_QPA_PLATFORM names that Qt has no plugin for (Qt would abort
// as well) is reported too: "QT_QPA_PLATFORM names no platform Qt has: 'x11'".
std::string WhyNoDisplay();

// The X connection that answered WhyNoDisplay is held open until Qt has made
// its own.  A server with no other client (Xvfb, a kiosk session) resets
// when its last client leaves: the check's closing would make Qt's
// connection wait out the reset, or find the server refusing it midway.
// Called once the application object exists; does nothing otherwise.
void ReleaseDisplayCheck();

}  // namespace zumivo
