#include "game/online/store_window_component.h"

#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/log.h"
#include "engine/scene/field_reader.h"
#include "game/app/button_binding.h"
#include "game/app/widget_lookup.h"

namespace {
engine::Ref<StoreWindowComponent>& instanceSlot() {
    static engine::Ref<StoreWindowComponent> instance;
    return instance;
}
EnumStoreWindowChoice& choice() {
    static EnumStoreWindowChoice chosen = EnumStoreWindowChoice::Person;
    return chosen;
}
}  // namespace

StoreWindowComponent* StoreWindowComponent::Instance() { return instanceSlot().get(); }

void StoreWindowComponent::SetChoice(EnumStoreWindowChoice chosen) { choice() = chosen; }

bool StoreWindowComponent::Ask(const std::string& product, const std::string& price, std::function<void(bool)> answer) {
    StoreWindowComponent* window = Instance();
    if (!window) {
        engine::Entity* made = engine::Runtime::current().instantiate(Template);
        if (made) made->setName(EntityName);
        window = made ? made->getComponent<StoreWindowComponent>() : nullptr;
        if (!window) {
            engine::Log::error(std::string("No store window: the template ") + Template + " cannot be made");
            return false;
        }
    }
    window->Show(product, price, std::move(answer));
    return true;
}

void StoreWindowComponent::read(engine::FieldReader& reader) {
    reader.field("window", window);
    reader.field("titleText", titleText);
    reader.field("priceText", priceText);
    reader.field("buyButton", buyButton);
    reader.field("cancelButton", cancelButton);
}

void StoreWindowComponent::onCreate() {
    if (Instance()) {
        engine::Runtime::current().destroy(&entity());
        return;
    }
    instanceSlot() = engine::Ref<StoreWindowComponent>(this);
    entity().setPersistent(true);
    engine::Ref<StoreWindowComponent> self(this);
    BindButtonClick(entity(), buyButton, [self] {
        if (StoreWindowComponent* store = self.get()) store->OnClickBuyButton();
    });
    BindButtonClick(entity(), cancelButton, [self] {
        if (StoreWindowComponent* store = self.get()) store->OnClickCancelButton();
    });
    ShowWidget(entity(), window, false);
}

void StoreWindowComponent::Show(const std::string& product, const std::string& price, std::function<void(bool)> answer) {
    if (_answer) Finish(false);  // a question left open is cancelled
    _answer = std::move(answer);
    SetWidgetText(entity(), titleText, product);
    SetWidgetText(entity(), priceText, price);
    ShowWidget(entity(), window, true);
}

void StoreWindowComponent::onUpdate() {
    if (!_answer) return;
    switch (choice()) {
        case EnumStoreWindowChoice::Person: break;
        case EnumStoreWindowChoice::Buy: Finish(true); break;
        case EnumStoreWindowChoice::Cancel: Finish(false); break;
    }
}

void StoreWindowComponent::OnClickBuyButton() { Finish(true); }

void StoreWindowComponent::OnClickCancelButton() { Finish(false); }

void StoreWindowComponent::Finish(bool buy) {
    if (!_answer) return;
    std::function<void(bool)> answer = std::move(_answer);
    _answer = nullptr;
    ShowWidget(entity(), window, false);
    answer(buy);
}
