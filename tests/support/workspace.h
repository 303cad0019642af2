#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <system_error>

namespace tintora::testing {

// A folder of its own under the system's temporary folder for the files a peer program reads and
// writes, removed with everything in it when the test is done.
class Workspace {
 public:
  explicit Workspace(const std::string& prefix)
      : path_(std::filesystem::temp_directory_path() /
              (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))) {
    std::filesystem::create_directories(path_);
  }
  ~Workspace() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace tintora::testing
