// BalanceChart: the balance report as a picture of the cycle's curve — per level, in playing order,
// how its plays ended (won, or lost to each cause) and how long they took to decide.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/level-report/chart_canvas.h"
#include "tools/level-report/level_report.h"

namespace tc {

class Font;

enum class ChartFormat { Png, Svg };

// By the file's extension (".png" or ".svg", in either case); none for any other.
std::optional<ChartFormat> ChartFormatOf(const std::filesystem::path& file);

// The colour each loss cause is drawn in, on the chart and on the heatmaps.
Rgba LossCauseColour(LossCause cause);

inline constexpr int kChartWidth = 1200;
inline constexpr int kChartHeight = 900;

// Who played the report's levels, and how often.
struct ChartPlays {
  std::string bot;
  int seeds = 1;
};

// The chart on a canvas of kChartWidth x kChartHeight.
void DrawBalanceChart(const std::vector<LevelRow>& rows, const ChartPlays& plays, ChartCanvas& canvas);

// Draws the chart into `file` in the format its extension names; a PNG needs `font`. False with the
// reason in `error` when the file cannot be written.
bool WriteBalanceChart(const std::filesystem::path& file, const std::vector<LevelRow>& rows, const ChartPlays& plays,
                       const Font* font, std::string& error);

}  // namespace tc
