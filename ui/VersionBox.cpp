#include "VersionBox.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include "ModalBox.h"
#include "Version.h"

namespace zumivo {
namespace {

// QMessageBox centres itself on its parent and only knows its final size
// once it is shown, so the move to the screen's centre happens then.
class ScreenCentredBox final : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QScreen* screen =
        parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
  }
};

}  // namespace

QString VersionText() {
  return QStringLiteral(" Zumivo Ver" ZUMIVO_VERSION
                        "\n\nAn adding machine for the numeric keypad.");
}

void ShowVersionBox(QWidget* parent) {
  ScreenCentredBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                       VersionText(), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("versionBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  RunModal(box);
}

}  // namespace zumivo
