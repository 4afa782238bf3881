#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/persistence/nrbf/errors.h"
#include "game/persistence/nrbf/object_graph.h"
#include "game/persistence/player_data_model.h"

// The save file's graph: the root "Infra.SaveLoad.PlayerData" holding `Data`, a dictionary from
// "Infra.SaveLoad.EnumSaveLoadData" to object. The player's record sits under key 0; every other
// key, and every member the game does not know, is kept as read and written back.
namespace nrbf {

struct SaveFilePair {
    int32_t key = 0;
    // Key 0 (and any key the game has stored): the player's record, or null.
    bool holdsModel = false;
    std::shared_ptr<PlayerDataModel> model;
    // Other keys: the whole stored key/value pair, as read.
    Value storedPair;
};

struct SaveFileData {
    std::vector<SaveFilePair> pairs;  // in the dictionary's order
    int32_t version = 0;              // the dictionary's change count
    int32_t hashSize = 0;             // the dictionary's bucket count (0 until its first entry)
    Value comparer = DefaultComparer();
    CarriedMembers dictionaryCarried;
    CarriedMembers rootCarried;

    SaveFilePair* Find(int32_t key);
    // Replaces the key's value, or appends the key, as the runtime's dictionary does: the change
    // count goes up by one and the bucket count grows when the entries fill it.
    void Set(int32_t key, std::shared_ptr<PlayerDataModel> model);

    static Value DefaultComparer();
};

// The class names the file uses.
namespace savefile {
extern const std::string GameLibrary;
extern const std::string RootClass;
extern const std::string PlayerDataModelClass;
extern const std::string DetailsModelClass;
}  // namespace savefile

SaveFileData DecodeSaveFile(std::string_view bytes);  // throws DecodeError
std::string EncodeSaveFile(const SaveFileData& data);  // throws EncodeError

// A stored value as the player's record; DecodeError when it is another kind of object.
std::shared_ptr<PlayerDataModel> DecodePlayerDataModel(const Value& value);
Value EncodePlayerDataModel(const PlayerDataModel& model);

}  // namespace nrbf
