#include "game/player/autopilot_flight_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/entity.h"
#include "engine/physics/collider.h"
#include "engine/physics/layers.h"
#include "engine/physics/physics_world.h"
#include "game/stage/prisoner_pick_component.h"

namespace {
constexpr float kScan = 30.0f;       // how far up and down a column is read
constexpr float kSearchStep = 0.5f;  // how finely a blocked height looks for an opening
constexpr int kSearchSteps = 40;

struct Opening {
    float floor, ceiling;
};

bool Blocked(const engine::PhysicsWorld& physics, engine::Vec2 at, std::uint32_t mask) {
    return !physics.overlapCircle(at, 0.05f, mask, true).empty();
}

// The free span of the column at x around `near`: the nearest height that is open, and how far
// it is open up and down from there.
Opening ColumnOpening(const engine::PhysicsWorld& physics, float x, float near, std::uint32_t mask) {
    engine::Vec2 at{x, near};
    if (Blocked(physics, at, mask)) {
        bool found = false;
        for (int k = 1; k <= kSearchSteps && !found; ++k) {
            for (float sign : {1.0f, -1.0f}) {
                const engine::Vec2 probe{x, near + sign * kSearchStep * static_cast<float>(k)};
                if (!Blocked(physics, probe, mask)) {
                    at = probe;
                    found = true;
                    break;
                }
            }
        }
        if (!found) return {near, near};
    }
    const engine::RaycastHit up = physics.raycast(at, {0.0f, 1.0f}, kScan, mask, true);
    const engine::RaycastHit down = physics.raycast(at, {0.0f, -1.0f}, kScan, mask, true);
    return {down ? down.point.y : at.y - kScan, up ? up.point.y : at.y + kScan};
}

// The nearest prisoner not yet freed whose area lies ahead of the body's back within the
// lookahead: the height of his feet.
std::optional<engine::Vec2> PrisonerAhead(const engine::PhysicsWorld& physics, engine::Vec2 position,
                                          engine::Vec2 halfSize, float lookahead) {
    static std::vector<engine::Collider2D*> found;  // kept, so that reading costs no allocation
    const float half = lookahead * 0.5f;
    physics.overlapCircle(position + engine::Vec2{half, 0.0f}, half + halfSize.y + kScan * 0.5f,
                          engine::Layers::maskOf("Pickup"), found);
    std::optional<engine::Vec2> nearest;
    for (const engine::Collider2D* area : found) {
        const PrisonerPickComponent* prisoner = area->entity().getComponent<PrisonerPickComponent>();
        if (!prisoner || prisoner->IsPicked()) continue;
        for (b2Fixture* fixture : area->fixtures()) {
            const b2AABB& box = fixture->GetAABB(0);
            if (box.upperBound.x < position.x - halfSize.x || box.lowerBound.x > position.x + lookahead) continue;
            const engine::Vec2 feet{(box.lowerBound.x + box.upperBound.x) * 0.5f, box.lowerBound.y};
            if (!nearest || feet.x < nearest->x) nearest = feet;
        }
    }
    return nearest;
}
}  // namespace

float FlightView::TargetHeight() const {
    if (prisoner) return std::clamp(*prisoner, low, high);
    const float margin = std::min(1.0f, (high - low) * 0.25f);
    return std::clamp(gate.value_or(position.y), low + margin, high - margin);
}

FlightView AutopilotFlightSenses::Read(const engine::PhysicsWorld& physics, engine::Vec2 position,
                                       engine::Vec2 velocity, engine::Vec2 halfSize, float slope, float lookahead) {
    const std::uint32_t mask = engine::Layers::maskOf("Ground") | engine::Layers::maskOf("Killer");
    FlightView view;
    view.position = position;
    view.velocity = velocity;

    // The openings column by column, each read around the middle of the one before.
    std::vector<Opening> columns;
    float near = position.y;
    for (float d = 0.0f; d <= lookahead; d += ColumnStep) {
        const Opening o = ColumnOpening(physics, position.x + d, near, mask);
        columns.push_back(o);
        near = (o.floor + o.ceiling) * 0.5f;
    }
    // The body is as wide as a few columns: each keeps only what all the columns under it allow,
    // less the body's half height and some room.
    const int reach = static_cast<int>(std::ceil((halfSize.x + Room) / ColumnStep));
    std::vector<Opening> usable(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        float floor = columns[i].floor, ceiling = columns[i].ceiling;
        for (int k = -reach; k <= reach; ++k) {
            const int j = static_cast<int>(i) + k;
            if (j < 0 || j >= static_cast<int>(columns.size())) continue;
            floor = std::max(floor, columns[static_cast<std::size_t>(j)].floor);
            ceiling = std::min(ceiling, columns[static_cast<std::size_t>(j)].ceiling);
        }
        floor += halfSize.y + Room;
        ceiling -= halfSize.y + Room;
        if (floor > ceiling) floor = ceiling = (floor + ceiling) * 0.5f;  // too narrow: its middle
        usable[i] = {floor, ceiling};
    }
    // From the far end back: what each column allows, given what the ones after it need.
    Opening band = usable.back();
    float tightest = band.ceiling - band.floor;
    float gate = (band.floor + band.ceiling) * 0.5f;
    for (std::size_t i = usable.size() - 1; i-- > 0;) {
        const float give = slope * ColumnStep;
        Opening next{std::max(usable[i].floor, band.floor - give), std::min(usable[i].ceiling, band.ceiling + give)};
        if (next.floor > next.ceiling) next = usable[i];  // cannot be made: go for the near one
        band = next;
        const float width = usable[i].ceiling - usable[i].floor;
        if (width < tightest) {
            tightest = width;
            gate = (usable[i].floor + usable[i].ceiling) * 0.5f;
        }
    }
    view.low = band.floor;
    view.high = band.ceiling;
    if (tightest < 2.0f * kScan - 1.0f) view.gate = gate;
    if (const auto feet = PrisonerAhead(physics, position, halfSize, lookahead)) {
        view.prisoner = feet->y + halfSize.y + AutopilotFlightSenses::PrisonerTouch;
    }
    return view;
}
