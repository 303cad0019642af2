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
    // The runtime's number for a full disk, with the reason a user can act on.
    case EFBIG: return RuntimeError(err::DiskFull, "The file would be larger than the file-size limit");
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return RuntimeError(err::DiskFull);
    default: return RuntimeError(err::PathFileAccessError);
  }
}

}  // namespace tintora
