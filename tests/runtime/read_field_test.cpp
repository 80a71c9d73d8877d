#include "runtime/read_field.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
#include <string>
#include <vector>

#include "host/dos/drive.h"
#include "support/memory_dos.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

using testing::DosErrorOf;
using Fields = std::vector<std::string>;

// Every field of a file, read until the file is at its end, then the number of the
// DosError that ended the reading early (0 for none).
struct Reading {
  Fields fields;
  int error = 0;
  bool operator==(const Reading&) const = default;
};

Reading ByteByByte(Dos& dos) {
  Reading reading;
  reading.error = DosErrorOf([&] {
    while (!dos.AtEnd(1)) reading.fields.push_back(ReadField(dos, 1));
  });
  return reading;
}

Reading InBlocks(Dos& dos, std::size_t blockSize) {
  Reading reading;
  FieldReader reader(dos, 1, blockSize);
  reading.error = DosErrorOf([&] {
    while (!reader.AtEnd()) reading.fields.emplace_back(reader.Next());
  });
  return reading;
}

// Blocks of one byte upwards put a block's end at every place in a short file.
constexpr std::size_t kBlockSizes[] = {1, 2, 3, 5, FieldReader::kBlockSize};

class ReadFieldTest : public ::testing::Test {
 protected:
  // Every field of a file holding the bytes, read until the file is at its end; the
  // block reader, whatever the size of its blocks, reads the same fields.
  Fields FieldsOf(const std::string& bytes,
                  std::span<const std::size_t> blockSizes = kBlockSizes) {
    temp.Write("f.dat", bytes);
    drive.Open(1, "f.dat", FileMode::kInput);
    const Reading reading = ByteByByte(drive);
    drive.Close(1);
    EXPECT_EQ(reading.error, 0);
    for (const std::size_t blockSize : blockSizes) {
      drive.Open(1, "f.dat", FileMode::kInput);
      EXPECT_EQ(InBlocks(drive, blockSize), reading) << "blocks of " << blockSize;
      drive.Close(1);
    }
    return reading.fields;
  }

  testing::TempDrive temp;
  Drive drive{temp.root()};
};

TEST_F(ReadFieldTest, FieldsEndAtCommasAndLineEnds) {
  const std::pair<std::string, Fields> cases[] = {
      {"HELLO,HI THERE\r\n", {"HELLO", "HI THERE"}},
      {"HELLO,HI THERE\r\nHOW ARE YOU,FINE\r\n", {"HELLO", "HI THERE", "HOW ARE YOU", "FINE"}},
      {"   \r\n", {""}},
      {"\r\n", {""}},
      {"a,,b\r\n", {"a", "", "b"}},
      {",x\r\n", {"", "x"}},
      {"HELLO,HI THERE", {"HELLO", "HI THERE"}},  // no final line end
      {"a\rb\r", {"a", "b"}},                     // lone CRs end fields
      {"a\r\rb", {"a", "", "b"}},
      {" \t lead,trail  \t  \r\n", {"lead", "trail  \t"}},
      {"in side ,x", {"in side", "x"}},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(FieldsOf(bytes), expected);
  }
}

TEST_F(ReadFieldTest, LineFeedsAndNulsAreDroppedFromPlainFields) {
  const std::pair<std::string, Fields> cases[] = {
      {"HELLO,HI THERE\nHOW ARE YOU,FINE\n", {"HELLO", "HI THEREHOW ARE YOU", "FINE"}},
      {"a\n\rb,c", {"ab", "c"}},  // a CR right after a dropped LF is dropped too
      {"a\n\n\rb\r", {"ab"}},
      {"a\n \rb", {"a", "b"}},  // the blank stands between: the CR ends the field
      {std::string("A\0B\0,\0C", 7), {"AB", "C"}},
      {std::string("a\0\rb", 4), {"a", "b"}},
      {"\n\n", {""}},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(FieldsOf(bytes), expected);
  }
}

TEST_F(ReadFieldTest, QuotedFieldsKeepEverythingUpToTheClosingQuote) {
  const std::pair<std::string, Fields> cases[] = {
      {"\"A,B\"\r\n", {"A,B"}},
      {"\"A,B\",C\r\n", {"A,B", "C"}},
      {"  \" x \r\n y \"  ,z", {" x \r\n y ", "z"}},
      {"\"open to the end ", {"open to the end "}},
      {"\"q\"rest,x", {"q", "rest", "x"}},  // text after the quote begins the next field
      {"\"q\"\r\nnext", {"q", "next"}},
      {"a\"b\",c", {"a\"b\"", "c"}},  // a quote inside a plain field is ordinary
      {"\"\"", {""}},
  };
  for (const auto& [bytes, expected] : cases) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(FieldsOf(bytes), expected);
  }
}

TEST_F(ReadFieldTest, AFieldHasNoLengthLimit) {
  std::string big(10 * 1024 * 1024, 'x');
  constexpr std::size_t kBigBlocks[] = {4096, FieldReader::kBlockSize};
  EXPECT_EQ(FieldsOf(big + ",y\r\n", kBigBlocks), (Fields{big, "y"}));
}

TEST_F(ReadFieldTest, ReadingPastTheEndIsError62) {
  for (const std::string bytes : {"", "   ", "HELLO\r\n", "\"A\"  "}) {
    SCOPED_TRACE(bytes);
    temp.Write("f.dat", bytes);
    drive.Open(1, "f.dat", FileMode::kInput);
    while (!drive.AtEnd(1) && drive.PeekByte(1) != ' ') ReadField(drive, 1);
    EXPECT_EQ(DosErrorOf([&] { ReadField(drive, 1); }), 62);
    drive.Close(1);
    drive.Open(1, "f.dat", FileMode::kInput);
    FieldReader reader(drive, 1);
    while (!reader.AtEnd() && reader.Peek() != ' ') reader.Next();
    EXPECT_EQ(DosErrorOf([&] { reader.Next(); }), 62);
    drive.Close(1);
  }
  EXPECT_EQ(DosErrorOf([&] { ReadField(drive, 1); }), 52);
  EXPECT_EQ(DosErrorOf([&] { FieldReader(drive, 1).Next(); }), 52);
}

// Random files of the bytes that matter to the reader: both readers agree on every one,
// up to the error that ends a file with blanks after its last field.
TEST(FieldReaderTest, ReadsWhatReadingByteByByteReads) {
  std::mt19937 random(11);
  constexpr char kBytes[] = {'a', 'b', ' ', '\t', ',', '\r', '\n', '\0', '"'};
  testing::MemoryDos dos;
  for (int round = 0; round < 2000; ++round) {
    std::string file(random() % 24, ' ');
    for (char& c : file) c = kBytes[random() % std::size(kBytes)];
    dos.SetFile("f.dat", file);
    dos.Open(1, "f.dat", FileMode::kInput);
    const Reading reading = ByteByByte(dos);
    dos.Close(1);
    for (const std::size_t blockSize : kBlockSizes) {
      dos.Open(1, "f.dat", FileMode::kInput);
      ASSERT_EQ(InBlocks(dos, blockSize), reading)
          << "blocks of " << blockSize << ", file " << ::testing::PrintToString(file);
      dos.Close(1);
    }
  }
}

}  // namespace
}  // namespace votri
