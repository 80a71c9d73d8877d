#pragma once
// What the program has learned: a fixed open-addressing table of statement/response pairs.
// A statement's home slot comes from HashInput; FindSlot probes onward from it with
// power-of-two steps, counting every slot it examines ("thought cycles").
#include <array>
#include <bit>
#include <numeric>
#include <optional>
#include <string>
#include <string_view>

namespace votri {

struct Slot {
  std::string input;
  std::string response;
};

class ResponseTable {
 public:
  // The highest slot number; also the hash modulus and what a probe subtracts at the end.
  static constexpr int kLastSlot = 531;
  // Slots 0 to kLastSlot.
  static constexpr int kSlotCount = kLastSlot + 1;
  // Every slot number, in order.
  static constexpr auto kSlots = [] {
    std::array<int, kSlotCount> slots{};
    std::iota(slots.begin(), slots.end(), 0);
    return slots;
  }();
  // The steps a probe takes in turn, from 1 up to 2^(floor(log2 kLastSlot) + 2).
  static constexpr auto kProbeSteps = [] {
    std::array<int, std::bit_width(unsigned{kLastSlot}) + 2> steps{};
    for (std::size_t j = 0; j < steps.size(); ++j) steps[j] = 1 << j;
    return steps;
  }();
  // The Input of a deleted slot; its old Response stays.
  static constexpr std::string_view kDeletedMark = "EXPLETIVE DELETED";
  // The seek count at which a lookup gives up: the table is full for that statement.
  static constexpr int kSeekLimit = 100;

  struct Lookup {
    int slot;      // where the search stopped
    int seeks;     // slots examined, 1 to kSeekLimit
    std::optional<int> reusable;  // the first deleted slot passed
  };


  // The home slot of a text: the square of its code sum, modulo kLastSlot.
  static int HashInput(std::string_view text);

  Lookup FindSlot(std::string_view statement) const;

  Slot& at(int slot) { return slots_.at(slot); }
  const Slot& at(int slot) const { return slots_.at(slot); }

  bool IsEmpty(int slot) const { return at(slot).input.empty(); }
  bool IsDeleted(int slot) const { return at(slot).input == kDeletedMark; }
  // Holds an entry: neither empty nor deleted.
  bool IsUsed(int slot) const { return !IsEmpty(slot) && !IsDeleted(slot); }

 private:
  static int NextSlot(int slot, int step);

  std::array<Slot, kSlotCount> slots_;
};

}  // namespace votri
