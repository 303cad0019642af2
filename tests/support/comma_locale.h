#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace tintora::testing {

// The C library's numbers in a locale whose decimal separator is a comma, as Qt sets them on Unix from
// the environment, for the life of the object; the locale before comes back after.
class CommaLocale {
 public:
  CommaLocale() : before_(std::setlocale(LC_NUMERIC, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8", "de_DE", "fr_FR"})
      if (std::setlocale(LC_NUMERIC, name)) {
        name_ = name;
        break;
      }
  }
  ~CommaLocale() { std::setlocale(LC_NUMERIC, before_.c_str()); }
  CommaLocale(const CommaLocale&) = delete;
  CommaLocale& operator=(const CommaLocale&) = delete;

  // The locale taken, or nullptr when the machine has none (Debian's locales-all has them).
  const char* name() const { return name_; }

 private:
  std::string before_;
  const char* name_ = nullptr;
};

}  // namespace tintora::testing
