// The length of the EdgeTables blocks of the mode in force.
#pragma once

#include <cstddef>

// Entries in each of the four blocks: one per screen row, 0 while none is allocated.
size_t edgeTableEntries();
