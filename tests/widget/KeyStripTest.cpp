// キー列: hidden until the user checks it in 計算, kept for the next form,
// its buttons doing what the menu items do, and in the Tab cycle only while
// it shows.
#include <QAction>
#include <QApplication>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <memory>

#include "ActiveForm.h"
#include "KeyStrip.h"
#include "ModalBoxCatcher.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

namespace {

QToolButton* KeyOf(TForm1& form, const QString& command) {
  for (QToolButton* key : form.KeyStrip1->Buttons())
    if (key->defaultAction()->objectName() == command) return key;
  return nullptr;
}

QAction* ItemOf(TForm1& form, const QString& command) {
  for (QAction* item : form.Calculate1.commands)
    if (item->objectName() == command) return item;
  return nullptr;
}

// The widgets Tab visits from the display until it comes back to it.
QList<QWidget*> TabCycle(TForm1& form) {
  QList<QWidget*> seen;
  form.Memo1->setFocus(Qt::OtherFocusReason);
  for (int i = 0; i < 30; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    if (QApplication::focusWidget() == form.Memo1) return seen;
    seen.append(QApplication::focusWidget());
  }
  return seen;
}

}  // namespace

class KeyStripTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { StartUpAsTheProgramDoes(); }
  void init();
  void cleanup() { form.reset(); }
  void hiddenUntilChosenAndTheWindowFitsIt();
  void keptForTheNextForm_data();
  void keptForTheNextForm();
  void keysDoWhatTheItemsDo_data();
  void keysDoWhatTheItemsDo();
  void tabReachesTheKeysOnlyWhileShown();

 private:
  std::unique_ptr<TForm1> form;
};

void KeyStripTest::init() {
  // Each test starts from the defaults.
  QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Zumivo"),
            QStringLiteral("Zumivo"))
      .clear();
  form = NewActiveForm();
  QVERIFY(form);
}

// Shown, the strip is under the display, whole, and the window has grown by
// it; hidden again, the window is as it was.
void KeyStripTest::hiddenUntilChosenAndTheWindowFitsIt() {
  QVERIFY(!form->KeyStrip1->isVisible());
  QVERIFY(!form->Calculate1.keyStrip->isChecked());
  const QSize before = form->size();
  form->Calculate1.keyStrip->trigger();
  QVERIFY(form->KeyStrip1->isVisible());
  QCOMPARE(form->KeyStrip1->Buttons().size(), form->Calculate1.commands.size());
  const QRect strip = form->KeyStrip1->geometry();
  QVERIFY(strip.top() >= form->Memo1->geometry().bottom());
  QVERIFY2(form->centralWidget()->rect().contains(strip), "the strip is cut");
  QVERIFY(form->height() >= before.height() + strip.height());
  for (QToolButton* key : form->KeyStrip1->Buttons()) {
    QVERIFY2(form->KeyStrip1->rect().contains(key->geometry()), qPrintable(key->text()));
    QVERIFY2(key->width() >= key->minimumSizeHint().width(), qPrintable(key->text()));
  }
  // Read as the command's name, as its menu item is.
  QCOMPARE(KeyOf(*form, QStringLiteral("MemoryPlus1"))->accessibleName(),
           QStringLiteral("メモリープラス"));
  QCOMPARE(KeyOf(*form, QStringLiteral("TaxIncluded1"))->accessibleName(), QStringLiteral("税込"));
  form->Calculate1.keyStrip->trigger();
  QVERIFY(!form->KeyStrip1->isVisible());
  QCOMPARE(form->size(), before);
}

void KeyStripTest::keptForTheNextForm_data() {
  QTest::addColumn<int>("choices");  // how many times キー列 is chosen
  QTest::newRow("shown") << 1;
  QTest::newRow("shown, then hidden") << 2;
}

void KeyStripTest::keptForTheNextForm() {
  QFETCH(int, choices);
  for (int i = 0; i < choices; ++i) form->Calculate1.keyStrip->trigger();
  const bool shown = form->KeyStrip1->isVisible();
  QCOMPARE(shown, choices % 2 == 1);
  const int height = form->height();
  form.reset();
  form = NewActiveForm();
  QVERIFY(form);
  QCOMPARE(form->KeyStrip1->isVisible(), shown);
  QCOMPARE(form->Calculate1.keyStrip->isChecked(), shown);
  QCOMPARE(form->height(), height);
}

// The same keys and commands, once through the menu items, once through the
// strip's buttons clicked: the same display and the same tape, and the
// keyboard back in the display after each button.
void KeyStripTest::keysDoWhatTheItemsDo_data() {
  QTest::addColumn<QStringList>("steps");  // typed keys, or a command's item name
  QTest::newRow("M+ MR") << QStringList{"1 0 0", "MemoryPlus1", "MemoryRecall1"};
  QTest::newRow("M- MC") << QStringList{"5 0", "MemoryMinus1", "MemoryClear1", "7"};
  QTest::newRow("税込 税抜") << QStringList{"1 0 0", "TaxIncluded1", "2 2 0", "TaxExcluded1"};
  QTest::newRow("%") << QStringList{"2 0 0 *", "1 5", "Percent1"};
  QTest::newRow("GT") << QStringList{"5 + Total", "GrandTotal1"};
  QTest::newRow("#") << QStringList{"1 2 3", "NonAdd1"};
}

void KeyStripTest::keysDoWhatTheItemsDo() {
  QFETCH(QStringList, steps);
  auto run = [&steps](TForm1& f, bool byKey) {
    for (const QString& step : steps) {
      if (!ItemOf(f, step)) {
        testing::TypeInto(f, step.toStdString());
        continue;
      }
      if (!byKey) {
        ItemOf(f, step)->trigger();
        continue;
      }
      QTest::mouseClick(KeyOf(f, step), Qt::LeftButton);
      QVERIFY2(f.Memo1->hasFocus(), qPrintable(step));
    }
  };
  run(*form, false);
  const QString display = form->Memo1->toPlainText(), tape = form->TapeLines().PlainText();
  form.reset();
  form = NewActiveForm();
  QVERIFY(form);
  form->Calculate1.keyStrip->trigger();
  run(*form, true);
  if (QTest::currentTestFailed()) return;
  QCOMPARE(form->Memo1->toPlainText(), display);
  QCOMPARE(form->TapeLines().PlainText(), tape);
}

// Shown, Tab goes from the Total button through every button in the strip's
// order, and Space on one runs its command and gives the keyboard back to
// the display; hidden, Tab skips them.
void KeyStripTest::tabReachesTheKeysOnlyWhileShown() {
  QList<QWidget*> keys;
  for (QToolButton* key : form->KeyStrip1->Buttons()) keys.append(key);
  QCOMPARE(TabCycle(*form), QList<QWidget*>{form->Button1});
  form->Calculate1.keyStrip->trigger();
  QCOMPARE(TabCycle(*form), QList<QWidget*>{form->Button1} + keys);

  testing::TypeInto(*form, "4 2");
  QToolButton* memoryPlus = KeyOf(*form, QStringLiteral("MemoryPlus1"));
  memoryPlus->setFocus(Qt::TabFocusReason);
  QTest::keyClick(memoryPlus, Qt::Key_Space);
  QCOMPARE(form->State().Memory, 42.0);
  QVERIFY(form->Memo1->hasFocus());

  form->Calculate1.keyStrip->trigger();
  QCOMPARE(TabCycle(*form), QList<QWidget*>{form->Button1});
}

QTEST_MAIN(KeyStripTest)
#include "KeyStripTest.moc"
