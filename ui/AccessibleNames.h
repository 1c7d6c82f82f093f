// What a screen reader hears of the window beyond the tape panel
// (TapeAccessible.h): the display and the menu items whose captions are
// too short to say what they do.
#pragma once

#include <QString>

class QAction;
class QWidget;

namespace zumivo {

// An operator key leaves its own character in the display until its
// release writes the result there (as the adding machine always has); a
// screen reader would say "plus" before every total.  The display's text
// changes while it holds one operator character alone are not told; what
// the release writes is.
void QuietOperatorsIn(QWidget& display);

// A menu item read by a screen reader as name, whatever its caption (the
// 小数点 items "F", "0", "2"... are read as what they choose).
void NameMenuItemForReaders(QAction& item, const QString& name);
// What a screen reader says for item: that name, or else its caption.
QString NameForReaders(const QAction& item);

}  // namespace zumivo
