/*
 * Shows the table to the user in two forms, straight in slot order or sorted through a separate
 * array, and asks whether a dump is wanted. The sorted form copies the used inputs with their slot
 * numbers, orders the copies and then goes back to the table by slot number for each row, so the
 * table itself is never rearranged. Both forms share the page counter, and each waits for a key
 * once more at its end.
 */
#include "table/listings.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/console.h"
#include "runtime/text_case.h"
#include "speech/speaker.h"
#include "table/response_table.h"

namespace votri {

namespace {

constexpr int kRowsPerPage = 22;

// Counts listed rows and pauses after every full page.
class PageCounter {
 public:
  explicit PageCounter(Console& console) : console_(console) {}
  void RowDone() {
    // The count restarts after each pause. A dump of 532 rows pauses 24 times here, leaving 4 rows
    // before the caller's closing pause.
    if (++rows_ >= kRowsPerPage) {
      console_.PressAnyKey();
      rows_ = 0;
    }
  }

 private:
  Console& console_;
  std::int16_t rows_ = 0;
};

// The slot number travels with the text through the sort, as it is the only way back to the
// entry's response.
struct SortEntry {
  std::string input;
  int slot;
};

// Byte order of unsigned 8-bit codes, the shorter text first when one begins the other
// (std::char_traits<char> compares as unsigned char).
bool Precedes(std::string_view a, std::string_view b) { return a < b; }

std::vector<SortEntry> UsedEntries(const ResponseTable& table) {
  std::vector<SortEntry> entries;
  for (int slot : ResponseTable::kSlots) {
    // Empty and deleted slots are left out, so the result can be empty even when the table holds
    // deletion marks.
    if (table.IsUsed(slot)) entries.push_back({table.at(slot).input, slot});
  }
  return entries;
}

// A plain selection sort: of equal texts the first one found stays in front.
void SelectionSort(std::vector<SortEntry>& entries) {
  const std::size_t n = entries.size();
  // Written as i + 1 < n because n is unsigned: n - 1 would wrap to a huge value for an empty
  // list. C, A, B becomes A, C, B after the first pass and A, B, C after the second.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    std::size_t least = i;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (Precedes(entries[j].input, entries[least].input)) least = j;
    }
    if (least != i) std::swap(entries[i], entries[least]);
  }
}

// Expects a count of at least 1, as the caller handles an empty list itself. It only prints and
// speaks: the sort is still called for one item, where its loop does nothing.
void AnnounceSort(std::size_t count, Console& console, Speaker& speaker) {
  if (count == 1) {
    console.PrintLine("1 item found, the sort will be skipped this time....");
    speaker.Speak("ONE ITEM FOUND THE SORT WILL BE SKIPPED THIS TIME");
    return;
  }
  console.PrintText("Sorting");
  console.PrintNumber(static_cast<int>(count));
  console.PrintLine("items.  Please Wait.....");
}

void PrintSorted(const ResponseTable& table, const std::vector<SortEntry>& entries,
                 Console& console) {
  console.PrintZoned("Order");
  console.PrintZoned("Input");
  console.PrintZoned("Response");
  console.PrintLine("Place in ta$");
  PageCounter page(console);
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const Slot& slot = table.at(entries[k].slot);
    // The order column counts from 0, while the last column gives the slot in the table.
    console.PrintNumberZoned(static_cast<int>(k));
    console.PrintZoned(slot.input);
    console.PrintZoned(slot.response);
    console.PrintNumberLine(entries[k].slot);
    page.RowDone();
  }
}

}  // namespace

void DumpTable(const ResponseTable& table, Console& console, Speaker& speaker) {
  speaker.Speak("DUMPING");
  PageCounter page(console);
  // Unlike the sorted listing, this shows empty slots as well, and deleted ones with their mark
  // and the old response.
  for (int slot : ResponseTable::kSlots) {
    console.PrintNumberZoned(slot);
    console.PrintZoned(table.at(slot).input);
    console.PrintLine(table.at(slot).response);
    page.RowDone();
  }
  console.PressAnyKey();
}

void SortedListing(const ResponseTable& table, Console& console, Speaker& speaker) {
  speaker.Speak("SORTING DATA");
  console.PrintLine("Converting the data into a linear array....");
  std::vector<SortEntry> entries = UsedEntries(table);
  if (entries.empty()) {
    console.PrintLine("No Data Was Found To Display.");
  } else {
    AnnounceSort(entries.size(), console, speaker);
    SelectionSort(entries);
    PrintSorted(table, entries, console);
  }
  console.PressAnyKey();
}

void OfferDump(const ResponseTable& table, Console& console, Speaker& speaker) {
  std::string answer;
  while (answer != "Y" && answer != "N") {
    answer = console.AskLine("Do you want to see a data base dump (Y/N)");
    // An empty answer has no first letter to take. It stays empty, gets the reminder below and is
    // asked again.
    if (!answer.empty()) answer = FirstLetter(answer);
    if (answer == "Y") {
      // The answer is still Y after the dump, so the loop ends and the dump runs once.
      DumpTable(table, console, speaker);
    } else if (answer != "N") {
      console.PrintLine("Please Enter A Y for Yes or a N for NO.");
    }
  }
}

}  // namespace votri
