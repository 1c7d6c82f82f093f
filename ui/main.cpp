// The entry function: the application, its title and icon, the separators
// from the user's numeric conventions, and the main form.
#include <QApplication>
#include <cstdio>

#include "AppIcon.h"
#include "CommandLine.h"
#include "DisplayServer.h"
#include "ExceptionBox.h"
#include "Extended.h"
#include "QtTranslations.h"
#include "Separators.h"
#include "Unit1.h"
#include "Version.h"
#include "X11AutoRepeat.h"

int main(int argc, char** argv) {
  const zumivo::CommandLine commandLine = zumivo::ReadCommandLine(argc, argv);
  if (commandLine.exitCode) return *commandLine.exitCode;

  if (const std::string why = zumivo::WhyNoDisplay(); !why.empty()) {
    std::fprintf(stderr, "zumivo: cannot connect to a display (%s)\n", why.c_str());
    return 1;
  }
  // QApplication sets the C locale from the environment, so the separators
  // are read after it.
  QApplication application(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Zumivo"));
  QApplication::setApplicationDisplayName(QStringLiteral("Zumivo"));
  QApplication::setApplicationVersion(QStringLiteral(ZUMIVO_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.zumivo.Zumivo"));
  QApplication::setWindowIcon(zumivo::ApplicationIcon());
  zumivo::InstallQtJapaneseTranslations();

  zumivo::ReportFailures(nullptr, [&] {
    // Loading Qt's plugins may have touched the floating-point unit.
    zumivo::UseExtendedPrecision();
    const zumivo::Separators separators = zumivo::SeparatorsOfTheLocale();
    zumivo::EnableDetectableAutoRepeat();

    TForm1 form(separators);
    if (commandLine.tape) form.Tape1->trigger();
    form.show();
    form.activateWindow();
    QApplication::exec();
  });
  // Closing the window in any way, and a failure at start, end the program
  // with 0.
  return 0;
}
