// Why the system refused a file operation, in Japanese: the system's own
// words (strerror) are English whatever the user's language, and they reach
// boxes and the notice that are Japanese otherwise.  Each a clause without
// a closing stop, for the window to put into its sentence.
#pragma once

#include <string>

namespace zumivo {

// The reason for errno value error; one the program does not word itself
// is named by its number.
std::string SystemErrorText(int error);

}  // namespace zumivo
