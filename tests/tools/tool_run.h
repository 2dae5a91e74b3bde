// ToolRun: runs one of the built tools as its users do, from a shell line, and keeps what it said.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/engine/platform/temp_folder.h"

namespace tc {

struct ToolResult {
  int exitCode = -1;
  std::string out;
  std::string err;
};

// `arguments` is shell text, quoted by the caller; the error output passes through `errFile`.
inline ToolResult RunTool(const std::string& tool, const std::string& arguments, const std::filesystem::path& errFile) {
  std::string command =
      std::string(TC_TEST_BINARY_DIR) + "/bin/" + tool + " " + arguments + " 2>'" + errFile.string() + "'";
  ToolResult result;
  FILE* pipe = popen(command.c_str(), "r");
  std::array<char, 4096> buffer{};
  size_t read = 0;
  while ((read = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) result.out.append(buffer.data(), read);
  int status = pclose(pipe);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.err = ReadFile(errFile);
  return result;
}

}  // namespace tc
