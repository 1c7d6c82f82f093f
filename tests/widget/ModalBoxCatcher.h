// Watches for modal boxes while a test runs, records what each showed and
// closes it, so that no test can hang on a box (expected or not).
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
