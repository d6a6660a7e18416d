// The host options before the viewer's command line.
#include "host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts a program name in front, since parseHostOptions takes a count and vector shaped like those
// of main. The list is taken by value so that the insertion leaves the caller's arguments alone.
bool parse(std::vector<const char*> arguments, host::HostOptions& options, std::string& error) {
  arguments.insert(arguments.begin(), "trovak");
  return host::parseHostOptions(static_cast<int>(arguments.size()), arguments.data(), options,
                                error);
}

TEST(HostOptions, OptionsThenPositionalArguments) {
  host::HostOptions options;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--keys", "k.txt", "--capture", "out", "--trace", "t.txt",
                     "--fps", "35", "--stats", "--vbe", "1.1", "--vbe-modes", "0x101,0x112",
                     "--threads", "3", "scene.asc", "5", "--not-an-option"},
                    options, error))
      << error;
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.keysFile, "k.txt");
  EXPECT_EQ(options.captureDir, "out");
  EXPECT_EQ(options.traceFile, "t.txt");
  EXPECT_EQ(options.fps, 35);
  EXPECT_TRUE(options.stats);
  // The major number sits in the high byte and the minor in the low one, so "1.1" becomes 0x0101.
  EXPECT_EQ(options.vbe.version, 0x0101);
  EXPECT_EQ(options.vbe.modes, (std::vector<uint16_t>{0x101, 0x112}));
  EXPECT_EQ(options.threads, 3u);
  // The first argument that is no option ends the option parsing. What follows is passed on
  // untouched, even with leading dashes, where "--bogus" in first place is refused.
  EXPECT_EQ(options.positional, (std::vector<std::string>{"scene.asc", "5", "--not-an-option"}));
}

TEST(HostOptions, DoubleDashEndsTheOptions) {
  host::HostOptions options;
  std::string error;
  ASSERT_TRUE(parse({"--headless", "--", "--scene.asc"}, options, error));
  // The double dash itself is dropped, and the name after it is kept although it looks like an
  // option.
  EXPECT_EQ(options.positional, (std::vector<std::string>{"--scene.asc"}));
}

TEST(HostOptions, Defaults) {
  host::HostOptions options;
  std::string error;
  ASSERT_TRUE(parse({}, options, error));
  EXPECT_FALSE(options.headless);
  // Stands for "not given"; the command line cannot produce it, as "--fps -1" is among the
  // refusals.
  EXPECT_EQ(options.fps, -1);
  EXPECT_EQ(options.threads, 0u);  // the machine's cores
  EXPECT_EQ(options.vbe.version, 0x0200);
  EXPECT_EQ(options.vbe.modes, (std::vector<uint16_t>{0x101, 0x10F, 0x112}));
  EXPECT_TRUE(options.positional.empty());
}

TEST(HostOptions, VbeVersions) {
  const std::pair<const char*, uint16_t> cases[] = {
      {"none", 0}, {"1.1", 0x0101}, {"1.2", 0x0102}, {"2.0", 0x0200}};
  for (const auto& [text, version] : cases) {
    // Fresh options for each version, so that a value left from the previous case cannot pass for
    // this one.
    host::HostOptions options;
    std::string error;
    ASSERT_TRUE(parse({"--vbe", text}, options, error)) << text;
    EXPECT_EQ(options.vbe.version, version) << text;
  }
}

TEST(HostOptions, TheWindowsOwn) {
  host::HostOptions options;
  std::string error;
  ASSERT_TRUE(
      parse({"--fullscreen", "--close-at-end", "--scale", "integer", "s.asc"}, options, error))
      << error;
  EXPECT_TRUE(options.fullscreen);
  EXPECT_TRUE(options.closeAtEnd);
  EXPECT_EQ(options.scale, host::ScaleMode::Integer);
  host::HostOptions defaults;
  ASSERT_TRUE(parse({"--scale", "aspect"}, defaults, error));
  EXPECT_EQ(defaults.scale, host::ScaleMode::Aspect);
  EXPECT_FALSE(defaults.fullscreen);
  EXPECT_FALSE(defaults.closeAtEnd);
  // A value outside the two known words fails the parse, and the message quotes it back.
  EXPECT_FALSE(parse({"--scale", "2x"}, defaults, error));
  EXPECT_EQ(error, "option --scale needs aspect or integer, not '2x'");
  EXPECT_EQ(defaults.screenshotsDir, "");
  host::HostOptions shots;
  ASSERT_TRUE(parse({"--screenshots", "pictures", "s.asc"}, shots, error)) << error;
  EXPECT_EQ(shots.screenshotsDir, "pictures");
  // An empty folder name counts as a missing one and gets its own message, though an argument is
  // present.
  EXPECT_FALSE(parse({"--screenshots", ""}, shots, error));
  EXPECT_EQ(error, "option --screenshots needs a folder, or pictures");
}

TEST(HostOptions, TheDesktopsOwn) {
  host::HostOptions options;
  std::string error;
  // The thumbnail option takes two values, a size and a file, so "out.png" does not end the
  // options as a positional argument would; only the scene after the double dash is positional.
  ASSERT_TRUE(
      parse({"--in-scene-folder", "--thumbnail", "256", "out.png", "--", "s.asc"}, options, error))
      << error;
  EXPECT_TRUE(options.inSceneFolder);
  EXPECT_EQ(options.thumbnailSize, 256);
  EXPECT_EQ(options.thumbnailFile, "out.png");
  EXPECT_EQ(options.positional, (std::vector<std::string>{"s.asc"}));
  EXPECT_TRUE(options.dosFolder.empty());  // set only once the scene is found
  host::HostOptions defaults;
  ASSERT_TRUE(parse({"s.asc"}, defaults, error));
  EXPECT_FALSE(defaults.inSceneFolder);
  // Zero means that no thumbnail was asked for, which is unambiguous because "--thumbnail 0" is
  // refused.
  EXPECT_EQ(defaults.thumbnailSize, 0);
}

TEST(HostOptions, Refusals) {
  // Covers unknown options, absent values, malformed numbers and lists, and options that exclude
  // each other, such as headless with window. The numeric cases sit just outside their limits: 257
  // threads, or a thumbnail size of 65536. A trailing comma in the mode list is refused as well.
  const std::vector<std::vector<const char*>> cases = {
      {"--bogus"},
      {"--keys"},
      {"--fps", "fast"},
      {"--fps", "-1"},
      {"--vbe", "2"},
      {"--vbe", "two.oh"},
      {"--vbe-modes", "0x101,"},
      {"--vbe-modes", ""},
      {"--headless", "--window"},
      {"--threads", "0"},
      {"--threads", "257"},
      {"--threads", "many"},
      {"--threads"},
      {"--scale"},
      {"--screenshots"},
      {"--thumbnail"},
      {"--thumbnail", "128"},
      {"--thumbnail", "0", "t.png"},
      {"--thumbnail", "65536", "t.png"},
      {"--thumbnail", "big", "t.png"},
  };
  for (const auto& arguments : cases) {
    host::HostOptions options;
    std::string error;
    EXPECT_FALSE(parse(arguments, options, error)) << arguments[0];
    // A refusal must also give a reason; the exact wording is checked for one case below.
    EXPECT_FALSE(error.empty());
  }
  host::HostOptions options;
  std::string error;
  // The result is not looked at here because the loop has already checked that this argument is
  // refused.
  parse({"--bogus"}, options, error);
  EXPECT_EQ(error, "unknown option --bogus (see trovak --help)");
}

}  // namespace
