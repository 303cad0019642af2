// tintora-convert: converts a colour ramp between the .lut, GMT, GDAL, QGIS and ParaView formats.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "ramps/linear_ramp.h"
#include "ramps/ramp_files.h"
#include "ramps/ramp_text.h"
#include "util/services.h"

namespace {

constexpr const char* kUsage =
    "usage: tintora-convert IN OUT [--range MIN MAX] [--fit MIN MAX] [--old-cpt] [--percent]\n"
    "                       [--from FORMAT] [--to FORMAT] [--ramp NAME]\n"
    "  FORMAT is lut, cpt, gdal, qgis or paraview; without --from/--to the file names' extensions\n"
    "  (.lut .cpt .txt .xml .json) tell. --range places percent and relative positions (GDAL's \"50%\",\n"
    "  QGIS offsets) when reading and writing; --percent writes GDAL percentages; --old-cpt writes the\n"
    "  space-separated GMT form older readers take; --ramp picks a ramp by name from a file of several;\n"
    "  --fit stretches the ramp from MIN to MAX, as the browser's warp does.\n";

// Files carry numbers with a point whatever the user's settings.
class PointSeparator : public tintora::DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

int usage(const std::string& why) {
  std::cerr << "tintora-convert: " << why << "\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tintora;
  std::vector<std::string> files;
  std::optional<RampFormat> from, to;
  std::optional<RampRange> range, fit;
  std::optional<std::string> rampName;
  RampWriteOptions options;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto next = [&]() -> std::optional<std::string> {
      if (k + 1 >= argc) return std::nullopt;
      return std::string(argv[++k]);
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--old-cpt") {
      options.oldCpt = true;
    } else if (arg == "--percent") {
      options.percent = true;
    } else if (arg == "--range" || arg == "--fit") {
      const auto low = next(), high = next();
      RampRange r;
      if (!low || !high || !readNumber(*low, r.min) || !readNumber(*high, r.max) || !(r.max > r.min))
        return usage(arg + " takes two numbers, MIN below MAX");
      (arg == "--range" ? range : fit) = r;
    } else if (arg == "--from" || arg == "--to") {
      const auto name = next();
      const auto format = name ? rampFormatFromName(*name) : std::nullopt;
      if (!format) return usage(arg + " takes lut, cpt, gdal, qgis or paraview");
      (arg == "--from" ? from : to) = format;
    } else if (arg == "--ramp") {
      rampName = next();
      if (!rampName) return usage("--ramp takes a name");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 2) return usage("give one input and one output file");
  if (!to) to = rampFormatFromPath(files[1]);
  if (!to) return usage("the output's format is not known by its name: give --to");
  options.range = range;

  PointSeparator separator;
  ScopedService<DecimalSeparator> decimal(separator);
  try {
    RampReadResult read = readRampFile(files[0], from);
    for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
    Ramp* chosen = &read.ramps.front();
    if (rampName) {
      chosen = nullptr;
      for (Ramp& ramp : read.ramps)
        if (ramp.name == *rampName) chosen = &ramp;
      if (!chosen) {
        std::cerr << "tintora-convert: " << files[0] << " has no ramp named \"" << *rampName << "\"\n";
        return 1;
      }
    } else if (read.ramps.size() > 1) {
      std::cerr << "note: " << read.ramps.size() << " ramps in " << files[0] << ": converting the first, \""
                << chosen->name << "\" (choose with --ramp)\n";
    }
    if (chosen->name.empty()) chosen->name = std::filesystem::path(files[0]).stem().string();
    // Relative positions land on --range, or on 0 to 100.
    *chosen = placedOn(std::move(*chosen), range.value_or(RampRange{}));
    if (fit) {
      LutTable& table = chosen->table;
      const double first = table.front().value, span = table.back().value - first;
      if (!(span > 0)) throw RampWriteError("--fit needs a ramp wider than one value");
      for (LutEntry& entry : table) entry.value = fit->min + (entry.value - first) / span * (fit->max - fit->min);
      table.back().value = fit->max;  // exactly, whatever the rounding
      fillUpperValues(table);
    }
    std::vector<std::string> written;
    options.notes = &written;
    writeRampFile(files[1], *to, *chosen, options);
    for (const std::string& note : written) std::cerr << "note: " << note << "\n";
  } catch (const std::exception& error) {
    std::cerr << "tintora-convert: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
