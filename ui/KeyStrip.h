// キー列: the bookkeeper's commands as a strip of buttons under the display,
// for the mouse and for Tab.  Each button is its menu item's own action, so
// a command has one home; after a press the keyboard is back in the display
// (the command's handler puts it there), and the keying goes on.
#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QToolButton;

namespace zumivo {

class KeyStrip final : public QWidget {
  Q_OBJECT

 public:
  // A button for each of commands, in their order.
  KeyStrip(const QList<QAction*>& commands, QWidget* parent);

  const QList<QToolButton*>& Buttons() const { return buttons_; }
  // The width that shows every button's caption whole.
  int LeastWidth() const;
  // The height its rows take.
  int RowsHeight() const;

 private:
  QList<QToolButton*> buttons_;
};

}  // namespace zumivo
