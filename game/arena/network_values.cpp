/*
 * Turns the game's enumerations and angles into relay values, and checks received values before
 * the game uses them. An enumeration travels with a type number beside its integer, so a grenade
 * cannot be read as a weapon. The Read functions return nullopt for a wrong type, a number out of
 * range or a non-finite float, and leave it to the caller to drop the message.
 */
#include "game/arena/network_values.h"

#include <cmath>

#include "engine/core/math.h"

namespace {

// `last` is the highest valid number, so the enumeration must run from 0 without gaps and the
// callers below must name its final member; one added after that would read as nothing.
template <class Enum>
std::optional<Enum> ReadEnum(const NetworkValue& value, EnumNetworkType type, std::int32_t last) {
    const auto* e = std::get_if<services::RelayEnum>(&value);
    if (!e || e->type != static_cast<std::uint8_t>(type) || e->value < 0 || e->value > last) return std::nullopt;
    return static_cast<Enum>(e->value);
}

bool Finite(std::initializer_list<float> values) {
    for (float v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

const char* TypeName(const NetworkValue& value) {
    // Indexed by the variant's active alternative, so this order must follow the order of the
    // types in RelayValue.
    static constexpr const char* names[] = {"Bool", "Int", "Float", "Text", "Vec2", "Vec3", "Quat", "Enum"};
    return names[value.index()];
}

}  // namespace

NetworkValue WeaponValue(EnumWeapon enumWeapon) {
    return services::RelayEnum{static_cast<std::uint8_t>(EnumNetworkType::Weapon), static_cast<std::int32_t>(enumWeapon)};
}

NetworkValue GrenadeValue(EnumGrenade enumGrenade) {
    return services::RelayEnum{static_cast<std::uint8_t>(EnumNetworkType::Grenade), static_cast<std::int32_t>(enumGrenade)};
}

std::optional<EnumWeapon> ReadWeapon(const NetworkValue& value) {
    return ReadEnum<EnumWeapon>(value, EnumNetworkType::Weapon, static_cast<std::int32_t>(EnumWeapon::GrenadeLauncher));
}

std::optional<EnumGrenade> ReadGrenade(const NetworkValue& value) {
    return ReadEnum<EnumGrenade>(value, EnumNetworkType::Grenade, static_cast<std::int32_t>(EnumGrenade::LandMine));
}

std::optional<services::RelayVec2> ReadVec2(const NetworkValue& value) {
    const auto* v = std::get_if<services::RelayVec2>(&value);
    if (!v || !Finite({v->x, v->y})) return std::nullopt;
    return *v;
}

std::optional<services::RelayVec3> ReadVec3(const NetworkValue& value) {
    const auto* v = std::get_if<services::RelayVec3>(&value);
    if (!v || !Finite({v->x, v->y, v->z})) return std::nullopt;
    return *v;
}

std::optional<services::RelayQuat> ReadQuat(const NetworkValue& value) {
    const auto* q = std::get_if<services::RelayQuat>(&value);
    if (!q || !Finite({q->x, q->y, q->z, q->w})) return std::nullopt;
    if (q->x * q->x + q->y * q->y + q->z * q->z + q->w * q->w < 1e-6f) return std::nullopt;  // no rotation at all
    return *q;
}

std::string DescribeValues(const NetworkValues& values) {
    std::string out = "(";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) out += ", ";
        out += TypeName(values[i]);
    }
    return out + ")";
}

services::RelayQuat QuaternionOfDegrees(float degrees) {
    // A quaternion holds half the angle: 90 degrees gives z = sin 45 and w = cos 45, both about
    // 0.707, and DegreesOfQuaternion doubles the 45 it gets from atan2 back to 90.
    const float half = degrees * engine::kDegToRad * 0.5f;
    return {0.0f, 0.0f, std::sin(half), std::cos(half)};
}

float DegreesOfQuaternion(const services::RelayQuat& q) {
    // The turn about z of any quaternion (a 2D character only turns about z).
    return 2.0f * std::atan2(q.z, q.w) * engine::kRadToDeg;
}
