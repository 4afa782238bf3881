/*
 * Builds, reads and compares the values of an in-memory object graph. A Value holds one
 * alternative of a variant, and its accessors return null when asked for another one, so callers
 * test the pointer instead of the kind. Objects and arrays are held by shared pointers, so copying
 * a Value shares what it points to. The comparison at the end walks two graphs side by side and
 * remembers the pairs it has met.
 */
#include "game/persistence/nrbf/object_graph.h"

#include <set>
#include <utility>

namespace nrbf {

// Code 4 is the gap in PrimitiveType between Char (3) and Decimal (5).
bool IsStoredPrimitiveType(uint8_t code) { return code >= 1 && code <= 16 && code != 4; }

int FixedSizeOf(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Double:
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
            return 0;
    }
    // Reached only by a number that is not an enumerator, which then looks like a type of variable
    // length.
    return 0;
}

MemberType MemberType::Primitive(PrimitiveType type) {
    MemberType t;
    t.binaryType = BinaryType::Primitive;
    t.primitiveType = type;
    return t;
}

MemberType MemberType::String() {
    MemberType t;
    t.binaryType = BinaryType::String;
    return t;
}

MemberType MemberType::Object() { return MemberType{}; }

MemberType MemberType::SystemClass(std::string name) {
    MemberType t;
    t.binaryType = BinaryType::SystemClass;
    t.className = std::move(name);
    return t;
}

MemberType MemberType::Class(std::string name, std::string library) {
    MemberType t;
    t.binaryType = BinaryType::Class;
    t.className = std::move(name);
    t.libraryName = std::move(library);
    return t;
}

PrimitiveValue PrimitiveValue::Int32(int32_t value) {
    PrimitiveValue p;
    p.type = PrimitiveType::Int32;
    auto bits = static_cast<uint32_t>(value);
    p.encoded.resize(4);
    // Lowest byte first, whatever the machine's own byte order: 258 is stored as 02 01 00 00.
    for (int i = 0; i < 4; ++i) p.encoded[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    return p;
}

std::optional<int32_t> PrimitiveValue::AsInt32() const {
    // Another integer type is not converted: an Int16 or an Int64 gives nothing, even if its
    // number would fit.
    if (type != PrimitiveType::Int32 || encoded.size() != 4) return std::nullopt;
    uint32_t bits = 0;
    // The step through uint8_t keeps a byte of 0x80 or more from being sign-extended, which would
    // set all the higher bits.
    for (int i = 0; i < 4; ++i) bits |= static_cast<uint32_t>(static_cast<uint8_t>(encoded[i])) << (8 * i);
    return static_cast<int32_t>(bits);
}

Value Value::Of(PrimitiveValue primitive) {
    Value v;
    v._storage = std::move(primitive);
    return v;
}

Value Value::String(std::string text) { return String(std::make_shared<const std::string>(std::move(text))); }

Value Value::String(std::shared_ptr<const std::string> text) {
    Value v;
    v._storage = std::move(text);
    return v;
}

Value Value::Object(std::shared_ptr<ClassObject> object) {
    Value v;
    // A null pointer leaves the value at its default kind, Null, so a value made here with the
    // kind Object has an object behind it. SameGraph dereferences on that ground.
    if (object) v._storage = std::move(object);
    return v;
}

Value Value::Array(std::shared_ptr<ArrayObject> array) {
    Value v;
    if (array) v._storage = std::move(array);
    return v;
}

Value Value::Pending(int32_t id) {
    Value v;
    v._storage = PendingReference{id};
    return v;
}

ClassObject* Value::object() const {
    auto* p = std::get_if<std::shared_ptr<ClassObject>>(&_storage);
    return p ? p->get() : nullptr;
}

ArrayObject* Value::array() const {
    auto* p = std::get_if<std::shared_ptr<ArrayObject>>(&_storage);
    return p ? p->get() : nullptr;
}

std::optional<int32_t> Value::AsInt32() const {
    if (const auto* p = primitive()) return p->AsInt32();
    if (const auto* o = object()) {
        // Both counts are checked because an object built by hand can have fewer values than its
        // layout has members.
        if (o->values.size() != 1 || o->layout->members.size() != 1) return std::nullopt;
        if (o->layout->members[0].name != "value__") return std::nullopt;
        if (const auto* p = o->values[0].primitive()) return p->AsInt32();
    }
    return std::nullopt;
}

std::optional<std::size_t> ClassLayout::Find(std::string_view memberName) const {
    // The first match wins if a layout holds the same name twice.
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == memberName) return i;
    }
    return std::nullopt;
}

const Value* ClassObject::Find(std::string_view memberName) const {
    auto index = layout->Find(memberName);
    // An index the layout knows can still lie past the end of the values while an object is
    // incomplete; it is then reported like a missing member. The returned pointer is good until
    // the values vector changes.
    if (!index || *index >= values.size()) return nullptr;
    return &values[*index];
}

int64_t ArrayObject::ElementCount() const {
    int64_t count = 1;
    for (int32_t length : lengths) count *= length;
    // The product for lengths {2, 3} is 6. Without any length it would stay at 1, so that case is
    // answered apart.
    return lengths.empty() ? 0 : count;
}

namespace {
// Compares two graphs. Pairs of objects already found equal (or being compared further up) are
// remembered, so shared objects are compared once and the work stays linear in the graph.
class GraphComparer {
public:
    bool Same(const Value& a, const Value& b) {
        // Once the kinds are equal, the accessors used below for that kind cannot return null on
        // either side.
        if (a.kind() != b.kind()) return false;
        switch (a.kind()) {
            case Value::Kind::Null:
                return true;
            case Value::Kind::Primitive:
                return *a.primitive() == *b.primitive();
            case Value::Kind::String:
                // Compares the characters, not the pointers, so two separate copies of a text are
                // equal.
                return **a.string() == **b.string();
            case Value::Kind::Pending:
                return a.pending()->id == b.pending()->id;
            case Value::Kind::Object:
                return SameObject(*a.object(), *b.object());
            case Value::Kind::Array:
                return SameArray(*a.array(), *b.array());
        }
        return false;
    }

private:
    // Records the pair and tells whether it was there already. A pair is entered before its
    // contents are compared; answering "equal" on the second meeting is right because a difference
    // found in the first comparison makes the whole result false anyway.
    bool Seen(const void* a, const void* b) { return !_pairs.insert({a, b}).second; }

    bool SameObject(const ClassObject& a, const ClassObject& b) {
        if (&a == &b || Seen(&a, &b)) return true;
        if (a.inlined != b.inlined || a.values.size() != b.values.size()) return false;
        // Objects of one shape usually share the layout, so the pointer test spares most
        // member-by-member comparisons.
        if (a.layout != b.layout && !(*a.layout == *b.layout)) return false;
        for (std::size_t i = 0; i < a.values.size(); ++i) {
            if (!Same(a.values[i], b.values[i])) return false;
        }
        return true;
    }

    bool SameArray(const ArrayObject& a, const ArrayObject& b) {
        if (&a == &b || Seen(&a, &b)) return true;
        // The inlined flag counts as a difference too: equal contents stored once inside the
        // parent and once by reference do not match.
        if (a.form != b.form || a.arrayType != b.arrayType || a.lengths != b.lengths ||
            a.lowerBounds != b.lowerBounds || !(a.elementType == b.elementType) || a.inlined != b.inlined ||
            a.primitiveBytes != b.primitiveBytes || a.elements.size() != b.elements.size()) {
            return false;
        }
        for (std::size_t i = 0; i < a.elements.size(); ++i) {
            if (!Same(a.elements[i], b.elements[i])) return false;
        }
        return true;
    }

    std::set<std::pair<const void*, const void*>> _pairs;
};
}  // namespace

// Each call starts with an empty set of pairs, because remembered addresses mean nothing once the
// graphs have changed.
bool SameGraph(const Value& a, const Value& b) { return GraphComparer{}.Same(a, b); }

bool operator==(const Value& a, const Value& b) { return SameGraph(a, b); }

bool operator==(const CarriedMember& a, const CarriedMember& b) { return a.info == b.info && a.value == b.value; }

std::shared_ptr<ClassObject> MakeObject(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values,
                                        bool inlined) {
    auto object = std::make_shared<ClassObject>();
    object->layout = std::move(layout);
    object->values = std::move(values);
    object->inlined = inlined;
    return object;
}

std::shared_ptr<const ClassLayout> MakeEnumLayout(std::string name, std::string library) {
    auto layout = std::make_shared<ClassLayout>();
    layout->name = std::move(name);
    layout->libraryName = std::move(library);
    // The other fields keep their defaults, so this is a typed layout of a library class.
    layout->members.push_back({"value__", MemberType::Primitive(PrimitiveType::Int32)});
    return layout;
}

// The layout is shared, not copied, so one from MakeEnumLayout can serve any number of values.
// AsInt32 on the result gives the number back.
Value MakeEnum(const std::shared_ptr<const ClassLayout>& layout, int32_t value) {
    return Value::Object(MakeObject(layout, {Value::Int32(value)}, true));
}

}  // namespace nrbf
