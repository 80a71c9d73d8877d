// Changing case: only a-z and A-Z change, whatever else a byte is.
#include "runtime/text_case.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace votri
