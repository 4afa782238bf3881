// The registries of the shop's cards and of the equipment screen: a redraw enables and
// disables entities, which register and leave while the redraw walks the registry.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "game/armory/screens/armory_shop_manager.h"
#include "game/armory/screens/equip_manager.h"

namespace {

// A card that notes each redraw and runs what the test gives it then.
class ProbeCard : public engine::Component, public IArmoryShopItemComponent, public IEquipComponent {
public:
    void UpdateArmoryShopItem() override { Redraw(); }
    void UpdateEquip() override { Redraw(); }
    void Redraw() {
        // The name is noted before the callback runs, so the walk order is recorded whatever the
        // callback does to other cards.
        seen->push_back(entity().name());
        if (onRedraw) onRedraw();
    }
    // Must be set before the first redraw, since Redraw writes through it unchecked. The list
    // belongs to the test.
    std::vector<std::string>* seen = nullptr;
    std::function<void()> onRedraw;
};

// Wraps one manager's static calls as functions, so that a single test body checks both registries
// by the same rules.
struct Registry {
    const char* name;
    std::function<void(ProbeCard*)> add;
    std::function<void(ProbeCard*)> remove;
    std::function<void()> redrawAll;
    std::function<std::size_t()> count;
    std::function<void()> reset;
};

std::vector<Registry> Registries() {
    return {
        {"ArmoryShopManager", [](ProbeCard* c) { ArmoryShopManager::AddArmoryShopItemComponent(c); },
         [](ProbeCard* c) { ArmoryShopManager::RemoveArmoryShopItemComponent(c); },
         [] { ArmoryShopManager::UpdateArmoryShopItems(); }, [] { return ArmoryShopManager::CountArmoryShopItemComponents(); },
         [] { ArmoryShopManager::ResetForTests(); }},
        {"EquipManager", [](ProbeCard* c) { EquipManager::AddEquipComponent(engine::Ref<IEquipComponent>(c)); },
         [](ProbeCard* c) { EquipManager::RemoveEquipComponent(engine::Ref<IEquipComponent>(c)); },
         [] { EquipManager::UpdateEquipItems(); }, [] { return EquipManager::CountEquipComponents(); },
         [] { EquipManager::ResetForTests(); }},
    };
}

TEST(ScreenRegistryTest, ARedrawThatRemovesAddsOrDestroysCardsWalksWhatWasRegisteredAndSkipsTheGone) {
    for (const Registry& registry : Registries()) {
        SCOPED_TRACE(registry.name);
        // Each registry gets its own runtime, and the cards live only as long as this round.
        engine::Runtime runtime;
        std::vector<std::string> seen;
        auto card = [&](const std::string& name) {
            ProbeCard* probe = runtime.createEntity(name)->addComponent<ProbeCard>();
            probe->seen = &seen;
            return probe;
        };
        ProbeCard* first = card("first");
        ProbeCard* second = card("second");
        ProbeCard* third = card("third");
        ProbeCard* late = card("late");
        // The first card is registered twice on purpose; the count of 3 shows that the second add
        // changes nothing.
        for (ProbeCard* c : {first, second, third, first}) registry.add(c);
        EXPECT_EQ(registry.count(), 3u) << "no card twice";

        // Changes the registry in the middle of its own walk in three ways: a card leaves, a new
        // one joins, and one is destroyed without the test removing it.
        first->onRedraw = [&] {
            registry.remove(second);
            registry.add(late);
            runtime.destroyImmediate(&third->entity());
        };
        registry.redrawAll();

        EXPECT_EQ(seen, std::vector<std::string>{"first"}) << "left, destroyed or added during the walk: not redrawn";
        // Three cards, less the second and the third, plus the late one make 2.
        EXPECT_EQ(registry.count(), 2u) << "first and late";
        seen.clear();
        // The callback must go before the next walk, because it would use the third card, which no
        // longer exists.
        first->onRedraw = {};
        registry.redrawAll();
        EXPECT_EQ(seen, (std::vector<std::string>{"first", "late"}));
        // Empties the static registry before the runtime and its cards go, so no entry is left
        // pointing at a destroyed card.
        registry.reset();
    }
}

}  // namespace
