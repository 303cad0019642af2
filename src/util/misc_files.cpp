/*
 * Answers questions about files and folders, appends and reads file content, and sets whether a
 * window stays on top. Path strings become native paths before the file system is queried. Several
 * functions catch their failures, report them under their own name and return false or an empty
 * text, whereas checkWritable and readWholeFile throw to the caller.
 */
#include "util/misc_files.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "util/file_errors.h"
#include "util/native_path.h"
#include "util/runtime_error.h"
#include "util/wildcard.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace tintora {

namespace {

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

bool hasWildcards(const std::string& text) {
  return text.find_first_of("*?") != std::string::npos;
}

// Hidden and system files are not ordinary: on Windows they carry those attributes, elsewhere a
// hidden file's name starts with a dot.
bool isHidden(const fs::path& p) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(p.c_str());
  // A failed query returns all bits set, so without the first test a missing file would count as
  // hidden.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
#else
  const std::string name = p.filename().string();
  return !name.empty() && name[0] == '.';
#endif
}

// Ordinary files in the folder of `path` whose names match its last part.
std::vector<fs::path> matchingFiles(const std::string& path) {
  std::vector<fs::path> out;
  const fs::path p = nativePath(path);
  std::error_code ec;
  if (!hasWildcards(pathText(p.filename()))) {
    if (fs::is_regular_file(p, ec) && !isHidden(p)) out.push_back(p);
    return out;
  }
  // A bare pattern such as "*.txt" has no parent, so the current folder is searched; wildcards
  // count only in the last part of the path.
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  const std::string pattern = pathText(p.filename());
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path& entry = it->path();
    // A separate error code, since the loop stops on ec: an entry whose type cannot be read is
    // skipped and the scan goes on.
    std::error_code typeError;
    if (!it->is_regular_file(typeError) || isHidden(entry)) continue;
    if (wildcardMatch(pattern, pathText(entry.filename()), kFileNameCase)) out.push_back(entry);
  }
  return out;
}

bool readOnlyMarked(const fs::path& p) {
  std::error_code ec;
  const auto status = fs::status(p, ec);
  if (ec) return false;
  return (status.permissions() & fs::perms::owner_write) == fs::perms::none;
}

}  // namespace

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + kSeparator + name;
}

bool DirExists(const std::string& path) {
  try {
    std::error_code ec;
    const bool found = fs::is_directory(nativePath(path), ec);
    // A missing path is a plain no; other errors, such as denied access, are reported before false
    // is returned.
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
      throw std::system_error(ec);
    return found;
  } catch (const std::exception& e) {
    reportError("DirExists", e);
    return false;
  }
}

void checkWritable(const std::string& path) {
  const fs::path p = nativePath(path);
  std::error_code ec;
  const fs::path folder = p.has_parent_path() ? p.parent_path() : fs::path(".");
  if (!fs::is_directory(folder, ec)) throw RuntimeError(err::PathNotFound);
  if (fs::is_directory(p, ec)) throw RuntimeError(err::PathFileAccessError);
  // Read-only marks hold even for an administrator, as the user would expect.
  if (fs::exists(p, ec) && readOnlyMarked(p)) throw RuntimeError(err::PathFileAccessError);
  if (readOnlyMarked(folder)) throw RuntimeError(err::PermissionDenied);
}

bool AppendToTextFile(const std::string& path, const std::string& line) {
  std::FILE* file = nullptr;
  try {
    const bool existed = fs::exists(nativePath(path));
    if (existed && readOnlyMarked(nativePath(path))) throw RuntimeError(err::PathFileAccessError);
    // The folder's own read-only mark matters only when a file has to be created in it, so an
    // existing file skips that check.
    if (!existed) checkWritable(path);
    // Binary mode keeps the CR LF as written; text mode on Windows would turn it into CR CR LF.
    file = openFile(path, "ab");
    if (!file) throw errnoError(errno, err::PathNotFound);
    const std::string text = line + "\r\n";
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size()) throw errnoError(errno, err::DiskFull);
    const int closed = std::fclose(file);
    // fclose flushes, so a full disk may show only now. The pointer is cleared before the throw,
    // or the handler would close the stream twice.
    file = nullptr;
    if (closed != 0) throw errnoError(errno, err::DiskFull);
    return true;
  } catch (const std::exception& e) {
    if (file) std::fclose(file);
    reportError("AppendToTextFile", e);
    return false;
  }
}

bool FileExists(const std::string& path) {
  if (path.empty()) return false;
  try {
    return !matchingFiles(path).empty();
  } catch (...) {
    return false;
  }
}

std::string DriveFromPath(const std::string& path) {
  try {
    // "D:\a" has its colon at index 1 and gives the first 2 characters, "D:"; a drive-relative
    // "D:a" is left to the second search.
    auto colon = path.find(":\\");
    if (colon == std::string::npos) colon = path.find(':');
    if (colon == std::string::npos) return "";
    return path.substr(0, colon + 1);
  } catch (const std::exception& e) {
    reportError("DriveFromPath", e);
    return "";
  }
}

void FormOnTop(WindowRef window, bool onTop) {
  try {
    use<TopmostPlacement>().setTopmost(window, onTop);
  } catch (const std::exception& e) {
    reportError("FormOnTop", e);
  }
}

std::string readWholeFile(const std::string& path) {
  std::error_code ec;
  // On POSIX fopen can open a folder for reading and fail only at the first read, which would give
  // the device error instead.
  if (fs::is_directory(nativePath(path), ec)) throw RuntimeError(err::PathFileAccessError);
  std::FILE* file = openFile(path, "rb");
  if (!file) throw errnoError(errno, err::FileNotFound);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  // fread returns 0 at the end and on error alike; ferror must be asked while the stream is still
  // open.
  const bool failed = std::ferror(file);
  std::fclose(file);
  if (failed) throw RuntimeError(err::DeviceIOError);
  return bytes;
}

}  // namespace tintora
