#include "engine/nav/nav_mesh_bakes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <system_error>

#include "engine/platform/file_replace.h"

namespace tc {

namespace {

// Raise the number when the build changes what equal input gives, so old files go unused.
constexpr std::array<char, 8> kMagic = {'T', 'C', 'N', 'A', 'V', 'M', 'B', '1'};
// Far beyond the mesh of the biggest map a level may have; bounds what a damaged header can ask for.
constexpr std::uint64_t kMostDataBytes = 64ull << 20;
// Room a bake leaves free on the disk, so that the store's next write still fits.
constexpr std::uintmax_t kLeftForTheStore = 1u << 20;

struct Header {
  std::array<char, 8> magic = kMagic;
  std::uint64_t keySize = 0;
  std::uint64_t dataSize = 0;
  std::uint64_t checksum = 0;
};

// FNV-1a: enough to tell a damaged file from a whole one, and to name files.
std::uint64_t Hash(std::string_view bytes, std::uint64_t hash = 14695981039346656037ull) {
  for (char byte : bytes) {
    hash ^= static_cast<unsigned char>(byte);
    hash *= 1099511628211ull;
  }
  return hash;
}

std::uint64_t Checksum(std::string_view key, std::string_view data) { return Hash(data, Hash(key)); }

}  // namespace

std::filesystem::path NavMeshBakes::FileOf(std::string_view key) const {
  char name[32];
  std::snprintf(name, sizeof name, "navmesh-%016llx.bin", static_cast<unsigned long long>(Hash(key)));
  return _folder / name;
}

std::optional<std::string> NavMeshBakes::Read(std::string_view key, std::string& problem) const {
  std::filesystem::path file = FileOf(key);
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  Header header;
  in.read(reinterpret_cast<char*>(&header), sizeof header);
  auto refuse = [&](const char* why) {
    problem = file.filename().string() + ": " + why;
    return std::nullopt;
  };
  if (!in || header.magic != kMagic) return refuse("not a navigation mesh of this version");
  if (header.keySize != key.size() || header.dataSize == 0 || header.dataSize > kMostDataBytes)
    return refuse("made for another level");
  std::string stored(header.keySize + header.dataSize, '\0');
  in.read(stored.data(), static_cast<std::streamsize>(stored.size()));
  if (!in || in.peek() != std::char_traits<char>::eof()) return refuse("cut short or too long");
  std::string_view storedKey = std::string_view(stored).substr(0, header.keySize);
  std::string_view data = std::string_view(stored).substr(header.keySize);
  if (Checksum(storedKey, data) != header.checksum) return refuse("damaged");
  if (storedKey != key) return refuse("made for another level");
  return std::string(data);
}

bool NavMeshBakes::Write(std::string_view key, std::string_view data) const {
  std::error_code error;
  std::filesystem::create_directories(_folder, error);
  if (error) return false;
  std::filesystem::space_info space = std::filesystem::space(_folder, error);
  if (error || space.available < data.size() + key.size() + kLeftForTheStore) return false;
  Header header;
  header.keySize = key.size();
  header.dataSize = data.size();
  header.checksum = Checksum(key, data);
  std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
  bytes.append(key);
  bytes.append(data);
  // Two runs baking the same map at once each write a temporary of their own.
  return !ReplaceFile(FileOf(key), bytes);
}

}  // namespace tc
