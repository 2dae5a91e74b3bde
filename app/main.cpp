// tunnelcrown: the game — in a window, headless at fixed frames, or off screen to a screenshot.
#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) { return tc::RunCommandLine(argc, argv, tc::RunApp); }
