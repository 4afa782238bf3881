/*
 * Builds binary object streams by appending records to one public string, with calls chained
 * through the returned builder. Nothing is checked: ids, counts, order and missing values are left
 * to the caller, which lets tests write malformed streams as easily as valid ones. Class and array
 * records write only their description, so the caller must append the member values or elements
 * next, in order. A usual stream starts with Header, declares its libraries, holds the records and
 * closes with End. The stored names give the exact type names a save carries.
 */
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Assembles binary object streams byte by byte, so tests state the stored layout directly and
// independently of the game's writer.
class StreamBuilder {
public:
    // Member type codes and primitive codes as stored.
    static constexpr uint8_t Primitive = 0, String = 1, Object = 2, SystemClass = 3, Class = 4, ObjectArrayType = 5,
                             StringArrayType = 6, PrimitiveArray = 7;
    // The byte 8 also marks a boxed primitive record, so Byte(8).Byte(8).Int32(5) is that record,
    // then this type code, then the number 5.
    static constexpr uint8_t Int32Code = 8;

    // The type decides which other fields reach the stream: primitive for Primitive and
    // PrimitiveArray, className for SystemClass and Class, libraryId for Class alone. The rest are
    // ignored.
    struct Member {
        std::string name;
        uint8_t type = Object;
        std::string className;  // SystemClass, Class
        int32_t libraryId = 0;  // Class
        uint8_t primitive = Int32Code;
    };
    static Member PrimitiveInt32(std::string name) { return {std::move(name), Primitive, "", 0, Int32Code}; }
    static Member Text(std::string name) { return {std::move(name), String, "", 0, 0}; }
    static Member AnyObject(std::string name) { return {std::move(name), Object, "", 0, 0}; }
    static Member System(std::string name, std::string className) { return {std::move(name), SystemClass, std::move(className), 0, 0}; }
    static Member User(std::string name, std::string className, int32_t library) {
        return {std::move(name), Class, std::move(className), library, 0};
    }

    StreamBuilder& Byte(uint8_t b) {
        bytes.push_back(static_cast<char>(b));
        return *this;
    }
    StreamBuilder& Int32(int32_t value) {
        // Lowest byte first, whatever the machine's own order: 258 becomes 02 01 00 00 and -2
        // becomes FE FF FF FF.
        auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>(bits >> (8 * i)));
        return *this;
    }
    StreamBuilder& Lps(std::string_view text) {
        auto length = static_cast<uint32_t>(text.size());
        // Stores the length in groups of 7 bits, lowest first, with the high bit set while more
        // follow: 300 becomes AC 02. The loop runs at least once, so an empty text still gets its
        // zero length byte. The length counts bytes, not characters.
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            Byte(length ? (b | 0x80) : b);
        } while (length);
        bytes.append(text);
        return *this;
    }

    // After the record byte come the root's id, a header id of -1, and the stream version as major
    // 1 and minor 0.
    StreamBuilder& Header(int32_t rootId) { return Byte(0).Int32(rootId).Int32(-1).Int32(1).Int32(0); }
    StreamBuilder& Library(int32_t id, std::string_view name) { return Byte(12).Int32(id).Lps(name); }
    StreamBuilder& End() { return Byte(11); }

    // ClassWithMembersAndTypes (with a library) or SystemClassWithMembersAndTypes (without).
    StreamBuilder& ClassRecord(int32_t id, std::string_view name, const std::vector<Member>& members,
                               int32_t libraryId = 0) {
        // A library id of 0 stands for no library and selects the system record, so 0 cannot be
        // written as a library id here.
        Byte(libraryId ? 5 : 4).Int32(id).Lps(name).Int32(static_cast<int32_t>(members.size()));
        // Three separate passes, because the format groups the names, then the type codes, then
        // the extra type details. Text and object members add nothing in the third.
        for (const auto& m : members) Lps(m.name);
        for (const auto& m : members) Byte(m.type);
        for (const auto& m : members) {
            if (m.type == Primitive || m.type == PrimitiveArray) Byte(m.primitive);
            if (m.type == SystemClass) Lps(m.className);
            if (m.type == Class) Lps(m.className).Int32(m.libraryId);
        }
        if (libraryId) Int32(libraryId);
        return *this;
    }
    // ClassWithMembers (with a library) or SystemClassWithMembers (without): no member types.
    StreamBuilder& UntypedClassRecord(int32_t id, std::string_view name, const std::vector<std::string>& members,
                                      int32_t libraryId = 0) {
        // With no member types in the record, a number among the values must carry its own type,
        // so it is appended as a boxed primitive record and not as a bare Int32.
        Byte(libraryId ? 3 : 2).Int32(id).Lps(name).Int32(static_cast<int32_t>(members.size()));
        for (const auto& m : members) Lps(m);
        if (libraryId) Int32(libraryId);
        return *this;
    }
    // Takes names and types from the earlier record metadataId; only the values follow, in that
    // record's member order.
    StreamBuilder& ClassWithId(int32_t id, int32_t metadataId) { return Byte(1).Int32(id).Int32(metadataId); }

    StreamBuilder& Str(int32_t id, std::string_view text) { return Byte(6).Int32(id).Lps(text); }
    StreamBuilder& Ref(int32_t id) { return Byte(9).Int32(id); }
    StreamBuilder& Null() { return Byte(10); }
    // The count is a single byte here and four bytes in NullsMany, so runs above 255 need the
    // latter.
    StreamBuilder& Nulls256(uint8_t count) { return Byte(13).Byte(count); }
    StreamBuilder& NullsMany(int32_t count) { return Byte(14).Int32(count); }

    // BinaryArray of rank 1 whose elements are of a user class or a runtime class.
    StreamBuilder& UserClassArray(int32_t id, int32_t length, std::string_view className, int32_t libraryId) {
        // The 0 after the id marks a single-dimension array and the 1 is its rank; the element
        // type, class name and library come after the length.
        return Byte(7).Int32(id).Byte(0).Int32(1).Int32(length).Byte(Class).Lps(className).Int32(libraryId);
    }
    StreamBuilder& SystemClassArray(int32_t id, int32_t length, std::string_view className) {
        return Byte(7).Int32(id).Byte(0).Int32(1).Int32(length).Byte(SystemClass).Lps(className);
    }
    StreamBuilder& ObjectArray(int32_t id, int32_t length) { return Byte(16).Int32(id).Int32(length); }

    // Holds zero bytes as ordinary data, so it must be passed on with its size and not as a C
    // string.
    std::string bytes;
};

// The names the save file uses, spelled out as the runtime spells them.
namespace stored {
// Serves both as the library name and inside the generic type names below. It must stay above
// them, since these strings are initialised in the order they are defined.
inline const std::string Game = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
inline const std::string Corlib = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
inline const std::string KeyArg = "[Infra.SaveLoad.EnumSaveLoadData, " + Game + "]";
inline const std::string ObjArg = "[System.Object, " + Corlib + "]";
// The number after the backtick is the count of type arguments, and each argument has its own
// brackets because it includes its assembly name.
inline const std::string Dictionary = "System.Collections.Generic.Dictionary`2[" + KeyArg + "," + ObjArg + "]";
inline const std::string Comparer = "System.Collections.Generic.EnumEqualityComparer`1[" + KeyArg + "]";
inline const std::string Pair = "System.Collections.Generic.KeyValuePair`2[" + KeyArg + "," + ObjArg + "]";
inline const std::string List =
    "System.Collections.Generic.List`1[[Assets.Game.Core.PlayerData.PlayerDataDetailsModel, " + Game + "]]";
inline const std::string Root = "Infra.SaveLoad.PlayerData";
inline const std::string KeyEnum = "Infra.SaveLoad.EnumSaveLoadData";
inline const std::string Model = "Assets.Game.Core.PlayerData.PlayerDataModel";
inline const std::string Details = "Assets.Game.Core.PlayerData.PlayerDataDetailsModel";
inline const std::string DetailsEnum = "Assets.Game.Core.PlayerData.EnumPlayerDetails";
}  // namespace stored
