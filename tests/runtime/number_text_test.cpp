/*
 * Pins the text NumberText gives for whole numbers and single-precision values. Fixed rows cover
 * the sign position, the switch to exponent form and the ends of the float range; a seeded sweep
 * over random bit patterns then checks the rounding of values that no row names.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cmath>
#include <random>
#include <string>

#include "runtime/console.h"

namespace votri {
namespace {

TEST(NumberText, WholeNumbersHaveASignPosition) {
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(5), " 5");
  EXPECT_EQ(NumberText(-12), "-12");
  // The product is above 2147483647, so this fails if the value is narrowed to 32 bits on the way.
  EXPECT_EQ(NumberText(46341LL * 46341LL), " 2147488281");
  EXPECT_EQ(NumberText(INT64_MIN), "-9223372036854775808");
}

TEST(NumberText, SinglePrecisionTable) {
  // .0125 stays plain, but .01234567 would need eight decimals and takes an exponent. 9999999.5f
  // is already 10000000 as a float, hence 1E+07.
  const std::pair<float, const char*> rows[] = {
      {1.5f, " 1.5"},          {100.0f, " 100"},       {7.0f / 3.0f, " 2.333333"},
      {200.0f / 3.0f, " 66.66666"}, {2.0f / 3.0f, " .6666667"}, {0.25f, " .25"},
      {0.0125f, " .0125"},     {0.01234567f, " 1.234567E-02"},
      {12345678.0f, " 1.234568E+07"}, {1E-08f, " 1E-08"}, {-0.5f, "-.5"},
      {0.0f, " 0"},            {2.25f, " 2.25"},       {1.2990381f, " 1.299038"},
      {1e20f, " 1E+20"},       {1e-30f, " 1E-30"},     {9999999.0f, " 9999999"},
      {99999992.0f, " 9.999999E+07"}, {9999999.5f, " 1E+07"}, {1234567.5f, " 1234568"}, {1234566.5f, " 1234567"},
      {0.1f, " .1"},           {1e-40f, " 9.999946E-41"}, {3.4028235e38f, " 3.402823E+38"},
  };
  for (const auto& [value, text] : rows) EXPECT_EQ(NumberText(value), text) << value;
}

// Parses a printed single-precision text back into a long double.
long double Parse(const std::string& text) { return std::strtold(text.c_str(), nullptr); }

// Over many floats: the printed text is the value rounded to seven significant digits,
// ties away from zero, and it never carries more than seven digits.
TEST(NumberText, RoundsEveryValueToSevenDigits) {
  std::mt19937 random(12345);
  // The upper bound is the bit pattern of the largest finite float, so no infinity, NaN or
  // negative value is drawn.
  std::uniform_int_distribution<std::uint32_t> bits(0, 0x7F7FFFFF);
  for (int i = 0; i < 50000; ++i) {
    std::uint32_t b = bits(random);
    float v;
    std::memcpy(&v, &b, sizeof v);
    if (v == 0.0f) continue;
    const std::string text = NumberText(v);
    int digits = 0;
    for (char c : text.substr(0, text.find('E')))
      if (std::isdigit(static_cast<unsigned char>(c))) ++digits;
    ASSERT_LE(digits, 7) << text;
    const long double exact = v;
    const int x = static_cast<int>(std::floor(std::log10(exact)));
    // The weight of the seventh digit: for 66.6, x is 1 and unit is 0.00001.
    const long double unit = std::pow(10.0L, x - 6);
    const long double printed = Parse(text.substr(1));
    ASSERT_LE(std::fabs(printed - exact), unit * 0.5000001L) << v << " " << text;
  }
}

}  // namespace
}  // namespace votri
