/*
 * Controls what a screen reader is told, through two hooks of Qt's accessibility layer. Dynamic
 * properties mark the objects concerned: one lets QuietHandler drop text events while a display
 * holds a lone operator, the other carries the name that NamedItemFactory wraps in a
 * NamedMenuItem. Each hook is installed once, on the first call that needs it. Unmarked objects
 * keep Qt's usual treatment, except that TableModelChanged is stopped here for every object.
 */
#include "AccessibleNames.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>

namespace zumivo {
namespace {

constexpr char kDisplayProperty[] = "zumivoQuietOperators";
constexpr char kNameProperty[] = "zumivoAccessibleName";

// --- the display --------------------------------------------------------

QAccessible::UpdateHandler previousHandler = nullptr;

// Judges the text the box holds now, not the text in the event: "+" is held back, while "12+" and
// an empty box are not. An object without the mark fails at the first test.
bool HoldsOperatorAlone(QObject* object) {
  if (!object || !object->property(kDisplayProperty).toBool()) return false;
  const auto* box = qobject_cast<QPlainTextEdit*>(object);
  if (!box) return false;
  const QString text = box->toPlainText();
  return text.size() == 1 && QStringLiteral("+-*/").contains(text[0]);
}

void QuietHandler(QAccessibleEvent* event) {
  switch (event->type()) {
    case QAccessible::TextInserted:
    case QAccessible::TextRemoved:
    case QAccessible::TextUpdated:
    case QAccessible::TextCaretMoved:
    case QAccessible::ValueChanged:
      if (HoldsOperatorAlone(event->object())) return;
      break;
    // Qt's own tables have heard of these already (QAccessible hands them
    // the change before any handler); the AT-SPI bridge ignores them.
    case QAccessible::TableModelChanged: return;
    default: break;
  }
  // Qt keeps one handler at a time, so the one replaced at installation is heard only if called
  // from here.
  if (previousHandler) {
    previousHandler(event);
    return;
  }
  // On to the platform's bridge, which Qt calls when no handler is set.
  QAccessible::installUpdateHandler(nullptr);
  // With QuietHandler still installed this call would come straight back to it without end; left
  // uninstalled afterwards, the filter would stop working after one event.
  QAccessible::updateAccessibility(event);
  QAccessible::installUpdateHandler(QuietHandler);
}

// --- menu items named for readers -------------------------------------

// Qt's own menu item interface (private to Qt) with another name: the menu
// asks the factories for an action's interface before making its own.
class NamedMenuItem final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  explicit NamedMenuItem(QAction* action) : action_(action) {}

  // Looked up on each call, because an action can be added to or taken from a menu at any time.
  // The first menu found counts if there are several.
  QMenu* Owner() const {
    if (!action_) return nullptr;
    for (QObject* object : action_->associatedObjects())
      if (auto* menu = qobject_cast<QMenu*>(object)) return menu;
    return nullptr;
  }

  bool isValid() const override { return action_ && Owner(); }
  QObject* object() const override { return action_; }
  QWindow* window() const override {
    QMenu* menu = Owner();
    return menu ? menu->windowHandle() : nullptr;
  }
  QAccessibleInterface* focusChild() const override { return nullptr; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(Owner());
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  void setText(QAccessible::Text, const QString&) override {}
  QAccessible::Role role() const override {
    return action_ && action_->isSeparator() ? QAccessible::Separator : QAccessible::MenuItem;
  }
  // The given name takes the caption's place, and the caption moves to the description so that it
  // is not lost to the reader.
  QString text(QAccessible::Text t) const override {
    if (!action_) return {};
    if (t == QAccessible::Name) return action_->property(kNameProperty).toString();
    if (t == QAccessible::Description) return action_->text();  // the caption
    return {};
  }
  QRect rect() const override {
    QMenu* menu = Owner();
    if (!menu || !action_) return {};
    const QRect at = menu->actionGeometry(action_);
    // actionGeometry counts from the menu's corner, while readers expect screen coordinates.
    return QRect(menu->mapToGlobal(at.topLeft()), at.size());
  }
  QAccessible::State state() const override {
    QAccessible::State state;
    QMenu* menu = Owner();
    if (!menu || !action_) return state;
    state.invisible = !menu->isVisible() || !action_->isVisible();
    state.focused = menu->activeAction() == action_;
    state.disabled = !action_->isEnabled();
    state.checkable = action_->isCheckable();
    state.checked = action_->isChecked();
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast matters: with two base classes the action part has an address of its own, and the
    // caller uses the void pointer as exactly that type.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& name) override {
    if (name == pressAction() && action_ && action_->isEnabled()) action_->trigger();
  }
  // The shortcut, as Qt's own items tell theirs: a reader says it with the name.
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name != pressAction() || !action_ || action_->shortcut().isEmpty()) return {};
    return {action_->shortcut().toString()};
  }

 private:
  // Becomes null when the action is deleted, which this interface may outlive; hence the tests of
  // action_ before use.
  QPointer<QAction> action_;
};

// Null means "not mine" and lets Qt go on to its other factories. Only an action with a name set
// gets the new interface, which Qt then owns.
QAccessibleInterface* NamedItemFactory(const QString& className, QObject* object) {
  if (className != QLatin1String("QAction") || !object) return nullptr;
  auto* action = qobject_cast<QAction*>(object);
  if (!action || !action->property(kNameProperty).isValid()) return nullptr;
  return new NamedMenuItem(action);
}

}  // namespace

void QuietOperatorsIn(QWidget& display) {
  display.setProperty(kDisplayProperty, true);
  // Once only: a second installation would return QuietHandler as the previous handler, and it
  // would then call itself forever.
  static const bool installed = [] {
    previousHandler = QAccessible::installUpdateHandler(QuietHandler);
    return true;
  }();
  (void)installed;
}

void NameMenuItemForReaders(QAction& item, const QString& name) {
  item.setProperty(kNameProperty, name);
  static const bool installed = [] {
    QAccessible::installFactory(NamedItemFactory);
    return true;
  }();
  (void)installed;
}

QString NameForReaders(const QAction& item) {
  const QVariant name = item.property(kNameProperty);
  // Tests whether a name was set, not whether it has text, so an empty name is returned as it is.
  return name.isValid() ? name.toString() : item.text();
}

}  // namespace zumivo
