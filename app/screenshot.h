// Screenshots: the bound framebuffer read back and written as a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace tc {

// Reads `width` x `height` RGBA pixels, top row first.
std::vector<std::uint8_t> ReadFramebuffer(int width, int height);
// False with a message when the file cannot be written; the folder is made when missing.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error);
// A fresh name in `folder`: screenshot-<frame>.png, with a counter when that is taken.
std::filesystem::path NextScreenshotName(const std::filesystem::path& folder, std::int64_t frame);

}  // namespace tc
