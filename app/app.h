// The app's runs: headless at fixed frames, in a window, or off screen to a screenshot.
#pragma once

#include <ostream>

#include "app/options.h"

namespace tc {

// Runs what the options ask for and returns the exit code: 0 done, 1 the run failed (a scene that
// does not load, no GL for a screenshot), 3 the bot could not finish its levels.
int RunApp(const AppOptions& options, std::ostream& out, std::ostream& err);

}  // namespace tc
