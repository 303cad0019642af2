// The classification methods against R (r-base-core) and its classInt package (r-cran-classint), on
// the bundled unemployment rates and on random data. They skip when R or classInt is missing, unless
// TINTORA_REQUIRE_PEERS is set (scripts/test.d/80-classes-r.sh installs both and sets it).
//
// Where the definitions differ, the comparison keeps to what both define:
// - natural breaks: classInt's "fisher" and ours reach the same least SDCM (the optimum, not one
//   library's bounds: equal optima may split differently);
// - standard deviation: classInt takes pretty() multiples of sigma on the standardised data, we take
//   whole (or half) multiples from the mean; compared where pretty() chose steps of 1 (or 1/2);
// - maximum breaks: classInt takes every gap as wide as one of the k - 1 widest, so tied gaps give it
//   more bounds; compared where the gaps do not tie;
// - box plot: classInt ends with -Inf/+Inf where a fence lies beyond the data, we end at the fence or
//   the data's end: the fences and quartiles are compared.
#include <gtest/gtest.h>

#include "support/class_parameters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "classes/classification.h"
#include "classes/class_fit.h"
#include "classes/data_reader.h"
#include "classes/natural_breaks.h"
#include "support/build_paths.h"
#include "util/pretty_breaks.h"
#include "support/workspace.h"

namespace tintora {
namespace {

namespace fs = std::filesystem;

#define SKIP_OR_FAIL(why)                                  \
  do {                                                     \
    if (std::getenv("TINTORA_REQUIRE_PEERS") != nullptr) { \
      FAIL() << why;                                       \
    } else {                                               \
      GTEST_SKIP() << why;                                 \
    }                                                      \
  } while (0)

bool hasClassInt() {
  return std::system("Rscript -e 'library(classInt)' >/dev/null 2>&1") == 0;
}

// Each test's files in a folder of their own.
class Workspace : public testing::Workspace {
 public:
  Workspace() : testing::Workspace("tintora-r-") {}
};

std::string exact(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", x);
  return text;
}

// Runs an R script; its output lines "name v1 v2 ..." by name.
std::map<std::string, std::vector<double>> runR(const Workspace& work, const std::string& script) {
  std::ofstream(work.file("run.R")) << script;
  const std::string out = work.file("out.txt");
  const int status = std::system(("Rscript " + work.file("run.R") + " > " + out + " 2>" + work.file("err.txt")).c_str());
  std::map<std::string, std::vector<double>> results;
  if (status != 0) {
    std::ifstream err(work.file("err.txt"));
    std::stringstream text;
    text << err.rdbuf();
    ADD_FAILURE() << "Rscript failed:\n" << text.str();
    return results;
  }
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, word;
    fields >> name;
    std::vector<double>& values = results[name];
    while (fields >> word) values.push_back(word == "Inf" ? INFINITY : word == "-Inf" ? -INFINITY : std::strtod(word.c_str(), nullptr));
  }
  return results;
}

struct DataSet {
  std::string name;
  ClassData data;
};

std::vector<DataSet> dataSets() {
  std::vector<DataSet> sets;
  sets.push_back({"unemployment", readClassDataFile(std::string(TINTORA_TEST_DATA) + "/../../data/us-unemployment/unemployment.tsv",
                                                    DataReadOptions{"rate", std::nullopt})
                                      .data});
  std::mt19937 random(2013);
  std::vector<ClassValue> skewed, ties, distinct;
  std::lognormal_distribution<double> lognormal(2, 1.1);
  for (int i = 0; i < 600; ++i) skewed.push_back({lognormal(random), static_cast<double>(1 + random() % 5)});
  for (int i = 0; i < 25; ++i) ties.push_back({static_cast<double>(i * i % 17), static_cast<double>(1 + random() % 40)});
  std::uniform_real_distribution<double> uniform(-500, 1500);
  for (int i = 0; i < 32767; ++i) distinct.push_back({uniform(random), 1});
  sets.push_back({"skewed", ClassData(skewed)});
  sets.push_back({"ties", ClassData(ties)});
  sets.push_back({"one", ClassData({{4.25, 3}})});
  sets.push_back({"two", ClassData({{-1, 2}, {3, 5}})});
  sets.push_back({"distinct", ClassData(distinct)});
  return sets;
}

void writeData(const std::string& path, const ClassData& data) {
  std::ofstream out(path);
  for (std::size_t i = 0; i < data.size(); ++i) out << exact(data.value(i)) << " " << exact(data.count(i)) << "\n";
}

void expectBounds(const std::vector<double>& ours, const std::vector<double>& theirs, double tolerance,
                  const std::string& what) {
  ASSERT_EQ(ours.size(), theirs.size()) << what;
  for (std::size_t i = 0; i < ours.size(); ++i)
    EXPECT_NEAR(ours[i], theirs[i], tolerance) << what << ", bound " << i;
}

using testing::withMethod;

// The script's part that loads data set `name` as x, the values repeated by their counts.
std::string loadR(const Workspace& work, const DataSet& set) {
  const std::string path = work.file(set.name + ".txt");
  writeData(path, set.data);
  return "d <- read.table('" + path + "'); x <- rep(d[,1], d[,2]); name <- '" + set.name + "'\n";
}

constexpr const char* kPrintR =
    "out <- function(tag, v) cat(paste(name, tag, sep='.'), sprintf('%.17g', v), '\\n')\n"
    "sdcm <- function(x, brks) { cl <- findInterval(x, brks, rightmost.closed=TRUE, all.inside=TRUE);"
    " sum(tapply(x, cl, function(v) sum((v - mean(v))^2))) }\n";

TEST(ClassesR, NaturalBreaksReachClassIntsFisherOptimum) {
  if (!hasClassInt()) SKIP_OR_FAIL("R's classInt is not installed (r-cran-classint)");
  Workspace work;
  std::string script = std::string("suppressMessages(library(classInt))\n") + kPrintR;
  const std::vector<DataSet> sets = dataSets();
  for (const DataSet& set : sets) {
    if (set.data.size() < 3) continue;  // classInt's fisher wants more values than classes
    script += loadR(work, set);
    for (int k : {3, 5, 9}) {
      if (set.name == "distinct" && k != 5) continue;  // classInt's fisher is O(k n^2)
      script += "b <- classIntervals(x, n=" + std::to_string(k) + ", style='fisher', largeN=Inf)$brks; out('fisher" +
                std::to_string(k) + "', sdcm(x, b))\n";
    }
  }
  const auto r = runR(work, script);
  for (const DataSet& set : sets) {
    if (set.data.size() < 3) continue;
    for (int k : {3, 5, 9}) {
      const std::string key = set.name + ".fisher" + std::to_string(k);
      if (!r.count(key)) continue;
      SCOPED_TRACE(key);
      const double theirs = r.at(key).at(0);
      const double ours = naturalBreaks(set.data, k).sdcm.back();
      // Ours is the optimum: never above theirs, and theirs is exact too.
      EXPECT_LE(ours, theirs * (1 + 1e-9) + 1e-12);
      EXPECT_NEAR(ours, theirs, 1e-9 * std::max(theirs, 1e-12) + 1e-12);
      // The classification's own classes have that SDCM.
      const Classification c = classify(set.data, withMethod(ClassMethod::Jenks, k));
      EXPECT_NEAR(fitMeasures(set.data, c.classes).sdcm, ours, 1e-9 * std::max(ours, 1.0));
    }
  }
  EXPECT_TRUE(r.count("distinct.fisher5"));
}

TEST(ClassesR, QuantilesSdHeadTailsMaximumAndBoxAgreeWithR) {
  if (!hasClassInt()) SKIP_OR_FAIL("R's classInt is not installed (r-cran-classint)");
  Workspace work;
  std::string script = std::string("suppressMessages(library(classInt))\n") + kPrintR;
  const std::vector<DataSet> sets = dataSets();
  for (const DataSet& set : sets) {
    script += loadR(work, set);
    for (int k : {2, 4, 5, 7, 10}) {
      const std::string tag = std::to_string(k);
      script += "out('quantile" + tag + "', quantile(x, probs=seq(0, 1, 1/" + tag + "), type=7, names=FALSE))\n";
      // With k at or above the distinct values classInt makes each value a class, whatever the style.
      script += "if (length(unique(x)) > " + tag + ") { s <- pretty(scale(x), n=" + tag +
                "); out('sdstep" + tag + "', s[2] - s[1]); out('sd" + tag +
                "', classIntervals(x, n=" + tag + ", style='sd')$brks) }\n";
      script += "if (length(unique(x)) > " + tag + ") { g <- diff(sort(unique(x))); "
                "if (!any(duplicated(sort(g, decreasing=TRUE)[1:" + tag + "]))) out('maximum" + tag +
                "', classIntervals(x, n=" + tag + ", style='maximum')$brks) }\n";
    }
    script += "if (length(unique(x)) > 1) out('headtails', classIntervals(x, style='headtails')$brks)\n";
    script += "if (length(unique(x)) > 1) out('box', classIntervals(x, style='box')$brks)\n";
  }
  const auto r = runR(work, script);
  int sdCompared = 0, maximumCompared = 0;
  for (const DataSet& set : sets) {
    const double span = std::max(set.data.max() - set.data.min(), 1e-300);
    const double tolerance = 1e-12 * std::max({span, std::fabs(set.data.min()), std::fabs(set.data.max())});
    for (int k : {2, 4, 5, 7, 10}) {
      SCOPED_TRACE(set.name + ", k " + std::to_string(k));
      // Quantiles: the type-7 values themselves, before repeated bounds merge.
      const std::vector<double>& q = r.at(set.name + ".quantile" + std::to_string(k));
      ASSERT_EQ(q.size(), static_cast<std::size_t>(k + 1));
      for (int j = 0; j <= k; ++j) EXPECT_EQ(set.data.quantile(j * (1.0 / k)), q[static_cast<std::size_t>(j)]) << "quantile " << j << "/" << k;
      const Classification quantiles = classify(set.data, withMethod(ClassMethod::Quantile, k));
      std::vector<double> merged = q;
      merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
      if (static_cast<int>(set.data.size()) >= k) {
        EXPECT_EQ(quantiles.bounds, merged);
      }

      const std::string sdKey = set.name + ".sd" + std::to_string(k);
      if (r.count(sdKey)) {
        const double step = r.at(set.name + ".sdstep" + std::to_string(k)).at(0);
        if (step == 1 || step == 0.5) {
          ClassParameters p = withMethod(ClassMethod::StdDev, k);
          p.sigmaStep = step;
          expectBounds(classify(set.data, p).bounds, r.at(sdKey), 1e-9 * set.data.sampleSigma(), "sd");
          ++sdCompared;
        }
      }
      const std::string maxKey = set.name + ".maximum" + std::to_string(k);
      if (r.count(maxKey)) {
        expectBounds(classify(set.data, withMethod(ClassMethod::MaxBreaks, k)).bounds, r.at(maxKey), tolerance, "maximum");
        ++maximumCompared;
      }
    }
    SCOPED_TRACE(set.name);
    if (r.count(set.name + ".headtails"))
      expectBounds(classify(set.data, withMethod(ClassMethod::HeadTail, 5)).bounds, r.at(set.name + ".headtails"),
                   tolerance, "headtails");
    // Box: classInt's seven bounds, the fences and quartiles finite at 1..5.
    if (set.data.size() > 1) {
      const std::vector<double>& box = r.at(set.name + ".box");
      ASSERT_EQ(box.size(), 7u);
      const std::vector<double> ours = classify(set.data, withMethod(ClassMethod::BoxPlot, 5)).bounds;
      const double lower = ours[1];
      const auto at = [&](double x) { return std::find(ours.begin(), ours.end(), x) != ours.end(); };
      EXPECT_NEAR(lower, box[1], tolerance);
      for (int i = 2; i <= 5; ++i) EXPECT_TRUE(at(box[static_cast<std::size_t>(i)]) || std::fabs(box[static_cast<std::size_t>(i)] - ours[static_cast<std::size_t>(i)]) <= tolerance) << "box bound " << i;
    }
  }
  // The definitions agree often enough for the comparison to mean something.
  EXPECT_GE(sdCompared, 5);
  EXPECT_GE(maximumCompared, 10);
}

// pretty(c(low, high), n) on 20,000 random ranges: tiny, huge, negative, zero-width and 0..0.
TEST(ClassesR, PrettyEqualsRsPretty) {
  if (std::system("Rscript --version >/dev/null 2>&1") != 0) SKIP_OR_FAIL("R is not installed (r-base-core)");
  Workspace work;
  std::mt19937 random(4);
  std::uniform_real_distribution<double> unit(0, 1);
  struct Case {
    double low, high;
    int n;
  };
  std::vector<Case> cases;
  for (int i = 0; i < 20000; ++i) {
    const double scale = std::pow(10.0, std::floor(unit(random) * 24) - 12);
    double low = (unit(random) * 2 - 1) * scale * 1000;
    double width = unit(random) * scale * 1000;
    const int kind = i % 10;
    if (kind == 0) width = 0;
    if (kind == 1) width = std::fabs(low) * 1e-13;
    if (kind == 2) low = std::round(low / scale) * scale;
    if (i == 3) low = width = 0;
    cases.push_back({low, low + width, static_cast<int>(random() % 26)});
  }
  {
    std::ofstream out(work.file("cases.txt"));
    for (const Case& c : cases) out << exact(c.low) << " " << exact(c.high) << " " << c.n << "\n";
  }
  const std::string results = work.file("pretty.txt");
  std::ofstream(work.file("run.R")) << "d <- read.table('" << work.file("cases.txt") << "', colClasses='numeric')\n"
                                    << "con <- file('" << results << "', 'w')\n"
                                    << "for (i in seq_len(nrow(d))) writeLines(paste(sprintf('%.17g', "
                                       "pretty(c(d[i,1], d[i,2]), n=as.integer(d[i,3]))), collapse=' '), con)\n"
                                    << "close(con)\n";
  ASSERT_EQ(std::system(("Rscript " + work.file("run.R")).c_str()), 0);
  std::ifstream in(results);
  std::string line;
  int failures = 0;
  for (const Case& c : cases) {
    ASSERT_TRUE(std::getline(in, line));
    std::istringstream words(line);
    std::vector<double> theirs;
    for (double x; words >> x;) theirs.push_back(x);
    if (prettyBreaks(c.low, c.high, c.n) != theirs && ++failures <= 10)
      ADD_FAILURE() << "pretty(c(" << exact(c.low) << ", " << exact(c.high) << "), " << c.n << "): R gives " << line;
  }
  EXPECT_EQ(failures, 0);
}

}  // namespace
}  // namespace tintora
