// Shader sources of the renderer, written once for desktop GL 3.3 core and for OpenGL ES 3.0 /
// WebGL 2: the two languages differ here only in the version line and the default precisions.
#pragma once

#ifdef __EMSCRIPTEN__
// The version directive has to open the source, so this text is joined directly to the raw string
// that follows, and its newline ends the directive. OpenGL ES gives fragment shaders no default
// precision for floats: without the precision line, kMeshFS and kFlatFS would not compile. Highp
// for integers lifts the lower default that fragment shaders have.
#define CM_GLSL_PRELUDE "#version 300 es\nprecision highp float;\nprecision highp int;\n"
#else
// Desktop GLSL needs no default precisions. The shared bodies have to stay within what both
// languages accept: ES 3.0 converts no integer to a float by itself, so float constants are
// written as 1.0 and not 1, and the int switches such as uHasTex are compared with integers.
#define CM_GLSL_PRELUDE "#version 330 core\n"
#endif

namespace cm::glsl {

// Passes on the position twice. vWorld, after the model matrix, serves fog, rim and highlight,
// which depend on the camera's place; vLocal, before it, picks pattern and dissolve cells, so
// these do not slide when the mesh moves. Dissolve cells are floor(vLocal * 7): x = 0.10 and x =
// 0.14 give 0.7 and 0.98, both cell 0. The outputs must match the inputs of kMeshFS in name and
// type or the program does not link. vNormal may have any length, as the fragment shader
// normalises it.
inline constexpr const char* kMeshVS = CM_GLSL_PRELUDE R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
out vec3 vWorld;
out vec3 vLocal;
out vec3 vNormal;
out vec2 vUV;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vLocal = aPos;
  vNormal = uNormalMat * aNormal;
  vUV = aUV;
  gl_Position = uViewProj * w;
}
)";

// Lit: a sky/ground hemisphere ambient, one key light, a soft rim toward the sky and an optional
// highlight. Dissolve: the lit look eaten away cell by cell in a pattern fixed on the mesh (so it
// stays put on a falling piece), the cells about to go glowing warm, the whole fading out as
// "_Amount" goes to 0.
inline constexpr const char* kMeshFS = CM_GLSL_PRELUDE R"(in vec3 vWorld;
in vec3 vLocal;
in vec3 vNormal;
in vec2 vUV;
uniform vec4 uColor;
uniform vec4 uEmission;
uniform int uLit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;  // times the key's intensity
uniform vec3 uSkyColor;    // ambient from above, times the ambient intensity
uniform vec3 uGroundColor; // ambient from below, idem
uniform float uSpecular;
uniform vec3 uCameraPos;
uniform int uFogMode;      // 0 off, 1 linear, 2 exp, 3 exp2
uniform vec4 uFogColor;
uniform vec3 uFogParams;   // start, end, density
uniform float uDissolve;   // < 0: not a dissolve material
uniform int uHasTex;
uniform sampler2D uTex;
uniform int uPattern;      // 0 plain; a pattern of uColor2 fixed in the mesh's own space
uniform vec4 uColor2;
uniform float uPatternScale;
out vec4 fragColor;
float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
// The share of the second colour at a point of the mesh, and the glow of a neon line. Solid in
// the mesh (not painted on its faces), so a cut face shows the pattern running through.
float pattern(vec3 p, out float line) {
  line = 0.0;
  vec3 q = p * uPatternScale;
  if (uPattern == 1) return step(0.5, fract(q.x + q.y + q.z));  // stripes
  if (uPattern == 2) {  // wood: rings round the long axis, a little wavy
    float r = length(q.yz) + 0.12 * sin(q.x * 2.5 + q.y * 1.7);
    return smoothstep(0.35, 0.65, fract(r)) * (1.0 - smoothstep(0.75, 1.0, fract(r)));
  }
  if (uPattern == 3) {  // marble: thin veins
    float v = sin(q.x * 1.3 + q.y * 2.1 + 1.8 * sin(q.z * 1.7 + q.x * 0.9) + 0.9 * sin(q.y * 3.1));
    return 1.0 - smoothstep(0.0, 0.18, abs(v));
  }
  if (uPattern == 4) return mod(floor(q.x) + floor(q.y) + floor(q.z), 2.0);  // checks
  if (uPattern == 5) {  // neon: glowing lines of a grid, where a cell's wall meets the surface
    vec3 f = abs(fract(q) - 0.5);
    float d = 0.5 - max(max(f.x, f.y), f.z);
    line = 1.0 - smoothstep(0.02, 0.07, d);
    return line;
  }
  if (uPattern == 6) {  // dots: rods along the three axes, so every face shows round dots
    vec3 f = fract(q) - 0.5;
    float d = min(min(length(f.yz), length(f.xz)), length(f.xy));
    return 1.0 - step(0.28, d);
  }
  return 0.0;
}
void main() {
  vec4 c = uColor;
  if (uHasTex == 1) c *= texture(uTex, vUV);
  vec3 glow = vec3(0.0);
  if (uPattern != 0) {
    float line;
    c.rgb = mix(c.rgb, uColor2.rgb, pattern(vLocal, line));
    glow += uColor2.rgb * line * 0.8;
  }
  if (uDissolve >= 0.0) {
    // One hash per small cell of the mesh: the piece crumbles in little cubes (a smooth noise
    // costs the software renderer a frame's worth on every pixel).
    float n = hash(floor(vLocal * 7.0) + 0.5);
    float edge = uDissolve * 1.15 - 0.1;  // 1: nothing eaten; 0: everything
    if (n > edge) discard;
    glow = vec3(1.0, 0.82, 0.5) * (1.0 - smoothstep(0.0, 0.12, edge - n)) * 0.8;
    c.a *= smoothstep(0.0, 0.5, uDissolve);
  }
  vec3 rgb = c.rgb;
  if (uLit == 1) {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPos - vWorld);
    float d = clamp(dot(n, -uLightDir) * 0.8 + 0.2, 0.0, 1.0);  // wrapped: softer terminator
    vec3 ambient = mix(uGroundColor, uSkyColor, n.y * 0.5 + 0.5);
    rgb = c.rgb * (ambient + uLightColor * d);
    float rim = 1.0 - clamp(dot(n, v), 0.0, 1.0);
    rim *= rim;
    rim *= rim;
    rgb += uSkyColor * rim * 0.25;
    if (uSpecular > 0.0) rgb += uLightColor * uSpecular * pow(max(dot(n, normalize(v - uLightDir)), 0.0), 40.0);
  }
  rgb += uEmission.rgb + glow;
  if (uFogMode != 0) {
    float dist = length(vWorld - uCameraPos);
    float f = 1.0;
    if (uFogMode == 1) f = clamp((uFogParams.y - dist) / max(uFogParams.y - uFogParams.x, 1e-4), 0.0, 1.0);
    else if (uFogMode == 2) f = exp(-uFogParams.z * dist);
    else f = exp(-(uFogParams.z * dist) * (uFogParams.z * dist));
    rgb = mix(uFogColor.rgb, rgb, f);
  }
  fragColor = vec4(rgb, c.a);
}
)";

// Lines, sprites and the interface: position, colour and texture coordinate per vertex.
inline constexpr const char* kFlatVS = CM_GLSL_PRELUDE R"(layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
uniform mat4 uViewProj;
out vec4 vColor;
out vec2 vUV;
void main() {
  vColor = aColor;
  vUV = aUV;
  gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// The vertex colour tints the texture, so a white texture leaves it unchanged. The cut-off works
// on the product of both alphas: a texel of 1/255 (about 0.0039) under a full vertex alpha is
// kept, but under a vertex alpha of 0.5 it falls to about 0.00196 and is dropped. Such pixels
// would change the blended result by about half an 8-bit step at most. The inputs must match the
// outputs of kFlatVS.
inline constexpr const char* kFlatFS = CM_GLSL_PRELUDE R"(in vec4 vColor;
in vec2 vUV;
uniform int uHasTex;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  vec4 c = vColor;
  if (uHasTex == 1) c *= texture(uTex, vUV);
  if (c.a <= 0.002) discard;
  fragColor = c;
}
)";

}  // namespace cm::glsl
