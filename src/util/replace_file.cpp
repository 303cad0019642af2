// replaceFile: the atomic write behind every file the program rewrites (lut.tmp, .lut files).
//
// The temporary file is created exclusively under a name nobody can guess, so nothing planted beside
// the target (a link to another file, a FIFO, a folder) is ever opened or followed; it gets the
// target's mode, reaches the disk before the rename, and is removed on every failure.

#include <algorithm>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "util/file_errors.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/runtime_error.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#endif

namespace fs = std::filesystem;

namespace tintora {

namespace {

// Names already taken are skipped; this many in a row means something is wrong with the folder.
constexpr int kNameAttempts = 100;

std::mutex drawMutex;

std::deque<std::uint64_t>& queuedDraws() {
  static std::deque<std::uint64_t> draws;
  return draws;
}

std::uint64_t nextDraw() {
  std::lock_guard<std::mutex> lock(drawMutex);
  auto& queued = queuedDraws();
  if (!queued.empty()) {
    const std::uint64_t draw = queued.front();
    queued.pop_front();
    return draw;
  }
  static std::mt19937_64 generator = [] {
    std::random_device device;
    return std::mt19937_64((std::uint64_t(device()) << 32) ^ device());
  }();
  return generator();
}

#ifdef _WIN32

RuntimeError windowsError(DWORD code, int missing) {
  switch (code) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE: return RuntimeError(missing);
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return RuntimeError(err::PermissionDenied);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return RuntimeError(err::DiskFull);
    default: return RuntimeError(err::PathFileAccessError);
  }
}

// Closes the handle and deletes the temporary file unless the rename took it.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    close();
    if (!name_.empty()) DeleteFileW(name_.c_str());
  }
  bool create(const std::wstring& name, DWORD attributes) {
    handle_ = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, attributes, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return false;
    name_ = name;
    return true;
  }
  HANDLE handle() const { return handle_; }
  bool close() {
    if (handle_ == INVALID_HANDLE_VALUE) return true;
    const bool closed = CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }
  const std::wstring& name() const { return name_; }
  void keep() { name_.clear(); }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
  std::wstring name_;
};

// Puts the content on disk in a new temporary file beside the target; `file` keeps it until renamed.
void writeTemporary(const std::string& path, const std::string& content, TemporaryFile& file) {
  const std::wstring target = nativePath(path).wstring();
  // The new file keeps the attributes of the one it replaces (read-only was refused above).
  const DWORD old = GetFileAttributesW(target.c_str());
  DWORD attributes = FILE_ATTRIBUTE_NORMAL;
  if (old != INVALID_FILE_ATTRIBUTES && !(old & FILE_ATTRIBUTE_DIRECTORY)) {
    const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                              FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    if (kept) attributes = kept;
  }
  for (int attempt = 0;; ++attempt) {
    if (attempt == kNameAttempts) throw RuntimeError(err::PathFileAccessError);
    const std::wstring temporary = nativePath(temporaryPathFor(path, nextDraw())).wstring();
    if (file.create(temporary, attributes)) break;
    const DWORD error = GetLastError();
    // Something already has that name (a folder there answers "access denied"): draw another.
    const bool taken =
        error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ||
        (error == ERROR_ACCESS_DENIED && GetFileAttributesW(temporary.c_str()) != INVALID_FILE_ATTRIBUTES);
    if (!taken) throw windowsError(error, err::PathNotFound);
  }
  for (std::size_t done = 0; done < content.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(content.size() - done, 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file.handle(), content.data() + done, chunk, &written, nullptr) || written == 0)
      throw windowsError(GetLastError(), err::DiskFull);
    done += written;
  }
  if (!FlushFileBuffers(file.handle())) throw windowsError(GetLastError(), err::DiskFull);
  if (!file.close()) throw windowsError(GetLastError(), err::DiskFull);
}

void renameOver(const std::string& path, TemporaryFile& file, const std::function<void()>& renamed) {
  const std::wstring target = nativePath(path).wstring();
  // Written through: the rename is on disk when the call returns, as the folder's sync makes it on Linux.
  if (!MoveFileExW(file.name().c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
    throw windowsError(GetLastError(), err::PathNotFound);
  file.keep();
  if (renamed) renamed();
}

#else

// Closes the descriptor and unlinks the temporary file unless the rename took it.
class TemporaryFile {
 public:
  ~TemporaryFile() {
    close();
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  bool create(const std::string& name, mode_t mode) {
    // O_EXCL fails on anything already there, a dangling link included, and O_NOFOLLOW makes sure
    // no link is followed even where O_EXCL is not honoured.
    descriptor_ = ::open(name.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, mode);
    if (descriptor_ < 0) return false;
    name_ = name;
    return true;
  }
  int descriptor() const { return descriptor_; }
  bool close() {
    if (descriptor_ < 0) return true;
    const bool closed = ::close(descriptor_) == 0;
    descriptor_ = -1;
    return closed;
  }
  const std::string& name() const { return name_; }
  void keep() { name_.clear(); }

 private:
  int descriptor_ = -1;
  std::string name_;
};

void syncFolder(const std::string& path) {
  const auto slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (descriptor < 0) return;
  // The new content is already in place; this only makes the rename itself survive a power cut.
  ::fsync(descriptor);
  ::close(descriptor);
}

// Under a file-size limit (ulimit -f) the default SIGXFSZ would kill the program half way through
// the write, leaving the temporary file behind and telling nobody. Ignored, the write fails with
// EFBIG and takes the disk-full road. A handler someone installed on purpose is left alone.
void ignoreFileSizeSignal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && !(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_DFL)
    std::signal(SIGXFSZ, SIG_IGN);
}

// Puts the content on disk in a new temporary file beside the target; `file` keeps it until renamed.
void writeTemporary(const std::string& path, const std::string& content, TemporaryFile& file) {
  ignoreFileSizeSignal();
  struct stat old {};
  const bool replacing = ::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  for (int attempt = 0;; ++attempt) {
    if (attempt == kNameAttempts) throw RuntimeError(err::PathFileAccessError);
    // A new file gets the usual mode (0666 less the umask); a replaced one is private until it has
    // the old file's mode.
    if (file.create(temporaryPathFor(path, nextDraw()), replacing ? 0600 : 0666)) break;
    if (errno != EEXIST && errno != ELOOP) throw errnoError(errno, err::PathNotFound);
  }
  if (replacing) {
    if (::fchmod(file.descriptor(), old.st_mode & 07777) != 0) throw errnoError(errno, err::PathFileAccessError);
    // The group decides who may read a 0640 file. Only a privileged process may give a file away;
    // a refusal leaves the owner and group a new file gets.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
      (void)!::fchown(file.descriptor(), old.st_uid, old.st_gid);
  }
  for (std::size_t done = 0; done < content.size();) {
    const ssize_t written = ::write(file.descriptor(), content.data() + done, content.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw errnoError(written < 0 ? errno : ENOSPC, err::DiskFull);
    done += static_cast<std::size_t>(written);
  }
  if (::fsync(file.descriptor()) != 0) throw errnoError(errno, err::DiskFull);
  if (!file.close()) throw errnoError(errno, err::DiskFull);
}

void renameOver(const std::string& path, TemporaryFile& file, const std::function<void()>& renamed) {
  if (::rename(file.name().c_str(), path.c_str()) != 0) throw errnoError(errno, err::PathNotFound);
  file.keep();
  if (renamed) renamed();
  syncFolder(path);
}

#endif

}  // namespace

std::string temporaryPathFor(const std::string& path, std::uint64_t draw) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuv";
  std::string suffix;
  for (int i = 0; i < 13; ++i, draw >>= 5) suffix += kDigits[draw & 31];
  return path + ".~" + suffix + ".tmp";
}

void queueTemporaryDraws(const std::vector<std::uint64_t>& draws) {
  std::lock_guard<std::mutex> lock(drawMutex);
  queuedDraws().assign(draws.begin(), draws.end());
}

struct FileReplacement::Temporary {
  TemporaryFile file;
};

FileReplacement::FileReplacement(std::string path, const std::string& content)
    : path_(std::move(path)), temporary_(std::make_unique<Temporary>()) {
  checkWritable(path_);
  writeTemporary(path_, content, temporary_->file);
}

FileReplacement::~FileReplacement() = default;

void FileReplacement::commit(const std::function<void()>& renamed) {
  renameOver(path_, temporary_->file, renamed);
}

void replaceFile(const std::string& path, const std::string& content) {
  FileReplacement(path, content).commit();
}

}  // namespace tintora
