/*
 * Checks how ReadField cuts the bytes of an open channel into fields, by reading a small in-memory
 * file until error 62 reports its end and comparing the whole list.
 */
#include "app/read_field.h"

#include <gtest/gtest.h>

#include "support/memory_dos.h"

namespace votri::testing {
namespace {

constexpr int kChannel = 1;

// Every field of a file of these bytes, read until the reader reports 62.
std::vector<std::string> Fields(const std::string& bytes) {
  MemoryDos dos;
  dos.SetFile("c:\\compiler\\f.dat", bytes);
  dos.Open(kChannel, "c:\\compiler\\f.dat", FileMode::Input);
  std::vector<std::string> fields;
  // The limit makes a reader that never reports the end fail the test instead of hanging it.
  for (int guard = 0; guard < 100; ++guard) {
    try {
      fields.push_back(ReadField(dos, kChannel));
    } catch (const DosError& error) {
      EXPECT_EQ(error.number(), 62);
      return fields;
    }
  }
  ADD_FAILURE() << "no end of file";
  return fields;
}

using V = std::vector<std::string>;
using namespace std::string_literals;

TEST(ReadField, FieldRules) {
  struct Case {
    std::string bytes;
    V fields;
  };
  const std::vector<Case> cases{
      {"HELLO,HI THERE\r\n", {"HELLO", "HI THERE"}},
      {"   \r\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"A,,B", {"A", "", "B"}},
      {"", {}},
      {"   ", {}},
      // An LF alone never ends a field; a CR right after a dropped LF is dropped too.
      {"A,1\nB,2\nC,3", {"A", "1B", "2C", "3"}},
      {"A\n\rB\r\n", {"AB"}},
      {"A\n\r\rB", {"A", "B"}},
      {"A\0B,C\0\r\n"s, {"AB", "C"}},
      {" \t lead,trail \t  \r\n", {"lead", "trail \t"}},
      {"\"A,B\"\r\nC", {"A,B", "C"}},
      {"\"A\r\nB\"  ,C", {"A\r\nB", "C"}},
      {"\"  kept  \"x", {"  kept  ", "x"}},
      {"\"runs to the end", {"runs to the end"}},
      {"\"a\"\r", {"a"}},
      {"mid\"quote,x", {"mid\"quote", "x"}},
      {"\xFF\x80,\x01", {"\xFF\x80", "\x01"}},
  };
  // Blanks followed by a line end give one empty field, while blanks running into the end of the
  // file give none. In "A,1\nB,2\nC,3" the dropped LF joins 1 and B into "1B".
  for (const Case& c : cases) EXPECT_EQ(Fields(c.bytes), c.fields) << c.bytes;
}

TEST(ReadField, ZeroBytesAreDroppedOnlyOutsideQuotes) {
  // The s suffix keeps the bytes after the first zero; a plain literal would be cut there.
  EXPECT_EQ(Fields("\"a\0b\",c\0d"s), (V{"a\0b"s, "cd"}));
}

}  // namespace
}  // namespace votri::testing
