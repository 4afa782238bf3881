#include "engine/app/application.h"

#include <algorithm>
#include <chrono>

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
    bool pollEvents() override { return true; }
    void present() override {}
    double now() override {
        using namespace std::chrono;
        return duration<double>(steady_clock::now().time_since_epoch()).count();
    }
    bool fixedFrames() const override { return true; }
};

// The longest frame the game simulates; a longer stall is dropped, not replayed.
constexpr double kMaxFrameSeconds = 0.25;
}  // namespace

std::unique_ptr<IPlatform> makeHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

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
    platform_ = makeHeadlessPlatform();
}

Application::~Application() {
    runtime_.reset();
    platform_.reset();  // the window, its renderer and their textures
    Audio::shutdown();
    FontLibrary::shutdown();
    if (currentApp() == this) currentApp() = nullptr;
}

Application* Application::current() { return currentApp(); }

void Application::setPlatform(std::unique_ptr<IPlatform> platform) { platform_ = std::move(platform); }

int Application::run() {
    if (!options_.scene.empty()) {
        std::string error;
        if (!runtime_->scenes().loadScene(options_.scene, &error)) return 1;
    }
    double last = platform_->now();
    while (!quit_ && (options_.frames < 0 || framesRun_ < static_cast<std::uint64_t>(options_.frames))) {
        if (!platform_->pollEvents()) break;
        float dt = Time::kFixedDeltaTime;
        if (!platform_->fixedFrames()) {
            const double now = platform_->now();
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
