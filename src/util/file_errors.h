#pragma once

#include <cerrno>

#include "util/runtime_error.h"

namespace tintora {

// The runtime error a failed file call stands for; `missing` is the number for a missing file or
// folder, which depends on what was asked (53 reading a file, 76 writing into a folder).
inline RuntimeError errnoError(int code, int missing) {
  switch (code) {
    case ENOENT:
    case ENOTDIR: return RuntimeError(missing);
    case EACCES:
    case EPERM:
    case EROFS: return RuntimeError(err::PermissionDenied);
    case ENOSPC:
    case EFBIG:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return RuntimeError(err::DiskFull);
    default: return RuntimeError(err::PathFileAccessError);
  }
}

}  // namespace tintora
