#pragma once

#include <string>
#include <string_view>

namespace tintora {

// Text as it may stand in an XML attribute or element: the markup characters as entities, and the
// control characters XML 1.0 does not allow as spaces.
inline std::string xmlEscaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += static_cast<unsigned char>(c) < 32 ? ' ' : c;
    }
  }
  return out;
}

}  // namespace tintora
