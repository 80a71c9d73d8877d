#include "speech/ready_blocks.h"

#include <new>

namespace votri {

#if defined(__cpp_lib_jthread)
namespace {

// No page is smaller than this, so writing at this stride reaches every page.
constexpr std::size_t kSmallestPage = 4096;

}  // namespace

ReadyBlocks::ReadyBlocks(std::size_t size, std::size_t count)
    : size_(size), blocks_(count), maker_([this](std::stop_token stop) { Make(stop); }) {}

// When memory runs out, the making stops and leaves the rest to Take, so that the
// failure comes where the blocks are taken.
void ReadyBlocks::Make(const std::stop_token& stop) {
  const std::size_t count = blocks_.size();  // never changes
  try {
    for (std::size_t next = 0; next < count; ++next) {
      {
        std::unique_lock lock(mutex_);
        if (!changed_.wait(lock, stop, [&] { return next < taken_ + kMostAhead; })) return;
      }
      auto block = std::make_unique_for_overwrite<char[]>(size_);
      for (std::size_t at = 0; at < size_; at += kSmallestPage) block[at] = 0;
      {
        const std::lock_guard lock(mutex_);
        blocks_[next] = std::move(block);
        made_ = next + 1;
      }
      changed_.notify_all();
    }
  } catch (const std::bad_alloc&) {
    {
      const std::lock_guard lock(mutex_);
      made_ = count;
    }
    changed_.notify_all();
  }
}

std::unique_ptr<char[]> ReadyBlocks::Take() {
  std::unique_ptr<char[]> block;
  {
    std::unique_lock lock(mutex_);
    if (taken_ < blocks_.size()) {
      changed_.wait(lock, [&] { return made_ > taken_; });
      block = std::move(blocks_[taken_++]);
    }
  }
  changed_.notify_all();
  return block ? std::move(block) : std::make_unique_for_overwrite<char[]>(size_);
}

#else

ReadyBlocks::ReadyBlocks(std::size_t size, std::size_t /*count*/) : size_(size) {}

std::unique_ptr<char[]> ReadyBlocks::Take() { return std::unique_ptr<char[]>(new char[size_]); }

#endif

}  // namespace votri
