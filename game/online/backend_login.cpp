/*
 * Makes one device login at start and logs how it went. onStart gets this device's identifier,
 * logs in with it through the current backend service, and writes either a success line or an
 * error report; the values in the login's result are not used.
 */
#include "game/online/backend_login.h"

#include <random>

#include "engine/platform/log.h"
#include "game/online/backend_manager.h"
#include "game/persistence/prefs_manager.h"

std::string BackendLogin::ReturnMobileId() {
    std::string id = PrefsManager::LoadString(DeviceIdPrefsKey, "");
    // A saved identifier wins, so later runs log in as the same device.
    if (!id.empty()) return id;
    std::random_device source;
    static constexpr char kDigits[] = "0123456789abcdef";
    // Each digit takes the low four bits of one draw, so 32 digits hold 128 bits; a draw ending in
    // 0x2b gives 'b'.
    for (int i = 0; i < 32; ++i) id.push_back(kDigits[source() & 0x0f]);
    PrefsManager::SaveString(DeviceIdPrefsKey, id);
    return id;
}

void BackendLogin::onStart() {
    ServiceRequest::Send<BackendResult<LoginResult>>(
        "DeviceLogin", engine::Ref<BackendLogin>(this), EnumRequestStart::Quietly,
        [](ServiceReply<BackendResult<LoginResult>> reply) {
            BackendManager::GetService().LoginWithDeviceId(ReturnMobileId(), true, reply);
        },
        [](BackendLogin&, BackendResult<LoginResult> result) {
            if (result.Ok()) {
                engine::Log::info("Congratulations, you made your first successful API call!");
                return;
            }
            engine::Log::warning("Something went wrong with your first API call.  :(");
            engine::Log::error("Here's some debug information:");
            engine::Log::error(result.Failure.GenerateErrorReport());
        },
        [](BackendLogin&, const std::string& error) {
            engine::Log::warning("Something went wrong with your first API call.  :(");
            engine::Log::error("Here's some debug information:");
            engine::Log::error(error);
        });
}
