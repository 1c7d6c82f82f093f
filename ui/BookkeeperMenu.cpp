/*
 * Builds the 計算 menu from two tables and returns its actions in a BookkeeperMenu. Nothing is
 * connected here: a command or rounding item carries its enum value as an int in data(), for
 * whoever handles the trigger. Shortcuts reads the keys back from the finished actions, so it may
 * be called only on a menu that AddBookkeeperMenu has filled.
 */
#include "BookkeeperMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

#include "AccessibleNames.h"

namespace zumivo {
namespace {

struct CommandItem {
  BookkeeperCommand command;
  const char* caption;  // UTF-8
  const char* name;     // the object name tests and the accessibility tree find it by
  const char* readAs;   // what a screen reader says, when the caption is too short
  Qt::Key key;          // with Ctrl+Shift
};

// The rows stand in menu order, and AddBookkeeperMenu hangs the separators and 税率... on the
// MemoryPlus and GrandTotal rows. Moving those rows moves the groups, and without MemoryPlus
// taxRate would not be built at all.
constexpr CommandItem kCommands[] = {
    {BookkeeperCommand::Percent, "%", "Percent1", "パーセント", Qt::Key_P},
    {BookkeeperCommand::TaxIncluded, "税込", "TaxIncluded1", nullptr, Qt::Key_I},
    {BookkeeperCommand::TaxExcluded, "税抜", "TaxExcluded1", nullptr, Qt::Key_E},
    {BookkeeperCommand::MemoryPlus, "M+", "MemoryPlus1", "メモリープラス", Qt::Key_M},
    {BookkeeperCommand::MemoryMinus, "M−", "MemoryMinus1", "メモリーマイナス", Qt::Key_N},
    {BookkeeperCommand::MemoryRecall, "MR", "MemoryRecall1", "メモリー呼び出し", Qt::Key_R},
    {BookkeeperCommand::MemoryClear, "MC", "MemoryClear1", "メモリークリア", Qt::Key_L},
    {BookkeeperCommand::GrandTotal, "GT", "GrandTotal1", "グランドトータル", Qt::Key_G},
    {BookkeeperCommand::NonAdd, "#", "NonAdd1", "非加算", Qt::Key_H},
};

struct RoundingItem {
  Rounding mode;
  const char* caption;
  const char* name;
  Qt::Key key;  // alone
};

constexpr RoundingItem kRoundings[] = {
    {Rounding::NoRounding, "表示のみ", "RoundingNone1", Qt::Key_F6},
    {Rounding::HalfAway, "四捨五入", "RoundingHalf1", Qt::Key_F7},
    {Rounding::Up, "切り上げ", "RoundingUp1", Qt::Key_F8},
    {Rounding::Down, "切り捨て", "RoundingDown1", Qt::Key_F9},
};

constexpr auto kCtrlShift = Qt::CTRL | Qt::SHIFT;

// The menu owns the action, so the returned pointer is good only as long as the menu lives.
QAction* AddItem(QMenu& menu, const char* caption, const char* name, QKeySequence shortcut) {
  QAction* item = menu.addAction(QString::fromUtf8(caption));
  item->setObjectName(QString::fromLatin1(name));
  item->setShortcut(shortcut);
  return item;
}

}  // namespace

// Taken from the actions and not the tables, so the list follows a shortcut changed later. An item
// added to the menu has to be appended here too.
QList<QKeySequence> BookkeeperMenu::Shortcuts() const {
  QList<QKeySequence> all;
  for (const QAction* item : commands) all.append(item->shortcut());
  all.append(taxRate->shortcut());
  all.append(itemCount->shortcut());
  for (const QAction* item : roundingChoices) all.append(item->shortcut());
  all.append(keyStrip->shortcut());
  return all;
}

BookkeeperMenu AddBookkeeperMenu(QMenuBar& bar) {
  BookkeeperMenu built;
  built.menu = bar.addMenu(QStringLiteral("計算"));
  built.menu->setObjectName(QStringLiteral("Calculate1"));
  // A menu and the action that opens it are separate objects; both get the name, so that either
  // can be found by it.
  built.menu->menuAction()->setObjectName(QStringLiteral("Calculate1"));
  for (const CommandItem& c : kCommands) {
    // 税率... follows the two commands it sets the rate for, M+ to MC and
    // GT each make a group of their own.
    if (c.command == BookkeeperCommand::MemoryPlus) {
      built.taxRate =
          AddItem(*built.menu, "税率...", "TaxRate1", QKeySequence(kCtrlShift | Qt::Key_T));
      built.menu->addSeparator();
    }
    if (c.command == BookkeeperCommand::GrandTotal) built.menu->addSeparator();
    QAction* item = AddItem(*built.menu, c.caption, c.name, QKeySequence(kCtrlShift | c.key));
    item->setData(static_cast<int>(c.command));
    // 税込 and 税抜 have no readAs and are read by their captions.
    if (c.readAs) NameMenuItemForReaders(*item, QString::fromUtf8(c.readAs));
    built.commands.append(item);
  }
  built.menu->addSeparator();
  built.itemCount =
      AddItem(*built.menu, "件数", "ItemCount1", QKeySequence(kCtrlShift | Qt::Key_K));
  built.itemCount->setCheckable(true);
  built.rounding = built.menu->addMenu(QStringLiteral("端数処理"));
  built.rounding->setObjectName(QStringLiteral("Rounding1"));
  built.rounding->menuAction()->setObjectName(QStringLiteral("Rounding1"));
  // An action group is exclusive by default, so checking 切り上げ unchecks the mode before it. None is
  // checked here; the caller has to mark the current mode.
  auto* group = new QActionGroup(built.rounding);
  for (const RoundingItem& r : kRoundings) {
    QAction* choice = AddItem(*built.rounding, r.caption, r.name, QKeySequence(r.key));
    choice->setCheckable(true);
    choice->setData(static_cast<int>(r.mode));
    group->addAction(choice);
    built.roundingChoices.append(choice);
  }
  built.menu->addSeparator();
  built.keyStrip = AddItem(*built.menu, "キー列", "Keys1", QKeySequence(kCtrlShift | Qt::Key_B));
  built.keyStrip->setCheckable(true);
  return built;
}

}  // namespace zumivo
