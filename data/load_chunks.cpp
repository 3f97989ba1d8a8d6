#include "data/load_chunks.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/ball_set_builder.h"
#include "data/pretest_counter.h"
#include "data/pretest_scan.h"
#include "data/line_chunks.h"
#include "data/ordered_pool.h"
#include "data/usual_day.h"
#include "machine/textfile.h"

namespace korvanda::data {

namespace {

// Workers beside the caller pay only on larger files (measured with
// tools/measure-ratio.sh at 2 to 16 times the shipped history): one from
// about 20 MB, two from about 8 MB. Below, starting them and merging their
// chunks costs more than they save; the shipped history is 2.3 MB.
constexpr std::size_t kBytesPerWorker = 1 << 20;
constexpr std::size_t kSmallestForOneWorker = 20 << 20;
constexpr std::size_t kSmallestForTwoWorkers = 8 << 20;
static_assert(LoadSplit{}.chunk_bytes + 4096 < ChunkCounts::kMostBytes, "a usual chunk is one a worker counts");
// One chunk: its bytes and, once a worker has read it, what it found.
struct Chunk : LineChunk {
  bool failed = false;   // the worker could not read it: the caller reads it again
  bool counted = false;  // the worker kept lines and counts from counted_from on
  std::size_t counted_from = 0;
  std::string key_there;
  PretestCounter::Carried carried_there;
  std::string key_after;
  PretestCounter::Carried carried_after;
  BallSetBuilder lines;  // its lines, kept from counted_from on; the buffer is used again
  std::unique_ptr<ChunkCounts> counts;
  std::vector<PretestCounter::Day> days;          // only the full index can tell
  std::vector<PretestCounter::Day> scratch_days;  // the worker's, kept for the next chunk
  long items = 0;
  long passes = 0;
};

// The items are read in capitals; but a usual day is checked byte for byte
// against capitals, so only what is read item by item needs them: each
// line from where that reading begins in it, made capitals once. A line
// that held small letters says the file is written in them: the rest of
// the chunk is made capitals at once, so its days read as usual days.
class Capitals {
 public:
  Capitals(char* text, std::size_t size) : text_(text), end_(text + size), done_(text) {}

  void LineFrom(const char* at) {
    if (at < done_) return;
    char* const from = text_ + (at - text_);
    void* const lf = std::memchr(from, '\n', static_cast<std::size_t>(end_ - from));
    done_ = lf == nullptr ? end_ : static_cast<char*>(lf) + 1;
    const std::size_t size = static_cast<std::size_t>(done_ - from);
    if (HasSmallLetters(from, size)) {
      done_ = end_;
      ToCapitals(from, static_cast<std::size_t>(end_ - from));
    }
  }

 private:
  char* text_ = nullptr;
  char* end_ = nullptr;
  char* done_ = nullptr;  // capitals up to here
};

// The one reading loop: usual days whole, usual plain lines in one look,
// anything else item by item. What is kept of it, and what a failing count
// does, is the policy's (Keep):
//   AtItem(at)            before each item or day, at its first byte;
//   lines(), counts()     whether to keep lines, counts;
//   Add(items, passes)    what was read, for the bar;
//   Counting(after, m, item), Counted()
//                         around each count that may fail: after is where
//                         the reading goes on, m and item the item (m null:
//                         a count that carries nothing more).
template <class Keep>
[[gnu::always_inline]] inline void ReadItems(machine::ItemReader& in, Capitals& capitals, ItemScanner& scan,
                                             BallSetBuilder& b, PretestCounter& c, Keep& keep) {
  PlainLine plain;
  UsualDay day;
  while (!in.AtEnd()) {
    keep.AtItem(in.position());
    if (c.TakesPlain()) {
      if (const std::size_t n = ReadUsualDay(in.rest(), day)) {
        in.Skip(n);
        b.TakeDay(day, keep.lines());
        keep.Add(day.items(), day.passes());
        // All the day carries is set before anything is counted.
        keep.Counting(in.position(), nullptr);
        c.TakeDay(day, keep.counts());
        keep.Counted();
        continue;
      }
    }
    keep.Add(1, 0);
    if (const std::size_t n = UsualPretestLine(in.rest(), plain)) {
      in.Skip(n);
      b.Plain(plain, keep.lines());
      if (c.TakesPlain()) {
        keep.Add(0, 1);
        keep.Counting(in.position(), nullptr);
        c.Plain(plain, keep.counts());
      } else {
        const Marks m = plain.marks();
        keep.Counting(in.position(), &m, plain.item);
        keep.Add(0, c.Item(plain.item, m, keep.counts()));
      }
      keep.Counted();
      continue;
    }
    if (const std::size_t n = EmptyLine(in.rest()); n != 0 && c.TakesPlain()) {
      // Not the year item of a date: the empty item only ends a pass.
      in.Skip(n);
      keep.Add(0, 1);
      continue;
    }
    capitals.LineFrom(in.position());
    const std::string_view item = in.Next();
    const Marks m = scan.Scan(item);
    b.Item(item, m, keep.lines());
    keep.Counting(in.position(), &m, item);
    keep.Add(0, c.Item(item, m, keep.counts()));
    keep.Counted();
  }
}

// The index of WINUMS.DTA, made once; its failure raised wherever it is needed.
class IndexOnce {
 public:
  // ready: made already.
  IndexOnce(const WinningItems* winums, WinningDateIndex* ready)
      : winums_(winums), made_(ready != nullptr), index_(ready) {}

  void Make() {
    if (made_) return;
    made_ = true;
    try {
      own_.emplace(*winums_);
      index_ = &*own_;
    } catch (...) {
      failure_ = std::current_exception();
    }
  }
  WinningDateIndex& Get() {
    Make();
    if (failure_) std::rethrow_exception(failure_);
    return *index_;
  }
  // Once made, without raising: null when the making failed.
  const WinningDateIndex* made() const { return index_; }

 private:
  const WinningItems* winums_ = nullptr;
  bool made_ = false;
  WinningDateIndex* index_ = nullptr;
  std::optional<WinningDateIndex> own_;
  std::exception_ptr failure_;
};

// The reading of the caller, item after item, with what is truly carried.
class InOrder {
 public:
  InOrder(const PretestLoad& load, IndexOnce& index)
      : load_(load),
        counter_(CountsOrSpare(load.counts), DateLookup([&index]() -> WinningDateIndex& { return index.Get(); })) {}

  // A failure of the counting stops the counting, not the reading: the
  // reading goes on after the item that failed. It is caught here, once a
  // chunk, not around each count: in the web build every call inside a try
  // costs a trip through the browser.
  void Read(char* bytes, std::size_t size) {
    std::size_t at = 0;
    for (;;) {
      try {
        ReadFrom(bytes, size, at);
        return;
      } catch (...) {
        if (!counting_) throw;
        counting_ = false;
        failure_ = std::current_exception();
        // What the failed item carries, without its counts.
        if (pending_) passes_ += counter_.Item(pending_item_, pending_marks_, false);
      }
    }
  }

  // A worker's chunk from the item where it began to keep lines and counts.
  void Take(Chunk& p, IndexOnce& index) {
    FlushLines();
    if (load_.lines) load_.lines(p.lines.Lines());
    if (load_.counts != nullptr && !failure_) {
      try {
        load_.counts->AddChunk(*p.counts);
        for (const PretestCounter::Day& day : p.days) {
          if (const FirstFive* found = index.Get().Find(day.Date())) {
            load_.counts->AddDrawing(day.machine, day.set, 0, found->numbers.data(), found->count);
          }
        }
      } catch (...) {
        failure_ = std::current_exception();
      }
    }
    items_ += p.items;
    passes_ += p.passes;
    builder_.set_key(p.key_after);
    counter_.set_carried(p.carried_after);
  }

  bool Carries(const Chunk& p) const { return builder_.key() == p.key_there && counter_.carried() == p.carried_there; }

  // The bar's steps for what has been read so far.
  void Steps() {
    const long due = (load_.step_items ? items_ / 590 : 0) + (load_.step_passes ? passes_ / 60 : 0);
    for (; steps_ < due; ++steps_) {
      if (load_.step) load_.step();
    }
  }

  void FlushLines() {
    const std::string_view lines = builder_.Lines();
    if (lines.empty()) return;
    if (load_.lines) load_.lines(lines);
    builder_.ClearLines();
  }

  // The failure of the counting, if any.
  std::exception_ptr Finish() {
    FlushLines();
    if (!failure_) {
      try {
        counter_.Finish();
      } catch (...) {
        failure_ = std::current_exception();
      }
    }
    return load_.counts != nullptr ? failure_ : nullptr;
  }

 private:
  // A load of the lines alone still follows what the counter carries; its
  // counts go to a spare table that no one reads.
  DrawingCountTable& CountsOrSpare(DrawingCountTable* table) {
    if (table != nullptr) return *table;
    spare_ = std::make_unique<DrawingCountTable>();
    return *spare_;
  }

  // The caller keeps all it reads; a count that fails is caught in Read.
  struct KeepAll {
    InOrder& o;
    const char* text;
    std::size_t& at;
    bool want_lines;

    void AtItem(const char*) {}
    bool lines() const { return want_lines; }
    bool counts() const { return o.emit(); }
    void Add(long items, long passes) {
      o.items_ += items;
      o.passes_ += passes;
    }
    void Counting(const char* after, const Marks* m, std::string_view item = {}) {
      at = static_cast<std::size_t>(after - text);
      o.Counting(m, item);
    }
    void Counted() { o.counting_ = false; }
  };

  // From byte `at` on; at follows each item a count may fail in.
  [[gnu::noinline]] void ReadFrom(char* bytes, std::size_t size, std::size_t& at) {
    const std::string_view text(bytes, size);
    auto in = machine::ItemReader::WithoutCtrlZ(text.substr(at));
    Capitals capitals(bytes + at, size - at);
    KeepAll keep{*this, text.data(), at, static_cast<bool>(load_.lines)};
    ReadItems(in, capitals, scan_, builder_, counter_, keep);
  }

  bool emit() const { return load_.counts != nullptr && !failure_; }

  // A count that may fail follows: of an item (which a failure must finish
  // without counts), or of what carries nothing more (null).
  void Counting(const Marks* m, std::string_view item = {}) {
    counting_ = true;
    pending_ = m != nullptr;
    if (pending_) {
      pending_item_ = item;
      pending_marks_ = *m;
    }
  }

  const PretestLoad& load_;
  std::unique_ptr<DrawingCountTable> spare_;  // before counter_, which it may serve
  ItemScanner scan_;
  BallSetBuilder builder_;
  PretestCounter counter_;
  std::exception_ptr failure_;
  bool counting_ = false;  // a failure now is the counting's
  bool pending_ = false;
  std::string_view pending_item_;
  Marks pending_marks_;
  long items_ = 0;
  long passes_ = 0;
  long steps_ = 0;
};

// The workers: the chunks read ahead of the merge in the one ordered pool,
// each from a guess.
class Chunks {
 public:
  Chunks(const PretestLoad& load, std::size_t chunk_bytes, std::size_t count, int workers)
      : load_(load),
        chunk_bytes_(chunk_bytes),
        // Two slots for each worker and two for the caller, so a worker
        // rarely waits for the caller to merge while the caller reads a
        // chunk ahead. Alone, the caller reads one chunk at a time: one
        // slot, whose pages it takes once (the first touch of a page is slow).
        pool_(count, workers > 0 ? 2 * static_cast<std::size_t>(workers) + 2 : 1, workers,
              [this](std::size_t index, Chunk& p, std::optional<ItemScanner>& scan) { ReadAhead(index, p, scan); }) {}

  bool has_workers() const { return pool_.has_threads(); }

  // The index is there (null: it failed): the workers may look their days up.
  void IndexMade(const WinningDateIndex* index) { index_.store(index, std::memory_order_release); }

  // Chunk `index`, read by a worker (or ahead by the caller) or, when no
  // one has taken it, here. Valid until Release.
  Chunk& Get(std::size_t index, bool& by_worker) {
    Chunk& p = pool_.Take(index, by_worker);
    if (!by_worker) ReadLineChunk(load_.read, load_.size, chunk_bytes_, index, p);
    return p;
  }

  // Chunk `index` is merged: its slot takes another.
  void Release(std::size_t index) { pool_.Release(index); }

 private:
  // A chunk taken ahead of the merge; failed when it could not be read.
  void ReadAhead(std::size_t index, Chunk& p, std::optional<ItemScanner>& scan) {
    try {
      if (!scan) scan.emplace();
      ReadLineChunk(load_.read, load_.size, chunk_bytes_, index, p);
      Guess(index, p, *scan);
      p.failed = false;
    } catch (...) {
      p.failed = true;
    }
  }

  // A worker keeps nothing until the first item where nothing is carried
  // (the builder's key and the counter both fresh); from there its guess
  // cannot be wrong, so it keeps lines and counts. A count that fails
  // fails the chunk, which the caller then reads itself.
  struct KeepFromGuess {
    Chunk& p;
    BallSetBuilder& b;
    PretestCounter& c;
    const char* text;
    bool want_lines;
    bool want_counts;
    bool keeping = false;
    long items = 0;
    long passes = 0;

    void Begin(const char* at) {
      keeping = true;
      p.counted_from = p.begin + static_cast<std::size_t>(at - text);
      p.key_there = b.key();
      p.carried_there = c.carried();
      p.counts->Clear();
    }
    void AtItem(const char* at) {
      if (!keeping && b.key_fresh() && c.fresh()) Begin(at);
    }
    bool lines() const { return keeping && want_lines; }
    bool counts() const { return keeping && want_counts; }
    void Add(long n_items, long n_passes) {
      if (keeping) {
        items += n_items;
        passes += n_passes;
      }
    }
    void Counting(const char*, const Marks*, std::string_view = {}) {}
    void Counted() {}
  };

  // Reads a chunk from a guess of what the items before it carried.
  void Guess(std::size_t index, Chunk& p, ItemScanner& scan) {
    p.counted = false;
    p.lines.Reset();
    p.days.clear();
    p.items = p.passes = 0;
    // Past this size a cell could pass what a chunk counts in: the caller
    // reads such a chunk itself.
    if (p.end - p.begin > ChunkCounts::kMostBytes) return;
    if (!p.counts) p.counts = std::make_unique<ChunkCounts>();
    const bool want_lines = static_cast<bool>(load_.lines);
    const bool want_counts = load_.counts != nullptr;
    // The slot's buffers are used again: fresh memory is slow to come by,
    // and all threads take theirs from one heap.
    BallSetBuilder& b = p.lines;
    PretestCounter c(*p.counts);
    c.days().swap(p.scratch_days);
    c.days().clear();
    const auto give_back = [&] { p.scratch_days.swap(c.days()); };
    const std::string_view text = p.Text();
    auto in = machine::ItemReader::WithoutCtrlZ(text);
    Capitals capitals(p.bytes.data() + p.begin, p.end - p.begin);
    // The first chunk begins with what the text begins with: no guess.
    KeepFromGuess keep{p, b, c, text.data(), want_lines, want_counts};
    if (index == 0) keep.Begin(text.data());
    ReadItems(in, capitals, scan, b, c, keep);
    if (!keep.keeping) {
      give_back();
      return;
    }
    p.items = keep.items;
    p.passes = keep.passes;
    p.key_after = b.key();
    p.carried_after = c.carried();
    LookUpDays(c.days(), p);
    give_back();
    p.counted = true;
  }

  // The chunk's ball-set days, when the index is there already; those only
  // its maps can tell, and all while it is being made, are left to the
  // caller: a worker never waits for it.
  void LookUpDays(std::vector<PretestCounter::Day>& days, Chunk& p) {
    if (days.empty()) return;
    const WinningDateIndex* index = index_.load(std::memory_order_acquire);
    if (index == nullptr) {
      p.days.assign(days.begin(), days.end());
      return;
    }
    for (const PretestCounter::Day& day : days) {
      const std::optional<const FirstFive*> found = index->FindWithoutMaps(day.Date());
      if (!found) {
        p.days.push_back(day);
      } else if (*found != nullptr) {
        p.counts->AddDrawing(day.machine, day.set, 0, (*found)->numbers.data(), (*found)->count);
      }
    }
  }

  const PretestLoad& load_;
  std::size_t chunk_bytes_ = 0;
  std::atomic<const WinningDateIndex*> index_{nullptr};
  OrderedPool<Chunk, std::optional<ItemScanner>> pool_;  // last: its threads start once the rest is there
};

// Calls what runs meanwhile once, whatever happens first.
class Once {
 public:
  explicit Once(const std::function<void()>& f) : f_(f) {}
  void operator()() {
    if (done_) return;
    done_ = true;
    if (f_) f_();
  }

 private:
  const std::function<void()>& f_;
  bool done_ = false;
};

// The chunks merged in order, as they come. Its frame holds nothing to
// destroy: in the web build each call from a frame that does goes through
// the browser.
[[gnu::noinline]] void MergeChunks(const PretestLoad& load, std::size_t chunk_bytes, std::size_t count, Chunks& chunks,
                                   InOrder& in_order, IndexOnce& index) {
  for (std::size_t i = 0; i < count; ++i) {
    bool by_worker = false;
    Chunk& p = chunks.Get(i, by_worker);
    if (by_worker && p.failed) {
      by_worker = false;
      ReadLineChunk(load.read, load.size, chunk_bytes, i, p);
    }
    if (by_worker && p.counted) {
      in_order.Read(p.bytes.data() + p.begin, p.counted_from - p.begin);
      if (in_order.Carries(p)) {
        in_order.Take(p, index);
      } else {
        in_order.Read(p.bytes.data() + p.counted_from, p.end - p.counted_from);
      }
    } else {
      in_order.Read(p.bytes.data() + p.begin, p.end - p.begin);
    }
    const bool ends = p.ends_text;
    chunks.Release(i);
    in_order.FlushLines();
    in_order.Steps();
    if (ends) break;
  }
}

}  // namespace

int WorkersFor(std::size_t size, const LoadSplit& split) {
  const int workers = ThreadsFor(size, kBytesPerWorker, split.workers, split.cores);
  if (split.workers >= 0) return workers;
  if (workers == 1 && size < kSmallestForOneWorker) return 0;
  if (workers >= 2 && size < kSmallestForTwoWorkers) return 0;
  return workers;
}

std::exception_ptr RunPretestLoad(const PretestLoad& load) {
  Once meanwhile(load.meanwhile);
  IndexOnce index(load.winums, load.index);
  InOrder in_order(load, index);
  const std::size_t chunk_bytes = std::max<std::size_t>(load.split.chunk_bytes, 1);
  const std::size_t count = (load.size + chunk_bytes - 1) / chunk_bytes;
  std::optional<Chunks> chunks;
  try {
    const int workers = count > 1 ? WorkersFor(load.size, load.split) : 0;
    chunks.emplace(load, chunk_bytes, count, workers);
  } catch (...) {
    meanwhile();
    throw;
  }
  meanwhile();
  if (chunks->has_workers() && load.counts != nullptr) {
    // Made while the workers read; its failure comes where a day needs it.
    index.Make();
    chunks->IndexMade(index.made());
  }
  MergeChunks(load, chunk_bytes, count, *chunks, in_order, index);
  chunks.reset();
  return in_order.Finish();
}

}  // namespace korvanda::data
