// How numbers look on the console: a sign position, then the digits; single-precision
// values rounded half-up to seven significant digits from their exact binary value.
#include <cmath>
#include <cstdio>
#include <string>

#include "app/console.h"

namespace votri {
namespace {

struct Decimal {
  std::string digits;  // no trailing zeros, at least one digit
  int exponent = 0;    // value = digits x 10^exponent
};

// The exact decimal expansion of a float, rounded half-up to seven significant digits.
Decimal RoundToSeven(float magnitude) {
  char buffer[160];
  // glibc prints the exact binary value for any precision; 120 digits cover every float.
  std::snprintf(buffer, sizeof buffer, "%.120e", static_cast<double>(magnitude));
  std::string text(buffer);
  const auto e = text.find('e');
  int sciExponent = std::stoi(text.substr(e + 1));
  std::string all = text.substr(0, 1) + text.substr(2, e - 2);
  std::string kept = all.substr(0, 7);
  if (all[7] >= '5') {
    int i = 6;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept = "1000000";
      ++sciExponent;
    } else {
      ++kept[i];
    }
  }
  kept.erase(kept.find_last_not_of('0') + 1);
  const int n = static_cast<int>(kept.size());
  return {kept, sciExponent - (n - 1)};
}

std::string TwoDigitExponent(int x) {
  std::string sign = x < 0 ? "-" : "+";
  std::string digits = std::to_string(std::abs(x));
  if (digits.size() < 2) digits = "0" + digits;
  return sign + digits;
}

std::string SingleDigits(float value) {
  if (value == 0.0f) return "0";
  const Decimal d = RoundToSeven(std::fabs(value));
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  if (std::abs(e) > 7 || n + e > 7) {
    std::string text = d.digits.substr(0, 1);
    if (n > 1) text += "." + d.digits.substr(1);
    return text + "E" + TwoDigitExponent(e + n - 1);
  }
  if (e >= 0) return d.digits + std::string(e, '0');
  if (n + e > 0) return d.digits.substr(0, n + e) + "." + d.digits.substr(n + e);
  return "." + std::string(-(n + e), '0') + d.digits;
}

}  // namespace

std::string NumberText(Number n) {
  if (n.single()) {
    const float v = n.value();
    return (std::signbit(v) && v != 0.0f ? "-" : " ") + SingleDigits(v);
  }
  const auto w = n.whole();
  // The magnitude is formed unsigned so that the most negative value has one too.
  if (w < 0) return "-" + std::to_string(0ULL - static_cast<unsigned long long>(w));
  return " " + std::to_string(w);
}

}  // namespace votri
