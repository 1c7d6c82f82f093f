#include "ReadNumber.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "Extended.h"
#include "MathErrors.h"
#include "PowersOfTen.h"

namespace zumivo {
namespace {

constexpr int kSignificantDigits = 19;
// Beyond this decimal exponent no extended value exists.
constexpr std::int64_t kMaxDecimalExponent = 4932;

// A byte cursor that reads NUL past the end, so look-aheads need no checks.
class PlainCursor {
 public:
  explicit PlainCursor(std::string_view text)
      : at_(reinterpret_cast<const unsigned char*>(text.data())), end_(at_ + text.size()) {}
  unsigned char Peek(std::size_t ahead = 0) const {
    return ahead < static_cast<std::size_t>(end_ - at_) ? at_[ahead] : 0;
  }
  void Skip() { ++at_; }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
};

// The same over a display text written with separators: it steps over every
// thousands separator (one to four bytes) and reads the decimal separator as
// ".", so that the text is read in place, without a filtered copy of what
// may be a huge paste.  A cursor of its own, so that the reading rule itself
// keeps the plain cursor's speed.
class SeparatedCursor {
 public:
  SeparatedCursor(std::string_view text, const Separators& separators)
      : at_(reinterpret_cast<const unsigned char*>(text.data())),
        end_(at_ + text.size()),
        dropped_(separators.Thousands()),
        point_(static_cast<unsigned char>(separators.Decimal())) {
    SkipDropped();
  }
  unsigned char Peek(std::size_t ahead = 0) const {
    for (const unsigned char* p = at_; p < end_;) {
      if (const std::size_t n = DroppedAt(p)) {
        p += n;
        continue;
      }
      if (ahead-- == 0) return *p == point_ ? '.' : *p;
      ++p;
    }
    return 0;
  }
  void Skip() {
    ++at_;
    SkipDropped();
  }

 private:
  // The length of the thousands separator when it starts at p, else 0.
  std::size_t DroppedAt(const unsigned char* p) const {
    if (*p != static_cast<unsigned char>(dropped_[0])) return 0;
    const std::size_t n = dropped_.size();
    if (n == 1) return 1;
    if (static_cast<std::size_t>(end_ - p) < n) return 0;
    return std::memcmp(p, dropped_.data(), n) == 0 ? n : 0;
  }
  void SkipDropped() {
    while (at_ < end_) {
      const std::size_t n = DroppedAt(at_);
      if (n == 0) break;
      at_ += n;
    }
  }

  const unsigned char* at_;
  const unsigned char* end_;
  std::string_view dropped_;
  unsigned char point_;
};

bool IsWhiteSpace(unsigned char c) {
  return c == ' ' || (c >= 9 && c <= 13);
}
bool IsDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

double SignedZero(bool negative) {
  return negative ? -0.0 : 0.0;
}

// 10^m for 1 <= m <= 4932, built the way the reading rule always built it:
// 10^(m mod 8), then times 10^8, 10^16, ... 10^4096 for each set bit of m,
// each product rounded to extended.  Another order of the same products
// reads some texts one bit apart
// (ReadNumber.RoundsTwiceAndCanLandOnTheNeighbourOfTheNearestDouble).
Extended PowerOfTen(std::int64_t m) {
  Extended q = pow10::kSmall[m & 7];
  for (int j = 3; (m >> j) != 0; ++j) {
    if ((m >> j) & 1) q *= pow10::kBinary[j - 3];
  }
  return q;
}

// The binary exponent e of a finite non-zero x (2^e <= |x| < 2^(e+1)), read
// from its bits; extended denormals, far below any double, all give -16383.
int BinaryExponent(Extended x) {
  return (ToBits(x).signAndExponent & 0x7FFF) - kExtendedBias;
}

// The last rounding, extended to double.  The top binade is truncated, not
// rounded, so a value just above the largest double stays finite; values
// below half the smallest denormal's binade become zero.
double ToDouble(Extended x) {
  if (!IsFinite(x) || x == 0) return static_cast<double>(x);
  const int e = BinaryExponent(x);
  if (e >= 1024)
    return std::copysign(std::numeric_limits<double>::infinity(), static_cast<double>(x));
  if (e < -1074) return SignedZero(SignBit(x));
  if (e == 1023) {
    // Clear the 11 significand bits a double does not have: then the
    // conversion below is exact.
    ExtendedBits bits = ToBits(x);
    bits.significand &= ~std::uint64_t{0x7FF};
    x = FromBits(bits);
  }
  return static_cast<double>(x);
}

// The reading rule from the cursor's place.
template <typename Cursor>
double Read(Cursor in) {
  while (IsWhiteSpace(in.Peek())) in.Skip();

  bool negative = false;
  bool hasSign = false;
  if (in.Peek() == '+' || in.Peek() == '-') {
    negative = in.Peek() == '-';
    hasSign = true;
    in.Skip();
  }
  // The words INF and NAN count only after a sign, and only in capitals.
  if (hasSign && (in.Peek() == 'I' || in.Peek() == 'N')) {
    if (in.Peek() == 'I' && in.Peek(1) == 'N' && in.Peek(2) == 'F') {
      return negative ? -std::numeric_limits<double>::infinity()
                      : std::numeric_limits<double>::infinity();
    }
    if (in.Peek() == 'N' && in.Peek(1) == 'A' && in.Peek(2) == 'N') {
      return std::bit_cast<double>(negative ? 0xFFF8000000000000ull : 0x7FF8000000000000ull);
    }
    return SignedZero(negative);
  }

  // The mantissa is M × 10^place, M holding its first 19 significant digits.
  std::uint64_t mantissa = 0;
  int digitsInMantissa = 0;
  std::int64_t place = 0;
  bool anyDigit = false;
  bool afterPoint = false;
  // Zeros before the first significant digit only move the point.
  for (;; in.Skip()) {
    const unsigned char c = in.Peek();
    if (c == '0') {
      anyDigit = true;
      place -= afterPoint;
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  for (;; in.Skip()) {
    const unsigned char c = in.Peek();
    if (IsDigit(c)) {
      anyDigit = true;
      if (digitsInMantissa < kSignificantDigits) {
        mantissa = mantissa * 10 + (c - '0');
        ++digitsInMantissa;
        place -= afterPoint;
      } else {
        place += !afterPoint;  // cut off, but it still moves the point
      }
    } else if (c == '.' && !afterPoint) {
      afterPoint = true;
    } else {
      break;
    }
  }
  if (!anyDigit) return SignedZero(negative);

  std::int64_t exponent = 0;
  bool exponentNegative = false;
  bool exponentOutOfRange = false;
  if (in.Peek() == 'e' || in.Peek() == 'E') {
    in.Skip();
    if (in.Peek() == '+' || in.Peek() == '-') {
      exponentNegative = in.Peek() == '-';
      in.Skip();
    }
    for (; IsDigit(in.Peek()); in.Skip()) {
      if (!exponentOutOfRange) {
        exponent = exponent * 10 + (in.Peek() - '0');
        exponentOutOfRange = exponent > kMaxDecimalExponent;
      }
    }
  }

  Extended x = 0;
  if (mantissa == 0) {
    x = 0;
  } else if (exponentOutOfRange) {
    x = exponentNegative ? 0 : std::numeric_limits<Extended>::max();
  } else {
    const std::int64_t k = (exponentNegative ? -exponent : exponent) + place;
    const Extended m = static_cast<Extended>(mantissa);
    if (k == 0) {
      x = m;
    } else if (k > 0) {
      if (k > kMaxDecimalExponent) {
        x = std::numeric_limits<Extended>::infinity();
      } else {
        x = m * PowerOfTen(k);
        if (IsInf(x)) throw EOverflow();
      }
    } else {
      x = -k > kMaxDecimalExponent ? 0 : m / PowerOfTen(-k);
    }
  }
  if (negative) x = -x;
  return ToDouble(x);
}

}  // namespace

double ReadNumber(std::string_view text) {
  return Read(PlainCursor(text));
}

double ReadSeparatedNumber(std::string_view text, const Separators& separators) {
  return Read(SeparatedCursor(text, separators));
}

}  // namespace zumivo
