#include "runtime/blaster.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <string>
#include <version>

#include "runtime/text_case.h"
#include "runtime/number.h"

namespace votri {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The hexadecimal digits at the start of the text as a number; none gives 0.
int LeadingHex(std::string_view text) {
  int value = 0;
  for (char c : text) {
    int digit = IsDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
    if (digit < 0) break;
    value = value * 16 + digit;
  }
  return value;
}

// The run of decimal digits at pos, moving pos past it.
std::string_view Digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) ++pos;
  return text.substr(start, pos - start);
}

// The number at the start of the text in the form from_chars reads: a minus sign if
// any, the digits with their point, and an exponent with its sign; empty when the text
// starts with no number. One pass, whatever the length.
std::string LeadingNumberText(std::string_view text) {
  std::size_t pos = text.find_first_not_of(' ');
  if (pos == std::string_view::npos) return {};
  std::string number;
  if (text[pos] == '+' || text[pos] == '-') {
    if (text[pos] == '-') number = "-";
    ++pos;
  }
  const std::string_view whole = Digits(text, pos);
  const bool point = pos < text.size() && text[pos] == '.';
  if (point) ++pos;
  const std::string_view fraction = Digits(text, pos);
  if (whole.empty() && fraction.empty()) return {};
  number.append(whole);
  if (point) number.append(".").append(fraction);
  if (pos < text.size() && (text[pos] == 'E' || text[pos] == 'D')) {
    std::size_t exponent = pos + 1;
    std::string_view sign;
    if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) {
      sign = text.substr(exponent++, 1);
    }
    const std::string_view digits = Digits(text, exponent);
    if (!digits.empty()) number.append("E").append(sign).append(digits);
  }
  return number;
}

// The decimal number at the start of the text after any blanks, as BASIC reads one
// (sign, digits, point, exponent with E or D); none, or one out of range, gives 0.
double LeadingNumber(std::string_view text) {
  const std::string number = LeadingNumberText(text);
  double value = 0;
#if defined(__cpp_lib_to_chars)
  std::from_chars(number.data(), number.data() + number.size(), value);
#else
  // A standard library without from_chars for double (the WebAssembly build's), whose C
  // library never leaves the "C" locale.
  errno = 0;
  value = std::strtod(number.c_str(), nullptr);
  if (errno == ERANGE) value = 0;
#endif
  return value;
}

}  // namespace

BlasterReading ReadBlaster(std::string_view value) {
  std::string v = UpperCase(value);
  if (v.empty()) return {};
  std::size_t a = v.find('A');
  std::size_t portStart = a == std::string::npos ? 0 : a + 1;
  int port = LeadingHex(std::string_view(v).substr(portStart, 3));
  if (port == 0xCB) port = kNoPortBase;
  BlasterReading reading;
  if (port > 0) {
    std::size_t d = v.find('D');
    std::string_view channel = std::string_view(v).substr(d == std::string::npos ? 0 : d + 1);
    reading.dmaChannel = NearestInt16(LeadingNumber(channel));
    if (*reading.dmaChannel < 0 || *reading.dmaChannel > 7) port = kBadDmaChannel;
  }
  reading.soundBase = static_cast<std::int16_t>(port);
  return reading;
}

}  // namespace votri
