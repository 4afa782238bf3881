#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/render/sprite.h"

namespace engine {

// Many static tiles from one atlas, drawn cheaply: only the cells in view are visited.
// In scene data `rows` are text lines (the first is the top row) and `legend` maps a
// character to a sprite ("#=tile/w1/ground"); a space is an empty cell. Cell (0, 0) is
// the bottom-left one; cell (x, y) draws its sprite at art size with the sprite's pivot on
// the entity's position + (x, y) * cellSize.
class TilemapRenderer : public Drawable2D {
public:
    std::string atlas;
    float cellSize = 1.0f;
    Color color;

    void read(FieldReader& reader) override;
    void draw(DrawContext& context) override;

    void setTile(int x, int y, const std::string& sprite);
    void clearTile(int x, int y);
    void clear();
    int width() const { return width_; }
    int height() const { return height_; }
    // The sprite name at a cell, empty when none.
    std::string tileAt(int x, int y) const;

private:
    void grow(int x, int y);
    int spriteIndex(const std::string& name);

    std::vector<std::string> names_;
    std::vector<Sprite> sprites_;
    bool resolved_ = false;
    std::vector<int> cells_;  // -1 empty; row-major, bottom row first
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
