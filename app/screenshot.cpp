#include "app/screenshot.h"

#include <cstring>

#include <epoxy/gl.h>
#include <stb_image_write.h>

namespace tc {

std::vector<std::uint8_t> ReadFramebuffer(int width, int height) {
  std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL reads from the bottom row up; images are stored top row first.
  const size_t row = static_cast<size_t>(width) * 4;
  std::vector<std::uint8_t> swap(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* top = pixels.data() + static_cast<size_t>(y) * row;
    std::uint8_t* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(swap.data(), top, row);
    std::memcpy(top, bottom, row);
    std::memcpy(bottom, swap.data(), row);
  }
  // The window has no use for alpha; a PNG with holes in it would only confuse viewers.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  return pixels;
}

bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string* error) {
  std::error_code ignored;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ignored);
  if (stbi_write_png(file.string().c_str(), width, height, 4, rgba.data(), width * 4)) return true;
  if (error) *error = "cannot write the screenshot " + file.string();
  return false;
}

std::filesystem::path NextScreenshotName(const std::filesystem::path& folder, std::int64_t frame) {
  std::string stem = "screenshot-" + std::to_string(frame);
  std::filesystem::path name = folder / (stem + ".png");
  std::error_code ignored;
  // A link counts as taken even when it points nowhere: writing the picture would follow it.
  auto taken = [&](const std::filesystem::path& path) {
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
  };
  for (int counter = 2; taken(name); ++counter) {
    name = folder / (stem + "-" + std::to_string(counter) + ".png");
  }
  return name;
}

}  // namespace tc
