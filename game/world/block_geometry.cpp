#include "game/world/block_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/list_room.h"
#include "game/world/polygon_clip.h"
#include "game/world/triangulate.h"

namespace tc {

namespace {

double UnitsSquared(double integerArea) {
  double scale = static_cast<double>(VectorEx::float2int64);
  return integerArea / (scale * scale);
}

// The smallest outer boundary that holds the hole, or -1. Holes lie wholly inside their outer
// boundary, so one of the hole's points decides; a point on the border is tried with the next.
int OwnerOf(const IntPolygon& hole, const IntPolygons& polygons, const std::vector<char>& isOuter) {
  int owner = -1;
  double ownerArea = std::numeric_limits<double>::max();
  for (size_t i = 0; i < polygons.size(); ++i) {
    if (!isOuter[i]) continue;
    int inside = 0;
    for (const IntPoint& point : hole) {
      inside = ClipperLib::PointInPolygon(point, polygons[i]);
      if (inside != -1) break;
    }
    if (inside == 0) continue;
    double area = PolygonClip::SignedArea(polygons[i]);
    if (area < ownerArea) {
      owner = static_cast<int>(i);
      ownerArea = area;
    }
  }
  return owner;
}

}  // namespace

bool BlockGeometry::Rebuild(const IntPolygons& inPolygons, const BlockSimplification& simplification, float width,
                            float height, float depth) {
  bool sameSlab = _built && width == _width && height == _height && depth == _depth;
  if (!Simplify(inPolygons, simplification) && sameSlab) return false;
  _built = true;
  _width = width;
  _height = height;
  _depth = depth;
  // The lists of the last rebuild are refilled rather than freed: a block is rebuilt every frame
  // something digs in it.
  for (WallChainPoints& chain : _wallChains) _spareChains.push_back(std::move(chain));
  _wallChains.clear();
  for (const IntPolygon& polygon : _polygons) simplification.CollectWallChains(polygon, _wallChains, _spareChains);
  // Room for all of them among the spares, so that the next rebuild sets them aside allocating nothing.
  ReserveWithRoom(_spareChains, _spareChains.size() + _wallChains.size());
  MeasureAreas();
  MeasureBounds();
  size_t faceVertices = 0;
  for (const IntPolygon& polygon : _polygons) faceVertices += polygon.size();
  size_t wallVertices = 0;
  for (const WallChainPoints& chain : _wallChains) wallVertices += 4 * (chain.size() - 1);
  BlockBuildLists& lists = Lists();
  lists.vertices.clear();
  lists.uv.clear();
  lists.triangles.clear();
  lists.normals.clear();
  ReserveWithRoom(lists.vertices, faceVertices + wallVertices);
  ReserveWithRoom(lists.uv, faceVertices + wallVertices);
  ReserveWithRoom(lists.normals, faceVertices + wallVertices);
  ReserveWithRoom(lists.triangles, 3 * faceVertices + 6 * wallVertices / 4);
  BuildFace(width, height);
  _faceTriangleCount = static_cast<int>(lists.triangles.size() / 3);
  _faceArea = MeasureFaceArea();
  BuildFaceNormals();
  BuildWalls(depth);
  return true;
}

bool BlockGeometry::Simplify(const IntPolygons& inPolygons, const BlockSimplification& simplification) {
  IntPolygons& simplified = Lists().simplified;
  size_t kept = 0;
  for (const IntPolygon& polygon : inPolygons) {
    if (kept == simplified.size()) simplified.emplace_back();
    if (simplification.SimplifyInto(polygon, simplified[kept])) ++kept;
  }
  // Is it the ground the block has? A shape that only grazed it leaves what thinning takes back
  // out, and then mesh and walls stay as they are.
  if (kept == _polygons.size() && std::equal(_polygons.begin(), _polygons.end(), simplified.begin())) return false;
  _polygons.resize(kept);
  for (size_t i = 0; i < kept; ++i) AssignWithRoom(_polygons[i], simplified[i]);
  return true;
}

void BlockGeometry::MeasureAreas() {
  std::vector<double>& areas = Lists().signedAreas;
  areas.clear();
  _signedAreaSum = 0;
  for (const IntPolygon& polygon : _polygons) {
    areas.push_back(PolygonClip::SignedArea(polygon));
    _signedAreaSum += areas.back();
  }
}

void BlockGeometry::MeasureBounds() {
  _bounds = IntBox{};
  for (const IntPolygon& polygon : _polygons) _bounds.Add(polygon);
}

void BlockGeometry::BuildFaceNormals() {
  BlockBuildLists& lists = Lists();
  const std::vector<Vec3>& vertices = lists.vertices;
  const std::vector<std::uint32_t>& triangles = lists.triangles;
  // Every face triangle lies in the plane z = 0, so each one's cross product is (0, 0, c) and a
  // vertex's summed normal points straight along z, or is nothing (up, as a mesh gives it). The
  // sums gather in the normals' own z.
  std::vector<Vec3>& normals = lists.normals;
  normals.assign(vertices.size(), Vec3(0.0f));
  for (size_t i = 0; i < triangles.size(); i += 3) {
    std::uint32_t a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    float z = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]).z;
    normals[a].z += z;
    normals[b].z += z;
    normals[c].z += z;
  }
  for (Vec3& normal : normals) normal = std::abs(normal.z) > 1e-12f ? Vec3(0, 0, normal.z > 0 ? 1 : -1) : axis::Up;
}

void BlockGeometry::BuildFace(float width, float height) {
  BlockBuildLists& lists = Lists();
  std::vector<Vec3>& vertices = lists.vertices;
  std::vector<std::uint32_t>& triangles = lists.triangles;
  // Kept between calls, as the simplification's lists are.
  thread_local std::vector<VertexRange> ranges;
  thread_local std::vector<char> isOuter;
  ranges.clear();
  isOuter.assign(_polygons.size(), 0);
  bool anyHole = false;
  // Each polygon's points go in reverse, so outer boundaries wind clockwise.
  for (size_t i = 0; i < _polygons.size(); ++i) {
    const IntPolygon& polygon = _polygons[i];
    int begin = static_cast<int>(vertices.size());
    for (auto point = polygon.rbegin(); point != polygon.rend(); ++point) {
      Vec2 uv = VectorEx::ToVector2(*point);
      vertices.emplace_back(uv.x, uv.y, 0.0f);
      lists.uv.emplace_back(uv.x / width, uv.y / height);
    }
    ranges.push_back(VertexRange{begin, static_cast<int>(vertices.size())});
    isOuter[i] = lists.signedAreas[i] > 0;
    anyHole = anyHole || !isOuter[i];
  }
  if (!anyHole) {
    for (const VertexRange& range : ranges) Triangulate::Execute(vertices, range.begin, range.end, triangles);
    return;
  }
  // Which holes lie in which outer boundary? The lists keep their room, as the ranges do.
  thread_local std::vector<std::vector<VertexRange>> holesOf;
  if (holesOf.size() < _polygons.size()) holesOf.resize(_polygons.size());
  for (size_t i = 0; i < _polygons.size(); ++i) holesOf[i].clear();
  for (size_t i = 0; i < _polygons.size(); ++i) {
    if (isOuter[i]) continue;
    int owner = OwnerOf(_polygons[i], _polygons, isOuter);
    if (owner >= 0) holesOf[static_cast<size_t>(owner)].push_back(ranges[i]);
  }
  for (size_t i = 0; i < _polygons.size(); ++i) {
    if (!isOuter[i]) continue;
    if (holesOf[i].empty()) {
      Triangulate::Execute(vertices, ranges[i].begin, ranges[i].end, triangles);
    } else {
      Triangulate::ExecuteWithHoles(vertices, ranges[i], holesOf[i], triangles);
    }
  }
}

void BlockGeometry::BuildWalls(float depth) {
  BlockBuildLists& lists = Lists();
  size_t quads = 0;
  for (const WallChainPoints& chain : _wallChains) quads += chain.empty() ? 0 : chain.size() - 1;
  // Each wall segment is one quad: the lists open up once and are written straight through.
  size_t first = lists.vertices.size();
  lists.vertices.resize(first + 4 * quads);
  lists.uv.resize(first + 4 * quads);
  lists.normals.resize(first + 4 * quads);
  size_t firstIndex = lists.triangles.size();
  lists.triangles.resize(firstIndex + 6 * quads);
  Vec3* vertex = lists.vertices.data() + first;
  Vec3* normal = lists.normals.data() + first;
  // Walls take no texture.
  const Vec2 noUv(0.0f, 0.0f);
  Vec2* uv = lists.uv.data() + first;
  std::uint32_t* index = lists.triangles.data() + firstIndex;
  auto k = static_cast<std::uint32_t>(first);
  for (const WallChainPoints& chain : _wallChains) {
    for (size_t i = 0; i + 1 < chain.size(); ++i, k += 4) {
      Vec2 a = chain[i], b = chain[i + 1];
      Vec3 lowA(a.x, a.y, 0.0f), highA(a.x, a.y, depth), lowB(b.x, b.y, 0.0f), highB(b.x, b.y, depth);
      *vertex++ = lowA;
      *vertex++ = highA;
      *vertex++ = lowB;
      *vertex++ = highB;
      // Both triangles of the quad have the same cross product, so its four corners share one
      // normal: the one its corners would get summed and normalised.
      Vec3 across = glm::cross(lowB - lowA, highA - lowA);
      float length = glm::length(across);
      Vec3 quadNormal = length > 1e-12f ? across / length : axis::Up;
      for (int corner = 0; corner < 4; ++corner) {
        *normal++ = quadNormal;
        *uv++ = noUv;
      }
      for (std::uint32_t corner : {k, k + 2, k + 1, k + 2, k + 3, k + 1}) *index++ = corner;
    }
  }
}

double BlockGeometry::MeasureFaceArea() const {
  const std::vector<Vec3>& vertices = Lists().vertices;
  const std::vector<std::uint32_t>& triangles = Lists().triangles;
  double area = 0;
  for (int t = 0; t < _faceTriangleCount; ++t) {
    const Vec3& a = vertices[triangles[3 * t]];
    const Vec3& b = vertices[triangles[3 * t + 1]];
    const Vec3& c = vertices[triangles[3 * t + 2]];
    double cross = (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
                   (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
    area += std::abs(cross) * 0.5;
  }
  return area;
}

double BlockGeometry::PolygonArea() const { return UnitsSquared(_signedAreaSum); }

}  // namespace tc
