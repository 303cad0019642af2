/*
 * Turns failures into the numbered reports the user reads. An exception passed to reportError goes
 * through failureText, which either takes its own words or has asRuntimeError map it to a number
 * and description that errorReportText joins into one line. The finished text goes to the
 * installed MessageService, so one must be in place before reportError runs.
 */
#include "util/runtime_error.h"

#include <new>
#include <system_error>

#include "util/services.h"

namespace tintora {

// A number without a case gets the general wording; 51 is one of these, so code raising it passes
// its own description.
std::string errorDescription(int number) {
  switch (number) {
    case 3: return "Return without GoSub";
    case err::InvalidProcedureCall: return "Invalid procedure call or argument";
    case err::Overflow: return "Overflow";
    case err::OutOfMemory: return "Out of memory";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case 10: return "This array is fixed or temporarily locked";
    case err::DivisionByZero: return "Division by zero";
    case err::TypeMismatch: return "Type mismatch";
    case 28: return "Out of stack space";
    case 52: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case 54: return "Bad file mode";
    case err::FileAlreadyOpen: return "File already open";
    case 57: return "Device I/O error";
    case 58: return "File already exists";
    case err::DiskFull: return "Disk full";
    case err::InputPastEndOfFile: return "Input past end of file";
    case 64: return "Bad file name";
    case 67: return "Too many files";
    case 68: return "Device unavailable";
    case err::PermissionDenied: return "Permission denied";
    case 71: return "Disk not ready";
    case 74: return "Can't rename with different drive";
    case err::PathFileAccessError: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case 91: return "Object variable or With block variable not set";
    case 380: return "Invalid property value";
    case 429: return "ActiveX component can't create object";
    case 438: return "Object doesn't support this property or method";
    default: return "Application-defined or object-defined error";
  }
}

RuntimeError::RuntimeError(int number) : RuntimeError(number, errorDescription(number)) {}

// The base class gets the full report and description_ the bare text: for RuntimeError(6), what()
// is "Error: 6. Overflow" and description() is "Overflow".
RuntimeError::RuntimeError(int number, const std::string& description)
    : std::runtime_error(errorReportText(number, description)), number_(number), description_(description) {}

std::string errorReportText(int number, const std::string& description) {
  return "Error: " + std::to_string(number) + ". " + description;
}

std::string errorReportText(const RuntimeError& error) {
  return errorReportText(error.number(), error.description());
}

// A RuntimeError keeps its number and description. A DescribedError would end up as 51 here, which
// is why failureText tests for it first.
RuntimeError asRuntimeError(const std::exception& error) {
  if (auto* runtime = dynamic_cast<const RuntimeError*>(&error)) return *runtime;
  if (dynamic_cast<const std::bad_alloc*>(&error)) return RuntimeError(err::OutOfMemory);
  if (dynamic_cast<const std::out_of_range*>(&error)) return RuntimeError(err::SubscriptOutOfRange);
  // Filesystem exceptions derive from system_error and arrive here too. Comparing with std::errc
  // matches by portable condition, so ENOENT gives 53; a code that fits none of the tests gives
  // 75.
  if (auto* system = dynamic_cast<const std::system_error*>(&error)) {
    const auto code = system->code();
    if (code == std::errc::no_such_file_or_directory) return RuntimeError(err::FileNotFound);
    if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted ||
        code == std::errc::read_only_file_system)
      return RuntimeError(err::PermissionDenied);
    if (code == std::errc::no_space_on_device) return RuntimeError(err::DiskFull);
    return RuntimeError(err::PathFileAccessError);
  }
  return RuntimeError(51, std::string("Internal error: ") + error.what());
}

std::string failureText(const std::exception& error) {
  if (dynamic_cast<const DescribedError*>(&error)) return error.what();
  return errorReportText(asRuntimeError(error));
}

void reportError(const std::string& routine, const std::exception& error) {
  use<MessageService>().show(failureText(error), routine, MessageButtons::Ok, MessageIcon::None);
}

}  // namespace tintora
