#include "MainMenu.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>

#include "AccessibleNames.h"
#include "ExceptionBox.h"
#include "MenuBarStyle.h"
#include "TapeFiles.h"
#include "Unit1.h"

namespace zumivo {
namespace {

using Handler = void (*)(TForm1&);

// One item of a menu: where the form keeps it, its caption (none for a
// separator), the name tests and the accessibility tree find it by, its
// shortcuts and what triggering it does.
struct MenuEntry {
  QAction* TForm1::*item;
  const char* caption;  // UTF-8
  const char* name;
  QList<QKeySequence> shortcuts;
  Handler run = nullptr;
  bool checkable = false;
};

void Wire(TForm1& form, QAction& item, Handler run) {
  QObject::connect(&item, &QAction::triggered, &form,
                   [&form, run] { ReportFailures(&form, [&] { run(form); }); });
}

void Add(TForm1& form, QWidget& menu, const MenuEntry& entry) {
  auto* item = new QAction(&menu);
  if (entry.caption)
    item->setText(QString::fromUtf8(entry.caption));
  else
    item->setSeparator(true);
  item->setObjectName(QString::fromLatin1(entry.name));
  item->setShortcuts(entry.shortcuts);
  item->setCheckable(entry.checkable);
  menu.addAction(item);
  form.*entry.item = item;
  // The settings: Qt flips a checkable item's mark before the handler
  // runs, which hands the marks on.
  if (entry.run) Wire(form, *item, entry.run);
}

// 小数点: F, 0, 2, 3, 4 and A, one checked, its Decimals in data().
QMenu* AddDecimals(TForm1& form, QMenu& edit, QAction* before) {
  auto* decimals = new QMenu(QStringLiteral("小数点"), &edit);
  decimals->setObjectName(QStringLiteral("Decimals1"));
  decimals->menuAction()->setObjectName(QStringLiteral("Decimals1"));
  edit.insertMenu(before, decimals);
  auto* group = new QActionGroup(decimals);
  for (const Decimals d : {Decimals::Full, Decimals::Zero, Decimals::Two, Decimals::Three,
                           Decimals::Four, Decimals::Add}) {
    QAction* choice =
        decimals->addAction(d == Decimals::Full  ? QStringLiteral("F")
                            : d == Decimals::Add ? QStringLiteral("A")
                                                 : QString::number(static_cast<int>(d)));
    choice->setCheckable(true);
    choice->setData(static_cast<int>(d));
    choice->setObjectName(QStringLiteral("Decimals%1").arg(choice->text()));
    NameMenuItemForReaders(*choice, d == Decimals::Full ? QStringLiteral("F 小数をすべて表示")
                                    : d == Decimals::Zero ? QStringLiteral("0 小数なし")
                                    : d == Decimals::Add
                                        ? QStringLiteral("A 加算モード、小数2桁")
                                        : QStringLiteral("%1 小数%1桁").arg(choice->text()));
    group->addAction(choice);
    form.DecimalChoices.append(choice);
    Wire(form, *choice, [](TForm1& f) { f.Decimals1Click(); });
  }
  return decimals;
}

void WireBookkeeperMenu(TForm1& form) {
  for (QAction* command : form.Calculate1.commands)
    QObject::connect(command, &QAction::triggered, &form, [&form, command] {
      ReportFailures(&form, [&] {
        form.Command1Click(static_cast<BookkeeperCommand>(command->data().toInt()));
      });
    });
  Wire(form, *form.Calculate1.taxRate, [](TForm1& f) { f.TaxRate1Click(); });
  Wire(form, *form.Calculate1.itemCount, [](TForm1& f) { f.ItemCount1Click(); });
  Wire(form, *form.Calculate1.keyStrip, [](TForm1& f) { f.KeyStrip1Click(); });
  for (QAction* choice : form.Calculate1.roundingChoices)
    Wire(form, *choice, [](TForm1& f) { f.Rounding1Click(); });
}

}  // namespace

void BuildMainMenu(TForm1& form) {
  // 小数点 goes before N3; the tape's commands are the tape files' own.
  const MenuEntry edit[] = {
      {&TForm1::Copy1,
       "コピー",
       "Copy1",
       {QKeySequence(Qt::CTRL | Qt::Key_C)},
       [](TForm1& f) { f.Copy1Click(); }},
      // Shift+Insert too, the text box's own paste key: every text that
      // enters the display goes through the Paste command.
      {&TForm1::Paste1,
       "貼り付け",
       "Paste1",
       {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
       [](TForm1& f) { f.Paste1Click(); }},
      {&TForm1::N2, nullptr, "N2", {}},
      {&TForm1::Repeat1,
       "リピート",
       "Repeat1",
       {QKeySequence(Qt::CTRL | Qt::Key_R)},
       [](TForm1& f) { f.Repeat1Click(); },
       true},
      {&TForm1::NumberRow1,
       "数字キーで計算",
       "NumberRow1",
       {},
       [](TForm1& f) { f.NumberRow1Click(); },
       true},
      {&TForm1::N3, nullptr, "N3", {}},
      {&TForm1::TapeCopy1,
       "テープをコピー",
       "TapeCopy1",
       {},
       [](TForm1& f) { f.TapeFiles1().CopyClick(); }},
      {&TForm1::TapeSave1,
       "テープを保存...",
       "TapeSave1",
       {},
       [](TForm1& f) { f.TapeFiles1().SaveClick(); }},
      {&TForm1::TapeOpen1,
       "テープを開く...",
       "TapeOpen1",
       {},
       [](TForm1& f) { f.TapeFiles1().OpenClick(); }},
      {&TForm1::TapePrint1,
       "テープを印刷...",
       "TapePrint1",
       {},
       [](TForm1& f) { f.TapeFiles1().PrintClick(); }},
      {&TForm1::TapeClear1,
       "テープをクリア",
       "TapeClear1",
       {},
       [](TForm1& f) { f.TapeFiles1().ClearClick(); }},
      {&TForm1::N4, nullptr, "N4", {}},
      // Here the check mark is the panel's state: Qt's flip is what we want.
      {&TForm1::Tape1,
       "テープ",
       "Tape1",
       {QKeySequence(Qt::CTRL | Qt::Key_T)},
       [](TForm1& f) { f.Tape1Click(); },
       true},
  };

  QMenuBar& bar = *form.menuBar();
  form.MainMenu1 = &bar;
  bar.setObjectName(QStringLiteral("MainMenu1"));
  HighlightActiveMenuBarItem(bar);
  // Items on the bar itself show no shortcut text; their shortcuts work
  // all the same, as the bar is part of the window.
  Add(form, bar,
      {&TForm1::Exit1, "終了", "Exit1", {QKeySequence(Qt::CTRL | Qt::Key_Q)}, [](TForm1& f) {
         f.Exit1Click();
       }});
  form.Edit5 = bar.addMenu(QStringLiteral("編集"));
  form.Edit5->setObjectName(QStringLiteral("Edit5"));
  form.Edit5->menuAction()->setObjectName(QStringLiteral("Edit5"));
  for (const MenuEntry& entry : edit) Add(form, *form.Edit5, entry);
  form.Repeat1->setChecked(true);  // on at every start
  form.Decimals1 = AddDecimals(form, *form.Edit5, form.N3);
  form.Calculate1 = AddBookkeeperMenu(bar);
  WireBookkeeperMenu(form);
  Add(form, bar, {&TForm1::N1, "ﾊﾞｰｼﾞｮﾝ", "N1", {}, [](TForm1& f) { f.N1Click(); }});
}

}  // namespace zumivo
