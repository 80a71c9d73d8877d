#pragma once
// SAVE and LOAD: the response table kept in text files c:\compiler\<name>.dat, one line
// "Input,Response" CR LF per used slot in slot order. Both run with the error trap armed.
#include <cstdint>
#include <optional>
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
  // Asks for a name and merges that file into the table.
  void LoadTable();
  // The Input of the entry the last load read last (also when an error abandoned it), when
  // it read one.
  const std::optional<std::string>& lastInput() const { return lastInput_; }
  // The advice given when the table has no room.
  void NoSpaceNotice();

  // The file the last SAVE or LOAD named; the error handler reports it.
  const std::string& fileName() const { return fileName_; }

 private:
  void WriteEntries();
  void CountFreeSlots();
  bool AtEndOfFile();
  void ReadEntries();
  void PlaceEntry(const std::string& input, const std::string& response);
  void ReportTableFull();
  void ReportFilled();

  ResponseTable& table_;
  Console& console_;
  Speaker& speaker_;
  Dos& dos_;
  ErrorTrap& trap_;
  std::string fileName_;
  std::optional<std::string> lastInput_;
  std::int16_t freeCount_ = 0;
  std::int16_t emptyCount_ = 0;
};

}  // namespace votri
