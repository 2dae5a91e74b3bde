/*
 * Draws the report's levels as two stacked panels through the ChartCanvas interface, so the same
 * drawing code yields an SVG document or a PNG. WriteBalanceChart picks the canvas from the file's
 * extension and hands it to DrawBalanceChart, which draws title, legend, shares, times and names.
 * Both panels and the names share one Slots value, so a level's bar, dot and name line up. Later
 * shapes cover earlier ones, so each panel draws its grid before its data.
 */
#include "tools/level-report/balance_chart.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "app/screenshot.h"

namespace tc {

namespace {

constexpr Rgba kPaper{255, 255, 255};
constexpr Rgba kInk{33, 33, 33};
constexpr Rgba kFaintInk{110, 110, 110};
constexpr Rgba kGrid{225, 225, 225};
constexpr Rgba kWon{67, 160, 71};
constexpr Rgba kNotPlayed{90, 90, 90};
constexpr Rgba kMedian{21, 101, 192};
constexpr Rgba kSlowest{144, 180, 222};

// The frame of the two panels; the level names run below the lower one.
constexpr float kLeft = 90;
// With the chart 1200 wide this is 1170, which leaves 1080 pixels between the margins for the
// levels.
constexpr float kRight = kChartWidth - 30;
constexpr float kTitleBaseline = 36;
constexpr float kLegendTop = 54;
// y grows downwards, so a panel's top is the smaller number. The space above each panel holds its
// heading, and in the upper one the win rates too.
constexpr float kSharesTop = 132;
constexpr float kSharesBottom = 470;
constexpr float kTimesTop = 548;
constexpr float kTimesBottom = 740;
constexpr float kNamesTop = 752;
// Names longer than this are cut, so they stay inside the picture at their slant.
constexpr float kLongestName = 200;
// Negative degrees turn text anticlockwise, so a name anchored at its end rises to its level from
// the lower left. At 45 degrees 200 pixels of name reach about 141 down, from 752 to 893 of the
// 900 available.
constexpr float kNameDegrees = -45;
constexpr float kTitleSize = 24;
constexpr float kTextSize = 15;
constexpr float kSwatch = 14;
constexpr int kMostTimeTicks = 6;

// Share 0 lands on `bottom` and 1 on `top`: in the upper panel 0.25 gives 470 - 0.25 * 338 =
// 385.5. Shares are not clamped, so one above 1 would leave the panel.
float Y(float share, float top, float bottom) { return bottom - share * (bottom - top); }

// A round step for about kMostTimeTicks ticks up to `largest`: 1, 2 or 5 times a power of ten.
float TimeStep(float largest) {
  // `largest` must be above zero for the logarithm below. 20 gives a rough step of 3.33 and so 5;
  // 47 gives 7.83, which 1, 2 and 5 all miss, and so 10.
  float rough = largest / kMostTimeTicks;
  float power = std::pow(10.0f, std::floor(std::log10(rough)));
  for (float multiple : {1.0f, 2.0f, 5.0f}) {
    if (multiple * power >= rough) return multiple * power;
  }
  return 10 * power;
}

// Rounds to the nearest whole number, so 66.7 becomes "67".
std::string Whole(float value) { return std::to_string(std::lround(value)); }

// `text`, cut at a code point and closed with an ellipsis, to fit `width`.
std::string Fitted(const ChartCanvas& canvas, std::string text, float size, float width) {
  if (canvas.TextWidth(text, size) <= width) return text;
  // The width is measured with the ellipsis on, so the result fits as a whole. If not even the
  // ellipsis fits, the text runs empty and the ellipsis is returned alone.
  while (!text.empty() && canvas.TextWidth(text + "…", size) > width) {
    // The last code point goes whole: its continuation bytes, then its lead.
    while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80) text.pop_back();
    if (!text.empty()) text.pop_back();
  }
  return text + "…";
}

struct Slots {
  float width = 0;
  float bar = 0;
  // The half puts the centre in the middle of the slot: with 10 levels a slot is 108 wide and the
  // first centre is 90 + 54 = 144.
  float Centre(size_t index) const { return kLeft + width * (static_cast<float>(index) + 0.5f); }
};

Slots SlotsFor(size_t levels) {
  Slots slots;
  // Counting at least one level keeps an empty report from dividing by zero.
  slots.width = (kRight - kLeft) / static_cast<float>(std::max<size_t>(levels, 1));
  // The bar leaves 28 % of its slot as a gap and stops growing at 60 pixels: 20 levels give bars
  // of 38.9, while 12 would give 64.8 and are held to 60.
  slots.bar = std::min(slots.width * 0.72f, 60.0f);
  return slots;
}

// Coloured squares with their names, in rows as wide as the chart.
void DrawLegend(ChartCanvas& canvas, const std::vector<std::pair<std::string, Rgba>>& entries) {
  Vec2 at(kLeft, kLegendTop);
  for (const auto& [name, colour] : entries) {
    float width = kSwatch + 6 + canvas.TextWidth(name, kTextSize) + 22;
    // An entry that would cross the right edge moves whole to a new row, 24 pixels lower.
    if (at.x + width > kRight) at = Vec2(kLeft, at.y + kSwatch + 10);
    canvas.FillRect(at, Vec2(kSwatch), colour);
    canvas.Text(at + Vec2(kSwatch + 6, kSwatch - 2), name, {kTextSize, kInk});
    at.x += width;
  }
}

void DrawAxisName(ChartCanvas& canvas, std::string_view name, float top, float bottom) {
  canvas.Text(Vec2(kLeft - 58, (top + bottom) / 2), name, {kTextSize, kInk, TextAnchor::Middle, -90});
}

// A grid line with its value at the left.
void DrawTick(ChartCanvas& canvas, float y, const std::string& label) {
  canvas.Line(Vec2(kLeft, y), Vec2(kRight, y), 1, kGrid);
  canvas.Text(Vec2(kLeft - 8, y + 5), label, {kTextSize - 2, kFaintInk, TextAnchor::End});
}

// Per level a bar of all its plays: the won share at the foot, each cause of loss stacked on it,
// and the win rate above.
void DrawShares(ChartCanvas& canvas, const std::vector<LevelRow>& rows, const Slots& slots) {
  canvas.Text(Vec2(kLeft, kSharesTop - 28), "How the plays ended: won at the foot of each bar, losses stacked by cause",
              {kTextSize, kInk});
  for (int percent = 0; percent <= 100; percent += 25) {
    DrawTick(canvas, Y(percent / 100.0f, kSharesTop, kSharesBottom), std::to_string(percent) + " %");
  }
  DrawAxisName(canvas, "share of plays", kSharesTop, kSharesBottom);
  // The rate shrinks with its slot so that neighbours stay apart: size 14 up to 32 levels, down to
  // 7 from 65 on.
  float rateSize = std::clamp(slots.width * 0.42f, 7.0f, kTextSize - 1);
  for (size_t i = 0; i < rows.size(); ++i) {
    float x = slots.Centre(i) - slots.bar / 2;
    LevelSummary summary = Summarize(rows[i].plays);
    // Skipping these rows also keeps the shares below from dividing by zero plays.
    if (!rows[i].error.empty() || summary.plays == 0) {
      canvas.FillRect(Vec2(x, kSharesTop), Vec2(slots.bar, kSharesBottom - kSharesTop), kNotPlayed);
      continue;
    }
    float plays = static_cast<float>(summary.plays);
    float base = 0;
    // Draws one segment and raises `base` to its top, so the order of calls is the order of the
    // stack. With 10 plays, 6 wins fill 0 to 0.6 and 3 losses to the first cause fill 0.6 to 0.9.
    auto stack = [&](int count, Rgba colour) {
      float share = static_cast<float>(count) / plays;
      float top = Y(base + share, kSharesTop, kSharesBottom);
      canvas.FillRect(Vec2(x, top), Vec2(slots.bar, Y(base, kSharesTop, kSharesBottom) - top), colour);
      base += share;
    };
    stack(summary.wins, kWon);
    // Relies on the LossCause values counting up from 0, as they also index `losses`. The legend
    // runs through them in the same order.
    for (int cause = 0; cause < kLossCauseCount; ++cause) {
      stack(summary.losses[static_cast<size_t>(cause)], LossCauseColour(static_cast<LossCause>(cause)));
    }
    canvas.Text(Vec2(slots.Centre(i), kSharesTop - 6), Whole(100.0f * static_cast<float>(summary.wins) / plays),
                {rateSize, kInk, TextAnchor::Middle});
  }
}

// Per level the median time to decide as a point on a line through the levels, and a whisker up
// to the slowest.
void DrawTimes(ChartCanvas& canvas, const std::vector<LevelRow>& rows, const Slots& slots) {
  canvas.Text(Vec2(kLeft, kTimesTop - 14), "Time to decide a play: median (dots) and slowest (whiskers)",
              {kTextSize, kInk});
  // One entry per row, empty for a row with an error, so an index means the same level here as in
  // `slots`.
  std::vector<std::optional<LevelSummary>> summaries;
  float largest = 0;
  for (const LevelRow& row : rows) {
    summaries.push_back(row.error.empty() ? std::optional(Summarize(row.plays)) : std::nullopt);
    if (summaries.back() && summaries.back()->slowestSeconds)
      largest = std::max(largest, static_cast<float>(*summaries.back()->slowestSeconds));
  }
  // The minimum of 1 second keeps TimeStep's logarithm and the divisions by `top` valid when no
  // level has a slowest time.
  float step = TimeStep(std::max(largest, 1.0f));
  // The axis ends on a whole step: 47 seconds with a step of 10 gives 50.
  float top = step * std::ceil(std::max(largest, 1.0f) / step);
  // Adding up a float step can drift, so half a step of slack makes sure the top line is drawn.
  for (float seconds = 0; seconds <= top + step / 2; seconds += step) {
    DrawTick(canvas, Y(seconds / top, kTimesTop, kTimesBottom), Whole(seconds) + " s");
  }
  DrawAxisName(canvas, "seconds", kTimesTop, kTimesBottom);
  auto at = [&](size_t i, double seconds) {
    return Vec2(slots.Centre(i), Y(static_cast<float>(seconds) / top, kTimesTop, kTimesBottom));
  };
  std::optional<Vec2> previous;
  for (size_t i = 0; i < summaries.size(); ++i) {
    if (!summaries[i] || !summaries[i]->medianSeconds) {
      // A level without a median breaks the line, so the curve does not bridge levels it has no
      // time for.
      previous.reset();
      continue;
    }
    Vec2 median = at(i, *summaries[i]->medianSeconds);
    // Relies on Summarize giving a slowest time whenever it gives a median.
    Vec2 slowest = at(i, *summaries[i]->slowestSeconds);
    canvas.Line(median, slowest, 2, kSlowest);
    canvas.Line(slowest - Vec2(slots.bar / 4, 0), slowest + Vec2(slots.bar / 4, 0), 2, kSlowest);
    if (previous) canvas.Line(*previous, median, 2, kMedian);
    previous = median;
  }
  // The dots need a pass of their own: a level's line to the next one is drawn after it and would
  // otherwise cross its dot.
  for (size_t i = 0; i < summaries.size(); ++i) {
    if (summaries[i] && summaries[i]->medianSeconds) canvas.Disc(at(i, *summaries[i]->medianSeconds), 4.5f, kMedian);
  }
}

void DrawLevelNames(ChartCanvas& canvas, const std::vector<LevelRow>& rows, const Slots& slots) {
  float size = std::clamp(slots.width * 0.5f, 8.0f, kTextSize);
  for (size_t i = 0; i < rows.size(); ++i) {
    std::string name = std::to_string(i + 1) + " " + LevelFileStem(rows[i].level);
    // At this slant the letters lie to the upper left of their baseline; the shift of a third of
    // the size brings them back under the slot's centre.
    canvas.Text(Vec2(slots.Centre(i) + size / 3, kNamesTop), Fitted(canvas, name, size, kLongestName),
                {size, kInk, TextAnchor::End, kNameDegrees});
  }
}

std::string Lowercase(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

std::optional<ChartFormat> ChartFormatOf(const std::filesystem::path& file) {
  std::string extension = Lowercase(file.extension().string());
  if (extension == ".png") return ChartFormat::Png;
  if (extension == ".svg") return ChartFormat::Svg;
  return std::nullopt;
}

// The switch has no default, so a compiler can warn about a cause without a case. Other leaves it
// for the grey at the end.
Rgba LossCauseColour(LossCause cause) {
  switch (cause) {
    case LossCause::RivalPush:
      return {239, 108, 0};
    case LossCause::RivalCrown:
      return {142, 36, 170};
    case LossCause::Monster:
      // Dark, to stand out on every ground, the brown of dirt included.
      return {38, 50, 86};
    case LossCause::Trap:
      return {211, 47, 47};
    case LossCause::Arrow:
      return {3, 155, 229};
    case LossCause::ShutIn:
      return {251, 192, 45};
    case LossCause::TimedOut:
      return {120, 144, 156};
    case LossCause::Other:
      break;
  }
  return {189, 189, 189};
}

void DrawBalanceChart(const std::vector<LevelRow>& rows, const ChartPlays& plays, ChartCanvas& canvas) {
  canvas.Text(Vec2(kLeft, kTitleBaseline),
              "Balance of " + std::to_string(rows.size()) + " levels, played by the " + plays.bot + " bot with " +
                  std::to_string(plays.seeds) + (plays.seeds == 1 ? " seed" : " seeds") +
                  " each (win rate in % above the bars)",
              {kTitleSize, kInk});
  std::vector<std::pair<std::string, Rgba>> legend = {{"won", kWon}};
  for (int cause = 0; cause < kLossCauseCount; ++cause) {
    legend.emplace_back(std::string(LossCauseName(static_cast<LossCause>(cause))),
                        LossCauseColour(static_cast<LossCause>(cause)));
  }
  if (std::any_of(rows.begin(), rows.end(), [](const LevelRow& row) { return !row.error.empty(); }))
    legend.emplace_back("not played", kNotPlayed);
  DrawLegend(canvas, legend);
  Slots slots = SlotsFor(rows.size());
  DrawShares(canvas, rows, slots);
  DrawTimes(canvas, rows, slots);
  DrawLevelNames(canvas, rows, slots);
}

bool WriteBalanceChart(const std::filesystem::path& file, const std::vector<LevelRow>& rows, const ChartPlays& plays,
                       const Font* font, std::string& error) {
  // Only an .svg extension takes this branch; all others, unknown ones included, go on to the PNG
  // below.
  if (ChartFormatOf(file) == ChartFormat::Svg) {
    SvgCanvas canvas(kChartWidth, kChartHeight, kPaper);
    DrawBalanceChart(rows, plays, canvas);
    std::ofstream stream(file, std::ios::binary);
    stream << canvas.Document();
    // A failed open or write leaves the stream in a failed state, and flushing pushes out what is
    // still buffered, so this one test covers all three steps.
    if (stream.flush()) return true;
    error = "cannot write the chart " + file.string();
    return false;
  }
  // The font may be null for an SVG, whose viewer supplies the letters.
  if (!font) {
    error = "no font to draw the chart's texts with";
    return false;
  }
  RasterCanvas canvas(kChartWidth, kChartHeight, kPaper, *font);
  DrawBalanceChart(rows, plays, canvas);
  if (WritePng(file, canvas.Width(), canvas.Height(), canvas.Pixels(), nullptr)) return true;
  error = "cannot write the chart " + file.string();
  return false;
}

}  // namespace tc
