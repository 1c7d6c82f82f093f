#include "Separators.h"

namespace zumivo {
namespace {

// Written once at start, on the one GUI thread, before any number is shown.
Separators g_separators;

bool IsSingleAscii(const char* s) {
  return s != nullptr && s[0] != '\0' && s[1] == '\0' && static_cast<unsigned char>(s[0]) < 0x80;
}

}  // namespace

Separators CurrentSeparators() {
  return g_separators;
}

void SetSeparators(Separators separators) {
  g_separators = separators;
}

Separators SeparatorsFromConventions(const char* thousands, const char* decimal) {
  if (IsSingleAscii(thousands) && IsSingleAscii(decimal) && thousands[0] != decimal[0]) {
    return Separators{thousands[0], decimal[0]};
  }
  return Separators{};
}

}  // namespace zumivo
