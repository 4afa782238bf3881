/*
 * Serialises an object graph to the .NET binary format by breadth-first traversal. The root is
 * numbered and queued. Each queued object or array is then written in turn, and any referenced
 * object met for the first time among its values is numbered and queued behind it. Inlined objects
 * and arrays are written on the spot by recursion instead. Objects, strings and libraries draw
 * their numbers from one counter, so the order of lookups decides the bytes produced. Libraries
 * and class layouts are remembered as they are written, so that later records can refer back to
 * them by number.
 */
#include "game/persistence/nrbf/writer.h"

#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>

#include "game/persistence/nrbf/limits.h"
#include "game/persistence/nrbf/records.h"

namespace nrbf {
namespace {

// Holds the state of one stream: output, numbering, known libraries and layouts. WriteDocument
// makes a fresh one per call, because Write moves the output away and the tables are not cleared.
class StreamWriter {
public:
    std::string Write(const Value& root) {
        const void* key = KeyOf(root);
        // Strings, primitives and null have no key here, so they are refused as a root before a
        // byte is written.
        if (!key) throw EncodeError("the root of a stream must be an object or an array");
        bool isNew = false;
        // The root is looked up before anything else and so takes number 1, which the header has
        // to name.
        int32_t rootId = IdOf(key, isNew);
        Record(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(NoHeaderId);
        Int32(StreamMajorVersion);
        Int32(StreamMinorVersion);
        _queue.push_back(root);
        while (!_queue.empty()) {
            Value next = std::move(_queue.front());
            _queue.pop_front();
            // The lookup cannot miss: a value enters the queue only after IdOf has numbered its
            // key.
            int32_t id = _ids.at(KeyOf(next));
            if (auto* object = next.object()) {
                WriteClass(*object, id, 0);
            } else {
                WriteArray(*next.array(), id, 0);
            }
        }
        Record(RecordType::MessageEnd);
        return std::move(_out);
    }

private:
    // Identity is the address of the object or array, not its content: two values sharing one
    // object get one number, while two equal but separate objects get two.
    static const void* KeyOf(const Value& value) {
        if (auto* object = value.object()) return object;
        if (auto* array = value.array()) return array;
        return nullptr;
    }

    // Numbers follow the formatter: every object looked up takes the next number, even one
    // already numbered, unless it is the one looked up just before.
    int32_t NextNumber() {
        if (_nextId == std::numeric_limits<int32_t>::max()) throw EncodeError("the graph holds too many objects");
        return _nextId++;
    }

    // The number is drawn before the table is consulted, so a repeated lookup uses one up. Looking
    // up A, B, A, C gives A 1 and B 2, spends 3 on the second A, which still returns 1, and gives
    // C 4. Looking up A, A, B gives B 2, because the second A matches the previous key and returns
    // early.
    int32_t IdOf(const void* key, bool& isNew) {
        if (key == _previousKey) {
            isNew = false;
            return _previousId;
        }
        int32_t number = NextNumber();
        auto [it, inserted] = _ids.try_emplace(key, number);
        isNew = inserted;
        _previousKey = key;
        _previousId = it->second;
        return it->second;
    }

    void Byte(uint8_t b) { _out.push_back(static_cast<char>(b)); }
    void Record(RecordType type) { Byte(static_cast<uint8_t>(type)); }

    // Writes the low byte first whatever the host's byte order: 300 becomes 2C 01 00 00. Going
    // through uint32_t keeps the shifts well defined for the negative ids of inlined values.
    void Int32(int32_t value) {
        auto bits = static_cast<uint32_t>(value);
        for (int i = 0; i < 4; ++i) Byte(static_cast<uint8_t>((bits >> (8 * i)) & 0xFF));
    }

    // The prefix counts bytes, not characters, in groups of seven bits, lowest first, with the
    // high bit set while more follow. A length of 300 gives AC 02: the low seven bits are 2C, plus
    // 80, then 300 >> 7 is 2. The loop tests at its end so that an empty text still writes its
    // single zero byte.
    void LengthPrefixedString(std::string_view text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
            throw EncodeError("a text is too long to store");
        }
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t b = length & 0x7F;
            length >>= 7;
            if (length) b |= 0x80;
            Byte(b);
        } while (length);
        _out.append(text);
    }

    // Writes only the value. The type has to be known to the reader already, from the class
    // layout, the array header or the type byte that WriteValueRecord puts in front.
    void Primitive(const PrimitiveValue& value) {
        if (!IsStoredPrimitiveType(static_cast<uint8_t>(value.type))) throw EncodeError("a value has no storable type");
        if (value.type == PrimitiveType::Decimal) {
            LengthPrefixedString(value.encoded);
            return;
        }
        int size = FixedSizeOf(value.type);
        // A type without a positive fixed size must hold one to four bytes; for the others a wrong
        // size would shift everything after it in the stream.
        bool fits = size > 0 ? value.encoded.size() == static_cast<std::size_t>(size)
                             : !value.encoded.empty() && value.encoded.size() <= 4;
        if (!fits) throw EncodeError("a primitive value has the wrong size for its type");
        _out.append(value.encoded);
    }

    // A library is a record of its own, so this must run before the record that names it is begun;
    // calling it halfway through would put the library record inside another one. Later calls with
    // the same name write nothing and use no number.
    void EnsureLibrary(const std::string& name) {
        if (_libraries.count(name)) return;
        int32_t id = NextNumber();
        _libraries.emplace(name, id);
        Record(RecordType::BinaryLibrary);
        Int32(id);
        LengthPrefixedString(name);
    }

    void EnsureLibraries(const MemberType& type) {
        if (type.binaryType == BinaryType::Class) EnsureLibrary(type.libraryName);
    }

    void TypeCode(const MemberType& type) { Byte(static_cast<uint8_t>(type.binaryType)); }

    void TypeInfo(const MemberType& type) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                Byte(static_cast<uint8_t>(type.primitiveType));
                break;
            case BinaryType::SystemClass:
                LengthPrefixedString(type.className);
                break;
            case BinaryType::Class:
                LengthPrefixedString(type.className);
                // The at() relies on EnsureLibraries having been called for this type beforehand,
                // as WriteClass and WriteArray do.
                Int32(_libraries.at(type.libraryName));
                break;
            default:
                break;
        }
    }

    // Every distinct layout is stored in full once; later objects of that layout refer to it.
    std::optional<int32_t> KnownLayout(const std::shared_ptr<const ClassLayout>& layout) {
        if (auto it = _layoutsByObject.find(layout.get()); it != _layoutsByObject.end()) return it->second;
        // A layout held in another object but with the same shape counts as known. Its address is
        // then stored too, so the next lookup skips building the shape text.
        auto it = _layoutsByShape.find(ShapeOf(*layout));
        if (it == _layoutsByShape.end()) return std::nullopt;
        _layoutsByObject.emplace(layout.get(), it->second);
        _heldLayouts.push_back(layout);
        return it->second;
    }

    void RememberLayout(const std::shared_ptr<const ClassLayout>& layout, int32_t id) {
        _layoutsByObject[layout.get()] = id;
        _layoutsByShape[ShapeOf(*layout)] = id;
        _heldLayouts.push_back(layout);
    }

    // The length in front keeps neighbouring parts apart: "ab" and "c" give 2:ab1:c, while "a" and
    // "bc" give 1:a2:bc. Without it both would read abc and two different layouts could share a
    // key.
    static void AppendKeyPart(std::string& key, std::string_view part) {
        key += std::to_string(part.size());
        key += ':';
        key += part;
    }

    static std::string ShapeOf(const ClassLayout& layout) {
        std::string key;
        key += layout.system ? 'S' : 'U';
        key += layout.typed ? 'T' : 'N';
        AppendKeyPart(key, layout.name);
        AppendKeyPart(key, layout.libraryName);
        for (const auto& member : layout.members) {
            AppendKeyPart(key, member.name);
            key += static_cast<char>(member.type.binaryType);
            key += static_cast<char>(member.type.primitiveType);
            AppendKeyPart(key, member.type.className);
            AppendKeyPart(key, member.type.libraryName);
        }
        return key;
    }

    // Only inlined values add depth; a referenced object waits in the queue and starts again at 0.
    // A long chain of references therefore never reaches this limit, and the check bounds just the
    // recursion.
    void CheckDepth(int depth) const {
        if (depth > 2 * MaxDepth) throw EncodeError("objects are nested too deeply to store");
    }

    void WriteClass(const ClassObject& object, int32_t id, int depth) {
        CheckDepth(depth);
        const ClassLayout& layout = *object.layout;
        if (object.values.size() != layout.members.size()) {
            throw EncodeError("an object of " + layout.name + " does not hold one value per member");
        }
        // Libraries come first, since the class record below refers to them by number. For a
        // layout already known these calls find every name present and write nothing.
        if (!layout.system) EnsureLibrary(layout.libraryName);
        if (layout.typed) {
            for (const auto& member : layout.members) EnsureLibraries(member.type);
        }
        // The short record names the id of the object that carried the full layout, and the reader
        // takes names and types from there.
        if (auto known = KnownLayout(object.layout)) {
            Record(RecordType::ClassWithId);
            Int32(id);
            Int32(*known);
        } else {
            if (layout.system) {
                Record(layout.typed ? RecordType::SystemClassWithMembersAndTypes : RecordType::SystemClassWithMembers);
            } else {
                Record(layout.typed ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers);
            }
            Int32(id);
            LengthPrefixedString(layout.name);
            Int32(static_cast<int32_t>(layout.members.size()));
            for (const auto& member : layout.members) LengthPrefixedString(member.name);
            if (layout.typed) {
                // All type codes come first, then the extra information of those types that have
                // any, so the two loops cannot be merged.
                for (const auto& member : layout.members) TypeCode(member.type);
                for (const auto& member : layout.members) TypeInfo(member.type);
            }
            if (!layout.system) Int32(_libraries.at(layout.libraryName));
            // Remembered before the values are written, so an inlined value of the same layout
            // nested among them can already use the short form.
            RememberLayout(object.layout, id);
        }
        for (std::size_t i = 0; i < layout.members.size(); ++i) {
            const MemberInfo& member = layout.members[i];
            const Value& value = object.values[i];
            // A member declared primitive is stored as bare bytes without a record in front, so a
            // value of another type would be misread; hence the exact type check.
            if (layout.typed && member.type.binaryType == BinaryType::Primitive) {
                const auto* primitive = value.primitive();
                if (!primitive || primitive->type != member.type.primitiveType) {
                    throw EncodeError("the member " + member.name + " of " + layout.name + " does not hold its declared type");
                }
                Primitive(*primitive);
            } else {
                WriteValueRecord(value, depth);
            }
        }
    }

    void WriteValueRecord(const Value& value, int depth) {
        switch (value.kind()) {
            case Value::Kind::Null:
                Record(RecordType::ObjectNull);
                return;
            case Value::Kind::Primitive:
                Record(RecordType::MemberPrimitiveTyped);
                Byte(static_cast<uint8_t>(value.primitive()->type));
                Primitive(*value.primitive());
                return;
            case Value::Kind::String: {
                const auto& text = *value.string();
                bool isNew = false;
                // Strings are keyed by the address of the shared text. The first use writes the
                // text in place and later uses write a reference; equal texts held separately are
                // each written out.
                int32_t id = IdOf(text.get(), isNew);
                if (isNew) {
                    Record(RecordType::BinaryObjectString);
                    Int32(id);
                    LengthPrefixedString(*text);
                } else {
                    Reference(id);
                }
                return;
            }
            case Value::Kind::Object:
                if (value.object()->inlined) {
                    // Inlined values take a negated number from the shared counter and are not
                    // entered in _ids, so nothing can refer back to them. The same inlined object
                    // met twice is written out twice.
                    WriteClass(*value.object(), -NextNumber(), depth + 1);
                } else {
                    ReferenceTo(value);
                }
                return;
            case Value::Kind::Array:
                if (value.array()->inlined) {
                    WriteArray(*value.array(), -NextNumber(), depth + 1);
                } else {
                    ReferenceTo(value);
                }
                return;
            case Value::Kind::Pending:
                throw EncodeError("the graph holds an unresolved reference");
        }
    }

    void Reference(int32_t id) {
        Record(RecordType::MemberReference);
        Int32(id);
    }

    // Queues a value only on its first lookup. That makes cycles end and lets the reference stand
    // in the stream ahead of the object it names.
    void ReferenceTo(const Value& value) {
        bool isNew = false;
        int32_t id = IdOf(KeyOf(value), isNew);
        if (isNew) _queue.push_back(value);
        Reference(id);
    }

    void WriteArray(const ArrayObject& array, int32_t id, int depth) {
        CheckDepth(depth);
        bool singleForm = array.form != ArrayForm::Binary;
        if (array.lengths.empty() || (singleForm && array.lengths.size() != 1)) {
            throw EncodeError("an array has no valid shape");
        }
        for (int32_t length : array.lengths) {
            if (length < 0) throw EncodeError("an array has a negative length");
        }
        if (!array.HasPrimitiveElements() && static_cast<int64_t>(array.elements.size()) != array.ElementCount()) {
            throw EncodeError("an array does not hold as many elements as its lengths say");
        }
        switch (array.form) {
            case ArrayForm::Binary:
                EnsureLibraries(array.elementType);
                Record(RecordType::BinaryArray);
                Int32(id);
                Byte(static_cast<uint8_t>(array.arrayType));
                Int32(static_cast<int32_t>(array.lengths.size()));
                for (int32_t length : array.lengths) Int32(length);
                for (int32_t bound : array.lowerBounds) Int32(bound);
                TypeCode(array.elementType);
                TypeInfo(array.elementType);
                break;
            case ArrayForm::SinglePrimitive:
                Record(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(array.lengths[0]);
                Byte(static_cast<uint8_t>(array.elementType.primitiveType));
                break;
            case ArrayForm::SingleObject:
                Record(RecordType::ArraySingleObject);
                Int32(id);
                Int32(array.lengths[0]);
                break;
            case ArrayForm::SingleString:
                Record(RecordType::ArraySingleString);
                Int32(id);
                Int32(array.lengths[0]);
                break;
        }
        // Primitive elements are held already encoded and follow the header as one block, with no
        // records of their own.
        if (array.HasPrimitiveElements()) {
            _out.append(array.primitiveBytes);
            return;
        }
        int64_t nulls = 0;
        for (const auto& element : array.elements) {
            if (element.IsNull()) {
                ++nulls;
                continue;
            }
            // Pending nulls must go out before the element that ends their run. The elements null,
            // null, null, x, null give a run of 3, then x, then a single null, which the call
            // after the loop writes.
            WriteNulls(nulls);
            nulls = 0;
            WriteValueRecord(element, depth);
        }
        WriteNulls(nulls);
    }

    void WriteNulls(int64_t count) {
        if (count == 0) return;
        if (count == 1) {
            // The shortest form is chosen by count: 1 needs only the record type, 2 to 255 fit a
            // count byte, and from 256 on the count takes four bytes.
            Record(RecordType::ObjectNull);
        } else if (count < 256) {
            Record(RecordType::ObjectNullMultiple256);
            Byte(static_cast<uint8_t>(count));
        } else {
            Record(RecordType::ObjectNullMultiple);
            Int32(static_cast<int32_t>(count));
        }
    }

    std::string _out;
    int32_t _nextId = 1;
    const void* _previousKey = nullptr;
    int32_t _previousId = 0;
    std::unordered_map<const void*, int32_t> _ids;
    std::unordered_map<std::string, int32_t> _libraries;
    std::unordered_map<const ClassLayout*, int32_t> _layoutsByObject;
    std::unordered_map<std::string, int32_t> _layoutsByShape;
    std::vector<std::shared_ptr<const ClassLayout>> _heldLayouts;  // keeps the keys above alive
    std::deque<Value> _queue;
};

}  // namespace

std::string WriteDocument(const Value& root) { return StreamWriter{}.Write(root); }

}  // namespace nrbf
