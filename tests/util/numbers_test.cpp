/*
 * Checks the number helpers: rounding and narrowing to fixed widths, writing numbers as text, and
 * reading text back. Small tables pin chosen edge cases. Where the standard library can serve as
 * reference, a test also sweeps random values and compares bits, so that the sign of a zero
 * counts. The tests share no state.
 */
#include "util/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cfenv>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "util/runtime_error.h"

namespace tintora {

// A tie goes to the even neighbour: 1.5 and 2.5 both give 2. EXPECT_EQ takes -0.0 as equal to 0,
// so the sign of the result for -0.5 is left to the next test.
TEST(Numbers, RoundHalfEven) {
  const struct {
    double in, out;
  } cases[] = {{0.5, 0},     {1.5, 2},      {2.5, 2},    {-0.5, 0},  {-1.5, -2},
               {127.5, 128}, {191.25, 191}, {63.75, 64}, {2.4999, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(roundHalfEven(c.in), c.out);
  }
}

// Bit for bit what nearbyint gives in the default mode, halves and signed zeros included.
TEST(Numbers, RoundHalfEvenIsNearbyintInTheDefaultMode) {
  std::mt19937_64 random(99);
  // 4503599627370495.5 is 2^52 - 0.5, the largest double with a fraction; from 2^52 on each double
  // is already whole. 0.49999999999999994 is the last double below 0.5: adding 0.5 to it gives
  // 1.0, so rounding by floor(x + 0.5) would return 1 instead of 0.
  std::vector<double> values = {
      0.0, -0.0, 0.3, -0.3, 0.5, -0.5, 0.7, -2.5, 3.5, 4503599627370495.5, -4503599627370495.5,
      4503599627370496.0, 9007199254740993.0, 1e300, -1e300, 0.49999999999999994, 2147483647.5, -2147483648.5,
      std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
      std::numeric_limits<double>::denorm_min()};
  for (int i = 0; i < 100000; ++i) {
    const double whole = static_cast<double>(static_cast<int64_t>(random() % 2000001) - 1000000);
    values.push_back(whole + 0.5);                                                // ties
    values.push_back(std::uniform_real_distribution<double>(-1e6, 1e6)(random));  // anything
    const uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    values.push_back(any);  // every exponent, NaNs too
  }
  // Comparing bytes tells -0.0 from 0.0, which == does not. NaNs match whatever their payload.
  auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); };
  // nearbyint follows the current rounding mode, so it is a half-to-even reference only while that
  // mode is FE_TONEAREST.
  ASSERT_EQ(std::fegetround(), FE_TONEAREST);
  for (double v : values) {
    const double expected = std::nearbyint(v);
    ASSERT_TRUE(same(roundHalfEven(v), expected)) << v << " gave " << roundHalfEven(v) << ", not " << expected;
  }
}

// Rounding comes before the range check: 32767.4 becomes 32767 and fits, while 32767.5 is a tie
// that goes to 32768 and overflows. Likewise -0.6 becomes -1, below a byte's range. The largest
// float is about 3.4e38.
TEST(Numbers, ConversionsRaiseOverflow) {
  EXPECT_EQ(toInteger(32767.4), 32767);
  EXPECT_THROW(toInteger(32767.5), RuntimeError);  // rounds to 32768
  EXPECT_EQ(toLong(-2147483648.0), INT32_MIN);
  EXPECT_THROW(toLong(2147483648.0), RuntimeError);
  EXPECT_EQ(toByte(255.4), 255);
  EXPECT_THROW(toByte(-0.6), RuntimeError);
  EXPECT_THROW(toSingle(1e39), RuntimeError);
  EXPECT_EQ(increment16(32766), 32767);
  try {
    increment16(32767);
    FAIL() << "a count past 32767 must overflow";
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 6);
    EXPECT_EQ(errorReportText(e), "Error: 6. Overflow");
  }
}

// Halves go away from zero here, unlike in roundHalfEven: 0.125 gives 0.13, not 0.12. 1.005 must
// give 1.01 although its nearest double lies just below 1.005, so rounding the exact binary value
// would give 1.00. A negative that rounds to zero loses its minus.
TEST(Numbers, FixedFormat) {
  const struct {
    double in;
    char sep;
    const char* out;
  } cases[] = {
      {5, '.', "5.00"},        {65280, '.', "65280.00"},
      {17, ',', "17,00"},      {16711680, ',', "16711680,00"},
      {0.125, '.', "0.13"},    {1234.5678, '.', "1234.57"},
      {0.004, '.', "0.00"},    {-0.25, '.', "-0.25"},
      {-0.001, '.', "0.00"},   {1.005, '.', "1.01"},
      {0, '.', "0.00"},        {-2.5, '.', "-2.50"},
      {99.995, '.', "100.00"}, {1e20, '.', "100000000000000000000.00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(formatFixed(c.in, c.sep), c.out);
  }
}

// A number that is not negative gets a space where the minus would stand, and a fraction below one
// has no zero before its point. Fifteen digits are still written out, while 1e15 with its sixteen
// takes the exponent form.
TEST(Numbers, SignedNumberForm) {
  const struct {
    double in;
    const char* out;
  } cases[] = {
      {12, " 12"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {3.14, " 3.14"},
      {16711680, " 16711680"},
      {2, " 2"},
      {0, " 0"},
      {16777215, " 16777215"},
      {-1, "-1"},
      {1e15, " 1E+15"},
      {123456789012345.0, " 123456789012345"},
      {1234.57, " 1234.57"},
      {-1.5e16, "-1.5E+16"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(formatSignedNumber(c.in), c.out);
  }
}

TEST(Numbers, NumberToTextFollowsSeparator) {
  EXPECT_EQ(singleToText(0.5f, '.'), "0.5");
  EXPECT_EQ(singleToText(0.5f, ','), "0,5");
  EXPECT_EQ(singleToText(99.0f, '.'), "99");
  EXPECT_EQ(singleToText(0.1f, '.'), "0.1");  // 7 digits hide the float's error
  EXPECT_EQ(singleToText(-12.25f, ','), "-12,25");
}

// The separator not in use is skipped, so "1,5" read with a point as separator is 15. Both
// functions must agree: text that isNumericText refuses makes textToNumber throw.
TEST(Numbers, TypedTextUnderRegionalSettings) {
  const struct {
    const char* text;
    char sep;
    bool numeric;
    double value;
  } cases[] = {
      {"150", '.', true, 150},  {" -5 ", '.', true, -5}, {"1.5", '.', true, 1.5}, {"1,5", ',', true, 1.5},
      {"1,5", '.', true, 15},   {"1.5", ',', true, 15},  {"abc", '.', false, 0},  {"", '.', false, 0},
      {"1e3", '.', true, 1000}, {"+.5", '.', true, 0.5}, {"1e", '.', false, 0},   {"-", '.', false, 0},
      {"12abc", '.', false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isNumericText(c.text, c.sep), c.numeric);
    if (c.numeric)
      EXPECT_DOUBLE_EQ(textToNumber(c.text, c.sep), c.value);
    else
      EXPECT_THROW(textToNumber(c.text, c.sep), RuntimeError);
  }
}

}  // namespace tintora

namespace tintora {

// Exchange-file numbers: short plain decimals take a quick path that must give exactly the double the
// full conversion gives, and everything else still goes through it.
TEST(Numbers, InvariantFieldNumbersAreExact) {
  std::mt19937_64 random(13);
  for (int i = 0; i < 200000; ++i) {
    // Place 0 writes the point first, as in ".25"; a place equal to digits is not reached by the
    // loop, so the text stays a whole number. Seventeen digits can pass 2^53, where not every
    // whole number fits a double.
    const int digits = 1 + static_cast<int>(random() % 17);
    std::string text = (random() % 4 == 0) ? "-" : "";
    const int point = static_cast<int>(random() % (digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    double expected = 0, got = 0;
    std::from_chars(text.data(), text.data() + text.size(), expected);
    ASSERT_TRUE(parseInvariantNumber(std::string_view(text), got)) << text;
    EXPECT_EQ(std::bit_cast<uint64_t>(got), std::bit_cast<uint64_t>(expected)) << text;
  }
  // A leading plus is accepted here, though std::from_chars refuses one, and a value too large for
  // a double is refused rather than read as infinity.
  const struct {
    const char* text;
    bool number;
    double value;
  } cases[] = {{"5.", true, 5}, {".25", true, 0.25}, {"-0", true, -0.0}, {"1e3", true, 1000}, {".", false, 0},
               {"-", false, 0}, {"1.2.3", false, 0}, {"+5", true, 5},    {"1e999", false, 0}};
  for (const auto& c : cases) {
    double got = 0;
    EXPECT_EQ(parseInvariantNumber(std::string_view(c.text), got), c.number) << c.text;
    if (c.number) {
      EXPECT_EQ(got, c.value) << c.text;
    }
  }
}

// A float's shortest digits read back as a double: floats whose exact digits are already the shortest
// skip the printing, and must give bit for bit what printing and reading back gives, at the edges of
// that shortcut (2^24, the spacing against the last digit's place, subnormals, signs) and over a sweep.
TEST(Numbers, ShortestDecimalOfMatchesPrintingTheDigits) {
  // The reference: without a precision, to_chars writes the fewest digits that still identify the
  // float, and reading them as a double gives 0.1 for 0.1f, where plain widening gives about
  // 0.1000000015.
  const auto printed = [](float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    double out = value;
    std::from_chars(text, end.ptr, out);
    return static_cast<float>(out) == value ? out : static_cast<double>(value);
  };
  std::vector<float> values = {0.0f,        -0.0f,       0.25f,         1234.25f,     -8191.875f,  0.1f,
                               0.012f,      16777215.0f, 16777216.0f,   16777218.0f,  3e10f,       1e-3f,
                               0.5f,        0.375f,      1.0f / 1024,   1.0f / 65536, 1e-30f,      FLT_MIN,
                               FLT_MAX,     1e-45f,      std::numeric_limits<float>::infinity()};
  // Every float in a few binades around the edges, and random bit patterns.
  for (float start : {0.0009765625f, 1.0f, 4096.0f, 8388608.0f})
    for (float f = start; f < start * 1.01f; f = std::nextafter(f, 2 * f)) values.push_back(f);
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) values.push_back(std::bit_cast<float>(static_cast<uint32_t>(random())));
  for (float v : values) {
    if (std::isnan(v)) continue;
    ASSERT_EQ(std::bit_cast<uint64_t>(shortestDecimalOf(v)), std::bit_cast<uint64_t>(printed(v))) << v;
  }
}

}  // namespace tintora
