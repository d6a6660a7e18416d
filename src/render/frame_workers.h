// The threads that share a frame's work with the main thread. They are made
// once, when the count is set, and wait between jobs; the main thread hands
// them pieces of plain memory to work on and takes a share itself. Every job
// is split so that its result does not depend on how many threads take part
// or which of them runs which piece: a frame comes out the same with any
// count. Workers never allocate and never call the machine.
#pragma once

#include <cstddef>
#include <type_traits>

namespace frame_workers {

// Threads that work on a frame, the main thread included; 1 (the start
// value) leaves every frame to the main thread alone. The workers live until
// the count changes or the program ends. Where the system cannot make them
// all, there are as many as it could make.
void setThreadCount(unsigned count);
unsigned threadCount();

// How many threads a job of `items` pieces is worth, at least `grain` pieces
// each: from 1 to threadCount().
unsigned threadsFor(size_t items, size_t grain);

// Runs task(context, chunk, worker) once for every chunk from 0 to chunks - 1
// on up to `threads` threads and returns when all have run. worker is the
// running thread's number in the job, 0 (the main thread) to threads - 1, for
// scratch memory of its own; each thread starts on a share of the chunks of
// its own and then helps the others with theirs. Threads the system does not
// run in time are left out, so a job may run on fewer.
using ChunkTask = void (*)(void* context, size_t chunk, unsigned worker);
void runChunks(size_t chunks, unsigned threads, ChunkTask task, void* context);

template <typename Task>
void forEachChunk(size_t chunks, unsigned threads, Task&& task) {
  runChunks(
      chunks, threads,
      [](void* context, size_t chunk, unsigned worker) {
        (*static_cast<std::remove_reference_t<Task>*>(context))(chunk, worker);
      },
      &task);
}

// Pieces of about equal size that cover 0 to count - 1, a few for each
// thread, and the piece of a chunk.
struct Split {
  size_t count;
  size_t chunks;
  size_t begin(size_t chunk) const { return count * chunk / chunks; }
  size_t end(size_t chunk) const { return count * (chunk + 1) / chunks; }
};
Split splitFor(size_t count, unsigned threads);

// task(begin, end, worker) over pieces that cover 0 to count - 1, on as many
// threads as `grain` items each are worth.
template <typename Task>
void forEachRange(size_t count, size_t grain, Task&& task) {
  const unsigned threads = threadsFor(count, grain);
  if (threads <= 1) {
    if (count > 0) task(size_t{0}, count, 0u);
    return;
  }
  const Split split = splitFor(count, threads);
  forEachChunk(split.chunks, threads, [&](size_t chunk, unsigned worker) {
    task(split.begin(chunk), split.end(chunk), worker);
  });
}

}  // namespace frame_workers
