#pragma once
// SAVE and LOAD: the response table kept in text files c:\compiler\<name>.dat, one line
// "Input,Response" CR LF per used slot in slot order. Both run with the error trap armed.
#include <cstdint>
#include <string>

namespace votri {

class Console;
class Dos;
class ErrorTrap;
class ResponseTable;
class Speaker;

class TableFile {
 public:
  TableFile(ResponseTable& table, Console& console, Speaker& speaker, Dos& dos, ErrorTrap& trap);

  // Asks for a name and writes every used slot to it.
  void SaveTable();
  // Asks for a name and merges that file into the table; each entry's Input is read into
  // command, the menu's command text.
  void LoadTable(std::string& command);
  // The advice given when the table has no room.
  void NoSpaceNotice();

  // Slots that can take a new entry (empty or deleted), and empty slots, as counted at
  // the start of the last load.
  std::int16_t freeCount() const { return freeCount_; }
  std::int16_t emptyCount() const { return emptyCount_; }

 private:
  void WriteEntries();
  void CountFreeSlots();
  bool AtEndOfFile();
  void ReadEntries(std::string& command);
  void PlaceEntry(const std::string& input, const std::string& response);
  void ReportTableFull();
  void ReportFilled();

  ResponseTable& table_;
  Console& console_;
  Speaker& speaker_;
  Dos& dos_;
  ErrorTrap& trap_;
  std::int16_t freeCount_ = 0;
  std::int16_t emptyCount_ = 0;
};

}  // namespace votri
