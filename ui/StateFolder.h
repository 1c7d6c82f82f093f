// Where the program keeps what it must find again after it ends (the kept
// tape): $XDG_STATE_HOME/zumivo, that is ~/.local/state/zumivo by default.
#pragma once

#include <QString>

namespace zumivo {

QString StateFolder();

}  // namespace zumivo
