// The frame's worker threads: a mailbox each, which the main thread posts a
// job to, and a short spin before sleeping on either side, so that the many
// small jobs of a frame start and end without a system call while a run goes
// on, and an idle viewer costs nothing.
#include "render/frame_workers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace frame_workers {

namespace {

// Pieces per thread, so that a thread held up by the system delays a job by
// a small piece only.
constexpr size_t kChunksPerThread = 4;

#if !defined(TROVAK_SINGLE_THREAD)

// How long a thread spins for what it waits for (a worker for its next job,
// the main thread for the others to finish one) before it sleeps: long
// enough for the jobs of a frame, and the gap between two frames of a busy
// run, to go without a system call; short enough that a spinning thread
// takes little from the others on a machine with more threads to run than
// cores, and nothing between the frames of a paced window.
constexpr auto kWorkerSpin = std::chrono::microseconds(200);
// A worker that slept longer than kLongSleep (the gap between the frames of
// a paced viewer, or a viewer at rest) spins half as long the next time, down
// to kLeastWorkerSpin; one that slept less spins twice as long, up to
// kWorkerSpin. So the workers of a paced viewer spin about as long as the
// gaps between the jobs of a frame, while those of a run whose frames follow
// each other stay spinning: one that the system held up now and then (a busy
// machine) does not fall asleep between the jobs of every frame after.
constexpr auto kLeastWorkerSpin = std::chrono::microseconds(4);
constexpr auto kLongSleep = std::chrono::milliseconds(2);
constexpr auto kJoinSpin = std::chrono::microseconds(50);
// A worker that missed this many jobs in a row is asked for one job in so
// many.
constexpr unsigned kMissesToSkip = 2;
constexpr unsigned kRetryEvery = 16;

inline void relax() {
#if defined(__SSE2__)
  _mm_pause();
#else
  std::this_thread::yield();
#endif
}

class Pool {
 public:
  // As many of the threads as the system lets the program make.
  explicit Pool(unsigned threads) : mail_(threads), claims_(threads), slotWorker_(threads, 0) {
    workers_.reserve(threads - 1);
    for (unsigned worker = 1; worker < threads; ++worker) {
      try {
        workers_.emplace_back([this, worker] { serve(worker); });
      } catch (const std::system_error&) {
        break;
      }
    }
    threads_ = static_cast<unsigned>(workers_.size()) + 1;
  }

  ~Pool() {
    stopping_.store(true, std::memory_order_seq_cst);
    for (unsigned worker = 1; worker < threads_; ++worker) post(worker);
    for (std::thread& thread : workers_) thread.join();
  }

  unsigned threads() const { return threads_; }

  void run(size_t chunks, unsigned threads, ChunkTask task, void* context) {
    task_ = task;
    context_ = context;
    // The main thread and the workers that took their last jobs; one that
    // missed them (the system did not run it in time, the machine being
    // busy) is asked again only now and then.
    unsigned slots = 1;
    for (unsigned worker = 1; worker < threads_ && slots < threads; ++worker) {
      Mailbox& box = mail_[worker];
      if (box.misses >= kMissesToSkip && ++box.skipped % kRetryEvery != 0) continue;
      box.slot = slots;
      slotWorker_[slots++] = worker;
    }
    participants_ = slots;
    // Each thread's own chunks, one after another.
    for (unsigned p = 0; p < slots; ++p) {
      claims_[p].next.store(chunks * p / slots, std::memory_order_relaxed);
      claims_[p].end = chunks * (p + 1) / slots;
    }
    postAll(slots);
    work(0);
    // Every chunk has been taken. A worker that has not started yet would
    // find nothing left: its part is taken back, so that the job does not
    // wait for it.
    for (unsigned slot = 1; slot < slots; ++slot) {
      Mailbox& box = mail_[slotWorker_[slot]];
      unsigned expected = kPosted;
      if (box.state.load(std::memory_order_relaxed) == kPosted &&
          box.state.compare_exchange_strong(expected, kIdle, std::memory_order_seq_cst)) {
        ++box.misses;
      } else {
        box.misses = 0;
      }
    }
    join(slots);
  }

 private:
  // A worker's mailbox: idle, a job posted to it, or the job taken. Only the
  // worker takes a job, and only the main thread takes one back that was not
  // taken, so that a worker reads the job only while the main thread waits
  // for it.
  static constexpr unsigned kIdle = 0, kPosted = 1, kTaken = 2;
  struct alignas(64) Mailbox {
    std::atomic<unsigned> state{kIdle};
    std::atomic<bool> sleeping{false};
    unsigned slot = 0;                                 // the worker's number in the job posted
    std::chrono::microseconds spinTime = kWorkerSpin;  // the worker's own
    // The main thread's own: jobs missed in a row, and jobs left out since.
    unsigned misses = 0;
    unsigned skipped = 0;
    std::mutex mutex;
    std::condition_variable wake;
  };
  struct alignas(64) Claim {
    std::atomic<size_t> next{0};
    size_t end = 0;
  };

  void post(unsigned worker) {
    Mailbox& box = mail_[worker];
    box.state.store(kPosted, std::memory_order_seq_cst);
    wakeIfSleeping(box);
  }

  // Posts the job to its workers: every mailbox written first, so that their
  // lines travel to the workers together rather than one after another, then
  // those that sleep woken. The fence orders the posts before the looks at
  // `sleeping`, as a worker's fence orders its `sleeping` before its look at
  // its mailbox: one of the two sees the other's write, so that no worker
  // sleeps through its job.
  void postAll(unsigned slots) {
    for (unsigned slot = 1; slot < slots; ++slot) {
      mail_[slotWorker_[slot]].state.store(kPosted, std::memory_order_release);
    }
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (unsigned slot = 1; slot < slots; ++slot) wakeIfSleeping(mail_[slotWorker_[slot]]);
  }

  void wakeIfSleeping(Mailbox& box) {
    if (box.sleeping.load(std::memory_order_seq_cst)) {
      std::lock_guard<std::mutex> lock(box.mutex);
      box.wake.notify_one();
    }
  }

  // Runs the job's chunks as the thread with the given number in the job:
  // its own first, then what is left of the others'.
  void work(unsigned worker) {
    const unsigned participants = participants_;
    for (unsigned i = 0; i < participants; ++i) {
      Claim& claim = claims_[(worker + i) % participants];
      for (;;) {
        // Looked at before it is taken from, so that threads done with their
        // own chunks do not fight over the lines of claims already used up.
        if (claim.next.load(std::memory_order_relaxed) >= claim.end) break;
        const size_t chunk = claim.next.fetch_add(1, std::memory_order_relaxed);
        if (chunk >= claim.end) break;
        task_(context_, chunk, worker);
      }
    }
  }

  // Spins until done() or for the given time; false when the time ran out.
  template <typename Done>
  static bool spin(std::chrono::microseconds time, Done done) {
    const auto start = std::chrono::steady_clock::now();
    for (unsigned spins = 1;; ++spins) {
      if (done()) return true;
      relax();
      if (spins % 64 == 0 && std::chrono::steady_clock::now() - start > time) return false;
    }
  }

  // Waits for the job's other threads to finish it: each one's mailbox is
  // idle again (each thread writes only its own, where a count of them all
  // would be fought over by every thread at the end of every job).
  void join(unsigned slots) {
    const auto finished = [this, slots] {
      for (unsigned slot = 1; slot < slots; ++slot) {
        if (mail_[slotWorker_[slot]].state.load(std::memory_order_seq_cst) != kIdle) return false;
      }
      return true;
    };
    if (spin(kJoinSpin, finished)) return;
    std::unique_lock<std::mutex> lock(joinMutex_);
    joinWaiting_.store(true, std::memory_order_seq_cst);
    joined_.wait(lock, finished);
    joinWaiting_.store(false, std::memory_order_relaxed);
  }

  // A worker's job is done: its mailbox idle, and the main thread woken if it
  // sleeps.
  void finished(unsigned worker) {
    mail_[worker].state.store(kIdle, std::memory_order_seq_cst);
    if (joinWaiting_.load(std::memory_order_seq_cst)) {
      std::lock_guard<std::mutex> lock(joinMutex_);
      joined_.notify_one();
    }
  }

  // Waits for a job posted to the worker and takes it.
  void takeJob(unsigned worker) {
    Mailbox& box = mail_[worker];
    const auto take = [&] {
      unsigned expected = kPosted;
      return box.state.load(std::memory_order_relaxed) == kPosted &&
             box.state.compare_exchange_strong(expected, kTaken, std::memory_order_seq_cst);
    };
    if (spin(box.spinTime, take)) return;
    const auto asleep = std::chrono::steady_clock::now();
    {
      std::unique_lock<std::mutex> lock(box.mutex);
      box.sleeping.store(true, std::memory_order_seq_cst);
      std::atomic_thread_fence(std::memory_order_seq_cst);  // pairs with postAll's
      box.wake.wait(lock, take);
      box.sleeping.store(false, std::memory_order_relaxed);
    }
    box.spinTime = std::chrono::steady_clock::now() - asleep > kLongSleep
                       ? std::max(box.spinTime / 2, std::chrono::microseconds(kLeastWorkerSpin))
                       : std::min(box.spinTime * 2, std::chrono::microseconds(kWorkerSpin));
  }

  void serve(unsigned worker) {
    for (;;) {
      takeJob(worker);
      if (stopping_.load(std::memory_order_relaxed)) return;
      work(mail_[worker].slot);
      finished(worker);
    }
  }

  unsigned threads_ = 1;
  std::vector<Mailbox> mail_;
  std::vector<Claim> claims_;
  std::vector<unsigned> slotWorker_;  // the worker that has each number in the job
  std::vector<std::thread> workers_;
  // The job in hand: written before its mailboxes are posted, read by its
  // participants after.
  ChunkTask task_ = nullptr;
  void* context_ = nullptr;
  unsigned participants_ = 0;
  alignas(64) std::atomic<bool> joinWaiting_{false};
  std::mutex joinMutex_;
  std::condition_variable joined_;
  std::atomic<bool> stopping_{false};
};

std::unique_ptr<Pool> pool;
#endif

}  // namespace

#if defined(TROVAK_SINGLE_THREAD)
// A build without threads (the web page) draws every frame on its one thread.
void setThreadCount(unsigned) {}
unsigned threadCount() { return 1; }
#else
void setThreadCount(unsigned count) {
  count = std::max(count, 1u);
  if (count == threadCount()) return;
  pool.reset();
  if (count == 1) return;
  // Where the system has no room for the threads, the main thread draws alone.
  try {
    pool = std::make_unique<Pool>(count);
  } catch (const std::bad_alloc&) {
    pool.reset();
  }
  if (pool && pool->threads() == 1) pool.reset();
}

unsigned threadCount() { return pool ? pool->threads() : 1; }
#endif

unsigned threadsFor(size_t items, size_t grain) {
  const size_t worth = grain > 0 ? items / grain : items;
  return static_cast<unsigned>(std::clamp<size_t>(worth, 1, threadCount()));
}

Split splitFor(size_t count, unsigned threads) {
  return {count, std::max<size_t>(1, std::min(count, threads * kChunksPerThread))};
}

void runChunks(size_t chunks, unsigned threads, ChunkTask task, void* context) {
  threads = static_cast<unsigned>(std::min<size_t>({threads, threadCount(), chunks}));
  if (chunks == 0) return;
#if !defined(TROVAK_SINGLE_THREAD)
  if (threads > 1 && pool) {
    pool->run(chunks, threads, task, context);
    return;
  }
#endif
  for (size_t chunk = 0; chunk < chunks; ++chunk) task(context, chunk, 0);
}

}  // namespace frame_workers
