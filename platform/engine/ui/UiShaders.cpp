/*
 * Builds the GLSL text of the interface's shaders as strings; nothing here touches a GL context,
 * so compiling and linking are left to the caller. A source is a version header chosen by the es
 * flag, then a constant body shared by desktop and ES, and for the quads' fragment shader two
 * defines in between that pick the shape. The bodies work in pairs: the quad vertex body feeds the
 * quad fragment body through vLocal, vColor and vShape, while the layer pair passes nothing
 * between its stages and reads the pixel's own position. Both sources of a program must be asked
 * for with the same es value.
 */
#include "platform/engine/ui/UiShaders.h"

#include <string>

namespace engine {
namespace {

// The version directive has to come before anything else in a GLSL source, so this text goes first
// in every source built here. ES fragment shaders have no default precision for float, so without
// the first precision line the fragment bodies would not compile there; desktop GLSL needs neither
// line.
std::string Header(bool es) {
    return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
              : "#version 330 core\n";
}

// Positions are screen pixels with the origin at the bottom left and y upwards: on a screen 800
// wide, x = 0 maps to -1, 400 to 0 and 800 to 1. The attribute locations 0 to 3 are fixed here, so
// the vertex array must be set up with the same numbers. vLocal and vColor are interpolated over
// the quad, but vShape is flat: a triangle takes it from a single vertex, so a quad's corners must
// all carry the same shape. The outputs must match the fragment body's inputs in name, type and
// the flat qualifier.
constexpr const char* kVertexBody = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vShape;

void main() {
    vLocal = aLocal;
    vColor = aColor;
    vShape = aShape;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Distances are negative inside a shape. Icons live in a square with -1..1 on both axes; their
// parts overlap rather than meet edge to edge, so no seam shows where they join.
constexpr const char* kFragmentBody = R"(
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vShape;
uniform sampler2D uAtlas;
layout(location = 0) out vec4 fragColor;

const float kPi = 3.14159265;

float RoundBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + vec2(radius);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}

float Segment(vec2 p, vec2 a, vec2 b, float radius) {
    vec2 pa = p - a;
    vec2 ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - radius;
}

float Triangle(vec2 p, vec2 a, vec2 b, vec2 c) {
    vec2 e0 = b - a;
    vec2 e1 = c - b;
    vec2 e2 = a - c;
    vec2 v0 = p - a;
    vec2 v1 = p - b;
    vec2 v2 = p - c;
    vec2 q0 = v0 - e0 * clamp(dot(v0, e0) / dot(e0, e0), 0.0, 1.0);
    vec2 q1 = v1 - e1 * clamp(dot(v1, e1) / dot(e1, e1), 0.0, 1.0);
    vec2 q2 = v2 - e2 * clamp(dot(v2, e2) / dot(e2, e2), 0.0, 1.0);
    float s = sign(e0.x * e2.y - e0.y * e2.x);
    vec2 d = min(min(vec2(dot(q0, q0), s * (v0.x * e0.y - v0.y * e0.x)),
                     vec2(dot(q1, q1), s * (v1.x * e1.y - v1.y * e1.x))),
                 vec2(dot(q2, q2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -sqrt(d.x) * sign(d.y);
}

// Signed distance to the line through a and b; the outside of a counter-clockwise polygon is
// positive.
float Edge(vec2 p, vec2 a, vec2 b) {
    vec2 e = b - a;
    return dot(p - a, normalize(vec2(e.y, -e.x)));
}

// A ring of centre-line radius ra and half-width rb, symmetric about +y, reaching halfAngle to
// either side (pi: the whole ring). The open ends are round.
float Arc(vec2 p, float halfAngle, float ra, float rb) {
    if (halfAngle >= kPi - 1e-3) return abs(length(p) - ra) - rb;
    vec2 sc = vec2(sin(halfAngle), cos(halfAngle));
    p.x = abs(p.x);
    float k = (sc.y * p.x > sc.x * p.y) ? length(p - sc * ra) : abs(length(p) - ra);
    return k - rb;
}

vec2 Turn(vec2 p, float radians) {
    float c = cos(radians);
    float s = sin(radians);
    return vec2(c * p.x - s * p.y, s * p.x + c * p.y);
}

float Pause(vec2 p) {
    return RoundBox(vec2(abs(p.x) - 0.36, p.y), vec2(0.17, 0.72), 0.06);
}

float Play(vec2 p) {
    return Triangle(p, vec2(-0.52, -0.75), vec2(0.78, 0.0), vec2(-0.52, 0.75));
}

float Retry(vec2 p) {
    // The arc's gap, centred below, turns to the upper right; the arrowhead sits at its top end.
    float ring = Arc(Turn(p, -0.75 * kPi), 2.4, 0.58, 0.12);
    float head = Triangle(p, vec2(-0.02, 0.95), vec2(-0.02, 0.25), vec2(0.4, 0.6));
    return min(ring, head);
}

float Home(vec2 p) {
    float roof = Triangle(p, vec2(-0.88, 0.05), vec2(0.88, 0.05), vec2(0.0, 0.82));
    float body = RoundBox(p - vec2(0.0, -0.34), vec2(0.56, 0.49), 0.04);
    float door = RoundBox(p - vec2(0.0, -0.56), vec2(0.15, 0.3), 0.02);
    return min(roof, max(body, -door));
}

float Arrow(vec2 p) {
    float shaft = Segment(p, vec2(-0.75, 0.0), vec2(0.3, 0.0), 0.11);
    float head = Triangle(p, vec2(0.82, 0.0), vec2(0.12, 0.48), vec2(0.12, -0.48));
    return min(shaft, head);
}

float Gem(vec2 p) {
    vec2 a = vec2(0.0, -0.82);
    vec2 b = vec2(0.82, 0.22);
    vec2 c = vec2(0.42, 0.66);
    vec2 d = vec2(-0.42, 0.66);
    vec2 e = vec2(-0.82, 0.22);
    return max(max(max(Edge(p, a, b), Edge(p, b, c)), max(Edge(p, c, d), Edge(p, d, e))),
               Edge(p, e, a));
}

float Star(vec2 p) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-0.809016994, -0.587785252);
    const float r = 0.92;
    const float inner = 0.45;
    p.y += 0.06;
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}

float Lock(vec2 p) {
    float body = RoundBox(p - vec2(0.0, -0.32), vec2(0.6, 0.45), 0.1);
    float shackle = Arc(p - vec2(0.0, 0.2), 0.5 * kPi, 0.36, 0.08);
    float legs = min(Segment(p, vec2(-0.36, 0.2), vec2(-0.36, -0.1), 0.08),
                     Segment(p, vec2(0.36, 0.2), vec2(0.36, -0.1), 0.08));
    float keyhole = min(length(p - vec2(0.0, -0.24)) - 0.11,
                        RoundBox(p - vec2(0.0, -0.45), vec2(0.045, 0.16), 0.02));
    return min(max(body, -keyhole), min(shackle, legs));
}

float Volume(vec2 p) {
    float box = RoundBox(p - vec2(-0.52, 0.0), vec2(0.2, 0.22), 0.03);
    vec2 a = vec2(-0.45, -0.22);
    vec2 b = vec2(-0.08, -0.6);
    vec2 c = vec2(-0.08, 0.6);
    vec2 d = vec2(-0.45, 0.22);
    float cone = max(max(Edge(p, a, b), Edge(p, b, c)), max(Edge(p, c, d), Edge(p, d, a)));
    // The waves open to the right: their arcs' axis turns from +y to +x.
    vec2 q = p - vec2(-0.05, 0.0);
    q = vec2(-q.y, q.x);
    float waves = min(Arc(q, 0.75, 0.38, 0.07), Arc(q, 0.75, 0.68, 0.07));
    return min(min(box, cone), waves);
}

float Spinner(vec2 p) {
    return Arc(p, 0.75 * kPi, 0.8, 0.13);
}

float Settings(vec2 p) {
    const float sector = 2.0 * kPi / 8.0;
    float a = mod(atan(p.y, p.x) + 0.5 * sector, sector) - 0.5 * sector;
    vec2 q = length(p) * vec2(cos(a), sin(a));
    float tooth = RoundBox(q - vec2(0.74, 0.0), vec2(0.2, 0.14), 0.04);
    float wheel = length(p) - 0.62;
    return max(min(wheel, tooth), 0.26 - length(p));
}

float Close(vec2 p) {
    return min(Segment(p, vec2(-0.62, -0.62), vec2(0.62, 0.62), 0.13),
               Segment(p, vec2(-0.62, 0.62), vec2(0.62, -0.62), 0.13));
}

float Magnifier(vec2 p) {
    float lens = abs(length(p - vec2(-0.18, 0.18)) - 0.46) - 0.13;
    float handle = Segment(p, vec2(0.2, -0.2), vec2(0.72, -0.72), 0.16);
    return min(lens, handle);
}

float Hourglass(vec2 p) {
    float plates = RoundBox(vec2(p.x, abs(p.y) - 0.8), vec2(0.6, 0.09), 0.04);
    // Each bulb narrows to a neck at the centre; the upper one is a frame, the lower one holds the
    // sand that has run through.
    vec2 q = vec2(abs(p.x), abs(p.y));
    float bulbs = max(Edge(q, vec2(0.08, 0.0), vec2(0.48, 0.72)), q.y - 0.72);
    float inner = max(Edge(q, vec2(0.0, 0.16), vec2(0.26, 0.62)), q.y - 0.6);
    float glass = max(bulbs, -inner);
    float sand = max(max(Edge(q, vec2(0.0, 0.16), vec2(0.26, 0.62)), abs(p.y + 0.42) - 0.22), p.y);
    return min(min(plates, glass), sand);
}

float Hand(vec2 p) {
    float palm = RoundBox(p - vec2(0.04, -0.3), vec2(0.4, 0.38), 0.16);
    float fingers = min(min(Segment(p, vec2(-0.28, -0.1), vec2(-0.3, 0.5), 0.1),
                            Segment(p, vec2(-0.06, -0.1), vec2(-0.06, 0.72), 0.1)),
                        min(Segment(p, vec2(0.16, -0.1), vec2(0.18, 0.66), 0.1),
                            Segment(p, vec2(0.36, -0.1), vec2(0.4, 0.44), 0.09)));
    float thumb = Segment(p, vec2(-0.3, -0.42), vec2(-0.74, 0.02), 0.11);
    return min(min(palm, fingers), thumb);
}

float Check(vec2 p) {
    return min(Segment(p, vec2(-0.62, 0.02), vec2(-0.18, -0.48), 0.15),
               Segment(p, vec2(-0.18, -0.48), vec2(0.68, 0.56), 0.15));
}

float Icon(int id, vec2 p) {
    if (id == 0) return Pause(p);
    if (id == 1) return Play(p);
    if (id == 2) return Retry(p);
    if (id == 3) return Home(p);
    if (id == 4) return Arrow(p);
    if (id == 5) return Gem(p);
    if (id == 6) return Star(p);
    if (id == 7) return Lock(p);
    if (id == 8) return Volume(p);
    if (id == 9) return Spinner(p);
    if (id == 10) return Settings(p);
    if (id == 12) return Magnifier(p);
    if (id == 13) return Hourglass(p);
    if (id == 14) return Hand(p);
    if (id == 15) return Check(p);
    return Close(p);
}

void main() {
#if UI_KIND == 0
    float coverage = texture(uAtlas, vLocal).r;
#else
#if UI_KIND == 1
    float d = RoundBox(vLocal, vShape.yz, vShape.w);
#elif UI_KIND == 2
    float halfWidth = 0.5 * vShape.z;
    float d = Arc(vLocal, vShape.w, vShape.y - halfWidth, halfWidth);
#else
    float d = Icon(UI_ICON, vLocal);
#endif
    float ramp = max(fwidth(d), 1e-5);
    float coverage = clamp(0.5 - d / ramp, 0.0, 1.0);
#endif
    fragColor = vec4(vColor.rgb, vColor.a * coverage);
}
)";

// Uses the same pixel mapping as the quads' vertex shader, so a rectangle given in the same pixel
// coordinates covers exactly the same pixels. Position is the only attribute, at location 0, and
// there are no outputs because the fragment side finds its texel without texture coordinates.
constexpr const char* kLayerVertexBody = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;

void main() {
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The picture has the screen's size, so a pixel reads its own texel.
constexpr const char* kLayerFragmentBody = R"(
uniform sampler2D uLayer;
layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0);
}
)";

}  // namespace

// Pairs with UiLayerFragmentShaderSource. It needs uScreen set to the size of the framebuffer in
// pixels; a zero size would divide by zero.
std::string UiLayerVertexShaderSource(bool es) {
    return Header(es) + kLayerVertexBody;
}

// A fragment centre such as (10.5, 3.5) is truncated to texel (10, 3), so filtering and wrapping
// play no part. The result is undefined outside the texture, so the picture must be at least as
// large as the area drawn. The texel goes out unchanged with its colour already multiplied by
// alpha, so blending must use a source factor of one; multiplying by alpha again would darken soft
// edges.
std::string UiLayerFragmentShaderSource(bool es) {
    return Header(es) + kLayerFragmentBody;
}

// One vertex source serves every fragment variant, since the meaning of vLocal and vShape is
// settled only in the fragment shader: atlas coordinates for glyphs, an offset from the centre for
// the shapes.
std::string UiVertexShaderSource(bool es) {
    return Header(es) + kVertexBody;
}

// The numeric values of QuadKind are part of the contract with the GLSL: 0 samples the atlas, 1 is
// a box, 2 a ring, and any other value an icon. A box reads its half size from vShape.yz and its
// corner radius from w. A ring reads its outer radius from y, its width from z and its half angle
// from w: radius 20 and width 4 give a centre line at 18 and a band from 16 to 20. Reordering the
// enum or the icon numbers without changing the shader would draw the wrong shape. An icon number
// without its own test, such as 11, draws Close.
std::string UiFragmentShaderSource(bool es, QuadKind kind, int icon) {
    // Each variant is compiled with its kind and icon fixed, so the compiler folds the choice
    // away: a software rasteriser runs every branch of a varying choice for every pixel.
    std::string defines = "#define UI_KIND " + std::to_string(static_cast<int>(kind)) +
                          "\n#define UI_ICON " + std::to_string(icon) + "\n";
    // The defines must follow the version line yet precede the body, whose preprocessor tests read
    // them. Kind 3 with icon 9 thus becomes Icon(9, vLocal), a spinner; for kinds 0 to 2 the icon
    // number is never read. Shapes turn distance into coverage by its change per pixel, so edges
    // stay one pixel soft at any size: on an icon 40 pixels wide a pixel is 0.05 units, and a
    // distance of 0.0125 outside gives 0.5 - 0.25 = 0.25. The colour is not multiplied by alpha,
    // unlike in the layer shader, so the two need different blend factors.
    return Header(es) + defines + kFragmentBody;
}

}  // namespace engine
