// Where F12 writes: the folder given, the start folder, or the desktop's
// pictures folder as xdg-user-dirs names it.
#include "host/window/screenshot_folder.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(ScreenshotFolder, PicturesFolderAsUserDirsNamesIt) {
  const struct {
    const char* text;
    const char* folder;
  } cases[] = {
      {"", "/home/u/Pictures"},
      // As xdg-user-dirs-update writes it.
      {"# This file is written by xdg-user-dirs-update\n"
       "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
       "/home/u/Bilder"},
      {"XDG_PICTURES_DIR=\"/data/photos/\"\n", "/data/photos"},
      {"  XDG_PICTURES_DIR = \"$HOME/Images\"\n", "/home/u/Images"},
      {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/u"},  // disabled: the home folder
      // Not a form the file may hold: the default.
      {"XDG_PICTURES_DIR=\"Pictures\"\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=$HOME/Pictures\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIR=\"$HOME/Unended\n", "/home/u/Pictures"},
      {"#XDG_PICTURES_DIR=\"/commented\"\n", "/home/u/Pictures"},
      {"XDG_PICTURES_DIRS=\"/other\"\n", "/home/u/Pictures"},
      // The last line counts.
      {"XDG_PICTURES_DIR=\"/first\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
  };
  // The second argument both replaces $HOME and heads the default, so the result doesn't depend on
  // the HOME of whoever runs the test.
  for (const auto& c : cases) {
    EXPECT_EQ(host::picturesFolderFrom(c.text, "/home/u"), c.folder) << c.text;
  }
}

TEST(ScreenshotFolder, TheOptionsFolder) {
  // The bare word "pictures" is not among these cases because its answer depends on the
  // environment; the DesktopPictures tests set that up first.
  const struct {
    const char* option;
    const char* folder;
  } cases[] = {
      {"", "/started/here"},
      {"shots", "/started/here/shots"},
      {"../shots", "/started/here/../shots"},
      {"/tmp/shots", "/tmp/shots"},
      {"./pictures", "/started/here/./pictures"},  // a folder of that name
  };
  for (const auto& c : cases) {
    std::string folder, error;
    ASSERT_TRUE(host::screenshotFolder(c.option, "/started/here", folder, error)) << c.option;
    EXPECT_EQ(folder, c.folder) << c.option;
  }
  // A start folder that could not be named: relative to the current one.
  std::string folder, error;
  // With both empty the result is "." and not an empty path.
  ASSERT_TRUE(host::screenshotFolder("", "", folder, error));
  EXPECT_EQ(folder, ".");
  ASSERT_TRUE(host::screenshotFolder("shots", "", folder, error));
  EXPECT_EQ(folder, "shots");
}

// HOME and XDG_CONFIG_HOME as the test sets them, put back afterwards.
class DesktopPictures : public ::testing::Test {
 protected:
  // The variables are kept before a test body can change them, since TearDown restores from these
  // copies.
  void SetUp() override {
    keep("HOME", home_);
    keep("XDG_CONFIG_HOME", config_);
    folder_ =
        std::filesystem::temp_directory_path() / ("trovak_pictures_" + std::to_string(getpid()));
    // Makes folder_ as well as config inside it. The test's ofstream creates no folders, so config
    // must be there before user-dirs.dirs is written.
    std::filesystem::create_directories(folder_ / "config");
  }
  // Runs even when an ASSERT has ended the test body early, so the changed variables don't leak
  // into later tests of the same process.
  void TearDown() override {
    restore("HOME", home_);
    restore("XDG_CONFIG_HOME", config_);
    std::filesystem::remove_all(folder_);
  }
  // The text is copied because a later setenv or unsetenv may invalidate the pointer getenv
  // returned. The flag tells an unset variable from one set to an empty string.
  static void keep(const char* name, std::pair<bool, std::string>& value) {
    const char* text = getenv(name);
    value = {text != nullptr, text != nullptr ? text : ""};
  }
  static void restore(const char* name, const std::pair<bool, std::string>& value) {
    if (value.first) {
      setenv(name, value.second.c_str(), 1);
    } else {
      // Setting an empty value instead would leave the variable defined, which is not how the test
      // found it.
      unsetenv(name);
    }
  }
  // In each pair, first says whether the variable was set and second holds its value, empty when
  // it was not.
  std::pair<bool, std::string> home_, config_;
  std::filesystem::path folder_;
};

TEST_F(DesktopPictures, FromTheConfigFolderOrTheHomesDefault) {
  setenv("HOME", folder_.c_str(), 1);
  setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
  std::string folder, error;
  // The config folder is still empty here, so the default under HOME is expected.
  ASSERT_TRUE(host::screenshotFolder("pictures", "/started", folder, error)) << error;
  EXPECT_EQ(folder, (folder_ / "Pictures").string());

  // The temporary stream is destroyed at the end of this statement, which flushes and closes the
  // file before the next call looks for it.
  std::ofstream(folder_ / "config" / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
  ASSERT_TRUE(host::screenshotFolder("pictures", "/started", folder, error)) << error;
  EXPECT_EQ(folder, (folder_ / "Fotos").string());

  // A relative XDG_CONFIG_HOME is ignored: ~/.config then.
  setenv("XDG_CONFIG_HOME", "config", 1);
  // The file naming Fotos still exists in the absolute config folder, so getting Pictures again
  // shows that it was not consulted.
  ASSERT_TRUE(host::screenshotFolder("pictures", "/started", folder, error)) << error;
  EXPECT_EQ(folder, (folder_ / "Pictures").string());
}

TEST_F(DesktopPictures, WithoutAHomeThereIsNone) {
  unsetenv("HOME");
  std::string folder, error;
  // The option is the word that asks for the desktop's folder; the absolute start folder is not
  // used in its place.
  EXPECT_FALSE(host::screenshotFolder("pictures", "/started", folder, error));
  EXPECT_EQ(error, "HOME is not set, so the pictures folder is not known");
}

}  // namespace
