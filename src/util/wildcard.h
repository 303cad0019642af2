#pragma once

#include <string_view>

namespace tintora {

enum class LetterCase : bool { Exact, Ignored };

// Windows compares file names without regard to letter case, other systems exactly.
#ifdef _WIN32
inline constexpr LetterCase kFileNameCase = LetterCase::Ignored;
#else
inline constexpr LetterCase kFileNameCase = LetterCase::Exact;
#endif

// Whether the whole name matches the pattern: * stands for any run of characters, ? for one.
bool wildcardMatch(std::string_view pattern, std::string_view name, LetterCase letterCase);

}  // namespace tintora
