// The game's real levels, each loaded from the content with every component class of the
// executable, measured as the game runs them (no input unless a case says otherwise):
//  - LevelLoad: building the engine and the level up to its first frame, headless; the resident
//    memory of the process after it.
//  - LevelFrameHeadless: one frame of the standing level on the manual clock without a window
//    (what a headless run pays per frame), with the heap allocations per frame.
//  - LevelEngineVsBullet: the same frame against bare Bullet holding the same bodies: the same
//    number of steps, and the frame's own ray casts met by the same exact shape tests, so the
//    ratio is what the engine adds around Bullet (components, sync, triggers, UI, animation).
//  - LevelAutoplay: the level played to its outcome by the autoplay bot, frames only (the load is
//    outside the timing), as times real time, with the shots it took.
//  - ShotAllocations: heap allocations per shot in "Shots": one run with one shot against one
//    with four of the same length, so everything but the three shots cancels out (the script's
//    own reading of its lines and its pointer, the player's hands, are not counted).
//  - LevelFrameGl: the level drawn at 1280 × 720 by the GL backend (under xvfb-run, or SDL's
//    offscreen driver without a display), median and 99th percentile; the menu too, past its
//    launch overlay. Budget, Release on Mesa's llvmpipe: a level's median frame ≤ 8 ms and its
//    99th percentile ≤ 12 ms, the same under the action camera; the menu ≤ 2 ms.
//  - LevelLoadGl: the level loaded from the menu in a window, as a level button does after its
//    one-second wait (an asynchronous load in the engine's fixed steps on the main thread, as
//    windowed play loads): "load_ms" from the request to the level's first drawn frame, the
//    longest frame from the request to a second into the level, and the resident memory
//    ("rss_mb", "hwm_mb") with the level on screen. Every texture is made and uploaded again
//    for each load, as in a fresh process. Budget: load ≤ 100 ms, no frame over 33 ms.
//    Start-up against a bare window: scripts/measure-startup.
//  - LevelFrameGlActionCam: the same, over the frames in which the action camera follows a shot
//    in bullet time.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/RigCommands.h"
#include "app/Script.h"
#include "app/Types.h"
#include "app/UiCommands.h"
#include "bench/CountingAllocator.h"
#include "bench/FrameTiming.h"
#include "kit/controls/CameraMover.h"
#include "platform/engine/audio/AudioSystem.h"
#include "platform/engine/core/Engine.h"
#include "platform/engine/core/Log.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/RayShapes.h"
#include "platform/engine/render/RenderSystem.h"
#include "platform/engine/render/Screen.h"
#include "platform/engine/render/TextureLibrary.h"
#include "platform/engine/render/Window.h"
#include "platform/engine/ui/UiSystem.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr double kDt = 1.0 / 60.0;
// Past a level's fade-in and the menu's launch overlay (2.5 s).
constexpr int kWarmUpFrames = 200;

std::string ContentRoot() {
    return std::string(ARROWTIME_SOURCE_DIR) + "/content";
}

/// The level scenes: those between "Init" and "Menu" in the scene list.
std::vector<std::string> LevelNames() {
    std::ifstream file(ContentRoot() + "/project.json");
    const nlohmann::json project = nlohmann::json::parse(file);
    std::vector<std::string> names;
    bool inLevels = false;
    for (const nlohmann::json& scene : project.at("scenes")) {
        const std::string name =
            scene.is_string() ? scene.get<std::string>() : scene.at("name").get<std::string>();
        if (name == "Menu") break;
        if (inLevels) names.push_back(name);
        if (name == "Init") inLevels = true;
    }
    return names;
}

/// An engine on the manual clock with the scene started, as a headless run makes it.
std::unique_ptr<Engine> LevelEngine(const std::string& scene) {
    app::RegisterAllTypes();
    AudioOptions audio;
    audio.device = AudioDeviceKind::Silent;
    audio.synthesis = ClipSynthesis::OnFirstUse;
    AudioSystem::SetStartOptions(audio);
    EngineOptions options;
    options.contentRoot = ContentRoot();
    options.clock = std::make_unique<ManualClock>(kDt);
    options.threadedLoading = false;
    auto engine = std::make_unique<Engine>(std::move(options));
    app::ConfigureHeadlessPlatform(*engine, 1280, 720);
    engine->StartScene(scene);
    return engine;
}

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

double Seconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void BM_LevelLoad(benchmark::State& state, std::string scene) {
    Log::SetEnabled(false);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto engine = LevelEngine(scene);
        engine->Frame();
        state.SetIterationTime(Seconds(start, Clock::now()));
        state.counters["rss_mb"] = ResidentMegabytes();
    }
    Log::SetEnabled(true);
}

void BM_LevelFrameHeadless(benchmark::State& state, std::string scene) {
    Log::SetEnabled(false);
    auto engine = LevelEngine(scene);
    engine->RunFrames(150);
    const uint64_t before = bench::Allocations();
    for (auto _ : state) engine->Frame();
    const double frames = static_cast<double>(state.iterations());
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::Allocations() - before) / frames;
    state.counters["x_real_time"] = benchmark::Counter(kDt * frames, benchmark::Counter::kIsRate);
    Log::SetEnabled(true);
}

/// Bare Bullet with the engine's collision objects: the same shapes, poses, masses, flags and
/// pair filter, none of the engine around them (no joints: the levels' ragdolls are asleep in
/// kinematic poses until a hit).
struct BareWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit BareWorld(btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        // The engine's settings: only awake objects' bounds recomputed each step (the engine
        // updates the others' where it moves them), the solid scenery asleep as below.
        world.setForceUpdateAllAabbs(from.getForceUpdateAllAabbs());
        // The engine's pair filter (layers, ignored pairs) reads the objects' user pointers,
        // which the copies share: Bullet is asked for the same pairs on both sides.
        world.getPairCache()->setOverlapFilterCallback(
            from.getPairCache()->getOverlapFilterCallback());
        const btCollisionObjectArray& all = from.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) Copy(*all[i]);
    }
    ~BareWorld() {
        for (auto& o : objects) {
            if (auto* body = btRigidBody::upcast(o.get())) {
                world.removeRigidBody(body);
            } else {
                world.removeCollisionObject(o.get());
            }
        }
    }
    void Copy(const btCollisionObject& o) {
        const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
        const int group = proxy ? proxy->m_collisionFilterGroup : btBroadphaseProxy::DefaultFilter;
        const int mask = proxy ? proxy->m_collisionFilterMask : btBroadphaseProxy::AllFilter;
        if (const btRigidBody* body = btRigidBody::upcast(&o)) {
            const float inverse = body->getInvMass();
            const btVector3 inertia = body->getLocalInertia();
            btRigidBody::btRigidBodyConstructionInfo info(
                inverse > 0 ? 1 / inverse : 0, nullptr,
                const_cast<btCollisionShape*>(body->getCollisionShape()), inertia);
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setCollisionFlags(body->getCollisionFlags());
            copy->setUserPointer(body->getUserPointer());
            copy->setWorldTransform(body->getWorldTransform());
            copy->setLinearVelocity(body->getLinearVelocity());
            copy->setAngularVelocity(body->getAngularVelocity());
            copy->setGravity(body->getGravity());
            copy->forceActivationState(body->getActivationState());
            copy->setDeactivationTime(body->getDeactivationTime());
            copy->setSleepingThresholds(body->getLinearSleepingThreshold(),
                                        body->getAngularSleepingThreshold());
            copy->setCcdMotionThreshold(body->getCcdMotionThreshold());
            copy->setCcdSweptSphereRadius(body->getCcdSweptSphereRadius());
            world.addRigidBody(copy.get(), group, mask);
            objects.push_back(std::move(copy));
            return;
        }
        auto copy = std::make_unique<btCollisionObject>();
        copy->setCollisionShape(const_cast<btCollisionShape*>(o.getCollisionShape()));
        copy->setWorldTransform(o.getWorldTransform());
        copy->setCollisionFlags(o.getCollisionFlags());
        copy->setUserPointer(o.getUserPointer());
        // Asleep like the engine's solid scenery (its static triggers stay awake): Bullet then
        // leaves their bounds alone and skips pairs of sleepers.
        copy->forceActivationState(o.getActivationState());
        world.addCollisionObject(copy.get(), group, mask);
        objects.push_back(std::move(copy));
    }

    /// Closest hit of a ray through the broadphase, each candidate met by the engine's own
    /// exact shape tests (compound children one by one).
    struct Ray : btBroadphaseRayCallback {
        btVector3 from, dir;
        float best;
        bool hit = false;
        Ray(const btVector3& f, const btVector3& d, float length) : from(f), dir(d), best(length) {
            for (int k = 0; k < 3; ++k) {
                m_rayDirectionInverse[k] = d[k] == 0 ? BT_LARGE_FLOAT : 1 / d[k];
                m_signs[k] = m_rayDirectionInverse[k] < 0;
            }
            m_lambda_max = length;
        }
        void Test(const btCollisionShape& shape, const btTransform& pose) {
            LocalHit local;
            if (!RayShape(shape, pose, from, dir, best, local)) return;
            best = local.t;
            hit = true;
        }
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            const btCollisionShape* shape = object->getCollisionShape();
            if (!shape) return true;
            if (!shape->isCompound()) {
                Test(*shape, object->getWorldTransform());
                return true;
            }
            const auto* compound = static_cast<const btCompoundShape*>(shape);
            for (int i = 0; i < compound->getNumChildShapes(); ++i) {
                Test(*compound->getChildShape(i),
                     object->getWorldTransform() * compound->getChildTransform(i));
            }
            return true;
        }
    };
    bool Cast(const PhysicsWorld::RayQuery& q) {
        const btVector3 from(q.origin.x, q.origin.y, q.origin.z);
        const btVector3 dir(q.direction.x, q.direction.y, q.direction.z);
        Ray ray(from, dir, q.distance);
        broadphase.rayTest(from, from + dir * q.distance, ray);
        return ray.hit;
    }
};

void BM_LevelEngineVsBullet(benchmark::State& state, std::string scene) {
    Log::SetEnabled(false);
    auto engine = LevelEngine(scene);
    engine->RunFrames(150);
    PhysicsWorld& physics = engine->Service<PhysicsWorld>();
    physics.Sync();
    BareWorld bare(physics.BulletWorld());
    std::vector<PhysicsWorld::RayQuery> rays;
    physics.RecordRays(&rays);
    double engineSeconds = 0, bulletSeconds = 0, accumulator = 0;
    int64_t rayCount = 0, steps = 0;
    for (auto _ : state) {
        rays.clear();
        const auto t0 = Clock::now();
        engine->Frame();
        const auto t1 = Clock::now();
        // The steps the engine's accumulator gives a frame, then the frame's rays.
        const double step = engine->Clock().physicsStep;
        accumulator += kDt;
        while (accumulator + 1e-9 >= step) {
            bare.world.stepSimulation(static_cast<btScalar>(step), 0, static_cast<btScalar>(step));
            accumulator -= step;
            ++steps;
        }
        for (const PhysicsWorld::RayQuery& q : rays) benchmark::DoNotOptimize(bare.Cast(q));
        const auto t2 = Clock::now();
        engineSeconds += Seconds(t0, t1);
        bulletSeconds += Seconds(t1, t2);
        rayCount += static_cast<int64_t>(rays.size());
    }
    physics.RecordRays(nullptr);
    const double frames = static_cast<double>(state.iterations());
    state.counters["engine_us"] = engineSeconds / frames * 1e6;
    state.counters["bullet_us"] = bulletSeconds / frames * 1e6;
    state.counters["ratio"] = engineSeconds / bulletSeconds;
    state.counters["rays_per_frame"] = static_cast<double>(rayCount) / frames;
    state.counters["steps_per_frame"] = static_cast<double>(steps) / frames;
    Log::SetEnabled(true);
}

void BM_LevelAutoplay(benchmark::State& state, std::string scene) {
    Log::SetEnabled(false);
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = LevelEngine(scene);
        int shots = 0;
        app::Autoplay bot([&shots](const std::string& line) {
            if (line.find("\"shot\"") != std::string::npos) ++shots;
        });
        state.ResumeTiming();
        const auto start = Clock::now();
        int64_t frames = 0;
        while (!bot.Finished() && frames < 60 * 600) {
            bot.BeforeFrame(*engine);
            engine->Frame();
            bot.AfterFrame(*engine);
            ++frames;
        }
        const double wall = Seconds(start, Clock::now());
        state.counters["x_real_time"] = static_cast<double>(frames) * kDt / wall;
        state.counters["frames"] = static_cast<double>(frames);
        state.counters["shots"] = shots;
        state.counters["us_per_frame"] = wall / static_cast<double>(frames) * 1e6;
        state.SetLabel(bot.Outcome().empty() ? bot.Error() : bot.Outcome());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    Log::SetEnabled(true);
}

/// Allocations of a run of "Shots" that fires `shots` times, one every 4 s, into the ground.
uint64_t ShotRunAllocations(int shots, double seconds) {
    auto engine = LevelEngine("Shots");
    std::ostringstream text;
    text << "0.2 look 0 -25\n";
    for (int i = 0; i < shots; ++i) {
        text << 1 + 4 * i << " press Fire\n" << 2.2 + 4 * i << " release Fire\n";
    }
    std::istringstream in(text.str());
    app::ScriptRunner script(app::ParseScript(in));
    app::AddRigScriptCommands(script);
    app::AddUiScriptCommands(script);
    // What the engine makes in its first frames (clips, shaders' data, pools) is not the shots'.
    engine->RunFrames(30);
    const uint64_t before = bench::Allocations();
    // The script's reading of its lines and its pointer stand for the player's hands: not
    // counted.
    uint64_t scripts = 0;
    for (int64_t frame = 31; frame * kDt <= seconds; ++frame) {
        const uint64_t scriptBefore = bench::Allocations();
        script.BeforeFrame(*engine, static_cast<double>(frame) * kDt);
        scripts += bench::Allocations() - scriptBefore;
        engine->Frame();
    }
    if (script.Error()) throw std::runtime_error(*script.Error());
    return bench::Allocations() - before - scripts;
}

void BM_ShotAllocations(benchmark::State& state) {
    Log::SetEnabled(false);
    for (auto _ : state) {
        const uint64_t one = ShotRunAllocations(1, 17);
        const uint64_t four = ShotRunAllocations(4, 17);
        state.counters["allocs_one_shot_run"] = static_cast<double>(one);
        state.counters["allocs_per_shot"] =
            (static_cast<double>(four) - static_cast<double>(one)) / 3;
    }
    Log::SetEnabled(true);
}

void BM_LevelFrameGl(benchmark::State& state, std::string scene) {
    Window::OpenResult opened = bench::OpenFrameWindow();
    if (!opened) {
        state.SkipWithError(("no GL window: " + opened.error).c_str());
        return;
    }
    {
        auto engine = LevelEngine(scene);
        RenderSystem& render = RenderSystem::Get();
        std::string error;
        if (!render.AttachWindow(*opened.window, &error)) {
            state.SkipWithError(("GL backend: " + error).c_str());
            return;
        }
        // Past the level's fade-in (the menu's launch overlay), with every upload and shader
        // variant done.
        engine->RunFrames(kWarmUpFrames);
        // The game paces its screens to 60 frames a second; a frame that is quicker would be
        // timed as the pacing's wait.
        Screen::SetTargetFrameRate(0);
        // Only the frames count: the timing's own buffer and counters are allocated around them.
        uint64_t allocations = 0;
        const long picturesBefore = UiSystem::Get().Stats().layerPictures;
        bench::TimeGlFrames(state, [&] {
            const uint64_t before = bench::Allocations();
            engine->Frame();
            allocations += bench::Allocations() - before;
        });
        state.counters["allocs_per_frame"] =
            static_cast<double>(allocations) / static_cast<double>(state.iterations());
        // Pictures of the interface's cached layers made again: 0 while nothing on them changes.
        state.counters["ui_pictures_per_frame"] =
            static_cast<double>(UiSystem::Get().Stats().layerPictures - picturesBefore) /
            static_cast<double>(state.iterations());
        const RenderFrame& frame = render.LastFrame();
        state.counters["drawn"] =
            static_cast<double>(frame.opaque.size() + frame.transparent.size());
        state.counters["casters"] = static_cast<double>(frame.shadowCasters.size());
        state.SetLabel(opened.window->RendererName() + ", " + std::to_string(render.ScreenWidth()) +
                       "x" + std::to_string(render.ScreenHeight()));
        render.DetachWindow();
    }
}

double StatusMegabytes(const std::string& key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) / 1024.0;
    }
    return 0;
}

/// Runs one frame up to the end of the GPU's work; its length, ms.
double TimedGlFrame(Engine& engine) {
    const auto start = Clock::now();
    engine.Frame();
    glFinish();
    return Seconds(start, Clock::now()) * 1000.0;
}

void BM_LevelLoadGl(benchmark::State& state, std::string scene) {
    Log::SetEnabled(false);
    for (auto _ : state) {
        // Made again and uploaded again, as a fresh process would, the loader started as the
        // windowed run starts it.
        TextureLibrary::StopLoader();
        TextureLibrary::ClearRegistered();
        TextureLibrary::StartLoader(TextureLoader::Mode::Threaded);
        Window::OpenResult opened = bench::OpenFrameWindow();
        if (!opened) {
            state.SkipWithError(("no GL window: " + opened.error).c_str());
            break;
        }
        auto engine = LevelEngine("Menu");
        RenderSystem& render = RenderSystem::Get();
        std::string error;
        if (!render.AttachWindow(*opened.window, &error)) {
            state.SkipWithError(("GL backend: " + error).c_str());
            break;
        }
        engine->RunFrames(kWarmUpFrames);
        Screen::SetTargetFrameRate(0);
        glFinish();
        std::shared_ptr<AsyncLoad> load =
            engine->LoadSceneAsync(engine->GetProject().SceneNumber(scene));
        double loadMs = 0, longest = 0;
        while (!load->IsDone() && !load->Failed()) {
            const double ms = TimedGlFrame(*engine);
            loadMs += ms;
            longest = std::max(longest, ms);
        }
        // The frame after the swap is the level's first on screen.
        const double first = TimedGlFrame(*engine);
        loadMs += first;
        longest = std::max(longest, first);
        for (int i = 0; i < 60; ++i) longest = std::max(longest, TimedGlFrame(*engine));
        state.SetIterationTime(loadMs / 1000.0);
        state.counters["load_ms"] = loadMs;
        state.counters["longest_frame_ms"] = longest;
        state.counters["rss_mb"] = StatusMegabytes("VmRSS");
        state.counters["hwm_mb"] = StatusMegabytes("VmHWM");
        render.DetachWindow();
    }
    Log::SetEnabled(true);
}

/// The level's frames while the action camera follows a shot in bullet time: a full draw at a
/// target for a second, loosed, then the frames from the one the camera takes the view in,
/// each iteration one of them. A run that gives the view back before the iterations are done
/// is played again from the load (outside the timing).
void BM_LevelFrameGlActionCam(benchmark::State& state, std::string scene, std::string target) {
    Window::OpenResult opened = bench::OpenFrameWindow();
    if (!opened) {
        state.SkipWithError(("no GL window: " + opened.error).c_str());
        return;
    }
    RenderSystem* render = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<app::ScriptRunner> script;
    kit::CameraMover* mover = nullptr;
    int64_t frame = 0;
    int64_t runs = 0;
    std::string error;
    // A fresh level played up to the frame the action camera owns the view in.
    auto start = [&]() -> bool {
        if (engine) render->DetachWindow();
        script.reset();
        engine.reset();
        engine = LevelEngine(scene);
        render = &RenderSystem::Get();
        if (!render->AttachWindow(*opened.window, &error)) return false;
        std::istringstream in("1 aim " + target + " 1\n1 press Fire\n2 release Fire\n");
        script = std::make_unique<app::ScriptRunner>(app::ParseScript(in));
        app::AddRigScriptCommands(*script);
        app::AddUiScriptCommands(*script);
        mover = engine->FindComponent<kit::CameraMover>();
        if (!mover) {
            error = "no camera switch in " + scene;
            return false;
        }
        Screen::SetTargetFrameRate(0);
        ++runs;
        for (frame = 1; frame < 60 * 10; ++frame) {
            script->BeforeFrame(*engine, static_cast<double>(frame) * kDt);
            engine->Frame();
            if (script->Error()) {
                error = *script->Error();
                return false;
            }
            if (mover->actionCamActive) return true;
        }
        error = "the action camera never took the view";
        return false;
    };
    if (!start()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<double> ms;
    ms.reserve(static_cast<size_t>(state.max_iterations));
    glFinish();
    for (auto _ : state) {
        if (!mover->actionCamActive) {
            state.PauseTiming();
            const bool started = start();
            state.ResumeTiming();
            if (!started) {
                state.SkipWithError(error.c_str());
                break;
            }
        }
        ++frame;
        script->BeforeFrame(*engine, static_cast<double>(frame) * kDt);
        const auto t0 = Clock::now();
        engine->Frame();
        glFinish();
        const double seconds = Seconds(t0, Clock::now());
        state.SetIterationTime(seconds);
        ms.push_back(seconds * 1000.0);
    }
    bench::ReportFrameTimes(state, std::move(ms));
    state.counters["runs"] = static_cast<double>(runs);
    const RenderFrame& drawn = render->LastFrame();
    state.counters["drawn"] = static_cast<double>(drawn.opaque.size() + drawn.transparent.size());
    state.counters["casters"] = static_cast<double>(drawn.shadowCasters.size());
    state.SetLabel(opened.window->RendererName() + ", " + std::to_string(render->ScreenWidth()) +
                   "x" + std::to_string(render->ScreenHeight()));
    render->DetachWindow();
}

void RegisterLevelBenchmarks() {
    const std::vector<std::string> levels = LevelNames();
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("LevelLoad/" + level).c_str(), BM_LevelLoad, level)
            ->Iterations(5)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("LevelFrameHeadless/" + level).c_str(), BM_LevelFrameHeadless,
                                     level)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("LevelEngineVsBullet/" + level).c_str(),
                                     BM_LevelEngineVsBullet, level)
            ->Iterations(3000)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("LevelAutoplay/" + level).c_str(), BM_LevelAutoplay, level)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("ShotAllocations", BM_ShotAllocations)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    for (const std::string& level : levels) {
        benchmark::RegisterBenchmark(("LevelLoadGl/" + level).c_str(), BM_LevelLoadGl, level)
            ->Iterations(3)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The menu is drawn the same way: its level list over the painted landscape.
    std::vector<std::string> drawn = levels;
    drawn.push_back("Menu");
    for (const std::string& level : drawn) {
        benchmark::RegisterBenchmark(("LevelFrameGl/" + level).c_str(), BM_LevelFrameGl, level)
            ->Iterations(300)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    // The action camera after a shot at the first level's clay pot.
    benchmark::RegisterBenchmark("LevelFrameGlActionCam/L1", BM_LevelFrameGlActionCam, "L1",
                                 "ClayPot1")
        ->Iterations(300)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RegisterLevelBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
