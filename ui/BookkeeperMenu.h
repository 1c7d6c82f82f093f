// The 計算 menu: the bookkeeper's commands and their settings, each with a
// shortcut of its own (Ctrl+Shift and a letter, F6 to F9 for 端数処理) that
// no key the calculator reads and no other command uses.
#pragma once

#include <QKeySequence>
#include <QList>

#include "Calculator.h"
#include "CalculatorOptions.h"

class QAction;
class QMenu;
class QMenuBar;

namespace zumivo {

struct BookkeeperMenu {
  QMenu* menu = nullptr;
  // The commands the calculator runs, each with its BookkeeperCommand in data().
  QList<QAction*> commands;
  QAction* taxRate = nullptr;    // 税率...
  QAction* itemCount = nullptr;  // 件数, checkable
  QMenu* rounding = nullptr;     // 端数処理
  // 表示のみ, 四捨五入, 切り上げ, 切り捨て: one checked, its Rounding in data().
  QList<QAction*> roundingChoices;
  QAction* keyStrip = nullptr;  // キー列, checkable: the commands as buttons under the display

  // Every shortcut of the menu, for the display to let through.
  QList<QKeySequence> Shortcuts() const;
};

// Adds the menu to bar, after what the bar holds.
BookkeeperMenu AddBookkeeperMenu(QMenuBar& bar);

}  // namespace zumivo
