/*
 * Converts path text to and from the file system's own form, opens files by it and finds the
 * program's folder. On POSIX the bytes pass through unchanged, while Windows builds convert
 * between UTF-8 and wide characters. The folder lookup retries with a doubled buffer until the
 * whole path fits.
 */
#include "util/native_path.h"

#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace tintora {

fs::path nativePath(const std::string& path) {
#ifdef _WIN32
  return fs::path(std::u8string(path.begin(), path.end()));
#else
  return fs::path(path);
#endif
}

std::string pathText(const fs::path& path) {
#ifdef _WIN32
  const std::u8string text = path.u8string();
  return std::string(text.begin(), text.end());
#else
  return path.string();
#endif
}

std::FILE* openFile(const std::string& path, const char* mode) {
#ifdef _WIN32
  const std::wstring wideMode(mode, mode + std::char_traits<char>::length(mode));
  return _wfopen(nativePath(path).c_str(), wideMode.c_str());
#else
  return std::fopen(path.c_str(), mode);
#endif
}

std::string executableFolder() {
#ifdef _WIN32
  std::vector<wchar_t> buffer(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return "";
    if (length < buffer.size()) return pathText(fs::path(std::wstring(buffer.data(), length)).parent_path());
    buffer.resize(buffer.size() * 2);  // truncated: the path is longer than the buffer
  }
#else
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length <= 0) return "";
    // readlink cuts a long path silently, so a completely full buffer, 4096 of 4096, may hold only
    // part of it and is read again at 8192.
    if (static_cast<std::size_t>(length) < buffer.size()) {
      const std::string file(buffer.data(), static_cast<std::size_t>(length));
      const auto slash = file.rfind('/');
      // "/opt/app" gives "/opt", but "/app" must give "/", since cutting at slash 0 would leave
      // nothing.
      return slash == std::string::npos ? "" : (slash == 0 ? "/" : file.substr(0, slash));
    }
    buffer.resize(buffer.size() * 2);
  }
#endif
}

}  // namespace tintora
