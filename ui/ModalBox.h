// Runs a box modally: while it is open the program's other windows take no
// input; when it closes, the window that was active before is active again
// (not every platform does that by itself: the offscreen one, or X without
// a window manager, leave no window active).
#pragma once

class QDialog;

namespace zumivo {

int RunModal(QDialog& box);

}  // namespace zumivo
