// The program's start-up steps, in their order, for the entry function and
// the window tests alike: what a test checks of the start-up is what the
// program does.
#pragma once

#include <string>

#include "Separators.h"

class TForm1;

namespace zumivo {

struct CommandLine;

// Before the application object exists, with the environment Qt will read:
// empty when a window can be opened, else the one-line reason why not (no
// display server, or a platform Qt does not have).
std::string PrepareDisplay();

// Once the application object exists, before the first window: the display
// check's connection let go, the application's names and icon, Qt's
// Japanese translations, the extended precision and the keyboard's
// auto-repeat.  Returns the separators of the user's numeric conventions,
// for the main form.
Separators SetUpApplication();

// What the command line asks of the main form before it is shown: --tape
// shows the tape.
void ApplyCommandLine(TForm1& form, const CommandLine& commandLine);

}  // namespace zumivo
