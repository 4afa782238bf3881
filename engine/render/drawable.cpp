/*
 * Keeps a process-wide list of enabled drawables and turns it into a drawing order on request.
 * Enabling appends a drawable and stores its index in `slot_`; disabling or destroying removes it
 * through that index, which leaves the list unordered, so `sortedForDrawing` sorts a separate
 * copy.
 */
#include "engine/render/drawable.h"

#include <algorithm>

#include "engine/render/sorting_layers.h"
#include "engine/scene/field_reader.h"

namespace engine {
namespace {
constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
std::vector<Drawable2D*>& registry() {
    static std::vector<Drawable2D*> r;
    return r;
}
std::uint64_t nextSequence = 1;
}  // namespace

void Drawable2D::onEnable() {
    if (slot_ != kNoSlot) return;
    enableSequence_ = nextSequence++;
    slot_ = registry().size();
    registry().push_back(this);
}

void Drawable2D::onDisable() { unregister(); }
void Drawable2D::onDestroy() { unregister(); }

// Constant-time removal: the last entry moves into the freed slot. `slot_` is reset last because
// this drawable may itself be the last entry. A second call, such as destroy after disable,
// returns at once.
void Drawable2D::unregister() {
    if (slot_ == kNoSlot) return;
    auto& r = registry();
    Drawable2D* last = r.back();
    r[slot_] = last;
    last->slot_ = slot_;
    r.pop_back();
    slot_ = kNoSlot;
}

const std::vector<Drawable2D*>& Drawable2D::enabledDrawables() { return registry(); }

void Drawable2D::sortedForDrawing(std::vector<Drawable2D*>& out) {
    struct Keyed {
        std::int64_t key;
        std::uint64_t sequence;
        Drawable2D* drawable;
    };
    static std::vector<Keyed> keyed;
    keyed.clear();
    // Layer indices are looked up once per distinct name run, which is the common case.
    const std::string* lastName = nullptr;
    int lastIndex = 0;
    for (Drawable2D* d : registry()) {
        if (!lastName || *lastName != d->sortingLayer) {
            lastIndex = SortingLayers::index(d->sortingLayer);
            lastName = &d->sortingLayer;
        }
        // The layer fills the high 32 bits, so a negative order stays within its layer: layer 2,
        // order -1 still sorts above layer 1, order 1000.
        keyed.push_back({(static_cast<std::int64_t>(lastIndex) << 32) + d->orderInLayer, d->enableSequence_, d});
    }
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    out.clear();
    for (const auto& k : keyed) out.push_back(k.drawable);
}

void Drawable2D::readSorting(FieldReader& reader) {
    reader.field("sortingLayer", sortingLayer);
    reader.field("orderInLayer", orderInLayer);
    if (!SortingLayers::has(sortingLayer)) reader.fail("sortingLayer", "unknown sorting layer '" + sortingLayer + "'");
}

}  // namespace engine
