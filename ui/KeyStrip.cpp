#include "KeyStrip.h"

#include <QAction>
#include <QGridLayout>
#include <QToolButton>

#include "AccessibleNames.h"

namespace zumivo {
namespace {

// Nine commands in two rows: five, then four, the buttons wide enough for
// 税込 and 税抜 at the window's width.
constexpr int kColumns = 5;

}  // namespace

KeyStrip::KeyStrip(const QList<QAction*>& commands, QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("KeyStrip1"));
  setAccessibleName(QStringLiteral("キー列"));
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  grid->setSpacing(2);
  for (QAction* command : commands) {
    auto* button = new QToolButton(this);
    button->setDefaultAction(command);
    button->setObjectName(command->objectName() + QStringLiteral("Key"));
    button->setAccessibleName(NameForReaders(*command));
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Tab reaches it; a click leaves the keyboard where it was.
    button->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(button, buttons_.size() / kColumns, buttons_.size() % kColumns);
    buttons_.append(button);
  }
}

int KeyStrip::LeastWidth() const {
  return layout()->minimumSize().width();
}

int KeyStrip::RowsHeight() const {
  return layout()->sizeHint().height();
}

}  // namespace zumivo
