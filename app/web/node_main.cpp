// tunnelcrown under node: the headless runs of the desktop program (fixed 1/60 s frames, the bot's
// level lines), compiled to WebAssembly, so a seed can be played on both and the lines compared.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app_core.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  tc::ParsedOptions parsed = tc::ParseOptions(args);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return *parsed.exitCode;
  }
  return tc::RunHeadless(parsed.options, std::cout, std::cerr);
}
