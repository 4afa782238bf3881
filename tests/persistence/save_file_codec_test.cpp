/*
 * Checks how a save is turned into bytes and back, mostly by breaking one that is known to be
 * good. A model is encoded, its bytes are parsed into a generic object graph, one spot in that
 * graph is changed, and the rewritten bytes go to DecodeSaveFile. Damage has to end in a
 * DecodeError with a readable message, while empty parts have to decode to less data. The
 * remaining tests cover text repair and the version, bucket and capacity numbers that .NET
 * collections keep about themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"

namespace {

std::shared_ptr<PlayerDataModel> ModelOf(std::vector<std::pair<EnumPlayerDetails, std::string>> entries) {
    auto model = std::make_shared<PlayerDataModel>();
    for (auto& [key, value] : entries) model->PlayerDataDetails.push_back({key, value});
    return model;
}

// Stores the model under key 0, the key of GameData, so the graph has exactly one pair.
std::string SaveWith(const std::shared_ptr<PlayerDataModel>& model) {
    nrbf::SaveFileData data;
    data.Set(0, model);
    return nrbf::EncodeSaveFile(data);
}

// Paths into the stored graph of a save written by the game.
struct Graph {
    nrbf::Value root;
    nrbf::ClassObject& Root() { return *root.object(); }
    // The fixed indexes rely on the order in which the encoder writes members. Each accessor walks
    // down from the root again, so after a level has been replaced by a text or null the ones
    // below it can't be used.
    nrbf::ClassObject& Dictionary() { return *Root().values[0].object(); }
    nrbf::ArrayObject& Pairs() { return *Dictionary().values[3].array(); }
    nrbf::ClassObject& Pair() { return *Pairs().elements[0].object(); }
    nrbf::ClassObject& Model() { return *Pair().values[1].object(); }
    nrbf::ClassObject& List() { return *Model().values[0].object(); }
    nrbf::ArrayObject& Items() { return *List().values[0].array(); }
    nrbf::ClassObject& Details() { return *Items().elements[0].object(); }
};

// Works on a copy of the layout, because the pointer can be shared by other objects of the same
// class, and those must keep their name.
void Rename(nrbf::ClassObject& object, std::string name) {
    auto layout = std::make_shared<nrbf::ClassLayout>(*object.layout);
    layout->name = std::move(name);
    object.layout = layout;
}

// A member renamed in one object, as a hand edit or a damaged class record would leave it.
void RenameMember(nrbf::ClassObject& object, const std::string& member, std::string name) {
    auto layout = std::make_shared<nrbf::ClassLayout>(*object.layout);
    // The member has to exist in the layout, as the result of Find is used directly as the index.
    layout->members.at(*layout->Find(member)).name = std::move(name);
    object.layout = layout;
}

TEST(SaveFileCodec, RejectsGraphsThatAreNotTheGamesSave) {
    struct Case {
        const char* name;
        std::function<void(Graph&)> damage;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"another root class", [](Graph& g) { Rename(g.Root(), "Other.Settings"); }, "not the game's save data"},
        {"a root class name with control characters", [](Graph& g) { Rename(g.Root(), "Evil\x1b[2J\n\xFFName"); },
         "not the game's save data"},
        {"an array as the root", [](Graph& g) {
             // The array is copied out first: root owns the graph it sits in, and assigning to
             // root may release that graph.
             nrbf::Value pairs = g.Dictionary().values[3];
             g.root = pairs;
         },
         "not the game's save data"},
        {"Data is a text", [](Graph& g) { g.Root().values[0] = nrbf::Value::String("x"); }, "not a dictionary"},
        {"Data is another class", [](Graph& g) { Rename(g.Dictionary(), "System.Collections.Hashtable"); },
         "not a dictionary"},
        {"GameData holds a text", [](Graph& g) { g.Pair().values[1] = nrbf::Value::String("x"); },
         "where the player's record belongs"},
        {"GameData holds another class", [](Graph& g) { Rename(g.Model(), "Assets.Game.Core.Other"); },
         "where the player's record belongs"},
        {"a key stored twice",
         [](Graph& g) {
             // Both elements refer to the same pair object, so its key 0 appears twice. The
             // array's length is raised to 2 to match, which leaves the repeated key as the only
             // damage.
             g.Pairs().elements.push_back(g.Pairs().elements[0]);
             g.Pairs().lengths = {2};
         },
         "stored twice"},
        {"a pair without a key number", [](Graph& g) { g.Pair().values[0] = nrbf::Value::String("0"); }, "no key number"},
        {"a list claiming more entries than it has room for", [](Graph& g) { g.List().values[1] = nrbf::Value::Int32(9); },
         "claims 9"},
        {"a negative list size", [](Graph& g) { g.List().values[1] = nrbf::Value::Int32(-1); }, "claims -1"},
        {"entries that are not a list", [](Graph& g) { g.Model().values[0] = nrbf::Value::String("[]"); }, "not a list"},
        {"items that are not an array", [](Graph& g) { g.List().values[0] = nrbf::Value::String("x"); },
         "not an array of entries"},
        {"an entry of another class", [](Graph& g) { Rename(g.Details(), "Assets.Game.Core.Other"); }, "not an entry"},
        {"a Value that is a number", [](Graph& g) { g.Details().values[1] = nrbf::Value::Int32(3); }, "not a text"},
        {"a key that is a text", [](Graph& g) { g.Details().values[0] = nrbf::Value::String("Gold"); },
         "not a 32-bit number"},
        {"the root's Data renamed", [](Graph& g) { RenameMember(g.Root(), "Data", "Date"); }, "no Data member"},
        {"the dictionary's pairs renamed", [](Graph& g) { RenameMember(g.Dictionary(), "KeyValuePairs", "Pairs"); },
         "no KeyValuePairs"},
        {"the dictionary's Version renamed", [](Graph& g) { RenameMember(g.Dictionary(), "Version", "Versio"); },
         "no Version"},
        {"the dictionary's HashSize renamed", [](Graph& g) { RenameMember(g.Dictionary(), "HashSize", "Size"); },
         "no HashSize"},
        {"the dictionary's Comparer renamed", [](Graph& g) { RenameMember(g.Dictionary(), "Comparer", "Compare"); },
         "no Comparer"},
        {"the player's pair value renamed", [](Graph& g) { RenameMember(g.Pair(), "value", "Value"); }, "has no value"},
        {"the record's list renamed", [](Graph& g) { RenameMember(g.Model(), "PlayerDataDetails", "Details"); },
         "no PlayerDataDetails"},
        {"the list's items renamed", [](Graph& g) { RenameMember(g.List(), "_items", "items"); }, "no _items"},
        {"the list's version renamed", [](Graph& g) { RenameMember(g.List(), "_version", "version"); }, "no _version"},
        {"an entry's key renamed", [](Graph& g) { RenameMember(g.Details(), "EnumPlayerDetails", "Key"); },
         "no EnumPlayerDetails"},
        {"an entry's Value renamed", [](Graph& g) { RenameMember(g.Details(), "Value", "Text"); }, "no Value"},
    };
    const std::string good = SaveWith(ModelOf({{EnumPlayerDetails::Gold, "5"}, {EnumPlayerDetails::World, "2"}}));
    // If the untouched save did not decode, the cases below could be rejected for a reason that
    // has nothing to do with their damage.
    ASSERT_NO_THROW(nrbf::DecodeSaveFile(good));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The damage changes the graph in place, so each case parses its own.
        Graph graph{nrbf::ReadDocument(good)};
        c.damage(graph);
        std::string bytes = nrbf::WriteDocument(graph.root);
        try {
            nrbf::DecodeSaveFile(bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const nrbf::DecodeError& error) {
            std::string message = error.what();
            EXPECT_NE(message.find(c.message), std::string::npos) << c.name << ": got \"" << message << "\"";
            // Only the range 0x20 to 0x7E passes. This matters for the root class name holding an
            // escape, a newline and the byte 0xFF: quoting it unchanged in the message would send
            // those bytes to a terminal or log.
            bool plain = std::all_of(message.begin(), message.end(), [](char ch) { return ch >= 0x20 && ch < 0x7F; });
            EXPECT_TRUE(plain) << c.name << ": the message holds raw bytes from the file";
        }
    }
}

TEST(SaveFileCodec, ToleratesEmptyPartsOfTheGraph) {
    struct Case {
        const char* name;
        std::function<void(Graph&)> change;
        // The expected result: how many pairs are decoded, whether the first has a model, and how
        // many entries that model holds. Of the two entries stored, an empty slot is dropped,
        // leaving 1, but an entry whose Value is null still counts, leaving 2.
        std::size_t pairs;
        bool model;
        std::size_t entries;
    };
    const std::vector<Case> cases = {
        {"Data is null", [](Graph& g) { g.Root().values[0] = nrbf::Value::Null(); }, 0, false, 0},
        {"no pairs", [](Graph& g) { g.Dictionary().values[3] = nrbf::Value::Null(); }, 0, false, 0},
        {"GameData is null", [](Graph& g) { g.Pair().values[1] = nrbf::Value::Null(); }, 1, false, 0},
        {"the entry list is null", [](Graph& g) { g.Model().values[0] = nrbf::Value::Null(); }, 1, true, 0},
        {"an empty slot among the entries", [](Graph& g) { g.Items().elements[0] = nrbf::Value::Null(); }, 1, true, 1},
        {"a Value that is null", [](Graph& g) { g.Details().values[1] = nrbf::Value::Null(); }, 1, true, 2},
    };
    const std::string good = SaveWith(ModelOf({{EnumPlayerDetails::Gold, "5"}, {EnumPlayerDetails::World, "2"}}));
    for (const auto& c : cases) {
        Graph graph{nrbf::ReadDocument(good)};
        c.change(graph);
        nrbf::SaveFileData data = nrbf::DecodeSaveFile(nrbf::WriteDocument(graph.root));
        ASSERT_EQ(data.pairs.size(), c.pairs) << c.name;
        // Without pairs there is no first pair to look into.
        if (c.pairs == 0) continue;
        ASSERT_EQ(static_cast<bool>(data.pairs[0].model), c.model) << c.name;
        if (c.model) {
            EXPECT_EQ(data.pairs[0].model->PlayerDataDetails.size(), c.entries) << c.name;
        }
    }
}

TEST(SaveFileCodec, TextsThatAreNotUtf8AreRepairedInTheRecord) {
    // Valid UTF-8 passes unchanged. In the broken texts each bad byte becomes one replacement
    // character (EF BF BD): the cut sequence E2 82 gives two of them, and the three bytes of an
    // encoded surrogate give three.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain", "plain"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
        {"bad\xFF", "bad\xEF\xBF\xBD"},
        {"cut\xE2\x82", "cut\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"surrogate\xED\xA0\x80", "surrogate\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [stored, expected] : cases) {
        nrbf::SaveFileData data = nrbf::DecodeSaveFile(SaveWith(ModelOf({{EnumPlayerDetails::PlayerName, stored}})));
        EXPECT_EQ(data.pairs[0].model->PlayerDataDetails[0].Value, expected);
    }
}

// The version goes up by one per Set, whether the key is new or not, so the five calls here end at
// 5. The bucket count goes from 0 to 3 with the first key and moves on to 7 only when a fourth
// distinct key arrives.
TEST(SaveFileCodec, DictionaryCountsChangesAndGrowsItsBucketsAsTheRuntimeDoes) {
    nrbf::SaveFileData data;
    EXPECT_EQ(data.hashSize, 0);
    data.Set(0, nullptr);
    EXPECT_EQ(data.version, 1);
    EXPECT_EQ(data.hashSize, 3);
    data.Set(0, ModelOf({}));
    EXPECT_EQ(data.version, 2) << "replacing a value is a change";
    EXPECT_EQ(data.hashSize, 3);
    data.Set(1, nullptr);
    data.Set(2, nullptr);
    EXPECT_EQ(data.hashSize, 3);
    data.Set(3, nullptr);
    EXPECT_EQ(data.hashSize, 7) << "a fourth key overflows three buckets";
    EXPECT_EQ(data.version, 5);
    ASSERT_EQ(data.pairs.size(), 4u);
    EXPECT_EQ(data.pairs[3].key, 3) << "new keys go last";

    // Pairs under a dictionary that claims no buckets would be skipped by the runtime's reader.
    data.hashSize = 0;
    // The four pairs don't fit in three buckets, so the claimed 0 comes back as 7, the size
    // reached above.
    EXPECT_EQ(nrbf::DecodeSaveFile(nrbf::EncodeSaveFile(data)).hashSize, 7);
}

TEST(SaveFileCodec, StoredListKeepsItsCapacityAndCountsAppendedEntries) {
    struct Case {
        // The first three numbers are what the list recorded when it was stored, the fourth is how
        // many entries the model holds now. Entries beyond storedSize count as appended: each adds
        // one to the version, and the capacity starts at 4 and doubles when full.
        int32_t storedCapacity, storedVersion, storedSize;
        std::size_t entries;
        int32_t capacity, version;
    };
    // From an empty list, 5 entries take the capacity from 0 to 4 to 8 and the version to 5. A
    // full list of 4 at version 7 that gains one entry ends at capacity 8 and version 8. With
    // nothing appended, as in 32/40/28 with 28 entries, both numbers stay, even when the capacity
    // is far larger than needed.
    const std::vector<Case> cases = {
        {0, 0, 0, 0, 0, 0},     {0, 0, 0, 1, 4, 1},     {0, 0, 0, 5, 8, 5},
        {32, 40, 28, 28, 32, 40}, {4, 7, 4, 5, 8, 8},   {260, 5, 3, 3, 260, 5},
    };
    for (const auto& c : cases) {
        auto model = std::make_shared<PlayerDataModel>();
        model->storedList = {c.storedCapacity, c.storedVersion, c.storedSize, {}};
        for (std::size_t i = 0; i < c.entries; ++i) model->PlayerDataDetails.push_back({EnumPlayerDetails::Gold, "1"});
        auto back = nrbf::DecodeSaveFile(SaveWith(model)).pairs[0].model;
        EXPECT_EQ(back->storedList.capacity, c.capacity) << c.storedCapacity << "/" << c.entries;
        EXPECT_EQ(back->storedList.version, c.version) << c.storedVersion << "/" << c.entries;
    }
}

}  // namespace
