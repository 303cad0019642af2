/*
 * Picks the reader or writer for a ramp format and gives callers one way to read, place and write
 * ramps. A format comes from a name or a file extension through one table; the two switch
 * functions hand the work to that format's code and deal with .lut themselves. The file functions
 * wrap the text ones and put the path in front of errors, turning a RuntimeError from file access
 * into RampReadError or RampWriteError.
 */
#include "ramps/ramp_files.h"

#include <cmath>
#include <limits>

#include "lut/lut_file.h"
#include "ramps/cpt_format.h"
#include "ramps/gdal_colour_text.h"
#include "ramps/linear_ramp.h"
#include "ramps/paraview_json.h"
#include "ramps/qgis_style.h"
#include "ramps/ramp_text.h"
#include "util/misc_files.h"
#include "util/numbers.h"
#include "util/runtime_error.h"

namespace tintora {

namespace {

struct FormatInfo {
  RampFormat format;
  const char* name;
  const char* extension;
};

// Extensions keep their dot, as rampFormatFromPath compares from the dot on. A format without a
// row here could not be found by name or extension, and rampFormatName would give an empty string
// for it.
constexpr FormatInfo kFormats[] = {
    {RampFormat::Lut, "lut", ".lut"},
    {RampFormat::Cpt, "cpt", ".cpt"},
    {RampFormat::Gdal, "gdal", ".txt"},
    {RampFormat::Qgis, "qgis", ".xml"},
    {RampFormat::Paraview, "paraview", ".json"},
};

}  // namespace

std::optional<RampFormat> rampFormatFromPath(std::string_view path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  // A dot before the last separator belongs to a folder: "maps.json/ramp" has no extension.
  if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return std::nullopt;
  for (const FormatInfo& info : kFormats)
    if (equalsIgnoringCase(path.substr(dot), info.extension)) return info.format;
  return std::nullopt;
}

std::optional<RampFormat> rampFormatFromName(std::string_view name) {
  for (const FormatInfo& info : kFormats)
    if (equalsIgnoringCase(name, info.name)) return info.format;
  return std::nullopt;
}

const char* rampFormatName(RampFormat format) {
  for (const FormatInfo& info : kFormats)
    if (info.format == format) return info.name;
  return "";
}

RampReadResult readRampText(RampFormat format, std::string_view bytes) {
  // The foreign readers keep within the 32767 stops a LUT holds themselves (tableFromNodes).
  switch (format) {
    case RampFormat::Cpt: return readCpt(bytes);
    case RampFormat::Gdal: return readGdalColourText(bytes);
    case RampFormat::Qgis: return readQgisStyle(bytes);
    case RampFormat::Paraview: return readParaviewJson(bytes);
    case RampFormat::Lut: break;
  }
  Ramp ramp;
  try {
    parseLut(bytes, ramp.table, ramp.noDataColor);
  } catch (const RuntimeError& error) {
    throw RampReadError(errorReportText(error));
  }
  // A short file leaves rows unread: nothing can be made of them.
  for (const LutEntry& entry : ramp.table)
    if (!entry.filled) throw RampReadError("the file has fewer stops than its header says");
  if (ramp.table.empty()) throw RampReadError("the file has no stops");
  // A .lut counts as stating its no-data colour, which parseLut was given to fill in above.
  ramp.hasNoDataColor = true;
  RampReadResult result;
  result.ramps.push_back(std::move(ramp));
  return result;
}

Ramp placedOn(Ramp ramp, const RampRange& range) {
  if (ramp.positions == RampPositions::Absolute) return ramp;
  // As the 32-bit stops evaluation takes them: the binary noise of placing (55.559999999999995 for
  // 55.56) would otherwise show in a saved .lut.
  for (LutEntry& entry : ramp.table) {
    // A fraction of 0.25 on a range of 20 to 60 gives 20 + 0.25 x 40 = 30.
    entry.value = range.min + entry.value * (range.max - range.min);
    entry.value = floatRounded(entry.value);
  }
  // Has to come after the loop, since the upper items follow from the placed values.
  fillUpperValues(ramp.table);
  // Marked so that placing the ramp a second time changes nothing.
  ramp.positions = RampPositions::Absolute;
  return ramp;
}

std::string rampText(RampFormat format, const Ramp& ramp, const RampWriteOptions& options) {
  switch (format) {
    case RampFormat::Cpt: return cptText(ramp, options);
    case RampFormat::Gdal: return gdalColourText(ramp, options);
    case RampFormat::Qgis: return qgisStyleText(ramp, options);
    case RampFormat::Paraview: return paraviewJsonText(ramp, options);
    case RampFormat::Lut: break;
  }
  try {
    return lutFileText(ramp.noDataColor, ramp.table);
  } catch (const RuntimeError& error) {
    throw RampWriteError(errorReportText(error));
  }
}

RampReadResult readRampFile(const std::string& path, std::optional<RampFormat> format) {
  // A given format wins over the extension, so a GDAL file need not be named .txt.
  if (!format) format = rampFormatFromPath(path);
  if (!format) throw RampReadError(path + ": not a colour-ramp file type");
  std::string bytes;
  try {
    bytes = readWholeFile(path);
  } catch (const RuntimeError& error) {
    throw RampReadError(path + ": " + error.description());
  }
  try {
    return readRampText(*format, bytes);
  } catch (const RampReadError& error) {
    throw RampReadError(path + ": " + error.what());
  }
}

void writeRampFile(const std::string& path, RampFormat format, const Ramp& ramp, const RampWriteOptions& options) {
  std::string text;
  try {
    // The whole text is made before the file is touched, so a table that cannot be written leaves
    // the old file as it was.
    text = rampText(format, ramp, options);
  } catch (const RampWriteError& error) {
    throw RampWriteError(path + ": " + error.what());
  }
  try {
    replaceFile(path, text);
  } catch (const RuntimeError& error) {
    throw RampWriteError(path + ": " + error.description());
  }
}

}  // namespace tintora
