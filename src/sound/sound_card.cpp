#include "sound/sound_card.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <regex>
#include <string_view>

#include "app/console.h"
#include "host/dos/dos.h"

namespace votri {
namespace {

constexpr int kDspReset = 0x6;
constexpr int kDspReadData = 0xA;
constexpr int kDspWrite = 0xC;
constexpr int kDspReadStatus = 0xE;
constexpr std::uint8_t kReady = 0x80;  // bit 7 of the status ports
constexpr std::uint8_t kResetAnswer = 0xAA;
constexpr double kResetSeconds = 1.0;
constexpr double kSecondsPerDay = 24 * 60 * 60;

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

std::int16_t NearestInt16(double value) {
  return static_cast<std::int16_t>(std::clamp(std::nearbyint(value), -32768.0, 32767.0));
}

}  // namespace

std::int16_t TimeConstant(std::int32_t sampleRate, std::int16_t channels) {
  double rate = static_cast<double>(sampleRate) + 1650;
  return NearestInt16(256 - 1'000'000 / (channels * rate));
}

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

std::int16_t SoundCard::GetBlasterPort() {
  const BlasterReading reading = ReadBlaster(dos_.Environment("BLASTER"));
  if (reading.dmaChannel) dmaChannel_ = *reading.dmaChannel;
  return reading.soundBase;
}

std::uint16_t SoundCard::Port(int offset) const {
  return static_cast<std::uint16_t>(soundBase_ + offset);
}

// The reset waits about a second for the answer. The time of day starts again at
// midnight, so an elapsed time that comes out negative has crossed it.
std::int16_t SoundCard::ResetDsp() {
  ports_.Out(Port(kDspReset), 1);
  ports_.Out(Port(kDspReset), 0);
  double start = dos_.TimeOfDay();
  bool timedOut = false;
  while (true) {
    double elapsed = dos_.TimeOfDay() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;
    if (elapsed > kResetSeconds) timedOut = true;
    std::uint8_t status = ports_.In(Port(kDspReadStatus));
    if ((status & kReady) || timedOut) break;
  }
  if (timedOut) return 0;
  return ports_.In(Port(kDspReadData)) == kResetAnswer ? -1 : 0;
}

void SoundCard::WriteDsp(std::int16_t value) {
  for (int reads = 0; ports_.In(Port(kDspWrite)) & kReady; ++reads) {
    if (reads == kPollLimit) throw CardNotAnswering{};
  }
  ports_.Out(Port(kDspWrite), static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace votri
