#pragma once

#include <cstdio>
#include <filesystem>
#include <string>

namespace tintora {

// Paths travel through the program as std::string in one form that holds every name the file system
// can: the bytes of the name on POSIX (which need not be valid UTF-8) and UTF-8 on Windows, where the
// file system's names are wide. These turn that form into the file system's own and back; every file
// and folder access goes through them, never through the local 8-bit code page.

std::filesystem::path nativePath(const std::string& path);
std::string pathText(const std::filesystem::path& path);

// std::fopen on the path (the wide _wfopen on Windows); null with errno set on failure.
std::FILE* openFile(const std::string& path, const char* mode);

// The folder of the running executable, without a trailing separator, read from the system itself
// (/proc/self/exe, GetModuleFileNameW); empty when the system does not say.
std::string executableFolder();

}  // namespace tintora
