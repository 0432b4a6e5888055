#include "cli/compute/file_runner.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "runtime/errors.h"

namespace cli {

bool RunInOrder(std::size_t count, unsigned jobs, const ComputeFile& compute, const TakeFile& take) {
  std::vector<std::optional<FileWork>> done(count);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stopped{false};

  const auto work = [&] {
    // The arrays of a computer are a few megabytes: one per thread, made on that thread.
    auto computer = std::make_unique<TableComputer>();
    for (;;) {
      if (stopped.load(std::memory_order_relaxed)) return;
      const std::size_t index = next.fetch_add(1);
      if (index >= count) return;
      FileWork result;
      try {
        result = compute(index, *computer);
      } catch (const runtime::ProgramEnd&) {
        result = FileWork{};
        result.stopped = true;
        stopped.store(true);
      }
      {
        const std::lock_guard lock(mutex);
        done[index] = std::move(result);
      }
      ready.notify_all();
    }
  };

  const unsigned threads = std::max(1U, std::min<unsigned>(jobs, static_cast<unsigned>(count)));
  // With one job the calling thread computes everything first; otherwise it only takes, and
  // waits while the workers compute.
  std::vector<std::jthread> workers;
  if (threads == 1) {
    work();
  } else {
    for (unsigned i = 0; i < threads; ++i) workers.emplace_back(work);
  }

  bool completed = true;
  for (std::size_t index = 0; index < count; ++index) {
    std::optional<FileWork> item;
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return done[index].has_value() || (stopped.load() && next.load() <= index); });
      if (!done[index]) {
        completed = false;
        break;
      }
      item = std::move(done[index]);
      done[index].reset();
    }
    if (item->stopped) {
      completed = false;
      break;
    }
    take(index, *item);
  }
  stopped.store(true);
  return completed;
}

}  // namespace cli
