#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace tintora {

// Numbers behave as the classic BASIC runtime's: conversions to integers round halves to the even
// neighbour, and a result that does not fit raises the overflow error (6).

// Round to the nearest integer, halves to the even neighbour: the bits nearbyint gives in the default
// rounding mode (-0.3 gives -0), which is ties-to-even and which nothing here changes. Adding 2^52
// leaves no fraction bits, so the addition itself rounds; inline, since every channel of every
// coloured value goes through it.
inline double roundHalfEven(double value) {
  constexpr double kNoFraction = 4503599627370496.0;  // 2^52: from here on every double is whole
  const double size = std::fabs(value);
  if (!(size < kNoFraction)) return value;  // also NaN
  return std::copysign((size + kNoFraction) - kNoFraction, value);
}

// Conversions with the runtime's range checks; each throws RuntimeError(6) when the rounded value
// does not fit (NaN never fits).
int32_t toLong(double value);     // 32-bit signed
int16_t toInteger(double value);  // 16-bit signed
uint8_t toByte(double value);     // 0..255
float toSingle(double value);     // 32-bit float; beyond its range is an overflow

// A 32-bit value as the double of its shortest decimal digits (0.012 for the float nearest 0.012, not
// 0.0120000001): the number the value was written as, which reads back to the same float, and which
// files and tables show as it was written. Distinct floats keep their order.
double shortestDecimalOf(float value);
// The shortest text that reads back as the same double, or float (std::to_chars' form, a point,
// -0 written as 0): for tables and files that other programs read back exactly.
std::string roundTripText(double value);
std::string roundTripText(float value);

// 16-bit signed counters: a count past 32767 is the overflow error.
inline constexpr int kMaxCount16 = 32767;
int16_t increment16(int value);

// The "Fixed" format: at least one digit before the separator, exactly two after, halves away from
// zero on the number's 15 significant digits, no thousands separator, leading minus when negative.
std::string formatFixed(double value, char decimalSeparator);
// The same, appended to `out` (the export formats a whole table into one buffer).
void appendFixed(std::string& out, double value, char decimalSeparator);

// The invariant signed number form of .lut files: point as separator, a space before zero and
// positive numbers, no zero before the point below 1, no trailing zeros, 15 significant digits,
// exponent form (E+nn) from 1E15 on.
std::string formatSignedNumber(double value);
// The same form with the fewest digits that read back to exactly `value`: a value that a 32-bit float
// holds exactly (as the editor's stops are) gets the float's shortest digits, any other the double's.
// Exponent form below 1E-5 and from 1E15 on, as formatSignedNumber. Not for NaN or infinities.
std::string formatShortestSignedNumber(double value);

// The runtime's conversion of a number to text, which follows the user's decimal separator:
// up to `significantDigits` digits (7 for a 32-bit float, 15 for a 64-bit one), a zero before the
// separator, exponent form for large and tiny magnitudes.
std::string numberToText(double value, char decimalSeparator, int significantDigits);
inline std::string singleToText(float value, char decimalSeparator) {
  return numberToText(value, decimalSeparator, 7);
}

// `value` in hexadecimal digits, at least `width` of them (zeros in front), upper case unless asked
// otherwise: "0x" + hexDigits(hr, 8) writes an HRESULT as Windows shows it.
std::string hexDigits(unsigned long long value, int width, bool upperCase = true);

// The platform's numeric test of typed text under the user's settings: blanks around, a sign, digits
// with the user's decimal separator and its thousands separator, an exponent.
bool isNumericText(const std::string& text, char decimalSeparator);
// Converts typed text the same way; throws RuntimeError(13) when it is not numeric.
double textToNumber(const std::string& text, char decimalSeparator);

// Numbers in exchange files: point as decimal separator whatever the settings. Returns false when
// the whole field is not a number.
bool parseInvariantNumber(std::string_view text, double& out);
// How much of the start of text is a plain decimal of at most 15 digits ([-]digits[.digits]), its
// value in out (what parseInvariantNumber reads for that text); 0 for none or more digits.
std::size_t readShortDecimal(std::string_view text, double& out);
bool parseInvariantNumber(const std::string& text, double& out);

}  // namespace tintora
