/*
 * Plays the host's automation server inside the process and gives tests a program folder of their
 * own on disk. Attaching yields a host object, its collection wraps the applications one after
 * another, and a command sent to an element ends up in that application's `received`, where tests
 * look for it. The objects only refer to the FakeAutomation, which must outlive them.
 */
#include "support/fakes.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

#include "util/misc_files.h"
#include "util/native_path.h"

namespace tintora::testing {

namespace {

class FakeApplicationObject : public AutomationObject {
 public:
  FakeApplicationObject(FakeAutomation& server, FakeAutomation::Application& application)
      : server_(server), application_(application) {}
  std::string getTextProperty(const std::string& name) override {
    if (name != "Name") throw std::runtime_error("no property " + name);
    // Counted for the whole server, not per application.
    ++server_.namesRead;
    return application_.name;
  }
  void forEachInCollection(const std::string& name, const std::function<bool(AutomationObject&)>&) override {
    throw std::runtime_error("no collection " + name);
  }
  void callWithText(const std::string& method, const std::string& argument) override {
    // A refused command is not recorded, so `received` holds only those that succeeded.
    if (method != "Do" || application_.failDo) throw std::runtime_error("call failed");
    application_.received.push_back(argument);
  }

 private:
  FakeAutomation& server_;
  FakeAutomation::Application& application_;
};

class FakeHostObject : public AutomationObject {
 public:
  explicit FakeHostObject(FakeAutomation& server) : server_(server) {}
  std::string getTextProperty(const std::string& name) override { throw std::runtime_error("no property " + name); }
  void forEachInCollection(const std::string& name, const std::function<bool(AutomationObject&)>& visit) override {
    if (name != "MBApplications" || server_.failEnumeration) throw std::runtime_error("no collection " + name);
    // By reference, so that what an element records stays in the server. A visitor must not add or
    // remove applications, which could invalidate this loop.
    for (auto& application : server_.applications) {
      // Lives for one turn of the loop: a visitor must not keep its address.
      FakeApplicationObject element(server_, application);
      if (!visit(element)) return;
    }
  }
  void callWithText(const std::string& method, const std::string&) override {
    throw std::runtime_error("no method " + method);
  }

 private:
  FakeAutomation& server_;
};

}  // namespace

std::unique_ptr<AutomationObject> FakeAutomation::attachToRunning(const std::string& progId) {
  // Noted before the check, so a test can see the name asked for even when attaching fails.
  attachedProgId = progId;
  if (!running || progId != kHostProgId) throw std::runtime_error("not running");
  return std::make_unique<FakeHostObject>(*this);
}

std::vector<std::string> FakeAutomation::allReceived() const {
  // Grouped by application, not by time of arrival: the first one's commands all come before the
  // second's.
  std::vector<std::string> out;
  for (const auto& application : applications)
    for (const auto& command : application.received) out.push_back(application.name + " " + command);
  return out;
}

FakeServices::FakeServices() {
  static std::atomic<int> serial{0};
  // The random number separates test processes, the serial the objects within one.
  const auto base = std::filesystem::temp_directory_path() /
                    ("tintora-test-" + std::to_string(std::random_device{}()) + "-" + std::to_string(serial++));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  folder.folder = root_ = pathText(base);
  automation.applications.emplace_back("HUEPAINT.MBX");
}

FakeServices::~FakeServices() {
  std::error_code ec;
  // Read-only marks set by a test would stop the removal.
  const std::filesystem::path base = nativePath(root_);
  for (auto& entry : std::filesystem::recursive_directory_iterator(base, ec))
    std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ec);
  // The iterator yields only what is inside the folder, so the folder itself needs its own call.
  std::filesystem::permissions(base, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(base, ec);
}

std::string FakeServices::file(const std::string& name) const {
  // Names may hold '/' between folders; paths come back with the platform's separator.
  std::string path = folder.folder;
  // With "a/b.txt" the loop joins "a" and moves `start` to 2; the return joins "b.txt".
  std::size_t start = 0;
  for (std::size_t slash; (slash = name.find('/', start)) != std::string::npos; start = slash + 1)
    path = joinPath(path, name.substr(start, slash - start));
  return joinPath(path, name.substr(start));
}

void FakeServices::write(const std::string& name, const std::string& bytes) const {
  // Folders within the name must exist already, as opening the stream creates none.
  std::ofstream out(nativePath(file(name)), std::ios::binary);
  out << bytes;
}

// A file that cannot be opened reads as an empty string, just like an empty one.
std::string FakeServices::read(const std::string& name) const {
  std::ifstream in(nativePath(file(name)), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace tintora::testing
