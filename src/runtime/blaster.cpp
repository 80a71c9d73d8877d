#include "runtime/blaster.h"

#include <charconv>
#include <regex>
#include <string>

#include "runtime/console.h"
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

// The decimal number at the start of the text after any blanks, as BASIC reads one
// (sign, digits, point, exponent with E or D); none gives 0.
double LeadingNumber(const std::string& text) {
  static const std::regex kNumber(R"(^ *([+-]?)(\d+\.?\d*|\.\d+)(?:[ED]([+-]?\d+))?)");
  std::smatch m;
  if (!std::regex_search(text, m, kNumber)) return 0;
  std::string number = (m[1] == "-" ? "-" : "") + m[2].str();
  if (m[3].matched) number += "E" + m[3].str();
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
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
    std::string channel = d == std::string::npos ? v : v.substr(d + 1);
    reading.dmaChannel = NearestInt16(LeadingNumber(channel));
    if (*reading.dmaChannel < 0 || *reading.dmaChannel > 7) port = kBadDmaChannel;
  }
  reading.soundBase = static_cast<std::int16_t>(port);
  return reading;
}

}  // namespace votri
