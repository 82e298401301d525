/*
 * Holds the GLSL for instanced world meshes, blob shadows, water, and flat quads that show shapes
 * and text. The strings carry no version or default precision line, so those must be put in front
 * before compiling. Vertex and fragment stages are tied by their in and out names, and the C++
 * side by attribute locations and uniform names, so a rename has to be made at both ends. The quad
 * shader works from signed distances, with fwidth giving edges about one pixel wide at any scale.
 */
#include "engine/render/Shaders.h"

namespace Shaders {

// Locations 2 to 5 carry the columns of each copy's matrix. With a scale of 2 along x, dividing
// the normal's x by 4 and multiplying by m leaves a factor of 1/2, which keeps it perpendicular to
// the stretched surface. The result is not unit length, so the fragment stage must normalise it.
// vLocal keeps the unscaled position for the shadow shader.
const char* const instancedVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec3 vLocal;
out vec4 vColor;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  mat3 m = mat3(model);
  // For rotation times scale, the inverse transpose is m divided by the squared scales.
  vec3 scale2 = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(scale2, vec3(1e-8)));
  vWorld = world.xyz;
  vLocal = aPosition;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Ambient runs from the ground colour for a normal facing down to the sky colour for one facing
// up, and the rim grows as the surface turns edge-on to the eye. Fog hides at most 60 percent:
// with a range of 90 to 260, a point 175 away is halfway and takes 30 percent of the fog colour.
// Alpha is left unfogged.
const char* const litFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uCameraPos;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 fragColor;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toEye = normalize(uCameraPos - vWorld);
  float sun = max(dot(n, uLightDir), 0.0);
  vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
  float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0) * 0.22;
  vec3 color = vColor.rgb * (ambient + uLightColor * sun) + vec3(rim) * uSkyAmbient;
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(uCameraPos - vWorld));
  fragColor = vec4(mix(color, uFogColor, fog * 0.6), vColor.a);
}
)";

// Fades by distance from the plane's centre in mesh space, so uneven scaling turns the round blob
// into an ellipse. Strength is full up to d = 0.35, half at 0.675 and zero from 1, which is half a
// unit out; the plane's corners therefore stay invisible.
const char* const shadowFragment = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec3 vLocal;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vLocal.xz) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.35, 1.0, d));
  fragColor = vec4(vColor.rgb, a);
}
)";

// Waves depend on world x and z, so neighbouring planes move as one sheet. Each sine is at most 1,
// which limits the height change to 0.12 either way. The normal repeats the same phases as
// cosines, so a changed frequency or speed must be changed there too.
const char* const waterVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform float uTime;
out vec3 vWorld;
out vec3 vNormal;
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  float w1 = sin(world.x * 0.35 + uTime * 1.3);
  float w2 = sin(world.z * 0.45 - uTime * 1.1);
  world.y += (w1 + w2) * 0.06;
  vNormal = normalize(vec3(-0.35 * cos(world.x * 0.35 + uTime * 1.3) * 0.12, 1.0,
                           -0.45 * cos(world.z * 0.45 - uTime * 1.1) * 0.12));
  vWorld = world.xyz;
  gl_Position = uViewProj * world;
}
)";

// Seen straight on, the body is purely the shallow colour; edge-on it keeps 35 percent of it. The
// ripple weights 0.65 and 0.35 add up to 1, so r stays within -1 to 1 and foam appears only on
// crests above 0.72. Taking the larger alpha keeps foam visible on very clear water.
const char* const waterFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec4 uShallow;
uniform vec4 uDeep;
uniform vec4 uFoam;
uniform float uTime;
uniform vec3 uCameraPos;
uniform vec3 uLightDir;
out vec4 fragColor;
float Ripple(vec2 p, float t) {
  return sin(p.x + sin(p.y * 0.7 + t) * 1.3) * sin(p.y * 1.1 + sin(p.x * 0.6 - t * 0.8) * 1.1);
}
void main() {
  vec3 toEye = normalize(uCameraPos - vWorld);
  float facing = clamp(dot(normalize(vNormal), toEye), 0.0, 1.0);
  vec4 body = mix(uDeep, uShallow, 0.35 + 0.65 * facing);
  vec2 p = vWorld.xz * 0.22;
  float r = Ripple(p, uTime * 0.7) * 0.65 + Ripple(p * 2.3 + 3.7, -uTime * 1.1) * 0.35;
  float foam = smoothstep(0.72, 0.86, r) * 0.85;
  vec3 h = normalize(uLightDir + toEye);
  float glint = pow(max(dot(normalize(vNormal), h), 0.0), 80.0) * 0.5;
  vec3 color = mix(body.rgb, uFoam.rgb, foam * uFoam.a) + vec3(glint);
  fragColor = vec4(color, max(body.a, foam * uFoam.a));
}
)";

// vShape holds a shape number and sizes, which interpolation would spoil, so it is passed flat
// from one vertex of the triangle; a quad's vertices should carry the same value. vUv is
// interpolated, and its unit depends on the shape: pixels from the centre, or atlas coordinates
// for text.
const char* const quadVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vShape = aShape;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// vShape.x picks the shape: 0 rounded rectangle (vUv = pixels from the centre, vShape.yz =
// half size, vShape.w = corner radius), 1 text (vUv in the atlas, vShape.y = outline width in
// atlas pixels), 2 ring (vShape.w = thickness), 3 triangle pointing to +x, 4 the lower half
// of a ring.
const char* const quadFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
uniform float uSdfScale;
out vec4 fragColor;
float RoundedBox(vec2 p, vec2 half_, float r) {
  vec2 q = abs(p) - half_ + vec2(r);
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
float Coverage(float d) {
  float w = max(fwidth(d), 1e-4);
  return clamp(0.5 - d / w, 0.0, 1.0);
}
void main() {
  int kind = int(vShape.x + 0.5);
  if (kind == 1) {
    float inside = (texture(uAtlas, vUv).r - 0.5) * uSdfScale;
    float w = max(fwidth(inside), 1e-4);
    float fill = clamp(inside / w + 0.5, 0.0, 1.0);
    float edge = clamp((inside + vShape.y) / w + 0.5, 0.0, 1.0);
    float light = dot(vColor.rgb, vec3(0.3, 0.59, 0.11));
    float outline = vShape.y > 0.0 ? smoothstep(0.45, 0.7, light) : 0.0;
    vec3 rim = vColor.rgb * 0.22;
    float a = max(fill, edge * outline * 0.85);
    vec3 color = mix(rim, vColor.rgb, a > 0.0 ? fill / a : 1.0);
    fragColor = vec4(color, vColor.a * a);
    return;
  }
  float d;
  if (kind == 2 || kind == 4) {
    d = abs(length(vUv) - (min(vShape.y, vShape.z) - vShape.w * 0.5)) - vShape.w * 0.5;
    if (kind == 4) d = max(d, vUv.y);
  } else if (kind == 3) {
    vec2 p = vUv / vShape.yz;
    d = max(-p.x - 1.0, abs(p.y) - (1.0 - p.x) * 0.5) * min(vShape.y, vShape.z);
  } else {
    d = RoundedBox(vUv, vShape.yz, vShape.w);
  }
  fragColor = vec4(vColor.rgb, vColor.a * Coverage(d));
}
)";

}  // namespace Shaders
