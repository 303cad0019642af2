// tintora-classify: classes the data of a col.tmp or a table, prints them and writes a classed LUT.
#include <charconv>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "classes/class_colours.h"
#include "classes/class_stops.h"
#include "classes/class_fit.h"
#include "classes/break_list.h"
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

// The usage, with the methods and what each one reads from their table.
std::string usageText() {
  using namespace tintora;
  std::string inputs, readings;
  const auto padded = [](std::string text, std::size_t width) {
    return text + std::string(text.size() < width ? width - text.size() : 1, ' ');
  };
  for (const MethodInputInfo& input : methodInputs()) {
    inputs += std::string(" [") + input.option + " " + input.argument + "]";
    readings += "    " + padded(std::string(input.option) + " " + input.argument, 20) + input.help + "\n";
  }
  std::string text = "usage: tintora-classify DATA [--column NAME] [--counts NAME] --method METHOD\n        " + inputs +
                     "\n         [--centre C] [--astride] [--colours SCHEME|FILE] [--reverse] [--out FILE]\n"
                     "  DATA is a col.tmp (value,count lines), a CSV/TSV table with a header (--column names the\n"
                     "  values, --counts the objects of each row, one each without it) or a list of numbers,\n"
                     "  one object a line. METHOD, its classes, and the options it reads:\n";
  for (const MethodInfo& m : classMethods()) {
    text += "    " + padded(m.name, 13) + m.help;
    std::string reads;
    for (const MethodInputInfo& input : methodInputs())
      if (m.takes(input.input)) reads += std::string(reads.empty() ? "" : ", ") + input.option;
    text += (reads.empty() ? "" : "; " + reads) + "\n";
  }
  return text + readings +
         "  LIST: numbers separated by commas, semicolons or blanks. --centre makes equal, stddev and\n"
         "  pretty classes symmetric about C (a bound, or with --astride a class middle), splits the\n"
         "  others at it and centres the colours. --colours: a ColorBrewer scheme (YlOrRd, RdBu, ...;\n"
         "  default YlOrRd, RdBu with --centre) or a ramp file sampled at the class centres.\n"
         "  Prints class, lower, upper, count, share, colour (tab-separated), then GVF and GADF; --out\n"
         "  writes the classed LUT (.lut .cpt .txt .xml .json). Exit 1: unreadable or unclassable data;\n"
         "  2: usage.\n";
}

// Files carry numbers with a point whatever the user's settings.
class PointSeparator : public tintora::DecimalSeparator {
 public:
  char separator() const override { return '.'; }
};

const tintora::MethodInputInfo* inputOption(const std::string& arg) {
  for (const tintora::MethodInputInfo& input : tintora::methodInputs())
    if (arg == input.option) return &input;
  return nullptr;
}

// The parameters the method reads, from their options; the usage error, or "". An option the method
// does not read is said in a note, not refused, so one command line can try several methods.
std::string readInputs(const tintora::MethodInfo& method,
                       const std::map<tintora::MethodInput, std::optional<std::string>>& texts,
                       tintora::ClassParameters& parameters) {
  using namespace tintora;
  for (const MethodInputInfo& input : methodInputs()) {
    const auto given = texts.find(input.input);
    const std::string option = input.option;
    if (given == texts.end()) {
      if (method.takes(input.input) && input.needed) return "--method " + std::string(method.name) + " needs " + option;
      continue;
    }
    const std::string& text = *given->second;
    if (!method.takes(input.input)) {
      std::cerr << "note: " << option << " is not read by --method " << method.name << "\n";
      continue;
    }
    double x = 0;
    const bool number = parseInvariantNumber(std::string_view(text), x);
    switch (input.input) {
      case MethodInput::ClassCount:
        if (!number || x != std::floor(x) || x < 1 || x > kMaxClasses)
          return option + " takes a whole number from 1 to " + std::to_string(kMaxClasses);
        parameters.classes = static_cast<int>(x);
        break;
      case MethodInput::Width:
        if (!number || !(x > 0)) return option + " takes a number above zero";
        parameters.width = x;
        break;
      case MethodInput::SigmaStep:
        if (!number || (x != 1 && x != 0.5)) return option + " takes 1 or 0.5";
        parameters.sigmaStep = x;
        break;
      case MethodInput::Percentiles:
      case MethodInput::Breaks: {
        const BreakList list = parseBreakList(text);
        for (const std::string& note : list.notes) std::cerr << "note: " << option << ": " << note << "\n";
        (input.input == MethodInput::Breaks ? parameters.breaks : parameters.percentiles) = list.values;
        break;
      }
    }
  }
  return "";
}

int usage(const std::string& why) {
  std::cerr << "tintora-classify: " << why << "\n" << usageText();
  return 2;
}

// The shortest text that reads back as the same float (the LUT's own precision).
std::string floatText(float x) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, x == 0 ? 0.0f : x);
  return error == std::errc() ? std::string(text, end) : std::string("nan");
}

std::string numberText(double x, int digits) { return tintora::numberToText(x == 0 ? 0.0 : x, '.', digits); }

}  // namespace

int main(int argc, char** argv) {
  using namespace tintora;
  // Wide on Windows: names outside the ANSI code page reach the program whole.
  CommandLine commandLine(argc, argv);
  argc = commandLine.argc();
  argv = commandLine.argv();
  std::vector<std::string> files;
  DataReadOptions reading;
  std::optional<std::string> method, centre, colours, out;
  std::map<MethodInput, std::optional<std::string>> inputTexts;
  bool astride = false, reverse = false;
  for (int k = 1; k < argc; ++k) {
    const std::string arg = argv[k];
    auto value = [&](std::optional<std::string>& into) {
      if (k + 1 >= argc) return false;
      into = argv[++k];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << usageText();
      return 0;
    } else if (arg == "--astride") {
      astride = true;
    } else if (arg == "--reverse") {
      reverse = true;
    } else if (const MethodInputInfo* input = inputOption(arg)) {
      if (!value(inputTexts[input->input])) return usage(arg + " takes a value");
    } else if (arg == "--column" || arg == "--counts" || arg == "--method" || arg == "--centre" ||
               arg == "--colours" || arg == "--out") {
      std::optional<std::string>& into = arg == "--column"    ? reading.column
                                         : arg == "--counts"  ? reading.counts
                                         : arg == "--method"  ? method
                                         : arg == "--centre"  ? centre
                                         : arg == "--colours" ? colours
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
  if (const std::string why = readInputs(methodInfo(*chosen), inputTexts, parameters); !why.empty()) return usage(why);
  if (centre) {
    double c = 0;
    if (!parseInvariantNumber(std::string_view(*centre), c)) return usage("--centre takes a number");
    parameters.centre = c;
  }
  if (astride && !centre) return usage("--astride needs --centre");
  parameters.astride = astride;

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
