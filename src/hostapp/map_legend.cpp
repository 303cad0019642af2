#include "hostapp/map_legend.h"

#include <algorithm>
#include <map>

#include "hostapp/map_exchange.h"

namespace tintora {

MapLegend buildLegend(const MapLayer& layer, const std::vector<int32_t>& colours) {
  std::map<double, MapLegend::Entry> byValue;
  std::map<int32_t, MapLegend::Entry> byColour;
  for (std::size_t i = 0; i < layer.objects.size() && i < colours.size(); ++i) {
    const MapObject& object = layer.objects[i];
    if (!object.hasValue() || colours[i] == kNoColour) continue;
    auto& step = byValue[object.value];
    step = {colours[i], object.value, object.value, step.count + 1};
    auto [entry, added] = byColour.try_emplace(colours[i], MapLegend::Entry{colours[i], object.value, object.value, 0});
    entry->second.low = std::min(entry->second.low, object.value);
    entry->second.high = std::max(entry->second.high, object.value);
    ++entry->second.count;
  }
  MapLegend legend;
  legend.classes = byColour.size() <= std::size_t(kMaxLegendClasses);
  if (legend.classes) {
    for (const auto& [colour, entry] : byColour) legend.entries.push_back(entry);
    std::sort(legend.entries.begin(), legend.entries.end(),
              [](const auto& a, const auto& b) { return a.low < b.low || (a.low == b.low && a.high < b.high); });
    for (std::size_t i = 0; i + 1 < legend.entries.size(); ++i) {
      int decimals = 0;
      legend.bounds.push_back(roundestBetween(legend.entries[i].high, legend.entries[i + 1].low, decimals));
      legend.decimals = std::max(legend.decimals, decimals);
    }
  } else {
    for (const auto& [value, entry] : byValue) legend.entries.push_back(entry);
  }
  return legend;
}

std::vector<std::string> classLabels(const MapLegend& legend, const NumberStyle& style) {
  std::vector<std::string> labels;
  if (!legend.classes || legend.entries.empty()) return labels;
  if (legend.entries.size() == 1) {
    const MapLegend::Entry& only = legend.entries.front();
    if (only.low == only.high) return {peopleNumber(only.low, style)};
    return {peopleNumber(only.low, style) + " – " + peopleNumber(only.high, style)};
  }
  auto number = [&](double value) { return peopleNumber(value, legend.decimals, style); };
  for (std::size_t i = 0; i < legend.entries.size(); ++i) {
    if (i == 0)
      labels.push_back("< " + number(legend.bounds.front()));
    else if (i + 1 == legend.entries.size())
      labels.push_back("≥ " + number(legend.bounds.back()));
    else
      labels.push_back(number(legend.bounds[i - 1]) + " – " + number(legend.bounds[i]));
  }
  return labels;
}

std::vector<LegendRow> legendRows(const MapLegend& legend, int withoutValue) {
  std::vector<LegendRow> rows;
  if (legend.classes) {
    const std::vector<std::string> labels = classLabels(legend);
    for (std::size_t i = 0; i < legend.entries.size(); ++i) {
      const MapLegend::Entry& entry = legend.entries[i];
      LegendRow row{labels[i], entry.low, entry.high, false, false, entry.colour, entry.count};
      if (legend.entries.size() > 1) {
        row.openBelow = i == 0;
        row.openAbove = i + 1 == legend.entries.size();
        if (i > 0) row.from = legend.bounds[i - 1];
        if (i < legend.bounds.size()) row.to = legend.bounds[i];
      }
      rows.push_back(row);
    }
  } else {
    for (const MapLegend::Entry& entry : legend.entries) {
      if (!rows.empty() && rows.back().colour == entry.colour) {
        rows.back().to = entry.high;
        rows.back().count += entry.count;
        continue;
      }
      rows.push_back({"", entry.low, entry.high, false, false, entry.colour, entry.count});
    }
    for (LegendRow& row : rows)
      row.label = row.from == row.to ? peopleNumber(row.from) : peopleNumber(row.from) + " – " + peopleNumber(row.to);
  }
  if (withoutValue > 0) rows.push_back({"no value", 0, 0, true, true, -1, withoutValue});
  return rows;
}

}  // namespace tintora
