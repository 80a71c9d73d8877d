#include "table/response_table.h"

#include <cmath>
#include <cstdint>

namespace votri {

namespace {

int ComputeMaxProbe() {
  return static_cast<int>(
      std::floor(std::log(double{ResponseTable::kArraySize}) / std::log(2.0) + 2.0));
}

}  // namespace

ResponseTable::ResponseTable()
    : maxProbe_(ComputeMaxProbe()), probeSteps_(static_cast<std::size_t>(maxProbe_) + 1) {
  FillProbeSteps();
}

void ResponseTable::FillProbeSteps() {
  for (std::size_t j = 0; j < probeSteps_.size(); ++j) probeSteps_[j] = 1 << j;
}

int ResponseTable::HashInput(std::string_view text) {
  std::uint64_t sum = 0;
  for (char c : text) sum += static_cast<unsigned char>(c);
  // Reducing before squaring gives the same remainder as the exact square, and never
  // overflows however long the text is.
  const std::uint64_t reduced = sum % kArraySize;
  return static_cast<int>(reduced * reduced % kArraySize);
}

int ResponseTable::NextSlot(int slot, int step) const {
  slot += step;
  while (slot > kArraySize) slot -= kArraySize;
  return slot;
}

ResponseTable::Lookup ResponseTable::FindSlot(std::string_view statement) const {
  Lookup found{HashInput(statement), 1, -1};
  std::size_t j = 0;
  while (true) {
    const std::string& input = at(found.slot).input;
    if (input.empty() || input == statement) return found;
    if (input == kDeletedMark && found.reusable == -1) found.reusable = found.slot;
    found.slot = NextSlot(found.slot, probeSteps_[j]);
    if (++j >= probeSteps_.size()) j = 0;
    if (++found.seeks == kSeekLimit) return found;
  }
}

}  // namespace votri
