// Output written under temporary names: every file of a conversion goes into
// a hidden staging folder beside its final place, and only when all of them
// are complete are they renamed into place. A failed or abandoned conversion
// leaves nothing behind, not even the folders it made.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace convert {

class StagedOutput {
 public:
  // Makes the folder (and its missing parents) and the staging folder in it;
  // a ConvertError when that cannot be done.
  explicit StagedOutput(const std::string& folder);
  ~StagedOutput();
  StagedOutput(const StagedOutput&) = delete;
  StagedOutput& operator=(const StagedOutput&) = delete;

  // Where a file of this name is written before it is put in place.
  std::string stagedPath(const std::string& name) const;
  // The final place of a file of this name.
  std::string finalPath(const std::string& name) const;
  // Writes a whole file into the staging folder.
  void write(const std::string& name, const std::string& bytes) const;
  // Renames every staged file into the folder; a ConvertError, with nothing
  // put in place, when one of them cannot go there. A hand-over's commit only
  // marks the files complete: the process that made the staging folder puts
  // them in place.
  void commit();

  // In the child process that runs a conversion: every StagedOutput made from
  // now on for made's folder writes into made's staging folder, made by the
  // parent, and leaves putting the files in place or removing them to the
  // parent. firstUse runs when the first of them is made.
  static void handOver(const StagedOutput& made, std::function<void()> firstUse);

 private:
  void discard();

  std::string folder_;
  std::string staging_;
  std::vector<std::string> madeFolders_;  // deepest last
  bool committed_ = false;
  bool handedOver_ = false;
};

// The folder part of a path ("." when there is none) and the name part.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);

}  // namespace convert
