// The window under the user's numeric conventions (run with LC_ALL set to
// a locale generated into the build tree): the separators come from the
// locale as at start-up, the keypad point types the decimal mark, and what
// the display shows copies, pastes and edits back as the same number, the
// tape writing it the same way.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <clocale>
#include <cstring>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "Separators.h"
#include "Unit1.h"
#include "WindowScript.h"

using namespace zumivo;

namespace {

// What each locale the tests run under gives.  hi_IN groups by threes in the
// C library (its grouping is 3, not the 3;2 of other Indian locales), so it
// shows as the defaults do.
struct Conventions {
  const char* locale;
  const char* thousands;
  char decimal;
};
constexpr Conventions kConventions[] = {
    {"C.UTF-8", ",", '.'},          {"de_DE.UTF-8", ".", ','}, {"fr_FR.UTF-8", "\u202f", ','},
    {"de_CH.UTF-8", "\u2019", '.'}, {"hi_IN.UTF-8", ",", '.'},
};

}  // namespace

class LocaleWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void init();
  void cleanup();

  void keypadPointTypesTheDecimalMark_data();
  void keypadPointTypesTheDecimalMark();
  void copiedResultPastesBackAsTheSameNumber();
  void editedResultReadsWithItsThousandsSeparators();

 private:
  void Type(std::string_view script) { testing::TypeInto(*form, script); }
  // The text with "," and "." replaced by the locale's separators.
  std::string Local(std::string_view text) const;

  Separators separators;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void LocaleWindowTest::initTestCase() {
  // The program's own start-up, after QApplication has set the C locale
  // from the environment.
  const char* locale = std::setlocale(LC_NUMERIC, nullptr);
  const Conventions* expected = nullptr;
  for (const Conventions& c : kConventions)
    if (std::strcmp(c.locale, locale) == 0) expected = &c;
  QVERIFY2(expected != nullptr, locale);
  separators = StartUpAsTheProgramDoes();
  QCOMPARE(separators.Thousands(), std::string_view(expected->thousands));
  QCOMPARE(separators.Decimal(), expected->decimal);
}

void LocaleWindowTest::init() {
  boxes = std::make_unique<ModalBoxCatcher>();
  form = NewActiveForm(separators);
  QVERIFY(form);
}

void LocaleWindowTest::cleanup() {
  QCOMPARE(boxes->Seen().size(), std::size_t{0});
  form.reset();
  boxes.reset();
}

std::string LocaleWindowTest::Local(std::string_view text) const {
  std::string out;
  for (const char c : text) {
    if (c == ',') {
      out += separators.Thousands();
    } else {
      out += c == '.' ? separators.Decimal() : c;
    }
  }
  return out;
}

void LocaleWindowTest::keypadPointTypesTheDecimalMark_data() {
  QTest::addColumn<QString>("keys");
  QTest::newRow("point on the key") << QStringLiteral("1 2 . 5");
  QTest::newRow("comma on the key (German layout)") << QStringLiteral("1 2 kp, 5");
}

void LocaleWindowTest::keypadPointTypesTheDecimalMark() {
  QFETCH(QString, keys);
  Type(keys.toStdString());
  QCOMPARE(form->Text(), Local("12.5"));
  QCOMPARE(form->State().Entry, 12.5);
}

void LocaleWindowTest::copiedResultPastesBackAsTheSameNumber() {
  Type("1 2 3 4 5 6 7 . 5 +");
  const std::string shown = Local("1,234,567.5");
  QCOMPARE(form->Text(), shown);
  form->Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(shown));
  Type("Esc");
  QCOMPARE(form->State().Sum, 0.0);
  form->Paste1->trigger();
  QCOMPARE(form->Text(), shown);
  QCOMPARE(form->State().Sum, 1234567.5);
  const TapeModel& tape = form->TapeLines();
  QCOMPARE(tape.AmountText(0), QString::fromStdString(shown));
  QCOMPARE(tape.AmountText(tape.rowCount() - 1), QString::fromStdString(shown));
}

void LocaleWindowTest::editedResultReadsWithItsThousandsSeparators() {
  Type("1 2 3 4 +");
  QCOMPARE(form->Text(), Local("1,234"));
  Type("End");  // ends the result's protection
  Type("5");
  QCOMPARE(form->Text(), Local("1,2345"));
  QCOMPARE(form->State().Entry, 12345.0);
}

QTEST_MAIN(LocaleWindowTest)
#include "LocaleWindowTest.moc"
