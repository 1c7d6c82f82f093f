#include "Startup.h"

#include <QApplication>
#include <csignal>

#include "AppIcon.h"
#include "ClipboardText.h"
#include "CommandLine.h"
#include "DisplayServer.h"
#include "Extended.h"
#include "Identity.h"
#include "KeyboardActivation.h"
#include "QtTranslations.h"
#include "Separators.h"
#include "Unit1.h"
#include "X11AutoRepeat.h"

namespace zumivo {

std::string PrepareDisplay() {
  // On Wayland Qt's own EGL buffer integration stays: Qt 6.4 draws the
  // window's title bar and frame only where a client buffer integration is
  // loaded, and weston and GNOME draw none themselves.
  return WhyNoDisplay();
}

Separators SetUpApplication() {
  // Qt is connected to the display by now.
  ReleaseDisplayCheck();
  QApplication::setApplicationName(QStringLiteral(ZUMIVO_NAME));
  QApplication::setApplicationDisplayName(QStringLiteral(ZUMIVO_NAME));
  QApplication::setApplicationVersion(QStringLiteral(ZUMIVO_VERSION));
  QGuiApplication::setDesktopFileName(QStringLiteral(ZUMIVO_APP_ID));
  QApplication::setWindowIcon(ApplicationIcon());
  InstallQtJapaneseTranslations();
  // Loading Qt's plugins may have touched the floating-point unit.
  UseExtendedPrecision();
  EnableDetectableAutoRepeat();
  ActivateWindowsThatGetKeys();
  WatchClipboard();
  // A file grown past the user's file-size limit (ulimit -f) is a write that
  // fails, reported like a full disk; by default the signal would end the
  // program and take the tape on screen with it.
  std::signal(SIGXFSZ, SIG_IGN);
  // QApplication has set the C locale from the environment by now.
  return SeparatorsOfTheLocale();
}

void ApplyCommandLine(TForm1& form, const CommandLine& commandLine) {
  if (commandLine.tape) form.Tape1->trigger();
}

}  // namespace zumivo
