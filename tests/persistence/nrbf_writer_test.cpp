/*
 * Checks the NRBF writer byte for byte against streams put together by hand with StreamBuilder.
 * Small player records go through a SaveFileData store and EncodeSaveFile, while WriteDocument
 * gets hand-made value graphs that isolate null runs, shared objects and type mismatches.
 * ExpectedFreshSave is the reference for whole saves: it numbers the objects itself, so a change
 * in record order or id assignment shows up as a byte difference. Several tests also read the
 * bytes back, so that writer and reader are held to the same form.
 */
#include <gtest/gtest.h>

#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"
#include "nrbf_stream_builder.h"

namespace {

using SB = StreamBuilder;

PlayerDataModel ModelOf(std::vector<std::pair<EnumPlayerDetails, std::string>> entries) {
    PlayerDataModel model;
    for (auto& [key, value] : entries) model.PlayerDataDetails.push_back({key, value});
    return model;
}

// The stream the runtime's formatter writes for a fresh store after one SetData of a new record
// with `entries` (keys and texts), laid out record by record.
std::string ExpectedFreshSave(const std::vector<std::pair<int32_t, std::string>>& entries, int32_t capacity) {
    SB s;
    // Ids are handed out by hand in this function: the root is 1 and the library 2, and each Ref
    // names an object whose record comes later in the stream.
    s.Header(1).Library(2, stored::Game);
    s.ClassRecord(1, stored::Root, {SB::System("Data", stored::Dictionary)}, 2).Ref(3);
    s.ClassRecord(3, stored::Dictionary,
                  {SB::PrimitiveInt32("Version"), SB::System("Comparer", stored::Comparer),
                   SB::PrimitiveInt32("HashSize"), SB::System("KeyValuePairs", stored::Pair + "[]")});
    // These four values follow the member order declared just above: Version 1 after the single
    // Set, the comparer as object 4, HashSize 3, and the pair array as object 5.
    s.Int32(1).Ref(4).Int32(3).Ref(5);
    s.ClassRecord(4, stored::Comparer, {});
    s.SystemClassArray(5, 1, stored::Pair);
    // Records with a negative id are laid down right where their value belongs, without a Ref. The
    // pair sits inside array 5 and its key enum inside the pair, so the enum's 0 has to come
    // before the Ref to the model.
    s.ClassRecord(-6, stored::Pair, {SB::User("key", stored::KeyEnum, 2), SB::AnyObject("value")});
    s.ClassRecord(-7, stored::KeyEnum, {SB::PrimitiveInt32("value__")}, 2).Int32(0);
    s.Ref(8);
    s.ClassRecord(8, stored::Model, {SB::System("PlayerDataDetails", stored::List)}, 2).Ref(9);
    s.ClassRecord(9, stored::List,
                  {SB::User("_items", stored::Details + "[]", 2), SB::PrimitiveInt32("_size"),
                   SB::PrimitiveInt32("_version")});
    auto count = static_cast<int32_t>(entries.size());
    // The list's _size and _version both equal the number of entries, while the length of array 10
    // is the capacity, which may be larger.
    s.Ref(10).Int32(count).Int32(count);
    s.UserClassArray(10, capacity, stored::Details, 2);
    for (int32_t i = 0; i < count; ++i) s.Ref(11 + i);
    // Unused slots at the end of the item array are written as nulls: capacity 4 with 3 entries
    // gives one Null, capacity 8 with 5 entries gives a run of 3. The run length is cast to one
    // byte, so a new case must leave fewer than 256 free slots.
    int32_t nulls = capacity - count;
    if (nulls == 1) s.Null();
    if (nulls > 1) s.Nulls256(static_cast<uint8_t>(nulls));
    // The entries take ids 11 onwards, then each entry uses two more, one for its enum and one for
    // its text. With two entries the objects are 11 and 12, the first enum is -13 with text 14,
    // and the second enum is -15 with text 16.
    int32_t next = 11 + count;
    for (int32_t i = 0; i < count; ++i) {
        if (i == 0) {
            s.ClassRecord(11, stored::Details, {SB::User("EnumPlayerDetails", stored::DetailsEnum, 2), SB::Text("Value")}, 2);
            s.ClassRecord(-next, stored::DetailsEnum, {SB::PrimitiveInt32("value__")}, 2);
        } else {
            // Later entries don't repeat the class layout: they point back to entry 11 and to the
            // first enum, whose id is -(11 + count), or -13 for two entries.
            s.ClassWithId(11 + i, 11);
            s.ClassWithId(-next, -(11 + count));
        }
        s.Int32(entries[i].first).Str(next + 1, entries[i].second);
        next += 2;
    }
    s.End();
    return s.bytes;
}

// Key 0 and a single Set match the key value 0 and Version 1 that ExpectedFreshSave writes. The
// model is copied, so the caller's record isn't shared with the store.
nrbf::SaveFileData FreshStoreWith(const PlayerDataModel& model) {
    nrbf::SaveFileData data;
    data.Set(0, std::make_shared<PlayerDataModel>(model));
    return data;
}

TEST(NrbfWriter, LaysOutTheSaveAsTheRuntimeFormatterDoes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, std::string>> entries;
        int32_t capacity;
    };
    // Capacity is given per case because the record doesn't hold it: the writer has to arrive at 4
    // for two or three entries and at 8 for five.
    const std::vector<Case> cases = {
        {"two entries, a run of two nulls", {{4, "150"}, {16, "false"}}, 4},
        {"three entries, one null", {{4, "0"}, {5, "1"}, {6, "1"}}, 4},
        {"five entries, list grown to eight", {{4, "0"}, {16, "true"}, {5, "1"}, {6, "1"}, {25, "10"}}, 8},
    };
    for (const auto& c : cases) {
        PlayerDataModel model;
        for (auto& [key, value] : c.entries) model.PlayerDataDetails.push_back({static_cast<EnumPlayerDetails>(key), value});
        std::string written = nrbf::EncodeSaveFile(FreshStoreWith(model));
        EXPECT_EQ(written, ExpectedFreshSave(c.entries, c.capacity)) << c.name;
    }
}

TEST(NrbfWriter, EmptyRecordHasAnEmptyItemArray) {
    std::string written = nrbf::EncodeSaveFile(FreshStoreWith(PlayerDataModel{}));
    EXPECT_EQ(written, ExpectedFreshSave({}, 0));
}

TEST(NrbfWriter, RewritingADecodedSaveGivesTheSameBytes) {
    // The name ends in a two-byte UTF-8 character, so its five characters take six bytes and a
    // length counted in characters would break the round trip.
    std::string first = nrbf::EncodeSaveFile(
        FreshStoreWith(ModelOf({{EnumPlayerDetails::Gold, "12"}, {EnumPlayerDetails::PlayerName, "Ada \xC3\xA9"}})));
    // Two routes must give back the same bytes: the typed one through SaveFileData, and the
    // generic one through the plain document tree.
    EXPECT_EQ(nrbf::EncodeSaveFile(nrbf::DecodeSaveFile(first)), first);
    EXPECT_EQ(nrbf::WriteDocument(nrbf::ReadDocument(first)), first);
}

TEST(NrbfWriter, NullRunsUseTheShortestRecord) {
    struct Case {
        int32_t nulls;
        std::string expectedTail;
    };
    // The cases sit on the borders between record kinds: a single null has its own record, 255 is
    // the largest count one byte can hold, and 256 is the first that needs the wider form.
    const std::vector<Case> cases = {
        {1, SB{}.Null().bytes},
        {255, SB{}.Nulls256(255).bytes},
        {256, SB{}.NullsMany(256).bytes},
        {70000, SB{}.NullsMany(70000).bytes},
    };
    for (const auto& c : cases) {
        auto array = std::make_shared<nrbf::ArrayObject>();
        array->form = nrbf::ArrayForm::SingleObject;
        array->lengths = {c.nulls + 1};
        array->elementType = nrbf::MemberType::Object();
        array->elements.resize(static_cast<std::size_t>(c.nulls) + 1);
        // A value after the nulls ends the run, so its length must be written before the value,
        // and the array is one longer than the run.
        array->elements.back() = nrbf::Value::Int32(5);
        std::string written = nrbf::WriteDocument(nrbf::Value::Array(array));
        std::string expected = SB{}.Header(1).ObjectArray(1, c.nulls + 1).bytes + c.expectedTail;
        expected += SB{}.Byte(8).Byte(8).Int32(5).End().bytes;
        EXPECT_EQ(written, expected) << c.nulls << " nulls";
        EXPECT_EQ(nrbf::ReadDocument(written), nrbf::Value::Array(array)) << c.nulls << " nulls";
    }
}

TEST(NrbfWriter, SharedObjectsAndTextsAreStoredOnceThenReferenced) {
    auto layout = std::make_shared<nrbf::ClassLayout>();
    layout->name = "Holder";
    layout->libraryName = "Lib";
    layout->members = {{"a", nrbf::MemberType::String()}, {"b", nrbf::MemberType::String()},
                       {"c", nrbf::MemberType::Object()}, {"d", nrbf::MemberType::Object()}};
    auto leafLayout = std::make_shared<nrbf::ClassLayout>();
    leafLayout->name = "Leaf";
    leafLayout->libraryName = "Lib";
    nrbf::Value text = nrbf::Value::String("same");
    nrbf::Value leaf = nrbf::Value::Object(nrbf::MakeObject(leafLayout, {}));
    nrbf::Value root = nrbf::Value::Object(nrbf::MakeObject(layout, {text, text, leaf, leaf}));

    SB expected;
    expected.Header(1).Library(2, "Lib");
    expected.ClassRecord(1, "Holder", {SB::Text("a"), SB::Text("b"), SB::AnyObject("c"), SB::AnyObject("d")}, 2);
    // "b" is the text looked up just before, so it takes no new number; "d" repeats "c" likewise.
    expected.Str(3, "same").Ref(3).Ref(4).Ref(4);
    expected.ClassRecord(4, "Leaf", {}, 2).End();
    std::string written = nrbf::WriteDocument(root);
    EXPECT_EQ(written, expected.bytes);

    nrbf::Value back = nrbf::ReadDocument(written);
    EXPECT_EQ(back, root);
    const auto& values = back.object()->values;
    // Equality with the root holds for separate but equal objects too, so identity is checked on
    // its own by comparing the pointers.
    EXPECT_EQ(values[0].string()->get(), values[1].string()->get()) << "the text stays one object";
    EXPECT_EQ(values[2].object(), values[3].object()) << "the object stays one object";
}

TEST(NrbfWriter, RejectsValuesThatDoNotFitTheirDeclaredType) {
    auto layout = std::make_shared<nrbf::ClassLayout>();
    layout->name = "Counter";
    layout->libraryName = "Lib";
    layout->members = {{"count", nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32)}};
    // The Int64 case carries a proper eight-byte payload, so its type is the sole reason to refuse
    // it: the writer doesn't convert between primitives.
    const std::vector<std::pair<const char*, nrbf::Value>> cases = {
        {"a text", nrbf::Value::String("7")},
        {"nothing", nrbf::Value::Null()},
        {"another primitive", nrbf::Value::Of(nrbf::PrimitiveValue{nrbf::PrimitiveType::Int64, std::string(8, '\0')})},
    };
    for (const auto& [name, value] : cases) {
        nrbf::Value root = nrbf::Value::Object(nrbf::MakeObject(layout, {value}));
        EXPECT_THROW(nrbf::WriteDocument(root), nrbf::EncodeError) << name;
    }
    // MakeObject accepts fewer values than the layout has members; the mismatch comes out when the
    // document is written.
    nrbf::Value missing = nrbf::Value::Object(nrbf::MakeObject(layout, {}));
    EXPECT_THROW(nrbf::WriteDocument(missing), nrbf::EncodeError) << "a member without a value";
    EXPECT_THROW(nrbf::WriteDocument(nrbf::Value::String("root")), nrbf::EncodeError) << "a text as the root";
}

}  // namespace
