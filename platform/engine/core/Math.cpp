/*
 * Converts between Euler degrees and quaternions, builds look rotations, and supplies clamped
 * interpolation, stepping and random numbers. The two Euler conversions are a pair: the matrix
 * elements read back in one hold only for the multiplication order in the other. Random draws
 * share one generator, so each draw shifts the values that later callers get.
 */
#include "platform/engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

Quat EulerToQuat(const Vec3& degrees) {
    const Vec3 r = degrees * kDeg2Rad;
    const Quat qx = glm::angleAxis(r.x, axes::kRight);
    const Quat qy = glm::angleAxis(r.y, axes::kUp);
    const Quat qz = glm::angleAxis(r.z, axes::kForward);
    return qy * qx * qz;
}

namespace {
float Wrap360(float deg) {
    // fmod keeps the sign: -90 stays -90 and then becomes 270, while 725 becomes 5.
    float w = std::fmod(deg, 360.0f);
    if (w < 0) w += 360.0f;
    // Round-off can leave 360 itself.
    if (w >= 360.0f) w -= 360.0f;
    return w;
}
}  // namespace

Vec3 QuatToEuler(const Quat& qIn) {
    const Quat q = glm::normalize(qIn);
    // Rotation matrix of q = Ry * Rx * Rz; read the angles back from its elements.
    const glm::mat3 m = glm::mat3_cast(q);
    // m[col][row]. Row 1, column 2 is -sin(x).
    const float sx = -m[2][1];
    float x, y, z;
    // Near pitch ±90° the elements given to atan2 in this branch shrink with cos(x) and would be
    // mostly round-off.
    if (std::abs(sx) < 0.9999995f) {
        // asin yields -90° to 90°, so a pitch of 120° reads back as 60° with yaw and roll each
        // turned by 180°.
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: pitch ±90°, fold the roll into the yaw.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Euler (90, 50, 20) comes back as (90, 30, 0), the same rotation: at +90° yaw minus roll
        // is kept, at -90° their sum.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(x * kRad2Deg), Wrap360(y * kRad2Deg), Wrap360(z * kRad2Deg)};
}

Quat LookRotation(const Vec3& direction, const Vec3& up) {
    const float len = glm::length(direction);
    if (len < 1e-12f) return Quat(1, 0, 0, 0);
    const Vec3 f = direction / len;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along `up`: any right axis works, keep it stable.
        r = glm::cross(std::abs(f.y) < 0.99f ? axes::kUp : axes::kForward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat Slerp(const Quat& a, const Quat& b, float t) {
    return glm::slerp(a, b, Clamp01(t));
}

float Clamp(float value, float lo, float hi) {
    return std::min(std::max(value, lo), hi);
}
int Clamp(int value, int lo, int hi) {
    return std::min(std::max(value, lo), hi);
}
float Clamp01(float value) {
    return Clamp(value, 0.0f, 1.0f);
}
float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
Vec3 Lerp(const Vec3& a, const Vec3& b, float t) {
    return a + (b - a) * Clamp01(t);
}

float MoveTowards(float current, float target, float maxDelta) {
    // Returns the target itself on the last step, so callers can compare for equality: going from
    // 0 to 10 by 3 gives 3, 6, 9, 10.
    if (std::abs(target - current) <= maxDelta) return target;
    return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
    const Vec3 d = target - current;
    const float dist = glm::length(d);
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
}

std::mt19937_64& Random::Generator() {
    static std::mt19937_64 generator(kDefaultSeed);
    return generator;
}

void Random::Seed(uint64_t seed) {
    Generator().seed(seed);
}

float Random::Range(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    // 24 random bits give every float step of [0, 1] with both ends reachable.
    const uint64_t bits = Generator()() >> 40;
    const float t = static_cast<float>(bits) / static_cast<float>((1u << 24) - 1);
    return lo + (hi - lo) * t;
}

float Random::Value() {
    return Range(0.0f, 1.0f);
}

int Random::Range(int lo, int hi) {
    // No number is drawn here, so equal bounds leave the sequence where it was, unlike in the
    // float overload.
    if (lo == hi) return lo;
    if (lo < hi) {
        std::uniform_int_distribution<int> d(lo, hi - 1);
        return d(Generator());
    }
    // Range(3, 0) draws from 1 to 3, whereas Range(0, 3) draws from 0 to 2.
    std::uniform_int_distribution<int> d(hi + 1, lo);
    return d(Generator());
}

}  // namespace engine
