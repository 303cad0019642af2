// tintora-classify: classes the data of a col.tmp or a table, prints them and writes a classed LUT.
#include <csignal>
#if __has_include(<sys/resource.h>)
#include <sys/resource.h>
// Lets writeOutput compile without the resource-limit calls on platforms that lack the POSIX
// header, such as Windows.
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

#include "classes/break_list.h"
#include "classes/class_colours.h"
#include "classes/class_fit.h"
#include "classes/class_recipe.h"
#include "classes/class_stops.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "classify/bivariate_run.h"
#include "classify/classify_options.h"
#include "legend/legend.h"
#include "lut/channels.h"
#include "ramps/ramp_files.h"
#include "styles/layer_style.h"
#include "util/command_line.h"
#include "util/legend_numbers.h"
#include "util/misc_files.h"
#include "util/native_path.h"
#include "util/numbers.h"
#include "util/services.h"

namespace {

// Files carry numbers with a point whatever the user's settings.
class PointSeparator : public tintora::DecimalSeparator {
 public:
  // main registers this for the length of the run.
  char separator() const override { return '.'; }
};

// The classed LUT; a file-size limit it would pass is said as such (the write itself would fail as a
// full disk, or end the program by SIGXFSZ), and nothing is written.
void writeOutput(const std::string& path, tintora::RampFormat format, const tintora::Ramp& ramp) {
#if TINTORA_HAS_RLIMIT
  struct rlimit limit {};
  // When the limit cannot be read or there is none, the check is skipped and the write goes ahead.
  if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
    // The text is made once just to be measured, with the same options as the write below, so that
    // the size compared is that of the file.
    const std::size_t size = rampText(format, ramp, tintora::RampWriteOptions{}).size();
    if (size > limit.rlim_cur)
      throw std::runtime_error(path + ": the LUT (" + std::to_string(size) +
                               " bytes) is larger than the file-size limit (" + std::to_string(limit.rlim_cur) +
                               " bytes)");
    // The signal stays ignored for the rest of the process, which also covers the recipe written
    // after the LUT.
    std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails and is reported
  }
#endif
  writeRampFile(path, format, ramp, tintora::RampWriteOptions{});
}

// Returns the exit code, so a caller can report the error and leave in one statement.
int usage(const std::string& why) {
  std::cerr << "tintora-classify: " << why << "\n" << tintora::classifyUsage();
  return 2;
}

// Negative zero compares equal to 0 and is replaced by plain 0.0, so no minus sign is printed
// before a zero.
std::string numberText(double x, int digits) { return tintora::numberToText(x == 0 ? 0.0 : x, '.', digits); }

// What the command line asks for, read and checked.
struct Run {
  // Never empty: main refuses a run without a data file, and classifyFiles takes the front one
  // unchecked.
  std::vector<std::string> files;
  bool pooled = false;                // --pooled: the classes of all files together
  std::optional<std::string> pinned;  // --pinned FILE: the classes of that file, for every file
  // Used for each data file and for the pinned one, so they must share their column names.
  tintora::DataReadOptions reading;
  // With centreName set, the centre in here is only a 0 holding the place of the mean or median.
  tintora::ClassParameters parameters;
  // The colours as typed (a scheme or a path), the output path whose name decides the format, and
  // the field that a layer style needs.
  std::optional<std::string> colours, out, field;
  bool reverse = false;
  std::vector<tintora::RecipeEntry> recipe;  // written beside a .lut
  std::optional<std::string> centreName;     // --centre mean or median
};

// The colours --colours names (a ColorBrewer scheme, or a ramp file sampled on its own range:
// relative positions, GDAL percentages and QGIS offsets, on 0 to 100); nullopt when it names neither.
std::optional<tintora::ColourSource> colourSourceOf(const Run& run) {
  using namespace tintora;
  ColourSource source;
  // A centre, or classes by standard deviation, have two sides, so the default scheme is one that
  // runs from one hue to another through a light middle.
  const bool diverging = run.parameters.centre || run.parameters.method == tintora::ClassMethod::StdDev;
  source.scheme = diverging ? "RdBu" : "YlOrRd";
  if (!run.colours) return source;
  // Scheme names are tried first, so a file that happens to be called RdBu is not read under that
  // bare name.
  if (findBrewerScheme(*run.colours)) {
    source.scheme = *run.colours;
  } else if (std::filesystem::exists(nativePath(*run.colours))) {
    // Only the first ramp of the file is used. Placing it on 0 to 100 gives ramps from different
    // formats one scale, whatever values they were made for.
    const Ramp ramp = placedOn(readRampFile(*run.colours, std::nullopt).ramps.front(), RampRange{0, 100});
    source.kind = ColourSource::Kind::Ramp;
    source.ramp = ramp.table;
    source.noDataColor = ramp.noDataColor;
  } else {
    // classifyFiles turns this into a usage error.
    return std::nullopt;
  }
  return source;
}

// The printed table: a line per class from the lowest, then the fit.
std::string classesText(const std::vector<tintora::ClassInterval>& classes, const std::vector<float>& stops,
                        const std::vector<int32_t>& colours, const tintora::FitMeasures& fit) {
  using namespace tintora;
  std::string text = "class\tlower\tupper\tstop\tcount\tshare\tcolour\n";
  // The classes, stops and colours run in parallel: entry i of each belongs to class i, so the
  // stops and colours must be at least as many as the classes. Classes are numbered from 1 in
  // print.
  for (std::size_t i = 0; i < classes.size(); ++i) {
    const ClassInterval& c = classes[i];
    // Bounds, stop and count are written to read back as the same number, while the share is
    // rounded to 6 digits.
    text += std::to_string(i + 1) + "\t" + tintora::roundTripText(c.lower) + "\t" + tintora::roundTripText(c.upper) + "\t" +
            tintora::roundTripText(stops[i]) + "\t" + tintora::roundTripText(c.count) + "\t" + numberText(c.share, 6) + "\t" +
            hexColour(toHostColor(colours[i])) + "\n";
  }
  return text + "GVF\t" + numberText(fit.gvf, 6) + "\nGADF\t" + numberText(fit.gadf, 6) + "\n";
}

// The classes' labels as their legend gives them: the method's bounds, as the printed table has them.
std::vector<std::string> legendLabels(const tintora::LutTable& table, const std::vector<float>& stops,
                                      const tintora::ClassData& data, const tintora::Classification& result) {
  using namespace tintora;
  StopCounts counts;
  // The classes hold their counts as floating-point numbers, but the legend takes whole ones, so
  // 12.5 becomes 13.
  for (const ClassInterval& c : result.classes) counts.intervals.push_back(std::llround(c.count));
  for (std::size_t k = 0; k < data.size(); ++k) {
    counts.values.push_back(static_cast<float>(data.value(k)));
    counts.objects.push_back(data.count(k));
  }
  LegendOptions options;
  // Without these bounds the legend would go by the stops, which need not be where the method put
  // its limits.
  options.bounds = stopBounds(stops, result);
  const Legend legend = stopsLegend(table, 0, &counts, options);
  std::vector<std::string> labels;
  // The labels are taken only if the legend has come out as classes with one row fewer than the
  // table has entries, for example 5 rows for 6 entries. Otherwise the list returned is empty, so
  // that no label lands on the wrong class.
  if (legend.classes && legend.rows.size() + 1 == table.size())
    for (const LegendRow& row : legend.rows) labels.push_back(row.label);
  return labels;
}

// A file's values as the editor takes them, so the counts printed are the counts the LUT colours.
tintora::ClassData readSingles(const std::string& file, const tintora::DataReadOptions& reading) {
  using namespace tintora;
  const DataReading read = readClassDataFile(file, reading);
  for (const std::string& note : read.notes) std::cerr << "note: " << note << "\n";
  // The note is made from the number of values before and after the conversion, and an empty one
  // is not printed.
  ClassData data = asSingles(read.data);
  if (const std::string note = singlesNote(read.data.size(), data.size()); !note.empty())
    std::cerr << "note: " << file << ": " << note << "\n";
  return data;
}

// Reads, classes, prints and writes; the exit code (0 when all went well). Throws for data or a
// ramp file that cannot be read and a LUT that cannot be written. With several files (or --pooled,
// --pinned) the classes come from all of them together or from the pinned one, and each file's
// table counts its objects as the LUT of those classes colours them.
int classifyFiles(const Run& run) {
  using namespace tintora;
  // A layer style is looked for first, and a ramp format only if the name is not a style's; so at
  // most one of the two is set, and the writing below relies on that.
  const std::optional<StyleFormat> styleFormat = run.out ? styleFormatFromPath(*run.out) : std::nullopt;
  std::optional<RampFormat> outFormat;
  if (run.out && !styleFormat) outFormat = rampFormatFromPath(*run.out);
  if (run.out && !outFormat && !styleFormat)
    return usage("the output's format is not known by its name (.lut .cpt .txt .xml .json .qml .sld)");
  if (styleFormat && !run.field) return usage("a layer style needs --field, the layer's field the classes are of");
  // The output and colour options are settled before any data file is read, so a mistake in them
  // is reported without waiting for large data.
  const std::optional<ColourSource> source = colourSourceOf(run);
  if (!source) return usage("--colours: no ColorBrewer scheme and no file named " + *run.colours);
  // Kept in the order of run.files, because the printing loop below finds a file's data by the
  // same index.
  std::vector<ClassData> each;
  for (const std::string& file : run.files) each.push_back(readSingles(file, run.reading));
  ClassData classed;  // the data the classes are made of
  std::string classedName = run.files.front();
  // The pinned file gives the classes only. It gets no table of its own unless it is also among
  // the data files.
  if (run.pinned) {
    classed = readSingles(*run.pinned, run.reading);
    classedName = *run.pinned;
  } else if (each.size() == 1) {
    classed = each.front();
  } else {
    // The pairs of all files are put end to end: a value with 3 objects in one file and 4 in
    // another goes in as two pairs, weighing 7 objects together.
    std::vector<ClassValue> pairs;
    for (const ClassData& data : each)
      for (std::size_t i = 0; i < data.size(); ++i) pairs.push_back({data.value(i), data.count(i)});
    classed = ClassData(std::move(pairs));
    classedName = "the files pooled";
  }
  // Worked on as a copy because the run is constant. A named centre is taken from the data being
  // classed, so with several files it is the mean or median of the pooled or pinned data and not
  // of each file.
  ClassParameters parameters = run.parameters;
  if (parameters.centre && run.centreName) parameters.centre = namedCentre(classed, *run.centreName);
  const Classification result = classify(classed, parameters);
  // Data the method cannot class is no usage error: it gives exit code 1 and names the data at
  // fault, before anything is printed or written.
  if (!result.ok()) {
    std::cerr << "tintora-classify: " << classedName << ": " << result.error << "\n";
    return 1;
  }
  for (const std::string& note : result.notes) std::cerr << "note: " << note << "\n";
  const ClassColours painted = classColours(result, *source, run.reverse);
  for (const std::string& note : painted.notes) std::cerr << "note: " << note << "\n";
  const float first = static_cast<float>(classed.min()), last = static_cast<float>(classed.max());
  // The stops come from the classed data alone and are shared by every table below, which makes
  // the tables of several files comparable.
  const std::vector<float> stops = classStopValues(result, classed, first, last);
  // A single file with --pooled or --pinned also takes the form with a file line, so scripts see
  // one layout for these options.
  const bool several = run.files.size() > 1 || run.pooled || run.pinned;
  for (std::size_t f = 0; f < run.files.size(); ++f) {
    // Here there is exactly one file and it is the one classed, so the counts from classify are
    // printed as they are.
    if (!several) {
      std::cout << classesText(result.classes, stops, painted.colours, fitMeasures(classed, result.classes));
      continue;
    }
    double outside = 0;
    // Counts this file's objects again between the shared stops; objects that fall in no class are
    // added up in outside. This can happen with --pinned, when a file reaches beyond the pinned
    // file's range.
    const std::vector<ClassInterval> classes = classesByStops(result, stops, each[f], outside);
    if (outside > 0)
      std::cerr << "note: " << run.files[f] << ": " << tintora::roundTripText(outside)
                << " objects lie outside the classes of " << classedName << "\n";
    // A blank line goes before each table but the first. The fit is measured on this file's own
    // data, so it shows how well the shared classes suit it.
    std::cout << (f > 0 ? "\n" : "") << "file\t" << run.files[f] << "\n"
              << classesText(classes, stops, painted.colours, fitMeasures(each[f], classes));
  }
  // The tables are already printed by now, so a failed write still leaves them to the user.
  if (run.out) {
    Ramp ramp;
    // One source file gives its name without folder or extension, so data/rain.csv ends in
    // "classes of rain"; several files pooled have no single name and use the phrase set above.
    ramp.name = std::string(methodName(run.parameters.method)) + " classes of " +
                (run.pinned || run.files.size() == 1 ? pathText(nativePath(classedName).stem()) : classedName);
    ramp.table = classStopTable(stops, painted.colours);
    ramp.hasNoDataColor = false;
    if (styleFormat)
      writeLayerStyle(*run.out, *styleFormat,
                      styleClassesOf(ramp.table, legendLabels(ramp.table, stops, classed, result)), *run.field,
                      ramp.name);
    else
      writeOutput(*run.out, *outFormat, ramp);
    // The classification, so that it can be made again; readers of the .lut never see it.
    if (outFormat == RampFormat::Lut) replaceFile(recipePathFor(*run.out), recipeText(run.recipe));
  }
  return 0;
}

}  // namespace

// Works in stages: recipes are expanded into plain arguments, the arguments are sorted into
// variables, their combinations are checked, and then one of the two runs is started. Returns 2
// for a usage error and 1 for data or files that fail.
int main(int argc, char** argv) {
  using namespace tintora;
  // Wide on Windows: names outside the ANSI code page reach the program whole.
  CommandLine commandLine(argc, argv);
  argc = commandLine.argc();
  argv = commandLine.argv();
  std::vector<std::string> files;
  DataReadOptions reading;
  std::optional<std::string> method, centre, colours, out, field, pinned;
  std::optional<std::string> column2, method2, palette, field2;
  bool oklab = false, pooled = false;
  // Holds only the options given; a missing entry leaves the method's parameter at its default.
  std::map<MethodInput, std::optional<std::string>> inputTexts;
  bool astride = false, reverse = false;
  std::vector<std::string> args;
  // A recipe's arguments take the place of the --recipe option, so for an ordinary option the
  // later one wins: "--recipe r --method M" overrides the recipe's method, while "--method M
  // --recipe r" is overridden by it. The inserted arguments are not searched for further recipes.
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
      // An unreadable recipe counts as bad data, not as wrong usage, hence 1 and no usage text.
      std::cerr << "tintora-classify: " << path << ": " << error.what() << "\n";
      return 1;
    }
  }
  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string arg = args[k];
    // Takes the next argument whatever it looks like, so "--centre -5" works, and moves k on so
    // that the loop does not read it again. Returns false, with the target untouched, when nothing
    // follows.
    auto value = [&](std::optional<std::string>& into) {
      if (k + 1 >= args.size()) return false;
      into = args[++k];
      return true;
    };
    if (arg == "--help" || arg == "-h") {
      std::cout << tintora::classifyUsage();
      return 0;
    } else if (arg == "--astride") {
      astride = true;
    } else if (arg == "--reverse") {
      reverse = true;
    } else if (arg == "--pooled") {
      pooled = true;
    } else if (arg == "--oklab") {
      oklab = true;
    } else if ((arg == "--column" && reading.column) || arg == "--method2" || arg == "--palette" || arg == "--field2") {
      // A second --column makes the run one of two variables.
      std::optional<std::string>& into = arg == "--column"    ? column2
                                         : arg == "--method2" ? method2
                                         : arg == "--field2"  ? field2
                                                              : palette;
      // These options are refused when repeated, unlike the ordinary ones below, where the last
      // one counts. With --column a, b and c, a is the first variable, b the second, and c ends
      // here.
      if (into) return usage(arg + " is given twice");
      if (!value(into)) return usage(arg + " takes a value");
    } else if (const MethodInputInfo* input = tintora::methodInputOption(arg)) {
      // The lookup creates the entry, and it is either filled or the program leaves, so the map
      // never carries an empty one into readInputs.
      if (!value(inputTexts[input->input])) return usage(arg + " takes a value");
    } else if (arg == "--column" || arg == "--counts" || arg == "--method" || arg == "--centre" ||
               arg == "--colours" || arg == "--out" || arg == "--field" || arg == "--pinned") {
      std::optional<std::string>& into = arg == "--column"    ? reading.column
                                         : arg == "--counts"  ? reading.counts
                                         : arg == "--method"  ? method
                                         : arg == "--centre"  ? centre
                                         : arg == "--colours" ? colours
                                         : arg == "--field"   ? field
                                         : arg == "--pinned"  ? pinned
                                                              : out;
      if (!value(into)) return usage(arg + " takes a value");
    } else if (arg.size() > 1 && arg[0] == '-' && arg != "-") {
      // A data file whose name starts with a dash must be given with a path, such as ./-data.csv.
      return usage("unknown option " + arg);
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) return usage("give a data file");
  // Without one of these two options it would be unclear which data the classes should come from.
  if (files.size() > 1 && !pooled && !pinned) return usage("several data files take --pooled or --pinned FILE");
  if (pooled && pinned) return usage("--pooled and --pinned exclude each other");
  if (!method) return usage("give --method");
  ClassParameters parameters;
  if (const std::string why = tintora::readMethodParameters(*method, inputTexts, centre, astride, parameters); !why.empty())
    return usage(why);

  // Records the options as typed, but leaves out those the method does not read, so the recipe
  // holds only what shaped the classes.
  std::vector<RecipeEntry> recipe{{"method", *method}};
  for (const MethodInputInfo& input : methodInputs())
    if (const auto given = inputTexts.find(input.input);
        given != inputTexts.end() && methodInfo(parameters.method).takes(input.input))
      recipe.push_back({std::string(input.option).substr(2), *given->second});
  // A centre of mean stays the word and not its value, so a recipe used on other data takes that
  // data's mean.
  if (centre) recipe.push_back({"centre", *centre});
  if (astride) recipe.push_back({"astride", "yes"});
  if (colours) recipe.push_back({"colours", *colours});
  if (reverse) recipe.push_back({"reverse", "yes"});
  // Kept apart because the parameters have only a number for the centre and cannot say that it is
  // still to be worked out.
  std::optional<std::string> centreName;
  if (centre && (*centre == "mean" || *centre == "median")) centreName = centre;
  // The values must stand in the order of Run's members.
  const Run run{files, pooled, pinned, reading, parameters, colours, out, field, reverse, recipe, centreName};
  PointSeparator separator;
  // Declared after separator and so destroyed before it, which means the service never outlives
  // the object it refers to.
  ScopedService<DecimalSeparator> decimal(separator);
  std::optional<BivariateRun> pair;
  // Any option that belongs to two variables is enough to enter here, so one given without a
  // second column is refused and not silently ignored.
  if (column2 || method2 || palette || oklab || field2) {
    if (!column2) return usage("--method2, --palette, --oklab and --field2 go with a second --column");
    if (files.size() > 1 || pooled || pinned) return usage("two variables take one data file");
    if (colours || reverse) return usage("two variables are coloured by --palette: --colours and --reverse colour one");
    if (out && !styleFormatFromPath(*out))
      return usage("two variables are written as a layer style (.qml QGIS, .sld OGC SLD 1.0), not as a LUT");
    // Both axes start with the first method's parameters, and the layer's fields default to the
    // column names. Reading the first column unchecked is sound, because column2 is filled only
    // once that one is set.
    pair = BivariateRun{files[0], reading, *column2, parameters, parameters, palette.value_or("blue-pink"),
                        oklab ? ColourSpace::Oklab : ColourSpace::Lab, out, field.value_or(*reading.column),
                        field2.value_or(*column2)};
    // The second method reads the same option texts as the first, so one --classes 3 serves both
    // axes, and only the method differs.
    if (method2)
      if (const std::string why = tintora::readMethodParameters(*method2, inputTexts, centre, astride, pair->y); !why.empty())
        return usage(why);
    // Methods that do not read a class count are passed over, since the number in their parameters
    // says nothing about their classes.
    for (const ClassParameters& axis : {pair->x, pair->y})
      if (methodTakes(axis.method, MethodInput::ClassCount) && axis.classes != 3 && axis.classes != 4)
        return usage("two variables take --classes 3 or 4");
  }
  try {
    // A code other than 0 is returned at once, so a usage error found during the run still ends
    // with 2.
    if (const int code = pair ? classifyBivariateFile(*pair) : classifyFiles(run)) return code;
  } catch (const std::exception& error) {
    std::cerr << "tintora-classify: " << error.what() << "\n";
    return 1;
  }
  // A failed write to the standard output also counts as failure, so that a script does not take a
  // cut-off table for a whole one.
  return std::cout.good() ? 0 : 1;
}
