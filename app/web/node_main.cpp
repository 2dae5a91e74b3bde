// tunnelcrown under node: the headless runs of the desktop program (fixed 1/60 s frames, the bot's
// level lines), compiled to WebAssembly, so a seed can be played on both and the lines compared.
#include "app/app_core.h"
#include "app/options.h"

int main(int argc, char** argv) { return tc::RunCommandLine(argc, argv, tc::RunHeadless); }
