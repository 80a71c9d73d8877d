#pragma once
// The table-file commands over a drive of the test's choice, with helpers to run them.
#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>

#include "app/error_handler.h"
#include "runtime/error_trap.h"
#include "table/table_file.h"
#include "table/table_fixture.h"

namespace votri::testing {

template <typename DosType>
struct FileRig : TableFixture {
  template <typename... DosArgs>
  explicit FileRig(DosArgs&&... args) : dos(std::forward<DosArgs>(args)...) {}

  void Save(const std::string& name) {
    keys.TypeLine(name);
    file.SaveTable();
  }
  void Load(const std::string& name) {
    keys.TypeLine(name);
    LoadTable();
  }
  // LOAD as the menu runs it: the command becomes the last Input read, also when the load
  // is abandoned.
  void LoadTable() {
    try {
      file.LoadTable();
    } catch (...) {
      if (file.lastInput()) command = *file.lastInput();
      throw;
    }
    if (file.lastInput()) command = *file.lastInput();
  }
  // Every slot used except the given ones, which are left empty.
  void FillExcept(std::initializer_list<int> empty) {
    for (int slot : ResponseTable::kSlots) {
      table.at(slot) = Slot{"FILLER " + std::to_string(slot), "R"};
    }
    for (int slot : empty) table.at(slot) = Slot{};
  }
  int Count(const std::string& line) const {
    const std::vector<std::string> lines = Lines();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
  }
  int UsedSlots() const {
    int used = 0;
    for (int slot : ResponseTable::kSlots) used += table.IsUsed(slot);
    return used;
  }

  DosType dos;
  TableFile file{table, console, speaker, dos, trap};
  ProgramErrorHandler handler{console, dos, speaker, file.fileName()};
  ErrorTrap trap{console, handler};
  std::string command = "LOAD";
};

}  // namespace votri::testing
