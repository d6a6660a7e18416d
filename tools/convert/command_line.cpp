/*
 * Turns the program's arguments into ConvertOptions and supplies the help text. Parsing is one
 * pass from left to right that stores options as it meets them and collects the file names, whose
 * number is checked only at the end. The first mistake stops it with a message for the user.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace convert {
namespace {

// A day: the wall-clock bound, twice this, stays well within an int.
constexpr long long kMostSeconds = 86400;

}  // namespace

// Returns false with the reason in error, and options may by then hold the values read before the
// mistake. Options that are not given are left untouched, so their defaults are whatever the
// caller passed in. When a flag is repeated the last one wins: --fit --no-fit leaves fit false.
bool parseCommandLine(int argc, const char* const* argv, ConvertOptions& options,
                      std::string& error) {
  std::vector<std::string> files;
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // The empty check must come before the look at the first character. A lone "-" counts as a
    // file name, and after "--" so does everything else, which lets a name such as -room.obj
    // through.
    if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
      files.push_back(argument);
    } else if (argument == "--") {
      optionsEnded = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--fit") {
      options.fit = true;
    } else if (argument == "--no-fit") {
      options.fit = false;
    } else if (argument == "--decimate") {
      if (i + 1 >= argc) {
        error = "--decimate needs a number of faces";
        return false;
      }
      // Taking the value here moves the loop past it, so it is never read as an option itself:
      // --decimate -5 is reported as a bad number, not as an unknown option.
      const char* text = argv[++i];
      char* end = nullptr;
      // strtoll sets errno when the number overflows but does not clear it on success, so an old
      // value would make a good number look wrong.
      errno = 0;
      const long long faces = std::strtoll(text, &end, 10);
      // The tests catch in turn text with no number ("abc" or empty), trailing characters ("12k"),
      // overflow, and zero or negative counts.
      if (end == text || *end != '\0' || errno != 0 || faces < 1) {
        error = std::string("--decimate needs a number of faces of at least 1, not '") + text + "'";
        return false;
      }
      options.decimateTo = static_cast<size_t>(faces);
    } else if (argument == "--time-limit") {
      if (i + 1 >= argc) {
        error = "--time-limit needs a number of seconds";
        return false;
      }
      const char* text = argv[++i];
      char* end = nullptr;
      errno = 0;
      const long long seconds = std::strtoll(text, &end, 10);
      // Both ends are allowed: 1 and 86400 pass, 0 and 86401 do not. This bound is what lets the
      // value fit the int below.
      if (end == text || *end != '\0' || errno != 0 || seconds < 1 || seconds > kMostSeconds) {
        error = std::string("--time-limit needs a number of seconds from 1 to ") +
                std::to_string(kMostSeconds) + ", not '" + text + "'";
        return false;
      }
      options.timeLimit = static_cast<int>(seconds);
    } else if (argument == "--up") {
      if (i + 1 >= argc) {
        error = "--up needs an axis: x, y, z, -x, -y or -z";
        return false;
      }
      const char* text = argv[++i];
      // An axis may begin with a dash, as in --up -z, which works because the value is consumed
      // without being tested as an option. An empty result means the text named no axis.
      options.up = parseAxis(text);
      if (!options.up) {
        error = std::string("--up needs an axis: x, y, z, -x, -y or -z, not '") + text + "'";
        return false;
      }
    } else {
      error = "unknown option " + argument;
      return false;
    }
  }
  // Help and version need no files, so they skip the count. The loop has already run to the end,
  // so a mistake anywhere on the line, as in --help --bogus, still fails first.
  if (options.help || options.version) return true;
  if (files.size() != 2) {
    error = files.size() < 2 ? "needs an input file and an output file"
                             : "takes one input file and one output file";
    return false;
  }
  // Order decides the roles: the first name is read and the second written, wherever options stand
  // between them.
  options.input = files[0];
  options.output = files[1];
  return true;
}

// The defaults named in this text, such as 60 seconds, are plain words that the parser neither
// sets nor checks. A change to an option or its default has to be repeated here by hand.
std::string usageText() {
  return "usage: trovak-convert IN OUT [--fit | --no-fit] [--decimate N] [--up AXIS]\n"
         "                      [--time-limit S]\n"
         "\n"
         "Converts between 3D Studio ASCII scenes (.asc) and the formats of the Open\n"
         "Asset Import Library, chosen by the files' extensions:\n"
         "  into .asc  from every format assimp reads (OBJ, STL, PLY, glTF, GLB, COLLADA,\n"
         "             3DS, FBX, ...), with textures.dat, the textures as 8-bit TGA\n"
         "             images and the LiteTable file written beside OUT\n"
         "  out of .asc  to .gltf and .glb (glTF 2.0), .dae (COLLADA) and .assbin with\n"
         "             names, materials, lights and cameras; .fbx (ASCII) with names,\n"
         "             materials and lights; .obj (with .mtl) and .3ds with names and\n"
         "             materials; .x with names; .3mf, .stl and .ply the meshes alone.\n"
         "             Each in its own axes: .3ds, .3mf and .stl z up as the scene\n"
         "             file, the others y up\n"
         "\n"
         "  --fit          scale and centre the scene to fill the viewer's view (default)\n"
         "  --no-fit       keep the source's own units\n"
         "  --decimate N   simplify the meshes to at most N faces in all\n"
         "  --up AXIS      into .asc: the source's up axis, x, y, z, -x, -y or -z; by\n"
         "                 default the one the file declares (COLLADA, FBX), else its\n"
         "                 format's: z for 3DS, ASE, MD2, MD5, MDC, IQM, DXF, IFC, Blender,\n"
         "                 STL and 3MF, y for the others\n"
         "  --time-limit S  the processor seconds the model library may take (default\n"
         "                 60; twice as many on the clock)\n"
         "  --help, --version\n"
         "\n"
         "Exit status: 0 done, 1 the input cannot be converted or the output cannot be\n"
         "written, or the model library crashed, ran out of time or needed too much\n"
         "memory (nothing is left behind), 2 the command line is wrong or asks for a\n"
         "format whose writer does not work (.x3d, .pbrt, .stp, .assxml, .json).\n";
}

}  // namespace convert
