// Changing case: only a-z and A-Z change, whatever else a byte is.
#include "runtime/text_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace votri {
namespace {

TEST(TextCaseTest, OnlyLettersChangeCase) {
  std::string every;
  for (int c = 0; c < 256; ++c) every.push_back(static_cast<char>(c));
  const std::string upper = UpperCase(every);
  const std::string lower = LowerCase(every);
  for (int c = 0; c < 256; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(static_cast<unsigned char>(upper[c]), c >= 'a' && c <= 'z' ? c - 32 : c);
    EXPECT_EQ(static_cast<unsigned char>(lower[c]), c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
}

// Each byte of the eight changes as it would alone, whatever its neighbours are.
TEST(TextCaseTest, EightBytesAtOnceChangeAsEachAlone) {
  const std::uint64_t neighbours[] = {0, 0x6161616161616161u, 0xFFFFFFFFFFFFFFFFu,
                                      0x7A7B60615A5B4041u};
  for (const std::uint64_t around : neighbours) {
    for (int place = 0; place < 8; ++place) {
      for (std::uint64_t c = 0; c < 256; ++c) {
        const int shift = 8 * place;
        const std::uint64_t bytes = (around & ~(std::uint64_t{0xFF} << shift)) | c << shift;
        std::uint64_t expected = 0;
        for (int i = 0; i < 8; ++i) {
          const auto byte = static_cast<char>(bytes >> (8 * i));
          expected |= std::uint64_t{static_cast<unsigned char>(UpperCase({&byte, 1})[0])}
                      << (8 * i);
        }
        ASSERT_EQ(UpperCaseEight(bytes), expected) << std::hex << bytes;
      }
    }
  }
}

}  // namespace
}  // namespace votri
