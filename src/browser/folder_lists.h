#pragma once

#include <string>
#include <vector>

namespace tintora {

// What the browser's drive, folder and file lists show. Listing failures throw RuntimeError
// (76 path not found, 75 access denied).

// The places a user starts from: the drive letters that exist on Windows; elsewhere the file system
// root, the home folder and the mounted volumes under /media, /mnt, /run/media and /Volumes.
std::vector<std::string> listDrives();
// The drives offered on a system without drive letters, from the mount table's text (one mount per
// line, the mount point second, with octal escapes as in /proc/mounts) and the home folder.
std::vector<std::string> drivesFromMounts(const std::string& mountTable, const std::string& home);
// The drive (of `drives`) that holds the path: its drive letter, or the longest drive folder that
// contains it; empty when none does.
std::string driveOfPath(const std::string& path, const std::vector<std::string>& drives);

// One line of the folder list: the folders from the root down to the current one (open), then the
// current folder's subfolders.
struct FolderEntry {
  std::string path;
  std::string label;
  int depth = 0;
  bool open = false;  // the current folder or one above it
  bool operator==(const FolderEntry&) const = default;
};
std::vector<FolderEntry> listFolder(const std::string& path);

// The names of the plain files in the folder that match the pattern ("*.lut"; * and ? as wildcards,
// letter case ignored), sorted without regard to case.
std::vector<std::string> listFiles(const std::string& folder, const std::string& pattern);

}  // namespace tintora
