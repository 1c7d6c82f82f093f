// The program icon: an adding-machine tape over a keypad, drawn for this
// program at 16 to 256 pixels (the PNGs under icons/, built into the binary).
#pragma once

#include <QIcon>

namespace zumivo {

QIcon ApplicationIcon();

}  // namespace zumivo
