// How numbers look on the console: a sign position, then the digits; single-precision
// values rounded half-up to seven significant digits from their exact binary value.
#include <cmath>
#include <cstdio>
#include <string>

#include "runtime/console.h"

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
  char text[16];
  std::snprintf(text, sizeof text, "%c%02d", x < 0 ? '-' : '+', std::abs(x));
  return text;
}

// Built by appending: GCC 12 warns falsely (-Wrestrict) on some concatenations of temporaries.
std::string SingleDigits(float value) {
  if (value == 0.0f) return "0";
  const Decimal d = RoundToSeven(std::fabs(value));
  const int n = static_cast<int>(d.digits.size());
  const int e = d.exponent;
  std::string text;
  if (std::abs(e) > 7 || n + e > 7) {
    text.append(d.digits, 0, 1);
    if (n > 1) text.append(".").append(d.digits, 1);
    return text.append("E").append(TwoDigitExponent(e + n - 1));
  }
  if (e >= 0) return text.append(d.digits).append(static_cast<std::size_t>(e), '0');
  if (n + e > 0) {
    const auto whole = static_cast<std::size_t>(n + e);
    return text.append(d.digits, 0, whole).append(".").append(d.digits, whole);
  }
  return text.append(".").append(static_cast<std::size_t>(-(n + e)), '0').append(d.digits);
}

}  // namespace

std::string NumberText(Number n) {
  std::string text;
  if (n.single()) {
    const float v = n.value();
    text.push_back(std::signbit(v) && v != 0.0f ? '-' : ' ');
    return text.append(SingleDigits(v));
  }
  const auto w = n.whole();
  text.push_back(w < 0 ? '-' : ' ');
  // The magnitude is formed unsigned so that the most negative value has one too.
  const auto magnitude = w < 0 ? 0ULL - static_cast<unsigned long long>(w)
                               : static_cast<unsigned long long>(w);
  return text.append(std::to_string(magnitude));
}

}  // namespace votri
