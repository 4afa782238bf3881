// The record's JSON form (the cloud copy's and an import's) and the strict text parsers: the
// parts of the player data store that read what comes from outside, apart from the live record.
#include "game/persistence/player_data_manager.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

#include "game/persistence/json_record.h"
#include "game/persistence/player_data_checks.h"

namespace {
using Json = JsonRecord::Json;
}  // namespace

// Keeps the entries in record order and writes each key as its number, so keys outside the
// enumeration survive a round trip. Values stay JSON strings even when they hold a number, which
// is what the decoder reads back.
std::string PlayerDataManager::EncodePlayerDataJson(const PlayerDataModel& record) {
    Json details = Json::array();
    for (const auto& entry : record.PlayerDataDetails) {
        Json item = Json::object();
        item["EnumPlayerDetails"] = static_cast<int32_t>(entry.EnumPlayerDetails);
        item["Value"] = entry.Value;
        details.push_back(std::move(item));
    }
    Json root = Json::object();
    root["PlayerDataDetails"] = std::move(details);
    return JsonRecord::Dump(root);
}

// Builds a separate record and returns it only after all checks, so a caller can decode first and
// replace its own record afterwards.
std::shared_ptr<PlayerDataModel> PlayerDataManager::DecodePlayerDataJson(std::string_view jsonString) {
    constexpr const char* kRecord = "player data";
    auto root = JsonRecord::ParseObject(jsonString, kRecord);
    if (!root.contains("PlayerDataDetails")) JsonRecord::Fail(kRecord, "has no PlayerDataDetails list");

    auto record = std::make_shared<PlayerDataModel>();
    JsonRecord::ReadObjectArray(root, "PlayerDataDetails", kRecord, [&](const Json& item) {
        if (!item.contains("EnumPlayerDetails") || !item.contains("Value")) {
            // The entries read so far plus one give the 1-based number of the faulty entry.
            JsonRecord::Fail(kRecord, "entry " + std::to_string(record->PlayerDataDetails.size() + 1) +
                                          " needs both EnumPlayerDetails and Value");
        }
        int32_t keyNumber = 0;
        PlayerDataDetailsModel entry;
        JsonRecord::ReadInt(item, "EnumPlayerDetails", keyNumber, kRecord);
        JsonRecord::ReadString(item, "Value", entry.Value, kRecord);
        entry.EnumPlayerDetails = static_cast<EnumPlayerDetails>(keyNumber);
        record->PlayerDataDetails.push_back(std::move(entry));
    });
    try {
        // Run once the list is complete, because duplicate keys show only across entries. A
        // refusal is reported again under the record's name.
        CheckPlayerDataRecord(*record);
    } catch (const std::invalid_argument& error) {
        JsonRecord::Fail(kRecord, error.what());
    }
    return record;
}

// The whole text must be the number: "12x", " 5", an empty text and 2147483648, one above the
// 32-bit maximum, are all refused.
int32_t PlayerDataManager::ParseInt(std::string_view text) {
    std::string_view digits = text;
    const bool plusSign = !digits.empty() && digits.front() == '+';
    if (plusSign) digits.remove_prefix(1);
    int32_t value = 0;
    const char* end = digits.data() + digits.size();
    auto [stop, error] = std::from_chars(digits.data(), end, value);
    // from_chars takes a minus but no plus, so a leading plus is removed by hand. Without the
    // extra test "+-5" would then be read as -5.
    if (digits.empty() || (plusSign && digits.front() == '-') || error != std::errc{} || stop != end) {
        throw std::invalid_argument("\"" + std::string(text) + "\" is not a 32-bit decimal whole number");
    }
    return value;
}

// Only the text is lowered, so the words compared with must be lowercase. The sizes are compared
// first because std::equal reads as many characters of the word as the text has.
bool PlayerDataManager::ParseBool(std::string_view text) {
    auto equalsIgnoringCase = [&](std::string_view word) {
        return text.size() == word.size() && std::equal(text.begin(), text.end(), word.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == b;
               });
    };
    if (equalsIgnoringCase("true")) return true;
    if (equalsIgnoringCase("false")) return false;
    throw std::invalid_argument("\"" + std::string(text) + "\" is not true or false");
}
