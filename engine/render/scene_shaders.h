// The renderer's shader sources, in the subset of GLSL that both 3.30 core and ES 3.00 accept
// (ShaderProgram adds the version line). Internal to the render library.
#pragma once

namespace engine::scene_shaders {

// Lit and unlit surfaces, instanced: the model matrix comes per instance in attributes 4 to 7.
inline constexpr const char* kSurfaceVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * aNormal;
  vUv = aUv;
  vColor = aColor;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)glsl";

inline constexpr const char* kSurfaceFragment = R"glsl(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vLightSpace;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform float uUseTexture;
uniform float uTiling;
uniform float uLit;
uniform float uSmoothness;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform vec3 uAmbient;
uniform sampler2DShadow uShadowMap;
uniform float uShadows;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
out vec4 fragColor;

float Shadow(vec3 normal) {
  if (uShadows < 0.5) return 1.0;
  vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float slope = 1.0 - clamp(dot(normal, uSunDirection), 0.0, 1.0);
  float bias = uShadowTexel * (1.5 + 3.0 * slope);
  float lit = 0.0;
  for (int x = -1; x <= 1; x += 2) {
    for (int y = -1; y <= 1; y += 2) {
      lit += texture(uShadowMap, vec3(p.xy + vec2(float(x), float(y)) * uShadowTexel * 0.75, p.z - bias));
    }
  }
  return mix(1.0 - uShadowStrength, 1.0, lit * 0.25);
}

void main() {
  vec4 base = uColor * vColor;
  if (uUseTexture > 0.5) base *= texture(uTexture, vUv * uTiling);
  vec3 color = base.rgb;
  if (uLit > 0.5) {
    vec3 n = normalize(gl_FrontFacing ? vNormal : -vNormal);
    float diffuse = max(dot(n, uSunDirection), 0.0);
    float shadow = diffuse > 0.0 ? Shadow(n) : 1.0;
    vec3 toEye = normalize(uCameraPosition - vWorld);
    vec3 halfway = normalize(uSunDirection + toEye);
    float power = mix(8.0, 96.0, uSmoothness);
    float specular = pow(max(dot(n, halfway), 0.0), power) * uSmoothness * diffuse;
    // A soft sky term from above keeps faces turned from the sun from going flat.
    float sky = 0.75 + 0.25 * n.y;
    color = base.rgb * (uAmbient * sky + uSunColor * diffuse * shadow) + uSunColor * specular * shadow;
  }
  color += uEmission;
  if (uFog > 0.5) {
    float distance = length(vWorld - uCameraPosition);
    float f = clamp((distance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color = mix(color, uFogColor, f);
  }
  fragColor = vec4(color, base.a);
}
)glsl";

// Skinned surfaces, instanced: each instance's model matrix comes in attributes 4 to 7 and its bone
// matrices from one row of the palette texture (four texels per bone), so every zombie of a kind
// is one draw. Up to four bones per vertex blend the bind-pose vertex, then the model matrix.
// The renderer puts this before each skinned vertex shader.
inline constexpr const char* kSkinPalette = R"glsl(
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
layout(location = 8) in ivec4 aBones;
layout(location = 9) in vec4 aWeights;
uniform highp sampler2D uPalette;
uniform int uFirstRow;
mat4 Bone(int row, int bone) {
  int x = bone * 4;
  return mat4(texelFetch(uPalette, ivec2(x, row), 0), texelFetch(uPalette, ivec2(x + 1, row), 0),
              texelFetch(uPalette, ivec2(x + 2, row), 0), texelFetch(uPalette, ivec2(x + 3, row), 0));
}
mat4 Skin() {
  int row = uFirstRow + gl_InstanceID;
  return Bone(row, aBones.x) * aWeights.x + Bone(row, aBones.y) * aWeights.y +
         Bone(row, aBones.z) * aWeights.z + Bone(row, aBones.w) * aWeights.w;
}
mat4 Model() { return mat4(aModel0, aModel1, aModel2, aModel3); }
)glsl";

// Needs kSkinPalette in front, which supplies Skin, Model and attributes 4 to 9. Each instance
// reads its own palette row: with uFirstRow 10 the third instance uses row 12, where bone 5 fills
// texels 20 to 23. Instance order must therefore match row order. The weights must add up to 1, or
// world.w drifts from 1 and the projected position shifts. The outputs must keep the names and
// types that kSurfaceFragment reads.
inline constexpr const char* kSkinnedVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec4 vLightSpace;
void main() {
  mat4 skin = Skin();
  mat4 model = Model();
  vec4 world = model * skin * vec4(aPosition, 1.0);
  vWorld = world.xyz;
  vNormal = mat3(model) * mat3(skin) * aNormal;
  vUv = aUv;
  vColor = aColor;
  vLightSpace = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)glsl";

// Also needs kSkinPalette in front. It applies the same skin and model matrices as kSkinnedVertex,
// so the shadow follows the pose that is drawn; a change to the skinning must reach both.
inline constexpr const char* kSkinnedDepthVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * Model() * Skin() * vec4(aPosition, 1.0);
}
)glsl";

// Keeps the instance matrix in attributes 4 to 7 as kSurfaceVertex does, and must place vertices
// exactly where that shader's vLightSpace puts them, or the depth comparison in Shadow goes wrong.
inline constexpr const char* kDepthVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 4) in vec4 aModel0;
layout(location = 5) in vec4 aModel1;
layout(location = 6) in vec4 aModel2;
layout(location = 7) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)glsl";

// The depth that matters is written by the rasteriser; the constant colour only gives the stage an
// output. ES 3.00 programs need a fragment stage, so it cannot be dropped.
inline constexpr const char* kDepthFragment = R"glsl(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)glsl";

// Effects: camera-facing quads whose sprite shape is drawn by the shader, so no sprite art is needed.
inline constexpr const char* kEffectVertex = R"glsl(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vUv = aUv;
  vColor = aColor;
  vWorld = aPosition;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)glsl";

// The shape comes from p, which runs from -1 to 1 across the quad, and scales only alpha. The soft
// dot at r = 0.5 gives 0.25; the ring peaks at r = 0.7 and is gone at 0.5 and 0.9; the spark is
// confined to a band a third of the half height. A uSprite outside 0 to 4 leaves the quad solid.
// Additive sprites fade to black in fog, because adding the fog colour would brighten the scene
// behind them.
inline constexpr const char* kEffectFragment = R"glsl(
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform int uSprite;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFog;
uniform float uAdditive;
out vec4 fragColor;
void main() {
  vec2 p = vUv * 2.0 - 1.0;
  float r = length(p);
  float a = 1.0;
  if (uSprite == 0) a = clamp(1.0 - r, 0.0, 1.0) * clamp(1.0 - r, 0.0, 1.0);          // soft dot
  else if (uSprite == 1) a = clamp(1.0 - abs(p.y) * 3.0, 0.0, 1.0) * clamp(1.0 - abs(p.x), 0.0, 1.0);  // spark
  else if (uSprite == 2) a = clamp(1.0 - r, 0.0, 1.0) * (0.7 + 0.3 * sin(p.x * 5.0 + p.y * 3.0));  // smoke
  else if (uSprite == 3) a = clamp(1.0 - abs(r - 0.7) * 5.0, 0.0, 1.0);                 // ring
  else if (uSprite == 4) a = clamp(1.0 - abs(p.y), 0.0, 1.0);                              // streak
  vec4 color = vec4(vColor.rgb, vColor.a * a);
  if (uFog > 0.5) {
    float f = clamp((length(vWorld - uCameraPosition) - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
    color.rgb = mix(color.rgb, uAdditive > 0.5 ? vec3(0.0) : uFogColor, f);
  }
  if (color.a < 0.003) discard;
  fragColor = color;
}
)glsl";

// Full-screen passes.
inline constexpr const char* kScreenVertex = R"glsl(
out vec2 vUv;
void main() {
  vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vUv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)glsl";

// Averages a 3 by 3 block before testing the threshold, so a single bright pixel flickers less in
// the bloom. The strongest channel is the brightness, and all three channels are scaled alike,
// which keeps the hue: brightness 1.5 over a threshold of 1.0 is multiplied by a third and leaves
// 0.5. The floor of 0.0001 avoids dividing by zero on black.
inline constexpr const char* kBrightFragment = R"glsl(
in vec2 vUv;
uniform sampler2D uScene;
uniform float uThreshold;
uniform vec2 uTexel;
out vec4 fragColor;
void main() {
  vec3 sum = vec3(0.0);
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) sum += texture(uScene, vUv + vec2(float(x), float(y)) * uTexel).rgb;
  vec3 c = sum / 9.0;
  float brightness = max(c.r, max(c.g, c.b));
  fragColor = vec4(c * clamp((brightness - uThreshold) / max(brightness, 0.0001), 0.0, 1.0), 1.0);
}
)glsl";

// Blurs along uStep only, so a round blur takes one horizontal and one vertical run. The offsets
// fall between texels: with linear filtering on uImage each outer fetch blends two texels, and
// five fetches cover nine. The weights, 0.227 + 2 × 0.316 + 2 × 0.070, add up to 0.999, so
// repeated runs hardly change the brightness.
inline constexpr const char* kBlurFragment = R"glsl(
in vec2 vUv;
uniform sampler2D uImage;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
  vec3 c = texture(uImage, vUv).rgb * 0.227;
  c += (texture(uImage, vUv + uStep * 1.385).rgb + texture(uImage, vUv - uStep * 1.385).rgb) * 0.316;
  c += (texture(uImage, vUv + uStep * 3.231).rgb + texture(uImage, vUv - uStep * 3.231).rgb) * 0.070;
  fragColor = vec4(c, 1.0);
}
)glsl";

// Any uProfile but 1 passes the scene through with a clamp. Bloom and exposure come before the
// Aces curve because they work on unbounded light; saturation and contrast come after, since
// contrast pivots on 0.5 and expects values from 0 to 1: 0.7 at contrast 1.2 becomes 0.74. The
// vignette starts 0.25 from the centre in UV units; at 0.5 with strength 0.4 the colour is
// multiplied by 0.8. Contrast can leave the range again, hence the last clamp.
inline constexpr const char* kFinalFragment = R"glsl(
in vec2 vUv;
uniform sampler2D uScene;
uniform sampler2D uBloom;
uniform int uProfile;
uniform float uExposure;
uniform float uBloomIntensity;
uniform float uVignette;
uniform float uSaturation;
uniform float uContrast;
uniform vec3 uColorFilter;
out vec4 fragColor;
vec3 Aces(vec3 x) { return clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0); }
void main() {
  vec3 c = texture(uScene, vUv).rgb;
  if (uProfile == 1) {
    c += texture(uBloom, vUv).rgb * uBloomIntensity;
    c = Aces(c * uExposure);
    float grey = dot(c, vec3(0.299, 0.587, 0.114));
    c = mix(vec3(grey), c, uSaturation);
    c = (c - 0.5) * uContrast + 0.5;
    c *= uColorFilter;
    vec2 d = vUv - 0.5;
    c *= 1.0 - uVignette * smoothstep(0.25, 0.75, length(d));
  }
  fragColor = vec4(clamp(c, 0.0, 1.0), 1.0);
}
)glsl";

}  // namespace engine::scene_shaders
