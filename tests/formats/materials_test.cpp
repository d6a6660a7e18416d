// The material list: finding entries in textures.dat, loading their images
// once, and the table of loaded materials.
#include "formats/materials.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "reader_fixture.h"

namespace formats_test {
namespace {

// A relative path that resolves only after the base set-up has made the tests folder the current
// directory.
constexpr const char* kMaterialList = "formats/fixtures/textures.dat";

// Gives each test an empty material table and its own open material list, so neither loaded
// entries nor a read position carry over between tests.
class MaterialsTest : public ReaderTest {
 protected:
  void SetUp() override {
    // The base set-up has to run first: it changes the directory the list's path depends on and
    // releases any table left from before.
    ReaderTest::SetUp();
    createMaterialTable();
    list_ = pc::dosOpen(kMaterialList, false);
    // A fatal failure in SetUp keeps the test body from running, so the bodies can dereference
    // list_ without checking it.
    ASSERT_NE(list_, nullptr);
  }
  std::unique_ptr<pc::DosFile> list_;
};

TEST_F(MaterialsTest, LooksUpNamesInTheMaterialList) {
  struct Case {
    const char* name;
    int16_t result;
    const char* output;
    const char* fileName;
  };
  // The list has a lower-case "red brick" first, entries inside comments (one
  // after a comment longer than 80 characters), "Red brick" twice and a line
  // holding two entries.
  const Case cases[] = {
      {"Red brick", 0,
       "Loading material Red brick with graphic file formats\\Fixtures\\RED.TGA\n"
       "Loaded formats\\Fixtures\\RED.TGA\n",
       "formats\\Fixtures\\RED.TGA"},
      {"Blue", 0,
       "Loading material Blue with graphic file formats/fixtures/blue.tga\n"
       "Loaded formats/fixtures/blue.tga\n",
       "formats/fixtures/blue.tga"},
      {"red brick", 0,
       "Loading material red brick with graphic file formats/fixtures/blue.tga\n"
       "Loaded formats/fixtures/blue.tga\n",
       "formats/fixtures/blue.tga"},
      {"Green", -1,
       "Loading material Green with graphic file formats/fixtures/green.tga\n"
       "Couldn't load formats/fixtures/green.tga\n",
       nullptr},
      {"Commented", -1, "", nullptr},
      {"RED BRICK", -1, "", nullptr},
      {"Red", -1, "", nullptr},
  };
  for (const Case& c : cases) {
    // Each case starts with an empty table, so a successful load gets index 0 whatever the cases
    // before it did.
    releaseMaterialTable();
    createMaterialTable();
    EXPECT_EQ(loadMaterial(*list_, *MaterialTable, c.name), c.result) << c.name;
    EXPECT_EQ(newOutput(), c.output) << c.name;
    // Reading this byte moves the list on by one, hence the rewind that follows before the next
    // case.
    EXPECT_EQ(list_->getc(), ';') << c.name << ": the list is back at its start";
    list_->rewind();
    // A result of 0 means one entry and -1 means none. Green shows that an entry whose image can't
    // be loaded leaves nothing in the table, although its name was found.
    ASSERT_EQ(materialCount(*MaterialTable), c.result + 1) << c.name;
    if (c.fileName != nullptr) {
      const MatStruct& material = *MaterialTable->entries[0];
      EXPECT_EQ(material.name, c.name);
      EXPECT_EQ(material.fileName, c.fileName);
      ASSERT_NE(material.image, nullptr);
      EXPECT_EQ(material.image->pixels.size(), 4u);
    }
  }
}

TEST_F(MaterialsTest, TheFirstEntryOfANameWins) {
  ASSERT_EQ(loadMaterial(*list_, *MaterialTable, "Red brick"), 0);
  // red.tga holds 1 2 2 1 with entry 1 red; the later entry would give blue.tga.
  const TextureImage& image = *MaterialTable->entries[0]->image;
  EXPECT_EQ(image.pixels, (std::vector<uint8_t>{1, 2, 2, 1}));
  EXPECT_EQ(image.palette[1][0], 63);
  EXPECT_EQ(image.palette[1][2], 0);
}

TEST_F(MaterialsTest, ATableGrowsInLoadingOrderAndFindMaterialFindsItsEntries) {
  // findMaterial searches only what has been loaded: Blue is in the list file but is not found
  // until loadMaterial has added it.
  EXPECT_EQ(findMaterial(*MaterialTable, "Blue"), -1);
  // The failed load must not use up an index, or Blue would get 1 instead of 0.
  EXPECT_EQ(loadMaterial(*list_, *MaterialTable, "Missing"), -1);
  EXPECT_EQ(loadMaterial(*list_, *MaterialTable, "Blue"), 0);
  EXPECT_EQ(loadMaterial(*list_, *MaterialTable, "Red brick"), 1);
  EXPECT_EQ(findMaterial(*MaterialTable, "Blue"), 0);
  EXPECT_EQ(findMaterial(*MaterialTable, "Red brick"), 1);
  EXPECT_EQ(findMaterial(*MaterialTable, "blue"), -1);
  EXPECT_EQ(findMaterial(*MaterialTable, "Red"), -1);
  // The entry points at the very image held in images, not at a copy.
  EXPECT_EQ(MaterialTable->entries[1]->image, MaterialTable->images[1].get());
}

TEST_F(MaterialsTest, LongNamesAndFileNamesAreKeptWhole) {
  std::string fileName = "formats/fixtures/";
  // Each "./" lengthens the path without changing the file it names: 17 + 80 + 7 gives 104
  // characters that still open red.tga.
  for (int i = 0; i < 40; ++i) fileName += "./";
  fileName += "red.tga";
  const std::string name(120, 'n');
  pc::DosFile list = textFile("\"" + name + "\" " + fileName + "\n");
  EXPECT_EQ(loadMaterial(list, *MaterialTable, name.c_str()), 0);
  EXPECT_EQ(MaterialTable->entries[0]->name, name);
  EXPECT_EQ(MaterialTable->entries[0]->fileName, fileName);
  EXPECT_EQ(findMaterial(*MaterialTable, name.c_str()), 0);
  // The first 31 characters alone must not match, which a comparison of shortened names would
  // allow.
  EXPECT_EQ(findMaterial(*MaterialTable, name.substr(0, 31).c_str()), -1);
}

TEST_F(MaterialsTest, MoreThanAHundredMaterials) {
  auto nameOf = [](int i) {
    std::string name = "m";
    name += std::to_string(i);
    return name;
  };
  std::string text;
  for (int i = 0; i < 120; ++i) {
    text += '"';
    text += nameOf(i);
    text += "\" formats/fixtures/blue.tga\n";
  }
  pc::DosFile list = textFile(text);
  for (int i = 0; i < 120; ++i) {
    // The result equals i only if each load appends exactly one entry and the search starts over
    // from the top of the list each time.
    ASSERT_EQ(loadMaterial(list, *MaterialTable, nameOf(i).c_str()), i);
  }
  // Names such as m1 and m11 begin m119 as well, so a match on the beginning alone would give 1 or
  // 11.
  EXPECT_EQ(findMaterial(*MaterialTable, "m119"), 119);
}

TEST_F(MaterialsTest, AnUnclosedNameEndsTheSearch) {
  pc::DosFile list = textFile("\"Blue formats/fixtures/blue.tga\n");
  EXPECT_EQ(loadMaterial(list, *MaterialTable, "Blue"), -1);
  EXPECT_EQ(machine_.output(), "");
  // The opening quote is the first byte of the text, so reading it shows that a failed search
  // rewinds the list too.
  EXPECT_EQ(list.getc(), '"');
}

}  // namespace
}  // namespace formats_test
