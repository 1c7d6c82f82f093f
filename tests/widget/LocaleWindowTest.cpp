// The window under a decimal-comma locale (run with a generated de_DE.UTF-8):
// the separators come from the locale as at start-up, the keypad point
// types ",", and what the display shows copies, pastes and edits back as the
// same number.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <clocale>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "Separators.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

class LocaleWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void keypadPointTypesTheDecimalComma_data();
  void keypadPointTypesTheDecimalComma();
  void copiedResultPastesBackAsTheSameNumber();
  void editedResultReadsWithItsThousandsSeparators();

 private:
  void Type(std::string_view script) { testing::TypeInto(*form, script); }

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void LocaleWindowTest::initTestCase() {
  // As the entry function does, after QApplication has set the C locale
  // from the environment.
  const std::lconv* conventions = std::localeconv();
  SetSeparators(SeparatorsFromConventions(conventions->thousands_sep, conventions->decimal_point));
  QCOMPARE(CurrentSeparators().thousands, '.');
  QCOMPARE(CurrentSeparators().decimal, ',');
}

void LocaleWindowTest::init() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm();
  QVERIFY(form);
}

void LocaleWindowTest::cleanup() {
  QCOMPARE(boxes->Seen().size(), std::size_t{0});
  form.reset();
  boxes.reset();
}

void LocaleWindowTest::keypadPointTypesTheDecimalComma_data() {
  QTest::addColumn<QString>("keys");
  QTest::newRow("point on the key") << QStringLiteral("1 2 . 5");
  QTest::newRow("comma on the key (German layout)") << QStringLiteral("1 2 kp, 5");
}

void LocaleWindowTest::keypadPointTypesTheDecimalComma() {
  QFETCH(QString, keys);
  Type(keys.toStdString());
  QCOMPARE(form->Text(), std::string("12,5"));
  QCOMPARE(form->State().Entry, 12.5);
}

void LocaleWindowTest::copiedResultPastesBackAsTheSameNumber() {
  Type("1 2 3 4 5 6 7 . 5 +");
  QCOMPARE(form->Text(), std::string("1.234.567,5"));
  form->Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.234.567,5"));
  Type("Esc");
  QCOMPARE(form->State().Sum, 0.0);
  form->Paste1->trigger();
  QCOMPARE(form->Text(), std::string("1.234.567,5"));
  QCOMPARE(form->State().Sum, 1234567.5);
}

void LocaleWindowTest::editedResultReadsWithItsThousandsSeparators() {
  Type("1 2 3 4 +");
  QCOMPARE(form->Text(), std::string("1.234"));
  Type("End");  // ends the result's protection
  Type("5");
  QCOMPARE(form->Text(), std::string("1.2345"));
  QCOMPARE(form->State().Entry, 12345.0);
}

QTEST_MAIN(LocaleWindowTest)
#include "LocaleWindowTest.moc"
