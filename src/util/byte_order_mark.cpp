/*
 * Strips a UTF-8 mark and refuses UTF-16; the result still points into the caller's bytes, which
 * must outlive it.
 */
#include "util/byte_order_mark.h"

#include "util/runtime_error.h"

namespace tintora {

std::string_view skipByteOrderMark(std::string_view bytes) {
  bytes = withoutUtf8Mark(bytes);
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF"))
    throw RuntimeError(err::TypeMismatch, "The file is UTF-16 text; save it as ANSI or UTF-8 text");
  return bytes;
}

}  // namespace tintora
