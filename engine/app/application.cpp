/*
 * Drives one runtime frame by frame and sets up the global services around it. The constructor
 * applies paths, seed and clock before it builds the runtime, then installs a headless platform
 * that setPlatform() can replace before run(). Each pass of run() polls events, steps the runtime
 * and presents, until a quit request, a false pollEvents() or the frame limit ends it. The
 * destructor takes things down in a fixed order, the runtime first.
 */
#include "engine/app/application.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/app/engine_components.h"
#include "engine/audio/audio.h"
#include "engine/platform/application_info.h"
#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/platform/random.h"
#include "engine/render/font_library.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/time/time.h"

namespace engine {
namespace {
Application*& currentApp() {
    static Application* app = nullptr;
    return app;
}

class HeadlessPlatform : public IPlatform {
public:
    explicit HeadlessPlatform(bool realtime) : realtime_(realtime) {}
    bool pollEvents() override { return true; }
    void present() override {
        if (!realtime_) return;
        // One frame per fixed step of the clock; a late frame starts the next one at once.
        using namespace std::chrono;
        const auto step = duration_cast<steady_clock::duration>(duration<double>(Time::kFixedDeltaTime));
        // Counting from the previous due time keeps late wake-ups from adding up. The floor of one
        // step before now limits the backlog, so after a one-second stall only about one frame is
        // hurried.
        nextFrame_ = std::max(nextFrame_ + step, steady_clock::now() - step);
        std::this_thread::sleep_until(nextFrame_);
    }
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    bool fixedFrames() const override { return !realtime_; }

private:
    bool realtime_;
    std::chrono::steady_clock::time_point nextFrame_ = std::chrono::steady_clock::now();
};

// The longest frame the game simulates; a longer stall is dropped, not replayed.
constexpr double kMaxFrameSeconds = 0.25;
}  // namespace

std::unique_ptr<IPlatform> makeHeadlessPlatform(bool realtime) { return std::make_unique<HeadlessPlatform>(realtime); }

Application::Application(AppOptions options) : options_(std::move(options)) {
    currentApp() = this;
    if (!options_.dataDir.empty()) Paths::setPersistentDataPath(options_.dataDir);
    if (!options_.configDir.empty()) Paths::setConfigPath(options_.configDir);
    if (!options_.assetsDir.empty()) Paths::setAssetsPath(options_.assetsDir);
    ApplicationInfo::setHeadless(options_.headless);
    Random::seed(options_.seed);
    Time::reset();
    registerEngineComponents();
    Audio::init(options_.headless);
    runtime_ = std::make_unique<Runtime>();
    platform_ = makeHeadlessPlatform(options_.realtime);
}

Application::~Application() {
    // The runtime goes first, while the platform, audio and fonts are still there for anything its
    // teardown uses.
    runtime_.reset();
    platform_.reset();  // the window, its renderer and their textures
    Audio::shutdown();
    FontLibrary::shutdown();
    // A newer Application may have taken the slot; it must stay current.
    if (currentApp() == this) currentApp() = nullptr;
}

Application* Application::current() { return currentApp(); }

void Application::setPlatform(std::unique_ptr<IPlatform> platform) { platform_ = std::move(platform); }

int Application::run() {
    if (!options_.scene.empty()) {
        std::string error;
        if (!runtime_->scenes().loadScene(options_.scene, &error)) return 1;
    }
    // Read after the scene has loaded, so loading time does not count towards the first frame.
    double last = platform_->now();
    while (!quit_ && (options_.frames < 0 || framesRun_ < static_cast<std::uint64_t>(options_.frames))) {
        if (!platform_->pollEvents()) break;
        float dt = Time::kFixedDeltaTime;
        if (!platform_->fixedFrames()) {
            const double now = platform_->now();
            // A stall of 2 s gives a step of 0.25 s; as `last` still moves to `now`, the other
            // 1.75 s never reach the simulation.
            dt = static_cast<float>(std::clamp(now - last, 0.0, kMaxFrameSeconds));
            last = now;
        }
        runtime_->stepFrame(dt);
        platform_->present();
        ++framesRun_;
    }
    return exitStatus_;
}

}  // namespace engine
