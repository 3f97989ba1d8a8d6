// The one ordered worker pool: work that runs in chunks 0 to count - 1,
// done by a few threads ahead of a caller that takes the chunks in order.
// Each chunk waits in a ring of slots until the caller releases it, so
// memory stays the same however many chunks there are. A chunk no thread
// has begun, the caller does itself; while a thread still does the chunk
// the caller takes next, the caller does a later one no one has begun
// rather than wait. A thread that cannot start leaves fewer threads, down
// to none: the caller then does every chunk, so the work is done whatever
// happens.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>
#include <version>

namespace korvanda::data {

#if defined(__cpp_lib_jthread)
using JoiningThread = std::jthread;
#else
// The web build's library lacks std::jthread (and the page has no threads
// to start): a thread that joins when it goes, as std::jthread does.
class JoiningThread {
 public:
  template <class F>
  explicit JoiningThread(F&& f) : thread_(std::forward<F>(f)) {}
  JoiningThread(JoiningThread&&) noexcept = default;
  JoiningThread& operator=(JoiningThread&&) = delete;
  ~JoiningThread() {
    if (thread_.joinable()) thread_.join();
  }

 private:
  std::thread thread_;
};
#endif

// Slot holds a chunk's work and is used again for later chunks; State is
// what each thread (and the caller) keeps from chunk to chunk. work must
// not throw: a failure is the slot's to keep.
template <class Slot, class State>
class OrderedPool {
 public:
  using Work = std::function<void(std::size_t chunk, Slot& slot, State& state)>;

  // slots: how many chunks may wait done at once (the threads' and the
  // caller's); at least 1.
  OrderedPool(std::size_t count, std::size_t slots, int threads, Work work)
      : count_(count), work_(std::move(work)), slots_(slots > 0 ? slots : 1) {
    for (Entry& e : slots_) e.slot = std::make_unique<Slot>();
    for (int k = 0; k < threads; ++k) {
      try {
        threads_.emplace_back([this] { Run(); });
      } catch (...) {
        break;  // fewer threads; the caller does what no one takes
      }
    }
  }

  ~OrderedPool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    slot_free_.notify_all();
    threads_.clear();  // each joins
  }

  OrderedPool(const OrderedPool&) = delete;
  OrderedPool& operator=(const OrderedPool&) = delete;

  bool has_threads() const { return !threads_.empty(); }

  // Chunk `chunk`'s slot, valid until Release. done: a thread (or the
  // caller, ahead) did the work; else no one has begun it, and it is the
  // caller's to do. Chunks are taken in order.
  Slot& Take(std::size_t chunk, bool& done) {
    Entry& e = slots_[chunk % slots_.size()];
    std::unique_lock<std::mutex> lock(mutex_);
    if (next_ <= chunk) {
      next_ = chunk + 1;
      done = false;
      return *e.slot;
    }
    while (e.done != chunk + 1) {
      if (next_ < count_ && next_ < taken_ + slots_.size()) {
        const std::size_t later = next_++;
        lock.unlock();
        work_(later, *slots_[later % slots_.size()].slot, caller_state_);
        lock.lock();
        slots_[later % slots_.size()].done = later + 1;
        continue;
      }
      chunk_done_.wait(lock, [&] { return e.done == chunk + 1; });
    }
    done = true;
    return *e.slot;
  }

  // Chunk `chunk` is used: its slot takes another.
  void Release(std::size_t chunk) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      taken_ = chunk + 1;
    }
    slot_free_.notify_one();  // one slot is free: one thread may go on
  }

 private:
  struct Entry {
    std::unique_ptr<Slot> slot;
    std::size_t done = 0;  // the chunk it holds, plus 1, once done
  };

  void Run() {
    State state;
    for (;;) {
      std::size_t chunk = 0;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        slot_free_.wait(lock, [&] { return stop_ || next_ >= count_ || next_ < taken_ + slots_.size(); });
        if (stop_ || next_ >= count_) return;
        chunk = next_++;
      }
      work_(chunk, *slots_[chunk % slots_.size()].slot, state);
      {
        const std::lock_guard<std::mutex> lock(mutex_);
        slots_[chunk % slots_.size()].done = chunk + 1;
      }
      chunk_done_.notify_one();  // only the caller waits for a chunk
    }
  }

  const std::size_t count_;
  Work work_;
  std::vector<Entry> slots_;
  State caller_state_;  // the caller's, for the chunks it does ahead
  std::mutex mutex_;
  std::condition_variable slot_free_;   // threads wait for a slot (or the end)
  std::condition_variable chunk_done_;  // the caller waits for the chunk it takes next
  std::size_t next_ = 0;                // the next chunk to begin
  std::size_t taken_ = 0;               // chunks released so far
  bool stop_ = false;
  std::vector<JoiningThread> threads_;  // last: started once the rest is there
};

}  // namespace korvanda::data
