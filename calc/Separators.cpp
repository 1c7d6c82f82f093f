/*
 * Checks candidate separator characters and turns the C locale's settings into a pair that can be
 * used together. SeparatorsOfTheLocale passes localeconv()'s strings to SeparatorsFromConventions,
 * which settles the decimal first and then a thousands separator that differs from it, so the
 * constructor's asserts hold.
 */
#include "Separators.h"

#include <cassert>
#include <clocale>
#include <cstring>

namespace zumivo {

bool IsOneCharacter(std::string_view text) {
  if (text.empty()) return false;
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t code = 0;
  if (lead < 0x80) {
    length = 1;
    code = lead;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2;
    code = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    code = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return false;
  }
  // Refuses both truncated and trailing bytes, and lets the loop below index up to length without
  // a bounds check.
  if (text.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) return false;
    code = code << 6 | (c & 0x3F);
  }
  // No overlong forms, no surrogates, nothing past U+10FFFF.
  constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  // kSmallest is indexed by byte count: C0 AF decodes to 0x2F, under the 0x80 that two bytes must
  // reach, so it is refused.
  return code >= kSmallest[length] && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
}

bool IsUsableDecimal(char c) {
  return c > ' ' && c < 0x7F && c != '+' && c != '-' && !(c >= '0' && c <= '9') &&
         !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z');
}

bool IsUsableThousands(std::string_view character) {
  if (character.size() == 1) return character[0] == ' ' || IsUsableDecimal(character[0]);
  return IsOneCharacter(character);
}

Separators::Separators(std::string_view thousands, char decimal)
    : length_(static_cast<std::uint8_t>(thousands.size())), decimal_(decimal) {
  assert(IsOneCharacter(thousands) && static_cast<unsigned char>(decimal) < 0x80);
  assert(thousands != std::string_view(&decimal, 1));
  std::memcpy(thousands_, thousands.data(), thousands.size());
}

Separators SeparatorsFromConventions(const char* thousands, const char* decimal) {
  const std::string_view d = decimal != nullptr ? decimal : "";
  const char point = d.size() == 1 && IsUsableDecimal(d[0]) ? d[0] : '.';
  const std::string_view t = thousands != nullptr ? thousands : "";
  // Compared with the decimal as settled, not as given: "." for thousands beside an empty decimal
  // meets point '.', so the thousands separator becomes ",".
  if (IsUsableThousands(t) && t != std::string_view(&point, 1)) {
    return Separators(t, point);
  }
  return Separators(point == ',' ? "." : ",", point);
}

Separators SeparatorsOfTheLocale() {
  const std::lconv* conventions = std::localeconv();
  return SeparatorsFromConventions(conventions->thousands_sep, conventions->decimal_point);
}

}  // namespace zumivo
