/*
 * Holds the expected help screens as one string per row, blank rows included, together with a
 * single help sentence. Each page is built on its first call and then shared by reference, so
 * callers may keep the reference but cannot change the rows.
 */
#pragma once
// The two help pages as they stand on the screen, for the suites that show them.
#include <string>
#include <vector>

#include "support/program_texts.h"

namespace votri::testing {

inline const std::vector<std::string>& HelpPageOne() {
  // Fourteen rows, the same number that ConsoleFixture::Rows(13) returns, since its argument is
  // the last row and not a count.
  static const std::vector<std::string> rows = {
      "",
      "",
      "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP",
      "",
      "",
      "At the first prompt \"Name/Help/Dump/Sort/Load/Save/Analyse:\",",
      "You may enter a name to be added or looked up in the data base by entering",
      "the name.",
      "You may ask for help by entering \"HELP\".",
      "You may see a raw dump of the data array by entering \"DUMP\".",
      "You may see a sorted data dump of the array by entering \"SORT\".",
      "You may load or save the data to/from disk with the LOAD and SAVE commands.",
      "You may analyse the data set by entering the command \"ANALYSE\".",
      "You may exit the application by entering the command \"STOP\".",
  };
  return rows;
}

inline const std::vector<std::string>& HelpPageTwo() {
  // Seven rows; the typed HELP is part of the prompt's row, as on the first page.
  static const std::vector<std::string> rows = {
      "",
      "",
      "Name/Help/Dump/Sort/Load/Save/Analyse/Stop? HELP",
      "",
      "Once you have called up a phone number entry, you may continue by pressing",
      "\"ENTER\", or you may change the data by entering a \"C\",",
      "or you may delete the data by pressing a \"D\".",
  };
  return rows;
}

inline constexpr const char* kHelpSentence = "JUST CHAT WITH ME OR TYPE STOP THEN EXIT TO END";

}  // namespace votri::testing
