#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "lut/lut_table.h"

namespace tintora {

// The .lut file: a header line "<no-data colour>,<stop count>" and one line per stop
// "<value>,<method>,<colour>,<upper>", every number in the invariant signed form (point as separator,
// a space as the sign of zero and positive numbers), lines ending in CR LF.

// The text of a .lut file for the table. A whole-number field is written through the "Fixed" format
// in the user's locale and then in the signed form; any other field with the fewest digits that read
// back to exactly its value (a 32-bit float's digits for a stop the editor made), so a saved LUT
// comes back with the values it had. Throws RuntimeError when a field does not convert.
std::string lutFileText(int32_t noDataColor, const LutTable& table);

// Writes the LUT to path as a whole: the old file is replaced only once the new one is complete, so a
// failure leaves it as it was. A failure shows one message, "Can't access: " and the path, then on
// the next line the reason ("Path not found"), and returns false.
bool writeLutFile(const std::string& path, int32_t noDataColor, const LutTable& table);

// Replaces table and noDataColor with the file's content. An empty path changes nothing and shows
// nothing. Any failure shows the common error report titled "LoadLut" and ends the load there: the
// table is replaced once the header is read, rows read before the failure stay, rows after it stay
// empty (not `filled`); the no-data colour keeps the header's value when the header was read.
// A field that is quoted or not a number where a number belongs is a type mismatch (13); an empty
// field reads as 0; a stop count above 32767, or a stop past row 32767, is an overflow (6); a count
// below 1 gives an empty table; more stops than the count is "Subscript out of range" (9); a stop
// cut short by the end of the file is "Input past end of file" (62). The file is closed on every path.
void LoadLut(const std::string& path, LutTable& table, int32_t& noDataColor);

// The reading part of LoadLut over a file's bytes: the same results, but the first failure is thrown
// as a RuntimeError instead of reported, with table and noDataColor as far as they were read.
void parseLut(std::string_view bytes, LutTable& table, int32_t& noDataColor);

}  // namespace tintora
