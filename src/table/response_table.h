#pragma once
// What the program has learned: a fixed open-addressing table of statement/response pairs.
// A statement's home slot comes from HashInput; FindSlot probes onward from it with
// power-of-two steps, counting every slot it examines ("thought cycles").
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace votri {

struct Slot {
  std::string input;
  std::string response;
};

class ResponseTable {
 public:
  // The highest slot number; also the hash modulus and what a probe subtracts at the end.
  static constexpr int kArraySize = 531;
  static constexpr int kSlotCount = kArraySize + 1;
  // The Input of a deleted slot; its old Response stays.
  static constexpr std::string_view kDeletedMark = "EXPLETIVE DELETED";
  // The seek count at which a lookup gives up: the table is full for that statement.
  static constexpr int kSeekLimit = 100;

  struct Lookup {
    int slot;      // where the search stopped
    int seeks;     // slots examined, 1 to kSeekLimit
    int reusable;  // the first deleted slot passed, or -1
  };

  ResponseTable();

  // Sets ProbeSteps to 1, 2, 4, ... 2^MaxProbe.
  void FillProbeSteps();

  // The home slot of a text: the square of its code sum, modulo kArraySize.
  static int HashInput(std::string_view text);

  Lookup FindSlot(std::string_view statement) const;

  Slot& at(int slot) { return slots_.at(slot); }
  const Slot& at(int slot) const { return slots_.at(slot); }

  bool IsEmpty(int slot) const { return at(slot).input.empty(); }
  bool IsDeleted(int slot) const { return at(slot).input == kDeletedMark; }
  // Holds an entry: neither empty nor deleted.
  bool IsUsed(int slot) const { return !IsEmpty(slot) && !IsDeleted(slot); }

  int maxProbe() const { return maxProbe_; }
  const std::vector<int>& probeSteps() const { return probeSteps_; }

 private:
  int NextSlot(int slot, int step) const;

  std::array<Slot, kSlotCount> slots_;
  int maxProbe_;
  std::vector<int> probeSteps_;
};

}  // namespace votri
