// Output files: written under a temporary name and renamed when complete, so
// that a failed or abandoned file never stands under its final name; devices
// in place; every failure with its reason.
#include "host/output_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/png_file.h"
#include "support/scratch_folder.h"

namespace {

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch_ = std::make_unique<support::ScratchFolder>("trovak-output");
    folder_ = scratch_->path();
  }
  void TearDown() override { scratch_.reset(); }
  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  // The names in the folder, dot files included.
  std::vector<std::string> names() const { return host::folderNames(folder_); }
  static std::string contents(const std::string& file) {
    std::ifstream stream(file);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
  }
  std::unique_ptr<support::ScratchFolder> scratch_;
  std::string folder_;
};

TEST_F(OutputFileTest, AppearsUnderItsNameOnlyWhenFinished) {
  std::ofstream(path("trace")) << "old";
  chmod(path("trace").c_str(), 0600);
  host::OutputFile file;
  ASSERT_TRUE(file.open(path("trace")));
  ASSERT_TRUE(file.write("new\n", 4));
  EXPECT_EQ(contents(path("trace")), "old");  // still the old file
  ASSERT_EQ(names().size(), 2u);
  EXPECT_EQ(names()[0], ".trace.part-" + std::to_string(getpid()));
  ASSERT_TRUE(file.finish()) << file.error();
  EXPECT_EQ(names(), std::vector<std::string>{"trace"});
  EXPECT_EQ(contents(path("trace")), "new\n");
  struct stat info;
  ASSERT_EQ(stat(path("trace").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // the replaced file's permissions
}

TEST_F(OutputFileTest, ASymbolicLinkKeepsPointingAtTheNewFile) {
  std::ofstream(path("target")) << "old";
  ASSERT_EQ(symlink("target", path("link").c_str()), 0);
  host::OutputFile file;
  ASSERT_TRUE(file.open(path("link")));
  ASSERT_TRUE(file.write("new", 3));
  ASSERT_TRUE(file.finish()) << file.error();
  struct stat info;
  ASSERT_EQ(lstat(path("link").c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  EXPECT_EQ(contents(path("target")), "new");
}

TEST_F(OutputFileTest, AFileNotFinishedLeavesNothing) {
  std::ofstream(path("kept")) << "old";
  {
    host::OutputFile discarded;
    ASSERT_TRUE(discarded.open(path("kept")));
    ASSERT_TRUE(discarded.write("partial", 7));
    discarded.discard();
    host::OutputFile abandoned;
    ASSERT_TRUE(abandoned.open(path("new")));
    ASSERT_TRUE(abandoned.write("partial", 7));
  }
  EXPECT_EQ(names(), std::vector<std::string>{"kept"});
  EXPECT_EQ(contents(path("kept")), "old");
}

TEST_F(OutputFileTest, FailuresCarryTheirReason) {
  host::OutputFile file;
  EXPECT_FALSE(file.open(path("missing/trace")));
  EXPECT_EQ(file.error(), "No such file or directory");
  EXPECT_FALSE(file.open(folder_));
  EXPECT_EQ(file.error(), "Is a directory");
  // A device is written in place; a full one fails when the bytes reach it.
  ASSERT_TRUE(file.open("/dev/full"));
  EXPECT_TRUE(file.write("line\n", 5));  // buffered
  EXPECT_FALSE(file.finish());
  EXPECT_EQ(file.error(), "No space left on device");
  EXPECT_TRUE(names().empty());
}

// Writes past the file size limit fail with EFBIG: a disk that is full for
// this process. SIGXFSZ is ignored, as the signal handlers leave it to the write.
void limitFileSize(rlim_t bytes) {
  std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {bytes, bytes};
  if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::exit(97);
}

TEST_F(OutputFileTest, AWriteThatDoesNotFitLeavesNoFile) {
  EXPECT_EXIT(
      {
        limitFileSize(1000);
        host::OutputFile file;
        if (!file.open(path("trace"))) std::exit(98);
        std::string line(100, 'x');
        int writes = 0;
        while (file.write(line.data(), line.size())) ++writes;
        if (writes < 9 || file.finish()) std::exit(99);
        std::fprintf(stderr, "%s|%zu\n", file.error().c_str(), names().size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^File too large\\|0\n$");
}

TEST_F(OutputFileTest, APngThatDoesNotFitIsReportedOnceAndLeavesNoFile) {
  EXPECT_EXIT(
      {
        limitFileSize(200);
        std::vector<uint32_t> noise(64 * 64);
        uint32_t value = 12345;
        for (uint32_t& pixel : noise) pixel = value = value * 1103515245u + 12345u;
        std::string error;
        if (host::writeRgbPng(path("frame.png"), 64, 64, noise.data(), &error)) std::exit(98);
        // No word from libpng itself: only the reason, and no file at all.
        std::fprintf(stderr, "%s|%zu\n", error.c_str(), names().size());
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "^File too large\\|0\n$");
}

}  // namespace
