// DOS files read a block at a time: the bytes a program reads do not depend on
// where the host's reads end, and reading a fixed amount reads only that far.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host_file_fakes.h"
#include "pc/pc.h"

namespace {

std::string contents(pc::DosFile& file) {
  std::string text;
  for (int c = file.getc(); c >= 0; c = file.getc()) text += static_cast<char>(c);
  return text;
}

// The host's reads end after 1, 2, 3, 5 or 8 bytes, or where the file's own
// blocks end.
const size_t kChunks[] = {1, 2, 3, 5, 8, size_t{1} << 30};

TEST(DosFileBlocks, TextAndBinaryReadTheSameWhereverTheHostsReadsEnd) {
  const std::string block(64 * 1024, 'b');
  const std::vector<std::string> cases = {
      "a\r\nb\r\n",
      "\r\n\r\n\r\n",
      "a\r\r\nb\r\r\r\n",
      "lone\rcr\r",
      "\r",
      std::string("ab\x1A"
                  "cd\r\n",
                  7),
      std::string("a\r\x1A\n", 4),
      std::string("\x1A", 1),
      std::string("n\0l\r\0\n", 6),
      "",
      // CR LF, a lone CR and Ctrl+Z across the end of the first 64 KB block.
      block.substr(1) + "\r\nx",
      block.substr(1) + "\rx\r",
      block + "\r\n" + block + "\r\r\n",
      block.substr(2) + "\r\x1A" + "after",
  };
  for (const std::string& bytes : cases) {
    for (size_t chunk : kChunks) {
      const std::string label = std::to_string(bytes.size()) + " bytes, chunk " +
                                std::to_string(chunk) + ": " + bytes.substr(0, 12);
      auto text = fakes::chunkedDosFile(bytes, chunk, true);
      EXPECT_EQ(contents(*text), fakes::dosText(bytes)) << label;
      EXPECT_EQ(text->getc(), -1) << label;
      EXPECT_TRUE(text->atEnd()) << label;
      EXPECT_EQ(text->size(), bytes.size()) << label;
      auto binary = fakes::chunkedDosFile(bytes, chunk, false);
      EXPECT_EQ(contents(*binary), bytes) << label;
      // read gives the same bytes as getc, in any mix.
      auto mixed = fakes::chunkedDosFile(bytes, chunk, true);
      std::string got;
      char piece[7];
      for (int c = mixed->getc(); c >= 0; c = mixed->getc()) {
        got += static_cast<char>(c);
        got.append(piece, mixed->read(piece, sizeof piece));
      }
      EXPECT_EQ(got, fakes::dosText(bytes)) << label;
    }
  }
}

// offset counts the bytes read as read (a text file's CR LF as one), over
// the ends of blocks, with bytes stepped back over, by getc and read alike.
TEST(DosFileBlocks, OffsetCountsTheBytesReadSoFar) {
  const std::string block(64 * 1024, 'b');
  const std::vector<std::string> cases = {"a\r\nb\r\n", "lone\rcr\r", "",
                                          block.substr(1) + "\r\nx" + block + "\r\r\n"};
  for (const std::string& bytes : cases) {
    for (size_t chunk : kChunks) {
      for (const bool text : {true, false}) {
        const std::string label = std::to_string(bytes.size()) + " bytes, chunk " +
                                  std::to_string(chunk) + (text ? " text" : " binary");
        auto file = fakes::chunkedDosFile(bytes, chunk, text);
        EXPECT_EQ(file->offset(), 0u) << label;
        uint64_t count = 0;
        char piece[5];
        for (int round = 0;; ++round) {
          if (round % 3 == 2) {
            const size_t got = file->read(piece, sizeof piece);
            if (got == 0) break;
            count += got;
          } else {
            const int c = file->getc();
            if (c < 0) break;
            ++count;
            if (round % 7 == 0) {
              file->ungetc(c);
              EXPECT_EQ(file->offset(), count - 1) << label;
              file->getc();
            }
          }
          ASSERT_EQ(file->offset(), count) << label;
        }
        EXPECT_EQ(count, text ? fakes::dosText(bytes).size() : bytes.size()) << label;
        file->rewind();
        EXPECT_EQ(file->offset(), 0u) << label;
      }
    }
  }
}

TEST(DosFileBlocks, UngetcStepsBackOverTheEndsOfBlocks) {
  std::string bytes;
  for (int i = 0; i < 100; ++i) bytes += static_cast<char>('!' + i % 90);
  for (size_t chunk : kChunks) {
    auto file = fakes::chunkedDosFile(bytes, chunk, true);
    std::vector<int> read;
    for (int i = 0; i < 40; ++i) read.push_back(file->getc());
    for (size_t back = 0; back < pc::DosFile::kUngetDepth; ++back) file->ungetc(read[39 - back]);
    EXPECT_EQ(file->getc(), bytes[40 - pc::DosFile::kUngetDepth]) << chunk;
    EXPECT_EQ(contents(*file), bytes.substr(41 - pc::DosFile::kUngetDepth)) << chunk;
    file->ungetc(-1);  // the end of the file is not a byte to step back over
    EXPECT_EQ(file->getc(), -1) << chunk;
  }
}

TEST(DosFileBlocks, RewindReadsTheTextAgainFromItsStart) {
  const std::string bytes = "one\r\ntwo\r\r\nthree\r";
  for (size_t chunk : kChunks) {
    auto file = fakes::chunkedDosFile(bytes, chunk, true);
    for (int i = 0; i < 9; ++i) file->getc();
    file->rewind();
    EXPECT_EQ(contents(*file), fakes::dosText(bytes)) << chunk;
    file->rewind();
    EXPECT_EQ(contents(*file), fakes::dosText(bytes)) << chunk;
  }
}

TEST(DosFileBlocks, AFixedReadAsksTheHostForThoseBytesOnly) {
  uint64_t handedOut = 0;
  const uint64_t size = uint64_t{200} << 20;
  pc::DosFile file(std::make_unique<fakes::PatternFile>(size, &handedOut), false);
  EXPECT_EQ(file.size(), size);
  EXPECT_EQ(handedOut, 0u);  // opening reads nothing
  std::vector<uint8_t> table(33 * 256);
  ASSERT_EQ(file.read(table.data(), table.size()), table.size());
  EXPECT_EQ(handedOut, table.size());
  for (size_t i = 0; i < table.size(); ++i) ASSERT_EQ(table[i], i % 251) << i;
}

}  // namespace
