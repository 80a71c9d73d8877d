#include "runtime/blaster.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "support/blaster_reference.h"

namespace votri {
namespace {

// Values as long as the environment allows read as their short forms do, in one pass.
TEST(ReadBlaster, LongValuesReadLikeShortOnes) {
  struct Case {
    std::string value;
    std::int16_t soundBase;
    std::optional<std::int16_t> dmaChannel;
  };
  const Case cases[] = {
      {"A220 D" + std::string(30000, '1'), 0x220, 0},  // past the range of a double: 0
      {"A220 D" + std::string(60000, ' ') + "3", 0x220, 3},
      {"A220 D" + std::string(60000, ' '), 0x220, 0},
      {"A220 D1." + std::string(30000, '0') + "E0", 0x220, 1},
      {"A220 D" + std::string(20000, '0') + "5" + std::string(20000, 'x'), 0x220, 5},
      {std::string(100000, 'A'), 0xAAA, 0},
  };
  for (const Case& c : cases) {
    const BlasterReading reading = ReadBlaster(c.value);
    EXPECT_EQ(reading.dmaChannel, c.dmaChannel) << c.value.substr(0, 12);
    EXPECT_EQ(reading.soundBase, c.soundBase) << c.value.substr(0, 12);
  }
}

// Random short values over the characters the reading looks at give what the first,
// regular-expression reader gave.
TEST(ReadBlaster, ShortValuesReadAsTheRegularExpressionDid) {
  const std::string alphabet = " +-.0123456789AaDdEeIiTxCcBb\t\xff";
  std::mt19937 random(13);
  std::uniform_int_distribution<std::size_t> length(0, 14);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  for (int i = 0; i < 200000; ++i) {
    std::string value;
    for (std::size_t n = length(random); n > 0; --n) value += alphabet[pick(random)];
    if (i % 2 == 0) value = "A220 D" + value;
    const BlasterReading expected = testing::ReferenceBlasterReading(value);
    const BlasterReading reading = ReadBlaster(value);
    ASSERT_EQ(reading.soundBase, expected.soundBase) << '"' << value << '"';
    ASSERT_EQ(reading.dmaChannel, expected.dmaChannel) << '"' << value << '"';
  }
}

}  // namespace
}  // namespace votri
