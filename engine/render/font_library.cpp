/*
 * Opens fonts on demand, keeps them by size and weight, and renders text with them into images.
 * `get` starts the font library if nobody has yet, and `renderText` and `measure` both go through
 * it. The state is shared by the whole process, and font pointers handed out stay valid only until
 * `shutdown` or `setFontFiles` closes them.
 */
#include "engine/render/font_library.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/platform/log.h"
#include "engine/platform/paths.h"
#include "engine/render/image.h"

namespace engine {
namespace {
struct FontState {
    std::string regular;
    std::string bold;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    bool initFailed = false;
    bool reportedMissing = false;
    bool startedHere = false;  // TTF_Init was called here, so TTF_Quit is ours to call
};
FontState& fonts() {
    static FontState s;
    return s;
}

// An override wins without an existence check, then the packaged font, then the system's DejaVu
// directory; a path that does not exist shows up when the font is opened.
std::string pick(const std::string& overridePath, const char* fileName) {
    if (!overridePath.empty()) return overridePath;
    const std::string packaged = Paths::asset(std::string("fonts/") + fileName);
    if (std::filesystem::exists(packaged)) return packaged;
    return std::string("/usr/share/fonts/truetype/dejavu/") + fileName;
}
}  // namespace

// Fonts must be closed before TTF_Quit. Clearing `initFailed` lets a later `get` try the start
// again, while the chosen font files are kept.
void FontLibrary::shutdown() {
    auto& s = fonts();
    for (auto& [_, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    if (s.startedHere && TTF_WasInit()) TTF_Quit();
    s.startedHere = false;
    s.initFailed = false;
}

void FontLibrary::setFontFiles(const std::string& regular, const std::string& bold) {
    auto& s = fonts();
    for (auto& [_, font] : s.fonts) TTF_CloseFont(font);
    s.fonts.clear();
    s.regular = regular;
    s.bold = bold;
    s.reportedMissing = false;
}

TTF_Font* FontLibrary::get(int pixelSize, bool bold) {
    auto& s = fonts();
    // Clamped before the lookup, so sizes 256 and 300 share one cached font.
    pixelSize = std::clamp(pixelSize, 4, 256);
    if (auto it = s.fonts.find({pixelSize, bold}); it != s.fonts.end()) return it->second;
    if (s.initFailed) return nullptr;
    if (!TTF_WasInit()) {
        if (TTF_Init() != 0) {
            s.initFailed = true;
            Log::error(std::string("Cannot start the font library: ") + TTF_GetError());
            return nullptr;
        }
        s.startedHere = true;
    }
    const std::string path = pick(bold ? s.bold : s.regular, bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf");
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        // One flag covers both weights and all sizes. The failure is not cached, so later calls
        // try the file again but stay silent.
        if (!s.reportedMissing) Log::error("Cannot open font " + path + ": " + TTF_GetError());
        s.reportedMissing = true;
        return nullptr;
    }
    s.fonts[{pixelSize, bold}] = font;
    return font;
}

std::shared_ptr<Image> FontLibrary::renderText(const std::string& text, int pixelSize, bool bold, int wrapWidth,
                                               TextAlign align) {
    if (text.empty()) return nullptr;
    TTF_Font* font = get(pixelSize, bold);
    if (!font) return nullptr;
    // Alignment is stored in the font, which is shared through the cache, so it is set before
    // every rendering.
    TTF_SetFontWrappedAlign(font, align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                  : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                              : TTF_WRAPPED_ALIGN_LEFT);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(std::max(0, wrapWidth)));
    if (!surface) return nullptr;
    return Image::adopt(surface);
}

// Renders the whole text and discards the pixels, so measuring costs as much as drawing it once.
Vec2 FontLibrary::measure(const std::string& text, int pixelSize, bool bold, int wrapWidth) {
    auto image = renderText(text, pixelSize, bold, wrapWidth, TextAlign::Left);
    return image ? Vec2{static_cast<float>(image->width()), static_cast<float>(image->height())} : Vec2{};
}

}  // namespace engine
