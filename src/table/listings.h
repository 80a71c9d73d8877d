#pragma once
// The two listings of the response table, paged every 22 rows, and the offer of a dump
// that the table-full dialogues make.
namespace votri {

class Console;
class ResponseTable;
class Speaker;

// Every slot in slot order: number, Input and Response.
void DumpTable(const ResponseTable& table, Console& console, Speaker& speaker);

// The used entries sorted by Input, with the slot each one occupies.
void SortedListing(const ResponseTable& table, Console& console, Speaker& speaker);

// Asks "Do you want to see a data base dump (Y/N)" until the answer's first letter is Y or
// N, and runs DumpTable on Y.
void OfferDump(const ResponseTable& table, Console& console, Speaker& speaker);

}  // namespace votri
