/*
 * Draws sprites, images and filled rectangles through an SDL renderer, placed in world units or in
 * canvas units whose y points up. A postponed clear is settled before anything is put down. With a
 * software renderer cheaper routes are tried first: whole-number enlargements, copies scaled
 * beforehand, or pixels written straight into the surface. What they decline goes to SDL's own
 * scaled copy. The direct routes need a pixel surface and no clip, and they flush SDL's queue
 * first so that the drawing order holds.
 */
#include "engine/render/draw_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/image.h"
#include "engine/render/software_add.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"

namespace engine {
namespace {
// Adding a half rounds to the nearest byte: 0.5 becomes 128.
Uint8 toByte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// `opaque`: the pixels drawn have no transparency, so at full opacity they are copied, which
// software renderers do many times faster than blending.
bool prepare(SDL_Texture* texture, Color tint, BlendMode blend, bool opaque = false) {
    // False means there is nothing to copy, either for want of a texture or because the tint is
    // invisible. Callers that must tell the two apart look at the texture themselves.
    if (!texture || tint.a <= 0.0f) return false;
    // SDL keeps the colour, alpha and blend mode on the texture between draws, so all are set each
    // time; otherwise the tint of an earlier draw would carry over.
    SDL_SetTextureColorMod(texture, toByte(tint.r), toByte(tint.g), toByte(tint.b));
    SDL_SetTextureAlphaMod(texture, toByte(tint.a));
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (blend == BlendMode::Additive) {
        mode = SDL_BLENDMODE_ADD;
    } else if (opaque && tint.a >= 1.0f) {
        mode = SDL_BLENDMODE_NONE;
    }
    SDL_SetTextureBlendMode(texture, mode);
    return true;
}
}  // namespace

DrawContext::DrawContext(SDL_Renderer* renderer, TextureCache& textures, ViewTransform view, SDL_Surface* pixels)
    : renderer_(renderer), textures_(textures), view_(view), pixels_(pixels), visible_(view.visibleWorld()) {}

void DrawContext::drawSprite(const Sprite& sprite, Vec2 position, Vec2 scale, float rotation, Color tint,
                             BlendMode blend) {
    if (!sprite.valid() || scale.x == 0.0f || scale.y == 0.0f) return;
    // At 64 canvas pixels per unit and 16 art pixels per unit, one art pixel covers 4 canvas
    // pixels at scale 1.
    const float unitsToPx = view_.pixelsPerUnit / sprite.pixelsPerUnit;
    const float w = sprite.w * std::fabs(scale.x) * unitsToPx;
    const float h = sprite.h * std::fabs(scale.y) * unitsToPx;
    const bool flipX = scale.x < 0.0f, flipY = scale.y < 0.0f;
    // A flip mirrors the pivot too, so the same point of the art stays on the position. In a
    // sprite 16 wide, a pivot at 4 is measured as 12 when flipped.
    const float pivotX = (flipX ? sprite.w - sprite.pivot.x : sprite.pivot.x) * std::fabs(scale.x) * unitsToPx;
    const float pivotY = (flipY ? sprite.h - sprite.pivot.y : sprite.pivot.y) * std::fabs(scale.y) * unitsToPx;
    const Vec2 screen = view_.worldToScreen(position);

    // Cheap rejection of what is surely off the canvas (the bound covers any rotation).
    const float reach = w + h;
    if (screen.x + reach < 0 || screen.y + reach < 0 || screen.x - reach > view_.canvasWidth ||
        screen.y - reach > view_.canvasHeight) {
        return;
    }
    const SDL_FRect dst{screen.x - pivotX, screen.y - pivotY, w, h};
    // An opaque backdrop over the whole canvas would hide the clear, so the clear is dropped. In
    // the other cases, such as a rotation, a fade or an active clip, something could show through
    // and settleClear() does the work.
    if (pendingClear_ && sprite.opaque && tint.a >= 1.0f && blend == BlendMode::Alpha && rotation == 0.0f && !flipY &&
        coversCanvas(dst)) {
        pendingClear_ = false;
    }
    settleClear();
    // The enlarged route comes first because its copy is asked for without tint or position, so
    // one copy serves them all. The prescaled route below puts the tint into the copy.
    if (textures_.software() && rotation == 0.0f && !flipY && drawEnlarged(sprite, dst, flipX, tint, blend)) return;
    // Any other size (a backdrop stretched over the view) is scaled once and copied.
    if (textures_.software() && rotation == 0.0f && !flipX && !flipY &&
        drawPrescaled(*sprite.image, SDL_Rect{sprite.x, sprite.y, sprite.w, sprite.h}, dst, tint, blend, sprite.opaque,
                      true)) {
        return;
    }
    SDL_Texture* texture = textures_.get(*sprite.image);
    if (!prepare(texture, tint, blend, sprite.opaque && rotation == 0.0f)) return;
    const SDL_Rect src{sprite.x, sprite.y, sprite.w, sprite.h};
    const int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
    if (rotation == 0.0f && flip == 0) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        const SDL_FPoint center{pivotX, pivotY};
        // SDL takes degrees clockwise, so the minus makes a positive rotation turn
        // counterclockwise on the screen. The centre is measured from the corner of dst, as the
        // pivot was.
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, -rotation, &center, static_cast<SDL_RendererFlip>(flip));
    }
    ++drawCalls_;
}

// True means the draw is dealt with, even when an invisible tint left nothing to do; false sends
// the caller on to the next route.
bool DrawContext::drawEnlarged(const Sprite& sprite, const SDL_FRect& dst, bool mirrored, Color tint, BlendMode blend) {
    // Only whole-number enlargements of the art (the usual 4x of 16 pixels per unit).
    const float kx = dst.w / sprite.w, ky = dst.h / sprite.h;
    const int factor = static_cast<int>(std::lround(kx));
    // The tolerance absorbs float error: 64.0003 over 16 still counts as 4. A factor of 4.5, or 4
    // across and 5 down, is refused.
    if (factor < 1 || factor > 8 || std::fabs(kx - factor) > 1e-3f || std::fabs(ky - factor) > 1e-3f) return false;
    const std::vector<RowBand>* bands = nullptr;
    SDL_Texture* texture =
        textures_.getEnlargedPart(*sprite.image, sprite.x, sprite.y, sprite.w, sprite.h, factor, mirrored, &bands);
    if (!prepare(texture, tint, blend, sprite.opaque)) return texture != nullptr;
    const int atX = static_cast<int>(std::lround(dst.x)), atY = static_cast<int>(std::lround(dst.y));
    // Bands pay off only when rows can be treated differently. Opaque art is copied whole anyway,
    // and an additive or faded draw has to blend even the solid rows.
    if (sprite.opaque || blend != BlendMode::Alpha || tint.a < 1.0f || !bands || bands->size() < 2) {
        const SDL_Rect src{0, 0, sprite.w * factor, sprite.h * factor};
        const SDL_Rect at{atX, atY, src.w, src.h};
        SDL_RenderCopy(renderer_, texture, &src, &at);
        ++drawCalls_;
        return true;
    }
    // Wide art with see-through sky above and solid ground below (parallax layers): the clear
    // rows are skipped, the solid ones copied, and only the rest blended.
    const int canvasH = static_cast<int>(view_.canvasHeight);
    // The direct blend is given no tint and no clip, so it serves only where neither matters.
    // Comparing bytes lets a tint of 0.999, which rounds to 255, count as white.
    const bool direct = pixels_ && clips_.empty() && toByte(tint.r) == 255 && toByte(tint.g) == 255 && toByte(tint.b) == 255;
    for (const RowBand& band : *bands) {
        // Band edges are in pixels of the enlarged copy, so adding atY gives canvas rows. Bands
        // wholly above or below the canvas are skipped.
        if (band.kind == RowBand::Kind::Clear || atY + band.y1 <= 0 || atY + band.y0 >= canvasH) continue;
        if (direct && band.kind == RowBand::Kind::Mixed) {
            // SDL may still hold earlier draws in its queue. They must land before pixels are
            // written by hand, or they would be painted over this band later. If the direct blend
            // declines, the band goes through SDL below.
            SDL_RenderFlush(renderer_);
            if (blendEnlargedOnto(pixels_, sprite.image->surface(), SDL_Rect{sprite.x, sprite.y, sprite.w, sprite.h}, factor,
                                  mirrored, atX, atY, SDL_Rect{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0})) {
                ++drawCalls_;
                continue;
            }
        }
        // Set for each band, since bands of both kinds share this one texture and the mode would
        // otherwise stay from the band before.
        SDL_SetTextureBlendMode(texture, band.kind == RowBand::Kind::Opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect src{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0};
        const SDL_Rect at{atX + band.x0, atY + band.y0, src.w, src.h};
        SDL_RenderCopy(renderer_, texture, &src, &at);
        ++drawCalls_;
    }
    return true;
}

// The answer says whether the draw is dealt with, not whether anything was drawn: true also covers
// an empty, invisible or off-canvas target, and false hands the draw back to the caller's SDL
// route. For a target that sticks out of the canvas, visiblePartOnly chooses a copy of just the
// visible part over a copy of the whole.
bool DrawContext::drawPrescaled(const Image& image, const SDL_Rect& src, const SDL_FRect& dst, Color tint, BlendMode blend,
                                bool opaque, bool visiblePartOnly) {
    // Software renderers scale into a fresh buffer on every draw; a scaled copy made once and
    // blitted 1:1 is far cheaper. Sizes beyond the canvas are left to SDL (they are clipped).
    const int x = static_cast<int>(std::lround(dst.x)), y = static_cast<int>(std::lround(dst.y));
    // The size comes from the two rounded edges, so pieces that share an edge meet without a gap.
    // With x 0.4 and width 10.4 the edges are 0 and 11, where the next piece begins; the rounded
    // width alone would end at 10.
    const int w = static_cast<int>(std::lround(dst.x + dst.w)) - x, h = static_cast<int>(std::lround(dst.y + dst.h)) - y;
    if (w <= 0 || h <= 0) return true;
    if (blend == BlendMode::Additive && pixels_ && clips_.empty() && addOntoPixels(image, src, x, y, w, h, tint)) {
        return true;
    }
    // A tinted or faded blend is many times slower than a plain one: the tint goes into the copy.
    const Color askedTint = tint;
    // The asked tint and opacity are kept for the recursive call further down, which works out the
    // baked colour anew. By then `tint` may have been turned white.
    const bool askedOpaque = opaque;
    std::uint32_t baked = TextureCache::kUntinted;
    if (blend == BlendMode::Alpha && tint.a > 0.0f) {
        // Packed as alpha, red, green, blue from the top byte down: red at half opacity gives
        // 0x80FF0000.
        baked = (Uint32(toByte(tint.a)) << 24) | (Uint32(toByte(tint.r)) << 16) | (Uint32(toByte(tint.g)) << 8) |
                toByte(tint.b);
        if (baked != TextureCache::kUntinted) {
            // A faded copy has see-through pixels even when the art has none, so it must be
            // blended. The tint turns white because it is now in the copy and would otherwise be
            // applied twice.
            opaque = opaque && (baked >> 24) == 0xFF;
            tint = Color{1.0f, 1.0f, 1.0f, 1.0f};
        }
    }
    // At its own size an untinted picture needs no scaled copy and is drawn from the full texture
    // at src. A tinted one has a copy of just that part, so it is read from 0, 0.
    if (w == src.w && h == src.h) {
        SDL_Texture* texture = baked == TextureCache::kUntinted ? textures_.get(image)
                                                                : textures_.getScaled(image, src.x, src.y, src.w, src.h, w, h, baked);
        if (baked != TextureCache::kUntinted && texture) {
            if (!prepare(texture, tint, blend, opaque)) return true;
            const SDL_Rect at{x, y, w, h};
            const SDL_Rect whole{0, 0, w, h};
            SDL_RenderCopy(renderer_, texture, &whole, &at);
            ++drawCalls_;
            return true;
        }
        if (!prepare(texture, tint, blend, opaque)) return texture != nullptr;
        const SDL_Rect at{x, y, w, h};
        SDL_RenderCopy(renderer_, texture, &src, &at);
        ++drawCalls_;
        return true;
    }
    // Only the part on the canvas is scaled: a glow far larger than the view costs no more
    // than the view. Each canvas pixel takes the source pixel its centre falls on.
    const int cx0 = std::max(x, 0), cy0 = std::max(y, 0);
    const int canvasW = static_cast<int>(view_.canvasWidth), canvasH = static_cast<int>(view_.canvasHeight);
    const int cx1 = std::min(x + w, canvasW), cy1 = std::min(y + h, canvasH);
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    const bool clipped = cx0 != x || cy0 != y || cx1 != x + w || cy1 != y + h;
    // The limit of four canvas areas bounds how large a whole copy may get. On a 1920 by 1080
    // canvas that is 8294400 pixels, so 3840 by 2160 just fits. The product is taken in 64 bits
    // because large zooms could overflow an int.
    if (clipped && !visiblePartOnly && static_cast<long long>(w) * h <= 4LL * canvasW * canvasH) {
        // Scaled whole once and the visible part copied: a backdrop that scrolls keeps one copy
        // instead of a new one for every position of the camera.
        SDL_Texture* texture = textures_.getScaled(image, src.x, src.y, src.w, src.h, w, h, baked);
        if (!texture) return false;
        if (!prepare(texture, tint, blend, opaque)) return true;
        const SDL_Rect from{cx0 - x, cy0 - y, cx1 - cx0, cy1 - cy0};
        const SDL_Rect at{cx0, cy0, cx1 - cx0, cy1 - cy0};
        SDL_RenderCopy(renderer_, texture, &from, &at);
        ++drawCalls_;
        return true;
    }
    // This copy is given neither tint nor blend mode, so it is right only for opaque, untinted
    // art. When it declines, the visible part is scaled into a texture below.
    if (clipped && visiblePartOnly && opaque && baked == TextureCache::kUntinted && blend == BlendMode::Alpha && pixels_ &&
        clips_.empty()) {
        // An opaque backdrop is scaled straight onto the canvas: no copy of the view's size kept.
        SDL_RenderFlush(renderer_);
        if (copyScaledOnto(pixels_, image.surface(), PixelSpan{x, src.x, src.w, w, true}, PixelSpan{y, src.y, src.h, h, true},
                           SDL_Rect{cx0, cy0, cx1 - cx0, cy1 - cy0})) {
            ++drawCalls_;
            return true;
        }
    }
    // The request names the full scaled size and the offset of the visible part, so the result
    // belongs to one position of the picture on the canvas.
    if (clipped && visiblePartOnly) {
        SDL_Texture* texture = textures_.getScaledPart(image, src.x, src.y, src.w, src.h, w, h, cx0 - x, cy0 - y,
                                                       cx1 - cx0, cy1 - cy0, baked);
        if (!texture) return false;
        if (!prepare(texture, tint, blend, opaque)) return true;
        const SDL_Rect from{0, 0, cx1 - cx0, cy1 - cy0};
        const SDL_Rect at{cx0, cy0, cx1 - cx0, cy1 - cy0};
        SDL_RenderCopy(renderer_, texture, &from, &at);
        ++drawCalls_;
        return true;
    }
    if (clipped) {
        const auto srcAt = [](int offset, int total, int from, int length) {
            // Multiplying before dividing keeps the precision, in 64 bits to avoid overflow. With
            // 4 source pixels drawn 4000 wide, offset 1500 falls on source pixel 1.
            return from + static_cast<int>((static_cast<long long>(offset) * length) / total);
        };
        const int sx0 = srcAt(cx0 - x, w, src.x, src.w), sy0 = srcAt(cy0 - y, h, src.y, src.h);
        // The last visible pixel is mapped and one is added, so the part holds each source pixel
        // in use and is never empty. If offsets 1500 to 3419 of that example are visible, they
        // need source pixels 1 to 3, and sx1 is 4.
        const int sx1 = srcAt(cx1 - x - 1, w, src.x, src.w) + 1, sy1 = srcAt(cy1 - y - 1, h, src.y, src.h) + 1;
        // The trimmed target lies wholly on the canvas, so the inner call finds nothing clipped
        // and cannot come back here.
        return drawPrescaled(image, SDL_Rect{sx0, sy0, sx1 - sx0, sy1 - sy0},
                             SDL_FRect{static_cast<float>(cx0), static_cast<float>(cy0), static_cast<float>(cx1 - cx0),
                                       static_cast<float>(cy1 - cy0)},
                             askedTint, blend, askedOpaque);
    }
    SDL_Texture* texture = textures_.getScaled(image, src.x, src.y, src.w, src.h, w, h, baked);
    if (!texture) return false;
    if (!prepare(texture, tint, blend, opaque)) return true;
    const SDL_Rect from{0, 0, w, h};
    const SDL_Rect at{x, y, w, h};
    SDL_RenderCopy(renderer_, texture, &from, &at);
    ++drawCalls_;
    return true;
}

bool DrawContext::addOntoPixels(const Image& image, const SDL_Rect& src, int x, int y, int w, int h, Color tint) {
    // Like the other routes, this answers true when there is nothing to see, so that the caller
    // does not go on to make a scaled copy for it.
    if (tint.a <= 0.0f) return true;
    const int canvasW = static_cast<int>(view_.canvasWidth), canvasH = static_cast<int>(view_.canvasHeight);
    const int cx0 = std::max(x, 0), cy0 = std::max(y, 0), cx1 = std::min(x + w, canvasW), cy1 = std::min(y + h, canvasH);
    if (cx1 <= cx0 || cy1 <= cy0) return true;
    // The same source pixel for every canvas pixel as the scaled copies below would give.
    PixelSpan xs{x, src.x, src.w, w}, ys{y, src.y, src.h, h};
    const bool clipped = cx0 != x || cy0 != y || cx1 != x + w || cy1 != y + h;
    // Past this size the scaled route trims the source to whole pixels before scaling, which
    // changes where each one falls. The same trimming is repeated here so that both routes pick
    // the same pixels.
    if (clipped && static_cast<long long>(w) * h > 4LL * canvasW * canvasH) {
        const auto srcAt = [](int offset, int total, int from, int length) {
            return from + static_cast<int>((static_cast<long long>(offset) * length) / total);
        };
        const int sx0 = srcAt(cx0 - x, w, src.x, src.w), sy0 = srcAt(cy0 - y, h, src.y, src.h);
        const int sx1 = srcAt(cx1 - x - 1, w, src.x, src.w) + 1, sy1 = srcAt(cy1 - y - 1, h, src.y, src.h) + 1;
        xs = PixelSpan{cx0, sx0, sx1 - sx0, cx1 - cx0};
        ys = PixelSpan{cy0, sy0, sy1 - sy0, cy1 - cy0};
    }
    const Uint8 mod[4] = {toByte(tint.r), toByte(tint.g), toByte(tint.b), toByte(tint.a)};
    SDL_RenderFlush(renderer_);  // what SDL has queued lies under the glow
    if (!addTintedOnto(pixels_, image.surface(), xs, ys, SDL_Rect{cx0, cy0, cx1 - cx0, cy1 - cy0}, mod)) return false;
    ++drawCalls_;
    return true;
}

// Only notes the clear and copies the colour, so the caller's array need not outlive the call. The
// canvas is untouched until something is drawn or settleClear() runs.
void DrawContext::clearBeforeDrawing(const Uint8 rgb[3]) {
    pendingClear_ = true;
    for (int i = 0; i < 3; ++i) clearColor_[i] = rgb[i];
}

// Must run ahead of a method's own output: a clear that came later would wipe what was already
// drawn. The flag is lowered first, so one request clears at most once.
void DrawContext::settleClear() {
    if (!pendingClear_) return;
    pendingClear_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_[0], clearColor_[1], clearColor_[2], 255);
    SDL_RenderClear(renderer_);
}

bool DrawContext::coversCanvas(const SDL_FRect& dst) const {
    // A pixel to spare on each side, whatever the rounding of the copy's edges.
    return clips_.empty() && dst.x <= -1.0f && dst.y <= -1.0f && dst.x + dst.w >= view_.canvasWidth + 1.0f &&
           dst.y + dst.h >= view_.canvasHeight + 1.0f;
}

void DrawContext::drawImageWorld(const Image& image, Vec2 center, Vec2 size, Color tint, BlendMode blend) {
    settleClear();
    const Vec2 screen = view_.worldToScreen(center);
    const float w = std::fabs(size.x) * view_.pixelsPerUnit, h = std::fabs(size.y) * view_.pixelsPerUnit;
    if (screen.x + w < 0 || screen.y + h < 0 || screen.x - w > view_.canvasWidth || screen.y - h > view_.canvasHeight) return;
    const SDL_FRect dst{screen.x - w * 0.5f, screen.y - h * 0.5f, w, h};
    if (textures_.software() && drawPrescaled(image, SDL_Rect{0, 0, image.width(), image.height()}, dst, tint, blend)) {
        return;
    }
    SDL_Texture* texture = textures_.get(image);
    if (!prepare(texture, tint, blend)) return;
    SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    ++drawCalls_;
}

void DrawContext::copyCanvas(const Image& image, int sx, int sy, int sw, int sh, const Rect& rect, Color tint) {
    settleClear();
    if (sw <= 0 || sh <= 0 || rect.width <= 0.0f || rect.height <= 0.0f) return;
    const SDL_Rect src{sx, sy, sw, sh};
    // Canvas y counts from the bottom and SDL's from the top. On a canvas 1080 high, a rectangle
    // from y 100 to 300 starts at 780.
    const SDL_FRect dst{rect.x, view_.canvasHeight - rect.yMax(), rect.width, rect.height};
    if (textures_.software() && drawPrescaled(image, src, dst, tint, BlendMode::Alpha)) return;
    SDL_Texture* texture = textures_.get(image);
    if (!prepare(texture, tint, BlendMode::Alpha)) return;
    SDL_RenderCopyF(renderer_, texture, &src, &dst);
    ++drawCalls_;
}

void DrawContext::drawSpriteCanvas(const Sprite& sprite, const Rect& rect, Color tint) {
    if (!sprite.valid()) return;
    copyCanvas(*sprite.image, sprite.x, sprite.y, sprite.w, sprite.h, rect, tint);
}

void DrawContext::drawSlicedCanvas(const Sprite& sprite, const Rect& rect, Color tint) {
    if (!sprite.valid()) return;
    if (!sprite.sliced()) return drawSpriteCanvas(sprite, rect, tint);
    // Borders keep their pixel size scaled to the sprite's on-canvas size (4 canvas units per
    // art pixel at 16 pixels per unit), shrunk when the rectangle is too small for them.
    const float px = 64.0f / sprite.pixelsPerUnit;
    float l = sprite.border[0] * px, t = sprite.border[1] * px, r = sprite.border[2] * px, b = sprite.border[3] * px;
    // Borders that do not fit shrink by a common factor and keep their proportion: 30 and 10 in a
    // width of 20 become 15 and 5, which leaves a middle of width 0.
    const float fx = (l + r) > rect.width ? rect.width / (l + r) : 1.0f;
    const float fy = (t + b) > rect.height ? rect.height / (t + b) : 1.0f;
    l *= fx, r *= fx, t *= fy, b *= fy;
    const int sl = sprite.border[0], st = sprite.border[1], sr = sprite.border[2], sb = sprite.border[3];
    const int sx[3] = {sprite.x, sprite.x + sl, sprite.x + sprite.w - sr};
    const int sw[3] = {sl, sprite.w - sl - sr, sr};
    const int sy[3] = {sprite.y, sprite.y + st, sprite.y + sprite.h - sb};
    const int sh[3] = {st, sprite.h - st - sb, sb};
    const float dx[3] = {rect.x, rect.x + l, rect.xMax() - r};
    const float dw[3] = {l, rect.width - l - r, r};
    // Canvas y is up: the top row of the sprite goes to the top of the rectangle.
    const float dy[3] = {rect.yMax() - t, rect.y + b, rect.y};
    const float dh[3] = {t, rect.height - t - b, b};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // Parts without a source or target size, such as a zero border or a squeezed-out
            // middle, are turned away by copyCanvas, so they need no case here.
            copyCanvas(*sprite.image, sx[col], sy[row], sw[col], sh[row], Rect{dx[col], dy[row], dw[col], dh[row]}, tint);
        }
    }
}

void DrawContext::drawImageCanvas(const Image& image, const Rect& rect, Color tint) {
    copyCanvas(image, 0, 0, image.width(), image.height(), rect, tint);
}

void DrawContext::fillCanvas(const Rect& rect, Color color) {
    settleClear();
    if (color.a <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, toByte(color.r), toByte(color.g), toByte(color.b), toByte(color.a));
    const SDL_FRect dst{rect.x, view_.canvasHeight - rect.yMax(), rect.width, rect.height};
    SDL_RenderFillRectF(renderer_, &dst);
    ++drawCalls_;
}

void DrawContext::pushClip(const Rect& canvasRect) {
    // Each entry is stored already cut to the one below it, so the top alone is the clip in force
    // and a pop brings back the earlier one.
    clips_.push_back(clips_.empty() ? canvasRect : Rect::intersection(clips_.back(), canvasRect));
    applyClip();
}

void DrawContext::popClip() {
    if (!clips_.empty()) clips_.pop_back();
    applyClip();
}

void DrawContext::applyClip() {
    if (clips_.empty()) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    const Rect& c = clips_.back();
    // Edges round outwards so that a partly covered pixel stays visible: x from 10.3 to 20.2
    // becomes 10 to 21, a width of 11.
    const int x0 = static_cast<int>(std::floor(c.x));
    const int y0 = static_cast<int>(std::floor(view_.canvasHeight - c.yMax()));
    const int x1 = static_cast<int>(std::ceil(c.xMax()));
    const int y1 = static_cast<int>(std::ceil(view_.canvasHeight - c.y));
    // SDL treats an empty clip rectangle as "no clipping": keep at least one pixel, off canvas.
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (r.w == 0 || r.h == 0) r = SDL_Rect{-2, -2, 1, 1};
    SDL_RenderSetClipRect(renderer_, &r);
}

}  // namespace engine
