// Procedural mesh generators.
//
// Sections: shared helpers · primitives · lathe and extrusion · seeded props.
//
// Seams and poles are built so that vertices meant to coincide have bit-identical positions
// (angles come from one table that is exact at the quarter turns), which keeps the solids closed
// when vertices are welded by position.

#include "platform/engine/render/mesh/MeshBuilder.h"

#include "platform/engine/render/mesh/SeededRandom.h"

#include "platform/engine/core/Log.h"

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
namespace {

// ---- shared helpers ------------------------------------------------------------------------

constexpr float kTwoPi = 6.28318530717958647f;
constexpr float kHalfPi = 1.57079632679489662f;
constexpr int kMaxSegments = 4096;

MeshData Refuse(std::string_view generator, std::string_view problem) {
    ErrorLog::Write(fmt::format("MeshBuilder::{}: {}; no mesh was made", generator, problem));
    return {};
}

bool Positive(float value) {
    return std::isfinite(value) && value > 0.0f;
}

/// Cosine and sine of `step` / `steps` of a full turn; exact at the quarter turns.
glm::vec2 CosSin(int step, int steps) {
    int s = ((step % steps) + steps) % steps;
    if ((4 * s) % steps == 0) {
        static constexpr glm::vec2 kQuarters[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        return kQuarters[4 * s / steps];
    }
    float angle = kTwoPi * static_cast<float>(s) / static_cast<float>(steps);
    return {std::cos(angle), std::sin(angle)};
}

uint32_t AddVertex(MeshData& mesh, const glm::vec3& position, const glm::vec3& normal,
                   const glm::vec2& uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<uint32_t>(mesh.positions.size() - 1);
}

/// Adds triangle (a, b, c), or (a, c, b) with `flip`; a triangle with two corners at one
/// position (next to a pole) has no area and is left out.
void AddTriangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c, bool flip = false) {
    if (flip) std::swap(b, c);
    const auto& p = mesh.positions;
    if (p[a] == p[b] || p[b] == p[c] || p[c] == p[a]) return;
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

/// Triangles over (rows + 1) × (cols + 1) vertices stored row by row from `base`. The faces look
/// along cross(next row − row, next column − column), or the opposite way with `flip`.
void AddGrid(MeshData& mesh, uint32_t base, int rows, int cols, bool flip) {
    const auto stride = static_cast<uint32_t>(cols + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            uint32_t q0 = base + static_cast<uint32_t>(r) * stride + static_cast<uint32_t>(c);
            uint32_t q1 = q0 + 1, q3 = q0 + stride, q2 = q3 + 1;
            AddTriangle(mesh, q0, q1, q2, flip);
            AddTriangle(mesh, q0, q2, q3, flip);
        }
    }
}

/// A flat disc at height `y` facing +Y (`up`) or -Y.
void AddDisc(MeshData& mesh, float y, float radius, int segments, bool up) {
    glm::vec3 normal(0.0f, up ? 1.0f : -1.0f, 0.0f);
    uint32_t centre = AddVertex(mesh, {0.0f, y, 0.0f}, normal, {0.5f, 0.5f});
    for (int j = 0; j < segments; ++j) {
        glm::vec2 cs = CosSin(j, segments);
        AddVertex(mesh, {radius * cs.x, y, radius * cs.y}, normal, 0.5f + 0.5f * cs);
    }
    for (int j = 0; j < segments; ++j) {
        uint32_t a = centre + 1 + static_cast<uint32_t>(j);
        uint32_t b = centre + 1 + static_cast<uint32_t>((j + 1) % segments);
        AddTriangle(mesh, centre, a, b, !up);
    }
}

MeshData Finish(MeshData mesh) {
    mesh.RecomputeBounds();
    return mesh;
}

/// The same props for a seed on every platform.
class PropRandom : public SeededRandom {
public:
    explicit PropRandom(uint32_t seed) : SeededRandom(seed, 0xA0761D6478BD642Full) {}
};

uint32_t Hash(int x, int y, int z, uint32_t seed) {
    uint32_t h = seed * 0x9E3779B1u;
    h ^= static_cast<uint32_t>(x) * 0x85EBCA6Bu;
    h ^= static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= static_cast<uint32_t>(z) * 0x27D4EB2Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return h;
}

float Fade(float t) {
    return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f);
}

/// Value noise in 0..1 with smooth (quintic) blending between lattice points.
float ValueNoise(const glm::vec3& p, uint32_t seed) {
    glm::vec3 cell = glm::floor(p);
    glm::vec3 f = p - cell;
    int x = static_cast<int>(cell.x), y = static_cast<int>(cell.y), z = static_cast<int>(cell.z);
    auto at = [&](int dx, int dy, int dz) {
        return static_cast<float>(Hash(x + dx, y + dy, z + dz, seed) >> 8) * (1.0f / 16777216.0f);
    };
    float u = Fade(f.x), v = Fade(f.y), w = Fade(f.z);
    float x00 = glm::mix(at(0, 0, 0), at(1, 0, 0), u), x10 = glm::mix(at(0, 1, 0), at(1, 1, 0), u);
    float x01 = glm::mix(at(0, 0, 1), at(1, 0, 1), u), x11 = glm::mix(at(0, 1, 1), at(1, 1, 1), u);
    return glm::mix(glm::mix(x00, x10, v), glm::mix(x01, x11, v), w);
}

/// Fractal sum of value noise, normalised to 0..1.
float Fbm(const glm::vec3& p, uint32_t seed, int octaves) {
    float sum = 0.0f, weight = 0.0f, amplitude = 1.0f, frequency = 1.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amplitude * ValueNoise(p * frequency, seed + static_cast<uint32_t>(o) * 101u);
        weight += amplitude;
        amplitude *= 0.5f;
        frequency *= 2.0f;
    }
    return sum / weight;
}

/// Turns a mesh built along Y to run along `axis` (a rotation, so winding is kept).
void TurnToAxis(MeshData& mesh, MeshAxis axis) {
    auto turn = [axis](glm::vec3 v) {
        if (axis == MeshAxis::X) return glm::vec3(v.y, -v.x, v.z);
        if (axis == MeshAxis::Z) return glm::vec3(v.x, -v.z, v.y);
        return v;
    };
    for (glm::vec3& p : mesh.positions) p = turn(p);
    for (glm::vec3& n : mesh.normals) n = turn(n);
}

}  // namespace

// ---- primitives ----------------------------------------------------------------------------

MeshData MeshBuilder::Box(const glm::vec3& size) {
    if (!Positive(size.x) || !Positive(size.y) || !Positive(size.z))
        return Refuse("Box",
                      fmt::format("size ({}, {}, {}) must be positive", size.x, size.y, size.z));
    struct Face {
        glm::vec3 normal, rowAxis, colAxis;
    };
    // Each face's rows and columns are chosen so that cross(rowAxis, colAxis) == normal.
    static constexpr Face kFaces[] = {
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
    };
    glm::vec3 half = size * 0.5f;
    MeshData mesh;
    for (const Face& face : kFaces) {
        auto base = static_cast<uint32_t>(mesh.positions.size());
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 2; ++c) {
                glm::vec3 p = (face.normal + float(2 * r - 1) * face.rowAxis +
                               float(2 * c - 1) * face.colAxis) *
                              half;
                AddVertex(mesh, p, face.normal, {float(c), float(r)});
            }
        }
        AddGrid(mesh, base, 1, 1, false);
    }
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Sphere(float radius, int segments, int rings) {
    if (!Positive(radius))
        return Refuse("Sphere", fmt::format("radius {} must be positive", radius));
    if (segments < 3 || rings < 2 || segments > kMaxSegments || rings > kMaxSegments)
        return Refuse("Sphere", fmt::format("needs 3..{} segments and 2..{} rings (got {} and {})",
                                            kMaxSegments, kMaxSegments, segments, rings));
    MeshData mesh;
    // Rows run from the top pole down; columns run around from +X towards +Z.
    for (int i = 0; i <= rings; ++i) {
        glm::vec2 phi = CosSin(i, 2 * rings);
        for (int j = 0; j <= segments; ++j) {
            glm::vec2 theta = CosSin(j, segments);
            glm::vec3 n(phi.y * theta.x, phi.x, phi.y * theta.y);
            AddVertex(mesh, radius * n, n, {float(j) / segments, 1.0f - float(i) / rings});
        }
    }
    AddGrid(mesh, 0, rings, segments, true);
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Capsule(float radius, float height, MeshAxis axis, int segments) {
    if (!Positive(radius) || !Positive(height) || height < 2.0f * radius)
        return Refuse("Capsule",
                      fmt::format("needs radius > 0 and height >= 2 × radius (got radius "
                                  "{}, height {})",
                                  radius, height));
    if (segments < 4 || segments > kMaxSegments)
        return Refuse("Capsule",
                      fmt::format("needs 4..{} segments (got {})", kMaxSegments, segments));
    const int capRings = std::max(2, segments / 4);
    const float straight = height * 0.5f - radius;
    const float arc = kHalfPi * radius;
    const float length = 2.0f * arc + 2.0f * straight;
    MeshData mesh;
    // Top cap from the pole to its equator, then the bottom cap from its equator to the pole;
    // the band between the two equators is the straight part.
    for (int half = 0; half < 2; ++half) {
        for (int k = 0; k <= capRings; ++k) {
            glm::vec2 phi = CosSin(half * capRings + k, 4 * capRings);
            float centreY = half == 0 ? straight : -straight;
            float travelled = arc * float(k) / capRings + float(half) * (arc + 2.0f * straight);
            for (int j = 0; j <= segments; ++j) {
                glm::vec2 theta = CosSin(j, segments);
                glm::vec3 n(phi.y * theta.x, phi.x, phi.y * theta.y);
                glm::vec3 p = radius * n + glm::vec3(0.0f, centreY, 0.0f);
                AddVertex(mesh, p, n, {float(j) / segments, 1.0f - travelled / length});
            }
        }
    }
    AddGrid(mesh, 0, 2 * capRings + 1, segments, true);
    TurnToAxis(mesh, axis);
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Cylinder(float radius, float height, int segments, bool capped) {
    if (!Positive(radius) || !Positive(height))
        return Refuse("Cylinder",
                      fmt::format("radius {} and height {} must be positive", radius, height));
    if (segments < 3 || segments > kMaxSegments)
        return Refuse("Cylinder",
                      fmt::format("needs 3..{} segments (got {})", kMaxSegments, segments));
    MeshData mesh;
    for (int row = 0; row < 2; ++row) {
        float y = row == 0 ? height * 0.5f : -height * 0.5f;
        for (int j = 0; j <= segments; ++j) {
            glm::vec2 theta = CosSin(j, segments);
            glm::vec3 n(theta.x, 0.0f, theta.y);
            AddVertex(mesh, {radius * theta.x, y, radius * theta.y}, n,
                      {float(j) / segments, row == 0 ? 1.0f : 0.0f});
        }
    }
    AddGrid(mesh, 0, 1, segments, true);
    if (capped) {
        AddDisc(mesh, height * 0.5f, radius, segments, true);
        AddDisc(mesh, -height * 0.5f, radius, segments, false);
    }
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Cone(float radius, float height, int segments) {
    if (!Positive(radius) || !Positive(height))
        return Refuse("Cone",
                      fmt::format("radius {} and height {} must be positive", radius, height));
    if (segments < 3 || segments > kMaxSegments)
        return Refuse("Cone", fmt::format("needs 3..{} segments (got {})", kMaxSegments, segments));
    // The side normal leans up by the slope: perpendicular to the line from rim to apex.
    glm::vec2 slant = glm::normalize(glm::vec2(height, radius));
    MeshData mesh;
    for (int j = 0; j <= segments; ++j) {
        glm::vec2 theta = CosSin(j, segments);
        AddVertex(mesh, {radius * theta.x, -height * 0.5f, radius * theta.y},
                  {slant.x * theta.x, slant.y, slant.x * theta.y}, {float(j) / segments, 0.0f});
    }
    // One apex vertex per segment, with the normal of the segment's middle, so shading stays soft.
    auto apex = static_cast<uint32_t>(mesh.positions.size());
    for (int j = 0; j < segments; ++j) {
        glm::vec2 mid = CosSin(2 * j + 1, 2 * segments);
        AddVertex(mesh, {0.0f, height * 0.5f, 0.0f}, {slant.x * mid.x, slant.y, slant.x * mid.y},
                  {(float(j) + 0.5f) / segments, 1.0f});
    }
    for (int j = 0; j < segments; ++j) {
        auto u = static_cast<uint32_t>(j);
        AddTriangle(mesh, apex + u, u, u + 1);
    }
    AddDisc(mesh, -height * 0.5f, radius, segments, false);
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Plane(float width, float depth, int subdivisions) {
    if (!Positive(width) || !Positive(depth))
        return Refuse("Plane", fmt::format("width {} and depth {} must be positive", width, depth));
    if (subdivisions < 1 || subdivisions > kMaxSegments)
        return Refuse("Plane",
                      fmt::format("needs 1..{} subdivisions (got {})", kMaxSegments, subdivisions));
    MeshData mesh;
    for (int r = 0; r <= subdivisions; ++r) {
        float v = float(r) / subdivisions;
        for (int c = 0; c <= subdivisions; ++c) {
            float u = float(c) / subdivisions;
            AddVertex(mesh, {(u - 0.5f) * width, 0.0f, (v - 0.5f) * depth}, {0, 1, 0}, {u, v});
        }
    }
    // Rows step along +Z and columns along +X: cross(+Z, +X) is +Y.
    AddGrid(mesh, 0, subdivisions, subdivisions, false);
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Ring(float innerRadius, float outerRadius, int segments) {
    if (!Positive(outerRadius) || !std::isfinite(innerRadius) || innerRadius < 0.0f ||
        innerRadius >= outerRadius)
        return Refuse("Ring", fmt::format("needs 0 <= inner radius {} < outer radius {}",
                                          innerRadius, outerRadius));
    if (segments < 3 || segments > kMaxSegments)
        return Refuse("Ring", fmt::format("needs 3..{} segments (got {})", kMaxSegments, segments));
    MeshData mesh;
    const glm::vec3 normal{0, 0, 1};
    const float uvInner = 0.5f * innerRadius / outerRadius;
    for (int j = 0; j < segments; ++j) {
        const glm::vec2 cs = CosSin(j, segments);
        AddVertex(mesh, {innerRadius * cs.x, innerRadius * cs.y, 0.0f}, normal,
                  0.5f + uvInner * cs);
        AddVertex(mesh, {outerRadius * cs.x, outerRadius * cs.y, 0.0f}, normal, 0.5f + 0.5f * cs);
    }
    for (int j = 0; j < segments; ++j) {
        const uint32_t a = 2 * j, b = a + 1;
        const uint32_t c = 2 * ((j + 1) % segments), d = c + 1;
        // Seen from +Z the angle runs counter-clockwise, so (a, b, d) winds clockwise there: the
        // winding rule's front face towards +Z.
        mesh.indices.insert(mesh.indices.end(), {a, d, b});
        // A disc's inner corners all sit on the centre: that half would have no area.
        if (innerRadius > 0.0f) mesh.indices.insert(mesh.indices.end(), {a, c, d});
    }
    return Finish(std::move(mesh));
}

// ---- lathe and extrusion -------------------------------------------------------------------

namespace {

/// A lathe profile made ready: points in order with the outside on the right of travel.
struct LatheProfile {
    std::vector<glm::vec2> points;  ///< (radius, y), metres
    bool loop = false;              ///< last point joins the first (a ring)

    std::size_t SegmentCount() const { return loop ? points.size() : points.size() - 1; }
    glm::vec2 Point(std::size_t i) const { return points[i % points.size()]; }

    /// Outward normal of segment s in the (radius, y) plane.
    glm::vec2 SegmentNormal(std::size_t s) const {
        glm::vec2 d = Point(s + 1) - Point(s);
        return glm::normalize(glm::vec2(d.y, -d.x));
    }

    /// Normal at point p for the band of segment s: shared across a gentle corner, the
    /// segment's own across a sharp one.
    glm::vec2 NormalAt(std::size_t p, std::size_t s) const {
        bool interior = loop || (p > 0 && p + 1 < points.size());
        if (!interior) return SegmentNormal(s);
        std::size_t before = (p + points.size() - 1) % points.size();
        glm::vec2 a = SegmentNormal(before), b = SegmentNormal(p % points.size());
        return glm::dot(a, b) > kSmoothCorner ? glm::normalize(a + b) : SegmentNormal(s);
    }

    static constexpr float kSmoothCorner = 0.8660254f;  // cos 30°
};

double ProfileArea(const std::vector<glm::vec2>& points) {
    double sum = 0.0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const glm::vec2& p = points[i];
        const glm::vec2& q = points[(i + 1) % points.size()];
        sum += double(p.x) * q.y - double(q.x) * p.y;
    }
    return sum * 0.5;
}

std::optional<LatheProfile> PrepareProfile(std::span<const glm::vec2> profile,
                                           std::string& problem) {
    LatheProfile out;
    for (const glm::vec2& p : profile) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || p.x < 0.0f) {
            problem = fmt::format("profile point ({}, {}) needs a finite radius >= 0", p.x, p.y);
            return std::nullopt;
        }
        // Repeated points make zero-length segments without a direction; drop them.
        if (out.points.empty() || out.points.back() != p) out.points.push_back(p);
    }
    out.loop = out.points.size() > 3 && out.points.front() == out.points.back();
    if (out.loop) out.points.pop_back();
    // The area closes an open profile along the axis; it tells which way round the points run.
    std::vector<glm::vec2> closed = out.points;
    if (!out.loop) {
        closed.push_back({0.0f, out.points.back().y});
        closed.push_back({0.0f, out.points.front().y});
    }
    double area = out.points.size() >= 2 ? ProfileArea(closed) : 0.0;
    if (std::abs(area) <= 1e-12) {
        problem = fmt::format("profile of {} points encloses no area", profile.size());
        return std::nullopt;
    }
    if (area < 0.0) std::reverse(out.points.begin(), out.points.end());
    return out;
}

/// A ring of vertices at profile point p with the given 2D normal; returns its first index.
uint32_t AddLatheRow(MeshData& mesh, glm::vec2 point, glm::vec2 normal, float v, int segments) {
    auto first = static_cast<uint32_t>(mesh.positions.size());
    for (int j = 0; j <= segments; ++j) {
        glm::vec2 theta = CosSin(j, segments);
        AddVertex(mesh, {point.x * theta.x, point.y, point.x * theta.y},
                  {normal.x * theta.x, normal.y, normal.x * theta.y}, {float(j) / segments, v});
    }
    return first;
}

void AddBand(MeshData& mesh, uint32_t lower, uint32_t upper, int segments) {
    for (int j = 0; j < segments; ++j) {
        auto u = static_cast<uint32_t>(j);
        // The band steps along the profile, then around: cross of the two is outward.
        AddTriangle(mesh, lower + u, lower + u + 1, upper + u + 1);
        AddTriangle(mesh, lower + u, upper + u + 1, upper + u);
    }
}

}  // namespace

MeshData MeshBuilder::Lathe(std::span<const glm::vec2> profile, int segments) {
    if (segments < 3 || segments > kMaxSegments)
        return Refuse("Lathe",
                      fmt::format("needs 3..{} segments (got {})", kMaxSegments, segments));
    std::string problem;
    std::optional<LatheProfile> prepared = PrepareProfile(profile, problem);
    if (!prepared) return Refuse("Lathe", problem);
    const LatheProfile& shape = *prepared;
    std::vector<float> travelled{0.0f};
    for (std::size_t s = 0; s < shape.SegmentCount(); ++s)
        travelled.push_back(travelled.back() + glm::distance(shape.Point(s), shape.Point(s + 1)));
    MeshData mesh;
    uint32_t previousUpper = 0;
    for (std::size_t s = 0; s < shape.SegmentCount(); ++s) {
        glm::vec2 lowerNormal = shape.NormalAt(s, s);
        // Across a smoothed corner the band below already made this row, normal included.
        bool shared = s > 0 && lowerNormal == shape.NormalAt(s, s - 1);
        uint32_t lower = shared ? previousUpper
                                : AddLatheRow(mesh, shape.Point(s), lowerNormal,
                                              travelled[s] / travelled.back(), segments);
        uint32_t upper = AddLatheRow(mesh, shape.Point(s + 1), shape.NormalAt(s + 1, s),
                                     travelled[s + 1] / travelled.back(), segments);
        AddBand(mesh, lower, upper, segments);
        previousUpper = upper;
    }
    if (!shape.loop && shape.points.front().x > 0.0f)
        AddDisc(mesh, shape.points.front().y, shape.points.front().x, segments, false);
    if (!shape.loop && shape.points.back().x > 0.0f)
        AddDisc(mesh, shape.points.back().y, shape.points.back().x, segments, true);
    return Finish(std::move(mesh));
}

MeshData MeshBuilder::Extrude(std::span<const glm::vec2> outline, float depth) {
    if (!Positive(depth)) return Refuse("Extrude", fmt::format("depth {} must be positive", depth));
    std::vector<glm::vec2> points;
    for (const glm::vec2& p : outline) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            return Refuse("Extrude", "outline points must be finite");
        if (points.empty() || points.back() != p) points.push_back(p);
    }
    if (points.size() > 1 && points.front() == points.back()) points.pop_back();
    double area = points.size() >= 3 ? ProfileArea(points) : 0.0;
    if (std::abs(area) <= 1e-12)
        return Refuse("Extrude",
                      fmt::format("outline of {} points encloses no area", outline.size()));
    if (area < 0.0) std::reverse(points.begin(), points.end());
    std::vector<uint32_t> triangles = TriangulatePolygon(std::span(&points, 1));
    const float front = -depth * 0.5f, back = depth * 0.5f;
    const auto count = static_cast<uint32_t>(points.size());
    MeshData mesh;
    for (const glm::vec2& p : points) AddVertex(mesh, {p, front}, {0, 0, -1}, p);
    for (const glm::vec2& p : points) AddVertex(mesh, {p, back}, {0, 0, 1}, p);
    // Counter-clockwise in XY faces -Z by our winding: the front as given, the back reversed.
    for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
        AddTriangle(mesh, triangles[t], triangles[t + 1], triangles[t + 2]);
        AddTriangle(mesh, count + triangles[t], count + triangles[t + 2], count + triangles[t + 1]);
    }
    float perimeter = 0.0f;
    for (uint32_t i = 0; i < count; ++i) {
        glm::vec2 a = points[i], b = points[(i + 1) % count];
        float length = glm::distance(a, b);
        // The outline runs counter-clockwise, so the outside is on the right of travel.
        glm::vec3 n(glm::normalize(glm::vec2(b.y - a.y, a.x - b.x)), 0.0f);
        uint32_t a0 = AddVertex(mesh, {a, front}, n, {perimeter, 0.0f});
        uint32_t b0 = AddVertex(mesh, {b, front}, n, {perimeter + length, 0.0f});
        uint32_t b1 = AddVertex(mesh, {b, back}, n, {perimeter + length, depth});
        uint32_t a1 = AddVertex(mesh, {a, back}, n, {perimeter, depth});
        AddTriangle(mesh, a0, a1, b1);
        AddTriangle(mesh, a0, b1, b0);
        perimeter += length;
    }
    return Finish(std::move(mesh));
}

// ---- seeded props --------------------------------------------------------------------------

namespace {

void Paint(MeshData& mesh, const glm::vec4& color) {
    mesh.colors.assign(mesh.positions.size(), color);
}

glm::vec4 Shade(PropRandom& random, glm::vec3 base, float spread) {
    float light = random.Range(1.0f - spread, 1.0f + spread);
    glm::vec3 tint(random.Range(-0.03f, 0.03f), random.Range(-0.03f, 0.03f), 0.0f);
    return {glm::clamp(base * light + tint, 0.0f, 1.0f), 1.0f};
}

}  // namespace

MeshData MeshBuilder::Tree(float height, uint32_t seed) {
    if (!Positive(height)) return Refuse("Tree", fmt::format("height {} must be positive", height));
    PropRandom random(seed);
    const float trunkHeight = height * random.Range(0.45f, 0.55f);
    const float trunkRadius = height * random.Range(0.035f, 0.05f);
    const float crownRadius = height * random.Range(0.22f, 0.28f);
    MeshData tree = Cylinder(trunkRadius, trunkHeight, 8, true);
    Paint(tree, Shade(random, {0.42f, 0.29f, 0.18f}, 0.1f));
    tree.ApplyTransform(glm::translate(glm::mat4(1.0f), {0.0f, trunkHeight * 0.5f, 0.0f}));
    // The crown's top pole sits exactly at `height`; the smaller blobs stay below it.
    const int blobs = 3 + random.Below(3);
    for (int b = 0; b < blobs; ++b) {
        float radius = b == 0 ? crownRadius : crownRadius * random.Range(0.6f, 0.85f);
        glm::vec3 centre(0.0f, height - radius, 0.0f);
        if (b > 0) {
            float angle = random.Range(0.0f, kTwoPi),
                  reach = crownRadius * random.Range(0.45f, 0.8f);
            centre = {reach * std::cos(angle), random.Range(trunkHeight, height - crownRadius),
                      reach * std::sin(angle)};
            centre.y = std::min(centre.y, height - radius);
        }
        MeshData blob = Sphere(radius, 10, 7);
        blob.MakeFlat();
        Paint(blob, Shade(random, {0.25f, 0.5f, 0.2f}, 0.15f));
        tree.Append(blob, glm::translate(glm::mat4(1.0f), centre));
    }
    return tree;
}

MeshData MeshBuilder::Rock(float radius, uint32_t seed) {
    if (!Positive(radius)) return Refuse("Rock", fmt::format("radius {} must be positive", radius));
    PropRandom random(seed);
    MeshData rock = Sphere(1.0f, 14, 10);
    glm::vec3 squash(random.Range(0.85f, 1.0f), random.Range(0.55f, 0.85f),
                     random.Range(0.85f, 1.0f));
    glm::vec3 offset(random.Range(0.0f, 64.0f), random.Range(0.0f, 64.0f),
                     random.Range(0.0f, 64.0f));
    // A few split faces: points beyond a plane are pushed back onto it, which leaves flat facets.
    glm::vec3 splitNormals[3];
    float splitOffsets[3];
    for (int k = 0; k < 3; ++k) {
        glm::vec3 n(random.Range(-1.0f, 1.0f), random.Range(-0.6f, 1.0f),
                    random.Range(-1.0f, 1.0f));
        splitNormals[k] = glm::length(n) > 1e-3f ? glm::normalize(n) : glm::vec3(0, 1, 0);
        splitOffsets[k] = random.Range(0.6f, 0.85f);
    }
    // Every step only pulls points inwards, so the rock never pokes out of the sphere of `radius`.
    for (glm::vec3& p : rock.positions) {
        float bump = glm::clamp((Fbm(p * 1.3f + offset, seed, 3) - 0.5f) * 2.2f + 0.5f, 0.0f, 1.0f);
        p *= 0.68f + 0.32f * bump;
        for (int k = 0; k < 3; ++k) {
            float beyond = glm::dot(p, splitNormals[k]) - splitOffsets[k];
            if (beyond > 0.0f) p -= beyond * splitNormals[k];
        }
        p *= radius * squash;
    }
    rock.MakeFlat();
    rock.RecomputeBounds();
    return rock;
}

MeshData MeshBuilder::GroundPatch(float width, float depth, int subdivisions, float bumpHeight,
                                  uint32_t seed) {
    if (!std::isfinite(bumpHeight) || bumpHeight < 0.0f)
        return Refuse("GroundPatch", fmt::format("bump height {} must be 0 or more", bumpHeight));
    MeshData ground = Plane(width, depth, subdivisions);
    if (ground.Empty()) return ground;
    glm::vec3 offset(float(seed % 1024u) * 0.37f, 0.0f, float(seed / 1024u % 1024u) * 0.61f);
    constexpr float kHillMetres = 6.0f;
    constexpr float kTileMetres = 2.0f;
    for (std::size_t i = 0; i < ground.positions.size(); ++i) {
        glm::vec3& p = ground.positions[i];
        float hills = Fbm(glm::vec3(p.x, 0.0f, p.z) / kHillMetres + offset, seed, 3);
        p.y = bumpHeight * (2.0f * hills - 1.0f);
        ground.uvs[i] = glm::vec2(p.x, p.z) / kTileMetres;
    }
    ground.ComputeSmoothNormals();
    return Finish(std::move(ground));
}

}  // namespace engine
