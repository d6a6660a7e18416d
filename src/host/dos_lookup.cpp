/*
 * Turns a DOS name into the host file it stands for and opens that file for reading. findDosPath
 * changes backslashes to slashes, tries the name as written, then splits it into components that
 * resolve matches folder by folder, going back to another spelling when one leads nowhere.
 * openDosFile runs that search, opens the result and checks the open descriptor before a DiskFile
 * takes it over. Nothing found is remembered from one call to the next.
 */
#include "host/dos_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "host/files.h"

namespace host {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Folds ASCII letters only, whatever the locale; the bytes of accented letters must match exactly.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string join(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

// The names in folder that match name: the exact one first, then the rest in
// byte order.
std::vector<std::string> candidates(const std::string& folder, const std::string& name) {
  std::vector<std::string> found;
  for (const std::string& entryName : folderNames(folder.empty() ? "." : folder)) {
    // The exact name is left out because resolve puts it in front itself, which also lets it be
    // tried in a folder that cannot be listed.
    if (entryName != name && sameIgnoringCase(entryName, name)) found.push_back(entryName);
  }
  return found;
}

// Depth-first over the components from index onward, below folder.
std::optional<std::string> resolve(const std::string& folder,
                                   const std::vector<std::string>& components, size_t index) {
  const std::string& name = components[index];
  bool last = index + 1 == components.size();
  std::vector<std::string> names;
  names.push_back(name);
  if (name != "." && name != "..") {
    std::vector<std::string> others = candidates(folder, name);
    names.insert(names.end(), others.begin(), others.end());
  }
  // A spelling that fits one folder can still fail further down, so the search goes on to the
  // next. With folders data and DATA and the file only in DATA, "data/x.dat" fails under data and
  // is then found as "DATA/x.dat".
  for (const std::string& candidate : names) {
    std::string path = join(folder, candidate);
    if (last) {
      if (isRegularFile(path)) return path;
    } else if (isFolder(path)) {
      if (auto found = resolve(path, components, index + 1)) return found;
    }
  }
  return std::nullopt;
}

// A regular file read through its descriptor.
class DiskFile final : public pc::HostFile {
 public:
  DiskFile(int descriptor, uint64_t size) : descriptor_(descriptor), size_(size) {}
  ~DiskFile() override { close(descriptor_); }
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  // A read that fails counts as the end of the file, as it does for the C
  // library's getc.
  size_t read(uint8_t* destination, size_t count) override {
    for (;;) {
      const ssize_t got = ::read(descriptor_, destination, count);
      if (got >= 0) return static_cast<size_t>(got);
      if (errno != EINTR) return 0;
    }
  }
  bool rewind() override { return lseek(descriptor_, 0, SEEK_SET) == 0; }
  uint64_t size() const override { return size_; }

 private:
  int descriptor_;
  uint64_t size_;
};

}  // namespace

std::optional<std::string> findDosPath(const std::string& dosName) {
  std::string name = dosName;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) return std::nullopt;
  if (isRegularFile(name)) return name;
  std::vector<std::string> components;
  std::string folder = name.front() == '/' ? "/" : "";
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    // Empty components are skipped, so doubled slashes count as one. "SCENES/Cube.asc" has 15
    // characters: the slash at 6 gives "SCENES", start becomes 7, the end at 15 gives "Cube.asc",
    // and start 16 ends the loop.
    if (end > start) components.push_back(name.substr(start, end - start));
    start = end + 1;
  }
  // resolve reads components[index] unchecked, so the list must not be empty; a name ending in a
  // slash means a folder, not a file.
  if (components.empty() || name.back() == '/') return std::nullopt;
  return resolve(folder, components, 0);
}

std::string inDosFolder(const std::string& folder, const std::string& dosName) {
  // An empty name stays empty, so that findDosPath finds nothing for it; joined, it would turn
  // into the folder itself.
  if (folder.empty() || dosName.empty() || dosName.front() == '/' || dosName.front() == '\\') {
    return dosName;
  }
  return join(folder, dosName);
}

std::unique_ptr<pc::HostFile> openDosFile(const std::string& dosName) {
  std::optional<std::string> path = findDosPath(dosName);
  if (!path) return nullptr;
  // Without blocking, in case the name has meanwhile come to stand for a
  // pipe; only a regular file is read.
  const int descriptor = open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (descriptor < 0) return nullptr;
  struct stat info;
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(descriptor);
    return nullptr;
  }
  // The DiskFile now owns the descriptor and closes it; its size stays the one measured here.
  return std::make_unique<DiskFile>(descriptor, static_cast<uint64_t>(info.st_size));
}

}  // namespace host
