/*
 * Fetches the recording module's entry point by name and calls it to make the Recording, which the
 * caller then owns.
 */
#include "host/recording_module.h"

#include "host/module_loader.h"

// The module's file name, as the build names it.
#ifndef TROVAK_RECORD_MODULE
#define TROVAK_RECORD_MODULE "trovak-record.so"
#endif

namespace host {

std::unique_ptr<Recording> openRecording(const std::string& path, int frameRate,
                                         std::string& error) {
  void* entry = loadModuleEntry("recording", TROVAK_RECORD_MODULE, kOpenRecordingEntry, error);
  if (entry == nullptr) return nullptr;
  // The cast is unchecked: the module's function must have exactly this signature.
  auto* open = reinterpret_cast<OpenRecordingEntry*>(entry);
  return std::unique_ptr<Recording>(open(path, frameRate, error));
}

}  // namespace host
