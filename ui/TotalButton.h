// The Total button.  Besides the mouse, Space (pressed and released) and
// Enter without modifier keys click it; the arrow keys move the focus on
// (Right, Down) or back (Left, Up).  Qt's push button does neither of the
// last two outside a dialog.
#pragma once

#include <QPushButton>

namespace zumivo {

class TotalButton final : public QPushButton {
  Q_OBJECT

 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace zumivo
