// The entry function: the command line, the display, the application and
// its start-up steps (ui/Startup.h), then the main form.
#include <QApplication>
#include <cstdio>

#include "CommandLine.h"
#include "ExceptionBox.h"
#include "Startup.h"
#include "StateFolder.h"
#include "Unit1.h"

int main(int argc, char** argv) {
  const zumivo::CommandLine commandLine = zumivo::ReadCommandLine(argc, argv);
  if (commandLine.exitCode) return *commandLine.exitCode;

  if (const std::string why = zumivo::PrepareDisplay(); !why.empty()) {
    std::fprintf(stderr, "zumivo: cannot connect to a display (%s)\n", why.c_str());
    return 1;
  }
  QApplication application(argc, argv);

  zumivo::ReportFailures(nullptr, [&] {
    const zumivo::Separators separators = zumivo::SetUpApplication();
    TForm1 form(separators);
    form.KeepTape(zumivo::StateFolder());
    zumivo::ApplyCommandLine(form, commandLine);
    form.show();
    form.activateWindow();
    QApplication::exec();
  });
  // Closing the window in any way, and a failure at start, end the program
  // with 0.
  return 0;
}
