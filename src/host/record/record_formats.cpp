/*
 * Picks a recording's container and encoders from one table by the path's extension, and lists the
 * same table's extensions for messages, so a new row reaches both.
 */
#include "host/record/record_formats.h"

#include <cctype>
#include <iterator>

namespace host {
namespace {

constexpr RecordFormat kFormats[] = {
    {".mp4", "mp4", RecordFamily::Video, "libx264", "aac"},
    {".webm", "webm", RecordFamily::Video, "libvpx-vp9", "libopus", true},
    {".gif", "gif", RecordFamily::Gif, "gif", nullptr},
    {".apng", "apng", RecordFamily::Apng, "apng", nullptr},
};

}  // namespace

const RecordFormat* recordFormatFor(const std::string& path) {
  size_t dot = path.rfind('.');
  size_t slash = path.rfind('/');
  // A dot before the last slash belongs to a folder: "runs.v2/clip" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return nullptr;
  std::string extension = path.substr(dot);
  // The cast matters because tolower is undefined for negative char values.
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const RecordFormat& format : kFormats) {
    if (extension == format.extension) return &format;
  }
  return nullptr;
}

std::string recordExtensions() {
  std::string list;
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    // Gives ".mp4, .webm, .gif or .apng".
    if (i > 0) list += i + 1 == std::size(kFormats) ? " or " : ", ";
    list += kFormats[i].extension;
  }
  return list;
}

}  // namespace host
