// A page has no signals: none asks the run to end, and nothing wakes a wait
// (the key script reader polls this beside its file, which poll ignores).
#include "host/signals.h"

namespace host {

int signalWakeDescriptor() { return -1; }

}  // namespace host
