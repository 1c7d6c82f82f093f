/*
 * Runs dialogs and hands activation back to the window beneath them afterwards.
 */
#include "ModalBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace zumivo {

int RunModal(QDialog& box) {
  // A QPointer, as the window may be deleted during exec(); then nothing is reactivated.
  const QPointer<QWidget> before = QApplication::activeWindow();
  box.setWindowModality(Qt::ApplicationModal);
  const int result = box.exec();
  if (before && before->isVisible()) before->activateWindow();
  return result;
}

void GiveKeyboardBack(QWidget& focus) {
  if (!focus.window()->isVisible()) return;
  focus.window()->activateWindow();
  focus.setFocus(Qt::ActiveWindowFocusReason);
}

}  // namespace zumivo
