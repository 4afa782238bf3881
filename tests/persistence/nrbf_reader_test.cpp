/*
 * Tests the reader with streams assembled record by record, so the expected layout does not depend
 * on the game's writer. One large save exercises references, null runs and unknown members, and is
 * decoded, rewritten and cut short at each length. Small malformed streams must raise a
 * DecodeError with a fitting message, while small valid ones must come back from the writer byte
 * for byte. Object ids tie the records together: a reference may point to a record that comes
 * later in the stream.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/reader.h"
#include "game/persistence/nrbf/save_file_codec.h"
#include "game/persistence/nrbf/writer.h"
#include "nrbf_stream_builder.h"

namespace {

using SB = StreamBuilder;

// Differs from stored::Comparer, so a rewrite that put the usual comparer in place of the stored
// one would be noticed.
const std::string OtherComparer = "System.Collections.Generic.ObjectEqualityComparer`1[" + stored::KeyArg + "]";

// A save as another writer may lay it out: members in another order, texts stored once and then
// referenced, an enum value stored by reference, object arrays, every null record, a second key,
// another comparer, and members the game does not know.
std::string HandAssembledSave() {
    SB s;
    // The header names object 1 as the root, and library 2 is declared before the class records
    // that use its id.
    s.Header(1).Library(2, stored::Game);
    s.ClassRecord(1, stored::Root, {SB::System("Data", stored::Dictionary), SB::PrimitiveInt32("Slot")}, 2);
    // Values follow a class record in the order of its members: Data is a reference to the
    // dictionary, object 3, and Slot is 7.
    s.Ref(3).Int32(7);
    s.ClassRecord(3, stored::Dictionary,
                  {SB::System("KeyValuePairs", stored::Pair + "[]"), SB::PrimitiveInt32("Version"),
                   SB::PrimitiveInt32("HashSize"), SB::System("Comparer", OtherComparer)});
    s.Ref(5).Int32(9).Int32(7).Ref(4);
    s.ClassRecord(4, OtherComparer, {});
    // The three slots are filled by the records that follow: pair -6, pair -9 and a null. Only the
    // two pairs appear in the decoded data.
    s.ObjectArray(5, 3);
    // The pair is written inline as an array element under a negative id. Its key is again an
    // inline object, -7 with value 1, and its value is text 8.
    s.ClassRecord(-6, stored::Pair, {SB::User("key", stored::KeyEnum, 2), SB::AnyObject("value")});
    s.ClassRecord(-7, stored::KeyEnum, {SB::PrimitiveInt32("value__")}, 2).Int32(1);
    s.Str(8, "kept");
    // Reuses the layout of pair -6, so only values follow: a key built on the layout of -7 holding
    // 0, then a reference to the model, object 11.
    s.ClassWithId(-9, -6);
    s.ClassWithId(-10, -7).Int32(0);
    s.Ref(11);
    s.Null();
    s.ClassRecord(11, stored::Model, {SB::Text("Extra"), SB::System("PlayerDataDetails", stored::List)}, 2);
    s.Ref(8).Ref(12);
    s.ClassRecord(12, stored::List,
                  {SB::PrimitiveInt32("_size"), SB::User("_items", stored::Details + "[]", 2), SB::PrimitiveInt32("_version")});
    s.Int32(3).Ref(13).Int32(5);
    // Null runs count for many slots each: 3 references, 200 nulls, 56 nulls and 1 null add up to
    // the declared 260. The list's _size of 3 says how many are in use.
    s.ObjectArray(13, 260).Ref(14).Ref(15).Ref(16).Nulls256(200).NullsMany(56).Null();
    s.ClassRecord(14, stored::Details, {SB::Text("Value"), SB::User("EnumPlayerDetails", stored::DetailsEnum, 2)}, 2);
    // Text 17 is stored here and referenced again by object 15. The enum value is a reference to
    // object 18, a record of its own, where the other two details hold theirs inline.
    s.Str(17, "0").Ref(18);
    s.ClassRecord(18, stored::DetailsEnum, {SB::PrimitiveInt32("value__")}, 2).Int32(4);
    s.ClassWithId(15, 14);
    s.Ref(17);
    s.ClassRecord(-19, stored::DetailsEnum, {SB::PrimitiveInt32("value__")}, 2).Int32(17);
    // Object 16 repeats the class name with its own layout, in another member order and with an
    // extra Comment, so members must be matched by name and per record, not by position.
    s.ClassRecord(16, stored::Details,
                  {SB::User("EnumPlayerDetails", stored::DetailsEnum, 2), SB::Text("Value"), SB::Text("Comment")}, 2);
    s.ClassWithId(-20, -19).Int32(10);
    s.Str(21, "True").Str(22, "hand edited");
    s.End();
    return s.bytes;
}

TEST(NrbfReader, DecodesAHandAssembledSaveWithReferencesAndNullRuns) {
    nrbf::SaveFileData data = nrbf::DecodeSaveFile(HandAssembledSave());
    EXPECT_EQ(data.version, 9);
    EXPECT_EQ(data.hashSize, 7);
    ASSERT_NE(data.comparer.object(), nullptr);
    EXPECT_EQ(data.comparer.object()->name(), OtherComparer);
    ASSERT_EQ(data.rootCarried.size(), 1u);
    EXPECT_EQ(data.rootCarried[0].info.name, "Slot");
    EXPECT_EQ(data.rootCarried[0].value.AsInt32(), 7);

    ASSERT_EQ(data.pairs.size(), 2u);
    EXPECT_EQ(data.pairs[0].key, 1);
    // Key 1 holds a text and no model, so the pair is kept as stored instead of being decoded into
    // player data.
    EXPECT_FALSE(data.pairs[0].holdsModel);
    EXPECT_EQ(data.pairs[1].key, 0);
    ASSERT_TRUE(data.pairs[1].model);

    const PlayerDataModel& model = *data.pairs[1].model;
    ASSERT_EQ(model.PlayerDataDetails.size(), 3u);
    EXPECT_EQ(model.PlayerDataDetails[0].EnumPlayerDetails, EnumPlayerDetails::Gold);
    EXPECT_EQ(model.PlayerDataDetails[0].Value, "0");
    EXPECT_EQ(model.PlayerDataDetails[1].EnumPlayerDetails, EnumPlayerDetails::TotalEnemyKills);
    EXPECT_EQ(model.PlayerDataDetails[1].Value, "0") << "a text read through a reference";
    EXPECT_EQ(model.PlayerDataDetails[2].EnumPlayerDetails, EnumPlayerDetails::HasRateGame);
    EXPECT_EQ(model.PlayerDataDetails[2].Value, "True");
    ASSERT_EQ(model.PlayerDataDetails[2].carried.size(), 1u);
    EXPECT_EQ(model.PlayerDataDetails[2].carried[0].info.name, "Comment");
    ASSERT_EQ(model.carried.size(), 1u);
    // Extra is only a reference to text 8, which was stored as the value of the first pair, so
    // this also checks a reference across objects.
    EXPECT_EQ(**model.carried[0].value.string(), "kept");
    // The capacity is the length of the items array, 260, and is kept apart from the 3 entries in
    // use so that a rewrite can restore it.
    EXPECT_EQ(model.storedList.capacity, 260);
    EXPECT_EQ(model.storedList.version, 5);
    EXPECT_EQ(model.storedList.size, 3);
}

TEST(NrbfReader, HandAssembledSaveSurvivesARewrite) {
    nrbf::SaveFileData first = nrbf::DecodeSaveFile(HandAssembledSave());
    // The input is laid out differently from what the writer produces, so the decoded values are
    // compared with the first read, and bytes only between the first and second rewrite.
    std::string rewritten = nrbf::EncodeSaveFile(first);
    nrbf::SaveFileData second = nrbf::DecodeSaveFile(rewritten);
    EXPECT_EQ(second.version, first.version);
    EXPECT_EQ(second.hashSize, first.hashSize);
    EXPECT_EQ(second.comparer, first.comparer);
    EXPECT_EQ(second.rootCarried, first.rootCarried);
    ASSERT_EQ(second.pairs.size(), 2u);
    EXPECT_EQ(second.pairs[0].storedPair, first.pairs[0].storedPair) << "the unknown key and its value";
    EXPECT_EQ(*second.pairs[1].model, *first.pairs[1].model);
    EXPECT_EQ(nrbf::EncodeSaveFile(second), rewritten) << "a second rewrite changes nothing";
}

// A class record of a user class with one member of the given type.
SB RootWithMember(SB::Member member) {
    // The stream is left open: the caller must append the member's value and then End. Later
    // records can borrow this one-member layout by giving 1 as their metadata id.
    SB s;
    s.Header(1).Library(2, "Lib").ClassRecord(1, "Root", {std::move(member)}, 2);
    return s;
}

TEST(NrbfReader, RejectsDamagedOrHostileStreams) {
    struct Case {
        const char* name;
        // A function rather than a string, so a stream is built only when its case runs; one of
        // them is larger than the file cap.
        std::function<std::string()> bytes;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"empty input", [] { return std::string(); }, "empty"},
        {"no stream header", [] { return std::string("\x05\x01\x00\x00\x00", 5); }, "no stream header"},
        {"another stream version", [] { return SB{}.Byte(0).Int32(1).Int32(-1).Int32(2).Int32(0).End().bytes; },
         "version"},
        {"unknown record", [] { return SB{}.Header(1).Byte(30).bytes; }, "unknown record type 30"},
        {"remote call record", [] { return SB{}.Header(1).Byte(21).bytes; }, "remote method"},
        {"no message end", [] { return SB{}.Header(1).Str(1, "a").bytes; }, "ends too early"},
        {"root not in the stream", [] { return SB{}.Header(4).Str(1, "a").End().bytes; }, "root object 4"},
        {"dangling reference", [] { return RootWithMember(SB::AnyObject("x")).Ref(99).End().bytes; },
         "object 99, which is not in the stream"},
        {"reference loop",
         [] {
             // Object 1 points to object 3, which points back to 1. Both ids exist, so the loop
             // can be found only by following the references.
             SB s = RootWithMember(SB::AnyObject("next"));
             s.Ref(3).ClassRecord(3, "Node", {SB::AnyObject("next")}, 2).Ref(1).End();
             return s.bytes;
         },
         "refers back"},
        {"object id used twice", [] { return SB{}.Header(1).Str(1, "a").Str(1, "b").End().bytes; }, "used twice"},
        {"object id 0", [] { return SB{}.Header(1).Str(0, "a").End().bytes; }, "id 0"},
        {"inline objects nested too deep",
         [] {
             SB s = RootWithMember(SB::AnyObject("child"));
             // Each record borrows the layout of object 1, whose single member is the next record,
             // so every turn goes one level further inside the one before. The final null closes
             // the innermost member.
             for (int i = 0; i < nrbf::MaxDepth + 5; ++i) s.ClassWithId(-(i + 3), 1);
             s.Null().End();
             return s.bytes;
         },
         "nested"},
        {"references chained too deep",
         [] {
             SB s = RootWithMember(SB::AnyObject("next"));
             s.Ref(3);
             // These records lie side by side instead of inside each other; the depth comes from
             // the references alone. Object 3 refers to 4, 4 to 5 and so on, until the last one, 3
             // + MaxDepth + 5, holds a null.
             for (int i = 0; i < nrbf::MaxDepth + 5; ++i) s.ClassWithId(3 + i, 1).Ref(4 + i);
             s.ClassWithId(3 + nrbf::MaxDepth + 5, 1).Null().End();
             return s.bytes;
         },
         "deep"},
        {"null run longer than its array", [] { return SB{}.Header(1).ObjectArray(1, 2).Nulls256(3).End().bytes; },
         "does not fit"},
        {"empty null run", [] { return SB{}.Header(1).ObjectArray(1, 2).Nulls256(0).End().bytes; }, "does not fit"},
        {"null run as a member", [] { return RootWithMember(SB::AnyObject("x")).Nulls256(2).End().bytes; },
         "outside an array"},
        {"undeclared library", [] { return SB{}.Header(1).ClassRecord(1, "Root", {}, 7).End().bytes; }, "library 7"},
        {"library declared twice", [] { return SB{}.Header(1).Library(2, "a").Library(2, "b").bytes; }, "declared twice"},
        {"class layout that was never stored", [] { return SB{}.Header(1).ClassWithId(1, 40).End().bytes; },
         "layout of object 40"},
        {"array of two billion slots", [] { return SB{}.Header(1).ObjectArray(1, 0x7FFFFFFF).End().bytes; },
         "too large"},
        {"array beyond the value budget", [] { return SB{}.Header(1).ObjectArray(1, nrbf::MaxSlots + 1).End().bytes; },
         "values"},
        {"rectangular array whose lengths multiply past any bound",
         [] {
             SB s;
             s.Header(1).Byte(7).Int32(1).Byte(2).Int32(4);
             // Four lengths of 65,536 multiply to 2 to the power of 64, which wraps to 0 in 64-bit
             // arithmetic. The product must therefore be bounded while it is being built up, not
             // afterwards.
             for (int i = 0; i < 4; ++i) s.Int32(0x10000);
             return s.Byte(2).End().bytes;
         },
         "too large"},
        {"negative array length", [] { return SB{}.Header(1).ObjectArray(1, -1).End().bytes; }, "negative"},
        {"impossible member count",
         [] { return SB{}.Header(1).Byte(4).Int32(1).Lps("Root").Int32(0x7FFFFFFF).bytes; }, "member count"},
        {"array rank out of range",
         [] { return SB{}.Header(1).Byte(7).Int32(1).Byte(2).Int32(40).bytes; }, "rank"},
        {"single array of rank two",
         [] { return SB{}.Header(1).Byte(7).Int32(1).Byte(0).Int32(2).bytes; }, "rank 1"},
        {"text length over five bytes",
         [] { return SB{}.Header(1).Byte(6).Int32(1).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0xFF).Byte(0x0F).bytes; },
         "length is out of range"},
        {"text longer than the data", [] { return SB{}.Header(1).Byte(6).Int32(1).Byte(100).Byte('a').bytes; },
         "ends too early"},
        {"unknown member type", [] { return SB{}.Header(1).Byte(4).Int32(1).Lps("R").Int32(1).Lps("m").Byte(9).bytes; },
         "unknown member type"},
        {"string code as a primitive",
         [] { return RootWithMember(SB::AnyObject("x")).Byte(8).Byte(18).End().bytes; }, "unknown primitive type"},
        {"character that is not UTF-8",
         [] { return RootWithMember(SB::AnyObject("x")).Byte(8).Byte(3).Byte(0xFF).End().bytes; }, "UTF-8"},
        {"larger than the file cap",
         [] {
             std::string big = SB{}.Header(1).bytes;
             // The padding is made of end records, byte 11, so the size is what the expected
             // message has to name, not an unknown record.
             big.resize(nrbf::MaxDocumentBytes + 1, '\x0B');
             return big;
         },
         "larger than"},
    };
    for (const auto& c : cases) {
        try {
            // Only DecodeError is caught below; any other exception type leaves the loop and fails
            // the test.
            nrbf::ReadDocument(c.bytes());
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const nrbf::DecodeError& error) {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
                << c.name << ": got \"" << error.what() << "\"";
        }
    }
}

TEST(NrbfReader, EveryRecordKindIsRewrittenByteForByte) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Returns a new builder on each call, so cases do not share bytes. The library's id is 2,
    // which leaves 1 for the root named in the header.
    auto withLibrary = [] { return SB{}.Header(1).Library(2, "L"); };
    // These bytes must already be laid out as the writer would lay them out, since the result is
    // compared exactly. The character case declares 3 characters but stores 6 bytes, because they
    // take 1, 2 and 3 bytes in UTF-8. The array from index one stores its length 2 and then its
    // lower bound 1, and its slots are a boxed number and a null.
    const std::vector<Case> cases = {
        {"untyped class with a boxed number and a text",
         withLibrary().UntypedClassRecord(1, "C", {"a", "b"}, 2).Byte(8).Byte(8).Int32(5).Str(3, "t").End().bytes},
        {"untyped runtime class inline",
         withLibrary().UntypedClassRecord(1, "C", {"inner"}, 2).UntypedClassRecord(-3, "S", {"x"}).Byte(8).Byte(1).Byte(1).End().bytes},
        {"numbers", SB{}.Header(1).Byte(15).Int32(1).Int32(3).Byte(8).Int32(1).Int32(-2).Int32(3).End().bytes},
        {"characters of every width",
         SB{}.Header(1).Byte(15).Int32(1).Int32(3).Byte(3).Byte('a').Byte(0xC3).Byte(0xA9).Byte(0xE2).Byte(0x82).Byte(0xAC).End().bytes},
        {"decimals", SB{}.Header(1).Byte(15).Int32(1).Int32(2).Byte(5).Lps("1.5").Lps("-2").End().bytes},
        {"texts with a null and a repeat", SB{}.Header(1).Byte(17).Int32(1).Int32(3).Str(2, "a").Null().Ref(2).End().bytes},
        {"rectangular numbers",
         SB{}.Header(1).Byte(7).Int32(1).Byte(2).Int32(2).Int32(2).Int32(2).Byte(0).Byte(8).Int32(1).Int32(2).Int32(3).Int32(4).End().bytes},
        {"objects from index one",
         SB{}.Header(1).Byte(7).Int32(1).Byte(3).Int32(1).Int32(2).Int32(1).Byte(2).Byte(8).Byte(8).Int32(1).Null().End().bytes},
        {"jagged numbers",
         SB{}.Header(1).Byte(7).Int32(1).Byte(1).Int32(1).Int32(2).Byte(7).Byte(8).Ref(2).Ref(3)
             .Byte(15).Int32(2).Int32(1).Byte(8).Int32(7).Byte(15).Int32(3).Int32(0).Byte(8).End().bytes},
        {"array members of every kind",
         withLibrary()
             .ClassRecord(1, "C", {{"p", SB::PrimitiveArray, "", 0, SB::Int32Code}, {"o", SB::ObjectArrayType, "", 0, 0},
                                   {"s", SB::StringArrayType, "", 0, 0}}, 2)
             .Ref(3).Ref(4).Null()
             .Byte(15).Int32(3).Int32(1).Byte(8).Int32(9)
             .ObjectArray(4, 1).Str(5, "z").End().bytes},
    };
    for (const auto& c : cases) {
        nrbf::Value root;
        // A throw ends the test here, so an empty root is never written and compared.
        ASSERT_NO_THROW(root = nrbf::ReadDocument(c.bytes)) << c.name;
        EXPECT_EQ(nrbf::WriteDocument(root), c.bytes) << c.name;
    }
}

TEST(NrbfReader, EveryTruncationOfASaveIsADecodeError) {
    for (const std::string& whole : {HandAssembledSave()}) {
        // Runs from the empty input to one byte short of the whole. The last cut removes just the
        // end record, so a save with all its objects but no end must be refused too.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            EXPECT_THROW(nrbf::DecodeSaveFile(std::string_view(whole).substr(0, length)), nrbf::DecodeError)
                << "cut at " << length << " of " << whole.size();
        }
    }
}

TEST(NrbfReader, ReferencedValueTypeIsStoredOnItsOwnWhenRewritten) {
    // An object written inline but also referenced from elsewhere: rewriting must store it once.
    SB s;
    s.Header(1).Library(2, "Lib").ClassRecord(1, "Root", {SB::AnyObject("a"), SB::AnyObject("b")}, 2);
    s.ClassRecord(-3, "Inner", {SB::Text("t")}, 2).Str(4, "x");
    // The second member refers to the negative id of the object written inline in the first.
    s.Ref(-3).End();
    nrbf::Value root = nrbf::ReadDocument(s.bytes);
    const auto& values = root.object()->values;
    // Compares the pointers, not the contents: both members must share one object, or a rewrite
    // would store two copies.
    ASSERT_EQ(values[0].object(), values[1].object());
    EXPECT_FALSE(values[0].object()->inlined);
}

}  // namespace
