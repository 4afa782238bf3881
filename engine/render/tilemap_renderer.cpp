/*
 * Keeps a grid of small indices into a list of sprite names and draws the cells near the view.
 * names_ only grows, so an index stored in a cell stays valid through later edits. sprites_ runs
 * parallel to names_ and is rebuilt by draw() after a new name has cleared resolved_.
 */
#include "engine/render/tilemap_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/entity.h"
#include "engine/render/draw_context.h"
#include "engine/render/sprite_atlas.h"
#include "engine/scene/field_reader.h"

namespace engine {

void TilemapRenderer::read(FieldReader& reader) {
    reader.field("atlas", atlas);
    reader.field("cellSize", cellSize);
    reader.field("color", color);
    readSorting(reader);
    // draw() divides by cellSize to find the visible cells.
    if (cellSize <= 0.0f) reader.fail("cellSize", "must be positive");
    std::vector<std::string> rows, legend;
    reader.field("rows", rows);
    reader.field("legend", legend);
    std::map<char, std::string> byChar;
    for (const auto& entry : legend) {
        // The shortest valid entry has three characters, such as "#=a". When a character is listed
        // twice, the later entry wins.
        if (entry.size() < 3 || entry[1] != '=') reader.fail("legend", "entries are \"c=sprite\", got \"" + entry + "\"");
        byChar[entry[0]] = entry.substr(2);
    }
    clear();
    const int h = static_cast<int>(rows.size());
    for (int r = 0; r < h; ++r) {
        const std::string& row = rows[r];
        for (int c = 0; c < static_cast<int>(row.size()); ++c) {
            if (row[c] == ' ') continue;
            auto it = byChar.find(row[c]);
            if (it == byChar.end()) reader.fail("rows", std::string("character '") + row[c] + "' is not in the legend");
            // Text runs from the top down but y runs upwards: of three rows, the first gets y = 2
            // and the last y = 0. Spaces set nothing, so blank top rows and trailing spaces do not
            // enlarge the grid.
            setTile(c, h - 1 - r, it->second);
        }
    }
}

int TilemapRenderer::spriteIndex(const std::string& name) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (it != names_.end()) return static_cast<int>(it - names_.begin());
    names_.push_back(name);
    resolved_ = false;
    return static_cast<int>(names_.size()) - 1;
}

// The width is also the row stride, so widening has to move the rows: going from 2 to 4 columns,
// row 1 moves from index 2 to index 4. New cells start at -1, and the grid never shrinks here.
void TilemapRenderer::grow(int x, int y) {
    const int w = std::max(width_, x + 1), h = std::max(height_, y + 1);
    if (w == width_ && h == height_) return;
    std::vector<int> cells(static_cast<std::size_t>(w) * h, -1);
    for (int row = 0; row < height_; ++row) {
        std::copy_n(cells_.begin() + row * width_, width_, cells.begin() + row * w);
    }
    cells_ = std::move(cells);
    width_ = w;
    height_ = h;
}

void TilemapRenderer::setTile(int x, int y, const std::string& sprite) {
    if (x < 0 || y < 0) return;
    grow(x, y);
    // The index uses width_, so grow() has to run first.
    cells_[static_cast<std::size_t>(y) * width_ + x] = spriteIndex(sprite);
}

void TilemapRenderer::clearTile(int x, int y) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) cells_[static_cast<std::size_t>(y) * width_ + x] = -1;
}

// names_ is kept, so names used again get their earlier index.
void TilemapRenderer::clear() {
    cells_.clear();
    width_ = height_ = 0;
}

std::string TilemapRenderer::tileAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    const int i = cells_[static_cast<std::size_t>(y) * width_ + x];
    return i < 0 ? std::string() : names_[i];
}

void TilemapRenderer::draw(DrawContext& context) {
    if (!resolved_) {
        sprites_.clear();
        for (const auto& name : names_) {
            const Sprite* s = SpriteAtlasLibrary::find(atlas, name);
            // A missing sprite still takes a slot, which keeps both lists aligned; the loop below
            // skips it as invalid.
            sprites_.push_back(s ? *s : Sprite{});
        }
        resolved_ = true;
    }
    const Vec2 origin = entity().position();
    const Rect view = context.view().visibleWorld();
    // One extra cell on each side keeps art that overhangs its cell from vanishing at the view's
    // edge. With the view 5 units right of the origin and cellSize 2, floor(2.5) - 1 gives column
    // 1. A grid that is empty or out of view yields an empty range.
    const int x0 = std::max(0, static_cast<int>(std::floor((view.x - origin.x) / cellSize)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor((view.y - origin.y) / cellSize)) - 1);
    const int x1 = std::min(width_ - 1, static_cast<int>(std::ceil((view.xMax() - origin.x) / cellSize)) + 1);
    const int y1 = std::min(height_ - 1, static_cast<int>(std::ceil((view.yMax() - origin.y) / cellSize)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            const int i = cells_[static_cast<std::size_t>(y) * width_ + x];
            if (i < 0 || !sprites_[i].valid()) continue;
            const Sprite& s = sprites_[i];
            context.drawSprite(s, origin + Vec2{x * cellSize, y * cellSize}, {1.0f, 1.0f}, 0.0f, color);
        }
    }
}

}  // namespace engine
