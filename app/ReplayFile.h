#pragma once
// Replay files: everything that drives a run, so that running it again gives the same frames.
//
// A run is deterministic on its content, its start (first scene, seed, screen size, the stored
// values it starts with) and, frame by frame, its real-time steps and what drove it: the input
// events the frame applied and the direct writes of scripts and the bot (the view's angles, a
// scene load). A replay holds exactly these, with the game's version and a hash of the content
// folder, so one made by another build or on other content is refused rather than played wrong.
//
// The bytes: "ATREPLAY", a format number, the start, the frame count, the frames, and an FNV-1a
// checksum of everything before it. A frame that adds nothing to the one before (a fixed-clock
// frame without input) takes no bytes: records carry the number of quiet frames before them.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/engine/core/StoredSettings.h"
#include "platform/engine/input/QueuedInput.h"

namespace app {

/// A stored value a run started with.
struct ReplaySetting {
    std::string key;
    engine::StoredSettings::Entry entry;
};

/// How a run starts.
struct ReplayStart {
    std::string version;       ///< the game's version (ARROWTIME_VERSION)
    uint64_t contentHash = 0;  ///< ContentHash of the content folder
    std::string scene;         ///< the first scene's name
    uint64_t seed = 0;
    int width = 1280, height = 720;  ///< screen size, pixels
    /// Seconds per frame of a fixed clock (headless, screenshots); none: each frame's own step.
    std::optional<double> fixedDt;
    std::vector<ReplaySetting> settings;
};

/// What drives one frame, in the order it happened.
namespace replay {
/// The frame's real-time step when it is not the fixed clock's.
struct Step {
    double dt;
};
/// The time scale in force when the frame began, recorded when it changes: with the real step
/// it gives the frame's game-time step, so a replay that drifts is caught.
struct Scale {
    float scale;
};
/// The screen became this many pixels.
struct ScreenSize {
    int width, height;
};
/// A script or the bot set the view's angles, degrees.
struct Look {
    float yaw, pitch;
};
/// A script loaded a scene.
struct Scene {
    std::string name;
};
using Item = std::variant<Step, Scale, ScreenSize, Look, Scene, engine::queued::Event>;
}  // namespace replay

/// A frame that holds something (the others are quiet: a fixed step and nothing else).
struct ReplayFrame {
    uint64_t index = 0;  ///< 0 for the run's first frame
    std::vector<replay::Item> items;
};

struct Replay {
    ReplayStart start;
    uint64_t frameCount = 0;
    /// The frames that hold something, in order.
    std::vector<ReplayFrame> frames;
};

/// Why a replay file cannot be played, and the exit status it calls for.
struct ReplayError {
    int status;  ///< 1: made for another version or other content; 2: not a good replay file
    std::string text;
};

/// Appends the start's bytes (magic, format, start) to `out`.
void EncodeStart(const ReplayStart& start, std::vector<uint8_t>& out);
/// What item encoding carries from frame to frame: a steady clock's steps are whole
/// nanoseconds, written as the change from the step before.
struct StepState {
    int64_t lastNs = 0;
};
/// Appends one item of a frame record.
void EncodeItem(const replay::Item& item, StepState& steps, std::vector<uint8_t>& out);
/// Appends one input event as an item.
void EncodeInputEvent(const engine::queued::Event& event, std::vector<uint8_t>& out);
/// The marker after a frame record's items.
inline constexpr uint8_t kEndOfFrame = 0;
/// Appends an unsigned LEB128 number.
void EncodeVarint(uint64_t value, std::vector<uint8_t>& out);
/// A whole file: the start, `frames` frames whose records are `records`, and the checksum.
std::vector<uint8_t> EncodeReplay(const ReplayStart& start, uint64_t frames,
                                  const std::vector<uint8_t>& records);

/// Reads a replay from its bytes; `source` names it in errors. Only the format and the checksum
/// are checked here (status 2); CheckReplayFits compares version and content.
std::variant<Replay, ReplayError> DecodeReplay(const std::vector<uint8_t>& bytes,
                                               const std::string& source);

/// Status 1 when the replay was made by another version of the game or on other content.
std::optional<ReplayError> CheckReplayFits(const ReplayStart& start, const std::string& version,
                                           uint64_t contentHash, const std::string& source);

/// Reads a whole file; nullopt when it cannot be read.
std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
/// Writes a whole file (through a temporary beside it, so a reader never sees half of one).
bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);

/// A hash of every file the game can load from `contentRoot` (scenes, templates, clips,
/// project.json, localisation: the whole folder except its build tools), by relative path and
/// bytes.
uint64_t ContentHash(const std::string& contentRoot);

}  // namespace app
