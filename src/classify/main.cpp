// tintora-classify: classes the data of a col.tmp or a table, prints them and writes a classed LUT.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "classes/class_colours.h"
#include "classes/class_stops.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "lut/channels.h"
#include "ramps/ramp_files.h"
#include "util/command_line.h"
#include "util/legend_numbers.h"
#include "util/native_path.h"
#include "util/numbers.h"
#include "util/services.h"

namespace {

constexpr const char* kUsage =
    "usage: tintora-classify DATA [--column NAME] [--counts NAME]\n"
    "         --method equal|fixed|quantile|percentiles|jenks|pretty|stddev|headtail|maxbreaks|boxplot|geometric|manual\n"
    "         [--classes K] [--width W] [--percentiles LIST] [--breaks LIST] [--centre C] [--astride]\n"
    "         [--colours SCHEME|FILE] [--reverse] [--out FILE]\n"
    "  DATA is a col.tmp (value,count lines) or a CSV/TSV table with a header: --column names the\n"
    "  values, --counts the objects of each row (one each without it). --classes K (default 5) for\n"
    "  equal, quantile, jenks, pretty, maxbreaks and geometric; --width for fixed; LIST: numbers\n"
    "  separated by commas, semicolons or blanks. Standard deviation classes use the sample sigma\n"
    "  (n - 1). --centre makes equal, stddev and pretty classes symmetric about C (a bound, or with\n"
    "  --astride a class middle) and centres the colours. --colours: a ColorBrewer scheme (YlOrRd,\n"
    "  RdBu, ...; default YlOrRd, RdBu with --centre) or a ramp file sampled at the class centres.\n"
    "  Prints class, lower, upper, count, share, colour (tab-separated), then GVF and GADF; --out\n"
    "  writes the classed LUT (.lut .cpt .txt .xml .json). Exit 1: unreadable or unclassable data;\n"
    "  2: usage.\n";

// Files carry numbers with a point whatever the user's settings.
class PointSeparator : public tintora::DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

int usage(const std::string& why) {
  std::cerr << "tintora-classify: " << why << "\n" << kUsage;
  return 2;
}

// The shortest text that reads back as the same float (the LUT's own precision).
std::string floatText(float x) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, x == 0 ? 0.0f : x);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

std::string numberText(double x, int digits) {
  char text[40];
  std::snprintf(text, sizeof text, "%.*g", digits, x == 0 ? 0.0 : x);
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tintora;
  // Wide on Windows: names outside the ANSI code page reach the program whole.
  CommandLine commandLine(argc, argv);
  argc = commandLine.argc();
  argv = commandLine.argv();
  std::vector<std::string> files;
  DataReadOptions reading;
  std::optional<std::string> method, classes, width, percentiles, breaks, centre, colours, out;
  bool astride = false, reverse = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto value = [&](std::optional<std::string>& into) {
      if (k + 1 >= argc) return false;
      into = argv[++k];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (arg == "--astride") {
      astride = true;
    } else if (arg == "--reverse") {
      reverse = true;
    } else if (arg == "--column" || arg == "--counts" || arg == "--method" || arg == "--classes" ||
               arg == "--width" || arg == "--percentiles" || arg == "--breaks" || arg == "--centre" ||
               arg == "--colours" || arg == "--out") {
      std::optional<std::string>& into = arg == "--column"        ? reading.column
                                         : arg == "--counts"      ? reading.counts
                                         : arg == "--method"      ? method
                                         : arg == "--classes"     ? classes
                                         : arg == "--width"       ? width
                                         : arg == "--percentiles" ? percentiles
                                         : arg == "--breaks"      ? breaks
                                         : arg == "--centre"      ? centre
                                         : arg == "--colours"     ? colours
                                                                  : out;
      if (!value(into)) return usage(arg + " takes a value");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      return usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.size() != 1) return usage("give one data file");
  if (!method) return usage("give --method");
  ClassParameters parameters;
  const auto chosen = methodFromName(*method);
  if (!chosen) return usage("unknown method " + *method);
  parameters.method = *chosen;
  auto readOne = [](const std::optional<std::string>& text, double& into) {
    return text && parseInvariantNumber(std::string_view(*text), into) && std::isfinite(into);
  };
  if (classes) {
    double k = 0;
    if (!readOne(classes, k) || k != std::floor(k) || k < 1 || k > kMaxClasses)
      return usage("--classes takes a whole number from 1 to " + std::to_string(kMaxClasses));
    parameters.classes = static_cast<int>(k);
  }
  if (width && (!readOne(width, parameters.width) || !(parameters.width > 0)))
    return usage("--width takes a number above zero");
  if (parameters.method == ClassMethod::Fixed && !width) return usage("fixed classes need --width");
  if (centre) {
    double c = 0;
    if (!readOne(centre, c)) return usage("--centre takes a number");
    parameters.centre = c;
  }
  if (astride && !centre) return usage("--astride needs --centre");
  parameters.astride = astride;
  for (auto [text, into, what] : {std::tuple{&percentiles, &parameters.percentiles, "--percentiles"},
                                  std::tuple{&breaks, &parameters.breaks, "--breaks"}}) {
    if (!*text) continue;
    const BreakList list = parseBreakList(**text);
    for (const std::string& note : list.notes) std::cerr << "note: " << what << ": " << note << "\n";
    *into = list.values;
  }
  if (parameters.method == ClassMethod::Percentiles && !percentiles) return usage("percentiles need --percentiles");
  if (parameters.method == ClassMethod::Manual && !breaks) return usage("manual classes need --breaks");

  ColourSource source;
  source.scheme = centre ? "RdBu" : "YlOrRd";
  std::optional<RampFormat> outFormat;
  if (out) {
    outFormat = rampFormatFromPath(*out);
    if (!outFormat) return usage("the output's format is not known by its name (.lut .cpt .txt .xml .json)");
  }

  PointSeparator separator;
  ScopedService<DecimalSeparator> decimal(separator);
  try {
    if (colours) {
      if (findBrewerScheme(*colours)) {
        source.scheme = *colours;
      } else if (std::filesystem::exists(nativePath(*colours))) {
        // Sampled on its own range: relative positions (GDAL percentages, QGIS offsets) on 0 to 100.
        const Ramp ramp = placedOn(readRampFile(*colours, std::nullopt).ramps.front(), RampRange{0, 100});
        source.kind = ColourSource::Kind::Ramp;
        source.ramp = ramp.table;
        source.noDataColor = ramp.noDataColor;
      } else {
        return usage("--colours: no ColorBrewer scheme and no file named " + *colours);
      }
    }
    const DataReading read = readClassDataFile(files[0], reading);
    for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
    const ClassData& data = read.data;
    const Classification result = classify(data, parameters);
    if (!result.ok()) {
      std::cerr << "tintora-classify: " << files[0] << ": " << result.error << "\n";
      return 1;
    }
    for (const std::string& note : result.notes) std::cerr << "note: " << note << "\n";
    const ClassColours painted = classColours(result, source, reverse);
    for (const std::string& note : painted.notes) std::cerr << "note: " << note << "\n";
    const float first = static_cast<float>(data.min()), last = static_cast<float>(data.max());
    const std::vector<float> stops = classStopValues(result, data, first, last);
    std::string text = "class\tlower\tupper\tcount\tshare\tcolour\n";
    for (int i = 0; i < result.classCount(); ++i) {
      const ClassInterval& c = result.classes[static_cast<std::size_t>(i)];
      text += std::to_string(i + 1) + "\t" + floatText(stops[static_cast<std::size_t>(i)]) + "\t" +
              floatText(stops[static_cast<std::size_t>(i) + 1]) + "\t" + numberText(c.count, 15) + "\t" +
              numberText(c.share, 6) + "\t" + hexColour(toHostColor(painted.colours[static_cast<std::size_t>(i)])) +
              "\n";
    }
    const FitMeasures fit = fitMeasures(data, result.classes);
    text += "GVF\t" + numberText(fit.gvf, 6) + "\nGADF\t" + numberText(fit.gadf, 6) + "\n";
    std::cout << text;
    if (out) {
      Ramp ramp;
      ramp.name = std::string(methodName(parameters.method)) + " classes of " + pathText(nativePath(files[0]).stem());
      ramp.table = classStopTable(stops, painted.colours);
      ramp.hasNoDataColor = false;
      if (*outFormat == RampFormat::Lut) {
        for (std::size_t k = 1; k < stops.size(); ++k)
          if (stops[k - 1] != stops[k] && std::round(stops[k - 1] * 100.0) == std::round(stops[k] * 100.0)) {
            std::cerr << "note: stops closer than 0.01 merge in a .lut (two decimals)\n";
            break;
          }
      }
      writeRampFile(*out, *outFormat, ramp, RampWriteOptions{});
    }
  } catch (const ClassDataError& error) {
    std::cerr << "tintora-classify: " << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "tintora-classify: " << error.what() << "\n";
    return 1;
  }
  return std::cout.good() ? 0 : 1;
}
