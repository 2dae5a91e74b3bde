// The terrain's geometry on its own: integer points, the circle, simplification, wall chains,
// triangulation and the block mesh data.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/mesh.h"
#include "game/world/block_geometry.h"
#include "game/world/block_simplification.h"
#include "game/world/circle_shape.h"
#include "game/world/polygon_clip.h"
#include "game/world/triangulate.h"
#include "game/world/vector_ex.h"

namespace tc {
namespace {

constexpr std::int64_t kS = VectorEx::float2int64;

IntPolygon Square(std::int64_t x, std::int64_t y, std::int64_t s = kS) {
  return {IntPoint(s * x, s * (y + 1)), IntPoint(s * x, s * y), IntPoint(s * (x + 1), s * y),
          IntPoint(s * (x + 1), s * (y + 1))};
}

BlockSimplification BoundsFor(int x, int y, int columns, int rows, std::int64_t epsilon = 0) {
  BlockSimplification simplification;
  simplification.SetBounds(x, y, columns, rows, kS);
  simplification.epsilon = epsilon;
  return simplification;
}

TEST(VectorEx, TruncatesTowardZero) {
  struct Case {
    float value;
    std::int64_t expected;
  };
  for (Case c : {Case{1.2345678f, 123456}, Case{-0.000004f, 0}, Case{-1.2345678f, -123456}, Case{0.62f, 62000},
                 Case{40.0f, 4000000}}) {
    EXPECT_EQ(VectorEx::ToInt(c.value), c.expected) << c.value;
  }
  EXPECT_FLOAT_EQ(VectorEx::ToVector2(IntPoint(123456, -50000)).x, 1.23456f);
  EXPECT_FLOAT_EQ(VectorEx::ToVector2(IntPoint(123456, -50000)).y, -0.5f);
}

TEST(CircleShape, StartsBelowTheCentreAndTurnsClockwise) {
  IntPolygon vertices;
  CircleShape::BuildVertices(Vec2(3.5f, 2.0f), 0.6f, 10, vertices);
  ASSERT_EQ(vertices.size(), 10u);
  EXPECT_NEAR(static_cast<double>(vertices[0].X), 350000, 1);
  EXPECT_NEAR(static_cast<double>(vertices[0].Y), 140000, 1);
  // 36 degrees further clockwise: down and to the left of the centre.
  double step = -36.0 - 90.0;
  EXPECT_NEAR(static_cast<double>(vertices[1].X), 350000 + 60000 * std::cos(step * M_PI / 180), 2);
  EXPECT_NEAR(static_cast<double>(vertices[1].Y), 200000 + 60000 * std::sin(step * M_PI / 180), 2);
  EXPECT_LT(PolygonClip::SignedArea(vertices), 0) << "clockwise";
  for (const IntPoint& point : vertices) {
    double du = static_cast<double>(point.X) - 350000, dv = static_cast<double>(point.Y) - 200000;
    EXPECT_NEAR(std::sqrt(du * du + dv * dv), 60000, 2);
  }
}

TEST(CircleShape, SquareTestIsStrictOnBothAxes) {
  // The block centre exactly radius + half a side away on one axis is out.
  EXPECT_FALSE(CircleShape::SquareOverlaps(Vec2(0, 0), 0.5f, Vec2(1.0f, 0), 1.0f));
  EXPECT_TRUE(CircleShape::SquareOverlaps(Vec2(0, 0), 0.5f, Vec2(0.99f, 0), 1.0f));
  // A square test, not a circle test: the corner region counts.
  EXPECT_TRUE(CircleShape::SquareOverlaps(Vec2(0, 0), 0.5f, Vec2(0.95f, 0.95f), 1.0f));
  EXPECT_FALSE(CircleShape::SquareOverlaps(Vec2(0, 0), 0.5f, Vec2(0.5f, 1.0f), 1.0f));
  ClipBounds bounds = CircleShape::BoundsOf(Vec2(1, 2), 0.5f);
  EXPECT_EQ(bounds.lowerPoint, Vec2(0.5f, 1.5f));
  EXPECT_EQ(bounds.upperPoint, Vec2(1.5f, 2.5f));
}

TEST(BlockSimplification, BoundsOfATwoByOneGrid) {
  BlockSimplification first = BoundsFor(0, 0, 2, 1);
  EXPECT_EQ(first.currentLowerPoint, IntPoint(-kS, -kS));
  EXPECT_EQ(first.currentUpperPoint, IntPoint(kS, 2 * kS));
  BlockSimplification second = BoundsFor(1, 0, 2, 1);
  EXPECT_EQ(second.currentLowerPoint, IntPoint(kS, -kS));
  EXPECT_EQ(second.currentUpperPoint, IntPoint(3 * kS, 2 * kS));
  // An inner cell's bounds are its own sides.
  BlockSimplification inner = BoundsFor(1, 1, 3, 3);
  EXPECT_EQ(inner.currentLowerPoint, IntPoint(kS, kS));
  EXPECT_EQ(inner.currentUpperPoint, IntPoint(2 * kS, 2 * kS));
}

TEST(BlockSimplification, FewerThanTwoPointsGiveNothing) {
  std::vector<WallChainPoints> chains;
  EXPECT_FALSE(BoundsFor(0, 0, 1, 1).Execute({}, chains).has_value());
  EXPECT_FALSE(BoundsFor(0, 0, 1, 1).Execute({IntPoint(1, 1)}, chains).has_value());
  EXPECT_TRUE(chains.empty());
}

// A wavy line across the middle of an inner block: every point is within 5 % of the chord.
IntPolygon WavyInnerPolygon() {
  IntPolygon polygon{IntPoint(kS, kS)};
  for (int i = 1; i < 10; ++i) polygon.push_back(IntPoint(kS + i * kS / 10, kS + kS / 2 + (i % 2) * 1000));
  polygon.push_back(IntPoint(2 * kS, kS));
  return polygon;
}

TEST(BlockSimplification, EpsilonZeroKeepsEveryPoint) {
  std::vector<WallChainPoints> chains;
  IntPolygon wavy = WavyInnerPolygon();
  auto kept = BoundsFor(1, 1, 3, 3, 0).Execute(wavy, chains);
  ASSERT_TRUE(kept);
  EXPECT_EQ(*kept, wavy);
}

TEST(BlockSimplification, RemovesNearPointsButNeverThoseOnTheBounds) {
  std::vector<WallChainPoints> chains;
  // The open chain runs from the first point to the last; a point near the chord and off the
  // edges goes, a point on a bound stays however close to the chord it is.
  IntPolygon polygon{IntPoint(kS, kS),           IntPoint(kS + 20000, kS + 30000), IntPoint(kS + 50000, kS + 60000),
                     IntPoint(kS, kS + 60000),   IntPoint(kS + 10000, 2 * kS),     IntPoint(2 * kS, 2 * kS),
                     IntPoint(2 * kS, kS + 500), IntPoint(2 * kS - 1000, kS)};
  auto result = BoundsFor(1, 1, 3, 3, 5000).Execute(polygon, chains);
  ASSERT_TRUE(result);
  for (const IntPoint& point : polygon) {
    bool onBound = BoundsFor(1, 1, 3, 3).EdgeMaskOf(point) != 0;
    bool kept = std::find(result->begin(), result->end(), point) != result->end();
    if (onBound) {
      EXPECT_TRUE(kept) << point.X << "," << point.Y;
    }
  }
  EXPECT_LT(result->size(), polygon.size());
}

TEST(BlockSimplification, SharedInnerSidesGetNoWallsAndTheOuterBorderDoes) {
  // Two blocks of a 2 x 1 grid, uncut: each wall chain runs along the grid's border only.
  std::vector<WallChainPoints> left, right;
  ASSERT_TRUE(BoundsFor(0, 0, 2, 1).Execute(Square(0, 0), left));
  ASSERT_TRUE(BoundsFor(1, 0, 2, 1).Execute(Square(1, 0), right));
  auto hasWallAlongX1 = [](const std::vector<WallChainPoints>& chains) {
    for (const WallChainPoints& chain : chains) {
      for (size_t i = 0; i + 1 < chain.size(); ++i) {
        if (chain[i].x == 1.0f && chain[i + 1].x == 1.0f) return true;
      }
    }
    return false;
  };
  EXPECT_FALSE(hasWallAlongX1(left));
  EXPECT_FALSE(hasWallAlongX1(right));
  // The left block: its left and bottom sides, then (the walk ends at the shared side and picks
  // up again) its top side.
  ASSERT_EQ(left.size(), 2u);
  EXPECT_EQ(left[0], (WallChainPoints{{0, 1}, {0, 0}, {1, 0}}));
  EXPECT_EQ(left[1], (WallChainPoints{{1, 1}, {0, 1}}));
  // An inner block of a 3 x 3 grid has no wall at all.
  std::vector<WallChainPoints> inner;
  ASSERT_TRUE(BoundsFor(1, 1, 3, 3).Execute(Square(1, 1), inner));
  EXPECT_TRUE(inner.empty());
}

std::vector<Vec3> Points(std::initializer_list<Vec2> points) {
  std::vector<Vec3> vertices;
  for (Vec2 p : points) vertices.emplace_back(p.x, p.y, 0);
  return vertices;
}

double AreaOf(const std::vector<Vec3>& v, const std::vector<std::uint32_t>& t, size_t triangles) {
  double area = 0;
  for (size_t i = 0; i < triangles; ++i) {
    const Vec3 &a = v[t[3 * i]], &b = v[t[3 * i + 1]], &c = v[t[3 * i + 2]];
    area += std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) * 0.5;
  }
  return area;
}

// A strip 10 long and 1 high whose top is a saw of `teeth` teeth half a unit high: many vertices,
// most of them within the reach across x of the long triangles from the far corners.
std::vector<Vec3> SawStrip(int teeth) {
  std::vector<Vec3> vertices = Points({{0, 0}});
  for (int i = 0; i <= 2 * teeth; ++i) {
    vertices.emplace_back(10.0f * static_cast<float>(i) / static_cast<float>(2 * teeth), i % 2 ? 1.5f : 1.0f, 0.0f);
  }
  vertices.emplace_back(10, 0, 0);
  return vertices;
}

TEST(Triangulate, ClockwisePolygonsWithoutHoles) {
  struct Case {
    const char* name;
    std::vector<Vec3> vertices;
    double area;
  };
  std::vector<Case> cases{
      {"triangle", Points({{0, 0}, {0, 1}, {1, 0}}), 0.5},
      {"square", Points({{0, 0}, {0, 1}, {1, 1}, {1, 0}}), 1.0},
      {"L shape", Points({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}), 3.0},
      {"notch", Points({{0, 0}, {0, 1}, {0.5f, 0.2f}, {1, 1}, {1, 0}}), 0.6},
      {"saw of 100 teeth", SawStrip(100), 10 + 100 * (0.1 * 0.5 / 2)},
  };
  for (const Case& c : cases) {
    std::vector<std::uint32_t> triangles;
    Triangulate::Execute(c.vertices, 0, static_cast<int>(c.vertices.size()), triangles);
    EXPECT_EQ(triangles.size(), 3 * (c.vertices.size() - 2)) << c.name;
    EXPECT_NEAR(AreaOf(c.vertices, triangles, triangles.size() / 3), c.area, 1e-6) << c.name;
  }
  std::vector<std::uint32_t> none;
  Triangulate::Execute(Points({{0, 0}, {1, 1}}), 0, 2, none);
  EXPECT_TRUE(none.empty());
}

TEST(Triangulate, AHoleIsLeftUncovered) {
  // Outer clockwise, hole counter-clockwise, as the face writes them.
  std::vector<Vec3> vertices = Points({{0, 0}, {0, 4}, {4, 4}, {4, 0}, {1, 1}, {3, 1}, {3, 3}, {1, 3}});
  std::vector<std::uint32_t> triangles;
  Triangulate::ExecuteWithHoles(vertices, {0, 4}, {{4, 8}}, triangles);
  EXPECT_NEAR(AreaOf(vertices, triangles, triangles.size() / 3), 16.0 - 4.0, 1e-6);
  // No triangle covers the hole's centre.
  for (size_t i = 0; i < triangles.size(); i += 3) {
    const Vec3 &a = vertices[triangles[i]], &b = vertices[triangles[i + 1]], &c = vertices[triangles[i + 2]];
    auto side = [](Vec3 p, Vec3 q, Vec2 r) { return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x); };
    Vec2 centre(2, 2);
    bool inside = side(a, b, centre) < 0 && side(b, c, centre) < 0 && side(c, a, centre) < 0;
    EXPECT_FALSE(inside);
  }
}

TEST(Triangulate, SeveralHolesSideBySide) {
  std::vector<Vec3> vertices = Points({{0, 0},
                                       {0, 2},
                                       {6, 2},
                                       {6, 0},  // outer
                                       {1, 0.5f},
                                       {2, 0.5f},
                                       {2, 1.5f},
                                       {1, 1.5f},  // hole 1
                                       {4, 0.5f},
                                       {5, 0.5f},
                                       {5, 1.5f},
                                       {4, 1.5f}});  // hole 2
  std::vector<std::uint32_t> triangles;
  Triangulate::ExecuteWithHoles(vertices, {0, 4}, {{4, 8}, {8, 12}}, triangles);
  EXPECT_NEAR(AreaOf(vertices, triangles, triangles.size() / 3), 12.0 - 2.0, 1e-5);
}

TEST(BlockGeometry, AHoleGetsWallsAndAFaceAroundIt) {
  // A block of side 4 (in grid units) minus a small circle in its middle: an outer boundary and
  // a hole, as the library returns them.
  std::int64_t s = 4 * kS;
  IntPolygons result;
  CircleShape circle(Vec2(2, 2), 0.5f, 10);
  PolygonClip::Difference({Square(0, 0, s)}, circle.GetVertices(), result);
  ASSERT_EQ(result.size(), 2u);
  BlockSimplification simplification;
  simplification.SetBounds(1, 1, 3, 3, s);  // an inner cell: no walls on the block's sides
  simplification.currentLowerPoint = IntPoint(0, 0);
  simplification.currentUpperPoint = IntPoint(s, s);
  BlockGeometry geometry;
  geometry.Rebuild(result, simplification, 4, 4, 1);
  double circleArea = std::abs(PolygonClip::SignedArea(circle.GetVertices())) / (double(kS) * kS);
  EXPECT_NEAR(geometry.PolygonArea(), 16.0 - circleArea, 1e-6);
  EXPECT_NEAR(geometry.FaceArea(), geometry.PolygonArea(), 1e-4);
  // The hole's rim is one closed wall chain of its ten points.
  ASSERT_EQ(geometry.WallChains().size(), 1u);
  EXPECT_EQ(geometry.WallChains()[0].size(), 11u);
  EXPECT_EQ(geometry.WallChains()[0].front(), geometry.WallChains()[0].back());
  // Ten wall quads after the face.
  EXPECT_EQ(geometry.Triangles().size(), 3u * geometry.FaceTriangleCount() + 10u * 6u);
  EXPECT_EQ(geometry.Vertices().size(), 14u + 40u);
}

TEST(BlockGeometry, FaceVerticesAreReversedWithGridTextureCoordinates) {
  BlockSimplification simplification = BoundsFor(0, 0, 2, 1);
  BlockGeometry geometry;
  geometry.Rebuild({Square(0, 0)}, simplification, 2, 1, 3);
  ASSERT_EQ(geometry.Polygons().size(), 1u);
  // (1,1) is the square's last point and so the face's first vertex.
  EXPECT_EQ(geometry.Vertices()[0], Vec3(1, 1, 0));
  EXPECT_EQ(geometry.Uv()[0], Vec2(0.5f, 1.0f));
  EXPECT_EQ(geometry.FaceTriangleCount(), 2);
  EXPECT_NEAR(geometry.FaceArea(), 1.0, 1e-9);
  // Walls: chains of 3 and 2 points are 3 quads of (a, 0) (a, depth) (b, 0) (b, depth).
  EXPECT_EQ(geometry.Vertices().size(), 4u + 12u);
  EXPECT_EQ(geometry.Vertices()[4], Vec3(0, 1, 0));
  EXPECT_EQ(geometry.Vertices()[5], Vec3(0, 1, 3));
  EXPECT_EQ(geometry.Vertices()[6], Vec3(0, 0, 0));
  EXPECT_EQ(geometry.Uv()[5], Vec2(0, 0));
  std::vector<std::uint32_t> firstQuad(geometry.Triangles().begin() + 6, geometry.Triangles().begin() + 12);
  EXPECT_EQ(firstQuad, (std::vector<std::uint32_t>{4, 6, 5, 6, 7, 5}));
}

TEST(BlockGeometry, RebuildsOnlyWhatChanged) {
  // A block alone in its grid: every bound lies a block beyond its sides, so the point halfway
  // up its left side is off every edge and thins away at any tolerance.
  BlockSimplification simplification = BoundsFor(0, 0, 1, 1, 1);
  BlockGeometry geometry;
  ASSERT_TRUE(geometry.Rebuild({Square(0, 0)}, simplification, 1, 1, 2));
  IntPolygon withMidpoint = Square(0, 0);
  withMidpoint.insert(withMidpoint.begin() + 1, IntPoint(0, kS / 2));
  struct Case {
    const char* name;
    IntPolygons ground;
    float depth;
    bool rebuilt;
  };
  for (const Case& c :
       {Case{"the same square", {Square(0, 0)}, 2, false}, Case{"a point that thins away", {withMidpoint}, 2, false},
        Case{"another slab depth", {Square(0, 0)}, 3, true},
        Case{"a bite taken", {{IntPoint(0, kS), IntPoint(0, 0), IntPoint(kS, 0)}}, 3, true},
        Case{"nothing left", {}, 3, true}, Case{"still nothing", {}, 3, false}}) {
    EXPECT_EQ(geometry.Rebuild(c.ground, simplification, 1, 1, c.depth), c.rebuilt) << c.name;
  }
  EXPECT_TRUE(geometry.Polygons().empty());
  EXPECT_TRUE(geometry.Vertices().empty());
}

TEST(BlockGeometry, BlocksSharingBuildListsKeepTheirOwnGround) {
  // Two blocks rebuilt in one set of lists: the lists hold the mesh of the last, while each keeps
  // its own polygons, walls and face area.
  BlockBuildLists shared;
  BlockSimplification left = BoundsFor(0, 0, 2, 1), right = BoundsFor(1, 0, 2, 1);
  BlockGeometry first, second;
  first.ShareBuildLists(shared);
  second.ShareBuildLists(shared);
  CircleShape circle(Vec2(0.5f, 0.5f), 0.2f, 12);
  IntPolygons holed;
  PolygonClip::Difference({Square(0, 0)}, circle.GetVertices(), holed);
  first.Rebuild(holed, left, 2, 1, 1);
  second.Rebuild({Square(1, 0)}, right, 2, 1, 1);
  EXPECT_EQ(first.Polygons().size(), 2u);
  EXPECT_NEAR(first.FaceArea(), first.PolygonArea(), 1e-4);
  EXPECT_LT(first.FaceArea(), 0.9);
  EXPECT_NEAR(second.FaceArea(), 1.0, 1e-9);
  EXPECT_EQ(&first.Vertices(), &second.Vertices());
  EXPECT_EQ(second.Vertices()[0], Vec3(2, 1, 0));
}

TEST(BlockGeometry, NormalsAreThoseTheMeshWouldWorkOut) {
  // Whole, holed, bitten at a side and cut through: each block's own normals equal, bit for bit,
  // the mesh's summed and normalised ones for the same triangles.
  struct Case {
    const char* name;
    Vec2 centre;
    float radius;
  };
  for (const Case& cut : {Case{"whole", Vec2(9, 9), 0.5f}, Case{"holed", Vec2(0.5f, 0.5f), 0.2f},
                          Case{"bitten", Vec2(1, 0.5f), 0.3f}, Case{"cut through", Vec2(0.5f, 0.5f), 0.7f}}) {
    CircleShape circle(cut.centre, cut.radius, 12);
    IntPolygons ground;
    PolygonClip::Difference({Square(0, 0)}, circle.GetVertices(), ground);
    BlockSimplification simplification = BoundsFor(1, 1, 3, 3);
    BlockGeometry geometry;
    geometry.Rebuild(ground, simplification, 3, 3, 0.4f);
    Mesh mesh;
    mesh.SetVertices(geometry.Vertices());
    ASSERT_TRUE(mesh.SetTriangles(geometry.Triangles()));
    mesh.RecalculateNormals();
    ASSERT_EQ(geometry.Normals().size(), mesh.Normals().size()) << cut.name;
    for (size_t i = 0; i < mesh.Normals().size(); ++i) {
      EXPECT_EQ(geometry.Normals()[i], mesh.Normals()[i]) << cut.name << ", vertex " << i;
    }
  }
}

}  // namespace
}  // namespace tc
