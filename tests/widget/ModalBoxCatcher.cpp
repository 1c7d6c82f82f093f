/*
 * Polls the application's active modal widget every 10 ms, from timers that keep firing inside the
 * event loop a blocking box runs. One timer belongs to the guard and starts with the application
 * object; each ModalBoxCatcher has its own, which records and closes message boxes. The two sides
 * meet only in a pair of counters, kept by constructors and destructors, which tell the guard when
 * to stand back.
 */
#include "ModalBoxCatcher.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

namespace {

int catchers = 0;       // ModalBoxCatchers alive: they close message boxes
int expectedBoxes = 0;  // ExpectedBoxes alive: the test closes the box

// What the failure names the box by.
QString Describe(QWidget* box) {
  QString what = QString::fromLatin1(box->metaObject()->className());
  if (!box->objectName().isEmpty()) what += u' ' + box->objectName();
  if (auto* message = qobject_cast<QMessageBox*>(box))
    what += QStringLiteral(": ") + message->text();
  return what;
}

void CloseUnexpectedBoxes() {
  QWidget* box = QApplication::activeModalWidget();
  if (!box || !box->isVisible() || expectedBoxes > 0) return;
  // A catcher handles message boxes only, so any other dialog still fails the test while one
  // lives.
  if (catchers > 0 && qobject_cast<QMessageBox*>(box)) return;
  const QByteArray why = ("a modal box nobody closes: " + Describe(box)).toUtf8();
  // qFail records the failure but does not leave the test function, so the box must still be
  // closed below.
  QTest::qFail(why.constData(), __FILE__, __LINE__);
  if (auto* dialog = qobject_cast<QDialog*>(box))
    dialog->reject();
  else
    box->close();
}

void StartTheGuard() {
  auto* guard = new QTimer(QCoreApplication::instance());
  QObject::connect(guard, &QTimer::timeout, &CloseUnexpectedBoxes);
  guard->start(10);
}

}  // namespace

// Runs as the application object is constructed, so instance() is there to own the timer.
Q_COREAPP_STARTUP_FUNCTION(StartTheGuard)

ExpectedBox::ExpectedBox() {
  ++expectedBoxes;
}

ExpectedBox::~ExpectedBox() {
  --expectedBoxes;
}

ModalBoxCatcher::ModalBoxCatcher() {
  ++catchers;
  timer_.setInterval(10);
  connect(&timer_, &QTimer::timeout, this, &ModalBoxCatcher::Poll);
  timer_.start();
}

ModalBoxCatcher::~ModalBoxCatcher() {
  --catchers;
}

void ModalBoxCatcher::Poll() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (!box || !box->isVisible()) return;
  SeenBox seen;
  seen.objectName = box->objectName();
  seen.caption = box->windowTitle();
  seen.text = box->text();
  seen.icon = box->icon();
  // A custom button yields NoButton, which adds no bit.
  for (QAbstractButton* button : box->buttons()) seen.buttons |= box->standardButton(button);
  seen.okIsDefault =
      static_cast<QAbstractButton*>(box->defaultButton()) == box->button(QMessageBox::Ok);
  seen.okIsEscape = box->escapeButton() == box->button(QMessageBox::Ok);
  seen.modal = box->isModal();
  seen.frame = box->frameGeometry();
  if (box->screen()) seen.screen = box->screen()->availableGeometry();
  // Runs after the snapshot, so changes it makes to the box are not in the record.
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
  // Read before the fallback reject() below, which would hide that the click or key had failed.
  seen.closedAsAsked = !box->isVisible();
  seen_.push_back(seen);
  // A box that ignored the key must not hang the test.
  if (box->isVisible()) box->reject();
}
