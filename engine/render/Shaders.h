#pragma once

// GLSL bodies shared by the ES 3.0 and the 3.3 core contexts (GlShader adds the header).
namespace Shaders {

extern const char* const instancedVertex;  // lit meshes, blob shadows
extern const char* const litFragment;      // sun, sky/ground ambient and a rim
extern const char* const shadowFragment;   // a soft round blob
extern const char* const waterVertex;      // gentle waves on a divided plane
extern const char* const waterFragment;    // shallow colour with moving foam
extern const char* const quadVertex;       // 2D interface and world labels
extern const char* const quadFragment;     // rounded shapes and distance-field text

}  // namespace Shaders
