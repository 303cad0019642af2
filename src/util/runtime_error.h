#pragma once

#include <stdexcept>
#include <string>

namespace tintora {

// The classic runtime's error numbers; the descriptions are those the user has always seen.
namespace err {
inline constexpr int Overflow = 6;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int FileNotFound = 53;
inline constexpr int FileAlreadyOpen = 55;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEndOfFile = 62;
inline constexpr int PermissionDenied = 70;
inline constexpr int PathFileAccessError = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidProcedureCall = 5;
inline constexpr int OutOfMemory = 7;
inline constexpr int BadFileNameOrNumber = 52;
inline constexpr int DeviceIOError = 57;
inline constexpr int BadFileName = 64;
}  // namespace err

// The description the runtime gives for an error number ("Application-defined or object-defined
// error" for a number it does not know).
std::string errorDescription(int number);

// A failure carrying a classic error number. Routines that catch their own failures turn it into the
// common error report.
class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(int number);
  RuntimeError(int number, const std::string& description);

  int number() const { return number_; }
  const std::string& description() const { return description_; }

 private:
  int number_;
  std::string description_;
};

// A failure told in its own words rather than by a number: what() names what was wrong and where (a
// file's line or element, say) and is shown as it stands.
class DescribedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// "Error: " number ". " description: the text of the common error report.
std::string errorReportText(int number, const std::string& description);
std::string errorReportText(const RuntimeError& error);

// Maps any escaped exception to the runtime error a user would have seen for it.
RuntimeError asRuntimeError(const std::exception& error);

// What the user is shown for any failure: a described failure's own words, else the common error
// report of the runtime error it maps to.
std::string failureText(const std::exception& error);

// Shows failureText (the common error report for a numbered failure): OK only, no icon, titled with
// the routine's name. The one place where failures of either kind meet the user.
void reportError(const std::string& routine, const std::exception& error);

}  // namespace tintora

namespace tintora {

// The boundary of an event handler: a failure that escapes it is shown with the common error report
// under the program's title instead of ending the program.
template <class Handler>
void runGuarded(Handler&& handler) {
  try {
    handler();
  } catch (const std::exception& error) {
    reportError("", error);
  } catch (...) {
    reportError("", RuntimeError(51, "Internal error"));
  }
}

}  // namespace tintora
