#include "Startup.h"

#include <QApplication>

#include "AppIcon.h"
#include "ClipboardText.h"
#include "CommandLine.h"
#include "DisplayServer.h"
#include "Extended.h"
#include "Identity.h"
#include "QtTranslations.h"
#include "Separators.h"
#include "Unit1.h"
#include "WaylandRaster.h"
#include "X11AutoRepeat.h"

namespace zumivo {

std::string PrepareDisplay() {
  if (std::string why = WhyNoDisplay(); !why.empty()) return why;
  if (QtWillTryWayland()) DrawWaylandWindowsInSharedMemory();
  return {};
}

Separators SetUpApplication() {
  QApplication::setApplicationName(QStringLiteral(ZUMIVO_NAME));
  QApplication::setApplicationDisplayName(QStringLiteral(ZUMIVO_NAME));
  QApplication::setApplicationVersion(QStringLiteral(ZUMIVO_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(ZUMIVO_APP_ID));
  QApplication::setWindowIcon(ApplicationIcon());
  InstallQtJapaneseTranslations();
  // Loading Qt's plugins may have touched the floating-point unit.
  UseExtendedPrecision();
  EnableDetectableAutoRepeat();
  WatchClipboard();
  // QApplication has set the C locale from the environment by now.
  return SeparatorsOfTheLocale();
}

void ApplyCommandLine(TForm1& form, const CommandLine& commandLine) {
  if (commandLine.tape) form.Tape1->trigger();
}

}  // namespace zumivo
