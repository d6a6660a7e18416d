// The parts of a recording that need no encoder: the kind of file by its
// name, the palettes of GIF frames, the speaker's samples and the progress
// line's text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/progress_line.h"
#include "host/record/record_formats.h"
#include "host/record/record_palette.h"
#include "host/record/speaker_track.h"

namespace {

TEST(RecordFormats, TheExtensionInAnyCaseNamesTheKind) {
  struct Case {
    const char* path;
    const char* muxer;  // nullptr: refused
  };
  const Case cases[] = {
      {"run.mp4", "mp4"},        {"out/RUN.MP4", "mp4"}, {"a.b/run.webm", "webm"},
      {"run.Gif", "gif"},        {"run.apng", "apng"},   {"run.png", nullptr},
      {"run", nullptr},          {"a.mp4/run", nullptr}, {".mp4.avi", nullptr},
      {"run.mp4.part", nullptr},
  };
  for (const Case& c : cases) {
    const host::RecordFormat* format = host::recordFormatFor(c.path);
    if (c.muxer == nullptr) {
      EXPECT_EQ(format, nullptr) << c.path;
    } else {
      ASSERT_NE(format, nullptr) << c.path;
      EXPECT_STREQ(format->muxer, c.muxer) << c.path;
    }
  }
  EXPECT_EQ(host::recordExtensions(), ".mp4, .webm, .gif or .apng");
  // Sound only where the container holds it.
  EXPECT_NE(host::recordFormatFor("a.mp4")->audioEncoder, nullptr);
  EXPECT_NE(host::recordFormatFor("a.webm")->audioEncoder, nullptr);
  EXPECT_EQ(host::recordFormatFor("a.gif")->audioEncoder, nullptr);
}

TEST(RecordPalette, AtMost256ColoursAreKeptExactlyInTheOrderMet) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 256; ++i) pixels.push_back((255 - i) * 0x010101u);
  pixels.push_back(0x000000);  // again: no new entry
  pixels.push_back(0xFFFFFF);
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_TRUE(host::exactPalette(pixels.data(), pixels.size(), indices.data(), palette));
  for (size_t i = 0; i < pixels.size(); ++i) EXPECT_EQ(palette[indices[i]], pixels[i]) << i;
  EXPECT_EQ(indices[0], 0);
  EXPECT_EQ(indices[256], 255);

  pixels.push_back(0x123456);  // the 257th colour
  indices.resize(pixels.size());
  EXPECT_FALSE(host::exactPalette(pixels.data(), pixels.size(), indices.data(), palette));
}

TEST(RecordPalette, MoreThan256ColoursAreQuantisedToNearColours) {
  // A 32 x 32 picture of 1024 greens: each pixel maps to a colour near it.
  std::vector<uint32_t> pixels(1024);
  for (uint32_t i = 0; i < pixels.size(); ++i) pixels[i] = (i / 4) << 8 | (i % 4);
  std::vector<uint8_t> indices(pixels.size());
  uint32_t palette[256];
  ASSERT_TRUE(host::quantisedPalette(pixels.data(), 32, 32, indices.data(), palette));
  for (size_t i = 0; i < pixels.size(); ++i) {
    int green = static_cast<int>((palette[indices[i]] >> 8) & 0xFF);
    EXPECT_NEAR(green, static_cast<int>(i / 4), 8) << i;
  }
}

TEST(SpeakerTrack, TonesSoundFromTheirTickAsTheWindowsSquareWave) {
  // 1000 ticks a second, 8000 samples a second: 8 samples a tick.
  host::SpeakerTrack track;
  EXPECT_FALSE(track.beeped());
  track.change(0, 0);      // silence at the start changes nothing
  track.change(10, 1000);  // from sample 80: 8 samples a period
  track.change(20, 0);     // until sample 160
  track.change(30, 500);
  track.change(30, 0);  // cancelled at the same instant
  EXPECT_TRUE(track.beeped());
  ASSERT_EQ(track.changes().size(), 2u);
  EXPECT_EQ(track.changes()[1].tick, 20);

  host::SpeakerSamples samples(track, 1000, 8000);
  std::vector<int16_t> sound(300);
  samples.fill(sound.data(), 100);  // in two parts: the wave runs on
  samples.fill(sound.data() + 100, 200);
  host::SquareWave wave;
  for (int i = 0; i < 300; ++i) {
    int16_t expected = i >= 80 && i < 160 ? wave.next(1000, 8000) : 0;
    EXPECT_EQ(sound[i], expected) << i;
  }
  EXPECT_EQ(sound[80], host::kSpeakerLevel);
  EXPECT_EQ(sound[84], -host::kSpeakerLevel);
}

TEST(ProgressLine, FramesDoneRateAndTimeLeft) {
  EXPECT_EQ(host::ProgressLine::text(1, 500, 0), "trovak: frame 1 of 500");
  EXPECT_EQ(host::ProgressLine::text(101, 500, 1000000),
            "trovak: frame 101 of 500, 100 frames/s, 4 s left");
  EXPECT_EQ(host::ProgressLine::text(500, 500, 2000000),
            "trovak: frame 500 of 500, 250 frames/s, 0 s left");
  EXPECT_EQ(host::ProgressLine::text(41, 0, 2000000), "trovak: frame 41, 20 frames/s");
}

}  // namespace
