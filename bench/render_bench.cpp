#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/app/engine_components.h"
#include "engine/core/entity.h"
#include "engine/core/runtime.h"
#include "engine/platform/random.h"
#include "engine/render/camera2d.h"
#include "engine/render/image.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;

namespace {

// Sprites of one square art frame (16 art pixels = 64 canvas pixels; 8 = 32), alpha-blended,
// a quarter of them mirrored, spread over the 1280 x 720 canvas, drawn with the software
// renderer. Arguments: sprite count, art pixels per side.
void BM_RenderSprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const int side = static_cast<int>(state.range(1));
    Random::seed(7);
    registerEngineComponents();
    Runtime runtime;
    auto renderer = Renderer::createOffscreen();
    renderer->attach(runtime, false);
    runtime.createEntity("Camera")->addComponent<Camera2D>();

    SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const bool edge = x == 0 || y == 0 || x == side - 1 || y == side - 1;
            static_cast<Uint32*>(art->pixels)[y * art->pitch / 4 + x] = edge ? 0x00000000u : 0xFF20A0E0u + x * 0x100 + y;
        }
    Sprite sprite = Sprite::whole(Image::adopt(art));
    for (int i = 0; i < count; ++i) {
        Entity* e = runtime.createEntity("S");
        e->setPosition({Random::range(-10.0f, 10.0f), Random::range(-5.6f, 5.6f)});
        if (i % 4 == 0) e->setLocalScale({-1, 1});
        auto* s = e->addComponent<SpriteRenderer>();
        s->setSprite(sprite);
        s->orderInLayer = i % 7;
    }
    renderer->render();  // textures made once, outside the timing
    for (auto _ : state) {
        renderer->render();
        benchmark::ClobberMemory();
    }
    state.counters["draw_calls"] = renderer->lastStats().drawCalls;
}

BENCHMARK(BM_RenderSprites)
    ->Args({1000, 16})
    ->Args({4000, 16})
    ->Args({1000, 8})
    ->Args({4000, 8})
    ->Unit(benchmark::kMillisecond);

}  // namespace
