#pragma once
// Vectors, rotations and the math helpers game code uses.
//
// World convention: left-handed, +X right, +Y up, +Z forward. Euler angles are degrees, applied
// about Z first, then X, then Y (so a yaw about Y turns the already pitched and rolled frame).
// Positive yaw turns +Z towards +X (to the right); positive pitch about X tips +Z downwards.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <cstdint>
#include <random>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

/// An RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    Vec4 ToVec4() const { return {r, g, b, a}; }
};

inline constexpr float kDeg2Rad = 0.017453292519943295f;
inline constexpr float kRad2Deg = 57.29577951308232f;

namespace axes {
inline constexpr Vec3 kRight{1, 0, 0};
inline constexpr Vec3 kUp{0, 1, 0};
inline constexpr Vec3 kForward{0, 0, 1};
}  // namespace axes

/// Rotation from Euler degrees, applied Z, then X, then Y.
Quat EulerToQuat(const Vec3& degrees);
/// Euler degrees of a rotation in the same convention, each in [0, 360).
Vec3 QuatToEuler(const Quat& q);
/// Rotation whose forward (+Z) points along `direction` and whose up leans to `up`.
/// A zero direction gives the identity; a direction parallel to `up` picks a stable up.
Quat LookRotation(const Vec3& direction, const Vec3& up = axes::kUp);
/// Spherical interpolation, factor clamped to 0..1.
Quat Slerp(const Quat& a, const Quat& b, float t);

float Clamp(float value, float lo, float hi);
int Clamp(int value, int lo, int hi);
float Clamp01(float value);
/// Linear interpolation with the factor clamped to 0..1.
float Lerp(float a, float b, float t);
Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
/// Moves `current` towards `target` by at most `maxDelta` (never past it).
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);

/// The one seeded random generator of the game (deterministic runs seed it).
class Random {
public:
    static void Seed(uint64_t seed);
    /// A float in the closed range [lo, hi].
    static float Range(float lo, float hi);
    /// An int in the half-open range [lo, hi); with lo > hi, a value in (hi, lo].
    /// Equal bounds return that bound.
    static int Range(int lo, int hi);
    /// A float in [0, 1].
    static float Value();
    static std::mt19937_64& Generator();

    static constexpr uint64_t kDefaultSeed = 20261222;
};

}  // namespace engine
