#include "ModalBox.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace zumivo {

int RunModal(QDialog& box) {
  const QPointer<QWidget> before = QApplication::activeWindow();
  box.setWindowModality(Qt::ApplicationModal);
  const int result = box.exec();
  if (before && before->isVisible()) before->activateWindow();
  return result;
}

}  // namespace zumivo
