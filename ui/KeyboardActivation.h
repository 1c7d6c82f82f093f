// A window that receives the keyboard's keys is the active window.  Qt 6.4
// on Wayland can lose that: when the keyboard leaves the window and comes
// back within a moment (a clipboard tool, a passing popup of another
// program), it may apply the leave after the return and take the window for
// inactive while the keys keep arriving.  Then the menu shortcuts (コピー,
// 貼り付け, the 計算 commands) do nothing and an operator key types its
// character without its key-up ever counting: + adds nothing and stays on
// the display.
#pragma once

namespace zumivo {

// From now on, a key that arrives in a window Qt takes for inactive makes
// that window active first, so that shortcuts and key-ups work as with the
// window active.  Call once after the QApplication exists.
void ActivateWindowsThatGetKeys();

}  // namespace zumivo
