/*
 * Handles plain Enter and the arrow keys itself and passes other keys to QPushButton.
 */
#include "TotalButton.h"

#include <QKeyEvent>

namespace zumivo {

void TotalButton::keyPressEvent(QKeyEvent* e) {
  // The keypad's Enter carries KeypadModifier; unmasked, it would count as held with a modifier
  // and not click.
  const Qt::KeyboardModifiers held = e->modifiers() & ~Qt::KeypadModifier;
  switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (held == Qt::NoModifier) {
        e->accept();
        click();
        return;
      }
      break;
    case Qt::Key_Right:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Up:
      e->accept();
      focusNextPrevChild(e->key() == Qt::Key_Right || e->key() == Qt::Key_Down);
      return;
    default: break;
  }
  QPushButton::keyPressEvent(e);
}

}  // namespace zumivo
