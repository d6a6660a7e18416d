// The fast reads of the scene files against the straightforward ones: the
// same values, the same words, the same text left unread, whatever the input
// and wherever the file's blocks end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "formats/plain_scan.h"
#include "formats/text_scan.h"
#include "pc/host_file_fakes.h"
#include "reader_fixture.h"
#include "scene/face.h"
#include "scene/mesh_object.h"
#include "scene/scene_point.h"

namespace formats_test {
namespace {

// The steps a script is made of. doRead carries out each in a fast and a straightforward way,
// except Getc, which takes one byte directly in both and so shows where the read before it
// stopped.
enum class Read { Int, Float, Label, Word, FindVertex, PassFace, PastA, UntilQuote, Line, Getc };

// Writes the float's bit pattern as a decimal number, so that comparing texts compares floats
// exactly: 1.0 becomes 1065353216, while 0.0 and -0.0 become 0 and 2147483648 although == calls
// them equal. A NaN equals itself here if its bits agree.
std::string hexFloat(float value) {
  uint32_t bits;
  // Copying the bytes is the permitted way to look at a float's bits; reading it through a
  // uint32_t pointer would break the aliasing rules.
  std::memcpy(&bits, &value, sizeof bits);
  return std::to_string(bits);
}

// One read, the fast way or the straightforward way, as text.
std::string doRead(pc::DosFile& file, Read read, bool fast) {
  std::string word;
  // Each result begins with a letter for its kind of read, followed by the value or by whether
  // something was found, so a mismatch in a long record can be traced to its read.
  switch (read) {
    case Read::Int:
      return "i" + std::to_string(fast ? readInt(file) : plain::readInt(file));
    case Read::Float:
      return "f" + hexFloat(fast ? readFloat(file) : plain::readFloat(file));
    case Read::Label:
      // The labelled read must equal two plain steps: pass everything up to the colon, then read a
      // float. For "X: 1.5" both give 1.5.
      if (fast) return "l" + hexFloat(readLabelledValue(file));
      plain::skipPast(file, ':');
      return "l" + hexFloat(plain::readFloat(file));
    case Read::Word:
      if (fast) {
        // WordStart holds at most kKept characters of the word, but its length must be that of the
        // whole word. The plain side therefore reports the full size and cuts only the text.
        WordStart start;
        const bool found = scanWord(file, start);
        return "w" + std::to_string(found) + std::to_string(start.length) + start.text;
      } else {
        const bool found = plain::readWord(file, word);
        return "w" + std::to_string(found) + std::to_string(word.size()) +
               word.substr(0, WordStart::kKept);
      }
    case Read::FindVertex: {
      // The word is part of the result, so the characters after the keyword are compared too, as
      // in "VertexVertex".
      const bool found = fast ? findWordStarting(file, "Vertex", word)
                              : plain::findWordStarting(file, "Vertex", word);
      return "v" + std::to_string(found) + word;
    }
    case Read::PassFace:
      // passWordStarting hands back no word, so only the found flag can be compared and the plain
      // version's word is dropped.
      return "p" + std::to_string(fast ? passWordStarting(file, "Face")
                                       : plain::findWordStarting(file, "Face", word));
    case Read::PastA:
      return "a" + std::to_string(fast ? skipPast(file, 'A') : plain::skipPast(file, 'A'));
    case Read::UntilQuote: {
      const bool found = fast ? readUntil(file, '"', word) : plain::readUntil(file, '"', word);
      return "q" + std::to_string(found) + word;
    }
    case Read::Line:
      // Neither way's result is recorded. A difference shows up in the next byte and in the reads
      // that follow.
      if (fast) {
        skipLine(file);
      } else {
        plain::skipPast(file, '\n');
      }
      return "n";
    case Read::Getc:
      return "c" + std::to_string(file.getc());
  }
  return "";
}

// The reads of script in turn, again and again until the file ends, each
// with the byte that follows it.
std::string transcript(pc::DosFile& file, const std::vector<Read>& script, bool fast) {
  std::string record;
  // The step limit ends the loop even when a script stops making progress on some input; what is
  // then unread still goes into the record.
  for (int step = 0; step < 300 && !file.atEnd(); ++step) {
    record += doRead(file, script[step % script.size()], fast);
    // Reading a byte and putting it back records the file's position after every step without
    // moving it, so the first read that stops in the wrong place is the one that shows.
    const int next = file.getc();
    file.ungetc(next);
    record += '|';
    record += std::to_string(next);
    record += ' ';
  }
  // The unread remainder closes the record, so two transcripts are equal only if both ways
  // consumed the same text.
  return record + "rest:" + restOf(file);
}

// The scripts mix kinds of read so that each starts where a different one stopped. Some follow the
// shape of scene lines: on "Face 0: A:0" the PassFace script passes the keyword, reads 0, takes
// the colon as a word, skips past the A, takes its colon with Getc and reads the corner number.
// The others meet input they were not made for, which must come out alike as well.
const std::vector<std::vector<Read>> kScripts = {
    {Read::Float, Read::Getc},
    {Read::Int, Read::Getc},
    {Read::Label, Read::Word},
    {Read::Float, Read::Word},
    {Read::Int, Read::Float, Read::Getc, Read::Getc},
    {Read::Word},
    {Read::FindVertex, Read::Int, Read::Word, Read::Label, Read::Label, Read::Label},
    {Read::PassFace, Read::Int, Read::Word, Read::PastA, Read::Getc, Read::Int},
    {Read::UntilQuote, Read::Float, Read::Getc},
    {Read::Line, Read::Float, Read::Int, Read::Getc},
};

// Inputs chosen for the places where a number, word or label may end or fail. Where a digit
// follows \x1A, the literal is split in two, because a hexadecimal escape takes in every hex digit
// after it and "\x1A2" would be read as one character.
const std::vector<std::string> kPieces = {
    // Signs, points and exponents, and what stops them.
    "1",
    "-1",
    "+1",
    "+-1",
    "-+1",
    "--1",
    "1.5",
    ".5",
    "5.",
    ".",
    "-.",
    "+.",
    "-.5",
    "+.5e1",
    "1e5",
    "1E5",
    "1e+5",
    "1e-5",
    "1e",
    "1e+",
    "1e-",
    "1ex",
    "1e+x",
    "1.e3",
    ".e3",
    "e3",
    "1..2",
    "1e0000000000000000000010",
    "1.5E-0003y",
    "3.25Y:",
    // Huge, tiny, halfway and long numbers.
    "1e999",
    "-1e999",
    "1e-999",
    "1e-46",
    "1e-45",
    "1.4e-45",
    "7e-46",
    "1e-38",
    "1.17549435e-38",
    "3.4028235e38",
    "3.4028236e38",
    "340282356779733661637539395458142568448",
    "0.000000000000000000000000000000000000000000001401298464324817",
    "16777217",
    "16777217.0",
    "1.6777217e7",
    "-33554435",
    "16777219",
    "0.1",
    "0.30000001192092896",
    "9007199254740993",
    "123456789012345678901234567890",
    "00000000000000000000000001.5",
    "1.00000005960464477539",
    "1e22",
    "1e23",
    "9999999999999999999e22",
    "1e-22",
    "1e-23",
    "-0",
    "-0.0",
    "+0",
    "0e0",
    "-220.000000",
    "80.000000",
    "0.986814",
    // Words that are not numbers.
    "nan",
    "inf",
    "-inf",
    "NaN",
    "infinity",
    "0x1p3",
    "1,5",
    "1_000",
    "x",
    // Integers at the 32-bit limits.
    "2147483647",
    "2147483648",
    "-2147483648",
    "-2147483649",
    "4294967296",
    "4294967297",
    "99999999999999999999",
    "65539",
    "007",
    // Words, labels and keywords.
    "Tri-mesh,",
    "Vertex list:\n Vertex 0:  X: 1 Y: 2 Z: 3\n",
    "Vertex 7:X:1Y:2Z:3",
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\nSmoothing:  1\n",
    "xFace Face3",
    "FaceFace",
    "VertexVertex",
    "Vertices",
    std::string(80, 'w'),
    "Vertex" + std::string(300, 'v'),
    "Position:X:1",
    "X" + std::string(200, 'L') + ":5",
    "X\n:\n1.5",
    "Y:\r\n-2",
    "Material:\"Red brick\"\n",
    "\"open",
    "\"\"",
    "A",
    "A:",
    "A:-",
    // Line ends and Ctrl+Z.
    "1.5\r\n2.5\r\n",
    "1\x1A"
    "2",
    "Vertex\r\n0:\r\nX:\r\n1",
    "1.\r\n5",
    "1e\r\n5",
    "12\x1A"
    "34",
    "\r\n\r\n",
    "a\rb",
    "\t\v\f \r\n",
};

// Each piece alone, after a label, and between other text.
std::vector<std::string> inputs() {
  std::vector<std::string> all;
  for (const std::string& piece : kPieces) {
    all.push_back(piece);
    all.push_back("X: " + piece);
    // The piece appears three times, followed by a space, by a carriage return and by a space
    // again, so its end is tested before different characters. For "1e" this gives "Vertex 1e
    // A:1e", a CR LF, then "1e Face 9".
    all.push_back("Vertex " + piece + " A:" + piece + "\r\n" + piece + " Face 9");
  }
  return all;
}

// Block sizes for the chunked files. Size 1 puts a block end after every byte, the small sizes
// move the ends through the middle of numbers and words, and the last is larger than any input, so
// everything fits in one block.
const size_t kChunks[] = {1, 2, 3, 5, 8, size_t{1} << 30};

TEST(ScanDifferential, FastReadsMatchTheStraightforwardOnes) {
  // This test has no fixture, so it keeps a test machine of its own alive for as long as it uses
  // files.
  pc::TestMachine machine;
  for (const std::string& input : inputs()) {
    // Files built in memory are given text already converted by dosText, while chunkedDosFile
    // takes the raw input. Both must lead to the same transcript.
    const std::string text = fakes::dosText(input);
    for (size_t s = 0; s < kScripts.size(); ++s) {
      pc::DosFile reference = textFile(text);
      // The plain reads run once per script and set the expectation for seven fast runs: one on
      // the whole text and one for each of the six block sizes.
      const std::string expected = transcript(reference, kScripts[s], false);
      // A transcript uses up its file, so every run needs a new one.
      pc::DosFile whole = textFile(text);
      ASSERT_EQ(transcript(whole, kScripts[s], true), expected) << "script " << s << ": " << input;
      for (size_t chunk : kChunks) {
        auto file = fakes::chunkedDosFile(input, chunk, true);
        ASSERT_EQ(transcript(*file, kScripts[s], true), expected)
            << "script " << s << ", chunk " << chunk << ": " << input;
      }
    }
  }
}

// Random numbers, many of them near the halfway points between floats.
TEST(ScanDifferential, FloatsRoundAsStrtofDoes) {
  pc::TestMachine machine;
  // The fixed seed repeats the same numbers on every run with the same library, so a failure can
  // be reproduced.
  std::mt19937_64 random(20261222);
  std::uniform_int_distribution<uint32_t> anyBits;
  std::uniform_int_distribution<int> digits(1, 21);
  std::uniform_int_distribution<int> exponent(-50, 45);
  char text[96];
  for (int i = 0; i < 30000; ++i) {
    // The four kinds of number take turns, 7500 of each.
    switch (i % 4) {
      case 0: {  // halfway between a float and the next, written to a few digits
        float f;
        // The mask clears the sign bit and the lowest exponent bit. The exponent field can then be
        // at most 254, never 255, which rules out infinities and NaNs.
        const uint32_t bits = anyBits(random) & 0x7F7FFFFF;
        std::memcpy(&f, &bits, sizeof f);
        // A double holds the midpoint of two neighbouring floats exactly. For 1.0 and the float
        // after it, the midpoint is about 1.0000000596.
        const double middle = (static_cast<double>(f) + std::nextafter(f, INFINITY)) / 2;
        // With 1 to 21 significant digits the midpoint is rounded when written, so the text may
        // fall just above it, just below it or on it. Those are the cases where careless rounding
        // picks the wrong float.
        std::snprintf(text, sizeof text, "%.*e", digits(random) - 1, middle);
        break;
      }
      case 1:  // fixed point as scenes are written
        // Values between about -2147483.648 and 2147483.647, written with 0 to 9 decimals.
        std::snprintf(text, sizeof text, "%.*f", digits(random) % 10,
                      static_cast<double>(static_cast<int32_t>(anyBits(random))) / 1000.0);
        break;
      case 2: {  // a digit string with an exponent
        // The digits are split around the point: five digits give two before it and three after. A
        // single digit gives none before, as in ".7e12", so numbers that start with the point
        // occur too. Exponents from -50 to 45 reach past both ends of the float range.
        std::string mantissa;
        const int count = digits(random);
        for (int k = 0; k < count; ++k) mantissa += static_cast<char>('0' + anyBits(random) % 10);
        std::snprintf(text, sizeof text, "%s.%se%d", mantissa.substr(0, count / 2).c_str(),
                      mantissa.substr(count / 2).c_str(), exponent(random));
        break;
      }
      default: {  // an integer at or near a float's halfway point
        // base lies from 2^24 up to 2^25 - 1, and the printed integer is twice that, give or take
        // one. Floats there are mostly 4 apart, so an odd base doubled is a halfway point:
        // 16777217 gives 33554434, midway between 33554432 and 33554436. The neighbours one off
        // must round to the nearer side.
        const uint32_t base = (anyBits(random) % (1u << 24)) | (1u << 24);
        std::snprintf(text, sizeof text, "%u%s", base * 2 + 1 - (anyBits(random) % 3),
                      anyBits(random) % 2 ? ".0" : "");
        break;
      }
    }
    // The added space ends the number and has to be still unread afterwards, which the last check
    // confirms.
    pc::DosFile fast = textFile(std::string(text) + " ");
    const float value = readFloat(fast);
    const float expected = std::strtof(text, nullptr);
    ASSERT_EQ(hexFloat(value), hexFloat(expected)) << text;
    ASSERT_EQ(restOf(fast), " ") << text;
  }
}

// Reads a whole scene and turns it into one text, so that two reads can be compared with a single
// string comparison.
class SceneDifferential : public ReaderTest {
 protected:
  // Everything a read scene holds, as text.
  static std::string describe(const SceneRead& read) {
    std::string text = "status " + std::to_string(read.status) + " mode " +
                       std::to_string(read.mode) + "\n" + read.output;
    // When the reader ended the program, the comparison stops at status, mode and output; the
    // partly read scene is not walked.
    if (read.status != -1) return text;
    auto point = [&text](const ScenePoint& p) {
      for (float v : {p.world.x, p.world.y, p.world.z, p.local.x, p.local.y, p.local.z, p.normal.x,
                      p.normal.y, p.normal.z})
        text += hexFloat(v) + " ";
      text += std::to_string(p.texU) + " " + std::to_string(p.texV) + " " +
              std::to_string(p.normalCount) + "\n";
    };
    for (const ScenePoint* light : read.scene->lights) point(*light);
    for (const MeshObject* object : read.scene->objects) {
      text += "object " + std::to_string(object->baseMode) + "\n";
      std::map<const ScenePoint*, size_t> index;
      for (const ScenePoint* vertex : object->vertices) {
        // Vertices are numbered by position, because their addresses differ from one read to the
        // next. Since C++17 the right side of an assignment is evaluated first, so size() is taken
        // before the new key is added and the first vertex gets 0.
        index[vertex] = index.size();
        point(*vertex);
      }
      for (const Face* face : object->faces) {
        text += std::to_string(index[face->vertexA]) + " " + std::to_string(index[face->vertexB]) +
                " " + std::to_string(index[face->vertexC]) + " " +
                std::to_string(face->texture != nullptr) + "\n";
      }
      for (const ScenePoint* normal : object->normalPoints) point(*normal);
    }
    return text;
  }
  // SetUp runs once per test but this runs many times within one, so it repeats the same reset
  // before each read. Otherwise objects, materials or a changed scratchPoint from the previous
  // scene could affect the next.
  std::string readWith(std::unique_ptr<pc::DosFile> file, int16_t mode) {
    releaseSceneModel();
    releaseMaterialTable();
    scratchPoint = newScenePoint(0.0f, 0.0f, 1.0f);
    // Discards whatever was printed earlier, so the description holds only the output of this
    // read.
    newOutput();
    // Opened anew each time, so every read starts with the list at its beginning. readSceneFrom
    // passes it on only in mode 9.
    std::unique_ptr<pc::DosFile> materials = pc::dosOpen("formats/fixtures/textures.dat", false);
    return describe(readSceneFrom(*file, mode, materials.get()));
  }
};

// Whole scenes: vertex and face lines read at once from the read-ahead, or
// piece by piece where the host's reads end every byte or few.
TEST_F(SceneDifferential, ScenesReadTheSameWhereverTheBlocksEnd) {
  std::vector<std::string> scenes;
  for (const char* name :
       {"formats/fixtures/cube.asc", "formats/fixtures/mapped_quad.asc",
        "formats/fixtures/lights_cameras.asc", "../samples/scene.asc", "../samples/textured.asc"}) {
    std::unique_ptr<pc::DosFile> file = pc::dosOpen(name, true);
    ASSERT_NE(file, nullptr) << name;
    std::string bytes;
    for (int c = file->getc(); c >= 0; c = file->getc()) bytes += static_cast<char>(c);
    scenes.push_back(bytes);
    // The same with CR LF line ends, and cut short in the middle.
    std::string crlf;
    // Every line feed becomes CR LF and other bytes stay as they are.
    for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    scenes.push_back(crlf);
    // Cutting the text can leave a list or a line incomplete, so error messages and exit status
    // are compared as well as finished scenes.
    scenes.push_back(bytes.substr(0, bytes.size() / 2));
    // Here a Ctrl+Z follows the first three quarters, with the complete scene behind it, so the
    // mark has to be treated alike wherever it falls within a block.
    scenes.push_back(bytes.substr(0, bytes.size() * 3 / 4) + "\x1A" + bytes);
  }
  // The header announces three vertices, two faces and mapping. Some of the texts below keep that
  // promise in unusual spacing, while others, such as the one with a single vertex line, run out
  // early.
  const std::string header = "Tri-mesh, Vertices: 3 Faces: 2\nMapped\nVertex list:\n";
  for (const char* lines : {
           "Vertex 0:X:1Y:2Z:3 U:0.5 V:0.25\nVertex 1: X:1e3 Y:-.5 Z:+7\n"
           "Vertex 2:  X: 4 Y: 5 Z: 6\nFace list:\nFace 0: A:0 B:1 C:2\nMaterial:\"Blue\"\n"
           "Face 1: A:2B:1C:0 AB:1\nMaterial:\"Nowhere\"\n",
           "Vertex 0:\n X:\n 1\n Y:\n 2\n Z:\n 3\nVertex1 :X:4:5:6\nVertex 2 :: 7 8 9\n"
           "Face list:\nFace 0:A:0B:1C:2\nFace 1 : A : 1 B : 2 C :",
           "Vertex 0: X:1 Y:2 Z:3\nFace list:\nFace 0: A:0 B:1 C:",
           // The word after a line's number is passed over, whatever it holds.
           "Vertex 0 X:9 X:1 Y:2 Z:3 U:.5 V:.25\nVertex 1 Z:8 X:4 Y:5 Z:6 U:1 V:0\n"
           "Vertex 2\tA:7\tX:7 Y:8 Z:9 U:0 V:1\nFace list:\nFace 0 A:2 A:0 B:1 C:2\n"
           "Material:\"Blue\"\nFace 1 B:0 A:2 B:1 C:0\nMaterial:\"Blue\"\n",
           "Vertex 0: X:1e Y:1e+ Z:-\nVertex 1: X:nan Y:inf Z:.\nVertex 2: X:1.5e-99 Y:9e99 Z:0\n"
           "Face list:\nFace 0: A:-0 B:+1 C:65538\nFace 1: A:0 B:1 C:2",
       }) {
    scenes.push_back(header + lines);
  }
  for (const std::string& scene : scenes) {
    for (int16_t mode : {3, 9}) {
      // The expectation comes from the same reader with the scene in one block. This test
      // therefore checks that block ends make no difference; the comparison with the plain reads
      // is made in the tests above.
      const std::string expected =
          readWith(fakes::chunkedDosFile(scene, size_t{1} << 30, true), mode);
      for (size_t chunk : {1, 3, 7}) {
        ASSERT_EQ(readWith(fakes::chunkedDosFile(scene, chunk, true), mode), expected)
            << "mode " << mode << ", chunk " << chunk << ":\n"
            << scene.substr(0, 200);
      }
    }
  }
}

}  // namespace
}  // namespace formats_test
