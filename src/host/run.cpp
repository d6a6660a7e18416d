#include "host/run.h"

namespace host {

int runTrovak(int, char**) { return 0; }

}  // namespace host
