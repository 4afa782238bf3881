#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A small in-memory form of a .NET binary-formatted object graph: enough to read the save
// file, to keep every class, member and value the game does not know, and to write them back.
// Objects are shared (a graph may reference one object from several places) but never cyclic.
namespace nrbf {

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// True for the codes above; the stream's "Null" and "String" codes never describe a stored value.
bool IsStoredPrimitiveType(uint8_t code);
// Bytes of one value, or 0 for the types of variable length (Char, Decimal).
int FixedSizeOf(PrimitiveType type);

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of array elements.
struct MemberType {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                               // SystemClass and Class only
    std::string libraryName;                             // Class only

    static MemberType Primitive(PrimitiveType type);
    static MemberType String();
    static MemberType Object();
    static MemberType SystemClass(std::string name);
    static MemberType Class(std::string name, std::string library);

    friend bool operator==(const MemberType&, const MemberType&) = default;
};

// One primitive value exactly as stored: little-endian bytes for the fixed-size types, the
// UTF-8 bytes of a Char, the text of a Decimal.
struct PrimitiveValue {
    PrimitiveType type = PrimitiveType::Int32;
    std::string encoded;

    static PrimitiveValue Int32(int32_t value);
    std::optional<int32_t> AsInt32() const;

    friend bool operator==(const PrimitiveValue&, const PrimitiveValue&) = default;
};

struct ClassObject;
struct ArrayObject;

// A reference to an object id that the reader has not resolved yet; never left in a finished graph.
struct PendingReference {
    int32_t id = 0;
};

class Value {
public:
    enum class Kind : uint8_t { Null, Primitive, String, Object, Array, Pending };

    Value() = default;
    static Value Null() { return {}; }
    static Value Of(PrimitiveValue primitive);
    static Value Int32(int32_t value) { return Of(PrimitiveValue::Int32(value)); }
    static Value String(std::string text);
    static Value String(std::shared_ptr<const std::string> text);
    static Value Object(std::shared_ptr<ClassObject> object);
    static Value Array(std::shared_ptr<ArrayObject> array);
    static Value Pending(int32_t id);

    Kind kind() const { return static_cast<Kind>(_storage.index()); }
    bool IsNull() const { return kind() == Kind::Null; }

    const PrimitiveValue* primitive() const { return std::get_if<PrimitiveValue>(&_storage); }
    // Strings keep their identity: the writer stores one text object once and refers to it after.
    const std::shared_ptr<const std::string>* string() const {
        return std::get_if<std::shared_ptr<const std::string>>(&_storage);
    }
    ClassObject* object() const;
    ArrayObject* array() const;
    const std::shared_ptr<ClassObject>& objectPtr() const { return std::get<std::shared_ptr<ClassObject>>(_storage); }
    const std::shared_ptr<ArrayObject>& arrayPtr() const { return std::get<std::shared_ptr<ArrayObject>>(_storage); }
    const PendingReference* pending() const { return std::get_if<PendingReference>(&_storage); }

    // An Int32 stored directly or as an enum record (a class whose one member is "value__").
    std::optional<int32_t> AsInt32() const;

private:
    std::variant<std::monostate, PrimitiveValue, std::shared_ptr<const std::string>, std::shared_ptr<ClassObject>,
                 std::shared_ptr<ArrayObject>, PendingReference>
        _storage;
};

struct MemberInfo {
    std::string name;
    MemberType type;

    friend bool operator==(const MemberInfo&, const MemberInfo&) = default;
};

// The shape of a class as stored: shared by every object of that shape.
struct ClassLayout {
    std::string name;
    std::string libraryName;  // empty for the runtime's own classes
    bool system = false;      // a runtime class, stored without a library
    bool typed = true;        // the member types were stored with the class
    std::vector<MemberInfo> members;

    std::optional<std::size_t> Find(std::string_view memberName) const;

    friend bool operator==(const ClassLayout&, const ClassLayout&) = default;
};

struct ClassObject {
    std::shared_ptr<const ClassLayout> layout;
    std::vector<Value> values;  // one per layout member, in layout order
    bool inlined = false;       // stored inside its parent (a value type) rather than referenced

    const std::string& name() const { return layout->name; }
    const Value* Find(std::string_view memberName) const;
};

enum class ArrayForm : uint8_t { Binary, SingleObject, SingleString, SinglePrimitive };

enum class BinaryArrayType : uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};

struct ArrayObject {
    ArrayForm form = ArrayForm::Binary;
    BinaryArrayType arrayType = BinaryArrayType::Single;
    std::vector<int32_t> lengths;
    std::vector<int32_t> lowerBounds;  // offset array types only
    MemberType elementType;
    std::vector<Value> elements;  // every element type but Primitive
    std::string primitiveBytes;   // Primitive elements, as stored
    bool inlined = false;

    bool HasPrimitiveElements() const { return elementType.binaryType == BinaryType::Primitive; }
    int64_t ElementCount() const;
};

// A member that the game does not know, kept so that it is written back unchanged.
struct CarriedMember {
    MemberInfo info;
    nrbf::Value value;
};
using CarriedMembers = std::vector<CarriedMember>;

// Deep comparison: same shapes and same values, whatever objects hold them.
bool SameGraph(const Value& a, const Value& b);
bool operator==(const Value& a, const Value& b);
bool operator==(const CarriedMember& a, const CarriedMember& b);

std::shared_ptr<ClassObject> MakeObject(std::shared_ptr<const ClassLayout> layout, std::vector<Value> values,
                                        bool inlined = false);

// A user-library enum value: a class with the single Int32 member "value__", stored inline.
Value MakeEnum(const std::shared_ptr<const ClassLayout>& layout, int32_t value);
std::shared_ptr<const ClassLayout> MakeEnumLayout(std::string name, std::string library);

}  // namespace nrbf
