// Runs a box modally: while it is open the program's other windows take no
// input; when it closes, the window that was active before is active again
// (not every platform does that by itself: the offscreen one, or X without
// a window manager, leave no window active).
#pragma once

class QDialog;
class QWidget;

namespace zumivo {

int RunModal(QDialog& box);

// After a dialog Qt ran itself (the file and print dialogs): the window
// active again and the keyboard in `focus`, as RunModal leaves them.
void GiveKeyboardBack(QWidget& focus);

}  // namespace zumivo
