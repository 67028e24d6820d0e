/*
 * Converts a replay between its in-memory form and the bytes of its file, reads and writes those
 * bytes, and decides whether a replay belongs to this game and content. The file holds a signature
 * and format byte, the starting state, the frame count, the frame records and a checksum over all
 * before it. The encoders and decoders mirror each other field by field, so a change to one side
 * needs the same change on the other and a new format number. Decoding faults are thrown inside
 * DecodeReplay and leave it as a ReplayError.
 */
#include "app/ReplayFile.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/engine/core/JsonText.h"

namespace app {

namespace {

namespace q = engine::queued;

constexpr char kMagic[8] = {'A', 'T', 'R', 'E', 'P', 'L', 'A', 'Y'};
/// Raised whenever the bytes change meaning.
constexpr uint8_t kFormat = 1;

/// The largest screen side and frame step a replay may hold (as the command line allows).
constexpr int kMaxSide = 16384;
// In seconds. As nanoseconds this is 1e15, which a double still holds exactly and an int64_t holds
// with room to spare.
constexpr double kMaxDt = 1e6;
/// Pointer ids a replay may hold: the mouse and well beyond every script and finger id.
constexpr int kMaxPointerId = 1 << 16;

// Item tags of a frame record (0 ends it).
enum Tag : uint8_t {
    // These numbers are stored in the file. Inserting a tag in the middle renumbers those after
    // it, so that existing replays would be read as other items; kStepNs is 2 and kMouseButton 17
    // only through their position.
    kStep = 1,
    kStepNs,
    kScale,
    kScreenSize,
    kLook,
    kScene,
    kKey = 16,
    kMouseButton,
    kMouseMotion,
    kMouseWheel,
    kPointer,
    kFinger,
    kPadConnection,
    kPadButton,
    kPadAxis,
    kReleaseAll,
};

// The starting value and multiplier of the 64-bit FNV-1a hash, used for both the file's checksum
// and the content hash.
constexpr uint64_t kFnvOffset = 14695981039346656037ull;
constexpr uint64_t kFnvPrime = 1099511628211ull;

// Takes the running hash and returns it extended by `size` bytes, so data hashed in pieces gives
// the same result as in one go. A size of zero leaves the hash as it was.
uint64_t Fnv(uint64_t hash, const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) hash = (hash ^ p[i]) * kFnvPrime;
    return hash;
}

// Folds the sign into the lowest bit so that small negative numbers stay short as varints: 0, -1,
// 1, -2 become 0, 1, 2, 3. A plain cast would make -1 a ten-byte varint.
uint64_t ZigZag(int64_t v) {
    return (static_cast<uint64_t>(v) << 1) ^ static_cast<uint64_t>(v >> 63);
}
int64_t UnZigZag(uint64_t v) {
    return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
}

void Put8(uint8_t v, std::vector<uint8_t>& out) {
    out.push_back(v);
}
// Lowest byte first whatever the machine's own byte order: 0x1234 in two bytes is written as 0x34,
// 0x12. Reader::Fixed puts it together the same way.
void PutFixed(uint64_t v, int bytes, std::vector<uint8_t>& out) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Stores the bit pattern, not a rounded text, so the value read back is the same to the last bit.
void PutFloat(float f, std::vector<uint8_t>& out) {
    PutFixed(std::bit_cast<uint32_t>(f), 4, out);
}
void PutDouble(double d, std::vector<uint8_t>& out) {
    PutFixed(std::bit_cast<uint64_t>(d), 8, out);
}
void PutSigned(int64_t v, std::vector<uint8_t>& out) {
    EncodeVarint(ZigZag(v), out);
}
void PutString(const std::string& s, std::vector<uint8_t>& out) {
    EncodeVarint(s.size(), out);
    out.insert(out.end(), s.begin(), s.end());
}
void PutVec2(const engine::Vec2& v, std::vector<uint8_t>& out) {
    PutFloat(v.x, out);
    PutFloat(v.y, out);
}

/// Reads the bytes of a replay front to back; every read past the end, or of a value no
/// replay holds, stops with the reason.
class Reader {
public:
    // `end` may lie before the end of `bytes`: DecodeReplay passes the start of the checksum, so
    // no field can read into it. The reader keeps a reference, so the vector must outlive it.
    Reader(const std::vector<uint8_t>& bytes, size_t end) : bytes_(bytes), end_(end) {}

    struct Fault {
        std::string what;
    };

    size_t Left() const { return end_ - at_; }
    uint8_t U8() {
        Need(1);
        return bytes_[at_++];
    }
    uint64_t Fixed(int bytes) {
        Need(static_cast<size_t>(bytes));
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(bytes_[at_++]) << (8 * i);
        return v;
    }
    // Seven bits a byte, lowest group first, with the top bit set while more follow. Shifts run
    // from 0 to 63, so a tenth byte that still asks for another is a fault.
    uint64_t Varint() {
        uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            const uint8_t b = U8();
            v |= static_cast<uint64_t>(b & 0x7f) << shift;
            if (!(b & 0x80)) return v;
        }
        throw Fault{"a number runs on past 64 bits"};
    }
    int64_t Signed() { return UnZigZag(Varint()); }
    int Int(int low, int high, const char* what) {
        const int64_t v = Signed();
        if (v < low || v > high) throw Fault{fmt::format("{} {} is out of range", what, v)};
        return static_cast<int>(v);
    }
    float Float(const char* what) {
        const float f = std::bit_cast<float>(static_cast<uint32_t>(Fixed(4)));
        if (!std::isfinite(f)) throw Fault{fmt::format("{} is not a finite number", what)};
        return f;
    }
    double Double(const char* what) {
        const double d = std::bit_cast<double>(Fixed(8));
        if (!std::isfinite(d)) throw Fault{fmt::format("{} is not a finite number", what)};
        return d;
    }
    // x is read in a statement of its own, which fixes the order to the one PutVec2 writes.
    engine::Vec2 Vec2(const char* what) {
        const float x = Float(what);
        return {x, Float(what)};
    }
    bool Bool(const char* what) {
        const uint8_t b = U8();
        if (b > 1) throw Fault{fmt::format("{} is neither yes nor no", what)};
        return b == 1;
    }
    std::string String() {
        const uint64_t size = Varint();
        // Comparing with what is left, before any addition or allocation, keeps a huge length from
        // wrapping `at_ + size` or reserving memory for bytes that do not exist.
        if (size > Left()) throw Fault{"a text runs past the end"};
        std::string s(bytes_.begin() + static_cast<std::ptrdiff_t>(at_),
                      bytes_.begin() + static_cast<std::ptrdiff_t>(at_ + size));
        at_ += size;
        return s;
    }

private:
    // Called before `at_` moves, so `at_` stays at or below `end_` and the subtraction in Left()
    // cannot wrap below zero.
    void Need(size_t n) const {
        if (n > Left()) throw Fault{"it ends in the middle of a frame"};
    }
    const std::vector<uint8_t>& bytes_;
    size_t end_;
    size_t at_ = 0;
};

// Accepts values from `low` up to but not including `count`, so the cast below only sees numbers
// in that range. With 1 and 6, as for mouse buttons, 1 to 5 pass while 0 and 6 are faults.
template <typename E>
E Enum(Reader& r, int low, int count, const char* what) {
    const uint8_t v = r.U8();
    if (v < low || v >= count) throw Reader::Fault{fmt::format("{} {} is none", what, v)};
    return static_cast<E>(v);
}

engine::PointerPhase Phase(Reader& r) {
    return Enum<engine::PointerPhase>(r, 0, 3, "pointer phase");
}

}  // namespace

// Writes a tag byte, then the event's fields in the order DecodeEvent reads them. No length is
// stored, so a field added or moved on one side only would shift everything read after it.
void EncodeInputEvent(const q::Event& event, std::vector<uint8_t>& out) {
    std::visit(
        [&out](const auto& e) {
            using T = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<T, q::Key>) {
                Put8(kKey, out);
                PutSigned(e.key, out);
                Put8(e.down, out);
            } else if constexpr (std::is_same_v<T, q::MouseButtonChange>) {
                Put8(kMouseButton, out);
                Put8(static_cast<uint8_t>(e.button), out);
                Put8(e.down, out);
                // A flag byte says whether a position follows, so a button change without one
                // takes no space for it.
                Put8(e.position.has_value(), out);
                if (e.position) PutVec2(*e.position, out);
            } else if constexpr (std::is_same_v<T, q::MouseMotion>) {
                Put8(kMouseMotion, out);
                // Bit 0 stands for a position and bit 1 for a delta, so 3 means both, position
                // first. A motion with neither would be written as 0, which DecodeEvent refuses.
                Put8(static_cast<uint8_t>((e.position ? 1 : 0) | (e.delta ? 2 : 0)), out);
                if (e.position) PutVec2(*e.position, out);
                if (e.delta) PutVec2(*e.delta, out);
            } else if constexpr (std::is_same_v<T, q::MouseWheel>) {
                Put8(kMouseWheel, out);
                PutVec2(e.amount, out);
            } else if constexpr (std::is_same_v<T, q::PointerChange>) {
                Put8(kPointer, out);
                PutSigned(e.id, out);
                Put8(static_cast<uint8_t>(e.phase), out);
                PutVec2(e.position, out);
            } else if constexpr (std::is_same_v<T, q::Finger>) {
                Put8(kFinger, out);
                PutSigned(e.touchDevice, out);
                PutSigned(e.finger, out);
                Put8(static_cast<uint8_t>(e.phase), out);
                PutVec2(e.position, out);
            } else if constexpr (std::is_same_v<T, q::PadConnection>) {
                Put8(kPadConnection, out);
                PutSigned(e.pad, out);
                Put8(e.connected, out);
            } else if constexpr (std::is_same_v<T, q::PadButton>) {
                Put8(kPadButton, out);
                PutSigned(e.pad, out);
                Put8(static_cast<uint8_t>(e.button), out);
                Put8(e.down, out);
            } else if constexpr (std::is_same_v<T, q::PadAxis>) {
                Put8(kPadAxis, out);
                PutSigned(e.pad, out);
                Put8(static_cast<uint8_t>(e.axis), out);
                PutFloat(e.value, out);
            } else {
                // A new event type fails to compile here until it has a branch of its own, instead
                // of being written as a ReleaseAll.
                static_assert(std::is_same_v<T, q::ReleaseAll>);
                Put8(kReleaseAll, out);
            }
        },
        event);
}

namespace {

// The tag has already been read by the caller. Ids and enum values are checked against their
// ranges here, so a bad one stops the decoding rather than reaching the input code.
q::Event DecodeEvent(uint8_t tag, Reader& r) {
    constexpr int kPadLimit = 1 << 30;
    switch (tag) {
        case kKey: {
            const int key = r.Int(INT32_MIN, INT32_MAX, "key");
            return q::Key{key, r.Bool("a key's state")};
        }
        case kMouseButton: {
            // The braces matter: initializers in a braced list are evaluated left to right, so the
            // button is read before its state, as they were written.
            q::MouseButtonChange e{Enum<engine::MouseButton>(r, 1, 6, "mouse button"),
                                   r.Bool("a button's state"), std::nullopt};
            if (r.Bool("a position flag")) e.position = r.Vec2("a mouse position");
            return e;
        }
        case kMouseMotion: {
            const uint8_t flags = r.U8();
            if (flags == 0 || flags > 3) throw Reader::Fault{"a mouse motion without a motion"};
            q::MouseMotion e;
            if (flags & 1) e.position = r.Vec2("a mouse position");
            if (flags & 2) e.delta = r.Vec2("a mouse motion");
            return e;
        }
        case kMouseWheel:
            return q::MouseWheel{r.Vec2("a wheel scroll")};
        case kPointer: {
            const int id = r.Int(0, kMaxPointerId, "pointer id");
            const engine::PointerPhase phase = Phase(r);
            return q::PointerChange{id, phase, r.Vec2("a pointer position")};
        }
        case kFinger: {
            // Device and finger ids keep their full 64 bits and have no range check, unlike
            // pointer ids and pads.
            const int64_t device = r.Signed();
            const int64_t finger = r.Signed();
            const engine::PointerPhase phase = Phase(r);
            return q::Finger{device, finger, phase, r.Vec2("a finger position")};
        }
        case kPadConnection: {
            const int pad = r.Int(-kPadLimit, kPadLimit, "pad");
            return q::PadConnection{pad, r.Bool("a pad's connection")};
        }
        case kPadButton: {
            const int pad = r.Int(-kPadLimit, kPadLimit, "pad");
            const auto button = Enum<engine::GamepadButton>(
                r, 0, static_cast<int>(engine::GamepadButton::Count), "pad button");
            return q::PadButton{pad, button, r.Bool("a pad button's state")};
        }
        case kPadAxis: {
            const int pad = r.Int(-kPadLimit, kPadLimit, "pad");
            const auto axis = Enum<engine::GamepadAxis>(
                r, 0, static_cast<int>(engine::GamepadAxis::Count), "pad axis");
            return q::PadAxis{pad, axis, r.Float("a pad axis")};
        }
        case kReleaseAll:
            return q::ReleaseAll{};
        default:
            throw Reader::Fault{fmt::format("item {} is none a replay holds", tag)};
    }
}

// Begins after the signature and format byte, which DecodeReplay has checked and skipped. The
// order of reads is that of the writes in EncodeStart.
ReplayStart DecodeStart(Reader& r) {
    ReplayStart s;
    s.version = r.String();
    s.contentHash = r.Fixed(8);
    s.scene = r.String();
    s.seed = r.Varint();
    s.width = r.Int(1, kMaxSide, "screen width");
    s.height = r.Int(1, kMaxSide, "screen height");
    // 1 means a fixed step follows; 0 leaves `fixedDt` empty.
    if (r.Bool("the clock's kind")) {
        s.fixedDt = r.Double("the frame step");
        if (!(*s.fixedDt > 0 && *s.fixedDt <= kMaxDt))
            throw Reader::Fault{"a frame step out of range"};
    }
    const uint64_t count = r.Varint();
    // A stored value takes at least two bytes, for its key's length and its kind, so a count above
    // the bytes left cannot be true and is refused before the loop starts.
    if (count > r.Left()) throw Reader::Fault{"more stored values than bytes"};
    for (uint64_t i = 0; i < count; ++i) {
        ReplaySetting setting;
        setting.key = r.String();
        auto& e = setting.entry;
        e.kind = Enum<engine::StoredSettings::Kind>(r, 0, 3, "stored value kind");
        switch (e.kind) {
            case engine::StoredSettings::Kind::Int:
                e.i = r.Int(INT32_MIN, INT32_MAX, "stored int");
                break;
            case engine::StoredSettings::Kind::Float:
                // Any float a store holds, NaN and the infinities too.
                e.f = std::bit_cast<float>(static_cast<uint32_t>(r.Fixed(4)));
                break;
            case engine::StoredSettings::Kind::String:
                e.s = r.String();
                break;
        }
        s.settings.push_back(std::move(setting));
    }
    return s;
}

// `steps` carries the last nanosecond step from item to item and across frames, so items must be
// decoded in file order with the one StepState.
replay::Item DecodeItem(uint8_t tag, Reader& r, StepState& steps) {
    switch (tag) {
        case kStepNs: {
            // Stored as the difference from the previous kStepNs: after 16000000, a stored 100
            // means 16000100 ns, or 0.0160001 s. A kStep in between does not change `lastNs`, on
            // either side.
            const int64_t ns = steps.lastNs + r.Signed();
            if (ns < 0 || ns > static_cast<int64_t>(kMaxDt * 1e9))
                throw Reader::Fault{"a frame step out of range"};
            steps.lastNs = ns;
            return replay::Step{static_cast<double>(ns) / 1e9};
        }
        case kStep: {
            const double dt = r.Double("a frame step");
            if (dt < 0 || dt > kMaxDt) throw Reader::Fault{"a frame step out of range"};
            return replay::Step{dt};
        }
        case kScale: {
            const float scale = r.Float("a time scale");
            if (scale < 0) throw Reader::Fault{"a negative time scale"};
            return replay::Scale{scale};
        }
        case kScreenSize: {
            const int w = r.Int(1, kMaxSide, "screen width");
            return replay::ScreenSize{w, r.Int(1, kMaxSide, "screen height")};
        }
        case kLook: {
            const float yaw = r.Float("a yaw");
            return replay::Look{yaw, r.Float("a pitch")};
        }
        case kScene:
            return replay::Scene{r.String()};
        default:
            // Whatever is not a step, scale, size, look or scene is an input event, or a fault if
            // its tag is unknown.
            return DecodeEvent(tag, r);
    }
}

}  // namespace

// 300 becomes 0xAC 0x02: the low seven bits with the continuation bit set, then the remaining 2.
// Values below 128 take one byte, and 0 is written as a single zero byte.
void EncodeVarint(uint64_t value, std::vector<uint8_t>& out) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Puts the signature and format byte in front, so its output is the beginning of a file and must
// come before the frame count and records.
void EncodeStart(const ReplayStart& s, std::vector<uint8_t>& out) {
    out.insert(out.end(), std::begin(kMagic), std::end(kMagic));
    Put8(kFormat, out);
    PutString(s.version, out);
    PutFixed(s.contentHash, 8, out);
    PutString(s.scene, out);
    EncodeVarint(s.seed, out);
    PutSigned(s.width, out);
    PutSigned(s.height, out);
    Put8(s.fixedDt.has_value(), out);
    if (s.fixedDt) PutDouble(*s.fixedDt, out);
    EncodeVarint(s.settings.size(), out);
    // Settings are written in the order given, each as key, kind and a value whose form depends on
    // the kind.
    for (const ReplaySetting& setting : s.settings) {
        PutString(setting.key, out);
        const auto& e = setting.entry;
        Put8(static_cast<uint8_t>(e.kind), out);
        switch (e.kind) {
            case engine::StoredSettings::Kind::Int:
                PutSigned(e.i, out);
                break;
            case engine::StoredSettings::Kind::Float:
                PutFloat(e.f, out);
                break;
            case engine::StoredSettings::Kind::String:
                PutString(e.s, out);
                break;
        }
    }
}

// `steps` must be the same object for all items of a recording, in order, since a nanosecond step
// is written relative to the one before.
void EncodeItem(const replay::Item& item, StepState& steps, std::vector<uint8_t>& out) {
    std::visit(
        [&out, &steps](const auto& i) {
            using T = std::decay_t<decltype(i)>;
            if constexpr (std::is_same_v<T, replay::Step>) {
                // A steady clock's step is whole nanoseconds, converted as the clock does.
                const double ns = std::round(i.dt * 1e9);
                // The short form is used only if dividing back gives exactly the same double.
                // 0.016 s is 16000000 ns and passes; 1/60 s rounds to 16666667 ns, which divides
                // back to another value, so it goes out as eight raw bytes. Without this test a
                // replay could drift from its recording. NaN fails the comparisons and takes the
                // raw form too.
                if (ns >= 0 && ns <= kMaxDt * 1e9 && ns / 1e9 == i.dt) {
                    Put8(kStepNs, out);
                    PutSigned(static_cast<int64_t>(ns) - steps.lastNs, out);
                    steps.lastNs = static_cast<int64_t>(ns);
                } else {
                    Put8(kStep, out);
                    PutDouble(i.dt, out);
                }
            } else if constexpr (std::is_same_v<T, replay::Scale>) {
                Put8(kScale, out);
                PutFloat(i.scale, out);
            } else if constexpr (std::is_same_v<T, replay::ScreenSize>) {
                Put8(kScreenSize, out);
                PutSigned(i.width, out);
                PutSigned(i.height, out);
            } else if constexpr (std::is_same_v<T, replay::Look>) {
                Put8(kLook, out);
                PutFloat(i.yaw, out);
                PutFloat(i.pitch, out);
            } else if constexpr (std::is_same_v<T, replay::Scene>) {
                Put8(kScene, out);
                PutString(i.name, out);
            } else {
                EncodeInputEvent(i, out);
            }
        },
        item);
}

// `records` are frame records already encoded, copied in unchanged. Each must be a varint counting
// the frames skipped since the previous record, then the frame's items, then the end tag, as
// DecodeReplay reads them.
std::vector<uint8_t> EncodeReplay(const ReplayStart& start, uint64_t frames,
                                  const std::vector<uint8_t>& records) {
    std::vector<uint8_t> out;
    // The extra 256 bytes are only a guess at the size of the start; a longer one makes the vector
    // grow.
    out.reserve(records.size() + 256);
    EncodeStart(start, out);
    EncodeVarint(frames, out);
    out.insert(out.end(), records.begin(), records.end());
    // The hash is computed before PutFixed appends anything, so it covers the signature through
    // the last record but not itself.
    PutFixed(Fnv(kFnvOffset, out.data(), out.size()), 8, out);
    return out;
}

std::variant<Replay, ReplayError> DecodeReplay(const std::vector<uint8_t>& bytes,
                                               const std::string& source) {
    // Status 2 marks a file that cannot be read as a replay. Status 1, used below and in
    // CheckReplayFits, marks one from another format, game version or content.
    const auto bad = [&source](const std::string& why) {
        return ReplayError{2, fmt::format("--replay: \"{}\" is not a replay this game can read: {}",
                                          engine::Excerpt(source), why)};
    };
    if (bytes.size() < sizeof kMagic + 1 || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return bad("it does not start as a replay file does");
    // Checked before the length and checksum, so a replay of another format is reported as such
    // even if the rest of its layout differs.
    if (bytes[sizeof kMagic] != kFormat) {
        return ReplayError{
            1, fmt::format("--replay: \"{}\" was made by another version of the game (replay "
                           "format {}, this game reads {}); it cannot be played",
                           engine::Excerpt(source), bytes[sizeof kMagic], kFormat)};
    }
    constexpr size_t kChecksum = 8;
    // Keeps the subtraction below from wrapping: signature, format and checksum need 17 bytes
    // together.
    if (bytes.size() < sizeof kMagic + 1 + kChecksum) return bad("it is cut short");
    const size_t body = bytes.size() - kChecksum;
    uint64_t stored = 0;
    for (size_t i = 0; i < kChecksum; ++i)
        stored |= static_cast<uint64_t>(bytes[body + i]) << (8 * i);
    if (Fnv(kFnvOffset, bytes.data(), body) != stored)
        return bad("it is damaged or cut short (its checksum does not match)");

    Replay replay;
    try {
        Reader r(bytes, body);
        // Steps over the nine bytes of signature and format checked above.
        for (size_t i = 0; i < sizeof kMagic + 1; ++i) r.U8();
        replay.start = DecodeStart(r);
        const uint64_t frames = r.Varint();
        replay.frameCount = frames;
        uint64_t next = 0;
        StepState steps;
        while (r.Left() > 0) {
            // `quiet` counts the frames without items before this record. With 10 frames in all, a
            // first record with quiet 4 is frame 4 and `next` becomes 5; then quiet 4 gives frame
            // 9, the last, while quiet 5 is a fault. Comparing with the frames left, instead of
            // adding first, avoids an overflow. Frames after the last record need none, so
            // `frameCount` can exceed the last index.
            const uint64_t quiet = r.Varint();
            if (quiet >= frames - std::min(next, frames) || next >= frames)
                throw Reader::Fault{"more frames than it counts"};
            next += quiet;
            ReplayFrame& frame = replay.frames.emplace_back();
            frame.index = next++;
            for (uint8_t tag = r.U8(); tag != kEndOfFrame; tag = r.U8())
                frame.items.push_back(DecodeItem(tag, r, steps));
        }
    } catch (const Reader::Fault& fault) {
        return bad(fault.what);
    }
    return replay;
}

// The version is compared first, so when both differ the message names the version. An empty
// result means the replay fits.
std::optional<ReplayError> CheckReplayFits(const ReplayStart& start, const std::string& version,
                                           uint64_t contentHash, const std::string& source) {
    if (start.version != version) {
        return ReplayError{
            1, fmt::format("--replay: \"{}\" was made by arrowtime {}, this is {}; "
                           "it cannot be played",
                           engine::Excerpt(source), engine::Excerpt(start.version), version)};
    }
    if (start.contentHash != contentHash) {
        return ReplayError{
            1, fmt::format("--replay: \"{}\" was made on other content: the content folder has "
                           "changed since (content hash {:016x}, the replay's {:016x}); it cannot "
                           "be played",
                           engine::Excerpt(source), contentHash, start.contentHash)};
    }
    return std::nullopt;
}

std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path) {
    std::error_code ec;
    // On some systems a folder opens as a stream and fails only when read, so folders are ruled
    // out first.
    if (std::filesystem::is_directory(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses keep this from being parsed as a function declaration. An empty file
    // gives an empty vector, not a failure.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Writes beside the target and then renames, so a failed write leaves an existing file at `path`
// as it was. Being in the same folder, the temporary file needs no move between file systems.
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    const std::string temporary = path + ".part";
    {
        // A failed open needs no check of its own: the write then does nothing and the flush test
        // below reports it. The inner block closes the file before the rename.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush()) {
            error = fmt::format("cannot write \"{}\"", engine::Excerpt(temporary));
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // The message is built before the removal, which overwrites `ec`.
        error = fmt::format("cannot write \"{}\": {}", engine::Excerpt(path), ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

// Hashes the relative name and the bytes of the files under the folder, so renaming a file changes
// the result as editing one does. The folder's own location does not enter into it.
uint64_t ContentHash(const std::string& contentRoot) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root(contentRoot);
    // The links a content folder may hold to shared folders are followed as the loader does.
    for (auto it = fs::recursive_directory_iterator(
             root, fs::directory_options::follow_directory_symlink, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The build tools make the content; the game never loads them.
        if (it->is_directory(ec) && (name == "tools" || name == "__pycache__" || name[0] == '.')) {
            // Keeps the iterator out of this folder; `continue` still advances it to the next
            // entry. Only folders are skipped by name: a plain file called "tools" is hashed.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), root, ec).string());
    }
    // Directory order is unspecified and can differ between machines, while the hash depends on
    // order.
    std::sort(files.begin(), files.end());
    uint64_t hash = kFnvOffset;
    std::vector<char> buffer(1 << 16);
    for (const std::string& file : files) {
        // The extra byte is the string's terminating zero. It separates name from contents, so a
        // file "ab" holding "c" does not hash like a file "a" holding "bc".
        hash = Fnv(hash, file.data(), file.size() + 1);
        std::ifstream in(root / file, std::ios::binary);
        while (in) {
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            // The last read usually falls short and sets the stream's fail state, but its bytes
            // still count; gcount() gives the number actually read, and the loop then ends.
            hash = Fnv(hash, buffer.data(), static_cast<size_t>(in.gcount()));
        }
    }
    return hash;
}

}  // namespace app
