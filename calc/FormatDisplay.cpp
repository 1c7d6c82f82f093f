#include "FormatDisplay.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "Extended.h"
#include "PowersOfTen.h"
#include "Separators.h"

namespace zumivo {
namespace {

constexpr int kGeneratedDigits = 18;
constexpr int kMaxDecimals = 14;
// From 10^18 on the display switches to the exponent form, which keeps 15
// significant digits.
constexpr int kLargestFixedExponent = 18;
constexpr int kExponentFormDigits = 15;

// |v| ≈ 0.G × 10^exponent, the decimal point just before the first digit.
struct Decimal {
  char digits[kGeneratedDigits];
  int count;
  int exponent;
};

// s × 10^n with at most two roundings to extended, the second factor a
// multiple of 32 digits.  Exactly these roundings, in this order, give the
// generated digits identical, bit for bit, to the ones the display has
// always shown; one more or one less rounding changes the 18th digit
// (FormatDisplayTest.ShowsTheBinaryValueThroughUpTo18Digits, 5,221.62...).
Extended ScaleByPowerOfTen(Extended s, int n) {
  if (n > 0) {
    s *= pow10::kSmall[n % 32];
    if (n >= 32) s *= pow10::kBy32[n / 32];
  } else if (n < 0) {
    const int m = -n;
    s /= pow10::kSmall[m % 32];
    if (m >= 32) s /= pow10::kBy32[m / 32];
  }
  return s;
}

// 18 digits of a finite non-zero double, rounded to nearest with ties to
// even on its extended image.
Decimal GenerateDigits(double v) {
  const int binaryExponent = std::ilogb(v);  // exact for denormals too
  // 19728 / 65536 lies just below log10 2, so the estimate is never too big;
  // when it is one too small the scaled value reaches 10^18 and is fixed up.
  // (C++20 defines >> of a negative value as a floor division.)
  int exponent = ((binaryExponent * 19728) >> 16) + 1;
  Extended s = ScaleByPowerOfTen(Abs(static_cast<Extended>(v)), kGeneratedDigits - exponent);
  s = RoundToInteger(s);
  if (s >= pow10::kSmall[kGeneratedDigits]) {
    s = RoundToInteger(s / 10);
    ++exponent;
  }
  auto n = static_cast<std::uint64_t>(s);
  Decimal d{};
  for (int i = kGeneratedDigits - 1; i >= 0; --i) {
    d.digits[i] = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  d.count = kGeneratedDigits;
  d.exponent = exponent;
  return d;
}

// Cuts the digits before position c, rounding half up on the digit string
// (after the tie-to-even rounding of GenerateDigits: two roundings, so
// 100.1 + 200.2 shows 300.29999999999996).  Trailing zeros go.
void Cut(Decimal& d, int c) {
  if (c < 0) {
    d.count = 0;
    d.exponent = 0;
    return;
  }
  if (c < d.count) {
    if (d.digits[c] >= '5') {
      int keep = c;
      while (keep > 0 && d.digits[keep - 1] == '9') --keep;
      if (keep == 0) {
        d.digits[0] = '1';
        d.count = 1;
        ++d.exponent;
      } else {
        ++d.digits[keep - 1];
        d.count = keep;
      }
    } else {
      d.count = c;
    }
  }
  while (d.count > 0 && d.digits[d.count - 1] == '0') --d.count;
}

// Writes into the caller's buffer of kMaxDisplayBytes.  The longest text is
// known (kMaxDisplayLength characters, five of them thousands separators of
// up to four bytes each), so nothing is checked at run time beyond the
// assertion: a format change that breaks the bound stops the debug builds,
// the fuzz targets among them.
class Writer {
 public:
  explicit Writer(char (&out)[kMaxDisplayBytes]) : out_(out) {}
  void Put(char c) {
    assert(length_ < kMaxDisplayBytes);
    out_[length_++] = c;
  }
  void Put(std::string_view s) {
    for (const char c : s) Put(c);
  }
  std::size_t length() const { return length_; }

 private:
  char (&out_)[kMaxDisplayBytes];
  std::size_t length_ = 0;
};

void WriteFixed(const Decimal& d, bool negative, const Separators& sep, Writer& w) {
  if (negative) w.Put('-');
  if (d.exponent >= 1) {
    for (int i = 0; i < d.exponent; ++i) {
      if (i > 0 && (d.exponent - i) % 3 == 0) w.Put(sep.Thousands());
      w.Put(i < d.count ? d.digits[i] : '0');
    }
  } else {
    w.Put('0');
  }
  const int leadingZeros = d.exponent < 0 ? -d.exponent : 0;
  const int firstFractionDigit = d.exponent > 0 ? d.exponent : 0;
  if (leadingZeros > 0 || firstFractionDigit < d.count) {
    w.Put(sep.Decimal());
    for (int i = 0; i < leadingZeros; ++i) w.Put('0');
    for (int i = firstFractionDigit; i < d.count; ++i) w.Put(d.digits[i]);
  }
}

void WriteExponentForm(const Decimal& d, bool negative, const Separators& sep, Writer& w) {
  if (negative) w.Put('-');
  w.Put(d.digits[0]);
  if (d.count > 1) {
    w.Put(sep.Decimal());
    for (int i = 1; i < d.count; ++i) w.Put(d.digits[i]);
  }
  w.Put('E');
  char exponent[8];
  int n = 0;
  for (int e = d.exponent - 1; e > 0 || n == 0; e /= 10)
    exponent[n++] = static_cast<char>('0' + e % 10);
  while (n > 0) w.Put(exponent[--n]);
}

}  // namespace

std::size_t FormatDisplay(double value, const Separators& separators,
                          char (&out)[kMaxDisplayBytes]) {
  Writer w(out);
  if (value == 0) {
    w.Put('0');
  } else if (std::isinf(value)) {
    w.Put("INF");
  } else if (std::isnan(value)) {
    w.Put("NAN");
  } else {
    const Decimal generated = GenerateDigits(value);
    Decimal d = generated;
    Cut(d, d.exponent + kMaxDecimals);
    const bool negative = value < 0;
    if (d.exponent > kLargestFixedExponent) {
      d = generated;
      Cut(d, kExponentFormDigits);
      WriteExponentForm(d, negative, separators, w);
    } else {
      // A value cut away entirely (a rounded zero) has no sign.
      WriteFixed(d, negative && d.count > 0, separators, w);
    }
  }
  return w.length();
}

std::string FormatDisplay(double value, const Separators& separators) {
  char buffer[kMaxDisplayBytes];
  return std::string(buffer, FormatDisplay(value, separators, buffer));
}

}  // namespace zumivo
