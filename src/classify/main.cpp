// tintora-classify: classes the data of a col.tmp or a table, prints them and writes a classed LUT.
#include <charconv>
#include <csignal>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
#define TINTORA_HAS_RLIMIT 1
#else
#define TINTORA_HAS_RLIMIT 0
#endif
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
#include "classes/class_recipe.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "classify/bivariate_run.h"
#include "lut/channels.h"
#include "ramps/ramp_files.h"
#include "legend/legend.h"
#include "styles/layer_style.h"
#include "util/command_line.h"
#include "util/legend_numbers.h"
#include "util/misc_files.h"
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
                     "\n         [--centre C] [--astride] [--colours SCHEME|FILE] [--reverse] [--out FILE] [--field NAME]\n"
                     "         [--recipe FILE]\n"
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
         "  writes the classed LUT (.lut .cpt .txt .xml .json), or a layer style on the layer's field\n"
         "  --field NAME (.qml QGIS, .sld OGC SLD 1.0). A .lut gets its recipe beside it (NAME.classes:\n"
         "  the method, its options, the centre and the colours); --recipe FILE takes the options from one,\n"
         "  where it stands among the others. Exit 1: unreadable or unclassable data; 2: usage.\n" +
         tintora::bivariateUsage();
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

// The classed LUT; a file-size limit it would pass is said as such (the write itself would fail as a
// full disk, or end the program by SIGXFSZ), and nothing is written.
void writeOutput(const std::string& path, tintora::RampFormat format, const tintora::Ramp& ramp) {
#if TINTORA_HAS_RLIMIT
  struct rlimit limit {};
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    const std::size_t size = rampText(format, ramp, tintora::RampWriteOptions{}).size();
    if (size > limit.rlim_cur)
      throw std::runtime_error(path + ": the LUT (" + std::to_string(size) +
                               " bytes) is larger than the file-size limit (" + std::to_string(limit.rlim_cur) +
                               " bytes)");
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails and is reported
  }
#endif
  writeRampFile(path, format, ramp, tintora::RampWriteOptions{});
}

// The method and all its parameters; the usage error, or "".
std::string readParameters(const std::string& method,
                           const std::map<tintora::MethodInput, std::optional<std::string>>& inputTexts,
                           const std::optional<std::string>& centre, bool astride, tintora::ClassParameters& parameters) {
  using namespace tintora;
  const auto chosen = methodFromName(method);
  if (!chosen) return "unknown method " + method;
  parameters.method = *chosen;
  if (std::string why = readInputs(methodInfo(*chosen), inputTexts, parameters); !why.empty()) return why;
  if (centre) {
    double c = 0;
    if (!parseInvariantNumber(std::string_view(*centre), c)) return "--centre takes a number";
    parameters.centre = c;
  }
  if (astride && !centre) return "--astride needs --centre";
  parameters.astride = astride;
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

// What the command line asks for, read and checked.
struct Run {
  std::string file;
  tintora::DataReadOptions reading;
  tintora::ClassParameters parameters;
  std::optional<std::string> colours, out, field;
  bool reverse = false;
  std::vector<tintora::RecipeEntry> recipe;  // written beside a .lut
};

// The colours --colours names (a ColorBrewer scheme, or a ramp file sampled on its own range:
// relative positions, GDAL percentages and QGIS offsets, on 0 to 100); nullopt when it names neither.
std::optional<tintora::ColourSource> colourSourceOf(const Run& run) {
  using namespace tintora;
  ColourSource source;
  source.scheme = run.parameters.centre ? "RdBu" : "YlOrRd";
  if (!run.colours) return source;
  if (findBrewerScheme(*run.colours)) {
    source.scheme = *run.colours;
  } else if (std::filesystem::exists(nativePath(*run.colours))) {
    const Ramp ramp = placedOn(readRampFile(*run.colours, std::nullopt).ramps.front(), RampRange{0, 100});
    source.kind = ColourSource::Kind::Ramp;
    source.ramp = ramp.table;
    source.noDataColor = ramp.noDataColor;
  } else {
    return std::nullopt;
  }
  return source;
}

// The printed table: a line per class from the lowest, then the fit.
std::string classesText(const tintora::Classification& result, const std::vector<float>& stops,
                        const std::vector<int32_t>& colours, const tintora::FitMeasures& fit) {
  using namespace tintora;
  std::string text = "class\tlower\tupper\tcount\tshare\tcolour\n";
  for (std::size_t i = 0; i < result.classes.size(); ++i) {
    const ClassInterval& c = result.classes[i];
    text += std::to_string(i + 1) + "\t" + floatText(stops[i]) + "\t" + floatText(stops[i + 1]) + "\t" +
            numberText(c.count, 15) + "\t" + numberText(c.share, 6) + "\t" + hexColour(toHostColor(colours[i])) + "\n";
  }
  return text + "GVF\t" + numberText(fit.gvf, 6) + "\nGADF\t" + numberText(fit.gadf, 6) + "\n";
}

// The classes' labels as their legend gives them: the one label rule, with the data's values.
std::vector<std::string> legendLabels(const tintora::LutTable& table, const tintora::ClassData& data,
                                      const tintora::Classification& result) {
  using namespace tintora;
  StopCounts counts;
  for (const ClassInterval& c : result.classes) counts.intervals.push_back(std::llround(c.count));
  for (std::size_t k = 0; k < data.size(); ++k) {
    counts.values.push_back(static_cast<float>(data.value(k)));
    counts.objects.push_back(data.count(k));
  }
  const Legend legend = stopsLegend(table, 0, &counts);
  std::vector<std::string> labels;
  if (legend.classes && legend.rows.size() + 1 == table.size())
    for (const LegendRow& row : legend.rows) labels.push_back(row.label);
  return labels;
}

// Reads, classes, prints and writes; the exit code (0 when all went well). Throws for data or a
// ramp file that cannot be read and a LUT that cannot be written.
int classifyFile(const Run& run) {
  using namespace tintora;
  const std::optional<StyleFormat> styleFormat = run.out ? styleFormatFromPath(*run.out) : std::nullopt;
  const std::optional<RampFormat> outFormat = run.out && !styleFormat ? rampFormatFromPath(*run.out) : std::nullopt;
  if (run.out && !outFormat && !styleFormat)
    return usage("the output's format is not known by its name (.lut .cpt .txt .xml .json .qml .sld)");
  if (styleFormat && !run.field) return usage("a layer style needs --field, the layer's field the classes are of");
  const std::optional<ColourSource> source = colourSourceOf(run);
  if (!source) return usage("--colours: no ColorBrewer scheme and no file named " + *run.colours);
  const DataReading read = readClassDataFile(run.file, run.reading);
  for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
  const ClassData& data = read.data;
  const Classification result = classify(data, run.parameters);
  if (!result.ok()) {
    std::cerr << "tintora-classify: " << run.file << ": " << result.error << "\n";
    return 1;
  }
  for (const std::string& note : result.notes) std::cerr << "note: " << note << "\n";
  const ClassColours painted = classColours(result, *source, run.reverse);
  for (const std::string& note : painted.notes) std::cerr << "note: " << note << "\n";
  const float first = static_cast<float>(data.min()), last = static_cast<float>(data.max());
  const std::vector<float> stops = classStopValues(result, data, first, last);
  std::cout << classesText(result, stops, painted.colours, fitMeasures(data, result.classes));
  if (run.out) {
    Ramp ramp;
    ramp.name = std::string(methodName(run.parameters.method)) + " classes of " + pathText(nativePath(run.file).stem());
    ramp.table = classStopTable(stops, painted.colours);
    ramp.hasNoDataColor = false;
    if (styleFormat)
      writeLayerStyle(*run.out, *styleFormat, styleClassesOf(ramp.table, legendLabels(ramp.table, data, result)),
                      *run.field, ramp.name);
    else
      writeOutput(*run.out, *outFormat, ramp);
    // The classification, so that it can be made again; readers of the .lut never see it.
    if (outFormat == RampFormat::Lut) replaceFile(recipePathFor(*run.out), recipeText(run.recipe));
  }
  return 0;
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
  std::optional<std::string> method, centre, colours, out, field;
  std::optional<std::string> column2, method2, palette, field2;
  bool oklab = false;
  std::map<MethodInput, std::optional<std::string>> inputTexts;
  bool astride = false, reverse = false;
  std::vector<std::string> args;
  for (int k = 1; k < argc; ++k) {
    if (std::string(argv[k]) != "--recipe") {
      args.push_back(argv[k]);
      continue;
    }
    if (k + 1 >= argc) return usage("--recipe takes a file");
    const std::string path = argv[++k];
    try {
      for (std::string& arg : recipeArguments(parseRecipe(readWholeFile(path)))) args.push_back(std::move(arg));
    } catch (const std::exception& error) {
      std::cerr << "tintora-classify: " << path << ": " << error.what() << "\n";
      return 1;
    }
  }
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string arg = args[k];
    auto value = [&](std::optional<std::string>& into) {
      if (k + 1 >= args.size()) return false;
      into = args[++k];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << usageText();
      return 0;
    } else if (arg == "--astride") {
      astride = true;
    } else if (arg == "--reverse") {
      reverse = true;
    } else if (arg == "--oklab") {
      oklab = true;
    } else if ((arg == "--column" && reading.column) || arg == "--method2" || arg == "--palette" || arg == "--field2") {
      // A second --column makes the run one of two variables.
      std::optional<std::string>& into = arg == "--column"    ? column2
                                         : arg == "--method2" ? method2
                                         : arg == "--field2"  ? field2
                                                              : palette;
      if (into) return usage(arg + " is given twice");
      if (!value(into)) return usage(arg + " takes a value");
    } else if (const MethodInputInfo* input = inputOption(arg)) {
      if (!value(inputTexts[input->input])) return usage(arg + " takes a value");
    } else if (arg == "--column" || arg == "--counts" || arg == "--method" || arg == "--centre" ||
               arg == "--colours" || arg == "--out" || arg == "--field") {
      std::optional<std::string>& into = arg == "--column"    ? reading.column
                                         : arg == "--counts"  ? reading.counts
                                         : arg == "--method"  ? method
                                         : arg == "--centre"  ? centre
                                         : arg == "--colours" ? colours
                                         : arg == "--field"   ? field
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
  if (const std::string why = readParameters(*method, inputTexts, centre, astride, parameters); !why.empty())
    return usage(why);

  std::vector<RecipeEntry> recipe{{"method", *method}};
  for (const MethodInputInfo& input : methodInputs())
    if (const auto given = inputTexts.find(input.input);
        given != inputTexts.end() && methodInfo(parameters.method).takes(input.input))
      recipe.push_back({std::string(input.option).substr(2), *given->second});
  if (centre) recipe.push_back({"centre", *centre});
  if (astride) recipe.push_back({"astride", "yes"});
  if (colours) recipe.push_back({"colours", *colours});
  if (reverse) recipe.push_back({"reverse", "yes"});
  const Run run{files[0], reading, parameters, colours, out, field, reverse, recipe};
  PointSeparator separator;
  ScopedService<DecimalSeparator> decimal(separator);
  std::optional<BivariateRun> pair;
  if (column2 || method2 || palette || oklab || field2) {
    if (!column2) return usage("--method2, --palette, --oklab and --field2 go with a second --column");
    if (colours || reverse) return usage("two variables are coloured by --palette: --colours and --reverse colour one");
    if (out && !styleFormatFromPath(*out))
      return usage("two variables are written as a layer style (.qml QGIS, .sld OGC SLD 1.0), not as a LUT");
    pair = BivariateRun{files[0], reading, *column2, parameters, parameters, palette.value_or("blue-pink"),
                        oklab ? ColourSpace::Oklab : ColourSpace::Lab, out, field.value_or(*reading.column),
                        field2.value_or(*column2)};
    if (method2)
      if (const std::string why = readParameters(*method2, inputTexts, centre, astride, pair->y); !why.empty())
        return usage(why);
    for (const ClassParameters& axis : {pair->x, pair->y})
      if (methodTakes(axis.method, MethodInput::ClassCount) && axis.classes != 3 && axis.classes != 4)
        return usage("two variables take --classes 3 or 4");
  }
  try {
    if (const int code = pair ? classifyBivariateFile(*pair) : classifyFile(run)) return code;
  } catch (const std::exception& error) {
    std::cerr << "tintora-classify: " << error.what() << "\n";
    return 1;
  }
  return std::cout.good() ? 0 : 1;
}
