// tunnelcrown: the game — in a window, headless at fixed frames, or off screen to a screenshot.
#include <iostream>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  tc::ParsedOptions parsed = tc::ParseOptions(args);
  if (parsed.exitCode) {
    (*parsed.exitCode == 0 ? std::cout : std::cerr) << parsed.message;
    return *parsed.exitCode;
  }
  return tc::RunApp(parsed.options, std::cout, std::cerr);
}
