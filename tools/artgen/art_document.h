#pragma once
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "tools/artgen/art_error.h"
#include "tools/artgen/source_text.h"

namespace artgen {

struct IntPoint {
    int x = 0, y = 0;
    bool operator==(const IntPoint&) const = default;
};

// Per-sprite choices; anything left unset comes from the file's "set" lines or, for a
// derived sprite, from the sprite it is made from.
struct SpriteSettings {
    std::optional<IntPoint> pivot;
    std::map<std::string, IntPoint> points;
    std::optional<bool> outline;
    std::optional<std::string> outlineColour;
    std::optional<bool> trim;
    std::optional<std::array<int, 4>> border;  // nine-slice insets: left, top, right, bottom
};

// Applied, in this order, to the picture a sprite is made of.
struct SpriteTransform {
    std::string swap;
    bool mirror = false;
    bool flip = false;
    IntPoint offset;  // moves the picture against its pivot
};

enum class SpriteKind { Grid, Draw, Derive };

struct DrawCommand {
    SourceLocation where;
    std::vector<std::string> words;
    std::vector<std::string> rows;  // for "grid X Y" ... "endgrid"
};

struct SpriteDefinition {
    std::string name;
    std::string atlas;
    SourceLocation where;
    SpriteKind kind = SpriteKind::Grid;

    std::vector<std::string> rows;    // Grid
    SourceLocation firstRow;          // Grid
    int width = 0, height = 0;        // Draw
    std::vector<DrawCommand> commands;  // Draw
    std::string source;               // Derive

    SpriteTransform transform;
    SpriteSettings settings;
    // The file's defaults where the sprite was written.
    bool fileOutline = false;
    std::string fileOutlineColour = "outline";
    bool fileTrim = false;

    // Names starting with '_' are building blocks: usable by other sprites, never packed.
    bool isPrivate() const { return !name.empty() && name[0] == '_'; }
};

struct AnimationDefinition {
    std::string name;
    std::string atlas;
    SourceLocation where;
    std::vector<std::string> frames;
    double fps = 10;
    bool loop = true;
};

struct SwapDefinition {
    SourceLocation where;
    std::string like;  // another swap whose pairs come first
    std::map<char, char> pairs;
};

// Every definition of every art source, in source order.
class ArtDocument {
public:
    void addSource(const std::string& text, const std::string& fileName);

    const std::vector<SpriteDefinition>& sprites() const { return _sprites; }
    const std::vector<AnimationDefinition>& animations() const { return _animations; }
    const SpriteDefinition* findSprite(const std::string& name) const;
    // The swap's pairs with the pairs of the swaps it is "like" folded in.
    std::map<char, char> resolveSwap(const std::string& name, const SourceLocation& where) const;

private:
    void addSprite(SpriteDefinition sprite);

    std::vector<SpriteDefinition> _sprites;
    std::map<std::string, std::size_t> _spriteIndex;
    std::vector<AnimationDefinition> _animations;
    std::set<std::string> _animationKeys;  // atlas and name
    std::map<std::string, SwapDefinition> _swaps;
};

// "run_0..5" -> run_0 ... run_5, "hold*3" -> hold hold hold.
std::vector<std::string> expandFrameList(const std::vector<std::string>& words, const SourceLocation& where);

}  // namespace artgen
