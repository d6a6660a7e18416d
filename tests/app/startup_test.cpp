// Start-up and shutdown: command-line numbers, the time report, and whole runs
// of the viewer on the emulated PC, from the usage screen to the closing panel.
#include "app/startup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <new>
#include <regex>
#include <string>
#include <vector>

#include "app/program_state.h"
#include "support/test_machine.h"

namespace {

const std::string kBanner =
    "TROVAK - a viewer for 3D Studio ASCII scenes\n"
    "Software-rendered scenes in the manner of 1994, rebuilt for today\n"
    "\n";
const std::string kUsage =
    kBanner +
    "USAGE: TROVAK <filename.asc> <shading>\n"
    "       shading: 1=dots, 2=wireframe, 3=Lambert, 5,6,7=Gouraud, 9,0=texture\n";

// One triangle facing the default camera; no lights, no camera.
const std::string kTinyScene =
    "Named object: \"Tri\"\n"
    "Tri-mesh, Vertices: 3     Faces: 1\n"
    "Vertex list:\n"
    "Vertex 0:  X: -50.0     Y: 0.0     Z: -50.0\n"
    "Vertex 1:  X: 50.0     Y: 0.0     Z: -50.0\n"
    "Vertex 2:  X: 0.0     Y: 0.0     Z: 50.0\n"
    "Face list:\n"
    "Face 0:    A:0 B:1 C:2 AB:1 BC:1 CA:1\n";

TEST(ParseNumber, ReadsLikeAtolKeptToSixteenBits) {
  const struct {
    const char* text;
    int16_t value;
  } cases[] = {
      {"abc", 0},
      {"", 0},
      {" 12", 12},
      {"\t\n 7", 7},
      {"-5", -5},
      {"+7x", 7},
      {"12abc34", 12},
      {"- 5", 0},
      {"65537", 1},
      {"40000", -25536},
      {"32767", 32767},
      {"-32768", -32768},
      {"65536", 0},
      {"-65535", 1},
      // A 32-bit long wraps: 4294967297 is 1, and a long digit string is
      // reduced modulo 2^32 as it is read.
      {"4294967297", 1},
      {"99999999999999999999", static_cast<int16_t>(0xFFFF)},
  };
  for (const auto& c : cases) EXPECT_EQ(parseNumber(c.text), c.value) << '"' << c.text << '"';
}

TEST(TimeTaken, ElapsedTicksInSeconds) {
  const struct {
    uint32_t first, second;
    const char* seconds;
  } cases[] = {
      {0, 182, "10.00"},
      {0xFFFFFFF0u, 0xA6, "10.00"},  // the tick count wrapped between the readings
      {7, 7, "0.00"},
      {0, 1, "0.05"},
      {100, 18300, "1000.00"},
  };
  for (const auto& c : cases) {
    pc::TestMachine machine;
    printTimeTaken(c.first, c.second);
    EXPECT_EQ(machine.output(), std::string("Time taken = ") + c.seconds + " seconds\n");
  }
}

// Runs in a fresh folder of its own, which holds only the files a case puts
// there (textures.dat is looked up in the current folder).
class StartUp : public ::testing::Test {
 protected:
  void SetUp() override {
    resetProgramState();
    previous_ = std::filesystem::current_path();
    folder_ = std::filesystem::temp_directory_path() /
              ("trovak_startup_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    std::filesystem::current_path(folder_);
    write("tiny.asc", kTinyScene);
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    std::filesystem::remove_all(folder_);
    resetProgramState();
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(folder_ / name, std::ios::binary) << text;
  }
  // The exit status: runViewer's result, or that of the program's end.
  int run(pc::TestMachine& machine, std::vector<const char*> args, const std::string& keys) {
    args.insert(args.begin(), "trovak");
    machine.typeKeys(keys);
    try {
      return runViewer(static_cast<int>(args.size()), args.data());
    } catch (const pc::ProgramExit& exit) {
      return exit.status;
    }
  }

  std::filesystem::path previous_, folder_;
};

// Everything printed up to the video-mode menu for tiny.asc.
std::string tinyUpToMenu() {
  return kBanner + "Loading tiny.asc...\n" + "Object has 3 vertices\nObject has 1 faces\n" +
         "Cameras = 1, Lights = 1 \nPress a key...\n" +
         "Controls\n--------\nSelecting items to move:\n"
         "   S,O,C,L        :Select a (S)cene,(O)bject,(C)amera or (L)ight\n"
         "   SHIFT + O,C    :Select origin of (O)bject, target of (C)amera \n"
         "   SPACEBAR       :Toggle continuous motion\n"
         "   NUMPAD: +-     :Increase/Decrease step size for translation/rotation\n\n"
         "   TAB            :Set origin of object to its midpoint\n"
         "   ESC            :Quit\n\n"
         "Transformations:\n"
         "   [UP][DOWN] ARROW                      :Move item forwards|backwards\n"
         "   [LEFT][RIGHT] ARROW                   :Rotate \"  left|right\n"
         "   ALT + [UP][DOWN][LEFT][RIGHT] ARROW\t :Move   \"  up,down,left right\n"
         "   CTRL + [UP][DOWN][LEFT][RIGHT] ARROW\t :Rotate \"  up,down,anti/clockwise\n\n"
         "Rendering modes:\n"
         "   [1]   DOTS          [6]   GOURAUD (flat shaded)\n"
         "   [2]   WIREFRAME     [7]   GOURAUD (Phong palette)\n"
         "   [3]   FLAT SHADED   [8]   ---\n"
         "   [4]   ---           [9]   TEXTURE MAPPED (flat shaded)\n"
         "   [5]   GOURAUD       [0]   TEXTURE MAPPED\n"
         "Press a key...\n"
         "\n\n\n\n\n\t\t\t\tT R O V A K\n\t\t\t\t===========\n\n\t\t\t\tVideo Modes\n\n"
         "\t\t\t[1] 320x200 VGA 256 colours\n"
         "\t\t\t[2] 320x200 SVGA 16 million colours\n"
         "\t\t\t[3] 640x480 SVGA 256 colours\n"
         "\t\t\t[4] 640x480 SVGA 16 million colours\n"
         "\t\t\t[5] Exit\n";
}

TEST_F(StartUp, EndsBeforeTheViewingLoop) {
  const struct {
    std::vector<const char*> args;
    std::string keys;
    std::string output;
    int status;
  } cases[] = {
      {{}, "", kUsage, 0},
      {{"missing.asc", "5"}, "", "Error opening file missing.asc\n" + kUsage, 1},
      // Mode 9, given or not, needs the material list, mapped objects or not.
      {{"tiny.asc"}, "", "Error opening file TEXTURES.DAT\n", 1},
      {{"tiny.asc", "9", "1"}, "", "Error opening file TEXTURES.DAT\n", 1},
      // Other modes open no material list; "abc" is mode 0. The menu ignores
      // keys other than 1 to 5, and 5 ends the program.
      {{"tiny.asc", "0"}, "ab5", tinyUpToMenu(), 0},
      {{"tiny.asc", "abc"}, "abx9\r5", tinyUpToMenu(), 0},
  };
  for (const auto& c : cases) {
    resetProgramState();
    pc::TestMachine machine;
    EXPECT_EQ(run(machine, c.args, c.keys), c.status) << c.output;
    EXPECT_EQ(machine.output(), c.output);
  }
}

// The text screens as the user reads them at each key and at the end: the
// console's tabs line up the help screen's columns and centre the menu.
TEST_F(StartUp, TextScreensAtEachKey) {
  pc::TestMachine machine;
  EXPECT_EQ(run(machine, {"tiny.asc", "5"}, "abx5"), 0);
  const std::vector<std::vector<std::string>> screens = machine.textScreensShown();
  ASSERT_EQ(screens.size(), 5u);  // counts, help, menu (x, then 5), and the end
  EXPECT_EQ(screens[0], (std::vector<std::string>{
                            "TROVAK - a viewer for 3D Studio ASCII scenes",
                            "Software-rendered scenes in the manner of 1994, rebuilt for today",
                            "",
                            "Loading tiny.asc...",
                            "Object has 3 vertices",
                            "Object has 1 faces",
                            "Cameras = 1, Lights = 1",
                            "Press a key...",
                        }));
  const std::vector<std::string>& help = screens[1];
  ASSERT_EQ(help.size(), 24u);
  EXPECT_EQ(help[0], "Controls");
  EXPECT_EQ(help[12], "   [UP][DOWN] ARROW                      :Move item forwards|backwards");
  EXPECT_EQ(help[14], "   ALT + [UP][DOWN][LEFT][RIGHT] ARROW   :Move   \"  up,down,left right");
  EXPECT_EQ(help[15],
            "   CTRL + [UP][DOWN][LEFT][RIGHT] ARROW  :Rotate \"  up,down,anti/clockwise");
  EXPECT_EQ(help[23], "Press a key...");
  const std::string menuIndent(24, ' ');
  const std::string titleIndent(32, ' ');
  const std::vector<std::string> menu = {
      "",
      "",
      "",
      "",
      "",
      titleIndent + "T R O V A K",
      titleIndent + "===========",
      "",
      titleIndent + "Video Modes",
      "",
      menuIndent + "[1] 320x200 VGA 256 colours",
      menuIndent + "[2] 320x200 SVGA 16 million colours",
      menuIndent + "[3] 640x480 SVGA 256 colours",
      menuIndent + "[4] 640x480 SVGA 16 million colours",
      menuIndent + "[5] Exit",
  };
  EXPECT_EQ(screens[2], menu);
  EXPECT_EQ(screens[3], menu);      // the ignored key changes nothing
  EXPECT_TRUE(screens[4].empty());  // 5 sets text mode 3 again before the end
  EXPECT_EQ(machine.cursorColumn(), 0);
  EXPECT_EQ(machine.cursorRow(), 0);
}

TEST_F(StartUp, TimedRunThenClosingPanel) {
  pc::TestMachine machine;
  // Angles (0, 0, 0); the x typed ahead at the menu ends the run before its
  // first frame. The sixth argument on is ignored.
  EXPECT_EQ(run(machine, {"tiny.asc", "5", "0", "0", "0", "junk"}, "ab1x"), 0);
  const std::string output = machine.output();
  ASSERT_EQ(output.substr(0, tinyUpToMenu().size()), tinyUpToMenu());
  const std::string rest = output.substr(tinyUpToMenu().size());
  EXPECT_TRUE(std::regex_match(rest.substr(0, rest.find('\n') + 1),
                               std::regex("Time taken = [ 0-9]+\\.[0-9]{2} seconds\n")))
      << rest;
  // Twelve lines of panel follow the time line, and nothing after them.
  EXPECT_EQ(std::count(rest.begin(), rest.end(), '\n'), 13);
  // The screen after the run holds just the time line and the panel.
  const std::vector<std::string> screen = machine.textScreen();
  ASSERT_EQ(screen.size(), 13u);
  EXPECT_EQ(screen[0].rfind("Time taken = ", 0), 0u);
  EXPECT_EQ(screen[12], "                      _| |_   _| |_");
  const std::vector<std::string> trace = machine.trace();
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "show"), 0);
  EXPECT_EQ(std::count(trace.begin(), trace.end(), "mode 0x13"), 1);
}

TEST_F(StartUp, AllocationFailureEndsTheProgram) {
  pc::TestMachine machine;
  run(machine, {}, "");  // installs the handler, then shows the usage screen
  const std::new_handler handler = std::get_new_handler();
  ASSERT_NE(handler, nullptr);
  pc::TestMachine fresh;
  try {
    handler();
    FAIL() << "the handler returned";
  } catch (const pc::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 1);
  }
  EXPECT_EQ(fresh.output(), "Out of memory\n");
}

}  // namespace
