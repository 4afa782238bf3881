/*
 * Converts between the bytes of a save file and a SaveFileData, in both directions. Decoding lets
 * ReadDocument build the object graph, walks from the root to its dictionary and turns the pair
 * under key 0 into a PlayerDataModel, while pairs under other keys stay as raw graph values.
 * Members that no branch recognises are kept in carried lists beside the data. Encoding rebuilds
 * the graph from fixed class layouts, appends the carried members and hands the root to
 * WriteDocument. Layout members and object values are parallel lists throughout, so both must be
 * extended in the same order.
 */
#include "game/persistence/nrbf/save_file_codec.h"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/writer.h"

namespace nrbf {

namespace savefile {
// Written as the library of the game's own classes. Decoding compares class names alone, so a
// differing library text in a file is not rejected.
const std::string GameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
// These class names are compared exactly when reading and written back when encoding, so changing
// one makes existing files unreadable.
const std::string RootClass = "Infra.SaveLoad.PlayerData";
const std::string PlayerDataModelClass = "Assets.Game.Core.PlayerData.PlayerDataModel";
const std::string DetailsModelClass = "Assets.Game.Core.PlayerData.PlayerDataDetailsModel";
}  // namespace savefile

namespace {
using namespace savefile;

const std::string RuntimeLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string KeyEnumClass = "Infra.SaveLoad.EnumSaveLoadData";
const std::string DetailsEnumClass = "Assets.Game.Core.PlayerData.EnumPlayerDetails";
// The composed names below use the strings above them. Strings in one source file are initialised
// from top to bottom, so this order has to stay.
const std::string KeyArgument = "[" + KeyEnumClass + ", " + GameLibrary + "]";
const std::string ValueArgument = "[System.Object, " + RuntimeLibrary + "]";
const std::string DictionaryClass = "System.Collections.Generic.Dictionary`2[" + KeyArgument + "," + ValueArgument + "]";
const std::string ComparerClass = "System.Collections.Generic.EnumEqualityComparer`1[" + KeyArgument + "]";
const std::string ComparerInterface = "System.Collections.Generic.IEqualityComparer`1[" + KeyArgument + "]";
const std::string PairClass = "System.Collections.Generic.KeyValuePair`2[" + KeyArgument + "," + ValueArgument + "]";
// KeyArgument brings its own inner brackets, but here both pairs are spelled out by hand around
// the element class.
const std::string ListClass =
    "System.Collections.Generic.List`1[[" + DetailsModelClass + ", " + GameLibrary + "]]";
// Reading matches generic classes by these prefixes alone, so a name whose type arguments mention
// another library version is still accepted. Encoding writes the full names above.
const std::string DictionaryPrefix = "System.Collections.Generic.Dictionary`2[";
const std::string ListPrefix = "System.Collections.Generic.List`1[";

// Bound on the text copied out of the graph into records: shared strings are copied per use.
constexpr std::size_t MaxRecordText = 4 * MaxDocumentBytes;

std::shared_ptr<const ClassLayout> Layout(std::string name, bool system, std::vector<MemberInfo> members) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::move(name);
    layout->system = system;
    // System classes are left without a library name; the others all belong to the game's library.
    if (!system) layout->libraryName = GameLibrary;
    layout->members = std::move(members);
    return layout;
}

// The class shapes used for encoding. Member order matters here: the value lists passed to Build
// fill these members by position, not by name.
struct Layouts {
    std::shared_ptr<const ClassLayout> keyEnum = MakeEnumLayout(KeyEnumClass, GameLibrary);
    std::shared_ptr<const ClassLayout> detailsEnum = MakeEnumLayout(DetailsEnumClass, GameLibrary);
    std::shared_ptr<const ClassLayout> details =
        Layout(DetailsModelClass, false,
               {{"EnumPlayerDetails", MemberType::Class(DetailsEnumClass, GameLibrary)}, {"Value", MemberType::String()}});
    std::shared_ptr<const ClassLayout> list =
        Layout(ListClass, true,
               {{"_items", MemberType::Class(DetailsModelClass + "[]", GameLibrary)},
                {"_size", MemberType::Primitive(PrimitiveType::Int32)},
                {"_version", MemberType::Primitive(PrimitiveType::Int32)}});
    std::shared_ptr<const ClassLayout> model =
        Layout(PlayerDataModelClass, false, {{"PlayerDataDetails", MemberType::SystemClass(ListClass)}});
    // The key is declared as the game's enum, while the value is declared as a plain object and
    // can therefore hold a model or null.
    std::shared_ptr<const ClassLayout> pair =
        Layout(PairClass, true, {{"key", MemberType::Class(KeyEnumClass, GameLibrary)}, {"value", MemberType::Object()}});
    std::shared_ptr<const ClassLayout> comparer = Layout(ComparerClass, true, {});
    std::shared_ptr<const ClassLayout> root =
        Layout(RootClass, false, {{"Data", MemberType::SystemClass(DictionaryClass)}});
};

const Layouts& Known() {
    // Built once, on the first call, and shared afterwards. The name strings above must already be
    // initialised by then.
    static const Layouts layouts;
    return layouts;
}

// The known members followed by the carried ones.
std::shared_ptr<const ClassLayout> WithCarried(const std::shared_ptr<const ClassLayout>& base,
                                               const CarriedMembers& carried) {
    // With nothing carried the shared layout itself is reused. Otherwise a copy is extended,
    // because the shared one also describes other objects of the class.
    if (carried.empty()) return base;
    auto layout = std::make_shared<ClassLayout>(*base);
    for (const auto& member : carried) layout->members.push_back(member.info);
    return layout;
}

// The values must match the members of base in number and order. Carried values are appended in
// the same order in which WithCarried appends their descriptions, so position i means the same
// member in both lists.
Value Build(const std::shared_ptr<const ClassLayout>& base, std::vector<Value> values, const CarriedMembers& carried,
            bool inlined = false) {
    for (const auto& member : carried) values.push_back(member.value);
    return Value::Object(MakeObject(WithCarried(base, carried), std::move(values), inlined));
}

// Class names come from the file: keep log lines plain and short whatever they hold.
std::string Printable(const std::string& text) {
    constexpr std::size_t Shown = 120;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < Shown; ++i) {
        char c = text[i];
        // Bytes from 0x80 up become '?' whether char is signed or not: as signed they are negative
        // and fail the first test, as unsigned they fail the second. Line breaks are replaced too.
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    // The limit counts input bytes, so a 121-byte name shows 120 characters followed by dots.
    if (text.size() > Shown) out += "...";
    return "\"" + out + "\"";
}

// Supplies the noun phrase for error messages. Contents of texts and numbers are not shown; the
// class name is the one piece of file data included, and it goes through Printable.
std::string Describe(const Value& value) {
    switch (value.kind()) {
        case Value::Kind::Null:
            return "nothing";
        case Value::Kind::Primitive:
            return "a number";
        case Value::Kind::String:
            return "a text";
        case Value::Kind::Array:
            return "an array";
        case Value::Kind::Object:
            return "an object of class " + Printable(value.object()->name());
        case Value::Kind::Pending:
            break;
    }
    return "an unresolved reference";
}

// A text shorter than the prefix compares as unequal, so it needs no length check of its own.
bool StartsWith(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// Texts that are not valid UTF-8 get U+FFFD for each bad sequence, as the runtime's decoder does.
std::string ValidUtf8(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<uint8_t>(text[i]);
        // The lead byte decides the sequence length. Zero marks bytes that cannot start a
        // character: continuation bytes 0x80 to 0xBF, the overlong leads 0xC0 and 0xC1, and
        // everything above 0xF4.
        std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                                         : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
        // The length test comes first so that a sequence cut off by the end of the text is
        // rejected before its missing bytes are read.
        bool valid = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; valid && k < length; ++k) valid = (static_cast<uint8_t>(text[i + k]) & 0xC0) == 0x80;
        // Lead and continuation bits alone still admit some forbidden code points; for these leads
        // the second byte settles it. For example, ED A0 80 has the right shape but encodes a
        // surrogate.
        if (valid && length >= 3) {
            auto second = static_cast<uint8_t>(text[i + 1]);
            if (lead == 0xE0 && second < 0xA0) valid = false;  // overlong
            if (lead == 0xED && second > 0x9F) valid = false;  // surrogate
            if (lead == 0xF0 && second < 0x90) valid = false;  // overlong
            if (lead == 0xF4 && second > 0x8F) valid = false;  // beyond U+10FFFF
        }
        if (valid) {
            out.append(text, i, length);
            i += length;
        } else {
            out.append("\xEF\xBF\xBD");
            // Advancing by one byte, not by the expected length, keeps a good character that
            // follows a broken lead: C3 41 becomes U+FFFD and then 'A'.
            ++i;
        }
    }
    return out;
}

// Turns one record from the graph into a PlayerDataModel, going from Model to List to Details. An
// instance serves a single record, because the text total it keeps is not reset.
class RecordDecoder {
public:
    std::shared_ptr<PlayerDataModel> Model(const Value& value) {
        const ClassObject* object = value.object();
        if (!object || object->name() != PlayerDataModelClass) {
            throw DecodeError("the save data holds " + Describe(value) + " where the player's record belongs");
        }
        auto model = std::make_shared<PlayerDataModel>();
        bool seenList = false;
        ForEachMember(*object, [&](const MemberInfo& info, const Value& member) {
            if (info.name == "PlayerDataDetails") {
                Once(seenList, info.name);
                List(member, *model);
            } else {
                // The declared type is stored along with the value, since EncodePlayerDataModel
                // needs both to write the member back.
                model->carried.push_back({info, member});
            }
        });
        // A renamed member is missing, not empty: reading on would start the player over.
        if (!seenList) throw DecodeError("the player's record has no PlayerDataDetails");
        return model;
    }

private:
    template <class Fn>
    static void ForEachMember(const ClassObject& object, Fn fn) {
        // Relies on the layout describing at least as many members as the object has values, with
        // members[i] belonging to values[i].
        for (std::size_t i = 0; i < object.values.size(); ++i) fn(object.layout->members[i], object.values[i]);
    }

    // Rejects a repeated member, which would otherwise overwrite or add to what the first one set.
    // The same flags later reveal members that were missing.
    static void Once(bool& seen, const std::string& name) {
        if (seen) throw DecodeError("the member " + name + " appears twice in one record");
        seen = true;
    }

    static int32_t Int(const Value& value, const std::string& name) {
        auto number = value.AsInt32();
        if (!number) throw DecodeError("the member " + name + " holds " + Describe(value) + ", not a 32-bit number");
        return *number;
    }

    void List(const Value& value, PlayerDataModel& model) {
        // A null list is accepted as a record without entries and leaves storedList at its
        // defaults. This differs from an absent member, which Model rejects.
        if (value.IsNull()) return;
        const ClassObject* list = value.object();
        if (!list || !StartsWith(list->name(), ListPrefix)) {
            throw DecodeError("the player's entries are " + Describe(value) + ", not a list");
        }
        const ArrayObject* items = nullptr;
        bool seenItems = false, seenSize = false, seenVersion = false;
        int32_t size = 0;
        ForEachMember(*list, [&](const MemberInfo& info, const Value& member) {
            if (info.name == "_items") {
                Once(seenItems, info.name);
                // Null items leave the capacity at 0, so the range check further down then accepts
                // a _size of 0 and nothing else.
                if (member.IsNull()) return;
                items = member.array();
                // Entries are objects, so arrays of raw primitives are refused, as are arrays with
                // more than one dimension.
                if (!items || items->HasPrimitiveElements() || items->lengths.size() != 1) {
                    throw DecodeError("the list's items are " + Describe(member) + ", not an array of entries");
                }
            } else if (info.name == "_size") {
                Once(seenSize, info.name);
                size = Int(member, info.name);
            } else if (info.name == "_version") {
                Once(seenVersion, info.name);
                model.storedList.version = Int(member, info.name);
            } else {
                model.storedList.carried.push_back({info, member});
            }
        });
        int32_t capacity = items ? static_cast<int32_t>(items->elements.size()) : 0;
        if (!seenItems) throw DecodeError("the list of entries has no _items");
        if (!seenSize) throw DecodeError("the list of entries has no size");
        if (!seenVersion) throw DecodeError("the list of entries has no _version");
        // The array may be longer than the list: 3 entries in 4 slots are fine, while a size of 5
        // would read past the end. Slots from size onward are ignored.
        if (size < 0 || size > capacity) {
            throw DecodeError("the list claims " + std::to_string(size) + " entries but holds room for " +
                              std::to_string(capacity));
        }
        model.storedList.capacity = capacity;
        for (int32_t i = 0; i < size; ++i) {
            const Value& entry = items->elements[static_cast<std::size_t>(i)];
            if (entry.IsNull()) continue;  // an empty slot carries nothing
            model.PlayerDataDetails.push_back(Details(entry));
        }
        // Counts the entries kept, not the size in the file. With 5 claimed and 2 null the value
        // is 3, so encoding an unchanged record does not see any growth and leaves the list
        // version alone.
        model.storedList.size = static_cast<int32_t>(model.PlayerDataDetails.size());
    }

    // Both known members must be present, though Value may be null. Unknown members stay with this
    // entry, not with the record.
    PlayerDataDetailsModel Details(const Value& value) {
        const ClassObject* object = value.object();
        if (!object || object->name() != DetailsModelClass) {
            throw DecodeError("the list of entries holds " + Describe(value) + ", not an entry");
        }
        PlayerDataDetailsModel details;
        bool seenKey = false, seenValue = false;
        ForEachMember(*object, [&](const MemberInfo& info, const Value& member) {
            if (info.name == "EnumPlayerDetails") {
                Once(seenKey, info.name);
                details.EnumPlayerDetails = static_cast<EnumPlayerDetails>(Int(member, info.name));
            } else if (info.name == "Value") {
                Once(seenValue, info.name);
                // A null text counts as present and leaves Value at its default.
                if (member.IsNull()) return;
                const auto* text = member.string();
                if (!text) throw DecodeError("an entry's Value holds " + Describe(member) + ", not a text");
                // Counts the raw bytes before they are copied, once per entry. A text shared by
                // ten entries therefore counts ten times, matching the copies that would be made.
                _text += (*text)->size();
                if (_text > MaxRecordText) throw DecodeError("the player's record holds too much text");
                details.Value = ValidUtf8(**text);
            } else {
                details.carried.push_back({info, member});
            }
        });
        if (!seenKey) throw DecodeError("an entry has no EnumPlayerDetails");
        if (!seenValue) throw DecodeError("an entry has no Value");
        return details;
    }

    // Bytes of text seen so far in this record, summed over its entries.
    std::size_t _text = 0;
};

// Must stay in ascending order, because PrimeAtLeast returns the first match.
constexpr std::array<int32_t, 72> Primes = {
    3,       7,       11,      17,      23,      29,      37,      47,      59,      71,      89,      107,
    131,     163,     197,     239,     293,     353,     431,     521,     631,     761,     919,     1103,
    1327,    1597,    1931,    2333,    2801,    3371,    4049,    4861,    5839,    7013,    8419,    10103,
    12143,   14591,   17519,   21023,   25229,   30293,   36353,   43627,   52361,   62851,   75431,   90523,
    108631,  130363,  156437,  187751,  225307,  270371,  324449,  389357,  467237,  560689,  672827,  807403,
    968897,  1162687, 1395263, 1674319, 2009191, 2411033, 2893249, 3471899, 4166287, 4999559, 5999471, 7199369};

// The runtime dictionary's bucket counts: the first listed prime at least `minimum`.
int32_t PrimeAtLeast(int64_t minimum) {
    for (int32_t prime : Primes) {
        // For example, 0 gives 3, 6 gives 7 and 8 gives 11.
        if (prime >= minimum) return prime;
    }
    // Past the end of the table the request is made odd and capped to fit 32 bits: 7199370 gives
    // 7199371.
    return static_cast<int32_t>(std::min<int64_t>(minimum | 1, 0x7FFFFFC3));
}

// Declares a member by the actual class of its value, so a comparer of another class than the
// default keeps its own name and library when written. A null has no class to ask, hence the
// fallback.
MemberType DeclaredTypeOf(const Value& value, const MemberType& whenNull) {
    if (const ClassObject* object = value.object()) {
        if (object->layout->system) return MemberType::SystemClass(object->name());
        return MemberType::Class(object->name(), object->layout->libraryName);
    }
    return value.IsNull() ? whenNull : MemberType::Object();
}

}  // namespace

Value SaveFileData::DefaultComparer() { return Value::Object(MakeObject(Known().comparer, {})); }

// Searches linearly and returns a pointer into pairs, or null if the key is absent. Do not hold
// the result across a call to Set, which may append.
SaveFilePair* SaveFileData::Find(int32_t key) {
    for (auto& pair : pairs) {
        if (pair.key == key) return &pair;
    }
    return nullptr;
}

// Replaces the model under a key or appends a new pair, updating version and hashSize to go with
// it. A null model is allowed and is encoded as a null value.
void SaveFileData::Set(int32_t key, std::shared_ptr<PlayerDataModel> model) {
    // Replacing counts as a change too. The unsigned detour makes 2147483647 wrap to the lowest
    // int32, where signed addition would be undefined.
    version = static_cast<int32_t>(static_cast<uint32_t>(version) + 1u);
    if (SaveFilePair* pair = Find(key)) {
        // From now on the encoder writes the model for this key. The stored pair is dropped
        // because it still holds the former value.
        pair->holdsModel = true;
        pair->model = std::move(model);
        pair->storedPair = Value::Null();
        return;
    }
    auto count = static_cast<int64_t>(pairs.size());
    // The size is settled before the new pair is added. A dictionary without buckets starts at 3.
    if (hashSize <= 0) {
        hashSize = PrimeAtLeast(0);
    } else if (count >= hashSize) {
        // Growth happens when the buckets are full: 3 pairs in 3 buckets ask for at least 6 and
        // get 7, and 7 in 7 ask for 14 and get 17.
        hashSize = PrimeAtLeast(2 * count);
    }
    SaveFilePair pair;
    pair.key = key;
    pair.holdsModel = true;
    pair.model = std::move(model);
    pairs.push_back(std::move(pair));
}

// A fresh decoder for each call starts the text limit at zero.
std::shared_ptr<PlayerDataModel> DecodePlayerDataModel(const Value& value) { return RecordDecoder{}.Model(value); }

SaveFileData DecodeSaveFile(std::string_view bytes) {
    Value root = ReadDocument(bytes);
    const ClassObject* rootObject = root.object();
    if (!rootObject || rootObject->name() != RootClass) {
        throw DecodeError("the file holds " + Describe(root) + ", not the game's save data");
    }
    SaveFileData data;
    // This and the pointers derived from it below point into the graph owned by root, which must
    // stay alive until decoding ends.
    const Value* dictionary = nullptr;
    for (std::size_t i = 0; i < rootObject->values.size(); ++i) {
        const MemberInfo& info = rootObject->layout->members[i];
        if (info.name == "Data" && !dictionary) {
            dictionary = &rootObject->values[i];
        } else {
            data.rootCarried.push_back({info, rootObject->values[i]});
        }
    }
    if (!dictionary) throw DecodeError("the save data has no Data member");
    // Null Data yields an empty result that still has the root's carried members.
    if (dictionary->IsNull()) return data;
    const ClassObject* dict = dictionary->object();
    if (!dict || !StartsWith(dict->name(), DictionaryPrefix)) {
        throw DecodeError("the save data is " + Describe(*dictionary) + ", not a dictionary");
    }
    const ArrayObject* pairs = nullptr;
    bool seenVersion = false, seenComparer = false, seenHashSize = false, seenPairs = false;
    for (std::size_t i = 0; i < dict->values.size(); ++i) {
        const MemberInfo& info = dict->layout->members[i];
        const Value& member = dict->values[i];
        if (info.name == "Version") {
            seenVersion = true;
            auto number = member.AsInt32();
            if (!number) throw DecodeError("the dictionary's Version is not a number");
            data.version = *number;
        } else if (info.name == "HashSize") {
            seenHashSize = true;
            auto number = member.AsInt32();
            if (!number) throw DecodeError("the dictionary's HashSize is not a number");
            data.hashSize = *number;
        } else if (info.name == "Comparer") {
            seenComparer = true;
            // Kept as it is, whatever it holds. The encoder writes the same value back and derives
            // its declared type from it.
            data.comparer = member;
        } else if (info.name == "KeyValuePairs") {
            seenPairs = true;
            // A null array counts as present, so the bucket check below passes and the result has
            // no pairs.
            if (member.IsNull()) continue;
            pairs = member.array();
            if (!pairs || pairs->HasPrimitiveElements() || pairs->lengths.size() != 1) {
                throw DecodeError("the dictionary's entries are " + Describe(member) + ", not an array of pairs");
            }
        } else {
            data.dictionaryCarried.push_back({info, member});
        }
    }
    // The runtime's dictionary needs these members, and its pairs once it has buckets.
    if (!seenVersion) throw DecodeError("the dictionary has no Version");
    if (!seenComparer) throw DecodeError("the dictionary has no Comparer");
    if (!seenHashSize) throw DecodeError("the dictionary has no HashSize");
    // Zero buckets without pairs is the legitimate empty form, and EncodeSaveFile produces it as
    // well.
    if (!seenPairs && data.hashSize != 0) {
        throw DecodeError("the dictionary claims " + std::to_string(data.hashSize) + " buckets but has no KeyValuePairs");
    }
    if (!pairs) return data;
    std::unordered_set<int32_t> keys;
    for (const Value& element : pairs->elements) {
        // Empty slots are skipped, so the encoder may write a shorter array than the one read.
        if (element.IsNull()) continue;
        const ClassObject* pair = element.object();
        const Value* key = pair ? pair->Find("key") : nullptr;
        auto number = key ? key->AsInt32() : std::nullopt;
        if (!number) throw DecodeError("a dictionary entry has no key number");
        // Keys must be unique because Find stops at the first match and would hide a second pair.
        if (!keys.insert(*number).second) throw DecodeError("the key " + std::to_string(*number) + " is stored twice");
        SaveFilePair entry;
        entry.key = *number;
        // Key 0 holds the player's record and is the one entry decoded into a model.
        if (*number == 0) {
            const Value* value = pair->Find("value");
            if (!value) throw DecodeError("the player's dictionary entry has no value");
            entry.holdsModel = true;
            // With a null value, holdsModel stays true and model stays empty, which the encoder
            // turns back into null.
            if (value && !value->IsNull()) entry.model = DecodePlayerDataModel(*value);
        } else {
            // Other entries keep the whole pair object, so they can be written back without their
            // contents being understood here.
            entry.storedPair = element;
        }
        data.pairs.push_back(std::move(entry));
    }
    return data;
}

// The inverse of RecordDecoder: builds entries, then the list around them, then the model object.
// The stored capacity and version are starting points, so an unchanged record keeps both.
Value EncodePlayerDataModel(const PlayerDataModel& model) {
    const Layouts& known = Known();
    const PlayerDataListLayout& stored = model.storedList;
    auto size = static_cast<int64_t>(model.PlayerDataDetails.size());
    // Checked before the capacity is worked out and the slots are allocated.
    if (size > MaxSlots) throw EncodeError("the player's record has too many entries");
    // Grow as the runtime's list grows: from nothing to 4, then doubling.
    int64_t capacity = std::max<int64_t>(stored.capacity, 0);
    while (capacity < size) capacity = capacity == 0 ? 4 : capacity * 2;
    // Each entry added since reading raises the version by one: version 7 with 5 entries becomes
    // 10 with 8. A shorter list leaves it unchanged, because the difference is clamped at zero.
    int64_t version = static_cast<int64_t>(stored.version) + std::max<int64_t>(0, size - stored.size);

    auto items = std::make_shared<ArrayObject>();
    items->form = ArrayForm::Binary;
    items->arrayType = BinaryArrayType::Single;
    // The array length is the capacity, not the number of entries. Five entries with a stored
    // capacity of 4 get 8 slots, while three with a stored 16 keep all 16.
    items->lengths = {static_cast<int32_t>(capacity)};
    items->elementType = MemberType::Class(DetailsModelClass, GameLibrary);
    items->elements.reserve(static_cast<std::size_t>(capacity));
    for (const auto& details : model.PlayerDataDetails) {
        Value key = MakeEnum(known.detailsEnum, static_cast<int32_t>(details.EnumPlayerDetails));
        items->elements.push_back(Build(known.details, {key, Value::String(details.Value)}, details.carried));
    }
    // Fills the unused slots with default values so the element count agrees with the declared
    // length. The list's _size tells a reader where the real entries end.
    items->elements.resize(static_cast<std::size_t>(capacity));

    // The values follow the order of the list layout: _items, _size, _version. The version was
    // summed in 64 bits and wraps to 32 through the unsigned cast.
    Value list = Build(known.list,
                       {Value::Array(items), Value::Int32(static_cast<int32_t>(size)),
                        Value::Int32(static_cast<int32_t>(static_cast<uint32_t>(version)))},
                       stored.carried);
    return Build(known.model, {list}, model.carried);
}

std::string EncodeSaveFile(const SaveFileData& data) {
    const Layouts& known = Known();
    std::vector<Value> members;
    // Unlike the shared layouts, this one is built per call, because the comparer's type and the
    // presence of KeyValuePairs depend on the data.
    auto dictionaryLayout = std::make_shared<ClassLayout>();
    dictionaryLayout->name = DictionaryClass;
    dictionaryLayout->system = true;
    dictionaryLayout->members = {{"Version", MemberType::Primitive(PrimitiveType::Int32)},
                                 {"Comparer", DeclaredTypeOf(data.comparer, MemberType::SystemClass(ComparerInterface))},
                                 {"HashSize", MemberType::Primitive(PrimitiveType::Int32)}};
    // A reader of the runtime skips the pairs of a dictionary that claims no buckets.
    int32_t hashSize = data.hashSize;
    // Pairs without a bucket count get one here: 5 pairs with a hashSize of 0 are written with 7.
    // A positive count is written unchanged.
    if (!data.pairs.empty() && hashSize <= 0) hashSize = PrimeAtLeast(static_cast<int64_t>(data.pairs.size()));
    members = {Value::Int32(data.version), data.comparer, Value::Int32(hashSize)};
    // The runtime's dictionary leaves its pairs out until it has held an entry.
    if (!data.pairs.empty() || hashSize != 0) {
        auto pairs = std::make_shared<ArrayObject>();
        pairs->form = ArrayForm::Binary;
        pairs->arrayType = BinaryArrayType::Single;
        pairs->lengths = {static_cast<int32_t>(data.pairs.size())};
        pairs->elementType = MemberType::SystemClass(PairClass);
        for (const auto& pair : data.pairs) {
            // Pairs that were not decoded go back as the very objects that were read.
            if (!pair.holdsModel) {
                pairs->elements.push_back(pair.storedPair);
                continue;
            }
            Value value = pair.model ? EncodePlayerDataModel(*pair.model) : Value::Null();
            // The key is wrapped as an enum object. No carried members are passed for a pair, and
            // this is the one Build call that asks for inlining.
            pairs->elements.push_back(Build(known.pair, {MakeEnum(known.keyEnum, pair.key), value}, {}, true));
        }
        // The description and the value are appended together; doing one without the other would
        // shift the carried members that follow against their types.
        dictionaryLayout->members.push_back({"KeyValuePairs", MemberType::SystemClass(PairClass + "[]")});
        members.push_back(Value::Array(pairs));
    }
    // Carried members come last, so a file whose unknown members stood between the known ones is
    // written in a different member order. Decoding finds members by name and is not affected.
    Value dictionary = Build(dictionaryLayout, std::move(members), data.dictionaryCarried);
    Value root = Build(known.root, {dictionary}, data.rootCarried);
    return WriteDocument(root);
}

}  // namespace nrbf
