// Build-time generator of the VGA's character generator: reads console fonts
// (gzipped PSF version 1 with a Unicode table), picks the glyph of each code
// page 437 character through its Unicode code point, and writes them as C++
// arrays, so that the program needs no font file when it runs.
//
//   make_vga_font OUT.cpp NAME:ROWS:FONT.psf.gz...
//
// Each NAME:ROWS:FONT gives an array `const uint8_t NAME[256][ROWS]` in
// namespace pc. ROWS may be fewer than the font's glyph height when every
// further row only repeats the last kept one or is blank (a 9-row font that
// is an 8-row one with its line-drawing characters stretched down).
#include <iconv.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Font {
  int height = 0;
  std::vector<uint8_t> glyphs;          // height bytes a glyph
  std::map<uint32_t, int> glyphOfCode;  // Unicode code point to glyph index
};

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make_vga_font: %s\n", message.c_str());
  std::exit(1);
}

std::vector<uint8_t> readGzip(const std::string& path) {
  gzFile file = gzopen(path.c_str(), "rb");
  if (file == nullptr) fail("cannot open " + path);
  std::vector<uint8_t> bytes;
  uint8_t buffer[16384];
  int count;
  while ((count = gzread(file, buffer, sizeof buffer)) > 0)
    bytes.insert(bytes.end(), buffer, buffer + count);
  bool failed = count < 0;
  gzclose(file);
  if (failed) fail("cannot read " + path);
  return bytes;
}

// PSF version 1: magic 36 04, mode (bit 0: 512 glyphs, bit 1: Unicode table,
// bit 2: table with sequences), glyph height; the glyphs, one byte a row; then
// for each glyph its code points (16-bit little-endian), ended by FFFF, with
// combining sequences after FFFE.
Font readPsf1(const std::string& path) {
  std::vector<uint8_t> bytes = readGzip(path);
  if (bytes.size() < 4 || bytes[0] != 0x36 || bytes[1] != 0x04) fail(path + " is not a PSF 1 font");
  const uint8_t mode = bytes[2];
  Font font;
  font.height = bytes[3];
  const size_t count = (mode & 0x01) != 0 ? 512 : 256;
  const size_t glyphBytes = count * font.height;
  if ((mode & 0x06) == 0) fail(path + " has no Unicode table");
  if (font.height == 0 || bytes.size() < 4 + glyphBytes) fail(path + " is cut short");
  font.glyphs.assign(bytes.begin() + 4, bytes.begin() + 4 + glyphBytes);

  size_t at = 4 + glyphBytes;
  int glyph = 0;
  bool inSequence = false;
  while (at + 1 < bytes.size() && glyph < static_cast<int>(count)) {
    const uint32_t code = bytes[at] | (bytes[at + 1] << 8);
    at += 2;
    if (code == 0xFFFF) {
      ++glyph;
      inSequence = false;
    } else if (code == 0xFFFE) {
      inSequence = true;
    } else if (!inSequence) {
      font.glyphOfCode.emplace(code, glyph);  // the first glyph named for a code wins
    }
  }
  return font;
}

// The Unicode code point of each code page 437 character. Below 0x20 and at
// 0x7F the PC shows pictures, not control codes, which iconv does not know;
// 0x00 is left blank.
std::vector<uint32_t> codePage437() {
  static const uint32_t kPictures[32] = {
      0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9,
      0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7,
      0x25AC, 0x21A8, 0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  std::vector<uint32_t> codes(256);
  for (int c = 0; c < 32; ++c) codes[c] = kPictures[c];
  codes[0x7F] = 0x2302;
  iconv_t convert = iconv_open("UTF-32LE", "CP437");
  if (convert == reinterpret_cast<iconv_t>(-1)) fail("iconv knows no CP437");
  for (int c = 0x20; c < 256; ++c) {
    if (c == 0x7F) continue;
    char in = static_cast<char>(c);
    uint8_t out[4] = {};
    char* inPointer = &in;
    char* outPointer = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof out;
    if (iconv(convert, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1) ||
        outLeft != 0) {
      fail("iconv cannot convert a CP437 character");
    }
    codes[c] = out[0] | (out[1] << 8) | (out[2] << 16) | (uint32_t{out[3]} << 24);
  }
  iconv_close(convert);
  return codes;
}

// The 256 glyphs of code page 437, rows of each glyph.
std::vector<uint8_t> glyphsFor(const Font& font, int rows, const std::string& path) {
  if (rows <= 0 || rows > font.height) fail(path + ": wrong row count");
  const std::vector<uint32_t> codes = codePage437();
  std::vector<uint8_t> out(256 * static_cast<size_t>(rows), 0);
  std::ostringstream missing;
  for (int c = 1; c < 256; ++c) {
    auto found = font.glyphOfCode.find(codes[c]);
    if (found == font.glyphOfCode.end()) {
      missing << " " << std::hex << c;
      continue;
    }
    const uint8_t* glyph = &font.glyphs[static_cast<size_t>(found->second) * font.height];
    for (int row = rows; row < font.height; ++row) {
      if (glyph[row] != 0 && glyph[row] != glyph[rows - 1]) {
        fail(path + ": glyph " + std::to_string(c) + " has more than " + std::to_string(rows) +
             " rows");
      }
    }
    for (int row = 0; row < rows; ++row) out[static_cast<size_t>(c) * rows + row] = glyph[row];
  }
  if (!missing.str().empty()) fail(path + " lacks code page 437 characters:" + missing.str());
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) fail("usage: make_vga_font OUT.cpp NAME:ROWS:FONT.psf.gz...");
  std::ostringstream text;
  text << "// Made by make_vga_font at build time; do not edit.\n"
       << "#include \"pc/vga_font.h\"\n\nnamespace pc {\n";
  for (int i = 2; i < argc; ++i) {
    const std::string fontArgument = argv[i];
    const size_t first = fontArgument.find(':');
    const size_t second = first == std::string::npos ? first : fontArgument.find(':', first + 1);
    if (second == std::string::npos) fail("not NAME:ROWS:FONT: " + fontArgument);
    const std::string name = fontArgument.substr(0, first);
    const int rows = std::atoi(fontArgument.substr(first + 1, second - first - 1).c_str());
    const std::string path = fontArgument.substr(second + 1);
    const std::vector<uint8_t> glyphs = glyphsFor(readPsf1(path), rows, path);
    text << "\n// From " << path << ".\nconst uint8_t " << name << "[256][" << rows << "] = {\n";
    for (int c = 0; c < 256; ++c) {
      text << "    {";
      for (int row = 0; row < rows; ++row) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", glyphs[static_cast<size_t>(c) * rows + row]);
        text << (row == 0 ? "" : ", ") << hex;
      }
      text << "},\n";
    }
    text << "};\n";
  }
  text << "\n}  // namespace pc\n";

  const std::string out = argv[1];
  std::ofstream file(out, std::ios::binary);
  file << text.str();
  if (!file.flush()) fail("cannot write " + out);
  return 0;
}
