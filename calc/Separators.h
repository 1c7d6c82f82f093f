// The two separator characters of the display text.  Process-wide, read by
// FormatDisplay only; the reading rule always takes "." and knows no
// thousands separator.
#pragma once

namespace zumivo {

struct Separators {
  char thousands = ',';
  char decimal = '.';
};

Separators CurrentSeparators();
void SetSeparators(Separators separators);

// Picks the separators from the environment's numeric conventions (as
// localeconv() gives them): each is taken only when it is a single ASCII
// character and the two differ; otherwise both stay at the defaults.  A
// null pointer counts as an empty setting.
Separators SeparatorsFromConventions(const char* thousands, const char* decimal);

}  // namespace zumivo
