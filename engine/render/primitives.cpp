#include "engine/render/primitives.h"

#include <array>
#include <cmath>
#include <functional>
#include <iterator>

namespace tc {

namespace {

constexpr float kPi = 3.14159265358979f;

// Corners round a ring and rings from pole to pole, for each detail. The rings are even, as a
// capsule's ends take half of them each.
struct Tessellation {
  int segments;
  int rings;
};
constexpr Tessellation kTessellations[] = {{24, 16}, {16, 10}, {8, 6}};
// The screen diameters (pixels) below which Low and Medium detail are drawn: a ring of n corners
// strays from its circle by r (1 - cos(pi / n)) at most, about half a pixel at these sizes.
constexpr float kLowDetailBelow = 14;
constexpr float kMediumDetailBelow = 64;

struct MeshBuilder {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<Vec2> uv;
  std::vector<std::uint32_t> triangles;

  std::uint32_t Vertex(Vec3 position, Vec3 normal, Vec2 texture) {
    vertices.push_back(position);
    normals.push_back(glm::normalize(normal));
    uv.push_back(texture);
    return static_cast<std::uint32_t>(vertices.size() - 1);
  }

  // A front face winds clockwise seen from outside; rather than get every generator's order right
  // by hand, each triangle is turned to face the way its vertex normals point.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Vec3 faceNormal = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    // Is it degenerate (a pole of the sphere)? Then nothing shows either way.
    if (glm::dot(faceNormal, faceNormal) < 1e-14f) return;
    Vec3 outward = normals[a] + normals[b] + normals[c];
    if (glm::dot(faceNormal, outward) < 0) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }

  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }

  Mesh Build(const char* name) {
    Mesh mesh;
    mesh.name = name;
    mesh.SetVertices(std::move(vertices));
    mesh.SetNormals(std::move(normals));
    mesh.SetUv(std::move(uv));
    mesh.SetTriangles(std::move(triangles));
    return mesh;
  }
};

Vec3 Around(float angle, float radius, float y) { return Vec3(std::sin(angle) * radius, y, std::cos(angle) * radius); }

Mesh MakeBox() {
  MeshBuilder b;
  const std::array<Vec3, 6> faces = {axis::Right, -axis::Right, axis::Up, -axis::Up, axis::Forward, -axis::Forward};
  for (Vec3 normal : faces) {
    // Two directions across the face.
    Vec3 u = std::abs(normal.y) > 0.5f ? axis::Right : axis::Up;
    Vec3 v = glm::cross(normal, u);
    Vec3 centre = normal * 0.5f;
    std::uint32_t first = b.Vertex(centre - u * 0.5f - v * 0.5f, normal, {0, 0});
    b.Vertex(centre + u * 0.5f - v * 0.5f, normal, {1, 0});
    b.Vertex(centre + u * 0.5f + v * 0.5f, normal, {1, 1});
    b.Vertex(centre - u * 0.5f + v * 0.5f, normal, {0, 1});
    b.Quad(first, first + 1, first + 2, first + 3);
  }
  return b.Build("Box");
}

// A round body along y: rings from bottom to top, each at a height and a radius, with the normal
// the profile gives it. Used for the sphere, the capsule and the sides of the others.
using Profile = std::function<void(int ring, float& y, float& radius, Vec2& normal)>;

void Lathe(MeshBuilder& b, int segments, int rings, const Profile& profile) {
  std::uint32_t first = static_cast<std::uint32_t>(b.vertices.size());
  for (int ring = 0; ring <= rings; ++ring) {
    float y = 0, radius = 0;
    Vec2 normal(0);
    profile(ring, y, radius, normal);
    for (int segment = 0; segment <= segments; ++segment) {
      float angle = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
      Vec3 n = Around(angle, normal.x, normal.y);
      b.Vertex(Around(angle, radius, y), n,
               {static_cast<float>(segment) / static_cast<float>(segments), static_cast<float>(ring) / rings});
    }
  }
  const std::uint32_t stride = static_cast<std::uint32_t>(segments) + 1;
  for (int ring = 0; ring < rings; ++ring) {
    for (int segment = 0; segment < segments; ++segment) {
      std::uint32_t a = first + static_cast<std::uint32_t>(ring) * stride + static_cast<std::uint32_t>(segment);
      b.Quad(a, a + 1, a + 1 + stride, a + stride);
    }
  }
}

// A flat disc at height y facing up (+1) or down (-1).
void Cap(MeshBuilder& b, int segments, float y, float radius, float facing) {
  Vec3 normal(0, facing, 0);
  std::uint32_t centre = b.Vertex(Vec3(0, y, 0), normal, {0.5f, 0.5f});
  for (int segment = 0; segment <= segments; ++segment) {
    float angle = 2 * kPi * static_cast<float>(segment) / static_cast<float>(segments);
    b.Vertex(Around(angle, radius, y), normal, Vec2(std::sin(angle), std::cos(angle)) * 0.5f + 0.5f);
  }
  for (std::uint32_t segment = 0; segment < static_cast<std::uint32_t>(segments); ++segment)
    b.Triangle(centre, centre + 1 + segment, centre + 2 + segment);
}

Mesh MakeSphere(Tessellation t) {
  MeshBuilder b;
  Lathe(b, t.segments, t.rings, [t](int ring, float& y, float& radius, Vec2& normal) {
    float latitude = kPi * (static_cast<float>(ring) / static_cast<float>(t.rings) - 0.5f);
    normal = Vec2(std::cos(latitude), std::sin(latitude));
    y = 0.5f * normal.y;
    radius = 0.5f * normal.x;
  });
  return b.Build("Sphere");
}

Mesh MakeCapsule(Tessellation t) {
  MeshBuilder b;
  // Half the rings make each end; the two middle rings share a latitude and stand 1 apart.
  const int half = t.rings / 2;
  Lathe(b, t.segments, t.rings + 1, [half, t](int ring, float& y, float& radius, Vec2& normal) {
    int step = ring <= half ? ring : ring - 1;
    float latitude = kPi * (static_cast<float>(step) / static_cast<float>(t.rings) - 0.5f);
    normal = Vec2(std::cos(latitude), std::sin(latitude));
    y = 0.5f * normal.y + (ring <= half ? -0.5f : 0.5f);
    radius = 0.5f * normal.x;
  });
  return b.Build("Capsule");
}

Mesh MakeCylinder(Tessellation t) {
  MeshBuilder b;
  Lathe(b, t.segments, 1, [](int ring, float& y, float& radius, Vec2& normal) {
    y = ring == 0 ? -1.0f : 1.0f;
    radius = 0.5f;
    normal = Vec2(1, 0);
  });
  Cap(b, t.segments, -1, 0.5f, -1);
  Cap(b, t.segments, 1, 0.5f, 1);
  return b.Build("Cylinder");
}

Mesh MakeCone(Tessellation t) {
  MeshBuilder b;
  // The side's normal leans up by the slope: run 0.5 out for 1 up.
  Vec2 slope = glm::normalize(Vec2(1, 0.5f));
  Lathe(b, t.segments, 1, [slope](int ring, float& y, float& radius, Vec2& normal) {
    y = ring == 0 ? -0.5f : 0.5f;
    radius = ring == 0 ? 0.5f : 0.0f;
    normal = slope;
  });
  Cap(b, t.segments, -0.5f, 0.5f, -1);
  return b.Build("Cone");
}

Mesh MakePlane() {
  MeshBuilder b;
  // Ten cells a side, as a lit floor looks better with more than two triangles.
  constexpr int cells = 10;
  for (int row = 0; row <= cells; ++row) {
    for (int column = 0; column <= cells; ++column) {
      Vec2 t(static_cast<float>(column) / cells, static_cast<float>(row) / cells);
      b.Vertex(Vec3(t.x * 10 - 5, 0, t.y * 10 - 5), axis::Up, t);
    }
  }
  for (std::uint32_t row = 0; row < cells; ++row) {
    for (std::uint32_t column = 0; column < cells; ++column) {
      std::uint32_t a = row * (cells + 1) + column;
      b.Quad(a, a + 1, a + cells + 2, a + cells + 1);
    }
  }
  return b.Build("Plane");
}

Mesh Make(PrimitiveShape shape, Tessellation t) {
  switch (shape) {
    case PrimitiveShape::Box:
      return MakeBox();
    case PrimitiveShape::Sphere:
      return MakeSphere(t);
    case PrimitiveShape::Cylinder:
      return MakeCylinder(t);
    case PrimitiveShape::Capsule:
      return MakeCapsule(t);
    case PrimitiveShape::Cone:
      return MakeCone(t);
    case PrimitiveShape::Plane:
      return MakePlane();
    case PrimitiveShape::None:
      break;
  }
  return Mesh();
}

}  // namespace

const Mesh& PrimitiveMesh(PrimitiveShape shape, MeshDetail detail) {
  constexpr size_t kShapes = 7;
  constexpr size_t kDetails = std::size(kTessellations);
  // Made once, on first use, and never changed afterwards.
  static const std::array<std::array<Mesh, kShapes>, kDetails> meshes = [] {
    std::array<std::array<Mesh, kShapes>, kDetails> made;
    for (size_t d = 0; d < kDetails; ++d) {
      for (size_t i = 0; i < kShapes; ++i) made[d][i] = Make(static_cast<PrimitiveShape>(i), kTessellations[d]);
    }
    return made;
  }();
  return meshes[static_cast<size_t>(detail)][static_cast<size_t>(shape)];
}

MeshDetail DetailForScreenSize(float screenDiameter) {
  if (screenDiameter < kLowDetailBelow) return MeshDetail::Low;
  if (screenDiameter < kMediumDetailBelow) return MeshDetail::Medium;
  return MeshDetail::Full;
}

}  // namespace tc
