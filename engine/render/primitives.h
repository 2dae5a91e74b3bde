// Primitive meshes: the shapes scenes and prefabs name on a MeshFilter, made once and shared.
#pragma once

#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"

namespace tc {

// Sizes, all centred on the node and before its scale:
//   Box       1 x 1 x 1
//   Sphere    diameter 1
//   Cylinder  diameter 1, height 2 (along y)
//   Capsule   diameter 1, height 2 including its round ends (along y)
//   Cone      base diameter 1, height 1, base at y = -0.5, tip at y = +0.5
//   Plane     10 x 10 in x and z, facing +y, one-sided
// `None` gives an empty mesh. Every shape has smooth normals on curved surfaces, hard edges
// between flat faces, and texture coordinates from 0 to 1.
const Mesh& PrimitiveMesh(PrimitiveShape shape);

}  // namespace tc
