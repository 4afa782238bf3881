#include "game/persistence/armory_models.h"

#include "game/persistence/json_record.h"

namespace {
using Json = JsonRecord::Json;

template <class E, std::size_t N>
const char* NameOf(E value, const std::array<E, N>& values, const std::array<const char*, N>& names) {
    for (std::size_t i = 0; i < N; ++i) {
        if (values[i] == value) return names[i];
    }
    return "";
}

// Weapons and grenades: kind, Level, IsUnlocked, IsEquipped.
template <class Model, class Kind>
struct LevelledEntryCodec {
    const char* record;
    const char* kindField;
    Kind Model::*kind;

    Json Encode(const Model& model) const {
        Json entry = Json::object();
        entry[kindField] = static_cast<int32_t>(model.*kind);
        entry["Level"] = model.Level;
        entry["IsUnlocked"] = model.IsUnlocked;
        entry["IsEquipped"] = model.IsEquipped;
        return entry;
    }

    Model Decode(const Json& entry) const {
        Model model;
        JsonRecord::ReadEnum(entry, kindField, model.*kind, record);
        JsonRecord::ReadInt(entry, "Level", model.Level, record);
        JsonRecord::ReadBool(entry, "IsUnlocked", model.IsUnlocked, record);
        JsonRecord::ReadBool(entry, "IsEquipped", model.IsEquipped, record);
        return model;
    }
};

// Head, body, arms and feet gear: kind, IsUnlocked, IsEquipped, IsSold.
template <class Model, class Kind>
struct GearEntryCodec {
    const char* record;
    const char* kindField;
    Kind Model::*kind;

    Json Encode(const Model& model) const {
        Json entry = Json::object();
        entry[kindField] = static_cast<int32_t>(model.*kind);
        entry["IsUnlocked"] = model.IsUnlocked;
        entry["IsEquipped"] = model.IsEquipped;
        entry["IsSold"] = model.IsSold;
        return entry;
    }

    Model Decode(const Json& entry) const {
        Model model;
        JsonRecord::ReadEnum(entry, kindField, model.*kind, record);
        JsonRecord::ReadBool(entry, "IsUnlocked", model.IsUnlocked, record);
        JsonRecord::ReadBool(entry, "IsEquipped", model.IsEquipped, record);
        JsonRecord::ReadBool(entry, "IsSold", model.IsSold, record);
        return model;
    }
};

template <class Model, class Codec>
std::string EncodeList(const char* listField, const std::vector<Model>& entries, const Codec& codec) {
    Json array = Json::array();
    for (const auto& entry : entries) array.push_back(codec.Encode(entry));
    Json root = Json::object();
    root[listField] = std::move(array);
    return JsonRecord::Dump(root);
}

template <class Model, class Codec>
std::vector<Model> DecodeList(std::string_view text, const char* listRecord, const char* listField,
                              const Codec& codec) {
    Json root = JsonRecord::ParseObject(text, listRecord);
    std::vector<Model> entries;
    JsonRecord::ReadObjectArray(root, listField, listRecord,
                                [&](const Json& element) { entries.push_back(codec.Decode(element)); });
    return entries;
}

const LevelledEntryCodec<ArmoryWeaponModel, EnumWeapon> kWeaponCodec{"ArmoryWeaponModel", "EnumWeapon",
                                                                     &ArmoryWeaponModel::EnumWeapon};
const LevelledEntryCodec<ArmoryGrenadeModel, EnumGrenade> kGrenadeCodec{"ArmoryGrenadeModel", "EnumGrenade",
                                                                        &ArmoryGrenadeModel::EnumGrenade};
const GearEntryCodec<ArmoryHeadModel, EnumHead> kHeadCodec{"ArmoryHeadModel", "EnumHead", &ArmoryHeadModel::EnumHead};
const GearEntryCodec<ArmoryBodyModel, EnumBody> kBodyCodec{"ArmoryBodyModel", "EnumBody", &ArmoryBodyModel::EnumBody};
const GearEntryCodec<ArmoryArmsModel, EnumArms> kArmsCodec{"ArmoryArmsModel", "EnumArms", &ArmoryArmsModel::EnumArms};
const GearEntryCodec<ArmoryFeetModel, EnumFeet> kFeetCodec{"ArmoryFeetModel", "EnumFeet", &ArmoryFeetModel::EnumFeet};

}  // namespace

const char* ToString(EnumWeapon value) {
    return NameOf(value, EnumWeaponValues, {"DefaultWeapon", "MachineGun", "ShotGun", "GrenadeLauncher"});
}
const char* ToString(EnumGrenade value) {
    return NameOf(value, EnumGrenadeValues, {"DefaultGrenade", "Molotov", "LandMine"});
}
const char* ToString(EnumHead value) {
    return NameOf(value, EnumHeadValues, {"DefaultHead", "SummerMaleHead", "SummerFemaleHead", "GasMaskHead"});
}
const char* ToString(EnumBody value) {
    return NameOf(value, EnumBodyValues, {"DefaultBody", "SummerMaleBody", "SummerFemaleBody", "GasMaskBody"});
}
const char* ToString(EnumArms value) {
    return NameOf(value, EnumArmsValues, {"DefaultArms", "SummerMaleArms", "SummerFemaleArms", "GasMaskArms"});
}
const char* ToString(EnumFeet value) {
    return NameOf(value, EnumFeetValues, {"DefaultFeet", "SummerMaleFeet", "SummerFemaleFeet", "GasMaskFeet"});
}

std::string ArmoryWeaponListModel::ToJson() const {
    return EncodeList("ArmoryWeaponModels", ArmoryWeaponModels, kWeaponCodec);
}
ArmoryWeaponListModel ArmoryWeaponListModel::FromJson(std::string_view json) {
    return ArmoryWeaponListModel(
        DecodeList<ArmoryWeaponModel>(json, "ArmoryWeaponListModel", "ArmoryWeaponModels", kWeaponCodec));
}

std::string ArmoryGrenadeListModel::ToJson() const {
    return EncodeList("ArmoryGrenadeModels", ArmoryGrenadeModels, kGrenadeCodec);
}
ArmoryGrenadeListModel ArmoryGrenadeListModel::FromJson(std::string_view json) {
    return ArmoryGrenadeListModel(
        DecodeList<ArmoryGrenadeModel>(json, "ArmoryGrenadeListModel", "ArmoryGrenadeModels", kGrenadeCodec));
}

std::string ArmoryHeadListModel::ToJson() const { return EncodeList("ArmoryHeadModels", ArmoryHeadModels, kHeadCodec); }
ArmoryHeadListModel ArmoryHeadListModel::FromJson(std::string_view json) {
    return ArmoryHeadListModel(DecodeList<ArmoryHeadModel>(json, "ArmoryHeadListModel", "ArmoryHeadModels", kHeadCodec));
}

std::string ArmoryBodyListModel::ToJson() const { return EncodeList("ArmoryBodyModels", ArmoryBodyModels, kBodyCodec); }
ArmoryBodyListModel ArmoryBodyListModel::FromJson(std::string_view json) {
    return ArmoryBodyListModel(DecodeList<ArmoryBodyModel>(json, "ArmoryBodyListModel", "ArmoryBodyModels", kBodyCodec));
}

std::string ArmoryArmsListModel::ToJson() const { return EncodeList("ArmoryArmsModels", ArmoryArmsModels, kArmsCodec); }
ArmoryArmsListModel ArmoryArmsListModel::FromJson(std::string_view json) {
    return ArmoryArmsListModel(DecodeList<ArmoryArmsModel>(json, "ArmoryArmsListModel", "ArmoryArmsModels", kArmsCodec));
}

std::string ArmoryFeetListModel::ToJson() const { return EncodeList("ArmoryFeetModels", ArmoryFeetModels, kFeetCodec); }
ArmoryFeetListModel ArmoryFeetListModel::FromJson(std::string_view json) {
    return ArmoryFeetListModel(DecodeList<ArmoryFeetModel>(json, "ArmoryFeetListModel", "ArmoryFeetModels", kFeetCodec));
}
