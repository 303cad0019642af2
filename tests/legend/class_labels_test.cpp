#include "legend/class_labels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "classes/class_methods.h"
#include "classes/class_stops.h"
#include "classes/classification.h"
#include "classes/data_reader.h"
#include "legend/legend.h"
#include "lut/channels.h"
#include "support/build_paths.h"
#include "util/numbers.h"

namespace tintora {

namespace {

constexpr double kEmpty = std::numeric_limits<double>::quiet_NaN();

std::vector<std::string> labelsOf(const std::vector<ClassSpan>& spans, const ClassLimits& limits,
                                  LabelForm form = LabelForm::Auto) {
  std::vector<std::string> out;
  for (const ClassLabel& label : classLabels(spans, limits, form)) out.push_back(label.label);
  return out;
}

// The labels of the legends of a classification: the map's, from the colours its objects received,
// and the editor's, from the classes' stops over the data, without and with the method's bounds (as
// Apply leaves them).
std::vector<std::vector<std::string>> legendsLabels(const Classification& classes, const ClassData& data) {
  std::vector<ColouredValue> objects;
  std::vector<int32_t> colours;
  for (std::size_t c = 0; c < classes.classes.size(); ++c) {
    colours.push_back(int32_t(0x101010 * (c + 1)));
    for (std::size_t i = classes.classes[c].first; i < classes.classes[c].end; ++i)
      for (int n = 0; n < int(data.count(i)); ++n) objects.push_back({data.value(i), colours.back()});
  }
  const std::vector<float> stops = classStopValues(classes, data, float(data.min()), float(data.max()));
  StopCounts counts;
  for (std::size_t i = 0; i < data.size(); ++i) {
    counts.values.push_back(float(data.value(i)));
    counts.objects.push_back(data.count(i));
  }
  LegendOptions withBounds;
  withBounds.bounds = stopBounds(stops, classes);
  std::vector<std::vector<std::string>> both;
  for (const Legend& legend : {colourLegend(objects, 0), stopsLegend(classStopTable(stops, colours), 0, &counts),
                               stopsLegend(classStopTable(stops, colours), 0, &counts, withBounds)}) {
    both.emplace_back();
    for (const LegendRow& row : legend.rows) both.back().push_back(row.label);
  }
  return both;
}

ClassData dataFile(const std::string& path, const std::string& column) {
  return readClassDataFile(path, DataReadOptions{column, std::nullopt}).data;
}

// Whether a value lies in row r as its label says: within its bounds, a bound included where the
// label's form puts a value on it in this class.
bool holds(const std::vector<LegendRow>& rows, std::size_t r, double value) {
  const LegendRow& row = rows[r];
  const std::string& label = row.label;
  auto has = [&](const char* part) { return label.find(part) != std::string::npos; };
  auto startsWith = [&](const char* part) { return label.rfind(part, 0) == 0; };
  const bool integer = has("–") && !has(" – ");
  const bool lowerOut = has(" < x ≤ ") || startsWith("> ");
  const bool upperIn = r + 1 == rows.size() || integer || has(" < x ≤ ") || has(" ≤ x ≤ ") || startsWith("≤ ");
  if (!row.openBelow && (lowerOut ? !(value > row.from) : !(value >= row.from))) return false;
  if (!row.openAbove && (upperIn ? !(value <= row.to) : !(value < row.to))) return false;
  return true;
}

}  // namespace

TEST(ClassLabels, TheFormFollowsWhereTheRoundestBoundsLie) {
  const ClassLimits open;
  ClassLimits closed;
  closed.first = -5;
  closed.last = 5;
  const struct {
    std::vector<ClassSpan> spans;
    ClassLimits limits;
    LabelForm form;
    std::vector<std::string> labels;
  } cases[] = {
      // A centre of 0 whose zeros are in the class below, then in the class above.
      {{{-5, 0}, {0.1, 5}}, open, LabelForm::Auto, {"≤ 0", "> 0"}},
      {{{-5, -0.1}, {0, 5}}, open, LabelForm::Auto, {"< 0", "≥ 0"}},
      {{{-4.5, 0}, {0.1, 4.5}}, closed, LabelForm::Auto, {"-5 ≤ x ≤ 0", "0 < x ≤ 5"}},
      {{{-4.5, -0.1}, {0, 4.5}}, closed, LabelForm::Auto, {"-5 – 0", "0 – 5"}},
      {{{-4.5, -0.1}, {0, 4.5}}, closed, LabelForm::Exclusive, {"-5 ≤ x < 0", "0 ≤ x ≤ 5"}},
      // Each bound on its rounder side: the centre as typed, the others where they go up.
      {{{-5, -2.6}, {-2.5, 0}, {0.1, 2.4}, {2.5, 5}}, open, LabelForm::Auto,
       {"< -2.5", "-2.5 ≤ x ≤ 0", "0 < x < 2.5", "≥ 2.5"}},
      // As many decimals as the roundest bounds need, the same for all.
      {{{0.01, 0.05}, {0.06, 0.11}, {0.13, 0.4}}, open, LabelForm::Auto, {"< 0.06", "0.06 – 0.12", "≥ 0.12"}},
      {{{0.01, 0.05}, {0.06, 0.4}}, open, LabelForm::Range, {"< 0.06", "≥ 0.06"}},
      // Whole numbers: integer ranges from the data's ends.
      {{{0, 9}, {10, 19}, {20, 25}}, open, LabelForm::Auto, {"0–9", "10–19", "20–25"}},
      {{{0, 9}, {10, 19}}, open, LabelForm::Range, {"< 10", "≥ 10"}},
      // Each class's own values.
      {{{0.01, 0.05}, {0.06, 0.4}}, open, LabelForm::Data, {"0.01 – 0.05", "0.06 – 0.4"}},
      // An empty class keeps its bounds in its stops' room.
      {{{1.5, 4.5}, {kEmpty, kEmpty}, {25.5, 29.5}}, ClassLimits{0, 30, {{5, 15}, {15, 25}}, std::nullopt}, LabelForm::Auto,
       {"0 – 10", "10 – 20", "20 – 30"}},
      {{{3, 7}}, open, LabelForm::Range, {"3 – 7"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.labels));
    EXPECT_EQ(labelsOf(c.spans, c.limits, c.form), c.labels);
  }
  EXPECT_EQ(labelFormFromText("exclusive"), LabelForm::Exclusive);
  EXPECT_FALSE(labelFormFromText("sigma"));
}

// Every method and k = 2..9 on two real data sets: every object's value lies inside its class's
// label, in the map host's legend (from colours) and in the editor's (from stops and the data), and
// neighbouring labels differ, and none reads in σ.
TEST(ClassLabels, NoObjectFallsOutsideItsLabel) {
  const ClassData sets[] = {
      dataFile(std::string(TINTORA_TEST_DATA) + "/classes/calemp.csv", "emp/sq km"),
      dataFile(std::string(TINTORA_TEST_DATA) + "/../../data/us-unemployment/unemployment.tsv", "rate"),
  };
  int legends = 0;
  for (const ClassData& data : sets) {
    ASSERT_GT(data.size(), 50u);
    for (const MethodInfo& info : classMethods()) {
      const ClassMethod method = info.method;
      if (!info.takes(MethodInput::ClassCount)) continue;
      for (int k = 2; k <= 9; ++k) {
        SCOPED_TRACE(std::string(methodName(method)) + " k=" + std::to_string(k));
        ClassParameters parameters;
        parameters.method = method;
        parameters.classes = k;
        const Classification classes = classify(data, parameters);
        if (!classes.error.empty() || classes.classes.size() > std::size_t(kMaxLegendClasses)) continue;
        // From colours: a colour per class.
        std::vector<ColouredValue> objects;
        for (std::size_t c = 0; c < classes.classes.size(); ++c)
          for (std::size_t i = classes.classes[c].first; i < classes.classes[c].end; ++i)
            objects.push_back({data.value(i), int32_t(0x101010 * (c + 1))});
        const Legend fromColours = colourLegend(objects, 0);
        // From stops: the stops the Classes window applies, with the data's values.
        const std::vector<float> stops = classStopValues(classes, data, float(data.min()), float(data.max()));
        std::vector<int32_t> colours;
        for (std::size_t c = 0; c < classes.classes.size(); ++c) colours.push_back(int32_t(0x101010 * (c + 1)));
        StopCounts counts;
        counts.intervals.assign(stops.size() - 1, 0);
        for (std::size_t i = 0; i < data.size(); ++i) counts.values.push_back(float(data.value(i)));
        const Legend fromStops = stopsLegend(classStopTable(stops, colours), 0, &counts);
        for (const Legend* legend : {&fromColours, &fromStops}) {
          SCOPED_TRACE(legend == &fromColours ? "from colours" : "from stops");
          ++legends;
          for (std::size_t r = 0; r + 1 < legend->rows.size(); ++r)
            EXPECT_NE(legend->rows[r].label, legend->rows[r + 1].label);
          // None of these methods makes σ classes, whose labels would then mislead.
          for (const LegendRow& row : legend->rows) EXPECT_EQ(row.label.find("σ"), std::string::npos) << row.label;
          for (std::size_t i = 0; i < data.size(); ++i) {
            std::size_t row = 0;
            double value = data.value(i);
            if (legend == &fromColours) {
              const int32_t colour = objects[i].colour;
              while (row < legend->rows.size() && legend->rows[row].colour != colour) ++row;
            } else {
              const float single = float(value);
              row = std::size_t(std::upper_bound(stops.begin(), stops.end(), single) - stops.begin());
              row = std::min(row, stops.size() - 1) - 1;
              value = shortestDecimalOf(single);
            }
            ASSERT_LT(row, legend->rows.size());
            EXPECT_TRUE(holds(legend->rows, row, value)) << value << " in " << legend->rows[row].label;
          }
        }
      }
    }
  }
  EXPECT_GT(legends, 100);
}

// Standard-deviation classes of the counties' rates read in σ, with the bounds' values, in every
// legend; other classes of the same data do not.
TEST(ClassLabels, StandardDeviationClassesReadInSigma) {
  const ClassData data = dataFile(std::string(TINTORA_TEST_DATA) + "/../../data/us-unemployment/unemployment.tsv", "rate");
  for (const ClassMethod method : {ClassMethod::StdDev, ClassMethod::Quantile, ClassMethod::Equal}) {
    SCOPED_TRACE(methodName(method));
    ClassParameters parameters;
    parameters.method = method;
    parameters.classes = 6;
    const Classification classes = classify(data, parameters);
    ASSERT_EQ(classes.error, "");
    for (const std::vector<std::string>& labels : legendsLabels(classes, data)) {
      const bool sigma = std::any_of(labels.begin(), labels.end(),
                                     [](const std::string& l) { return l.find("σ") != std::string::npos; });
      EXPECT_EQ(sigma, method == ClassMethod::StdDev) << ::testing::PrintToString(labels);
      if (method == ClassMethod::StdDev) {
        EXPECT_EQ(labels.front().rfind("< ", 0), 0u) << labels.front();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(),
                                [](const std::string& l) { return l.find("mean") != std::string::npos; }));
      }
    }
  }
}

// Standard-deviation classes centred on a typed value count their σ from it, written as typed (the
// classes are 1σ or 0.5σ wide, reaching over all the data); equal classes centred alike do not read in σ.
TEST(ClassLabels, CentredStandardDeviationClassesReadInSigmaFromTheCentre) {
  const ClassData data = dataFile(std::string(TINTORA_TEST_DATA) + "/../../data/us-unemployment/unemployment.tsv", "rate");
  const struct {
    ClassMethod method;
    double centre;
    double sigmaStep;
    std::vector<std::string> labels;  // empty: not in σ
  } cases[] = {
      {ClassMethod::StdDev, 0.1, 1,
       {"< −2σ (0.027)", "−2σ – −1σ (0.027 – 0.064)", "−1σ – 0.1 (0.064 – 0.1)", "0.1 – +1σ (0.1 – 0.136)",
        "+1σ – +2σ (0.136 – 0.173)", "+2σ – +3σ (0.173 – 0.209)", "≥ +3σ (0.209)"}},
      {ClassMethod::StdDev, 0.05, 0.5,
       {"< −1σ (0.014)", "−1σ – −0.5σ (0.014 – 0.032)", "−0.5σ – 0.05 (0.032 – 0.05)", "0.05 – +0.5σ (0.05 – 0.068)",
        "+0.5σ – +1σ (0.068 – 0.086)", "+1σ – +1.5σ (0.086 – 0.105)"}},
      {ClassMethod::Equal, 0.1, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(methodName(c.method)) + " " + std::to_string(c.centre) + " step " + std::to_string(c.sigmaStep));
    ClassParameters parameters;
    parameters.method = c.method;
    parameters.classes = 4;
    parameters.centre = c.centre;
    parameters.sigmaStep = c.sigmaStep;
    const Classification classes = classify(data, parameters);
    ASSERT_EQ(classes.error, "");
    for (const std::vector<std::string>& labels : legendsLabels(classes, data)) {
      if (c.labels.empty()) {
        for (const std::string& label : labels) EXPECT_EQ(label.find("σ"), std::string::npos) << label;
      } else if (c.sigmaStep == 1) {
        EXPECT_EQ(labels, c.labels);
      } else {
        // The first classes; the rest go on alike.
        ASSERT_GE(labels.size(), c.labels.size());
        EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + long(c.labels.size())), c.labels);
      }
    }
  }
}

}  // namespace tintora
