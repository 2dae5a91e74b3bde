// Primitive meshes: the documented sizes, closed shapes whose every face winds outward (clockwise
// seen from outside, so cross(b - a, c - a) points away from the centre), and unit normals.
#include <gtest/gtest.h>

#include "engine/render/primitives.h"

namespace tc {
namespace {

// Checks the generated primitive meshes and the choice of detail from screen size. The first test
// walks each shape at three detail levels, measures its extent through BoundsOf, then goes over
// its triangles for winding and, for box and sphere, volume. The second test compares triangle
// counts between levels and samples the mapping from pixels to detail. The tests share no state,
// so they can run in either order.
struct Bounds {
  // Starts inside out so that the first vertex replaces both corners; a mesh without vertices
  // would keep these values.
  Vec3 min{1e9f}, max{-1e9f};
};

Bounds BoundsOf(const Mesh& mesh) {
  Bounds bounds;
  for (Vec3 v : mesh.Vertices()) {
    bounds.min = glm::min(bounds.min, v);
    bounds.max = glm::max(bounds.max, v);
  }
  return bounds;
}

TEST(Primitives, SizesFacesAndNormals) {
  struct Case {
    PrimitiveShape shape;
    Vec3 size;
    bool closed;
  };
  const Case cases[] = {
      {PrimitiveShape::Box, {1, 1, 1}, true},      {PrimitiveShape::Sphere, {1, 1, 1}, true},
      {PrimitiveShape::Cylinder, {1, 2, 1}, true}, {PrimitiveShape::Capsule, {1, 2, 1}, true},
      {PrimitiveShape::Cone, {1, 1, 1}, true},     {PrimitiveShape::Plane, {10, 0, 10}, false},
  };
  for (MeshDetail detail : {MeshDetail::Full, MeshDetail::Medium, MeshDetail::Low}) {
    for (const Case& c : cases) {
      const Mesh& mesh = PrimitiveMesh(c.shape, detail);
      SCOPED_TRACE(mesh.name + " at detail " + std::to_string(static_cast<int>(detail)));
      // An ASSERT ends the whole test, so the later shapes and details go unchecked after a
      // failure here.
      ASSERT_FALSE(mesh.Triangles().empty());
      ASSERT_EQ(mesh.Normals().size(), mesh.Vertices().size());
      ASSERT_EQ(mesh.Uv().size(), mesh.Vertices().size());
      Bounds bounds = BoundsOf(mesh);
      Vec3 size = bounds.max - bounds.min;
      for (int axis = 0; axis < 3; ++axis) EXPECT_NEAR(size[axis], c.size[axis], 0.02f) << "axis " << axis;
      // Centred on the node.
      EXPECT_NEAR(glm::length(bounds.min + bounds.max), 0, 0.02f);
      for (Vec3 normal : mesh.Normals()) EXPECT_NEAR(glm::length(normal), 1, 1e-4f);
      float signedVolume = 0;
      const auto& v = mesh.Vertices();
      const auto& t = mesh.Triangles();
      for (size_t i = 0; i < t.size(); i += 3) {
        Vec3 a = v[t[i]], b = v[t[i + 1]], d = v[t[i + 2]];
        Vec3 face = glm::cross(b - a, d - a);
        // From the origin, a triangle's centroid points outward on a convex shape centred there.
        // The plane's centroids lie in the plane itself, where the dot product would be 0, so up
        // stands in.
        Vec3 outward = c.closed ? (a + b + d) / 3.0f : axis::Up;
        // Strictly above 0, so a triangle of no area fails too.
        EXPECT_GT(glm::dot(face, outward), 0) << "triangle " << i / 3 << " faces inward";
        // Signed volume of the tetrahedron from the origin to this face; an inward face would
        // subtract. The unit box's 12 triangles give 1/12 each, 1 in all.
        signedVolume += glm::dot(a, glm::cross(b, d)) / 6;
      }
      // A closed shape's faces enclose it all: the signed volume is its real volume.
      if (c.shape == PrimitiveShape::Box) {
        EXPECT_NEAR(signedVolume, 1, 1e-4f);
      }
      if (c.shape == PrimitiveShape::Sphere) {
        // A sphere of radius 0.5 holds 4.18879 / 8, about 0.524; flat facets miss some of it,
        // hence the wider tolerance at Low.
        EXPECT_NEAR(signedVolume, 4.18879f / 8, detail == MeshDetail::Low ? 0.1f : 0.03f);
      }
    }
  }
  EXPECT_TRUE(PrimitiveMesh(PrimitiveShape::None).Triangles().empty());
}

TEST(Primitives, SmallerOnScreenIsCutCoarser) {
  for (PrimitiveShape shape : {PrimitiveShape::Sphere, PrimitiveShape::Capsule, PrimitiveShape::Cylinder}) {
    size_t full = PrimitiveMesh(shape, MeshDetail::Full).Triangles().size();
    size_t medium = PrimitiveMesh(shape, MeshDetail::Medium).Triangles().size();
    size_t low = PrimitiveMesh(shape, MeshDetail::Low).Triangles().size();
    EXPECT_LT(medium, full);
    EXPECT_LT(low, medium);
  }
  // A box has no curve to simplify, so its index list must match at Low and at the default detail.
  EXPECT_EQ(PrimitiveMesh(PrimitiveShape::Box, MeshDetail::Low).Triangles(),
            PrimitiveMesh(PrimitiveShape::Box).Triangles());
  struct Case {
    float pixels;
    MeshDetail detail;
  };
  // The samples leave the exact limits open: Low gives way to Medium somewhere between 8 and 30
  // pixels, Medium to Full between 50 and 200.
  for (Case c : {Case{0, MeshDetail::Low}, Case{8, MeshDetail::Low}, Case{30, MeshDetail::Medium},
                 Case{50, MeshDetail::Medium}, Case{200, MeshDetail::Full}}) {
    EXPECT_EQ(DetailForScreenSize(c.pixels), c.detail) << c.pixels << " pixels";
  }
}

}  // namespace
}  // namespace tc
