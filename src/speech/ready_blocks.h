#pragma once
// Blocks of memory made ready ahead of use, on a thread of their own: each block is
// allocated and every page of it written once before it is handed out, so that the
// kernel's work of giving the process fresh pages is done beside the thread that fills
// them rather than in its way. A standard library without std::jthread (the WebAssembly
// build, which has no threads) hands out each block straight from the allocator.
#include <cstddef>
#include <memory>
#include <version>
#if defined(__cpp_lib_jthread)
#include <condition_variable>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>
#endif

namespace votri {

class ReadyBlocks {
 public:
  // Makes up to count blocks of size bytes ready, in order, a few ahead of those taken.
  ReadyBlocks(std::size_t size, std::size_t count);
  ReadyBlocks(const ReadyBlocks&) = delete;
  ReadyBlocks& operator=(const ReadyBlocks&) = delete;
  // Stops the making; blocks not taken are freed.
  ~ReadyBlocks() = default;

  // The next block, waiting while it is made; once the count is taken, a new block
  // straight from the allocator.
  std::unique_ptr<char[]> Take();

 private:
  std::size_t size_;
#if defined(__cpp_lib_jthread)
  // The most blocks made ready and not yet taken: a count guessed too high costs no more
  // memory than this.
  static constexpr std::size_t kMostAhead = 32;
  void Make(const std::stop_token& stop);

  std::mutex mutex_;
  std::condition_variable_any changed_;
  // Guarded by mutex_: the blocks, filled in order, and how many are made and taken.
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t made_ = 0;
  std::size_t taken_ = 0;
  std::jthread maker_;  // last: stopped and joined before the rest goes
#endif
};

}  // namespace votri
