// The window's side of the settings and of the mended faults: the menu
// items, the settings kept between runs and handed to the calculator, the
// main keyboard's keys as the calculator counts them, every route that
// edits the display leaving + reading what it shows, the decimal selector on the display, the tape
// and the clipboard, and the display's own paste routes.
#include <QActionGroup>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <cmath>
#include <cstring>
#include <memory>
#include <random>

#include "ActiveForm.h"
#include "DisplayWidth.h"
#include "MathErrors.h"
#include "ModalBoxCatcher.h"
#include "QtTranslations.h"
#include "ReadNumber.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;
using testing::TypeInto;

namespace {

QString DisplayOf(const TForm1& form) {
  return QString::fromStdString(form.Text());
}

// A key of the main keyboard that types text with Shift held, as a layout
// that puts the digits on Shift makes it: key() and its text with the
// modifier, which the key scripts' Char:<c> does not send.
void ShiftedKey(TForm1& form, Qt::Key key, const QString& text) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier, text);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier, text);
  QApplication::sendEvent(form.Memo1, &press);
  QApplication::sendEvent(form.Memo1, &release);
}

QAction* DecimalChoice(const TForm1& form, const QString& text) {
  for (QAction* choice : form.DecimalChoices)
    if (choice->text() == text) return choice;
  return nullptr;
}

}  // namespace

class TrustedTotalsWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();
  void settingsAreMenuItems();
  void settingsAreKeptBetweenRunsAndRepeatIsNot();
  void repeatIsToggledOnce();
  void modifierKeysAloneKeepAResult();
  void numberRowCountsByTheTypedCharacter_data();
  void numberRowCountsByTheTypedCharacter();
  void decimalsShowOnDisplayTapeAndClipboard();
  void displayFitsEachSettingsWidestText();
  void contextMenuPasteIsThePasteCommand();
  void displayOffersNoEditTheCalculatorWouldNotRead();
  void shiftInsertIsThePasteCommandWithItsLimit();
  void middleClickAndDropsAreRefused();
  void everyEditRouteLeavesPlusReadingTheDisplay();

 private:
  std::unique_ptr<ModalBoxCatcher> boxes;
  std::unique_ptr<TForm1> form;
};

void TrustedTotalsWindowTest::initTestCase() {
  StartUpAsTheProgramDoes();
  // Only the test's own configuration directory (set by ctest) is written.
  QVERIFY(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"));
}

void TrustedTotalsWindowTest::init() {
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zumivo"),
            QStringLiteral("Zumivo"))
      .clear();
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm();
  QVERIFY(form);
  QGuiApplication::clipboard()->setText(QString());
}

void TrustedTotalsWindowTest::cleanup() {
  form.reset();
  boxes.reset();
}

void TrustedTotalsWindowTest::settingsAreMenuItems() {
  QCOMPARE(form->NumberRow1->text(), QStringLiteral("数字キーで計算"));
  QVERIFY(form->NumberRow1->isCheckable());
  QVERIFY(!form->NumberRow1->isChecked());
  QCOMPARE(form->Decimals1->title(), QStringLiteral("小数点"));
  QStringList texts;
  for (QAction* choice : form->Decimals1->actions()) {
    texts << choice->text();
    QVERIFY(choice->isCheckable());
    QCOMPARE(choice->actionGroup(), form->Decimals1->actions()[0]->actionGroup());
  }
  QCOMPARE(texts, QStringList({"F", "0", "2", "3", "4", "A"}));
  QVERIFY(form->Decimals1->actions()[0]->actionGroup()->isExclusive());
  QVERIFY(DecimalChoice(*form, "F")->isChecked());
  QCOMPARE(form->Options(), CalculatorOptions{});
}

void TrustedTotalsWindowTest::settingsAreKeptBetweenRunsAndRepeatIsNot() {
  form->NumberRow1->trigger();
  DecimalChoice(*form, "3")->trigger();
  form->Repeat1->trigger();
  QCOMPARE(form->Options(), (CalculatorOptions{false, true, Decimals::Three}));
  form.reset();
  form = NewActiveForm();
  QVERIFY(form);
  QVERIFY(form->NumberRow1->isChecked());
  QVERIFY(DecimalChoice(*form, "3")->isChecked());
  QVERIFY(!DecimalChoice(*form, "F")->isChecked());
  QVERIFY(form->Repeat1->isChecked());
  QCOMPARE(form->Options(), (CalculatorOptions{true, true, Decimals::Three}));
  TypeInto(*form, "1 +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("1.000"));
}

void TrustedTotalsWindowTest::repeatIsToggledOnce() {
  for (const bool expected : {false, true, false}) {
    // Ctrl+R is a chord: the key scripts have no word for it.
    QTest::keyClick(form->Memo1, Qt::Key_R, Qt::ControlModifier);
    QCOMPARE(form->Repeat1->isChecked(), expected);
    QCOMPARE(form->Options().repeat, expected);
  }
  TypeInto(*form, "5 + +");
  QCOMPARE(form->State().Sum, 5.0);
}

// As the platforms report them: each alone, then a digit that must start a
// new amount.  (Alt alone opens the menu bar's keyboard mode, as on
// Windows: the keys after it are the menu's.)
void TrustedTotalsWindowTest::modifierKeysAloneKeepAResult() {
  for (const Qt::Key key :
       {Qt::Key_Shift, Qt::Key_Control, Qt::Key_AltGr, Qt::Key_Meta, Qt::Key_Super_L,
        Qt::Key_Super_R, Qt::Key_CapsLock, Qt::Key_NumLock, Qt::Key_ScrollLock}) {
    TypeInto(*form, "2 0 0 +");
    // Without the modifier state the key scripts' Ctrl and Shift carry, and
    // with no text: the event as the platforms send it.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(form->Memo1, &press);
    QApplication::sendEvent(form->Memo1, &release);
    TypeInto(*form, "5 0 +");
    const QString name = QKeySequence(key).toString();
    QVERIFY2(form->State().Sum == 250, qPrintable(name + " " + DisplayOf(*form)));
    QCOMPARE(DisplayOf(*form), QStringLiteral("250"));
    TypeInto(*form, "Esc");
  }
}

void TrustedTotalsWindowTest::numberRowCountsByTheTypedCharacter_data() {
  QTest::addColumn<bool>("numberRow");
  QTest::addColumn<double>("sum");
  QTest::addColumn<QString>("display");
  // Off, the operators are typed as characters: the text 12.5*3- reads as
  // 12.5, which Return adds.
  QTest::newRow("off") << false << 12.5 << "12.5";
  QTest::newRow("on") << true << -37.5 << "-37.5";
}

// 12.5 * 3 - as typed on a French layout (digits and the period with
// Shift, "-" on the 6 key, "*" on its own key) and a US one ("*" with
// Shift on the 8 key).
void TrustedTotalsWindowTest::numberRowCountsByTheTypedCharacter() {
  QFETCH(bool, numberRow);
  QFETCH(double, sum);
  QFETCH(QString, display);
  if (numberRow) form->NumberRow1->trigger();
  ShiftedKey(*form, Qt::Key_1, "1");
  ShiftedKey(*form, Qt::Key_2, "2");
  ShiftedKey(*form, Qt::Key_Period, ".");
  ShiftedKey(*form, Qt::Key_5, "5");
  ShiftedKey(*form, Qt::Key_Asterisk, "*");
  TypeInto(*form, "Char:3 Char:-");
  QCOMPARE(form->State().Sum, numberRow ? sum : 0.0);
  if (!numberRow) TypeInto(*form, "Ret");
  QCOMPARE(DisplayOf(*form), display);
  QCOMPARE(form->State().Sum, sum);
}

void TrustedTotalsWindowTest::decimalsShowOnDisplayTapeAndClipboard() {
  DecimalChoice(*form, "2")->trigger();
  TypeInto(*form, "4 0 3 7 5 . 2 +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("40,375.20"));
  QCOMPARE(form->State().Sum, 40375.2);  // the value stays exact
  form->Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("40,375.20"));
  QCOMPARE(form->TapeLines().AmountText(0), QStringLiteral("40,375.20"));
  form->TapeCopy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("40,375.20\t+\n"));
  // Back to F: the tape follows, as the display's next text does.
  DecimalChoice(*form, "F")->trigger();
  QCOMPARE(form->TapeLines().AmountText(0), QStringLiteral("40,375.1999999999971"));
  // A shown result read back reads the text shown: keypad 0 after 2.68.
  DecimalChoice(*form, "2")->trigger();
  TypeInto(*form, "2 . 6 7 5 +");
  QCOMPARE(DisplayOf(*form), QStringLiteral("40,377.88"));  // 40,377.875 shown
  TypeInto(*form, "Back 0");
  QCOMPARE(form->State().Entry, 40377.80);
}

void TrustedTotalsWindowTest::displayFitsEachSettingsWidestText() {
  int fullWidth = 0;
  for (const QString choice : {"F", "0", "2", "3", "4"}) {
    DecimalChoice(*form, choice)->trigger();
    const Decimals decimals = form->Options().decimals;
    const int needed = DisplayWidthNeeded(*form->Memo1, Separators{}, decimals);
    QVERIFY2(form->Memo1->width() >= needed, qPrintable(choice));
    QCOMPARE(form->TapeList1->width() - form->Memo1->width(), 208 - 158);
    if (choice == "F") fullWidth = form->Memo1->width();
    // The widest shape of the setting is there.
    const QStringList texts = WidestDisplayTexts(*form->Memo1, Separators{}, decimals);
    qsizetype longest = 0;
    for (const QString& t : texts) longest = std::max(longest, t.size());
    // -999,999,999,999,999,999 and the decimals, or the full display's longest.
    QCOMPARE(longest, choice == "F" ? 25 : choice == "0" ? 24 : 25 + choice.toInt());
  }
  DecimalChoice(*form, "F")->trigger();
  QCOMPARE(form->Memo1->width(), fullWidth);
}

void TrustedTotalsWindowTest::contextMenuPasteIsThePasteCommand() {
  QVERIFY(InstallQtJapaneseTranslations());
  TypeInto(*form, "5 +");
  QGuiApplication::clipboard()->setText(QStringLiteral("100"));
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          form->Memo1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(form->Memo1->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  QVERIFY(menu->actions().contains(form->Paste1));
  QVERIFY(!menu->findChild<QAction*>(QStringLiteral("edit-paste")) ||
          !menu->actions().contains(menu->findChild<QAction*>(QStringLiteral("edit-paste"))));
  int pastes = 0;
  for (QAction* item : menu->actions())
    if (item->text().startsWith(QStringLiteral("貼り付け"))) ++pastes;
  QCOMPARE(pastes, 1);
  menu->close();
  form->Paste1->trigger();  // what choosing it does
  QCOMPARE(DisplayOf(*form), QStringLiteral("100"));
  TypeInto(*form, "+");
  QCOMPARE(form->State().Sum, 105.0);  // the pasted total, then the repeated 5
}

// The display's own undo, redo, cut and delete would change its text
// without the calculator reading it (100 +, 2 5, Ctrl+Z once left the
// display empty and + still added 25): none of them is offered.
void TrustedTotalsWindowTest::displayOffersNoEditTheCalculatorWouldNotRead() {
  QVERIFY(InstallQtJapaneseTranslations());
  TypeInto(*form, "1 0 0 + 2 5");
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                          form->Memo1->mapToGlobal(QPoint(5, 5)));
  QApplication::sendEvent(form->Memo1->viewport(), &event);
  auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
  QVERIFY(menu);
  for (QAction* item : menu->actions()) {
    for (const char* unread : {"edit-undo", "edit-redo", "edit-cut", "edit-delete"})
      QVERIFY2(item->objectName() != QLatin1String(unread), unread);
  }
  menu->close();
  // Chords, which the key scripts do not say.
  const std::pair<Qt::Key, Qt::KeyboardModifiers> chords[] = {
      {Qt::Key_Z, Qt::ControlModifier},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
      {Qt::Key_Y, Qt::ControlModifier},
      {Qt::Key_X, Qt::ControlModifier},
  };
  for (const auto& [key, modifiers] : chords) {
    form->Memo1->selectAll();
    QTest::keyClick(form->Memo1, key, modifiers);
    QVERIFY2(DisplayOf(*form) == QStringLiteral("25"),
             qPrintable(QKeySequence(key | modifiers).toString()));
  }
  TypeInto(*form, "+");
  QCOMPARE(form->State().Sum, 125.0);
}

void TrustedTotalsWindowTest::shiftInsertIsThePasteCommandWithItsLimit() {
  TypeInto(*form, "5 +");
  QGuiApplication::clipboard()->setText(QStringLiteral("100"));
  // Shift+Insert is a chord: the key scripts have no word for it.
  QTest::keyClick(form->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(DisplayOf(*form), QStringLiteral("100"));
  QCOMPARE(form->State().Sum, 100.0);
  QCOMPARE(form->State().ResultShown, 1);
  // A long text whose reading fails stays on display, cut to the limit.
  const QString huge = QStringLiteral("9e4932") + QString(200000, u'x');
  QGuiApplication::clipboard()->setText(huge);
  QTest::keyClick(form->Memo1, Qt::Key_Insert, Qt::ShiftModifier);
  QCOMPARE(boxes->Seen().size(), std::size_t(1));
  QCOMPARE(form->State().Sum, 100.0);
  QCOMPARE(form->Memo1->toPlainText().size(), DisplayMemo::kMaxPastedCharacters);
}

void TrustedTotalsWindowTest::middleClickAndDropsAreRefused() {
  TypeInto(*form, "5 +");
  if (QGuiApplication::clipboard()->supportsSelection())
    QGuiApplication::clipboard()->setText(QStringLiteral("100"), QClipboard::Selection);
  QTest::mouseClick(form->Memo1->viewport(), Qt::MiddleButton, {}, QPoint(5, 5));
  QCOMPARE(DisplayOf(*form), QStringLiteral("5"));

  QMimeData data;
  data.setText(QStringLiteral("100"));
  const QPoint at(5, 5);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(form->Memo1->viewport(), &enter);
  QVERIFY(!enter.isAccepted());
  QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
  QApplication::sendEvent(form->Memo1->viewport(), &drop);
  QCOMPARE(DisplayOf(*form), QStringLiteral("5"));
  TypeInto(*form, "+");
  QCOMPARE(form->State().Sum, 10.0);
}

// A property over random mixes of keys and of every route that changes the
// display's text: whenever the display holds what the user keyed (no result
// the calculator wrote), the number + takes (Entry) is the number the
// display shows.  Seeded: ZUMIVO_SEED gives another mix, and a failure
// names the seed, the step and the steps before it.
void TrustedTotalsWindowTest::everyEditRouteLeavesPlusReadingTheDisplay() {
  const unsigned seed = qEnvironmentVariableIsSet("ZUMIVO_SEED")
                            ? qEnvironmentVariable("ZUMIVO_SEED").toUInt()
                            : 20261217u;
  std::mt19937 random(seed);
  const auto pick = [&](int n) { return static_cast<int>(random() % unsigned(n)); };
  const auto chord = [&](Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(form->Memo1, key, modifiers);
  };
  QMimeData dropped;
  QStringList steps;
  for (int step = 0; step < 400; ++step) {
    QString did;
    switch (pick(16)) {
      case 0:
      case 1:
      case 2: did = QString::number(pick(10)); break;
      case 3: did = QStringLiteral("."); break;
      case 4: did = QStringList{"+", "-", "*", "Enter", "Del", "Right"}[pick(6)]; break;
      case 5:
      case 6: did = QStringLiteral("Back"); break;
      case 7:
        did = QStringList{
            "Char:7", "Char:0", "Char:.", "Char:,", "A", "Home", "End", "Left"}[pick(8)];
        break;
      case 8:
        form->Memo1->selectAll();
        did = QStringList{"Del", "Back", "4"}[pick(3)];
        steps << QStringLiteral("select all");
        break;
      case 9:
        QGuiApplication::clipboard()->setText(
            QStringList{"12", "3.5", "1,000", "-2", "7x"}[pick(5)]);
        chord(Qt::Key_V, Qt::ControlModifier);
        steps << QStringLiteral("Ctrl+V ") + QGuiApplication::clipboard()->text();
        break;
      case 10:
        chord(Qt::Key_Z, Qt::ControlModifier);
        steps << QStringLiteral("Ctrl+Z");
        break;
      case 11:
        chord(pick(2) ? Qt::Key_Y : Qt::Key_Z,
              pick(2) ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        steps << QStringLiteral("redo");
        break;
      case 12:
        chord(Qt::Key_X, Qt::ControlModifier);
        steps << QStringLiteral("Ctrl+X");
        break;
      case 13: {
        dropped.setText(QStringLiteral("9"));
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, &dropped, Qt::LeftButton, {});
        QApplication::sendEvent(form->Memo1->viewport(), &drop);
        steps << QStringLiteral("drop 9");
        break;
      }
      case 14: {
        // A tape line deleted (a refused one gives a box, which is closed):
        // the calculator works the session out again under the digits.
        const int rows = form->TapeList1->model()->rowCount();
        if (rows > 0) {
          const int row = pick(rows);
          form->TapeEditor1->Delete(row);
          steps << QStringLiteral("delete line %1").arg(row);
        }
        break;
      }
      default: did = QStringLiteral("Total"); break;
    }
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    if (!QApplication::focusWidget()) {
      // Seen after a tape line's refusal box on the offscreen platform.
      steps << QStringLiteral("(no focus)");
      form->activateWindow();
      form->Memo1->setFocus();
    }
    if (!did.isEmpty()) {
      TypeInto(*form, did.toStdString());
      steps << did;
    }
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
    const CalculatorState& state = form->State();
    if (state.ResultShown) continue;  // + then repeats, by the Repeat rule
    double shown = 0;
    try {
      shown = ReadSeparatedNumber(form->Text(), Separators{});
    } catch (const EMathError&) {
      continue;
    }
    const bool same = std::memcmp(&shown, &state.Entry, sizeof shown) == 0 ||
                      (std::isnan(shown) && std::isnan(state.Entry));
    QVERIFY2(same,
             qPrintable(QStringLiteral("seed %1, step %2: the display shows \"%3\" (%4), + "
                                       "would take %5; steps: %6")
                            .arg(seed)
                            .arg(step)
                            .arg(DisplayOf(*form))
                            .arg(shown)
                            .arg(state.Entry)
                            .arg(steps.mid(std::max<qsizetype>(0, steps.size() - 12)).join(u' '))));
  }
}

QTEST_MAIN(TrustedTotalsWindowTest)
#include "TrustedTotalsWindowTest.moc"
