/*
 * Ties one persistent component to the engine's debug overlay. onCreate claims a shared slot and
 * gives the overlay a callback that runs Draw; onDestroy undoes both. Draw turns the clicks of a
 * frame into calls to the OnClick handlers, which read the text and choice fields and write to the
 * player data, the preferences or the gold account. _isOpen and _isShowDebug together decide what
 * appears under the toggle button: nothing, the password row or the actions.
 */
#include "game/menus/debug_component.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/app/debug_overlay.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "game/app/constants_manager.h"
#include "game/app/game_manager.h"
#include "game/persistence/player_data_manager.h"
#include "game/persistence/prefs_manager.h"
#include "game/stage/gold_manager.h"

namespace {
engine::Ref<DebugComponent>& instanceSlot() {
    static engine::Ref<DebugComponent> instance;
    return instance;
}

// An ImGui text field over a std::string, with room to type.
bool InputText(const char* label, std::string& text, ImGuiInputTextFlags flags = 0,
               ImGuiInputTextCallback filter = nullptr) {
    // The buffer starts zeroed and takes at most 63 characters, so a terminator is left. A longer
    // string shows cut, but keeps its full content until the user edits the field.
    std::array<char, 64> buffer{};
    std::copy_n(text.begin(), std::min(text.size(), buffer.size() - 1), buffer.begin());
    const bool changed = ImGui::InputText(label, buffer.data(), buffer.size(), flags, filter);
    if (changed) text = buffer.data();
    return changed;
}

// A result of 1 makes ImGui drop the character. Text set through SetGoldText does not pass here,
// which is why OnClickGoldButton filters again.
int DigitFilter(ImGuiInputTextCallbackData* data) {
    return (data->EventChar >= '0' && data->EventChar <= '9') ? 0 : 1;
}

// Makes both the list labels and the stored values, so the two agree: index 0 is "1".
std::string OptionText(int index) { return std::to_string(index + 1); }
}  // namespace

DebugComponent* DebugComponent::Instance() { return instanceSlot().get(); }

// The slot is filled by onCreate of the new component, not here.
void DebugComponent::Create() {
    if (Instance()) return;
    engine::Entity* entity = engine::Runtime::current().createEntity("Debug");
    entity->setPersistent(true);
    entity->addComponent<DebugComponent>();
}

void DebugComponent::onCreate() {
    entity().setPersistent(true);
    // A duplicate leaves before it touches the slot or the overlay, so the first panel keeps both.
    if (Instance()) {
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instanceSlot() = engine::Ref<DebugComponent>(this);
    engine::Ref<DebugComponent> self(this);
    engine::DebugOverlay::setPanel([self] {
        if (DebugComponent* panel = self.get()) panel->Draw();
    });
}

void DebugComponent::onStart() { _isOpen = false; }

bool DebugComponent::IsDebugButtonShown() const { return GameManager::GetIsDebug(); }

// A duplicate being destroyed does not own the slot; without this check it would take the live
// panel off the overlay.
void DebugComponent::onDestroy() {
    if (!instanceSlot().refersTo(this)) return;
    instanceSlot().reset();
    engine::DebugOverlay::setPanel(nullptr);
}

void DebugComponent::OnClickDebugButton() {
    if (_isOpen) {
        _isOpen = false;
        return;
    }
    _isOpen = true;
    // _isShowDebug outlives closing, so a panel unlocked once reopens on the actions.
    if (_isShowDebug) {
        ShowDebugGroup();
    } else {
        ShowPasswordGroup();
    }
}

void DebugComponent::ShowDebugGroup() { _isShowDebug = true; }

void DebugComponent::ShowPasswordGroup() { _isShowDebug = false; }

void DebugComponent::OnClickPasswordButton() {
    if (_password == ConstantsManager::DebugPassword) ShowDebugGroup();
    // The entry is not kept once it has been tried.
    _password.clear();
}

void DebugComponent::OnClickClearPlayerDataButton() {
    PlayerDataManager::CreateNewPlayerData();
    PrefsManager::ClearPrefsData();
}

void DebugComponent::OnClickSkipTutorialButton() { PlayerDataManager::SetValue(EnumPlayerDetails::IsTutorial, "false"); }

// With a WorldCount of 5, index 7 becomes 4 and -1 becomes 0. std::clamp needs a count of at least
// 1, as its upper bound may not lie below 0.
void DebugComponent::ChooseWorldOption(int index) { _world = std::clamp(index, 0, GameManager::WorldCount - 1); }

void DebugComponent::ChooseStageOption(int index) { _stage = std::clamp(index, 0, GameManager::StagesPerWorld - 1); }

void DebugComponent::OnClickWorldButton() {
    const std::string world = OptionText(_world);
    PlayerDataManager::SetValue(EnumPlayerDetails::World, world);
    engine::Log::info(world);
}

void DebugComponent::OnCLickStageButton() {
    const std::string stage = OptionText(_stage);
    PlayerDataManager::SetValue(EnumPlayerDetails::Stage, stage);
    engine::Log::info(stage);
}

std::string DebugComponent::DigitsOnly(const std::string& text) {
    std::string digits;
    std::copy_if(text.begin(), text.end(), std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
    return digits;
}

int32_t DebugComponent::GoldOf(const std::string& digits) {
    int64_t value = 0;
    for (char c : DigitsOnly(digits)) {
        value = value * 10 + (c - '0');
        // Checked after each digit, so value is at most 2147483647 before the next step and ten
        // times that fits easily in 64 bits. "3000000000" passes the limit on its tenth digit and
        // gives 2147483647.
        if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

// With a balance of 250 and the text "0100", the field becomes "100" and the account is given
// -150.
void DebugComponent::OnClickGoldButton() {
    _gold = DigitsOnly(_gold);
    if (_gold.empty()) _gold = "0";
    const int32_t target = GoldOf(_gold);
    _gold = std::to_string(target);
    // Through the gold account: the difference, so that every gold display is told.
    GoldManager::AddGold(static_cast<int>(static_cast<int64_t>(target) - GoldManager::GetGold()));
}

void DebugComponent::Draw() {
    if (!IsDebugButtonShown()) return;
    ImGui::SetNextWindowPos(ImVec2(8, 8), ImGuiCond_FirstUseEver);
    ImGui::Begin("Debug", nullptr, ImGuiWindowFlags_AlwaysAutoResize);
    if (ImGui::Button(_isOpen ? "Close debug" : "Debug")) OnClickDebugButton();
    // Read after the toggle button, so a click on it shows in the same frame; a successful unlock
    // shows the actions from the next frame.
    if (_isOpen && !_isShowDebug) {
        InputText("Password", _password, ImGuiInputTextFlags_Password);
        if (ImGui::Button("Unlock")) OnClickPasswordButton();
    } else if (_isOpen) {
        if (ImGui::Button("Clear player data")) OnClickClearPlayerDataButton();
        if (ImGui::Button("Skip tutorial")) OnClickSkipTutorialButton();
        // Copied before the lists run: a choice made below shows in the closed list from the next
        // frame, while the set buttons already use the new index.
        const std::string world = OptionText(_world), stage = OptionText(_stage);
        if (ImGui::BeginCombo("World", world.c_str())) {
            for (int i = 0; i < GameManager::WorldCount; ++i) {
                if (ImGui::Selectable(OptionText(i).c_str(), i == _world)) ChooseWorldOption(i);
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("Set world")) OnClickWorldButton();
        if (ImGui::BeginCombo("Stage", stage.c_str())) {
            for (int i = 0; i < GameManager::StagesPerWorld; ++i) {
                if (ImGui::Selectable(OptionText(i).c_str(), i == _stage)) ChooseStageOption(i);
            }
            ImGui::EndCombo();
        }
        ImGui::SameLine();
        if (ImGui::Button("Set stage")) OnCLickStageButton();
        InputText("Gold", _gold, ImGuiInputTextFlags_CallbackCharFilter, &DigitFilter);
        ImGui::SameLine();
        if (ImGui::Button("Set gold")) OnClickGoldButton();
    }
    // ImGui wants End for every Begin, whatever Begin returned, whereas EndCombo belongs only to a
    // BeginCombo that returned true.
    ImGui::End();
}
