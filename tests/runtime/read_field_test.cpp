#include "runtime/read_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/dos/drive.h"
#include "support/temp_drive.h"

namespace votri {
namespace {

using testing::DosErrorOf;
using Fields = std::vector<std::string>;

class ReadFieldTest : public ::testing::Test {
 protected:
  // Every field of a file holding the bytes, read until the file is at its end.
  Fields FieldsOf(const std::string& bytes) {
    temp.Write("f.dat", bytes);
    drive.Open(1, "f.dat", FileMode::Input);
    Fields fields;
    while (!drive.AtEnd(1)) fields.push_back(ReadField(drive, 1));
    drive.Close(1);
    return fields;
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
  EXPECT_EQ(FieldsOf(big + ",y\r\n"), (Fields{big, "y"}));
}

TEST_F(ReadFieldTest, ReadingPastTheEndIsError62) {
  for (const std::string bytes : {"", "   ", "HELLO\r\n", "\"A\"  "}) {
    SCOPED_TRACE(bytes);
    temp.Write("f.dat", bytes);
    drive.Open(1, "f.dat", FileMode::Input);
    while (!drive.AtEnd(1) && drive.PeekByte(1) != ' ') ReadField(drive, 1);
    EXPECT_EQ(DosErrorOf([&] { ReadField(drive, 1); }), 62);
    drive.Close(1);
  }
  EXPECT_EQ(DosErrorOf([&] { ReadField(drive, 1); }), 52);
}

}  // namespace
}  // namespace votri
