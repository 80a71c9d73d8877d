// Blocks made ready on a thread of their own.
#include "speech/ready_blocks.h"

#include <cstring>
#include <set>

#include <gtest/gtest.h>

namespace votri::testing {
namespace {

constexpr std::size_t kSize = 3 * 4096 + 5;

// Past the planned count, blocks still come, straight from the allocator; each is whole
// (the sanitizer sees every byte written) and none is given twice.
TEST(ReadyBlocksTest, GivesEveryPlannedBlockAndMoreWhenAsked) {
  ReadyBlocks supply(kSize, 40);
  std::vector<std::unique_ptr<char[]>> taken;
  std::set<const char*> seen;
  for (int i = 0; i < 45; ++i) {
    taken.push_back(supply.Take());
    ASSERT_NE(taken.back(), nullptr);
    std::memset(taken.back().get(), i, kSize);
    EXPECT_TRUE(seen.insert(taken.back().get()).second) << i;
  }
}

// Blocks never taken are freed, whether or not they were made yet.
TEST(ReadyBlocksTest, DroppedWithBlocksLeftFreesThem) {
  for (int taken = 0; taken < 3; ++taken) {
    ReadyBlocks supply(kSize, 1000);
    for (int i = 0; i < taken; ++i) supply.Take();
  }
}

}  // namespace
}  // namespace votri::testing
