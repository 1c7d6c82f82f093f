#include "ModalBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

ModalBoxCatcher::ModalBoxCatcher() {
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &ModalBoxCatcher::Poll);
  timer_.start();
}

void ModalBoxCatcher::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  SeenBox seen;
  seen.objectName = box->objectName();
  seen.caption = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  for (QAbstractButton* button : box->buttons()) seen.buttons |= box->standardButton(button);
  seen.okIsDefault =
      static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Ok);
  seen.okIsEscape = box->escapeButton() == box->button(QMessageBox::Ok);
  seen.modal = box->isModal();
  seen.frame = box->frameGeometry();
  if (box->screen()) seen.screen = box->screen()->availableGeometry();
  if (whileOpen) whileOpen(box);
  switch (how_) {
    case Close::ClickOk:
      if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
        break;
      }
      box->reject();
      break;
    // To the box itself, whichever button has its focus; key scripts type
    // into a main form.
    case Close::PressEscape: QTest::keyClick(box, Qt::Key_Escape); break;
    case Close::PressEnter: QTest::keyClick(box, Qt::Key_Return); break;
  }
  seen.closedAsAsked = !box->isVisible();
  seen_.push_back(seen);
  // A box that ignored the key must not hang the test.
  if (box->isVisible()) box->reject();
}
