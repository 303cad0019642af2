/*
 * Reads the file system and the mount table into sorted lists ready for display, keeping no state
 * between calls. Drives come from probing letters or from the mount text, and driveOfPath matches
 * a path against such a list. The two directory readers throw a RuntimeError when the folder
 * cannot be opened, but a read error part-way ends the listing with what was gathered. Paths go
 * through nativePath on the way in and pathText on the way out.
 */
#include "browser/folder_lists.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <system_error>

#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/runtime_error.h"
#include "util/wildcard.h"

namespace tintora {

namespace fs = std::filesystem;

namespace {

std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Names that differ only in case fall back to the exact comparison, so "A.lut" sorts before
// "a.lut" whatever order the directory gives them in.
bool lessIgnoringCase(const std::string& a, const std::string& b) {
  const std::string la = lower(a), lb = lower(b);
  return la != lb ? la < lb : a < b;
}

RuntimeError listingError(const std::error_code& ec) {
  if (ec == std::errc::permission_denied) return RuntimeError(err::PathFileAccessError);
  return RuntimeError(err::PathNotFound);
}

// /proc/mounts writes blanks and backslashes in a mount point as octal escapes (\040).
std::string unescapeMountPoint(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The bound makes sure that three characters follow the backslash. "My\040Disk" becomes "My
    // Disk".
    if (text[i] == '\\' && i + 3 < text.size() && std::isdigit(static_cast<unsigned char>(text[i + 1])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 2])) &&
        std::isdigit(static_cast<unsigned char>(text[i + 3]))) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 3), nullptr, 8));
      i += 3;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool isDriveLetterPath(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':';
}

}  // namespace

std::vector<std::string> drivesFromMounts(const std::string& mountTable, const std::string& home) {
  std::vector<std::string> drives = {"/"};
  if (!home.empty() && home != "/") drives.push_back(home);
  std::vector<std::string> volumes;
  std::istringstream lines(mountTable);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point;
    // The line is split on blanks before it is unescaped, so an escaped blank in a mount point
    // cannot cut it in two. A line with fewer than two fields is skipped.
    if (!(fields >> device >> point)) continue;
    point = unescapeMountPoint(point);
    for (const char* place : {"/media/", "/mnt/", "/run/media/", "/Volumes/"}) {
      // The place must be a prefix with something after it: "/mnt/disk" is a volume, "/mnt" is
      // not.
      if (point.rfind(place, 0) == 0 && point.size() > std::string(place).size()) {
        if (std::find(volumes.begin(), volumes.end(), point) == volumes.end()) volumes.push_back(point);
        break;
      }
    }
  }
  std::sort(volumes.begin(), volumes.end(), lessIgnoringCase);
  drives.insert(drives.end(), volumes.begin(), volumes.end());
  return drives;
}

std::vector<std::string> listDrives() {
#ifdef _WIN32
  std::vector<std::string> drives;
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    std::error_code ec;
    // On Windows "c:" alone means the current folder of that drive, so the probe asks for its
    // root.
    const std::string root = std::string(1, letter) + ":\\";
    if (fs::exists(nativePath(root), ec)) drives.push_back(std::string(1, letter) + ":");
  }
  return drives;
#else
  std::string mounts;
  try {
    mounts = readWholeFile("/proc/mounts");
  } catch (const std::exception&) {
    // No mount table (a system without /proc): the root and the home folder remain.
  }
  const char* home = std::getenv("HOME");
  return drivesFromMounts(mounts, home ? home : "");
#endif
}

std::string driveOfPath(const std::string& path, const std::vector<std::string>& drives) {
  std::string best;
  for (const std::string& drive : drives) {
    if (isDriveLetterPath(drive)) {
      if (isDriveLetterPath(path) &&
          std::tolower(static_cast<unsigned char>(path[0])) == std::tolower(static_cast<unsigned char>(drive[0])))
        return drive;
      continue;
    }
    // A separator must end the prefix: "/media/usb2" is not inside "/media/usb". Once path ==
    // drive is ruled out, a path with that prefix is longer than the drive, so the index is valid.
    const bool inside =
        path == drive || (path.rfind(drive, 0) == 0 && (drive.back() == '/' || path[drive.size()] == '/'));
    if (inside && drive.size() > best.size()) best = drive;
  }
  return best;
}

std::vector<FolderEntry> listFolder(const std::string& path) {
  std::error_code ec;
  const fs::path current = fs::absolute(nativePath(path), ec).lexically_normal();
  if (ec || !fs::is_directory(current, ec)) throw RuntimeError(err::PathNotFound);

  std::vector<FolderEntry> entries;
  std::vector<fs::path> chain;
  for (fs::path p = current; !p.empty(); p = p.parent_path()) {
    chain.push_back(p);
    // The root is its own parent, so without this stop the walk would not end.
    if (p == p.parent_path()) break;
  }
  // A path that ends with a separator ("/a/b/") lists its last folder twice otherwise.
  if (chain.size() > 1 && chain.front().filename().empty()) chain.erase(chain.begin());
  std::reverse(chain.begin(), chain.end());
  int depth = 0;
  for (const fs::path& p : chain) {
    // The root has no file name and shows its whole path: "/a/b" gives "/", "a" and "b" at depths
    // 0, 1 and 2, which leaves depth at 3 for the subfolders.
    const std::string label = pathText(p.filename().empty() ? p : p.filename());
    entries.push_back({pathText(p), label, depth++, true});
  }

  std::vector<FolderEntry> subfolders;
  fs::directory_iterator it(current, fs::directory_options::skip_permission_denied, ec);
  if (ec) throw listingError(ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    // Links are followed, so a link to a folder is listed too. An entry whose type cannot be read
    // is skipped.
    if (!it->is_directory(typeError)) continue;
    const std::string name = pathText(it->path().filename());
#ifndef _WIN32
    if (!name.empty() && name[0] == '.') continue;  // hidden, as a file manager hides it
#endif
    subfolders.push_back({pathText(it->path()), name, depth, false});
  }
  std::sort(subfolders.begin(), subfolders.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return lessIgnoringCase(a.label, b.label); });
  entries.insert(entries.end(), subfolders.begin(), subfolders.end());
  return entries;
}

std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern) {
  std::vector<std::string> names;
  std::error_code ec;
  fs::directory_iterator it(nativePath(folder), fs::directory_options::skip_permission_denied, ec);
  if (ec) throw listingError(ec);
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    // Names that start with a dot are kept here, unlike in listFolder.
    if (!it->is_regular_file(typeError)) continue;
    const std::string name = pathText(it->path().filename());
    if (wildcardMatch(pattern, name, LetterCase::Ignored)) names.push_back(name);
  }
  std::sort(names.begin(), names.end(), lessIgnoringCase);
  return names;
}

}  // namespace tintora
