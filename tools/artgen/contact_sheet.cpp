/*
 * Renders a set of pictures into one labelled overview image. makeContactSheet works in two
 * passes: the first assigns a position to each heading and cell while growing the sheet size, and
 * the second creates the image and paints into it. The split is needed because the final size is
 * known only after the last cell is placed. Both passes measure and draw text through textWidth
 * and drawText, which wrap the stb_easy_font library.
 */
#include "tools/artgen/contact_sheet.h"

#include <algorithm>
#include <cstring>
#include <map>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_easy_font.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace artgen {

namespace {

constexpr Rgba kBackground{34, 36, 44, 255};
constexpr Rgba kCheckerA{92, 96, 108, 255};
constexpr Rgba kCheckerB{78, 82, 94, 255};
constexpr Rgba kHeading{250, 214, 110, 255};
constexpr Rgba kLabel{220, 224, 232, 255};
constexpr Rgba kPivot{255, 40, 200, 255};
constexpr int kGap = 10;
constexpr int kLabelHeight = 12;
constexpr int kHeadingHeight = 26;

struct Cell {
    const SheetItem* item;
    std::string label;
    int x = 0, y = 0, w = 0, h = 0;
};

}  // namespace

int textWidth(const std::string& text, int scale) {
    // The library takes a mutable, zero-terminated char pointer, hence the copy.
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    return stb_easy_font_width(copy.data()) * scale;
}

int drawText(Image& image, int x, int y, const std::string& text, Rgba colour, int scale) {
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    // The font emits quads of four 16-byte vertices, and about 270 bytes per character is the room
    // it needs on average.
    std::vector<char> buffer(text.size() * 270 + 64);
    const int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, buffer.data(), static_cast<int>(buffer.size()));
    for (int q = 0; q < quads; ++q) {
        // Vertices 0 and 2 are opposite corners, top left and bottom right, so they are enough to
        // fill the quad. Scaling happens before the cast to int, which keeps neighbouring quads
        // joined.
        float v0[2], v2[2];
        std::memcpy(v0, buffer.data() + (q * 4 + 0) * 16, sizeof v0);
        std::memcpy(v2, buffer.data() + (q * 4 + 2) * 16, sizeof v2);
        for (int py = static_cast<int>(v0[1] * scale); py < static_cast<int>(v2[1] * scale); ++py)
            for (int px = static_cast<int>(v0[0] * scale); px < static_cast<int>(v2[0] * scale); ++px)
                image.set(x + px, y + py, colour);
    }
    return textWidth(text, scale);
}

Image makeContactSheet(const std::vector<SheetItem>& items, const SheetOptions& options) {
    std::map<std::string, std::vector<const SheetItem*>> groups;
    for (const auto& item : items) {
        // Splits at the last slash: "soldier/body/Default" goes to group "soldier/body" with the
        // label "Default". Names without a slash share the empty group, which the map sorts first.
        const auto slash = item.name.rfind('/');
        groups[slash == std::string::npos ? std::string{} : item.name.substr(0, slash)].push_back(&item);
    }

    std::vector<std::pair<std::string, int>> headings;
    std::vector<Cell> cells;
    int y = kGap, sheetWidth = 200;
    for (auto& [group, members] : groups) {
        headings.emplace_back(group.empty() ? "(top level)" : group, y);
        y += kHeadingHeight;
        int x = kGap, rowHeight = 0;
        for (const auto* item : members) {
            Cell cell{item, item->name.substr(group.empty() ? 0 : group.size() + 1)};
            const int pictureW = item->image.width() * options.scale;
            // A long label can be wider than its picture, so the cell takes the larger width to
            // keep labels from running into each other.
            cell.w = std::max(pictureW, textWidth(cell.label, 1));
            cell.h = item->image.height() * options.scale + kLabelHeight;
            // The first test keeps at least one cell in each row. A cell wider than maxWidth
            // therefore gets a row of its own, and the sheet grows past maxWidth to hold it.
            if (x > kGap && x + cell.w + kGap > options.maxWidth) {
                y += rowHeight + kGap;
                x = kGap;
                rowHeight = 0;
            }
            cell.x = x;
            cell.y = y;
            x += cell.w + kGap;
            rowHeight = std::max(rowHeight, cell.h);
            sheetWidth = std::max(sheetWidth, x);
            cells.push_back(cell);
        }
        y += rowHeight + kGap * 2;
    }

    Image sheet(sheetWidth, y, kBackground);
    for (const auto& [text, headingY] : headings) drawText(sheet, kGap, headingY + 4, text, kHeading, 2);
    for (const auto& cell : cells) {
        const Image& picture = cell.item->image;
        const int s = options.scale;
        // Squares are 8 sheet pixels wide whatever the scale, and must be painted before the
        // picture so that they show through its clear parts.
        for (int py = 0; py < picture.height() * s; ++py)
            for (int px = 0; px < picture.width() * s; ++px)
                sheet.set(cell.x + px, cell.y + py, ((px / 8 + py / 8) % 2) ? kCheckerA : kCheckerB);
        sheet.blit(picture.scaled(s), cell.x, cell.y);
        if (options.markPivots) {
            // Drawn after the picture so the cross stays visible. Its centre is the top left
            // corner of the scaled pivot pixel: pivot x 5 at scale 4 is 20 pixels into the cell.
            const int px = cell.x + cell.item->pivot.x * s, py = cell.y + cell.item->pivot.y * s;
            for (int d = -3; d <= 3; ++d) {
                sheet.set(px + d, py, kPivot);
                sheet.set(px, py + d, kPivot);
            }
        }
        drawText(sheet, cell.x, cell.y + picture.height() * s + 2, cell.label, kLabel, 1);
    }
    return sheet;
}

}  // namespace artgen
