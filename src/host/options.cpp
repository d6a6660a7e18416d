/*
 * Reads the host's command line into HostOptions and supplies the help and version texts.
 * parseHostOptions walks the arguments once: options come first, some taking values that move the
 * shared index on, and whatever follows them is kept as positional arguments for the program.
 * Numbers, the VBE version and the mode list go through small parsers that answer false on bad
 * text, and the caller then words the error. Parsing stops at the first error, with the options
 * before it already stored.
 */
#include "host/options.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace host {
namespace {

// The error messages are built from these limits, but the help text spells out 256 itself.
constexpr long kMostThreads = 256;
constexpr long kLargestThumbnail = 65535;

bool parseNumber(const std::string& text, long minimum, long maximum, long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  // Base 0 lets the prefix choose: "0x101" is 257, "010" is 8 and "10" is 10. A number too large
  // for long comes back as the largest or smallest long, which the range check then refuses.
  value = std::strtol(text.c_str(), &end, 0);
  // The end must be reached, so "70x" is refused although strtol reads 70 from it.
  return *end == '\0' && value >= minimum && value <= maximum;
}

bool parseVbeVersion(const std::string& text, uint16_t& version) {
  if (text == "none") {
    // Version 0 stands for no VBE at all; it cannot be typed as a number, since the major part
    // starts at 1.
    version = 0;
    return true;
  }
  size_t dot = text.find('.');
  if (dot == std::string::npos) return false;
  long major, minor;
  if (!parseNumber(text.substr(0, dot), 1, 9, major)) return false;
  if (!parseNumber(text.substr(dot + 1), 0, 9, minor)) return false;
  // Major in the high byte, minor in the low one: "2.0" gives 0x0200 and "1.1" gives 0x0101. Both
  // parts are single digits by their ranges, so neither spills into the other.
  version = static_cast<uint16_t>((major << 8) | minor);
  return true;
}

bool parseModeList(const std::string& text, std::vector<uint16_t>& modes) {
  // A second --vbe-modes replaces the first list instead of adding to it.
  modes.clear();
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    long mode;
    // An empty item fails in parseNumber, so an empty list, a doubled comma and a comma at the end
    // are all refused: after "0x101," the loop runs once more with start equal to the size and
    // finds "". The upper limit 0x7FFF keeps the cast to 16 bits exact.
    if (!parseNumber(text.substr(start, end - start), 0, 0x7FFF, mode)) return false;
    modes.push_back(static_cast<uint16_t>(mode));
    start = end + 1;
  }
  return true;
}

}  // namespace

bool parseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
  int index = 1;
  // Each option that takes a value: its value, or nullptr with the error set.
  auto value = [&](const std::string& option) -> const char* {
    // The next argument is taken whatever it looks like: "--keys --stats" names a key script
    // called "--stats". Moving index on here keeps the main loop from reading the value as an
    // option.
    if (index + 1 >= argc) {
      error = "option " + option + " needs a value";
      return nullptr;
    }
    return argv[++index];
  };
  for (; index < argc; ++index) {
    std::string argument = argv[index];
    // The first argument without two leading dashes ends the options, so a negative angle such as
    // "-30" is not mistaken for one, and "--stats" after the scene file is positional.
    if (argument.rfind("--", 0) != 0) break;
    if (argument == "--") {
      // Steps over the "--" itself, so that it does not become the first positional argument.
      ++index;
      break;
    }
    const char* text = nullptr;
    if (argument == "--headless") {
      options.headless = true;
    } else if (argument == "--stats") {
      options.stats = true;
    } else if (argument == "--fullscreen") {
      options.fullscreen = true;
    } else if (argument == "--close-at-end") {
      options.closeAtEnd = true;
    } else if (argument == "--in-scene-folder") {
      options.inSceneFolder = true;
    } else if (argument == "--thumbnail") {
      long size;
      // Takes two values, which the value helper cannot do, so both are checked for at once: with
      // the option at index 1, argc must be at least 4.
      if (index + 2 >= argc) {
        error = "option --thumbnail needs a size and a file";
        return false;
      }
      text = argv[++index];
      if (!parseNumber(text, 1, kLargestThumbnail, size)) {
        error = "option --thumbnail needs a size in pixels from 1 to " +
                std::to_string(kLargestThumbnail) + ", not '" + std::string(text) + "'";
        return false;
      }
      options.thumbnailSize = static_cast<int>(size);
      options.thumbnailFile = argv[++index];
    } else if (argument == "--help") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--keys" || argument == "--capture" || argument == "--trace" ||
               argument == "--record" || argument == "--window-capture" || argument == "--fps" ||
               argument == "--screenshots" || argument == "--vbe" || argument == "--vbe-modes" ||
               argument == "--scale" || argument == "--threads") {
      // Options with one value share this fetch. A new one has to be added both to the condition
      // above and to the chain below, because what no branch there names falls through to the mode
      // list.
      if ((text = value(argument)) == nullptr) return false;
      if (argument == "--keys") {
        options.keysFile = text;
      } else if (argument == "--capture") {
        options.captureDir = text;
      } else if (argument == "--record") {
        options.recordFile = text;
      } else if (argument == "--window-capture") {
        options.windowCaptureDir = text;
      } else if (argument == "--screenshots") {
        // The word pictures gets no special handling at this point; it is stored like any folder
        // name.
        if (*text == '\0') {
          error = "option --screenshots needs a folder, or pictures";
          return false;
        }
        options.screenshotsDir = text;
      } else if (argument == "--trace") {
        options.traceFile = text;
      } else if (argument == "--fps") {
        long fps;
        // 0 is allowed and means unpaced, so the range starts there and not at 1.
        if (!parseNumber(text, 0, 1000, fps)) {
          error = "option --fps needs a number from 0 to 1000, not '" + std::string(text) + "'";
          return false;
        }
        options.fps = static_cast<int>(fps);
      } else if (argument == "--threads") {
        long threads;
        // Starts at 1, since one thread is the least that can draw; the range also makes the cast
        // to unsigned exact.
        if (!parseNumber(text, 1, kMostThreads, threads)) {
          error = "option --threads needs a number from 1 to " + std::to_string(kMostThreads) +
                  ", not '" + std::string(text) + "'";
          return false;
        }
        options.threads = static_cast<unsigned>(threads);
      } else if (argument == "--scale") {
        if (std::strcmp(text, "aspect") == 0) {
          options.scale = ScaleMode::Aspect;
        } else if (std::strcmp(text, "integer") == 0) {
          options.scale = ScaleMode::Integer;
        } else {
          error = "option --scale needs aspect or integer, not '" + std::string(text) + "'";
          return false;
        }
      } else if (argument == "--vbe") {
        if (!parseVbeVersion(text, options.vbe.version)) {
          error = "option --vbe needs a version such as 2.0 or 1.1, or none; not '" +
                  std::string(text) + "'";
          return false;
        }
      } else {
        // Reached for --vbe-modes alone, the one option of the group not tested before.
        if (!parseModeList(text, options.vbe.modes)) {
          error = "option --vbe-modes needs a list such as 0x101,0x112; not '" + std::string(text) +
                  "'";
          return false;
        }
      }
    } else {
      // Also the answer to "--fps=30": a value must be an argument of its own, as names are
      // compared whole.
      error = "unknown option " + argument + " (see trovak --help)";
      return false;
    }
  }
  // Everything left is kept unread and in order, the scene file first; judging it is up to the
  // caller. When no argument is left the list gains nothing and parsing still succeeds.
  for (; index < argc; ++index) options.positional.push_back(argv[index]);
  return true;
}

// Written by hand and tied to no constant: an option, default or limit changed in the parser has
// to be changed here too, such as the 256 of --threads. Each line carries its own line end, the
// last one included, so the text can be printed as it is.
std::string hostHelpText() {
  return "usage: trovak [host options] <scene.asc> [shading] [angleX [angleY [angleZ]]]\n"
         "\n"
         "Host options (before the scene file; -- ends them):\n"
         "  --headless          no window (the default when no display can be opened)\n"
         "  --keys FILE         take the keyboard from a key script\n"
         "  --capture DIR       write every frame shown as DIR/frame-00001.png, ...,\n"
         "                      and the text screen at each key asked for and at the\n"
         "                      end as DIR/text-00001.png, ...\n"
         "  --record FILE       record the frames shown and the speaker to FILE:\n"
         "                      .mp4, .webm (with sound when it beeped), .gif, .apng\n"
         "  --window-capture DIR  write what the window shows, as --capture names it (tests)\n"
         "  --trace FILE        write one line per machine event to FILE\n"
         "  --fps N             pace shown frames to N a second; 0 unpaced\n"
         "                      (default 70 in a window, 0 headless; a recording\n"
         "                      plays at N, 70 when N is 0)\n"
         "  --stats             print frame statistics on standard error after the run\n"
         "  --threads N         threads that draw the frames, 1 to 256 (default: the\n"
         "                      machine's cores); 1 draws them on one thread\n"
         "  --fullscreen        start the window full screen\n"
         "  --scale MODE        the window's picture at 4:3: aspect (any size, the\n"
         "                      default) or integer (whole multiples, black borders)\n"
         "  --screenshots DIR   the folder F12 writes screenshots into (default: the\n"
         "                      folder trovak was started in); pictures: the\n"
         "                      desktop's pictures folder (XDG_PICTURES_DIR)\n"
         "  --close-at-end      close the window when the program ends (a run with\n"
         "                      --keys does too); else it waits for a key\n"
         "  --in-scene-folder   find textures.dat, the images, phong.pal and the\n"
         "                      lighting table beside the scene file, not in the\n"
         "                      current folder (outputs stay where trovak started)\n"
         "  --thumbnail SIZE FILE  write the scene's first frame, 640 x 480, scaled\n"
         "                      to fit SIZE pixels, as the PNG FILE, and end: no window,\n"
         "                      textured when textures.dat lies beside the scene,\n"
         "                      else Gouraud\n"
         "  --vbe VERSION       VBE version of the emulated adapter: 2.0, 1.1, ..., none\n"
         "  --vbe-modes LIST    the VBE modes it accepts, e.g. 0x101,0x112\n"
         "  --help              this text\n"
         "  --version           the version\n"
         "\n"
         "In the window: Alt+Enter toggles full screen, F12 writes a screenshot;\n"
         "a scene dropped on its last screen runs next, with the same command line.\n"
         "\n"
         "Exit status: 0 a normal run; 1 a file cannot be read, no SuperVGA or mode,\n"
         "or out of memory; 2 no more keys, wrong options, a key script over 1 MiB,\n"
         "or an output that cannot be created or would overwrite an input; 3 an\n"
         "output could not be written (reported on standard error). A signal ends\n"
         "the run as the signal would.\n";
}

std::string hostVersionText() { return "trovak 1.0.0\n"; }

}  // namespace host
