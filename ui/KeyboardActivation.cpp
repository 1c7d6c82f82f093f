#include "KeyboardActivation.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace zumivo {

namespace {

class ActivateOnKey final : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The override is the first a press sends, before the shortcuts are
    // matched against the active window.
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || !widget->isVisible()) return false;
    QWidget* window = widget->window();
    // An open menu takes the keys while its window stays the active one.
    if (window == QApplication::activeWindow() || window->windowType() == Qt::Popup ||
        QApplication::activePopupWidget())
      return false;
    QApplication::setActiveWindow(window);
    return false;
  }
};

}  // namespace

void ActivateWindowsThatGetKeys() {
  qApp->installEventFilter(new ActivateOnKey(qApp));
}

}  // namespace zumivo
