// trovak: the host options, the machine, then the viewer.
#include "host/run.h"

int main(int argc, char** argv) { return host::runTrovak(argc, argv); }
