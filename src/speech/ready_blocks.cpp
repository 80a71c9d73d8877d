#include "speech/ready_blocks.h"

#include <new>

namespace votri {
namespace {

// No page is smaller than this, so writing at this stride reaches every page.
constexpr std::size_t kSmallestPage = 4096;

}  // namespace

ReadyBlocks::ReadyBlocks(std::size_t size, std::size_t count)
    : size_(size), blocks_(count), maker_([this](std::stop_token stop) { Make(stop); }) {}

// When memory runs out, the making stops and leaves the rest to Take, so that the
// failure comes where the blocks are taken.
void ReadyBlocks::Make(const std::stop_token& stop) {
  try {
    for (std::unique_ptr<char[]>& block : blocks_) {
      if (stop.stop_requested()) return;
      block = std::make_unique_for_overwrite<char[]>(size_);
      for (std::size_t at = 0; at < size_; at += kSmallestPage) block[at] = 0;
      made_.fetch_add(1, std::memory_order_release);
      made_.notify_one();
    }
  } catch (const std::bad_alloc&) {
    made_.store(blocks_.size(), std::memory_order_release);
    made_.notify_one();
  }
}

std::unique_ptr<char[]> ReadyBlocks::Take() {
  if (taken_ < blocks_.size()) {
    for (std::size_t made = made_.load(std::memory_order_acquire); made <= taken_;
         made = made_.load(std::memory_order_acquire))
      made_.wait(made, std::memory_order_acquire);
    if (std::unique_ptr<char[]> block = std::move(blocks_[taken_++])) return block;
  }
  return std::make_unique_for_overwrite<char[]>(size_);
}

}  // namespace votri
