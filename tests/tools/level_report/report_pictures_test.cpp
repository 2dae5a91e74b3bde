// The report's pictures from fixed plays: the chart of the curve as PNG and SVG, and a heatmap that
// marks each loss where it happened on a real map, drawn by the real renderer.
#include <gtest/gtest.h>

#include <fstream>

#include "app/desktop/offscreen_view.h"
#include "app/font.h"
#include "app/map_picture.h"
#include "engine/runner/headless_runner.h"
#include "game/actors/player.h"
#include "tests/engine/platform/temp_folder.h"
#include "tools/level-report/balance_chart.h"
#include "tools/level-report/death_heatmap.h"

namespace tc {
namespace {

// Builds play results by hand, draws them and checks the pictures by their pixels, their PNG
// header or their SVG text. Won, LostAt and Row make the report rows that the chart tests and the
// heatmap tests both feed in; PixelsOf, PixelAt and Difference then read RGBA bytes back from a
// canvas, and PngSize reads a written file. The chart tests draw without OpenGL, and those that
// write an SVG pass no font. The heatmap tests write small maps to a temporary folder and draw
// them offscreen, so they skip where no offscreen view can be created.
PlayOutcome Won(double seconds) { return {true, seconds, "took the crown", LossCause::Other, false, std::nullopt}; }
// Each loss lasts 20 seconds and carries the same text whatever its cause, so only cause and place
// tell two losses apart. An empty place is for a loss with no spot to mark, such as the timed-out
// play in the heatmap test.
PlayOutcome LostAt(LossCause cause, std::optional<Vec3> where) {
  return {false, 20.0, "the player died", cause, false, where};
}

LevelRow Row(const std::string& level, std::vector<PlayOutcome> plays) {
  LevelRow row;
  row.level = level;
  row.plays = std::move(plays);
  return row;
}

// Three played levels, one of them with a name XML must escape, and one that could not be played.
std::vector<LevelRow> SmallReport() {
  // A row with an error and no plays. The SVG test expects it to keep its number, 4, and to be
  // marked "not played".
  LevelRow broken;
  broken.level = "assets/levels/Broken.level";
  broken.error = "no such file";
  // The win rates are 3 of 4 = 75, 1 of 3 = 33 and 2 of 2 = 100; the SVG test looks for the first
  // two. Trap, arrow and time-out each lose one play and Monster none, and the pixel counts of the
  // PNG test rest on that.
  return {Row("Meadow", {Won(8), Won(9), Won(10), LostAt(LossCause::Trap, std::nullopt)}),
          Row("Frost & <Fire>", {Won(30), LostAt(LossCause::Arrow, std::nullopt), LostAt(LossCause::TimedOut, {})}),
          Row("assets/levels/Vault.level", {Won(60), Won(75)}), broken};
}

// A failed load is recorded here with its reason, but null is still returned, so each caller
// asserts on the font before using it.
std::unique_ptr<Font> LoadFont() {
  std::string error;
  std::unique_ptr<Font> font = Font::Load(&error);
  EXPECT_TRUE(font) << error;
  return font;
}

// Counts exact matches of red, green and blue and ignores alpha, so pixels blended at an edge are
// left out. The buffer holds four bytes per pixel.
size_t PixelsOf(const std::vector<std::uint8_t>& rgba, Rgba colour) {
  size_t count = 0;
  for (size_t i = 0; i < rgba.size(); i += 4) {
    count += rgba[i] == colour.r && rgba[i + 1] == colour.g && rgba[i + 2] == colour.b;
  }
  return count;
}

// Drops the fraction of the point and indexes row by row: at width 100, (3.7, 2) is pixel 203 and
// starts at byte 812. The point must lie inside the picture.
Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int width, Vec2 at) {
  size_t i = (static_cast<size_t>(at.y) * static_cast<size_t>(width) + static_cast<size_t>(at.x)) * 4;
  return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

// Runs from 0 for equal colours to 3 * 255 = 765; alpha does not count.
int Difference(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A PNG's size from its header chunk, which follows the 8-byte signature.
std::pair<int, int> PngSize(const std::filesystem::path& file) {
  std::string bytes = ReadFile(file);
  // Width and height end at byte 24: 8 bytes of signature, 4 of chunk length, 4 of chunk type,
  // then two 4-byte numbers. A shorter or different file gives 0 by 0, which fails the size checks
  // instead of reading past the end.
  if (bytes.size() < 24 || bytes.substr(1, 3) != "PNG") return {0, 0};
  auto word = [&](size_t at) {
    int value = 0;
    // PNG numbers have their high byte first: 00 00 04 B0 is 4 * 256 + 176 = 1200. Without the
    // cast, B0 would count as -80 where char is signed.
    for (size_t i = 0; i < 4; ++i) value = value * 256 + static_cast<unsigned char>(bytes[at + i]);
    return value;
  };
  return {word(16), word(20)};
}

TEST(BalanceChart, APngOfASmallReportIsReadmeSizedAndShowsItsBarsAndTexts) {
  std::unique_ptr<Font> font = LoadFont();
  ASSERT_TRUE(font);
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteBalanceChart(folder / "curve.png", SmallReport(), {"human", 4}, font.get(), error)) << error;
  EXPECT_EQ(PngSize(folder / "curve.png"), std::make_pair(kChartWidth, kChartHeight));

  // The same report is drawn again in memory, because the pixels in the PNG file are compressed
  // and cannot be counted directly.
  RasterCanvas canvas(kChartWidth, kChartHeight, Rgba{255, 255, 255}, *font);
  DrawBalanceChart(SmallReport(), {"human", 4}, canvas);
  // Each cause that lost a play fills part of a bar (and its legend square); one that lost none
  // shows only in the legend.
  EXPECT_GT(PixelsOf(canvas.Pixels(), LossCauseColour(LossCause::Trap)), 2000u);
  EXPECT_GT(PixelsOf(canvas.Pixels(), LossCauseColour(LossCause::Arrow)), 2000u);
  EXPECT_GT(PixelsOf(canvas.Pixels(), LossCauseColour(LossCause::TimedOut)), 2000u);
  // The two bounds fit a square with a side of 11 to 19 pixels, 121 to 361 in all.
  size_t legendSquare = PixelsOf(canvas.Pixels(), LossCauseColour(LossCause::Monster));
  EXPECT_GT(legendSquare, 100u);
  EXPECT_LT(legendSquare, 400u);
  // Texts: dark, anti-aliased pixels all over the picture.
  size_t inked = 0;
  // Blue is not tested, so a dark bluish ink counts as well.
  for (size_t i = 0; i < canvas.Pixels().size(); i += 4)
    inked += canvas.Pixels()[i] < 80 && canvas.Pixels()[i + 1] < 80;
  EXPECT_GT(inked, 3000u);
}

TEST(BalanceChart, AnSvgNamesEveryLevelAndEveryCause) {
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteBalanceChart(folder / "curve.svg", SmallReport(), {"perfect", 4}, nullptr, error)) << error;
  std::string svg = ReadFile(folder / "curve.svg");
  EXPECT_TRUE(svg.starts_with("<svg ")) << svg.substr(0, 100);
  EXPECT_NE(svg.find("width=\"1200\""), std::string::npos);
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  EXPECT_NE(svg.find("played by the perfect bot with 4 seeds each"), std::string::npos);
  // A label is the row's number and the level's name without folder or extension, so
  // assets/levels/Vault.level becomes "3 Vault". The brackets around each name make the match
  // cover the element's whole text.
  for (const char* name : {">1 Meadow<", ">2 Frost &amp; &lt;Fire&gt;<", ">3 Vault<", ">4 Broken<", ">not played<"}) {
    EXPECT_NE(svg.find(name), std::string::npos) << name;
  }
  // The cast needs the causes to be numbered from 0 without gaps.
  for (int cause = 0; cause < kLossCauseCount; ++cause) {
    std::string name = ">" + std::string(LossCauseName(static_cast<LossCause>(cause))) + "<";
    EXPECT_NE(svg.find(name), std::string::npos) << name;
  }
  EXPECT_EQ(svg.find("<Fire>"), std::string::npos);
  // The win rates above the bars.
  EXPECT_NE(svg.find(">75<"), std::string::npos);
  EXPECT_NE(svg.find(">33<"), std::string::npos);
}

TEST(BalanceChart, ANameTooLongForTheAxisIsCutBetweenCodePointsAndSaysSo) {
  std::string name;
  // 90 letters in 120 bytes, since Ö takes two bytes in UTF-8; a cut made by bytes alone could
  // land inside one.
  for (int i = 0; i < 30; ++i) name += "Öde";
  TempFolder folder;
  std::string error;
  ASSERT_TRUE(WriteBalanceChart(folder / "curve.svg", {Row(name, {Won(5)})}, {"human", 1}, nullptr, error)) << error;
  std::string svg = ReadFile(folder / "curve.svg");
  EXPECT_NE(svg.find(">1 ÖdeÖde"), std::string::npos);
  EXPECT_NE(svg.find("…</text>"), std::string::npos);
  EXPECT_EQ(svg.find(name), std::string::npos);
  // These bytes are U+FFFD, the character that commonly replaces a broken sequence.
  EXPECT_EQ(svg.find("\xEF\xBF\xBD"), std::string::npos) << "a code point was cut in two";
}

// The last extension alone decides, in either case: "B.SVG" counts, "chart.svg.txt" does not, and
// a bare "png" is a name without an extension.
TEST(BalanceChart, OnlyPngAndSvgAreChartFormats) {
  EXPECT_EQ(ChartFormatOf("a/b.png"), ChartFormat::Png);
  EXPECT_EQ(ChartFormatOf("B.SVG"), ChartFormat::Svg);
  EXPECT_EQ(ChartFormatOf("chart.svg.txt"), std::nullopt);
  EXPECT_EQ(ChartFormatOf("png"), std::nullopt);
}

// Five cells across and ten down, the player at the foot.
constexpr const char* kTallMap = "map:\n#####\n#_C_#\n#...#\n#...#\n#...#\n#...#\n#...#\n#...#\n#_P_#\n#####\n";

TEST(DeathHeatmap, EachLossIsADotOfItsCauseWhereItHappenedAndTheRestIsTheMap) {
  // A throwaway view finds out whether OpenGL works, so a machine without it skips the test
  // instead of failing.
  if (!OffscreenView::Create(8, 8, nullptr)) GTEST_SKIP() << "no OpenGL here";
  std::unique_ptr<Font> font = LoadFont();
  ASSERT_TRUE(font);
  TempFolder folder;
  std::filesystem::path file = folder / "Tall.level";
  // The unnamed stream closes at the end of this statement, so the map is fully on disk before
  // LoadScene reads it.
  std::ofstream(file) << kTallMap;
  HeadlessRunner runner;
  std::string error;
  ASSERT_TRUE(runner.LoadScene(file.string(), &error)) << error;
  // Taken from the loaded player, so this has to come after LoadScene.
  Vec3 start = Player::Instance->GetNode().Position();
  std::optional<DrawnMap> map = DrawMapFromAbove(runner, error);
  ASSERT_TRUE(map) << error;

  // A trap at the start, twice; an arrow four units (two cells) further on, toward the crown.
  Vec3 further = start + Vec3(0, 0, 4);
  LevelRow row = Row("Tall", {LostAt(LossCause::Trap, start), LostAt(LossCause::Trap, start), Won(9),
                              LostAt(LossCause::Arrow, further), LostAt(LossCause::TimedOut, std::nullopt)});
  RasterCanvas heatmap = DrawHeatmap(*map, row, *font);
  ASSERT_EQ(heatmap.Width(), map->width);
  // The heatmap has the map's width but more rows. The checks below use the map's pixel positions
  // on it unchanged, so the map must sit at its top left, with the extra rows beneath.
  ASSERT_GT(heatmap.Height(), map->height);
  Vec2 startPixel = map->PixelOf(start);
  Vec2 furtherPixel = map->PixelOf(further);
  // Far end up: further on is higher in the picture.
  EXPECT_LT(furtherPixel.y, startPixel.y - 50);
  // A limit of 60 over three channels allows about 20 in each, so the dot need not match its
  // colour exactly.
  EXPECT_LT(Difference(PixelAt(heatmap.Pixels(), heatmap.Width(), startPixel), LossCauseColour(LossCause::Trap)), 60);
  EXPECT_LT(Difference(PixelAt(heatmap.Pixels(), heatmap.Width(), furtherPixel), LossCauseColour(LossCause::Arrow)),
            60);
  // Away from the losses the map is as it was drawn.
  Vec2 corner(3, 3);
  EXPECT_EQ(Difference(PixelAt(heatmap.Pixels(), heatmap.Width(), corner), PixelAt(map->rgba, map->width, corner)), 0);
  // Where losses pile up, the glow around them is deeper.
  Vec2 besideStart = startPixel + Vec2(20, 0);
  Vec2 besideFurther = furtherPixel + Vec2(20, 0);
  // The bare map's pixel is compared at the same point, so only what the heatmap added is
  // measured, not the ground's own colour.
  int glowAtStart =
      Difference(PixelAt(heatmap.Pixels(), heatmap.Width(), besideStart), PixelAt(map->rgba, map->width, besideStart));
  int glowFurther = Difference(PixelAt(heatmap.Pixels(), heatmap.Width(), besideFurther),
                               PixelAt(map->rgba, map->width, besideFurther));
  EXPECT_GT(glowFurther, 10);
  // Two losses at the start against one further on: the glow has to grow with the count, not just
  // be there.
  EXPECT_GT(glowAtStart, glowFurther + 10);
}

TEST(DeathHeatmap, EveryPlayedLevelGetsItsPictureLossesOrNot) {
  if (!OffscreenView::Create(8, 8, nullptr)) GTEST_SKIP() << "no OpenGL here";
  std::unique_ptr<Font> font = LoadFont();
  ASSERT_TRUE(font);
  TempFolder folder;
  std::ofstream(folder / "Tall.level") << kTallMap;
  std::ofstream(folder / "Wide.level") << "map:\n##########\n#_..P..C_#\n##########\n";
  // This row has an error, so it must get no picture, yet it must not make WriteHeatmaps fail for
  // the other two.
  LevelRow unplayable;
  unplayable.level = (folder / "Gone.level").string();
  unplayable.error = "cannot be read";
  std::vector<LevelRow> rows = {Row((folder / "Tall.level").string(), {Won(5), Won(6)}),
                                Row((folder / "Wide.level").string(), {LostAt(LossCause::RivalPush, Vec3(0))}),
                                unplayable};
  std::ostringstream err;
  EXPECT_TRUE(WriteHeatmaps(folder / "maps", RunnerOptions::DefaultAssetsFolder(), rows, *font, err)) << err.str();
  auto [tallWidth, tallHeight] = PngSize(folder / "maps" / "Tall.png");
  auto [wideWidth, wideHeight] = PngSize(folder / "maps" / "Wide.png");
  // Tall is 5 cells by 10 and Wide 10 by 3, so the pictures must follow the shape of their maps.
  EXPECT_GT(tallHeight, tallWidth + 300);
  EXPECT_GT(wideWidth, wideHeight);
  EXPECT_FALSE(std::filesystem::exists(folder / "maps" / "Gone.png"));
  // Two of three rows: Tall counts though its plays were all won. The stream carries this note on
  // success too, not only errors.
  EXPECT_NE(err.str().find("wrote 2 heatmaps"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace tc
