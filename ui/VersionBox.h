// The version box of the ﾊﾞｰｼﾞｮﾝ command: the program's name, version and a
// credit line, in a modal box centred on the screen.
#pragma once

#include <QString>

class QWidget;

namespace zumivo {

// " Zumivo Ver0.02", an empty line, the credit line.
QString VersionText();

// Shows the box and returns when the user closes it (OK, Enter, Escape or
// the close box).
void ShowVersionBox(QWidget* parent);

}  // namespace zumivo
