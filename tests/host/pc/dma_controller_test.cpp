#include "host/pc/dma_controller.h"

#include <gtest/gtest.h>

#include <vector>

namespace votri {
namespace {

class DmaControllerTest : public ::testing::Test {
 protected:
  // Programs channel 1 as the sound code does: mask, flip-flop, mode, address, page,
  // count, unmask.
  void Program(std::uint8_t mode, std::uint32_t address, std::uint16_t count) {
    dma.Out(0x0A, 0x05);
    dma.Out(0x0C, 0);
    dma.Out(0x0B, mode);
    dma.Out(0x02, address & 0xFF);
    dma.Out(0x02, address >> 8 & 0xFF);
    dma.Out(0x83, address >> 16 & 0xFF);
    dma.Out(0x03, count & 0xFF);
    dma.Out(0x03, count >> 8);
    dma.Out(0x0A, 0x01);
  }
  std::vector<std::uint8_t> Take(std::size_t n) {
    std::vector<std::uint8_t> bytes(n);
    bytes.resize(dma.ReadMemory(1, bytes));
    return bytes;
  }

  Memory memory;
  DmaController dma{memory, kFirstDmaPorts};
};

TEST_F(DmaControllerTest, FlipFlopAlternatesBytesOfAddressAndCount) {
  Program(0x49, 0x2A514, 0x1B8C);
  dma.Out(0x0C, 0);
  EXPECT_EQ(dma.In(0x02), 0x14);
  EXPECT_EQ(dma.In(0x02), 0xA5);
  EXPECT_EQ(dma.In(0x03), 0x8C);
  EXPECT_EQ(dma.In(0x03), 0x1B);
  EXPECT_EQ(dma.In(0x83), 0x02);
}

TEST_F(DmaControllerTest, WriteOnlyRegistersReadAsFF) {
  for (std::uint16_t port : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F}) {
    EXPECT_EQ(dma.In(port), 0xFF) << port;
  }
  EXPECT_FALSE(dma.In(0x10).has_value());
  EXPECT_FALSE(dma.In(0x84).has_value());
}

TEST_F(DmaControllerTest, TransferEndsAtTerminalCountWhichOneStatusReadClears) {
  memory.Write(0x2A514, std::vector<std::uint8_t>{1, 2, 3, 4});
  Program(0x49, 0x2A514, 2);
  EXPECT_EQ(dma.In(0x08), 0x00);
  EXPECT_EQ(Take(2), (std::vector<std::uint8_t>{1, 2}));
  EXPECT_EQ(dma.In(0x08), 0x00);
  EXPECT_EQ(Take(5), (std::vector<std::uint8_t>{3}));  // count + 1 bytes in all
  EXPECT_TRUE(dma.masked(1));
  EXPECT_EQ(dma.In(0x08), 0x02);
  EXPECT_EQ(dma.In(0x08), 0x00);
  EXPECT_TRUE(Take(1).empty());
}

TEST_F(DmaControllerTest, AddressWrapsWithinItsPage) {
  memory.Write(0x1FFFF, std::vector<std::uint8_t>{7});
  memory.Write(0x10000, std::vector<std::uint8_t>{8});
  Program(0x49, 0x1FFFF, 1);
  EXPECT_EQ(Take(2), (std::vector<std::uint8_t>{7, 8}));
}

// A transfer longer than the block taken at a time goes on where the last one stopped, the
// address wrapping within its page and the count ending it, counting up or down; above the
// memory's end every byte reads 0xFF.
TEST_F(DmaControllerTest, LongTransfersTakenInBlocksKeepEveryByteInOrder) {
  std::vector<std::uint8_t> all(Memory::kSize);
  for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
  memory.Write(0, all);
  struct Case {
    std::uint8_t mode;
    std::uint32_t address;
    std::uint16_t count;
    std::size_t block;
  };
  for (const Case& c : {Case{0x49, 0x3F000, 0x2345, 100}, Case{0x49, 0xFFFF0, 40, 7},
                        Case{0x49, 0x10FFF0, 20, 8}, Case{0x69, 0x40010, 0x40, 9},
                        Case{0x49, 0x50000, 0xFFFF, 4096}}) {
    SCOPED_TRACE(c.address);
    std::vector<std::uint8_t> expected;
    for (std::uint32_t i = 0; i <= c.count; ++i) {
      const auto low = static_cast<std::uint16_t>(c.mode & 0x20 ? c.address - i : c.address + i);
      const std::uint32_t at = (c.address & 0xFF0000) | low;
      expected.push_back(at < Memory::kSize ? all[at] : 0xFF);
    }
    Program(c.mode, c.address, c.count);
    std::vector<std::uint8_t> taken;
    for (std::vector<std::uint8_t> block = Take(c.block); !block.empty(); block = Take(c.block))
      taken.insert(taken.end(), block.begin(), block.end());
    EXPECT_EQ(taken, expected);
    EXPECT_EQ(dma.In(0x08), 0x02);
  }
}

// A write keeps the bytes that fall within the memory and loses those above its end;
// reads there give 0xFF.
TEST(MemoryTest, WritesKeepOnlyTheBytesBelowTheEnd) {
  constexpr std::uint32_t kEnd = Memory::kSize;
  struct Case {
    std::uint32_t address;
    std::size_t count;
    std::size_t kept;
  };
  for (const Case& c : {Case{0x2A514, 300, 300}, Case{kEnd - 300, 300, 300},
                        Case{kEnd - 2, 5, 2}, Case{kEnd, 4, 0}, Case{kEnd + 10, 4, 0},
                        Case{1, 0, 0}}) {
    SCOPED_TRACE(c.address);
    Memory memory;
    std::vector<std::uint8_t> bytes(c.count);
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i + 1);
    memory.Write(c.address, bytes);
    // The bytes around the write, from one before it to two after.
    std::vector<std::uint8_t> read(c.count + 3);
    memory.Read(c.address - 1, read);
    std::vector<std::uint8_t> expected(read.size(), 0);
    if (c.address - 1 >= kEnd) expected[0] = 0xFF;
    for (std::size_t i = 0; i < c.count + 2; ++i) {
      const std::uint64_t at = std::uint64_t{c.address} + i;
      expected[i + 1] = at >= kEnd ? 0xFF : i < c.kept ? bytes[i] : 0;
    }
    EXPECT_EQ(read, expected);
  }
}

TEST_F(DmaControllerTest, DecrementAndAutoInitialise) {
  memory.Write(0x100, std::vector<std::uint8_t>{1, 2, 3});
  Program(0x49 | 0x20 | 0x10, 0x102, 2);
  EXPECT_EQ(Take(10), (std::vector<std::uint8_t>{3, 2, 1}));
  EXPECT_FALSE(dma.masked(1));
  EXPECT_EQ(Take(1), (std::vector<std::uint8_t>{3}));
}

TEST_F(DmaControllerTest, MaskRegistersAndControllerDisable) {
  Program(0x49, 0x100, 10);
  dma.Out(0x0F, 0x02);
  EXPECT_TRUE(Take(1).empty());
  dma.Out(0x0E, 0);
  EXPECT_EQ(Take(1).size(), 1u);
  dma.Out(0x08, 0x04);
  EXPECT_TRUE(Take(1).empty());
  dma.Out(0x0D, 0);  // master clear
  EXPECT_TRUE(dma.masked(1));
}

TEST(SecondDmaControllerTest, TakesTheChannelWithinItselfAndEveryOtherPort) {
  Memory memory;
  DmaController dma{memory, kSecondDmaPorts};
  dma.Out(0xD4, 0x01);  // channel 5 unmasked (1 within the controller)
  EXPECT_FALSE(dma.masked(1));
  dma.Out(0xD4, 0x05);  // the value the sound code writes last for channel 5
  EXPECT_TRUE(dma.masked(1));
  dma.Out(0xD8, 0);
  dma.Out(0xC4, 0x34);
  dma.Out(0xC4, 0x12);
  dma.Out(0x8B, 0x09);
  dma.Out(0xD8, 0);
  EXPECT_EQ(dma.In(0xC4), 0x34);
  EXPECT_EQ(dma.In(0xC4), 0x12);
  EXPECT_EQ(dma.In(0x8B), 0x09);
  EXPECT_FALSE(dma.In(0xC5).has_value());
}

}  // namespace
}  // namespace votri
