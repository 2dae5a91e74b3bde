// The app's runs: headless at fixed frames, in a window, or off screen to a screenshot.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"
#include "engine/runner/headless_runner.h"

namespace tc {

// Runs what the options ask for and returns the exit code: 0 done, 1 the run failed (a scene that
// does not load, no GL for a screenshot), 3 the bot could not finish its levels.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

// The runner's settings for these options (data folder, seed, publisher).
RunnerOptions RunnerOptionsFor(const AppOptions& options);

// The decimal separator of the player's locale, for the game's number texts.
std::string LocaleDecimalSeparator();

}  // namespace tc
