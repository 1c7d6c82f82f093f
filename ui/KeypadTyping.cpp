#include "KeypadTyping.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "VirtualKeyMapping.h"

namespace zumivo {
namespace {

class KeypadTyping final : public QObject {
 public:
  KeypadTyping(QLineEdit* edit, char decimal) : QObject(edit), decimal_(decimal) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The shortcut check comes first: with NumLock off, keypad 0 (Insert)
    // or the decimal key (Delete) could be some shortcut's key.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
      return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = KeyModifiers(*key);
    if (modifiers & ~(Qt::KeypadModifier | Qt::ShiftModifier)) return false;
    const QString typed = KeypadCharacter(Qt::Key(key->key()), modifiers, decimal_);
    if (typed.isEmpty()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // the edit's, not a shortcut's
      return true;
    }
    static_cast<QLineEdit*>(watched)->insert(typed);
    return true;
  }

 private:
  char decimal_;
};

}  // namespace

void TypeKeypadDigits(QLineEdit* edit, char decimal) {
  edit->installEventFilter(new KeypadTyping(edit, decimal));
}

}  // namespace zumivo
