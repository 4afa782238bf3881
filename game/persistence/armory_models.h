#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The 23 armory item kinds in their six slots, and the player's armory lists as kept in the
// player data store. The member names are the keys of the "Armory" table, and the numbers are
// the values stored in saves and cloud copies, so neither may change.

enum class EnumWeapon : int32_t { DefaultWeapon = 0, MachineGun = 1, ShotGun = 2, GrenadeLauncher = 3 };
enum class EnumGrenade : int32_t { DefaultGrenade = 0, Molotov = 1, LandMine = 2 };
enum class EnumHead : int32_t { DefaultHead = 0, SummerMaleHead = 1, SummerFemaleHead = 2, GasMaskHead = 3 };
enum class EnumBody : int32_t { DefaultBody = 0, SummerMaleBody = 1, SummerFemaleBody = 2, GasMaskBody = 3 };
enum class EnumArms : int32_t { DefaultArms = 0, SummerMaleArms = 1, SummerFemaleArms = 2, GasMaskArms = 3 };
enum class EnumFeet : int32_t { DefaultFeet = 0, SummerMaleFeet = 1, SummerFemaleFeet = 2, GasMaskFeet = 3 };

// Every member of each enumeration, in value order.
inline constexpr std::array<EnumWeapon, 4> EnumWeaponValues{EnumWeapon::DefaultWeapon, EnumWeapon::MachineGun,
                                                             EnumWeapon::ShotGun, EnumWeapon::GrenadeLauncher};
inline constexpr std::array<EnumGrenade, 3> EnumGrenadeValues{EnumGrenade::DefaultGrenade, EnumGrenade::Molotov,
                                                               EnumGrenade::LandMine};
inline constexpr std::array<EnumHead, 4> EnumHeadValues{EnumHead::DefaultHead, EnumHead::SummerMaleHead,
                                                         EnumHead::SummerFemaleHead, EnumHead::GasMaskHead};
inline constexpr std::array<EnumBody, 4> EnumBodyValues{EnumBody::DefaultBody, EnumBody::SummerMaleBody,
                                                         EnumBody::SummerFemaleBody, EnumBody::GasMaskBody};
inline constexpr std::array<EnumArms, 4> EnumArmsValues{EnumArms::DefaultArms, EnumArms::SummerMaleArms,
                                                         EnumArms::SummerFemaleArms, EnumArms::GasMaskArms};
inline constexpr std::array<EnumFeet, 4> EnumFeetValues{EnumFeet::DefaultFeet, EnumFeet::SummerMaleFeet,
                                                         EnumFeet::SummerFemaleFeet, EnumFeet::GasMaskFeet};

// The member name ("MachineGun"); an empty text for a value that is no member.
const char* ToString(EnumWeapon value);
const char* ToString(EnumGrenade value);
const char* ToString(EnumHead value);
const char* ToString(EnumBody value);
const char* ToString(EnumArms value);
const char* ToString(EnumFeet value);

struct ArmoryWeaponModel {
    ::EnumWeapon EnumWeapon{};
    int32_t Level = 0;
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool operator==(const ArmoryWeaponModel&) const = default;
};

struct ArmoryGrenadeModel {
    ::EnumGrenade EnumGrenade{};
    int32_t Level = 0;
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool operator==(const ArmoryGrenadeModel&) const = default;
};

struct ArmoryHeadModel {
    ::EnumHead EnumHead{};
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool IsSold = false;
    bool operator==(const ArmoryHeadModel&) const = default;
};

struct ArmoryBodyModel {
    ::EnumBody EnumBody{};
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool IsSold = false;
    bool operator==(const ArmoryBodyModel&) const = default;
};

struct ArmoryArmsModel {
    ::EnumArms EnumArms{};
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool IsSold = false;
    bool operator==(const ArmoryArmsModel&) const = default;
};

struct ArmoryFeetModel {
    ::EnumFeet EnumFeet{};
    bool IsUnlocked = false;
    bool IsEquipped = false;
    bool IsSold = false;
    bool operator==(const ArmoryFeetModel&) const = default;
};

// List records. ToJson writes one object with the fields in declaration order and no white
// space, enums as their numbers. FromJson ignores fields the record does not have, leaves
// missing numbers and flags at 0 and false and a missing list empty; text that is not JSON,
// or a known field of the wrong type, throws std::invalid_argument.

struct ArmoryWeaponListModel {
    std::vector<ArmoryWeaponModel> ArmoryWeaponModels;
    ArmoryWeaponListModel() = default;
    explicit ArmoryWeaponListModel(std::vector<ArmoryWeaponModel> models) : ArmoryWeaponModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryWeaponListModel FromJson(std::string_view json);
    bool operator==(const ArmoryWeaponListModel&) const = default;
};

struct ArmoryGrenadeListModel {
    std::vector<ArmoryGrenadeModel> ArmoryGrenadeModels;
    ArmoryGrenadeListModel() = default;
    explicit ArmoryGrenadeListModel(std::vector<ArmoryGrenadeModel> models) : ArmoryGrenadeModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryGrenadeListModel FromJson(std::string_view json);
    bool operator==(const ArmoryGrenadeListModel&) const = default;
};

struct ArmoryHeadListModel {
    std::vector<ArmoryHeadModel> ArmoryHeadModels;
    ArmoryHeadListModel() = default;
    explicit ArmoryHeadListModel(std::vector<ArmoryHeadModel> models) : ArmoryHeadModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryHeadListModel FromJson(std::string_view json);
    bool operator==(const ArmoryHeadListModel&) const = default;
};

struct ArmoryBodyListModel {
    std::vector<ArmoryBodyModel> ArmoryBodyModels;
    ArmoryBodyListModel() = default;
    explicit ArmoryBodyListModel(std::vector<ArmoryBodyModel> models) : ArmoryBodyModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryBodyListModel FromJson(std::string_view json);
    bool operator==(const ArmoryBodyListModel&) const = default;
};

struct ArmoryArmsListModel {
    std::vector<ArmoryArmsModel> ArmoryArmsModels;
    ArmoryArmsListModel() = default;
    explicit ArmoryArmsListModel(std::vector<ArmoryArmsModel> models) : ArmoryArmsModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryArmsListModel FromJson(std::string_view json);
    bool operator==(const ArmoryArmsListModel&) const = default;
};

struct ArmoryFeetListModel {
    std::vector<ArmoryFeetModel> ArmoryFeetModels;
    ArmoryFeetListModel() = default;
    explicit ArmoryFeetListModel(std::vector<ArmoryFeetModel> models) : ArmoryFeetModels(std::move(models)) {}
    std::string ToJson() const;
    static ArmoryFeetListModel FromJson(std::string_view json);
    bool operator==(const ArmoryFeetListModel&) const = default;
};
