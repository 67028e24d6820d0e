/*
 * Holds the GLSL bodies of the renderer's programs and the functions that build the text in front
 * of them. The bodies carry no version line, so each needs ShaderSource's header; the lit fragment
 * body also needs its variant defines and kToneMap before it, and the sky fragment body needs
 * kToneMap. Vertex outputs and fragment inputs are matched by name and type, so a change to one
 * side must be made on the other, including in both vertex bodies that feed kTintedFragment.
 */
#include "platform/engine/render/gl/GlShaders.h"

namespace engine::gl {

// GLSL wants the version directive ahead of everything else, so defines and shared functions
// belong in the body, not in front of the result.
std::string ShaderSource(bool es, ShaderStage stage, std::string_view body) {
    std::string s;
    if (es) {
        s = "#version 300 es\n#define GLES 1\nprecision highp float;\nprecision highp int;\n";
        // ES gives sampler2DShadow no default precision, so the lit body would not compile there
        // without this statement.
        if (stage == ShaderStage::Fragment) s += "precision highp sampler2DShadow;\n";
    } else {
        s = "#version 330 core\n";
    }
    s += body;
    return s;
}

// For shadows on and fog mode 2 the text is "#define SHADOWS 1" and "#define FOG_MODE 2", each on
// a line of its own. The last newline keeps the following source off the directive.
std::string LitVariantDefines(bool shadows, int fogMode) {
    return "#define SHADOWS " + std::to_string(shadows ? 1 : 0) + "\n#define FOG_MODE " +
           std::to_string(fogMode) + "\n";
}

// Normals take their own matrix because a non-uniform scale would otherwise tilt them; the
// fragment stage normalises them after interpolation. The uv transform scales by xy and then
// shifts by zw: uv (0.5, 0.5) with (2, 2, 0.25, 0) becomes (1.25, 1).
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec4 uUvTransform;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvTransform.xy + uUvTransform.zw;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// With exposure 1, (1.4, 0.7, 0) has its brightest channel at 1.4, which rolls off to about 0.971,
// and the whole colour is scaled to about (0.971, 0.485, 0). The curve leaves the knee with slope
// 1, so no edge shows there. The early return also keeps black away from the division by m.
const char* const kToneMap = R"(
// The curve of EnvironmentSettings::ToneMapped: after the exposure, colours whose brightest
// channel is below the knee pass unchanged; brighter ones are scaled down as a whole so that
// channel rolls off towards white, keeping hue and saturation.
uniform float uExposure;
vec3 ToneMap(vec3 c) {
    const float knee = 0.7;
    c = max(c * uExposure, 0.0);
    float m = max(max(c.r, c.g), c.b);
    if (m <= knee) return c;
    float rolled = knee + (1.0 - knee) * (1.0 - exp(-(m - knee) / (1.0 - knee)));
    return c * (rolled / m);
}
)";

const char* const kLitFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uSpecular;
uniform float uShininess;
uniform int uUnlit;
uniform vec3 uSunDirection;
uniform vec3 uSunRadiance;
uniform vec3 uAmbient;
uniform float uShadowStrength;
uniform mat4 uLightViewProjection;
uniform float uShadowTexel;
uniform float uShadowSpread;
uniform float uNormalOffset;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform vec3 uFogParams;
out vec4 fragColor;

// Share of sunlight reaching this point: 1 lit, 1 - strength in full shadow.
float SunVisibility(vec3 n) {
#if SHADOWS == 0
    return 1.0;
#else
    // Offsetting along the normal keeps a surface from shadowing itself (acne).
    vec4 l = uLightViewProjection * vec4(vWorldPosition + n * uNormalOffset, 1.0);
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Four taps on the corners of a square, each already a 2 x 2 comparison filtered by the
    // hardware: a soft edge for the price of four lookups.
    float o = uShadowTexel * uShadowSpread;
    float lit = texture(uShadowMap, vec3(p.xy + vec2(-o, -o), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(o, -o), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(-o, o), p.z)) +
                texture(uShadowMap, vec3(p.xy + vec2(o, o), p.z));
    return 1.0 - uShadowStrength * (1.0 - 0.25 * lit);
#endif
}

// FOG_MODE is the program variant's FogMode (None, Linear, Exponential, ExponentialSquared).
float FogAmount(float d) {
#if FOG_MODE == 1
    return clamp((d - uFogParams.y) / max(uFogParams.z - uFogParams.y, 1e-4), 0.0, 1.0);
#elif FOG_MODE == 2
    return 1.0 - exp(-uFogParams.x * d);
#elif FOG_MODE == 3
    float x = uFogParams.x * d;
    return 1.0 - exp(-x * x);
#else
    return 0.0;
#endif
}

void main() {
    vec4 base = uColor * texture(uTexture, vUv) * vColor;
    vec3 colour = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 toSun = -uSunDirection;
        float diffuse = max(dot(n, toSun), 0.0);
        float visible = diffuse > 0.0 ? SunVisibility(n) : 1.0;
        vec3 toEye = normalize(uCameraPosition - vWorldPosition);
        vec3 halfway = normalize(toSun + toEye);
        float highlight = diffuse > 0.0 ? uSpecular * pow(max(dot(n, halfway), 0.0), uShininess) : 0.0;
        colour = base.rgb * (uAmbient + uSunRadiance * (diffuse * visible)) +
                 uSunRadiance * (highlight * visible);
    }
    colour += uEmission;
    colour = mix(colour, uFogColor, FogAmount(length(vWorldPosition - uCameraPosition)));
    fragColor = vec4(ToneMap(colour), base.a);
}
)";

// Reads the position from location 0 as the lit program does, so the same mesh vertex arrays serve
// both.
const char* const kShadowVertex = R"(
layout(location = 0) in vec3 aPosition;
uniform mat4 uLightModelViewProjection;
void main() {
    gl_Position = uLightModelViewProjection * vec4(aPosition, 1.0);
}
)";

// Empty because the shadow map needs only depth, which the rasteriser supplies without a colour
// output.
const char* const kShadowFragment = R"(
void main() {
}
)";

// Builds its corners from gl_VertexID, so it needs no vertex attributes, just a draw of three
// vertices. The direction stays unnormalised so that it interpolates correctly; the fragment stage
// normalises it. Depth comes out as exactly 1, so a depth test against a buffer cleared to 1 must
// accept equal values.
const char* const kSkyVertex = R"(
uniform mat4 uInverseViewProjection;
uniform vec3 uCameraPosition;
out vec3 vDirection;
void main() {
    // One triangle covering the screen: (-1, -1), (3, -1), (-1, 3).
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 farPoint = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = farPoint.xyz / farPoint.w - uCameraPosition;
    // On the far plane, behind everything drawn before it.
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The square root makes the colour change fastest near the horizon: at a height of 0.25 the mix is
// already halfway to the top colour. Both halves meet in the horizon colour at 0, so there is no
// seam.
const char* const kSkyFragment = R"(
in vec3 vDirection;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
uniform vec3 uSkyBottom;
out vec4 fragColor;
void main() {
    float e = normalize(vDirection).y;
    vec3 c = e >= 0.0 ? mix(uSkyHorizon, uSkyTop, sqrt(e)) : mix(uSkyHorizon, uSkyBottom, sqrt(-e));
    fragColor = vec4(ToneMap(c), 1.0);
}
)";

// Location 1 is the uv here, but the normal in mesh vertex arrays, so the two layouts cannot be
// exchanged.
const char* const kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// On a screen 800 wide, x = 200 maps to -0.5. The y axis is not flipped, so y = 0 is the bottom
// edge in clip space.
const char* const kScreenVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Applies no tone curve, so overlay and screen colours come out as the plain product, alpha
// included.
const char* const kTintedFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::gl
