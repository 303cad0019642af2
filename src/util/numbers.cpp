#include "util/numbers.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <limits>

#include "util/runtime_error.h"

namespace tintora {

namespace {

// The number's 15 significant decimal digits and its decimal exponent: value = 0.d1d2...d15 x 10^exp.
struct Decimal {
  bool negative = false;
  std::string digits;  // without leading zeros; empty for zero
  int exponent = 0;    // position of the decimal point relative to the first digit
};

Decimal toDecimal(double value, int significant) {
  Decimal d;
  if (value == 0 || !std::isfinite(value)) return d;
  d.negative = value < 0;
  // to_chars ignores the C locale, which a GUI toolkit may have set to the user's.
  char buffer[64];
  const auto end =
      std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, significant - 1)
          .ptr;
  std::string text(buffer, end);  // D.DDDDe[+-]XX
  const auto e = text.find('e');
  std::string mantissa = text.substr(0, e);
  const int exp10 = std::atoi(text.c_str() + e + 1);
  for (char c : mantissa)
    if (c != '.') d.digits.push_back(c);
  d.exponent = exp10 + 1;
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
  return d;
}

// Rounds the decimal to `decimals` places after the point, halves away from zero.
Decimal roundDecimal(Decimal d, int decimals) {
  if (d.digits.empty()) return d;
  const int keep = d.exponent + decimals;  // digits that stay
  if (keep < 0) return Decimal{};
  if (keep >= static_cast<int>(d.digits.size())) return d;
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') {
      d.digits[i] = '0';
      --i;
    }
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.exponent += 1;
    } else {
      d.digits[i] += 1;
    }
  }
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) return Decimal{};
  return d;
}

// Plain positional text of the decimal's magnitude with exactly `decimals` places (-1: as many as needed).
std::string positional(const Decimal& d, int decimals, char separator, bool leadingZero) {
  std::string whole, fraction;
  const int n = static_cast<int>(d.digits.size());
  if (d.exponent > 0) {
    for (int i = 0; i < d.exponent; ++i) whole.push_back(i < n ? d.digits[i] : '0');
    for (int i = d.exponent; i < n; ++i) fraction.push_back(d.digits[i]);
  } else {
    fraction.assign(static_cast<size_t>(-d.exponent), '0');
    fraction += d.digits;
  }
  if (decimals >= 0) {
    if (static_cast<int>(fraction.size()) < decimals) fraction.append(decimals - fraction.size(), '0');
    fraction.resize(decimals);
  }
  if (whole.empty() && (leadingZero || fraction.empty())) whole = "0";
  std::string out = whole;
  if (!fraction.empty()) {
    out.push_back(separator);
    out += fraction;
  }
  return out;
}

std::string exponentForm(const Decimal& d, char separator) {
  std::string out(1, d.digits[0]);
  if (d.digits.size() > 1) {
    out.push_back(separator);
    out.append(d.digits, 1, std::string::npos);
  }
  const int exp10 = d.exponent - 1;
  // At least two digits, as E+05.
  const std::string digits = std::to_string(std::abs(exp10));
  return out + (exp10 < 0 ? "E-" : "E+") + (digits.size() < 2 ? "0" : "") + digits;
}

std::string generalForm(double value, char separator, int significant, bool leadingZero) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value < 0 ? "-Inf" : "Inf";
  const Decimal d = toDecimal(value, significant);
  if (d.digits.empty()) return "0";
  std::string body;
  // Exponent form from 10^significant on, and for magnitudes below 1E-(significant-ish) as the
  // runtime shows them.
  if (d.exponent > significant || d.exponent < -4)
    body = exponentForm(d, separator);
  else
    body = positional(d, -1, separator, leadingZero);
  return (d.negative ? "-" : "") + body;
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// Shared scanner for typed text and file fields; `group` is a thousands separator to pass over in
// the integer part (0 for none). Fills `normal` with a C-locale form for strtod.
bool scanNumber(const std::string& text, char separator, char group, std::string& normal) {
  size_t i = 0, n = text.size();
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (i < n && blank(text[i])) ++i;
  while (n > i && blank(text[n - 1])) --n;
  if (i == n) return false;
  normal.clear();
  if (text[i] == '+' || text[i] == '-') normal.push_back(text[i++]);
  bool digits = false;
  while (i < n && (isDigit(text[i]) || (group && text[i] == group && digits))) {
    if (text[i] != group) normal.push_back(text[i]), digits = true;
    ++i;
  }
  if (i < n && text[i] == separator) {
    normal.push_back('.');
    ++i;
    while (i < n && isDigit(text[i])) normal.push_back(text[i++]), digits = true;
  }
  if (!digits) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E' || text[i] == 'd' || text[i] == 'D')) {
    normal.push_back('e');
    ++i;
    if (i < n && (text[i] == '+' || text[i] == '-')) normal.push_back(text[i++]);
    bool expDigits = false;
    while (i < n && isDigit(text[i])) normal.push_back(text[i++]), expDigits = true;
    if (!expDigits) return false;
  }
  return i == n;
}

// Parses the C form that scanNumber produced, independent of the C locale; out of range is infinite.
double parseNormal(const std::string& normal) {
  const char* first = normal.data();
  const char* last = first + normal.size();
  const bool negative = *first == '-';
  if (*first == '+' || *first == '-') ++first;
  double v = 0;
  const auto result = std::from_chars(first, last, v);
  if (result.ec == std::errc::result_out_of_range) {
    // Tiny magnitudes underflow to zero, huge ones overflow.
    const auto e = normal.find('e');
    const bool tiny = e != std::string::npos && normal[e + 1] == '-';
    v = tiny ? 0.0 : std::numeric_limits<double>::infinity();
  }
  return negative ? -v : v;
}

}  // namespace

int32_t toLong(double value) {
  const double r = roundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) throw RuntimeError(err::Overflow);
  return static_cast<int32_t>(r);
}

int16_t toInteger(double value) {
  const double r = roundHalfEven(value);
  if (!(r >= -32768.0 && r <= 32767.0)) throw RuntimeError(err::Overflow);
  return static_cast<int16_t>(r);
}

uint8_t toByte(double value) {
  const double r = roundHalfEven(value);
  if (!(r >= 0.0 && r <= 255.0)) throw RuntimeError(err::Overflow);
  return static_cast<uint8_t>(r);
}

namespace {

// A float whose exact decimal digits are its shortest: an integer below 2^24, or m·2^q (m odd, q < 0)
// whose last digit's place 10^q is no finer than the float's spacing, since every decimal with fewer
// digits then lies a whole 10^q away, beyond what reads back to the float. The common case (values
// written with a few decimals of a power of two) is then had without printing and reading back.
bool exactlyShortest(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  const int biased = static_cast<int>((bits >> 23) & 0xFFu);
  // Normal floats below 2^24 only: their spacing is 2^(biased - 150).
  if (biased == 0 || biased >= 127 + 24) return false;
  const uint32_t mantissa = (bits & 0x7FFFFFu) | 0x800000u;
  const int q = biased - 150 + std::countr_zero(mantissa);  // value = odd · 2^q
  if (q >= 0) return true;
  // Powers of ten from 10^-1 down: no float's spacing reaches below 10^-45.
  static constexpr double kTenths[] = {
      1e-1,  1e-2,  1e-3,  1e-4,  1e-5,  1e-6,  1e-7,  1e-8,  1e-9,  1e-10, 1e-11, 1e-12, 1e-13, 1e-14, 1e-15,
      1e-16, 1e-17, 1e-18, 1e-19, 1e-20, 1e-21, 1e-22, 1e-23, 1e-24, 1e-25, 1e-26, 1e-27, 1e-28, 1e-29, 1e-30,
      1e-31, 1e-32, 1e-33, 1e-34, 1e-35, 1e-36, 1e-37, 1e-38, 1e-39, 1e-40, 1e-41, 1e-42, 1e-43, 1e-44, 1e-45};
  if (-q > static_cast<int>(std::size(kTenths))) return false;
  const auto spacing = std::bit_cast<double>(static_cast<uint64_t>(biased - 150 + 1023) << 52);
  return spacing <= kTenths[-q - 1];
}

}  // namespace

double shortestDecimalOf(float value) {
  if (exactlyShortest(value)) return value;
  char text[32];
  const std::to_chars_result end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
  if (end.ec != std::errc()) return value;
  double out = value;
  std::from_chars(text, end.ptr, out);
  // Read as a double the digits could in principle round to the neighbouring float: keep the float.
  return static_cast<float>(out) == value ? out : static_cast<double>(value);
}

float toSingle(double value) {
  if (std::isnan(value)) return std::numeric_limits<float>::quiet_NaN();
  const float f = static_cast<float>(value);
  if (std::isinf(f) && !std::isinf(value)) throw RuntimeError(err::Overflow);
  return f;
}

int16_t increment16(int value) {
  if (value >= kMaxCount16) throw RuntimeError(err::Overflow);
  return static_cast<int16_t>(value + 1);
}

std::string formatFixed(double value, char decimalSeparator) {
  std::string out;
  appendFixed(out, value, decimalSeparator);
  return out;
}

void appendFixed(std::string& out, double value, char decimalSeparator) {
  if (std::isnan(value) || std::isinf(value)) {
    out += generalForm(value, decimalSeparator, 15, true);
    return;
  }
  // Whole numbers (keys and colours, the common case) need no decimal rounding.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value)).ptr;
    out.append(digits, end);
    out.push_back(decimalSeparator);
    out += "00";
    return;
  }
  const Decimal d = roundDecimal(toDecimal(value, 15), 2);
  if (d.digits.empty()) {
    out += '0';
    out.push_back(decimalSeparator);
    out += "00";
    return;
  }
  if (d.negative) out += '-';
  out += positional(d, 2, decimalSeparator, true);
}

std::string formatSignedNumber(double value) {
  const std::string body = generalForm(value, '.', 15, false);
  if (!body.empty() && body[0] == '-') return body;
  return " " + body;
}

std::string formatShortestSignedNumber(double value) {
  Decimal d;
  if (value != 0) {
    d.negative = value < 0;
    char buffer[64];
    const float single = static_cast<float>(value);
    const bool exactSingle = static_cast<double>(single) == value;
    // Without a precision to_chars gives the shortest digits that convert back to the same number.
    const auto end =
        exactSingle
            ? std::to_chars(buffer, buffer + sizeof buffer, std::fabs(single), std::chars_format::scientific).ptr
            : std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific).ptr;
    const std::string text(buffer, end);  // D[.DDD]e[+-]XX
    const auto e = text.find('e');
    for (std::size_t i = 0; i < e; ++i)
      if (text[i] != '.') d.digits.push_back(text[i]);
    d.exponent = std::atoi(text.c_str() + e + 1) + 1;
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  }
  std::string body = "0";
  if (!d.digits.empty())
    body = d.exponent > 15 || d.exponent < -4 ? exponentForm(d, '.') : positional(d, -1, '.', false);
  return (d.negative ? "-" : " ") + body;
}

std::string hexDigits(unsigned long long value, int width, bool upperCase) {
  char buffer[32];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value, 16).ptr;
  std::string digits(buffer, static_cast<std::size_t>(end - buffer));
  if (upperCase)
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

std::string numberToText(double value, char decimalSeparator, int significantDigits) {
  return generalForm(value, decimalSeparator, significantDigits, true);
}

bool isNumericText(const std::string& text, char decimalSeparator) {
  std::string normal;
  return scanNumber(text, decimalSeparator, decimalSeparator == ',' ? '.' : ',', normal);
}

double textToNumber(const std::string& text, char decimalSeparator) {
  std::string normal;
  if (!scanNumber(text, decimalSeparator, decimalSeparator == ',' ? '.' : ',', normal))
    throw RuntimeError(err::TypeMismatch);
  const double v = parseNormal(normal);
  if (std::isinf(v)) throw RuntimeError(err::Overflow);
  return v;
}

// A plain decimal of at most 15 digits ([-]digits[.digits]) is exact as an integer below 2^53, and
// one division by an exact power of ten rounds it correctly: the same double from_chars gives.
std::size_t readShortDecimal(std::string_view text, double& out) {
  static constexpr double kPowers[] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
  const char* p = text.data();
  const char* const end = p + text.size();
  const bool negative = p != end && *p == '-';
  if (negative) ++p;
  // The whole digits, then the decimals after one point: two tight loops, the digits counted once.
  std::uint64_t mantissa = 0;
  const char* const whole = p;
  while (p != end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
  std::ptrdiff_t digits = p - whole, decimals = 0;
  if (p != end && *p == '.') {
    const char* const fraction = ++p;
    while (p != end && isDigit(*p)) mantissa = mantissa * 10 + static_cast<std::uint64_t>(*p++ - '0');
    decimals = p - fraction;
    digits += decimals;
  }
  // More than 15 digits may not be exact (and may have wrapped); none is no number.
  if (digits == 0 || digits > 15) return 0;
  const double value = static_cast<double>(mantissa) / kPowers[decimals];
  out = negative ? -value : value;
  return static_cast<std::size_t>(p - text.data());
}

namespace {
bool parseShortDecimal(std::string_view text, double& out) {
  double value = 0;
  if (readShortDecimal(text, value) != text.size() || text.empty()) return false;
  out = value;
  return true;
}
}  // namespace

bool parseInvariantNumber(std::string_view text, double& out) {
  if (parseShortDecimal(text, out)) return true;
  // Plain decimal fields (the common case) go straight to from_chars; anything else through the scan.
  auto plain = [](char c) { return isDigit(c) || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'; };
  if (!text.empty() && (isDigit(text[0]) || text[0] == '.' || text[0] == '-') &&
      std::all_of(text.begin(), text.end(), plain)) {
    double v = 0;
    const char* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, v);
    if (result.ec == std::errc() && result.ptr == end) {
      out = v;
      return std::isfinite(v);
    }
  }
  std::string normal;
  if (!scanNumber(std::string(text), '.', 0, normal)) return false;
  out = parseNormal(normal);
  return std::isfinite(out);
}

bool parseInvariantNumber(const std::string& text, double& out) {
  return parseInvariantNumber(std::string_view(text), out);
}

std::string roundTripText(double value) {
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value == 0 ? 0.0 : value);
  return std::string(text, end);
}

std::string roundTripText(float value) {
  char text[40];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value == 0 ? 0.0f : value);
  return std::string(text, end);
}

}  // namespace tintora
