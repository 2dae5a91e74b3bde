// Navigation meshes baked into a folder: built once, read back by later runs byte for byte, and
// built again (and the file mended) whenever the file found there is not whole or not its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "engine/nav/nav_mesh_bakes.h"
#include "engine/nav/nav_mesh_builder.h"

namespace tc {
namespace {

// Flat square floors are built into navigation meshes with a folder to keep them in, and the
// results are compared byte for byte. The builder's count of geometry builds tells a real build
// from a mesh read back from its file. The builder also keeps the last mesh in memory, so each
// simulated new run makes it forget that one first; otherwise the file might not be consulted. The
// damage test spoils the file between runs and expects one build and a restored file each time.
NavBuildInput Square(float half) {
  NavBuildInput input;
  input.vertices = {-half, 0, -half, half, 0, -half, half, 0, half, -half, 0, half};
  // Two triangles share the diagonal from corner 0 to corner 2, wound so that their normals point
  // up along +y.
  input.triangles = {0, 2, 1, 0, 3, 2};
  input.floorTriangles = {true, true};
  return input;
}

std::string Bytes(const NavMeshData& mesh) {
  // The size is passed explicitly because the mesh is binary and may hold zero bytes, which would
  // end a C string early. A missing mesh gives an empty string.
  return mesh.data ? std::string(reinterpret_cast<const char*>(mesh.data.get()), static_cast<size_t>(mesh.size)) : "";
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the function returns. Binary mode keeps newline bytes as they are.
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

class NavMeshBakesTest : public testing::Test {
 protected:
  NavMeshBakesTest() {
    // Clearing on the way in as well as out keeps a folder left by an interrupted run from
    // supplying a mesh that this test expects to build.
    std::filesystem::remove_all(folder);
    NavMeshBuilder::ForgetLastBuilt();
  }
  ~NavMeshBakesTest() override {
    std::filesystem::remove_all(folder);
    NavMeshBuilder::ForgetLastBuilt();
  }

  // A build as a new run makes it: nothing kept in memory from the one before.
  std::string BuildInNewRun(const NavBuildInput& input, std::string* bakeProblem = nullptr) {
    NavMeshBuilder::ForgetLastBuilt();
    std::string error;
    NavMeshData mesh = NavMeshBuilder::Build(input, error, folder, bakeProblem);
    EXPECT_TRUE(mesh.data) << error;
    return Bytes(mesh);
  }
  // This takes whichever entry the folder lists first, so it is meaningful only while the folder
  // holds a single file.
  std::filesystem::path BakedFile() const {
    std::filesystem::directory_iterator files(folder);
    EXPECT_NE(files, std::filesystem::directory_iterator());
    return files->path();
  }

  // One folder a test: the tests run side by side.
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() /
      (std::string("tunnelcrown-nav-bakes-") + testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(NavMeshBakesTest, AMeshBuiltOnceIsReadBackByTheNextRunWithoutBuilding) {
  int buildsBefore = NavMeshBuilder::GeometryBuilds();
  std::string built = BuildInNewRun(Square(5));
  EXPECT_EQ(NavMeshBuilder::GeometryBuilds(), buildsBefore + 1);
  ASSERT_TRUE(std::filesystem::exists(BakedFile()));

  std::string baked = BuildInNewRun(Square(5));
  EXPECT_EQ(NavMeshBuilder::GeometryBuilds(), buildsBefore + 1) << "read from the file, not built";
  EXPECT_EQ(baked, built);

  BuildInNewRun(Square(8));
  EXPECT_EQ(NavMeshBuilder::GeometryBuilds(), buildsBefore + 2) << "other geometry has a file of its own";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 2);
}

TEST_F(NavMeshBakesTest, AFileNotWholeOrNotItsOwnIsBuiltAgainAndMended) {
  std::string whole;
  std::string otherLevels;
  {
    std::string built = BuildInNewRun(Square(8));
    otherLevels = ReadFile(BakedFile());
    // Emptying the folder leaves the Square(5) file as the only one that BakedFile can find.
    std::filesystem::remove_all(folder);
    BuildInNewRun(Square(5));
    whole = ReadFile(BakedFile());
  }
  struct Damage {
    const char* what;
    std::function<std::string(std::string)> apply;
  };
  const Damage damages[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"cut short", [](std::string bytes) { return bytes.substr(0, bytes.size() / 2); }},
      {"a byte too many", [](std::string bytes) { return bytes + '!'; }},
      {"a flipped byte in the mesh",
       [](std::string bytes) {
         // Flipping one bit keeps the file's length, so a check of sizes alone would not notice
         // this damage.
         bytes[bytes.size() - 7] ^= 0x10;
         return bytes;
       }},
      {"a huge size in the header",
       [](std::string bytes) {
         bytes[23] = '\x7f';
         return bytes;
       }},
      {"another level's mesh", [&otherLevels](std::string) { return otherLevels; }},
      {"text", [](std::string) { return std::string("{\"not\": \"a mesh\"}"); }},
  };
  std::string fresh = BuildInNewRun(Square(5));
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    std::filesystem::path file = BakedFile();
    // Damage is applied to the saved whole bytes each time, so one case does not build on another.
    WriteFile(file, damage.apply(whole));
    int buildsBefore = NavMeshBuilder::GeometryBuilds();
    std::string problem;
    EXPECT_EQ(BuildInNewRun(Square(5), &problem), fresh);
    EXPECT_EQ(NavMeshBuilder::GeometryBuilds(), buildsBefore + 1);
    EXPECT_NE(problem.find(file.filename().string()), std::string::npos) << problem;
    EXPECT_EQ(ReadFile(file), whole) << "written anew";
  }
}

TEST_F(NavMeshBakesTest, AFolderThatTakesNoFileOnlyCostsABuild) {
  std::filesystem::create_directories(folder.parent_path());
  // A plain file now occupies the folder's path, so no directory can be created there and no bake
  // can be stored. Both builds must still succeed and agree.
  WriteFile(folder, "a file where the folder should be");
  std::string first = BuildInNewRun(Square(5));
  EXPECT_EQ(BuildInNewRun(Square(5)), first);
  std::filesystem::remove(folder);
}

}  // namespace
}  // namespace tc
