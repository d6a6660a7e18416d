// The floor a frame cannot go below: one plain clear and one plain copy of a
// frame of each size, measured with the same clock as the automatic run.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

double millisecondsPerFrame(size_t bytes, int frames) {
  std::vector<uint8_t> source(bytes, 1), destination(bytes);
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < frames; ++i) {
    std::memcpy(destination.data(), source.data(), bytes);
    std::memset(source.data(), 0, bytes);
    // Keep the compiler from folding the frames together.
    source[static_cast<size_t>(i) % bytes] = static_cast<uint8_t>(i);
  }
  auto end = std::chrono::steady_clock::now();
  volatile uint8_t sink = destination[bytes / 2];
  (void)sink;
  return std::chrono::duration<double, std::milli>(end - start).count() / frames;
}

}  // namespace

int main() {
  struct Size {
    const char* name;
    size_t bytes;
  };
  const Size sizes[] = {{"320x200x8", 320 * 200},
                        {"320x200x32", 320 * 200 * 4},
                        {"640x480x8", 640 * 480},
                        {"640x480x32", 640 * 480 * 4}};
  for (const Size& size : sizes) {
    std::printf("%s %.4f\n", size.name, millisecondsPerFrame(size.bytes, 500));
  }
  return 0;
}
