/*
 * Builds a fresh engine for each test, drops it afterwards, and makes the simple objects tests act
 * on. SetUp registers the types and sets the audio start options before creating the engine, then
 * brings up the audio and render services and the scene. The box helpers build on Object, which
 * names and places.
 */
#include "tests/kit/weapons/KitFixture.h"

#include "kit/KitTypes.h"
#include "platform/engine/audio/AudioTypes.h"
#include "platform/engine/physics/BoxCollider.h"
#include "platform/engine/physics/PhysicsTypes.h"
#include "platform/engine/physics/RigidBody.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/RenderTypes.h"

namespace kitparts {

void KitTest::SetUp() {
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterAudioTypes();
    kit::RegisterKitTypes();
    AudioOptions audio;
    audio.device = AudioDeviceKind::Silent;
    audio.synthesis = ClipSynthesis::OnFirstUse;
    // Held statically, so the options outlive this engine; TearDown puts the defaults back for
    // whatever runs next.
    AudioSystem::SetStartOptions(audio);
    EngineOptions o;
    o.contentRoot = std::string(ARROWTIME_SOURCE_DIR) + "/tests/kit/weapons/content";
    // One frame of 0.02 s is exactly one physics step.
    o.clock = std::make_unique<ManualClock>(kStep);
    engine_ = std::make_unique<Engine>(std::move(o));
    audio_ = &engine_->Service<AudioSystem>();
    engine_->Service<RenderSystem>();
    engine_->StartScene("Range");
}

void KitTest::TearDown() {
    engine_.reset();
    AudioSystem::SetStartOptions({});
}

SceneObject& KitTest::Object(const std::string& name, const Vec3& position, Transform* parent) {
    SceneObject& o = engine_->CreateObject(name, parent);
    // A world position even under a parent: with an unturned, unscaled parent at y 1, asking for y
    // 1.5 leaves a local y of 0.5.
    o.GetTransform().SetPosition(position);
    return o;
}

SceneObject& KitTest::StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
    SceneObject& o = Object(name, position);
    o.AddComponent<BoxCollider>().SetSize(size);
    return o;
}

SceneObject& KitTest::BodyBox(const std::string& name, const Vec3& position, const Vec3& size,
                              bool gravity) {
    SceneObject& o = Object(name, position);
    o.AddComponent<BoxCollider>().SetSize(size);
    o.AddComponent<RigidBody>().SetUseGravity(gravity);
    return o;
}

}  // namespace kitparts
