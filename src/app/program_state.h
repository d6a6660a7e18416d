// Puts every program-wide global back to its state at program start, so that
// tests can run one case after another in one process.
#pragma once

void resetProgramState();
