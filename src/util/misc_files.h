#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "util/services.h"

namespace tintora {

// File, folder and window helpers. Each catches its own failures, shows the common error report
// titled with its own name and returns a result instead of passing the failure on.

bool DirExists(const std::string& path);
// Appends line + CR LF, creating the file when missing; false (after a report) when not written.
bool AppendToTextFile(const std::string& path, const std::string& line);
// True when an ordinary file (not a folder, not hidden) matches; never reports.
bool FileExists(const std::string& path);
// The leading drive part up to and including its colon ("D:"), or an empty text.
std::string DriveFromPath(const std::string& path);
void FormOnTop(WindowRef window, bool onTop);

// The folder joined with a name, with the platform's separator.
std::string joinPath(const std::string& folder, const std::string& name);

// Reads a whole file; throws RuntimeError (53 missing, 70 denied, 75 otherwise).
std::string readWholeFile(const std::string& path);

// Writes content to a new temporary file beside the target and renames it over the target only
// once every byte is on disk, so a failure leaves the old file as it was and no temporary file
// behind. The temporary file is created exclusively under an unpredictable name (nothing already
// there is opened or followed) with the mode of the file it replaces. Throws RuntimeError with the
// number a plain write would have given (76 missing folder, 70/75 read-only, 61 disk full).
void replaceFile(const std::string& path, const std::string& content);

// replaceFile in two steps, so that two files can be written at once and the second put in place
// only once the first is: the constructor writes the content to the temporary file and puts it on
// disk (throwing as replaceFile does); commit renames it over the target, calls `renamed` (when given)
// and syncs the folder. A replacement never committed removes its temporary file.
class FileReplacement {
 public:
  FileReplacement(std::string path, const std::string& content);
  ~FileReplacement();
  FileReplacement(const FileReplacement&) = delete;
  FileReplacement& operator=(const FileReplacement&) = delete;
  void commit(const std::function<void()>& renamed = {});

 private:
  struct Temporary;
  std::string path_;
  std::unique_ptr<Temporary> temporary_;
};

// The name replaceFile tries for its temporary file with the random number `draw`: in the target's
// own folder, so the rename never crosses file systems.
std::string temporaryPathFor(const std::string& path, std::uint64_t draw);
// For tests that plant things where the temporary file will go: the random numbers the next names
// are made from, in order, before the random generator takes over again.
void queueTemporaryDraws(const std::vector<std::uint64_t>& draws);

// Throws RuntimeError(75) when the file exists and is marked read-only, or (76) when its folder is
// missing: the checks the platform makes before it lets a program write there.
void checkWritable(const std::string& path);

}  // namespace tintora
