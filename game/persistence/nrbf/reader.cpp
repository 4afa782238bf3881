/*
 * Decodes a binary object stream into a Value graph in two stages. The first runs once through the
 * bytes, record by record, and files objects, arrays and texts under their ids; a reference is
 * left as a Pending value, since its target may come later. The second starts at the root, checks
 * the graph for missing targets, loops and depth, and then replaces the Pending values. Malformed
 * input and exceeded limits end in a DecodeError, with sizes checked before memory is reserved for
 * them.
 */
#include "game/persistence/nrbf/reader.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/records.h"

namespace nrbf {
namespace {

bool IsClassRecord(RecordType t) {
    switch (t) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
            return true;
        default:
            return false;
    }
}

// ReadArray treats the last of these four as its default case, so a type added here needs a case
// of its own there.
bool IsArrayRecord(RecordType t) {
    switch (t) {
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

bool IsKnownRecord(uint8_t code) { return code <= 17 || code == 21 || code == 22; }

bool IsOffsetArray(BinaryArrayType t) {
    return t == BinaryArrayType::SingleOffset || t == BinaryArrayType::JaggedOffset ||
           t == BinaryArrayType::RectangularOffset;
}

bool IsRankOneArray(BinaryArrayType t) {
    return t == BinaryArrayType::Single || t == BinaryArrayType::Jagged || t == BinaryArrayType::SingleOffset ||
           t == BinaryArrayType::JaggedOffset;
}

// Holds the state of a single document: the read position, the tables filled on the way and the
// marks of the final walk. Read is meant to run once per instance, as nothing is reset.
class StreamReader {
public:
    // Keeps a view, so the bytes have to stay alive until Read returns.
    explicit StreamReader(std::string_view bytes) : _in(bytes) {}

    Value Read() {
        if (_in.size() > MaxDocumentBytes) {
            throw DecodeError("the data is larger than " + std::to_string(MaxDocumentBytes) + " bytes");
        }
        if (_in.empty()) throw DecodeError("the data is empty");
        if (Byte() != static_cast<uint8_t>(RecordType::SerializedStreamHeader)) {
            throw DecodeError("the data is not a binary object stream (no stream header)");
        }
        int32_t rootId = Int32();
        // The number is unused but has to be consumed, or the version fields after it would be
        // read four bytes too early.
        Int32();  // header id: no headers are read
        int32_t major = Int32();
        int32_t minor = Int32();
        if (major != StreamMajorVersion || minor != StreamMinorVersion) {
            Fail("the stream version " + std::to_string(major) + "." + std::to_string(minor) + " is not supported");
        }
        for (;;) {
            RecordType type = NextRecord();
            if (type == RecordType::MessageEnd) break;
            if (IsClassRecord(type) || IsArrayRecord(type)) {
                // Nesting is counted from 1, and a record at the top level has no parent to be
                // stored in, hence not inlined.
                ReadObjectRecord(type, 1, false);
            } else if (type == RecordType::BinaryObjectString) {
                // The result can be dropped because ReadString has filed the text under its id,
                // where references find it.
                ReadString();
            } else {
                Fail("a " + RecordName(type) + " record cannot stand at the top level of the stream");
            }
        }
        // Looked up after the last record, so the root may stand anywhere in the stream, even
        // inside another object.
        auto root = _objects.find(rootId);
        if (root == _objects.end()) Fail("the root object " + std::to_string(rootId) + " is not in the stream");
        // The copy shares its object with the table, so what Resolve changes inside the object
        // shows in the result.
        Value result = root->second;
        Resolve(result);
        return result;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw DecodeError(what + " (at byte " + std::to_string(_pos) + ")");
    }

    std::size_t Remaining() const { return _in.size() - _pos; }

    void Need(uint64_t count) const {
        // Compares with what is left instead of adding the count to the position, so a huge count
        // cannot wrap around.
        if (Remaining() < count) Fail("the stream ends too early");
    }

    uint8_t Byte() {
        Need(1);
        return static_cast<uint8_t>(_in[_pos++]);
    }

    int32_t Int32() {
        Need(4);
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(_in[_pos + i])) << (8 * i);
        _pos += 4;
        return static_cast<int32_t>(bits);
    }

    std::string_view Bytes(uint64_t count) {
        Need(count);
        // The narrowing casts lose nothing, as Need has already shown that the count is within the
        // data.
        auto view = _in.substr(_pos, static_cast<std::size_t>(count));
        _pos += static_cast<std::size_t>(count);
        return view;
    }

    // A text: its byte length in 7-bit groups (at most five, at most 2^31 - 1), then UTF-8 bytes.
    std::string LengthPrefixedString() {
        uint32_t length = 0;
        for (int i = 0;; ++i) {
            uint8_t b = Byte();
            // The fifth group starts at bit 28 and may add only three bits, which caps the length
            // at 2^31 - 1. The test also refuses a set continuation bit, so the loop ends here at
            // the latest.
            if (i == 4 && b > 0x07) Fail("a text length is out of range");
            // The low group comes first: the bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= static_cast<uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0) break;
        }
        return std::string(Bytes(length));
    }

    // Counts values against a limit for the whole document. Callers do this before they reserve
    // memory, so a large count in a short stream is refused first.
    void Spend(int64_t slots) {
        _slots += slots;
        if (_slots > MaxSlots) Fail("the stream holds more than " + std::to_string(MaxSlots) + " values");
    }

    static std::string RecordName(RecordType t) { return "type " + std::to_string(static_cast<int>(t)); }

    // The next record's type, after any library declarations (which may precede any record).
    RecordType NextRecord() {
        for (;;) {
            uint8_t code = Byte();
            if (!IsKnownRecord(code)) Fail("unknown record type " + std::to_string(code));
            auto type = static_cast<RecordType>(code);
            if (type == RecordType::MethodCall || type == RecordType::MethodReturn) {
                Fail("remote method records are not part of a stored object graph");
            }
            // A library declaration is consumed here and the loop goes on, so callers see only
            // records that matter to them.
            if (type != RecordType::BinaryLibrary) return type;
            int32_t id = Int32();
            std::string name = LengthPrefixedString();
            if (!_libraries.emplace(id, std::move(name)).second) {
                Fail("library " + std::to_string(id) + " is declared twice");
            }
        }
    }

    const std::string& LibraryName(int32_t id) const {
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail("library " + std::to_string(id) + " is used before it is declared");
        return it->second;
    }

    void Register(int32_t id, const Value& value) {
        // The id 0 is refused for references as well, so it can name nothing.
        if (id == 0) Fail("an object has the id 0");
        if (id > 0) {
            // A second object under the same id would make references ambiguous, whereas the
            // negative ids below may repeat and the latest one stays.
            if (!_objects.emplace(id, value).second) Fail("the object id " + std::to_string(id) + " is used twice");
        } else {
            // Value types written inline carry negative ids that nothing refers to.
            _objects[id] = value;
        }
    }

    PrimitiveType ReadPrimitiveType() {
        uint8_t code = Byte();
        if (!IsStoredPrimitiveType(code)) Fail("unknown primitive type " + std::to_string(code));
        return static_cast<PrimitiveType>(code);
    }

    PrimitiveValue ReadPrimitive(PrimitiveType type) {
        PrimitiveValue value;
        value.type = type;
        if (int size = FixedSizeOf(type); size > 0) {
            value.encoded = std::string(Bytes(size));
        } else if (type == PrimitiveType::Decimal) {
            value.encoded = LengthPrefixedString();
        } else {
            // A Char has no stored length; its first byte tells how many bytes belong to it.
            value.encoded = std::string(Bytes(CharLength()));
        }
        return value;
    }

    // Bytes of the UTF-8 character that starts here.
    int CharLength() {
        Need(1);
        auto lead = static_cast<uint8_t>(_in[_pos]);
        if (lead < 0x80) return 1;
        // The bytes 80 to C1 and those above F4 cannot begin a UTF-8 character, so they fall
        // through to the failure. C3, for instance, announces two bytes.
        if (lead >= 0xC2 && lead <= 0xDF) return 2;
        if (lead >= 0xE0 && lead <= 0xEF) return 3;
        if (lead >= 0xF0 && lead <= 0xF4) return 4;
        Fail("a character value is not UTF-8");
    }

    MemberType ReadTypeInfo(uint8_t code) {
        if (code > static_cast<uint8_t>(BinaryType::PrimitiveArray)) Fail("unknown member type " + std::to_string(code));
        MemberType type;
        type.binaryType = static_cast<BinaryType>(code);
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                type.primitiveType = ReadPrimitiveType();
                break;
            case BinaryType::SystemClass:
                type.className = LengthPrefixedString();
                break;
            case BinaryType::Class:
                type.className = LengthPrefixedString();
                // The id is replaced by the library's name, so the finished graph does not depend
                // on this stream's numbering.
                type.libraryName = LibraryName(Int32());
                break;
            default:
                break;
        }
        return type;
    }

    // Reads one class or array record whose type byte is already consumed. The depth is checked on
    // entry, before any deeper call, which bounds the recursion.
    Value ReadObjectRecord(RecordType type, int depth, bool inlined) {
        if (depth > MaxDepth) Fail("objects are nested more than " + std::to_string(MaxDepth) + " deep");
        if (IsArrayRecord(type)) return ReadArray(type, depth, inlined);
        int32_t id = Int32();
        std::shared_ptr<const ClassLayout> layout;
        // This record brings no layout and shares that of an earlier object. Only objects that
        // carried their own layout are in the table, so the id has to name one of those.
        if (type == RecordType::ClassWithId) {
            int32_t metadataId = Int32();
            auto it = _layouts.find(metadataId);
            if (it == _layouts.end()) Fail("a class refers to the layout of object " + std::to_string(metadataId) + ", which came before it nowhere");
            layout = it->second;
        } else {
            layout = ReadClassLayout(type);
            _layouts[id] = layout;
        }
        auto object = std::make_shared<ClassObject>();
        object->layout = layout;
        object->inlined = inlined;
        Value value = Value::Object(object);
        // Filed before its members are read. The table shares the object, so the values added
        // below appear there too.
        Register(id, value);
        Spend(static_cast<int64_t>(layout->members.size()));
        object->values.reserve(layout->members.size());
        for (const auto& member : layout->members) {
            // A primitive member of a typed class is stored bare, without a record type byte;
            // everything else, including all members of an untyped class, comes as a record.
            // Taking the wrong branch would put every later read out of step.
            if (layout->typed && member.type.binaryType == BinaryType::Primitive) {
                object->values.push_back(Value::Of(ReadPrimitive(member.type.primitiveType)));
            } else {
                object->values.push_back(ReadValueRecord(NextRecord(), depth));
            }
        }
        return value;
    }

    std::shared_ptr<const ClassLayout> ReadClassLayout(RecordType type) {
        auto layout = std::make_shared<ClassLayout>();
        layout->system = type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
        layout->typed = type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
        layout->name = LengthPrefixedString();
        int32_t count = Int32();
        // Every member name takes at least one byte, so the count can be checked against what is left.
        if (count < 0 || static_cast<uint64_t>(count) > Remaining()) Fail("a class has an impossible member count");
        layout->members.resize(static_cast<std::size_t>(count));
        for (auto& member : layout->members) member.name = LengthPrefixedString();
        if (layout->typed) {
            // The type codes of all members stand together first, and the extra details follow in
            // member order. The codes are therefore taken as one block before ReadTypeInfo reads
            // on from behind it.
            std::string_view codes = Bytes(static_cast<uint64_t>(count));
            for (int32_t i = 0; i < count; ++i) layout->members[i].type = ReadTypeInfo(static_cast<uint8_t>(codes[i]));
        }
        // The library id follows the type details, so it has to be read last.
        if (!layout->system) layout->libraryName = LibraryName(Int32());
        return layout;
    }

    Value ReadString() {
        int32_t id = Int32();
        // References to this id later share the same text object, which keeps its identity for a
        // rewrite.
        Value value = Value::String(LengthPrefixedString());
        Register(id, value);
        return value;
    }

    // One member value or array element stored as a record.
    Value ReadValueRecord(RecordType type, int depth) {
        switch (type) {
            case RecordType::ObjectNull:
                return Value::Null();
            case RecordType::MemberReference: {
                int32_t id = Int32();
                if (id == 0) Fail("a reference to the object id 0");
                // Not looked up yet, as the target may still follow in the stream. Resolve reports
                // it if it is missing.
                return Value::Pending(id);
            }
            case RecordType::MemberPrimitiveTyped:
                return Value::Of(ReadPrimitive(ReadPrimitiveType()));
            case RecordType::BinaryObjectString:
                return ReadString();
            // Runs inside an array are handled by ReadElements before it calls this method, so one
            // that arrives here stands for a single value.
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple:
                Fail("a run of nulls outside an array");
            default:
                // Inlined is a first assumption, taken from the place of the record; Resolve takes
                // it back if a reference points to the object.
                if (IsClassRecord(type) || IsArrayRecord(type)) return ReadObjectRecord(type, depth + 1, true);
                Fail("a " + RecordName(type) + " record cannot stand for a value");
        }
    }

    Value ReadArray(RecordType type, int depth, bool inlined) {
        auto array = std::make_shared<ArrayObject>();
        array->inlined = inlined;
        int32_t id = Int32();
        switch (type) {
            case RecordType::BinaryArray: {
                array->form = ArrayForm::Binary;
                uint8_t arrayType = Byte();
                if (arrayType > static_cast<uint8_t>(BinaryArrayType::RectangularOffset)) Fail("unknown array kind");
                array->arrayType = static_cast<BinaryArrayType>(arrayType);
                int32_t rank = Int32();
                if (rank < 1 || rank > MaxArrayRank) Fail("an array has an impossible rank");
                // Checked so that a one-dimensional kind has exactly one entry in lengths.
                if (IsRankOneArray(array->arrayType) && rank != 1) Fail("a single or jagged array must have rank 1");
                for (int32_t i = 0; i < rank; ++i) array->lengths.push_back(Int32());
                // All lengths come first, then all lower bounds, and these only for the offset
                // kinds.
                if (IsOffsetArray(array->arrayType)) {
                    for (int32_t i = 0; i < rank; ++i) array->lowerBounds.push_back(Int32());
                }
                array->elementType = ReadTypeInfo(Byte());
                break;
            }
            case RecordType::ArraySinglePrimitive:
                array->form = ArrayForm::SinglePrimitive;
                array->lengths.push_back(Int32());
                array->elementType = MemberType::Primitive(ReadPrimitiveType());
                break;
            case RecordType::ArraySingleObject:
                array->form = ArrayForm::SingleObject;
                array->lengths.push_back(Int32());
                array->elementType = MemberType::Object();
                break;
            default:
                array->form = ArrayForm::SingleString;
                array->lengths.push_back(Int32());
                array->elementType = MemberType::String();
                break;
        }
        // The limit is tested after each factor, so the count is at most 1048576 + 262144 =
        // 1310720 before the next multiplication. Times a 32-bit length this stays far within 64
        // bits. One length of 0 makes the count 0, but the remaining lengths are still checked for
        // a negative sign.
        int64_t count = 1;
        for (int32_t length : array->lengths) {
            if (length < 0) Fail("an array has a negative length");
            count *= length;
            if (count > static_cast<int64_t>(MaxDocumentBytes) + MaxSlots) Fail("an array is too large");
        }
        Value value = Value::Array(array);
        Register(id, value);
        // Primitive elements are not charged to the slot limit, because each takes at least one
        // byte and the document size bounds them.
        if (array->HasPrimitiveElements()) {
            ReadPrimitiveElements(*array, count);
        } else {
            ReadElements(*array, count, depth);
        }
        return value;
    }

    void ReadPrimitiveElements(ArrayObject& array, int64_t count) {
        PrimitiveType type = array.elementType.primitiveType;
        if (int size = FixedSizeOf(type); size > 0) {
            array.primitiveBytes = std::string(Bytes(static_cast<uint64_t>(count) * static_cast<uint64_t>(size)));
            return;
        }
        // Each element takes at least one byte.
        Need(static_cast<uint64_t>(count));
        std::size_t start = _pos;
        // Elements of variable length have to be walked to find where the array ends. The texts
        // read here are discarded, and the whole range is then kept as raw bytes.
        for (int64_t i = 0; i < count; ++i) {
            if (type == PrimitiveType::Decimal) {
                LengthPrefixedString();
            } else {
                Bytes(CharLength());
            }
        }
        array.primitiveBytes = std::string(_in.substr(start, _pos - start));
    }

    void ReadElements(ArrayObject& array, int64_t count, int depth) {
        // Charged before the reserve below, which therefore never asks for more than MaxSlots
        // elements.
        Spend(count);
        array.elements.reserve(static_cast<std::size_t>(count));
        for (int64_t i = 0; i < count;) {
            RecordType type = NextRecord();
            if (type == RecordType::ObjectNullMultiple256 || type == RecordType::ObjectNullMultiple) {
                // The short form holds its run length in one byte, the long form in four.
                int64_t run = type == RecordType::ObjectNullMultiple256 ? Byte() : Int32();
                // With 5 elements of which 3 are read, a run may cover 1 or 2. A run of 0 is
                // refused too, so each pass of the loop moves forward.
                if (run < 1 || run > count - i) Fail("a run of nulls does not fit its array");
                array.elements.insert(array.elements.end(), static_cast<std::size_t>(run), Value::Null());
                i += run;
                continue;
            }
            array.elements.push_back(ReadValueRecord(type, depth));
            ++i;
        }
    }

    // Follows every reference reachable from the root, rejects missing targets, loops and graphs
    // deeper than the limit, then puts the referenced values in place. Referenced objects are
    // marked as standing on their own, so a rewrite stores each of them once.
    void Resolve(Value& root) {
        // The root can be an object that was read inside another one; as the root it stands on its
        // own.
        if (auto* object = root.object()) object->inlined = false;
        if (auto* array = root.array()) array->inlined = false;
        // Has to finish before the first Link. Linking a graph with a loop would make shared
        // pointers hold each other, and such objects would not be released.
        Height(root, 1);
        // The walk listed what the root reaches, so Pending values in unreachable objects stay
        // untouched and a missing target there is no error.
        for (ClassObject* object : _visitedObjects) {
            for (auto& value : object->values) Link(value);
        }
        for (ArrayObject* array : _visitedArrays) {
            for (auto& value : array->elements) Link(value);
        }
    }

    // One step is enough: the table holds objects, arrays and texts, but no Pending values.
    const Value& Target(const Value& slot) const {
        const auto* pending = slot.pending();
        if (!pending) return slot;
        auto it = _objects.find(pending->id);
        if (it == _objects.end()) {
            // Thrown without Fail, as the read position no longer says anything about where the
            // reference stood.
            throw DecodeError("a reference points to object " + std::to_string(pending->id) + ", which is not in the stream");
        }
        return it->second;
    }

    // Returns how many levels of objects lie at and below the slot: 0 for a null, a primitive or a
    // text, 1 for an object that holds nothing but these. It follows references without replacing
    // them.
    int Height(const Value& slot, int depth) {
        const Value& target = Target(slot);
        const void* key = target.object() ? static_cast<const void*>(target.object())
                                          : static_cast<const void*>(target.array());
        if (!key) return 0;
        if (depth > MaxDepth) throw DecodeError("the object graph is more than " + std::to_string(MaxDepth) + " deep");
        // An entry found with -1 belongs to an object still being walked further up, which means a
        // loop. One with a height is finished, so a shared object is walked only once.
        auto [mark, fresh] = _marks.try_emplace(key, -1);
        if (!fresh) {
            if (mark->second < 0) throw DecodeError("the object graph refers back to an object that contains the reference");
            return mark->second;
        }
        int height = 0;
        if (auto* object = target.object()) {
            _visitedObjects.push_back(object);
            for (const auto& value : object->values) height = std::max(height, Height(value, depth + 1));
        } else {
            auto* array = target.array();
            _visitedArrays.push_back(array);
            for (const auto& value : array->elements) height = std::max(height, Height(value, depth + 1));
        }
        ++height;
        // The depth test above misses shared objects, whose remembered height ends the walk early.
        // An object of height 40 first met at depth 2 and again at depth 50 passes there, but
        // gives the root a height of at least 49 + 40 = 89.
        if (height > MaxDepth) throw DecodeError("the object graph is more than " + std::to_string(MaxDepth) + " deep");
        // Looked up again by key, because the recursive calls may have grown the map and
        // invalidated the iterator.
        _marks[key] = height;
        return height;
    }

    void Link(Value& slot) {
        if (!slot.pending()) return;
        // Copying the value copies the shared pointer, so all references to one id end up at the
        // same object.
        Value target = Target(slot);
        if (auto* object = target.object()) object->inlined = false;
        if (auto* array = target.array()) array->inlined = false;
        slot = std::move(target);
    }

    std::string_view _in;
    std::size_t _pos = 0;
    int64_t _slots = 0;
    std::unordered_map<int32_t, std::string> _libraries;
    // Keyed by the id of the object that brought the layout, not by class name.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> _layouts;
    std::unordered_map<int32_t, Value> _objects;
    std::unordered_map<const void*, int> _marks;  // -1 while being followed, then the height below
    std::vector<ClassObject*> _visitedObjects;
    std::vector<ArrayObject*> _visitedArrays;
};

}  // namespace

// The result outlives both the reader and the bytes: the graph owns its objects and holds copies
// of all texts and raw values.
Value ReadDocument(std::string_view bytes) { return StreamReader(bytes).Read(); }

}  // namespace nrbf
