/*
 * Supplies the GLSL text of four vertex and fragment pairs: meshes, depth, particle sprites and UI
 * quads. The strings hold no version line and no default precision, so a header must go in front
 * of them; ES needs one for floats and shadow samplers in fragment stages. The mesh fragment
 * source serves several looks: CABLE, COLOR_FILL, CHARGE_INDICATOR or UNLIT selects a branch at
 * compile time, and with none defined it is the standard lit one. Vertex stages read fixed
 * attribute locations, which the vertex arrays must match, and pass varyings on; fragment stages
 * settle colour, alpha and discards. A varying renamed in one stage must be renamed in the other.
 */
#include "engine/render/gl/GlShaderSources.h"

// [SECTION] meshes
// [SECTION] depth
// [SECTION] particles
// [SECTION] UI
//
// Written in the strict ES 3.0 dialect: float literals everywhere (no int-to-float
// conversions), constant loop bounds, `texture()` only.

namespace engine::GlShaderSources {

// [SECTION] meshes

const char* const MeshVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMatrix;
uniform mat4 uShadowMatrix;

out vec3 vWorldPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vLocalY;
out vec4 vShadowPos;

void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv;
  vColor = aColor;
  vLocalY = aPosition.y;
  vShadowPos = uShadowMatrix * world;
  gl_Position = uViewProj * world;
}
)GLSL";

const char* const MeshFragment = R"GLSL(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vLocalY;
in vec4 vShadowPos;

uniform vec4 uColor;         // _Color
uniform vec4 uEmission;      // _EmissionColor
uniform vec4 uMainTexST;     // _MainTex offset (xy) and scale (zw)
uniform int uHasTexture;     // 1: the material has a _MainTex
uniform vec3 uLightDir;      // the way the light travels, unit length
uniform vec3 uLightColor;    // colour times intensity
uniform vec3 uAmbient;
uniform vec3 uCameraPos;
uniform sampler2DShadow uShadowMap;
uniform int uShadowOn;
uniform vec2 uShadowTexel;
uniform vec4 uTime;          // global _Time
uniform vec4 uStartTime;     // _StartTime (Cable)
uniform int uIsFast;         // isFast (Cable)
uniform float uCutoff;       // _Cutoff (ColorFill)
uniform vec4 uEmptyColor;    // _EmptyColor (ColorFill)
uniform float uVClip;        // _VClip (ChargeIndicator)
uniform vec2 uFillRange;     // local y of the bottom and top of the mesh

out vec4 fragColor;

// A soft procedural tile for materials that name a _MainTex without an image: light squares
// that show tiling and scrolling without fighting the flat colours.
float Pattern(vec2 uv) {
  vec2 t = uv * uMainTexST.zw + uMainTexST.xy;
  vec2 cell = floor(t * 4.0);
  float checker = mod(cell.x + cell.y, 2.0);
  return mix(1.0, 0.9, checker);
}

float Shadow(vec3 n, vec3 toLight) {
  if (uShadowOn == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0) return 1.0;
  // Past the far plane means farther than every caster: compare against the far plane itself.
  float slope = 1.0 - clamp(dot(n, toLight), 0.0, 1.0);
  float ref = min(p.z, 1.0) - (0.0015 + 0.004 * slope);
  if (uShadowOn == 2) return texture(uShadowMap, vec3(p.xy, ref));  // one filtered tap
  float sum = 0.0;
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.75, -0.75) * uShadowTexel, ref));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.75, -0.75) * uShadowTexel, ref));
  sum += texture(uShadowMap, vec3(p.xy + vec2(-0.75, 0.75) * uShadowTexel, ref));
  sum += texture(uShadowMap, vec3(p.xy + vec2(0.75, 0.75) * uShadowTexel, ref));
  return sum * 0.25;
}

vec3 Lit(vec3 base) {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 toLight = -uLightDir;
  float ndl = dot(n, toLight);
  float shadow = ndl > 0.0 ? Shadow(n, toLight) : 0.0;
  // Half-Lambert keeps faces turned away from the sun soft instead of black; shadows only take
  // away part of the sun, so shaded ground stays bright and readable.
  float diffuse = clamp(ndl * 0.75 + 0.25, 0.0, 1.0);
  float sun = diffuse * mix(0.35, 1.0, shadow);
  float sky = 0.5 + 0.5 * n.y;
  vec3 ambient = uAmbient * mix(0.8, 1.1, sky);
  vec3 v = normalize(uCameraPos - vWorldPos);
  vec3 h = normalize(toLight + v);
  float spec = pow(max(dot(n, h), 0.0), 48.0) * 0.18 * shadow;
  return base * (ambient + uLightColor * sun) + uLightColor * spec;
}

// A filmic-ish shoulder: colours up to 0.8 pass unchanged, brighter ones roll off smoothly
// towards 1 instead of clipping, so a light ground in full sun keeps its grey and its shading.
vec3 Tone(vec3 c) {
  vec3 over = max(c - vec3(0.8), vec3(0.0));
  return min(c, vec3(0.8)) + vec3(0.2) * (vec3(1.0) - exp(-over * 5.0));
}

float HeightFraction() {
  float span = uFillRange.y - uFillRange.x;
  return span > 0.0 ? (vLocalY - uFillRange.x) / span : 0.0;
}

void main() {
  vec4 base = uColor * vColor;
  if (uHasTexture == 1) base.rgb *= Pattern(vUv);
  vec3 rgb = vec3(0.0);
#if defined(CABLE)
  // Energy flows along the cable from its start (v = 0): a front runs out from the moment of
  // attachment (_Time - _StartTime), and pulses stream behind it, faster once isFast is 1.
  float t = max(uTime.y - uStartTime.y, 0.0);
  float speed = uIsFast == 1 ? 4.5 : 1.5;
  float front = t * 6.0;
  float energised = 1.0 - smoothstep(front - 0.2, front, vUv.y);
  float wave = 0.5 + 0.5 * sin((vUv.y * 3.0 - t * speed) * 6.2831853);
  float pulse = smoothstep(0.55, 1.0, wave) * energised;
  vec3 glow = uEmission.rgb;
  rgb = Tone(Lit(base.rgb) + glow * (0.4 + 0.6 * pulse) * energised + vec3(0.08) * pulse);
#elif defined(COLOR_FILL)
  float h = HeightFraction();
  vec4 fill = h <= uCutoff ? base : uEmptyColor;
  float edge = 1.0 - smoothstep(0.0, 0.02, abs(h - uCutoff));
  rgb = Tone(Lit(fill.rgb) * (1.0 + 0.15 * edge * step(0.001, uCutoff)) + uEmission.rgb);
  base.a = fill.a;
#elif defined(CHARGE_INDICATOR)
  // Shows the charged part from the bottom up: 1 - _VClip of the height.
  if (HeightFraction() > 1.0 - uVClip) discard;
  rgb = base.rgb + uEmission.rgb;
#elif defined(UNLIT)
  rgb = base.rgb + uEmission.rgb;
#else
  rgb = Tone(Lit(base.rgb) + uEmission.rgb);
#endif
  fragColor = vec4(clamp(rgb, 0.0, 1.0), base.a);
}
)GLSL";

// [SECTION] depth

const char* const DepthVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
uniform mat4 uModel;
uniform mat4 uViewProj;
void main() { gl_Position = uViewProj * (uModel * vec4(aPosition, 1.0)); }
)GLSL";

// Depth comes from the rasteriser, since neither stage writes gl_FragDepth, and the constant
// colour depends on no material. Nothing is discarded here, so a mesh drawn with this pair leaves
// its whole shape in the depth buffer, including parts that its own material would clip or fade.
// The vertex stage multiplies model and view-projection in the same order as the mesh one.
const char* const DepthFragment = R"GLSL(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)GLSL";

// [SECTION] particles

const char* const ParticleVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// d is 0 at the sprite's centre, 1 at the middle of each side and about 1.41 in the corners. A
// round sprite keeps full alpha up to 0.55, has half of it at 0.775 and none from 1 on, so the
// quad's corners are discarded. The 0.003 limit lies below one step of an 8-bit channel (1/255,
// about 0.0039), so the cut does not show. Colour is not multiplied by alpha here, so blending has
// to use the source alpha factor.
const char* const ParticleFragment = R"GLSL(
in vec2 vUv;
in vec4 vColor;
uniform int uSquare;  // 1: flat squares (confetti), 0: soft round sprites
out vec4 fragColor;
void main() {
  float a = 1.0;
  if (uSquare == 0) {
    float d = length(vUv * 2.0 - 1.0);
    a = 1.0 - smoothstep(0.55, 1.0, d);
  }
  fragColor = vec4(vColor.rgb, vColor.a * a);
  if (fragColor.a <= 0.003) discard;
}
)GLSL";

// [SECTION] UI

const char* const UiVertex = R"GLSL(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aShape;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out vec2 vSize;
out vec4 vShape;
void main() {
  vUv = aUv;
  vColor = aColor;
  vSize = aSize;
  vShape = aShape;
  gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)GLSL";

// Kind 0 is a rounded box, 1 text, 2 to 9 icons; adding 0.5 before the int cast guards against
// interpolation landing just under a whole number. Fill code 27 is 3 + 4 * 2 + 16: radial, from
// the top, clockwise, so an amount of 0.25 shows the quarter from top to right. Text returns
// before the fill test and ignores it. Shapes are signed distances, negative inside; dividing by
// fwidth makes the edge about one pixel wide at any scale, with alpha 0.5 on the outline. Icons
// are scaled by the shorter side, which keeps them undistorted, and the radius is capped at half
// of it.
const char* const UiFragment = R"GLSL(
in vec2 vUv;      // 0..1 across the rectangle (text: atlas coordinates)
in vec4 vColor;
in vec2 vSize;    // the rectangle's size, canvas units
in vec4 vShape;   // kind, corner radius, fill code (method + 4 origin + 16 clockwise), fill amount
uniform sampler2D uAtlas;
out vec4 fragColor;

const float PI = 3.14159265;

float RoundBox(vec2 p, vec2 b, float r) {
  vec2 q = abs(p) - b + r;
  return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Segment(vec2 p, vec2 a, vec2 b) {
  vec2 pa = p - a;
  vec2 ba = b - a;
  float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
  return length(pa - ba * h);
}

float Bolt(vec2 p) {
  const int N = 6;
  vec2 v[6] = vec2[6](vec2(0.18, 1.0), vec2(-0.58, -0.12), vec2(-0.04, -0.12), vec2(-0.22, -1.0),
                      vec2(0.58, 0.16), vec2(0.04, 0.16));
  float d = dot(p - v[0], p - v[0]);
  float s = 1.0;
  for (int i = 0, j = N - 1; i < N; j = i, i++) {
    vec2 e = v[j] - v[i];
    vec2 w = p - v[i];
    vec2 b = w - e * clamp(dot(w, e) / dot(e, e), 0.0, 1.0);
    d = min(d, dot(b, b));
    bvec3 c = bvec3(p.y >= v[i].y, p.y < v[j].y, e.x * w.y > e.y * w.x);
    if (all(c) || all(not(c))) s *= -1.0;
  }
  return s * sqrt(d);
}

// Icons in a square of half size 1 (q), returning a distance in the same units and a shade.
float Icon(int kind, vec2 q, out float shade) {
  shade = 1.0;
  if (kind == 2) return length(q) - 1.0;                                 // circle
  if (kind == 3) return abs(length(q) - 0.82) - 0.18;                    // ring
  if (kind == 4) {                                                       // hand, finger up
    float finger = Segment(q, vec2(-0.12, 0.05), vec2(-0.12, 0.78)) - 0.17;
    float palm = RoundBox(q - vec2(0.12, -0.42), vec2(0.42, 0.4), 0.2);
    float thumb = Segment(q, vec2(-0.32, -0.25), vec2(-0.62, 0.02)) - 0.14;
    float knuckles = Segment(q, vec2(0.12, -0.05), vec2(0.5, -0.05)) - 0.14;
    return min(min(finger, palm), min(thumb, knuckles));
  }
  if (kind == 5) {                                                       // coin
    float r = length(q);
    shade = r < 0.62 ? 0.88 : (r < 0.72 ? 1.08 : 1.0);
    return r - 0.98;
  }
  if (kind == 6) return Bolt(q);                                         // bolt
  if (kind == 7) {                                                       // gear
    float a = atan(q.y, q.x);
    float teeth = smoothstep(-0.25, 0.25, cos(a * 8.0));
    float outer = length(q) - (0.72 + 0.22 * teeth);
    return max(outer * 0.8, 0.3 - length(q));
  }
  if (kind == 8) {                                                       // check
    return min(Segment(q, vec2(-0.62, 0.02), vec2(-0.18, -0.45)), Segment(q, vec2(-0.18, -0.45), vec2(0.66, 0.52))) -
           0.15;
  }
  if (kind == 9) {                                                       // cross
    return min(Segment(q, vec2(-0.6, -0.6), vec2(0.6, 0.6)), Segment(q, vec2(-0.6, 0.6), vec2(0.6, -0.6))) - 0.15;
  }
  return RoundBox(q, vec2(1.0), 0.0);
}

bool FillVisible() {
  int code = int(vShape.z + 0.5);
  int method = code - (code / 4) * 4;
  if (method == 0) return true;
  int origin = (code / 4) - (code / 16) * 4;
  bool clockwise = code >= 16;
  float amount = vShape.w;
  if (method == 1) return origin == 0 ? vUv.x <= amount : vUv.x >= 1.0 - amount;
  if (method == 2) return origin == 0 ? vUv.y <= amount : vUv.y >= 1.0 - amount;
  // Radial360: the angle from the origin direction (0 bottom, 1 right, 2 top, 3 left).
  vec2 dirs[4] = vec2[4](vec2(0.0, -1.0), vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(-1.0, 0.0));
  vec2 a = dirs[origin];
  vec2 v = (vUv - 0.5) * vSize;
  float ccw = atan(a.x * v.y - a.y * v.x, dot(a, v));
  float angle = clockwise ? -ccw : ccw;
  if (angle < 0.0) angle += 2.0 * PI;
  return angle <= amount * 2.0 * PI;
}

void main() {
  int kind = int(vShape.x + 0.5);
  if (kind == 1) {
    float coverage = texture(uAtlas, vUv).r;
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
    if (fragColor.a <= 0.003) discard;
    return;
  }
  if (!FillVisible()) discard;
  vec2 p = (vUv - 0.5) * vSize;
  float d = 0.0;
  float shade = 1.0;
  if (kind == 0) {
    d = RoundBox(p, vSize * 0.5, min(vShape.y, min(vSize.x, vSize.y) * 0.5));
  } else {
    float s = max(min(vSize.x, vSize.y) * 0.5, 1e-4);
    d = Icon(kind, p / s, shade) * s;
  }
  float aa = max(fwidth(d), 1e-4);
  float alpha = clamp(0.5 - d / aa, 0.0, 1.0);
  fragColor = vec4(clamp(vColor.rgb * shade, 0.0, 1.0), vColor.a * alpha);
  if (fragColor.a <= 0.003) discard;
}
)GLSL";

}  // namespace engine::GlShaderSources
