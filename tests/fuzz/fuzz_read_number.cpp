// Any bytes go into the reading rule, against answers found another way:
// - the C library's strtold (correctly rounded) on the number the rule
//   reads, cut out of the text by a scanner of its own: the rule keeps 19
//   significant digits and rounds a few times in extended, far below a
//   double's last bit, so the two doubles are at most one apart (counting
//   infinity as the one after the largest double); an overflow while the
//   value is built must be a value past the extended range;
// - a NUL byte ends the text;
// - read with separators, the text gives what the plain rule gives for a
//   copy with every thousands separator taken out and the decimal one made
//   a "." (the reading in place, formulated a second way).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSeparators.h"
#include "MathErrors.h"
#include "ReadNumber.h"

namespace {

using zumivo::Separators;

// The double read, or nothing when the reading overflowed.
template <typename Reader>
std::optional<double> Reading(Reader read) {
  try {
    return read();
  } catch (const zumivo::EOverflow&) {
    return std::nullopt;
  }
}

bool Same(const std::optional<double>& a, const std::optional<double>& b) {
  if (!a || !b) return !a && !b;
  return std::memcmp(&*a, &*b, sizeof(double)) == 0;
}

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s: '%.*s'\n", what,
               static_cast<int>(std::min<std::size_t>(text.size(), 200)), text.data());
  std::abort();
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// The number at the start of text in the reading rule's plain form:
// white space, a sign, digits with at most one point, an exponent; empty when
// no digit comes (or a word follows the sign).  exponentTooLong: the written
// exponent has more than 4932 in it, where the rule gives up and saturates.
struct Scanned {
  std::string number;
  bool anyNonZeroDigit = false;
  bool negative = false;
  bool exponentNegative = false;
  bool exponentTooLong = false;
};

Scanned Scan(std::string_view t) {
  Scanned s;
  std::size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || (t[i] >= 9 && t[i] <= 13))) ++i;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
    s.negative = t[i] == '-';
    s.number += t[i++];
  }
  bool point = false, digit = false;
  for (; i < t.size() && (IsDigit(t[i]) || (t[i] == '.' && !point)); ++i) {
    point |= t[i] == '.';
    digit |= IsDigit(t[i]);
    s.anyNonZeroDigit |= IsDigit(t[i]) && t[i] != '0';
    s.number += t[i];
  }
  if (!digit) {
    s.number.clear();
    return s;
  }
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exponent = "e";
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) {
      s.exponentNegative = t[j] == '-';
      exponent += t[j++];
    }
    std::size_t value = 0;
    for (; j < t.size() && IsDigit(t[j]); ++j) {
      exponent += t[j];
      value = std::min<std::size_t>(value * 10 + (t[j] - '0'), 100000);
    }
    if (exponent.size() > 1 && IsDigit(exponent.back())) s.number += exponent;
    s.exponentTooLong = value > 4932;
  }
  return s;
}

// Doubles as integers in the order of their values, so that neighbours
// differ by one (+0 and -0 both count as 0).
std::int64_t Ordered(double d) {
  std::int64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits < 0 ? -(bits & INT64_MAX) : bits;
}

void CheckAgainstTheCLibrary(std::string_view text, const std::optional<double>& read) {
  const Scanned s = Scan(text.substr(0, text.find('\0')));
  if (s.number.empty()) {
    // No number, or a sign and a word: zero, infinity or NaN by the rule's
    // own words, not the C library's.
    return;
  }
  if (s.exponentTooLong && s.anyNonZeroDigit) {
    // The rule does not weigh the digits against such an exponent.
    const double inf = std::numeric_limits<double>::infinity();
    const double expected = s.exponentNegative ? 0.0 : inf;
    if (!read || *read != (s.negative ? -expected : expected) ||
        std::signbit(*read) != s.negative) {
      Fail("saturated exponent", text);
    }
    return;
  }
  const long double exact = std::strtold(s.number.c_str(), nullptr);
  if (!read) {
    if (!(std::fabs(exact) > 1e4931L)) Fail("overflow", text);
    return;
  }
  const double nearest = static_cast<double>(exact);
  if (std::signbit(*read) != std::signbit(exact)) Fail("sign", text);
  const std::int64_t apart = Ordered(*read) - Ordered(nearest);
  if (apart > 1 || apart < -1) Fail("value", text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> read = Reading([&] { return zumivo::ReadNumber(text); });
  const std::string_view untilNul = text.substr(0, text.find('\0'));
  if (!Same(read, Reading([&] { return zumivo::ReadNumber(untilNul); }))) Fail("NUL", text);
  CheckAgainstTheCLibrary(text, read);

  if (size == 0) return 0;
  const Separators separators = zumivo::fuzzing::PickSeparators(data[0]);
  const std::string_view written = text.substr(1);
  std::string plain;
  const std::string_view thousands = separators.Thousands();
  for (std::size_t i = 0; i < written.size();) {
    if (written.compare(i, thousands.size(), thousands) == 0) {
      i += thousands.size();
    } else {
      const char c = written[i++];
      plain += c == separators.Decimal() ? '.' : c;
    }
  }
  if (!Same(Reading([&] { return zumivo::ReadSeparatedNumber(written, separators); }),
            Reading([&] { return zumivo::ReadNumber(plain); }))) {
    Fail("separated", text);
  }
  return 0;
}
