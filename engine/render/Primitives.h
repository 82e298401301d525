#pragma once
#include <optional>
#include <string>

#include "engine/render/MeshData.h"

// The procedural meshes that MeshRenderer::mesh names. Every one is centred on the origin
// and fits the unit cube (-0.5..0.5 on each axis), except the capsule, which is 1 wide and
// 2 tall. Flat faces point outward; the plane faces +y.
namespace Primitives {

MeshData Box();
MeshData RoundedBox(int cornerSteps = 2, float radius = 0.12f);
MeshData Sphere(int detail = 6);     // a rounded cube; `detail` cells per face edge
MeshData Capsule(int detail = 6);
MeshData Cylinder(int segments = 24);  // segments: a multiple of 4 reaches the bounds on both axes
MeshData Cone(int segments = 24);
MeshData Plane(int cells = 1);       // `cells` by `cells` squares

// The mesh called `name` ("box", "rounded_box", "cylinder", "cone", "sphere", "capsule",
// "plane", and "water", a finely divided plane); nullopt for any other name. The round ones
// also come coarse, for copies too small on screen to show the difference: "sphere:low".
std::optional<MeshData> ByName(const std::string& name);
bool Exists(const std::string& name);         // a full-detail name
std::string LowDetailName(const std::string& name);  // empty for meshes with one detail only

}  // namespace Primitives
