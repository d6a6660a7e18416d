// DOS file opening: the lookup DOS habits need, and text-mode translation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "pc/pc.h"
#include "support/scratch_folder.h"
#include "support/test_machine.h"

namespace {

// Opens real files through pc::dosOpen to check how names are matched, how text mode changes the
// bytes, and how reading, stepping back and rewinding combine. SetUp builds a fresh folder tree
// for each test, with names that differ only in case, and root is the prefix for every path in it.
// The helpers write with the host's own calls, so the bytes on disk are exactly those given. The
// last test switches the machine to files held in memory, after which the tree is out of reach.
class DosFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    scratch = std::make_unique<support::ScratchFolder>("trovak-dos");
    root = scratch->path();
    makeFolder("Sub");
    makeFolder("A");
    // Needs a file system that tells case apart; on one that does not, this mkdir fails because A
    // is already there.
    makeFolder("a");
    makeFolder("Folder.asc");
    writeFile("Sub/Scene.asc", "scene");
    writeFile("Tex.dat", "upper");
    writeFile("tex.DAT", "lower");
    writeFile("a/f.txt", "found in a");
  }
  void TearDown() override { scratch.reset(); }
  void makeFolder(const std::string& name) {
    // ASSERT leaves only this helper when it fails, and the caller carries on. It also needs the
    // function to return void.
    ASSERT_EQ(mkdir((root + "/" + name).c_str(), 0777), 0);
  }
  void writeFile(const std::string& name, const std::string& bytes) {
    FILE* file = std::fopen((root + "/" + name).c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  static std::string contents(pc::DosFile& file) {
    std::string text;
    // c stays an int so that -1, the end, differs from every byte; a NUL byte is 0 and does not
    // stop the loop.
    for (int c = file.getc(); c >= 0; c = file.getc()) text += static_cast<char>(c);
    return text;
  }

  pc::TestMachine machine;
  std::unique_ptr<support::ScratchFolder> scratch;
  std::string root;
};

TEST_F(DosFiles, Lookup) {
  struct Case {
    const char* name;      // below the test folder
    const char* expected;  // contents, or nullptr when DOS would not find it
  };
  // For /TEX.DAT neither file matches exactly, and Tex.dat wins because T (0x54) sorts before t
  // (0x74).
  const Case cases[] = {
      {"/Sub/Scene.asc", "scene"},    // exactly as written
      {"/SUB/SCENE.ASC", "scene"},    // any case
      {"\\sub\\scene.asc", "scene"},  // backslashes separate folders
      {"/sub\\Scene.ASC", "scene"},   // both separators
      {"/TEX.DAT", "upper"},          // two matches: the first in byte order
      {"/tex.DAT", "lower"},          // the exact name before the others
      {"/A/F.TXT", "found in a"},     // A holds no such file; a does
      {"/Sub/Missing.asc", nullptr},
      {"/Nowhere/Scene.asc", nullptr},
      {"/folder.ASC", nullptr},  // a folder is not a file
      {"/Sub/", nullptr},
  };
  for (const Case& c : cases) {
    std::string name = root + c.name;
    for (char& ch : name) {
      // A case that starts with a backslash gets root's slashes turned too, so the whole path is
      // in DOS form.
      if (c.name[0] == '\\' && ch == '/') ch = '\\';
    }
    std::unique_ptr<pc::DosFile> file = pc::dosOpen(name.c_str(), true);
    if (c.expected == nullptr) {
      EXPECT_EQ(file, nullptr) << c.name;
    } else {
      ASSERT_NE(file, nullptr) << c.name;
      EXPECT_EQ(contents(*file), c.expected) << c.name;
    }
  }
  EXPECT_EQ(pc::dosOpen("", true), nullptr);
}

TEST_F(DosFiles, TextModeTranslation) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
    std::string binary;
  };
  // The literal is split after \x1A because c and d are hex digits and would join the escape. The
  // explicit lengths keep an embedded NUL from ending the string. Of CR CR LF only the CR right
  // before the LF goes.
  const std::vector<Case> cases = {
      {"crlf", "a\r\nb\r\n", "a\nb\n", "a\r\nb\r\n"},
      {"lone cr kept", "a\rb\n\r", "a\rb\n\r", "a\rb\n\r"},
      {"cr cr lf", "a\r\r\n", "a\r\n", "a\r\r\n"},
      {"ctrl z ends text",
       std::string("ab\x1A"
                   "cd",
                   5),
       "ab",
       std::string("ab\x1A"
                   "cd",
                   5)},
      {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) {
    writeFile(c.name, c.bytes);
    std::string path = root + "/" + c.name;
    auto text = pc::dosOpen(path.c_str(), false);
    auto binary = pc::dosOpen(path.c_str(), true);
    ASSERT_NE(text, nullptr);
    ASSERT_NE(binary, nullptr);
    EXPECT_EQ(contents(*text), c.text) << c.name;
    EXPECT_EQ(contents(*binary), c.binary) << c.name;
  }
}

TEST_F(DosFiles, ReadUngetcAndRewind) {
  writeFile("bytes", "0123456789");
  auto file = pc::dosOpen((root + "/bytes").c_str(), true);
  ASSERT_NE(file, nullptr);
  char buffer[4];
  EXPECT_EQ(file->read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  int c = file->getc();
  EXPECT_EQ(c, '4');
  file->ungetc(c);
  EXPECT_EQ(file->getc(), '4');
  char rest[20];
  // Asks for 20 but gets what is left: 10 bytes less the 4 read and the 1 taken by getc, whose
  // second read only repeated the byte put back.
  EXPECT_EQ(file->read(rest, sizeof rest), 5u);
  EXPECT_TRUE(file->atEnd());
  EXPECT_EQ(file->getc(), -1);
  // Rewinding also leaves the end-of-file state, so getc gives bytes again.
  file->rewind();
  EXPECT_EQ(file->getc(), '0');
  EXPECT_EQ(file->size(), 10u);
}

// The tests' machine can hold the files itself: exact names only, in text
// mode as DOS reads them, and nothing from the host's folders.
TEST_F(DosFiles, FilesHeldByTheTestMachine) {
  machine.useFiles({{"mem.asc", {'a', '\r', '\n', 'b'}}});
  auto text = pc::dosOpen("mem.asc", false);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(contents(*text), "a\nb");
  EXPECT_EQ(pc::dosOpen("MEM.ASC", true), nullptr);
  // SetUp did write Tex.dat under this exact name, so the null shows that the host's folders are
  // no longer searched.
  EXPECT_EQ(pc::dosOpen((root + "/Tex.dat").c_str(), true), nullptr);
}

}  // namespace
