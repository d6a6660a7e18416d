// Palettes by shading mode, phong.pal, the DAC upload and the LiteTable file.
#include <cstring>

#include "display_fixture.h"
#include "pc/pc.h"

namespace {

using PaletteTest = DisplayTest;

// Copies the three bytes at 3 * index, so index must lie in 0 to 255. Returning an array by value
// lets the assertions compare a whole colour at once and print it on failure.
std::array<uint8_t, 3> entry(const uint8_t* palette, int index) {
  return {palette[3 * index], palette[3 * index + 1], palette[3 * index + 2]};
}

// Each builder runs on a fresh machine in one VGA and one SuperVGA mode, so the ramp and its
// upload are checked for both kinds of mode.
TEST_F(PaletteTest, RampsHoldEachLevelOnFourEntriesAndReachTheDac) {
  struct Case {
    const char* name;
    void (*build)();
    bool grey;
  };
  for (int16_t mode : {kModeVga, kModeSvga640}) {
    for (const Case& c :
         {Case{"grey", makeGreyPalette, true}, Case{"red", makeRedPalette, false}}) {
      pc::TestMachine& fresh = restart();
      // Set after restart(), which puts the display state back to its program-start values.
      Display.VideoMode = mode;
      c.build();
      for (int i = 0; i < 256; ++i) {
        // Integer division keeps the level within six bits: entries 0 to 3 give 0, and entries 252
        // to 255 give 63.
        const uint8_t level = static_cast<uint8_t>(i / 4);
        // Entry 100 has level 25, so the grey ramp must hold 25, 25, 25 and the red ramp 25, 0, 0.
        const std::array<uint8_t, 3> expected{level, c.grey ? level : uint8_t{0},
                                              c.grey ? level : uint8_t{0}};
        ASSERT_EQ(entry(CurrentPalette, i), expected) << c.name << " entry " << i;
      }
      EXPECT_EQ(entry(CurrentPalette, 3), (std::array<uint8_t, 3>{0, 0, 0}));
      EXPECT_EQ(entry(CurrentPalette, 252)[0], 63);
      EXPECT_EQ(entry(CurrentPalette, 255)[2], c.grey ? 63 : 0);
      EXPECT_TRUE(std::equal(CurrentPalette, CurrentPalette + 768, fresh.dac())) << c.name;
      EXPECT_TRUE(traced("dac 256")) << c.name << " mode " << mode;
    }
  }
}

TEST_F(PaletteTest, DacPortsTakeTheWholePalette) {
  uint8_t entries[768];
  // Since 7 and 64 share no factor, all 64 levels occur before the pattern repeats, and
  // neighbouring bytes differ. A shifted or swapped component would therefore show up.
  for (int i = 0; i < 768; ++i) entries[i] = static_cast<uint8_t>((i * 7) % 64);
  writeDacPalette(entries);
  EXPECT_TRUE(std::equal(entries, entries + 768, machine().dac()));
  EXPECT_TRUE(traced("dac 256"));
}

// The start of a phong.pal file, three header lines, before the values.
const char kHeader[] = "JASC-PAL\n0100\n256\n";

// Each value is divided by four with an arithmetic shift: 255 gives 63, 3 gives 0, and -4 gives
// -1, stored as 0xFF. Only the leading entries listed in a case are compared.
TEST_F(PaletteTest, PhongPaletteValuesAreQuarteredAfterThreeHeaderPieces) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<uint8_t> expected;  // the leading entries of CurrentPalette
  };
  // A header piece holds at most 79 characters. These 100 split into 79, then 21 with the line
  // break, while the 79 below fill one piece and leave their line break to be a piece of its own.
  const std::string longLine(100, 'x');
  const std::string line79(79, 'y');
  const Case cases[] = {
      {"examples", std::string(kHeader) + "255 4 3\r\n0 -4 252\n", {63, 1, 0, 0, 0xFF, 63}},
      {"line breaks play no part", std::string(kHeader) + "8\n\n 12\t16", {2, 3, 4}},
      // 100 characters: two pieces of the three, so the third header is "h\n".
      {"long header line", longLine + "\nh\n40 44\n", {10, 11}},
      // 79 characters: the piece ends before the line break, which is the next piece.
      {"79-character header line", line79 + "\nh\n12 16 20\n", {3, 4, 5}},
      {"stops at a bad value", std::string(kHeader) + "8 8 abc 8", {2, 2, 0x2A, 0x2A}},
      {"stops at the end", std::string(kHeader) + "8 +12", {2, 3, 0x2A}},
      {"sign without digits", std::string(kHeader) + "8 - 8", {2, 0x2A, 0x2A}},
  };
  for (const Case& c : cases) {
    pc::TestMachine& fresh = restart();
    // Lives for one case only, so its phong.pal is deleted before the next case writes another.
    ScratchDirectory directory;
    directory.write("phong.pal", c.file);
    // The marker shows where reading stopped: entries the loader does not write stay 0x2A. It has
    // to follow restart(), which resets the palette state. In "8 - 8" the lone sign ends the
    // reading, so the last 8 is never stored.
    std::memset(CurrentPalette, 0x2A, sizeof CurrentPalette);
    Display.VideoMode = kModeVga;
    loadPhongPalette();
    EXPECT_EQ(std::vector<uint8_t>(CurrentPalette, CurrentPalette + c.expected.size()), c.expected)
        << c.what;
    EXPECT_EQ(fresh.dac()[0], CurrentPalette[0] & 0x3F) << c.what;
  }
}

TEST_F(PaletteTest, PhongPaletteWithAllValues) {
  std::string file = kHeader;
  // Writes 0 to 255 three times over, with a line break after every third value, so each line is
  // one colour.
  for (int i = 0; i < 768; ++i) file += std::to_string(i % 256) + (i % 3 == 2 ? "\n" : " ");
  ScratchDirectory directory;
  directory.write("PHONG.PAL", file);  // DOS names ignore case
  Display.VideoMode = kModeVga;
  loadPhongPalette();
  // Byte 300, for example, was written as 44 and must come back as 11.
  for (int i = 0; i < 768; ++i) ASSERT_EQ(CurrentPalette[i], (i % 256) >> 2) << i;
  EXPECT_TRUE(std::equal(CurrentPalette, CurrentPalette + 768, machine().dac()));
}

// The scratch directory is empty, so no file is found. The palette keeps its zeros from the reset,
// yet the upload still happens and no message is printed.
TEST_F(PaletteTest, MissingPhongPaletteUploadsThePaletteUnchanged) {
  ScratchDirectory directory;
  Display.VideoMode = kModeVga;
  loadPhongPalette();
  EXPECT_TRUE(std::all_of(CurrentPalette, CurrentPalette + 768, [](uint8_t b) { return b == 0; }));
  EXPECT_TRUE(traced("dac 256"));
  EXPECT_EQ(machine().output(), "");
}

// One material whose image has a recognisable palette.
struct OneMaterial {
  // Publishes its own table through the global MaterialTable, so the object must stay alive while
  // display code runs. The destructor clears the global again before the table goes away.
  explicit OneMaterial(const std::string& fileName) {
    image = std::make_unique<TextureImage>();
    for (int i = 0; i < 256; ++i) {
      // The offset k makes the three components of an entry differ, so a mixed-up order is
      // noticed. Entry 63 holds 63, 0, 1.
      for (int k = 0; k < 3; ++k) image->palette[i][k] = static_cast<uint8_t>((i + k) % 64);
    }
    auto material = std::make_unique<MatStruct>();
    // The material gets a plain pointer; the image stays owned by this object.
    material->image = image.get();
    material->name = "MAT";
    material->fileName = fileName;
    table.entries.push_back(std::move(material));
    MaterialTable = &table;
  }
  ~OneMaterial() { MaterialTable = nullptr; }
  std::unique_ptr<TextureImage> image;
  MaterialTableRecord table;
};

TEST_F(PaletteTest, LiteTableFileIsNamedAfterTheFirstImage) {
  struct Case {
    std::string image;
    std::string table;
  };
  const std::string longName(100, 'L');
  for (const Case& c : {Case{"CHECKER.TGA", "CHECKER.dat"}, Case{"A.B.TGA", "A.dat"},
                        Case{"NODOT", "NODOT.dat"}, Case{longName + ".TGA", longName + ".dat"}}) {
    pc::TestMachine& fresh = restart();
    ScratchDirectory directory;
    std::string bytes(33 * 256, '\0');
    // An odd factor runs through all 256 byte values before repeating, so a misplaced block is
    // noticed unless it is off by a multiple of 256.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13);
    directory.write(c.table, bytes);
    OneMaterial material(c.image);
    Display.VideoMode = kModeVga;
    int16_t mode = 9;
    initShadingPalette(mode);
    // The mode is passed by reference and may be rewritten; with a material present it must stay
    // 9.
    EXPECT_EQ(mode, 9);
    EXPECT_EQ(fresh.output(), "Loaded " + c.table + " as THE LiteTable file\n");
    EXPECT_EQ(std::memcmp(LiteTable, bytes.data(), bytes.size()), 0) << c.table;
    EXPECT_EQ(std::memcmp(CurrentPalette, material.image->palette, 768), 0);
    EXPECT_TRUE(std::equal(CurrentPalette, CurrentPalette + 768, fresh.dac()));
  }
}

// The file supplies 300 of the table's 8,448 bytes. A short file is accepted, and the remainder
// keeps its zeros from the reset.
TEST_F(PaletteTest, ShortLiteTableFileLeavesTheRestZero) {
  ScratchDirectory directory;
  directory.write("CHECKER.dat", std::string(300, '\x05'));
  OneMaterial material("CHECKER.TGA");
  int16_t mode = 9;
  initShadingPalette(mode);
  EXPECT_TRUE(std::all_of(LiteTable, LiteTable + 300, [](uint8_t b) { return b == 5; }));
  EXPECT_TRUE(std::all_of(LiteTable + 300, LiteTable + 33 * 256, [](uint8_t b) { return b == 0; }));
}

TEST_F(PaletteTest, MissingLiteTableFileEndsTheProgram) {
  ScratchDirectory directory;
  OneMaterial material("CHECKER.TGA");
  int16_t mode = 9;
  // Stays -1 if the call returns normally, so a missing exit fails the check below.
  int status = -1;
  try {
    initShadingPalette(mode);
  } catch (const pc::ProgramExit& exit) {
    status = exit.status;
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(machine().output(), "Error opening file CHECKER.dat\n");
}

// A null table and a table without entries must take the same path: the mode is rewritten from 9
// to 5, the red ramp is built and no LiteTable is loaded.
TEST_F(PaletteTest, TextureModeWithoutAMaterialFallsBackToGouraud) {
  MaterialTableRecord empty;
  // The cast gives both list elements one type, which the compiler needs to deduce the list.
  for (MaterialTableRecord* table : {static_cast<MaterialTableRecord*>(nullptr), &empty}) {
    pc::TestMachine& fresh = restart();
    MaterialTable = table;
    Display.VideoMode = kModeVga;
    int16_t mode = 9;
    initShadingPalette(mode);
    EXPECT_EQ(mode, 5);
    EXPECT_EQ(fresh.output(), "No texture was loaded. Using GOURAUD\n");
    EXPECT_EQ(entry(CurrentPalette, 255), (std::array<uint8_t, 3>{63, 0, 0}));
    EXPECT_TRUE(std::all_of(LiteTable, LiteTable + 33 * 256, [](uint8_t b) { return b == 0; }));
  }
}

TEST_F(PaletteTest, OtherStartModesLoadTheRedRampOrThePhongPalette) {
  for (int16_t start : {0, 1, 2, 3, 4, 5, 6, 7, 8, 10}) {
    pc::TestMachine& fresh = restart();
    ScratchDirectory directory;
    // The file is present for every mode, so the modes that build the red ramp also prove that
    // they do not read it. Only mode 7 does, turning 20, 24, 28 into 5, 6, 7.
    directory.write("phong.pal", std::string(kHeader) + "20 24 28");
    Display.VideoMode = kModeVga;
    int16_t mode = start;
    initShadingPalette(mode);
    EXPECT_EQ(mode, start);
    const std::array<uint8_t, 3> first =
        start == 7 ? std::array<uint8_t, 3>{5, 6, 7} : std::array<uint8_t, 3>{0, 0, 0};
    EXPECT_EQ(entry(CurrentPalette, 0), first) << start;
    // The three values in the file fill entry 0 only, so under mode 7 entry 255 is still 0, while
    // the red ramp ends at 63.
    EXPECT_EQ(entry(CurrentPalette, 255)[0], start == 7 ? 0 : 63) << start;
    EXPECT_TRUE(traced("dac 256")) << start;
    EXPECT_EQ(fresh.output(), "");
  }
}

TEST_F(PaletteTest, TexturePaletteNeedsALoadedMaterial) {
  Display.VideoMode = kModeVga;
  makeTexturePalette();  // no table: nothing happens
  // Must be checked before the second call, because the trace keeps its lines and one upload would
  // satisfy every later search.
  EXPECT_FALSE(traced("dac 256"));
  OneMaterial material("CHECKER.TGA");
  makeTexturePalette();
  EXPECT_EQ(std::memcmp(CurrentPalette, material.image->palette, 768), 0);
  EXPECT_TRUE(traced("dac 256"));
}

}  // namespace
