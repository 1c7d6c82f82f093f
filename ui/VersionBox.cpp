#include "VersionBox.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QShowEvent>

#include "Identity.h"
#include "ModalBox.h"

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
  return QStringLiteral(" " ZUMIVO_NAME " Ver" ZUMIVO_VERSION
                        "\n\nAn adding machine for the numeric keypad.");
}

void ShowVersionBox(QWidget* parent) {
  ScreenCentredBox box(QMessageBox::NoIcon, QGuiApplication::applicationDisplayName(),
                       VersionText(), QMessageBox::Ok, parent);
  box.setObjectName(QStringLiteral("versionBox"));
  box.setTextFormat(Qt::PlainText);
  box.setDefaultButton(QMessageBox::Ok);
  box.setEscapeButton(QMessageBox::Ok);
  // Without an icon QMessageBox still indents its text by a spacer and the
  // column spacing where the icon would stand; the text starts at the box's
  // margin instead.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    grid->setHorizontalSpacing(0);
    for (int i = grid->count() - 1; i >= 0; --i) {
      if (QSpacerItem* indent = grid->itemAt(i)->spacerItem()) {
        grid->removeItem(indent);
        delete indent;
        break;
      }
    }
  }
  RunModal(box);
}

}  // namespace zumivo
