// DeathHeatmap: a level's map picture with where its plays were lost marked on it — a dot per loss
// in its cause's colour over a glow that grows where losses pile up.
#pragma once

#include <filesystem>
#include <optional>
#include <ostream>
#include <vector>

#include "tools/level-report/chart_canvas.h"
#include "tools/level-report/level_report.h"

namespace tc {

class Font;
struct DrawnMap;

// The map with the row's losses on it, and a caption under it that names the level and counts
// its losses by cause.
RasterCanvas DrawHeatmap(const DrawnMap& map, const LevelRow& row, const Font& font);

// Draws each played level's map (as the game's map picture does) with its losses into
// `folder`/<level>.png, making the folder when it is missing. Says each picture it could not make
// on `err`; false when there was one.
bool WriteHeatmaps(const std::filesystem::path& folder, const std::filesystem::path& assets,
                   const std::vector<LevelRow>& rows, const Font& font, std::ostream& err);

}  // namespace tc
