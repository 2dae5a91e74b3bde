// The terrain grid in a running engine: sizing from its marker, blocks and help pieces, the clip
// operation's cell selection, colliders and meshes, the clippers and the ground-kind look.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material_library.h"
#include "game/world/awake_circle_clipper.h"
#include "game/world/circle_shape.h"
#include "game/world/destructible_block.h"
#include "game/world/destructible_terrain.h"
#include "game/world/polygon_clip.h"
#include "game/world/runtime_circle_clipper.h"
#include "game/world/terrain.h"
#include "game/world/terrain_controller.h"
#include "game/world/terrain_hider.h"
#include "terrain_fixture.h"

namespace tc {
namespace {

constexpr double kUnitArea = 1.0;

class TerrainGrid : public TerrainFixture {
 protected:
  DestructibleTerrain& Grid(int columns, int rows, float percent = 0) {
    DestructibleTerrain::Settings settings;
    settings.columns = columns;
    settings.rows = rows;
    settings.simplifyEpsilonPercent = percent;
    DestructibleTerrain& terrain = DestructibleTerrain::Create(GetEngine(), settings);
    Runner().Step(1);
    return terrain;
  }
};

// A 12 x 8 grass slab, 3 deep, placed at (10, 0, 20), after its first frame.
class PlacedSlab : public TerrainGrid {
 protected:
  GameObject& LoadSlab() {
    WriteScene("Slab", R"({"objects": [
      {"name": "TerrainController", "components": [{"type": "TerrainController", "Type": "Grass"}]},
      {"prefab": "terrain", "name": "Ground", "position": [10, 0, 20],
       "overrides": [{"path": "Origin", "scale": [12.7, 3, 8.2]}]}
    ]})");
    Load("Slab");
    GameObject* ground = GetEngine().Find("/Ground");
    EXPECT_NE(ground, nullptr);
    return *ground;
  }
  std::vector<GameObject*> ChildrenTagged(GameObject& ground, std::string_view tag) {
    std::vector<GameObject*> found;
    for (Node* child : ground.GetNode().Children()) {
      if (child->GetGameObject().CompareTag(tag)) found.push_back(&child->GetGameObject());
    }
    return found;
  }
};

TEST_F(PlacedSlab, SizesItselfFromTheMarkerAndHidesIt) {
  auto* terrain = LoadSlab().GetComponent<DestructibleTerrain>();
  EXPECT_EQ(terrain->ResolutionX(), 12);
  EXPECT_EQ(terrain->ResolutionY(), 8);
  EXPECT_FLOAT_EQ(terrain->Depth(), 3);
  EXPECT_FALSE(GetEngine().Find("/Ground/Origin")->ActiveSelf());
}

TEST_F(PlacedSlab, LiesFlatCentredOnWhereItWasPlaced) {
  GameObject& ground = LoadSlab();
  Runner().Step(1);
  // Laid flat and moved by (-6, +1.5, -4) from where it was placed.
  Vec3 position = ground.GetNode().Position();
  EXPECT_NEAR(position.x, 4, 1e-5);
  EXPECT_NEAR(position.y, 1.5, 1e-5);
  EXPECT_NEAR(position.z, 16, 1e-5);
  EXPECT_NEAR(ground.GetNode().EulerAngles().x, 90, 1e-3);
}

TEST_F(PlacedSlab, BuildsOneTaggedBlockPerCellInTheGroundKindsMaterial) {
  GameObject& ground = LoadSlab();
  Runner().Step(1);
  SharedMaterial grass = GetEngine().Module<MaterialLibrary>().Find("Grass");
  int blocks = 0;
  for (Node* child : ground.GetNode().Children()) {
    GameObject& object = child->GetGameObject();
    if (object.Name() != "DestructableBlock") continue;
    ++blocks;
    EXPECT_EQ(object.Tag(), "TerrainPart");
    EXPECT_EQ(object.GetComponent<DestructibleBlock>()->GetMeshRenderer()->GetSharedMaterial(), grass);
  }
  EXPECT_EQ(blocks, 96);
}

TEST_F(PlacedSlab, SpawnsOneHelpPieceTriggerPerCellFillingItThroughTheSlab) {
  GameObject& ground = LoadSlab();
  Runner().Step(1);
  std::vector<GameObject*> pieces = ChildrenTagged(ground, "TerrainHelpPart");
  Vec3 lowest(1e9f), highest(-1e9f);
  for (GameObject* piece : pieces) {
    EXPECT_TRUE(piece->ActiveSelf());
    EXPECT_TRUE(piece->GetComponent<BoxCollider>()->IsTrigger());
    lowest = glm::min(lowest, piece->GetNode().LocalPosition());
    highest = glm::max(highest, piece->GetNode().LocalPosition());
  }
  EXPECT_EQ(pieces.size(), 96u);
  EXPECT_EQ(lowest, Vec3(0, 0, 0));
  EXPECT_EQ(highest, Vec3(11, 7, 0));
  // A piece at cell (3, 2) sits at that cell's corner on the slab's top, in the world.
  Vec3 corner = ground.GetNode().TransformPoint(Vec3(3, 2, 0));
  EXPECT_NEAR(corner.x, 7, 1e-4);
  EXPECT_NEAR(corner.y, 1.5, 1e-4);
  EXPECT_NEAR(corner.z, 18, 1e-4);
  // Its trigger fills that cell down through the slab: a probe in the middle of the cell, low in
  // the slab, finds that piece alone.
  std::vector<Collider*> found =
      GetEngine().Module<PhysicsWorld>().OverlapSphere(corner + Vec3(0.5f, -2.5f, 0.5f), 0.05f);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0]->GetGameObject().CompareTag("TerrainHelpPart"));
  EXPECT_EQ(found[0]->GetNode().LocalPosition(), Vec3(3, 2, 0));
}

TEST_F(TerrainGrid, AGridWithoutItsMarkerIsRefused) {
  WriteScene("NoMarker", R"({"objects": [{"name": "Ground", "components": [{"type": "DestructibleTerrain"}]}]})");
  std::string error;
  EXPECT_FALSE(Runner().LoadScene("NoMarker", &error));
  EXPECT_NE(error.find("_myOrigin"), std::string::npos) << error;
  EXPECT_NE(error.find("Ground"), std::string::npos) << error;
}

// Records which blocks the grid asked about, and answers like a circle's square test.
class RecordingCircle : public CircleShape {
 public:
  using CircleShape::CircleShape;
  bool CheckBlockOverlapping(Vec2 p, float size) override {
    asked.push_back(p);
    return CircleShape::CheckBlockOverlapping(p, size);
  }
  std::vector<Vec2> asked;
};

TEST_F(TerrainGrid, SelectsCellsByBoundsAndCutsThoseThatPassTheSquareTest) {
  DestructibleTerrain& terrain = Grid(3, 3);
  RecordingCircle circle(Vec2(0.5f, 0.5f), 1.2f, 10);
  EXPECT_TRUE(terrain.ExecuteClip(circle));
  // Columns and rows 0 to 1 (the bounds reach -0.7 to 1.7), column-major.
  EXPECT_EQ(circle.asked, (std::vector<Vec2>{{0.5f, 0.5f}, {0.5f, 1.5f}, {1.5f, 0.5f}, {1.5f, 1.5f}}));
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      double area = terrain.GetBlock(x, y)->Geometry().PolygonArea();
      if (x < 2 && y < 2) {
        EXPECT_LT(area, kUnitArea - 1e-3) << x << "," << y;
      } else {
        EXPECT_DOUBLE_EQ(area, kUnitArea) << x << "," << y;
      }
    }
  }
}

struct ToleranceCase {
  float percent;
  // The tolerance in integer units for a block of one unit: percent / 100 x 100000.
  std::int64_t tolerance;
};

class SimplificationTolerance : public TerrainGrid, public testing::WithParamInterface<ToleranceCase> {};

// A bump exactly the tolerance off a straight side is simplified away; one unit more stays.
TEST_P(SimplificationTolerance, APointExactlyOnTheToleranceGoes) {
  const ToleranceCase& c = GetParam();
  DestructibleTerrain& terrain = Grid(1, 1, c.percent);
  DestructibleBlock& block = *terrain.GetBlock(0, 0);
  constexpr std::int64_t s = VectorEx::float2int64;
  for (std::int64_t offset : {c.tolerance, c.tolerance + 1}) {
    IntPoint bump(s / 2, offset);
    IntPolygons square{{IntPoint(0, 0), bump, IntPoint(s, 0), IntPoint(s, s), IntPoint(0, s)}};
    // The grid is one block of one unit: one unit wide and high.
    block.UpdateGeometryWithMoreVertices(square, 1, 1, terrain.Depth());
    ASSERT_EQ(block.Polygons().size(), 1u);
    const IntPolygon& kept = block.Polygons().front();
    bool bumpKept = std::find(kept.begin(), kept.end(), bump) != kept.end();
    EXPECT_EQ(bumpKept, offset > c.tolerance) << c.percent << " % with the bump " << offset << " off the side";
    EXPECT_EQ(kept.size(), bumpKept ? 5u : 4u);
  }
}

INSTANTIATE_TEST_SUITE_P(Percents, SimplificationTolerance,
                         testing::Values(ToleranceCase{1, 1000}, ToleranceCase{2, 2000}, ToleranceCase{3, 3000},
                                         ToleranceCase{5, 5000}, ToleranceCase{7, 7000}, ToleranceCase{10, 10000}),
                         [](const testing::TestParamInfo<ToleranceCase>& info) {
                           return std::to_string(static_cast<int>(info.param.percent)) + "Percent";
                         });

TEST_F(TerrainGrid, ShapesOutsideTheGridCutNothing) {
  DestructibleTerrain& terrain = Grid(3, 3);
  struct Case {
    const char* name;
    Vec2 centre;
  };
  // Bounds a whole block or more outside select no cell at all.
  for (Case c : {Case{"left", {-2.3f, 1.5f}}, Case{"below", {1.5f, -2.3f}}, Case{"right", {4.3f, 1.5f}},
                 Case{"above", {1.5f, 4.3f}}}) {
    RecordingCircle circle(c.centre, 1.2f, 10);
    EXPECT_FALSE(terrain.ExecuteClip(circle)) << c.name;
    EXPECT_TRUE(circle.asked.empty()) << c.name;
  }
  // Just left of the grid (upper u = -0.1) the range truncates toward zero to column 0, and the
  // square test turns it down.
  RecordingCircle justLeft(Vec2(-1.3f, 1.5f), 1.2f, 10);
  EXPECT_FALSE(terrain.ExecuteClip(justLeft));
  EXPECT_EQ(justLeft.asked.size(), 3u);
  // Exactly radius + half a side away: rows 0 and 1 asked, neither overlaps.
  RecordingCircle edge(Vec2(-1.0f, 0.5f), 0.5f, 10);
  EXPECT_FALSE(terrain.ExecuteClip(edge));
  EXPECT_EQ(edge.asked.size(), 2u);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(terrain.GetBlock(i % 3, i / 3)->Geometry().PolygonArea(), kUnitArea);
}

TEST_F(TerrainGrid, CollidersFollowTheWallChains) {
  DestructibleTerrain& terrain = Grid(3, 3, 5);
  // An untouched inner block has no walls and so no collider; a border block has one per chain.
  EXPECT_TRUE(terrain.GetBlock(1, 1)->Colliders().empty());
  EXPECT_EQ(terrain.GetBlock(0, 0)->Colliders().size(), terrain.GetBlock(0, 0)->Geometry().WallChains().size());
  CircleShape circle(Vec2(1.5f, 1.5f), 0.3f, 10);
  ASSERT_TRUE(terrain.ExecuteClip(circle));
  DestructibleBlock& inner = *terrain.GetBlock(1, 1);
  ASSERT_EQ(inner.Geometry().WallChains().size(), 1u);
  ASSERT_EQ(inner.Colliders().size(), 1u);
  const WallChainCollider& walls = *inner.Colliders()[0];
  EXPECT_TRUE(walls.Enabled());
  EXPECT_FALSE(walls.IsTrigger());
  EXPECT_EQ(walls.Chains()[0].points, inner.Geometry().WallChains()[0]);
  EXPECT_FLOAT_EQ(walls.Bottom(), -1);
  EXPECT_FLOAT_EQ(walls.Top(), 0);
  // The walls stand around the hole in the world, from the slab's top down through it.
  const WorldShape& shape = walls.GetWorldShape();
  Vec3 gridPosition = terrain.GetNode().Position();
  // The ten-sided hole reaches 0.3 × cos 18° left of its centre and exactly 0.3 above it.
  EXPECT_NEAR(shape.bounds.min.x, gridPosition.x + 1.5f - 0.3f * std::cos(18 * M_PI / 180), 1e-4);
  EXPECT_NEAR(shape.bounds.max.z, gridPosition.z + 1.8f, 1e-3);
  EXPECT_NEAR(shape.bounds.max.y, gridPosition.y, 1e-4);
  EXPECT_NEAR(shape.bounds.min.y, gridPosition.y - 1, 1e-4);
  // The hole's face is open, and the face normals point up in the world.
  EXPECT_NEAR(inner.Geometry().FaceArea(), inner.Geometry().PolygonArea(), 1e-5);
  const Mesh& mesh = *inner.GetMesh();
  ASSERT_EQ(mesh.Triangles().size(), inner.Geometry().Triangles().size());
  Vec3 up = terrain.GetNode().TransformDirection(mesh.Normals()[0]);
  EXPECT_NEAR(up.y, 1, 1e-4);
  // A second cut that removes the block whole leaves it without walls, colliders or mesh.
  CircleShape big(Vec2(1.5f, 1.5f), 0.9f, 16);
  ASSERT_TRUE(terrain.ExecuteClip(big));
  EXPECT_TRUE(inner.Polygons().empty());
  EXPECT_TRUE(inner.Colliders().empty());
  EXPECT_FALSE(walls.Enabled());
  EXPECT_TRUE(inner.GetMesh()->Vertices().empty());
}

TEST_F(TerrainGrid, RandomCutsKeepFacesEqualToTheMaterial) {
  DestructibleTerrain& terrain = Grid(6, 5, 5);
  std::mt19937 random(7);
  std::uniform_real_distribution<float> u(-0.5f, 6.5f), v(-0.5f, 5.5f), r(0.05f, 0.9f);
  std::uniform_int_distribution<int> segments(3, 24);
  CircleShape circle;
  int holesSeen = 0;
  for (int cut = 0; cut < 400; ++cut) {
    circle.Set(Vec2(u(random), v(random)), r(random), segments(random));
    terrain.ExecuteClip(circle);
    if (cut % 50 != 49) continue;
    for (int x = 0; x < 6; ++x) {
      for (int y = 0; y < 5; ++y) {
        const BlockGeometry& block = terrain.GetBlock(x, y)->Geometry();
        ASSERT_NEAR(block.FaceArea(), block.PolygonArea(), 1e-4) << "cut " << cut << " block " << x << "," << y;
        ASSERT_LE(block.PolygonArea(), kUnitArea + 1e-9);
        ASSERT_GE(block.PolygonArea(), -1e-9);
        for (const IntPolygon& polygon : block.Polygons()) holesSeen += PolygonClip::SignedArea(polygon) < 0;
      }
    }
  }
  // Small circles inside blocks leave holes, so the faces with holes were checked too.
  EXPECT_GT(holesSeen, 0);
}

TEST_F(TerrainGrid, ARuntimeClipperCutsAtItsGroundPositionEveryFrame) {
  DestructibleTerrain& terrain = Grid(4, 4);
  Vec3 gridPosition = terrain.GetNode().Position();
  GameObject& digger = GetEngine().CreateObject("Digger");
  digger.GetNode().SetPosition(gridPosition + Vec3(1.5f, -0.5f, 1.5f));
  auto& clipper = digger.AddComponent<RuntimeCircleClipper>();
  clipper.radius = 0.3f;
  Runner().Step(1);
  EXPECT_NEAR(clipper.CurrentTouchPoint().x, 1.5f, 1e-5);
  EXPECT_NEAR(clipper.CurrentTouchPoint().y, 1.5f, 1e-5);
  double before = terrain.GetBlock(2, 1)->Geometry().PolygonArea();
  digger.GetNode().Translate(Vec3(0.6f, 0, 0));
  Runner().Step(1);
  EXPECT_LT(terrain.GetBlock(2, 1)->Geometry().PolygonArea(), before);
}

TEST_F(TerrainGrid, ADisableOnStartClipperSwitchesOffAfterATenthOfASecond) {
  Grid(4, 4);
  GameObject& object = GetEngine().CreateObject("LevelClipper");
  auto& clipper = object.AddComponent<RuntimeCircleClipper>();
  clipper.DisableOnStart = true;
  Runner().Step(6);  // 0.1 s at 60 frames a second
  EXPECT_TRUE(object.ActiveSelf());
  Runner().Step(1);
  EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(TerrainGrid, AnAwakeClipperCutsOnceASecondAfterItsFirstFrame) {
  DestructibleTerrain& terrain = Grid(6, 4);
  Vec3 gridPosition = terrain.GetNode().Position();
  GameObject& object = GetEngine().CreateObject("AwakeClipper");
  object.GetNode().SetPosition(gridPosition + Vec3(3.5f, 0, 2.0f));
  auto& clipper = object.AddComponent<AwakeCircleClipper>();
  EXPECT_FLOAT_EQ(clipper.Radius(), 0.6f);
  Runner().Step(59);
  EXPECT_FALSE(Log().Contains("CUT AWAKE"));
  Runner().Step(2);
  EXPECT_TRUE(Log().Contains("CUT AWAKE"));
  EXPECT_TRUE(Log().Contains("awake point (3.5, 2.0)"));
  EXPECT_TRUE(Log().Contains("Clip succeeded"));
  EXPECT_LT(terrain.GetBlock(3, 1)->Geometry().PolygonArea(), kUnitArea);
  // Ten vertices from straight below the centre, clockwise.
  ASSERT_EQ(clipper.Vertices().size(), 10u);
  EXPECT_EQ(clipper.Vertices()[0], VectorEx::ToIntPoint(Vec2(3.5f, 2.0f - 0.6f)));
  EXPECT_EQ(AwakeCircleClipper::FormatPoint(Vec2(3.5f, -2.0f)), "(3.5, -2.0)");
}

TEST_F(TerrainGrid, AnAwakeClipperOutsideTheGridReportsNoCut) {
  Grid(2, 2);
  GameObject& object = GetEngine().CreateObject("FarClipper");
  object.GetNode().SetPosition(Vec3(50, 0, 50));
  object.AddComponent<AwakeCircleClipper>();
  Runner().Step(62);
  EXPECT_TRUE(Log().Contains("CUT AWAKE"));
  EXPECT_FALSE(Log().Contains("Clip succeeded"));
}

TEST_F(TerrainGrid, AnAwakeClipperWithoutAGridWritesNothing) {
  GameObject& object = GetEngine().CreateObject("LoneClipper");
  object.AddComponent<AwakeCircleClipper>();
  Runner().Step(62);
  EXPECT_FALSE(Log().Contains("CUT AWAKE"));
}

TEST_F(TerrainGrid, HidersAndMarkersTakeTheirSceneValues) {
  WriteScene("Hider", R"({"objects": [
    {"name": "TerrainController", "components": [{"type": "TerrainController", "Type": "Stone"}]},
    {"name": "Cover", "components": [{"type": "MeshFilter", "_primitive": "box"}, {"type": "MeshRenderer"},
      {"type": "TerrainHider", "_hiderMesh": "/Cover",
       "_meshesMaterial": ["SandHider", "GrassHider", "DirtHider", "StoneHider"]}]},
    {"name": "Marker", "components": [{"type": "Terrain", "_myNumber": 4, "_diameter": 2.5}]}
  ]})");
  Load("Hider");
  Runner().Step(1);
  auto* renderer = GetEngine().Find("/Cover")->GetComponent<MeshRenderer>();
  EXPECT_EQ(renderer->GetSharedMaterial(), GetEngine().Module<MaterialLibrary>().Find("StoneHider"));
  auto* marker = GetEngine().Find("/Marker")->GetComponent<Terrain>();
  EXPECT_EQ(marker->MyNumber(), 4);
  EXPECT_FLOAT_EQ(marker->Diameter(), 2.5f);
  EXPECT_TRUE(marker->IsMoving());
}

}  // namespace
}  // namespace tc
