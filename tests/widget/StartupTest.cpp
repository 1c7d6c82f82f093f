// The program's start-up steps as the entry function runs them: the
// application's names and icon, and what the command line asks of the form.
// (The separators from the locale: LocaleWindowTest, under de_DE.)
#include <QApplication>
#include <QTest>
#include <memory>
#include <string_view>
#include <vector>

#include "ActiveForm.h"
#include "CommandLine.h"
#include "Identity.h"
#include "Separators.h"
#include "Startup.h"
#include "Unit1.h"

using namespace zumivo;

class StartupTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void namesTheApplicationForTheDesktop();
  void windowCarriesOnlyTheSmallIcons();
  void separatorsComeFromTheLocale();
  void commandLineShowsTheTape_data();
  void commandLineShowsTheTape();

 private:
  Separators separators;
};

void StartupTest::initTestCase() {
  separators = StartUpAsTheProgramDoes();
}

// The desktop matches the window to its menu entry and icon by the desktop
// file name (Wayland's app id, X11's _GTK_APPLICATION_ID).
void StartupTest::namesTheApplicationForTheDesktop() {
  QCOMPARE(QApplication::applicationName(), QStringLiteral("Zumivo"));
  QCOMPARE(QApplication::applicationDisplayName(), QStringLiteral("Zumivo"));
  QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("org.zumivo.Zumivo"));
  QCOMPARE(QApplication::applicationVersion(), QStringLiteral(ZUMIVO_VERSION));
}

// Large sizes come from the installed theme, not from the window.
void StartupTest::windowCarriesOnlyTheSmallIcons() {
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  QCOMPARE(sizes, (QList<QSize>{{16, 16}, {24, 24}, {32, 32}, {48, 48}}));
}

// Run under C.UTF-8: the C conventions' "." and no grouping give the
// defaults.
void StartupTest::separatorsComeFromTheLocale() {
  QCOMPARE(separators.Thousands(), std::string_view(","));
  QCOMPARE(separators.Decimal(), '.');
}

void StartupTest::commandLineShowsTheTape_data() {
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("shown");
  QTest::newRow("no option") << QStringList{} << false;
  QTest::newRow("--tape") << QStringList{QStringLiteral("--tape")} << true;
}

void StartupTest::commandLineShowsTheTape() {
  QFETCH(QStringList, arguments);
  QFETCH(bool, shown);
  std::vector<QByteArray> bytes{"zumivo"};
  for (const QString& argument : arguments) bytes.push_back(argument.toLocal8Bit());
  std::vector<char*> argv;
  for (QByteArray& b : bytes) argv.push_back(b.data());
  const CommandLine commandLine = ReadCommandLine(int(argv.size()), argv.data());
  QVERIFY(!commandLine.exitCode);

  TForm1 form(separators);
  const int height = form.height();
  ApplyCommandLine(form, commandLine);
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form));
  QCOMPARE(form.TapeList1->isVisible(), shown);
  QCOMPARE(form.Tape1->isChecked(), shown);
  QCOMPARE(form.height() > height, shown);
}

QTEST_MAIN(StartupTest)
#include "StartupTest.moc"
