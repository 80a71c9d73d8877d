#include "table/response_table.h"

#include <cstdint>

namespace votri {

int ResponseTable::HashInput(std::string_view text) {
  std::uint64_t sum = 0;
  for (char c : text) sum += static_cast<unsigned char>(c);
  // Reducing before squaring gives the same remainder as the exact square, and never
  // overflows however long the text is.
  const std::uint64_t reduced = sum % kLastSlot;
  return static_cast<int>(reduced * reduced % kLastSlot);
}

int ResponseTable::NextSlot(int slot, int step) {
  slot += step;
  while (slot > kLastSlot) slot -= kLastSlot;
  return slot;
}

ResponseTable::Lookup ResponseTable::FindSlot(std::string_view statement) const {
  Lookup found{HashInput(statement), 1, std::nullopt};
  std::size_t j = 0;
  while (true) {
    const std::string& input = at(found.slot).input;
    if (input.empty() || input == statement) return found;
    if (input == kDeletedMark && !found.reusable) found.reusable = found.slot;
    found.slot = NextSlot(found.slot, kProbeSteps[j]);
    if (++j >= kProbeSteps.size()) j = 0;
    if (++found.seeks == kSeekLimit) return found;
  }
}

}  // namespace votri
