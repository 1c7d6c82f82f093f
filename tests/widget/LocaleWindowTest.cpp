// The window under a decimal-comma locale (run with a generated de_DE.UTF-8):
// the separators come from the locale as at start-up, the keypad point
// types ",", and what the display shows copies, pastes and edits back as the
// same number.
#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <memory>

#include "ActiveForm.h"
#include "ModalBoxCatcher.h"
#include "Separators.h"
#include "Unit1.h"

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
  void Keys(const QString& digits);

  std::unique_ptr<TForm1> form;
  std::unique_ptr<ModalBoxCatcher> boxes;
};

void LocaleWindowTest::initTestCase() {
  // The program's own start-up reads the separators from the locale.
  StartUpAsTheProgramDoes();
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

// Keypad digits, "." the keypad point as the layout sends it.
void LocaleWindowTest::Keys(const QString& keys) {
  for (const QChar c : keys) {
    const Qt::Key key = c.isDigit() ? Qt::Key(Qt::Key_0 + c.digitValue())
                        : c == u'.' ? Qt::Key_Period
                        : c == u',' ? Qt::Key_Comma
                                    : Qt::Key_Plus;
    QTest::keyClick(form->Memo1, key, Qt::KeypadModifier);
  }
}

void LocaleWindowTest::keypadPointTypesTheDecimalComma_data() {
  QTest::addColumn<QString>("keys");
  QTest::newRow("point on the key") << QStringLiteral("12.5");
  QTest::newRow("comma on the key (German layout)") << QStringLiteral("12,5");
}

void LocaleWindowTest::keypadPointTypesTheDecimalComma() {
  QFETCH(QString, keys);
  Keys(keys);
  QCOMPARE(form->Text(), std::string("12,5"));
  QCOMPARE(form->State().Entry, 12.5);
}

void LocaleWindowTest::copiedResultPastesBackAsTheSameNumber() {
  Keys(QStringLiteral("1234567.5+"));
  QCOMPARE(form->Text(), std::string("1.234.567,5"));
  form->Copy1->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("1.234.567,5"));
  QTest::keyClick(form->Memo1, Qt::Key_Escape);
  QCOMPARE(form->State().Sum, 0.0);
  form->Paste1->trigger();
  QCOMPARE(form->Text(), std::string("1.234.567,5"));
  QCOMPARE(form->State().Sum, 1234567.5);
}

void LocaleWindowTest::editedResultReadsWithItsThousandsSeparators() {
  Keys(QStringLiteral("1234+"));
  QCOMPARE(form->Text(), std::string("1.234"));
  QTest::keyClick(form->Memo1, Qt::Key_End);  // ends the result's protection
  Keys(QStringLiteral("5"));
  QCOMPARE(form->Text(), std::string("1.2345"));
  QCOMPARE(form->State().Entry, 12345.0);
}

QTEST_MAIN(LocaleWindowTest)
#include "LocaleWindowTest.moc"
