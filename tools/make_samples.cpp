// Writes the sample scenes and textures, or a large generated scene for the
// benchmarks.
//   make_samples DIR                   scene.asc, textured.asc, small.asc,
//                                      textures.dat, CHECKER.TGA, BRICKS.TGA
//   make_samples --large OUT.asc [N] [--mapped]
//                                      a ring of at least N faces (20000),
//                                      several beyond 32600 faces,
//                                      texture-mapped with --mapped
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sample_geometry.h"
#include "sample_textures.h"

namespace {

int usage() {
  std::fprintf(stderr,
               "usage: make_samples DIR\n"
               "       make_samples --large OUT.asc [FACES] [--mapped]\n");
  return 2;
}

bool write(const std::string& path, const auto& contents) {
  if (samples::writeFile(path, contents)) return true;
  std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--large") {
    long faces = 20000;
    bool mapped = false;
    for (int i = 3; i < argc; ++i) {
      const std::string arg = argv[i];
      if (arg == "--mapped") {
        mapped = true;
        continue;
      }
      char* end = nullptr;
      faces = std::strtol(argv[i], &end, 10);
      if (end == argv[i] || *end != '\0') return usage();
    }
    // Beyond one ring's faces the scene holds several rings.
    if (faces < 18 || faces > 10000000) {
      std::fprintf(stderr, "make_samples: FACES must be 18 to 10000000\n");
      return 2;
    }
    const samples::Scene scene = samples::largeScene(static_cast<int>(faces), mapped);
    return write(argv[2], samples::ascText(scene)) ? 0 : 1;
  }
  if (argc != 2 || argv[1][0] == '-') return usage();

  const std::string dir = std::string(argv[1]) + "/";
  const samples::Palette palette = samples::sharedPalette();
  const bool ok = write(dir + "scene.asc", samples::ascText(samples::demoScene())) &&
                  write(dir + "textured.asc", samples::ascText(samples::texturedScene())) &&
                  write(dir + "small.asc", samples::ascText(samples::smallScene())) &&
                  write(dir + "textures.dat", samples::texturesDat()) &&
                  write(dir + "CHECKER.TGA", samples::tgaBytes(samples::checkerImage(), palette)) &&
                  write(dir + "BRICKS.TGA", samples::tgaBytes(samples::bricksImage(), palette));
  return ok ? 0 : 1;
}
