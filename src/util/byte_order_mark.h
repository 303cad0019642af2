#pragma once

#include <string_view>

namespace tintora {

// The text of a file read as bytes, without the UTF-8 byte-order mark that Windows tools put at the
// start. A UTF-16 file (its byte-order mark either way round) cannot be read as 8-bit text: that
// throws RuntimeError(13) with a description that says so.
std::string_view skipByteOrderMark(std::string_view bytes);
// The same without the UTF-16 check, for readers that report a bad file in their own terms.
inline std::string_view withoutUtf8Mark(std::string_view bytes) {
  return bytes.starts_with("\xEF\xBB\xBF") ? bytes.substr(3) : bytes;
}

}  // namespace tintora
