// The 計算 menu in the window: its commands reach the calculator through
// their shortcuts and menu items, its settings are kept for the next
// form, and 「M」「G」 show while the registers hold something.
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QTest>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "TaxRateBox.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

// Types key scripts into a real main form and checks what the user would see: the display, the
// tape, the menu's check marks and the registers field. Qt Test runs init before each test and
// cleanup after it, so each test, and each row of the sessions table, gets a new form built on
// cleared settings. The sessions table covers the arithmetic through scripts; the other tests
// drive menu actions, the settings, the tax rate box and the field directly.
class BookkeeperWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init();
  void cleanup() { form.reset(); }
  // Qt Test pairs this with sessions by the _data suffix, so the two names must change together.
  void sessions_data();
  void sessions();
  void menuItemsRunTheCommands();
  void shortcutsAreShownAndUnique();
  void settingsKeptForTheNextForm();
  void taxRateBoxRefusesAndStaysOpen();
  void registersFieldShowsWhileNotZero();

 private:
  // Null between tests: cleanup destroys the window before the next init clears the settings.
  std::unique_ptr<TForm1> form;
};

void BookkeeperWindowTest::init() {
  // Each test starts from the defaults: the settings file of the one before
  // is gone.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zumivo"),
            QStringLiteral("Zumivo"))
      .clear();
  // Built only after the clear, because a new form takes up the stored settings. It is null when
  // the window never became active, and the check below then stops the test.
  form = NewActiveForm();
  QVERIFY(form);
}

void BookkeeperWindowTest::sessions_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("display");
  QTest::addColumn<QString>("tape");
  QTest::newRow("税込") << "1 0 0 Cmd:TaxIn"
                        << "110"
                        << "100\t税抜\n10\t税\n110\t税込";
  QTest::newRow("税抜 at 8%") << "Rate:8 1 0 8 Cmd:TaxOut"
                              << "100"
                              << "108\t税込\n8\t税\n100\t税抜";
  QTest::newRow("memory") << "2 0 0 Cmd:M+ 5 0 Cmd:M- Cmd:MR"
                          << "150"
                          << "200\tM+\n50\tM-\n150\t◇M";
  // 15 is read as a percentage of the 200 before it: 200 × 15 / 100 = 30.
  QTest::newRow("percent") << "2 0 0 * 1 5 Cmd:%"
                           << "30"
                           << "200\t×\n15\t%\n30\t=";
  // Each amount is rounded before it is added, so the total matches the printed lines: 40,375.20 +
  // 0.33 + 2.68 + 0.01 = 40,378.22. Adding the unrounded values would give 40,378.2133, shown as
  // 40,378.21.
  QTest::newRow("rounding adds up") << "Decimals:2 Round:h 4 0 3 7 5 . 2 0 + 1 / 3 + 2 . 6 7 5 + "
                                       ". 0 0 5 + Total"
                                    << "40,378.22"
                                    << "40,375.20\t+\n1.00\t÷\n3.00\t=\n0.33\t+\n2.68\t+\n0.01\t+\n"
                                       "40,378.22\t◇";
  // No period is keyed: the last two digits become the decimals, so 12345 counts as 123.45.
  QTest::newRow("add mode") << "Decimals:A 1 2 3 4 5 + Total"
                            << "123.45"
                            << "123.45\t+\n123.45\t◇";
  QTest::newRow("件数") << "Count 5 + 7 + Total"
                        << "12"
                        << "5\t+\n7\t+\n2\t件\n12\t◇";
  // Two periods make this no number, so it is printed as keyed, and the display is left empty.
  QTest::newRow("#") << "2 0 2 6 . 1 2 . 1 6 Cmd:#"
                     << ""
                     << "2026.12.16\t#";
  // Each sum enters the grand total once although Total is given twice: 5 + 7 = 12.
  QTest::newRow("GT") << "5 + Total Total 7 + Total Total Cmd:GT"
                      << "12"
                      << "5\t+\n5\t◇\n5\t*\n7\t+\n7\t◇\n7\t*\n12\tG◇";
}

void BookkeeperWindowTest::sessions() {
  QFETCH(QString, script);
  QFETCH(QString, display);
  QFETCH(QString, tape);
  testing::TypeInto(*form, script.toStdString());
  // A failed check inside TypeInto returns only from TypeInto, so the failure has to be looked for
  // here.
  if (QTest::currentTestFailed()) return;
  QCOMPARE(form->Memo1->toPlainText(), display);
  QCOMPARE(form->TapeLines().PlainText().trimmed(), tape);
}

// Each item, chosen with the mouse or the keyboard in the menu, runs its
// command as its shortcut does.
void BookkeeperWindowTest::menuItemsRunTheCommands() {
  testing::TypeInto(*form, "1 0 0");
  for (QAction* item : form->Calculate1.commands)
    if (item->objectName() == QStringLiteral("TaxIncluded1")) item->trigger();
  QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("110"));
  QVERIFY(form->Memo1->hasFocus());
  // Nothing is keyed in between, so M+ takes the 110 that the tax command left in the display.
  for (QAction* item : form->Calculate1.commands)
    if (item->objectName() == QStringLiteral("MemoryPlus1")) item->trigger();
  QCOMPARE(form->State().Memory, 110.0);
}

void BookkeeperWindowTest::shortcutsAreShownAndUnique() {
  QList<QKeySequence> all;
  for (QAction* item : form->findChildren<QAction*>())
    for (const QKeySequence& k : item->shortcuts()) all.append(k);
  // The list above holds the shortcuts of every action in the form, these commands included. A
  // count of 1 therefore means the shortcut is attached to an action and no other action shares
  // it; 0 or 2 fails.
  for (const QKeySequence& k : form->Calculate1.Shortcuts()) {
    QVERIFY2(!k.isEmpty(), "a command without a shortcut");
    QCOMPARE(all.count(k), qsizetype(1));
  }
  // Shown in the menu: Qt writes the shortcut beside the caption.
  QCOMPARE(form->Calculate1.commands.size(), qsizetype(9));
  QCOMPARE(form->Calculate1.roundingChoices.size(), qsizetype(4));
}

void BookkeeperWindowTest::settingsKeptForTheNextForm() {
  testing::TypeInto(*form, "Decimals:A Round:d Count Rate:8");
  if (QTest::currentTestFailed()) return;
  // The old form is gone before the new one is built, so the choices can only come from the stored
  // settings.
  form.reset();
  form = NewActiveForm();
  QCOMPARE(form->Options().decimals, Decimals::Add);
  QCOMPARE(form->Options().rounding, Rounding::Down);
  QCOMPARE(form->Options().itemCount, true);
  QCOMPARE(form->Options().taxRate, 8.0);
  QVERIFY(form->Calculate1.itemCount->isChecked());
  QVERIFY(form->Calculate1.roundingChoices[3]->isChecked());
  for (QAction* choice : form->DecimalChoices)
    QCOMPARE(choice->isChecked(), choice->text() == QStringLiteral("A"));
}

void BookkeeperWindowTest::taxRateBoxRefusesAndStaysOpen() {
  TaxRateBox box(QStringLiteral("10"), '.', form.get());
  // Shown without a modal loop, so the test can call accept itself while the box stays open.
  box.show();
  for (const auto& [text, why] :
       {std::pair{QStringLiteral("abc"), QStringLiteral("税率は数字で入力してください")},
        std::pair{QStringLiteral("1001"), QStringLiteral("税率は 0 から 1,000 までです")}}) {
    box.RateEdit()->setText(text);
    box.accept();
    QVERIFY(box.isVisible());
    QCOMPARE(box.Refusal()->text(), why);
  }
  box.RateEdit()->setText(QStringLiteral("8"));
  box.accept();
  QCOMPARE(box.result(), int(QDialog::Accepted));
  QCOMPARE(box.Rate(), 8.0);
}

void BookkeeperWindowTest::registersFieldShowsWhileNotZero() {
  QLabel* field = form->Registers1;
  // isVisibleTo asks whether the field itself is hidden, apart from whether the window is on the
  // screen.
  QVERIFY(!field->isVisibleTo(form.get()));
  testing::TypeInto(*form, "5 Cmd:M+");
  QCOMPARE(field->text(), QStringLiteral("M"));
  QVERIFY(field->isVisibleTo(form.get()));
  QCOMPARE(field->accessibleName(), QStringLiteral("メモリーあり"));
  testing::TypeInto(*form, "7 + Total Total");
  QCOMPARE(field->text(), QStringLiteral("M G"));
  // MC empties the memory. One GT prints the grand total, and the second in a row clears it, so
  // both letters go.
  testing::TypeInto(*form, "Cmd:MC Cmd:GT Cmd:GT");
  QCOMPARE(field->text(), QString());
  QVERIFY(!field->isVisibleTo(form.get()));
}

QTEST_MAIN(BookkeeperWindowTest)
#include "BookkeeperWindowTest.moc"
