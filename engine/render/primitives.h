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
//
// The round shapes come in three details, cut into fewer facets for what shows small on screen:
// a rival's eye a few pixels across needs no more corners than a pixel can show, and a software
// rasteriser pays for every triangle it sets up. The box and the plane have one detail.
enum class MeshDetail { Full, Medium, Low };
const Mesh& PrimitiveMesh(PrimitiveShape shape, MeshDetail detail = MeshDetail::Full);
// The coarsest detail whose outline stays within about half a pixel of the true curve, for a
// shape `screenDiameter` pixels across.
MeshDetail DetailForScreenSize(float screenDiameter);

}  // namespace tc
