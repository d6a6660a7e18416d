// Where the program looks for its modules: beside its own file, then in the
// module folder of an installed tree, whatever the depth of its folder.
#include "host/module_loader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ModuleLoader, ModulesBesideTheProgramThenInTheInstalledFolder) {
  struct Case {
    const char* program;
    std::vector<std::string> paths;
  };
  const Case cases[] = {
      {"/usr/bin/trovak", {"/usr/bin/m.so", "/usr/lib/trovak/m.so"}},
      {"/home/a/build/trovak", {"/home/a/build/m.so", "/home/a/lib/trovak/m.so"}},
      {"/bin/trovak", {"/bin/m.so", "/lib/trovak/m.so"}},
      {"/trovak", {"/m.so", "/lib/trovak/m.so"}},
  };
  for (const Case& c : cases) EXPECT_EQ(host::modulePaths(c.program, "m.so"), c.paths) << c.program;
}

}  // namespace
