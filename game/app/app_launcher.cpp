#include "game/app/app_launcher.h"

#include "engine/app/application.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/start_up.h"

namespace {
engine::Ref<AppLauncher>& instanceSlot() {
    static engine::Ref<AppLauncher> instance;
    return instance;
}
bool& commandLineDebug() {
    static bool debug = false;
    return debug;
}
}  // namespace

AppLauncher* AppLauncher::Instance() { return instanceSlot().get(); }

void AppLauncher::SetCommandLineDebug(bool debug) { commandLineDebug() = debug; }

void AppLauncher::read(engine::FieldReader& reader) { reader.field("isDebug", isDebug); }

void AppLauncher::onCreate() {
    entity().setPersistent(true);
    if (Instance()) {
        engine::Runtime::current().destroy(&entity());
        return;
    }
    try {
        RunStartUp(isDebug || commandLineDebug(), [this] { instanceSlot() = engine::Ref<AppLauncher>(this); });
    } catch (const std::exception& e) {
        // A game whose services did not come up (a broken balance database, say) would play on
        // wrong rules: the run ends here, with the reason.
        engine::Log::error(std::string("Start-up stopped: ") + e.what());
        if (engine::Application* app = engine::Application::current()) app->requestQuit(1);
    }
}
