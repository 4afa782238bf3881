#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "game/arena/multiplayer_service.h"
#include "game/persistence/armory_models.h"

// The game's enumerations as they travel (the type number of an enumeration value).
enum class EnumNetworkType : std::uint8_t { Weapon = 1, Grenade = 2 };

NetworkValue WeaponValue(EnumWeapon enumWeapon);
NetworkValue GrenadeValue(EnumGrenade enumGrenade);

// Received values, checked: the right type, a member of the enumeration, finite numbers.
// Anything else reads as nothing.
std::optional<EnumWeapon> ReadWeapon(const NetworkValue& value);
std::optional<EnumGrenade> ReadGrenade(const NetworkValue& value);
std::optional<services::RelayVec2> ReadVec2(const NetworkValue& value);
std::optional<services::RelayVec3> ReadVec3(const NetworkValue& value);
std::optional<services::RelayQuat> ReadQuat(const NetworkValue& value);

// "(Vec3, Quat, Vec2)": the types of received values, for the log line of a dropped message.
std::string DescribeValues(const NetworkValues& values);

// The rotation about the screen's axis as a quaternion, and back (degrees).
services::RelayQuat QuaternionOfDegrees(float degrees);
float DegreesOfQuaternion(const services::RelayQuat& q);
