// The separators of the display's number text: which character groups the
// thousands and which one is the decimal point, when a number is written
// (FormatDisplay), read back (ReadSeparatedNumber) and typed with the
// keypad's decimal key.  A plain value: the program takes it from the
// user's numeric conventions at start and hands it to the calculator and
// the window; the conformance driver may hand over others.
//
// The thousands separator is one character of any script, held as its UTF-8
// bytes: French conventions group with U+202F (narrow no-break space),
// Swiss German ones with U+2019 (right single quotation mark), and the
// display shows, copies and reads back that very character.  The decimal
// separator is one ASCII character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zumivo {

// The most bytes one character takes in UTF-8.
inline constexpr std::size_t kMaxCharacterBytes = 4;

// Whether text is exactly one character in well-formed UTF-8.
bool IsOneCharacter(std::string_view text);

class Separators {
 public:
  // "," and ".".
  constexpr Separators() = default;
  // thousands is one character (IsOneCharacter), decimal an ASCII one, and
  // the two differ; the callers that take them from outside check that.
  Separators(std::string_view thousands, char decimal);

  std::string_view Thousands() const { return {thousands_, length_}; }
  char Decimal() const { return decimal_; }

  friend bool operator==(const Separators& a, const Separators& b) {
    return a.Thousands() == b.Thousands() && a.decimal_ == b.decimal_;
  }

 private:
  char thousands_[kMaxCharacterBytes] = {','};
  std::uint8_t length_ = 1;
  char decimal_ = '.';
};

// The one rule for which characters may separate: the decimal separator is
// an ASCII punctuation character other than a sign; the thousands separator
// is such a character or the space, or any one character outside ASCII (in
// UTF-8).  Letters, digits and signs would be read as part of the number.
bool IsUsableDecimal(char c);
bool IsUsableThousands(std::string_view character);

// The separators of the environment's numeric conventions (as localeconv()
// gives them, in UTF-8).  The decimal separator is taken whenever it is one
// ASCII punctuation character other than a sign, "." otherwise.  The
// thousands separator is taken whenever it is one character, other than the
// decimal one, and (when ASCII) a space or such a punctuation character;
// otherwise (none at all, or bytes that are not UTF-8, as in a
// Latin-1 locale) it is "," or, beside a decimal ",", ".".  A null pointer
// counts as an empty setting.  The grouping is always by threes.
Separators SeparatorsFromConventions(const char* thousands, const char* decimal);

// The same for the process's C locale as it stands (the program's start-up
// sets it from the environment first).
Separators SeparatorsOfTheLocale();

}  // namespace zumivo
