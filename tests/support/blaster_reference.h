#pragma once
// The BLASTER reading as the program first wrote it, with a regular expression for the
// channel's number. It recurses on long values, so it serves only to check the one-pass
// reader against it on short ones.
#include <charconv>
#include <regex>
#include <string>
#include <string_view>

#include "runtime/blaster.h"
#include "runtime/number.h"
#include "runtime/text_case.h"

namespace votri::testing {

inline BlasterReading ReferenceBlasterReading(std::string_view value) {
  auto leadingHex = [](std::string_view text) {
    int result = 0;
    for (char c : text) {
      int digit = (c >= '0' && c <= '9') ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
      if (digit < 0) break;
      result = result * 16 + digit;
    }
    return result;
  };
  auto leadingNumber = [](const std::string& text) {
    static const std::regex kNumber(R"(^ *([+-]?)(\d+\.?\d*|\.\d+)(?:[ED]([+-]?\d+))?)");
    std::smatch m;
    if (!std::regex_search(text, m, kNumber)) return 0.0;
    std::string number = (m[1] == "-" ? "-" : "") + m[2].str();
    if (m[3].matched) number += "E" + m[3].str();
    double result = 0;
    std::from_chars(number.data(), number.data() + number.size(), result);
    return result;
  };
  std::string v = UpperCase(value);
  if (v.empty()) return {};
  std::size_t a = v.find('A');
  std::size_t portStart = a == std::string::npos ? 0 : a + 1;
  int port = leadingHex(std::string_view(v).substr(portStart, 3));
  if (port == 0xCB) port = kNoPortBase;
  BlasterReading reading;
  if (port > 0) {
    std::size_t d = v.find('D');
    std::string channel = d == std::string::npos ? v : v.substr(d + 1);
    reading.dmaChannel = NearestInt16(leadingNumber(channel));
    if (*reading.dmaChannel < 0 || *reading.dmaChannel > 7) port = kBadDmaChannel;
  }
  reading.soundBase = static_cast<std::int16_t>(port);
  return reading;
}

}  // namespace votri::testing
