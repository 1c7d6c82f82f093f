// Watches for modal boxes while a test runs, records what each showed and
// closes it, so that no test can hang on a box (expected or not).
//
// Every window test links this file, and with it a guard that stands in
// for a user who never answers: a modal box that neither a catcher nor a
// test's own ExpectedBox is there to close fails the running test at once
// and is closed, so that the test goes on rather than waiting for ctest's
// time limit.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

struct SeenBox {
  QString objectName;
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool okIsDefault = false;
  bool okIsEscape = false;
  bool modal = false;
  QRect frame;
  QRect screen;                // available geometry of the box's screen
  bool closedAsAsked = false;  // the click or key closed it
};

class ModalBoxCatcher : public QObject {
  Q_OBJECT

 public:
  // How the catcher closes a box: as a user would.
  enum class Close { ClickOk, PressEscape, PressEnter };

  ModalBoxCatcher();
  ~ModalBoxCatcher() override;
  ModalBoxCatcher(const ModalBoxCatcher&) = delete;
  ModalBoxCatcher& operator=(const ModalBoxCatcher&) = delete;

  void CloseWith(Close how) { how_ = how; }
  // Called once per box, while it is open, before the catcher closes it.
  std::function<void(QMessageBox*)> whileOpen;

  const std::vector<SeenBox>& Seen() const { return seen_; }
  void Forget() { seen_.clear(); }

 private:
  void Poll();

  QTimer timer_;
  Close how_ = Close::ClickOk;
  std::vector<SeenBox> seen_;
};

// While one lives, the test closes the next modal box itself (any dialog,
// not just a message box): the guard leaves it open.
class ExpectedBox {
 public:
  ExpectedBox();
  ~ExpectedBox();
  ExpectedBox(const ExpectedBox&) = delete;
  ExpectedBox& operator=(const ExpectedBox&) = delete;
};
