// The fonts are closed and the font library stopped when the application ends, so a run
// leaves nothing of them behind; a library someone else started is left running for them.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/app/application.h"
#include "engine/render/font_library.h"
#include "engine/render/image.h"

namespace {

TEST(FontShutdown, EndingTheApplicationClosesTheFontsItOpened) {
    struct Case {
        const char* name;
        bool startedElsewhere;
        std::function<void()> end;
    };
    const Case cases[] = {
        {"the application ends", false, [] {}},
        {"shut down directly", false, [] { engine::FontLibrary::shutdown(); }},
        {"library started by someone else", true, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.startedElsewhere) {
            ASSERT_EQ(TTF_Init(), 0);
        }
        {
            engine::AppOptions options;
            options.headless = true;
            engine::Application app(options);
            ASSERT_NE(engine::FontLibrary::get(18), nullptr);
            ASSERT_NE(engine::FontLibrary::get(30, true), nullptr);
            EXPECT_TRUE(TTF_WasInit());
            c.end();
        }
        EXPECT_EQ(TTF_WasInit() != 0, c.startedElsewhere);
        if (c.startedElsewhere) TTF_Quit();
    }
}

TEST(FontShutdown, FontsOpenAgainAfterAShutdown) {
    ASSERT_NE(engine::FontLibrary::get(18), nullptr);
    engine::FontLibrary::shutdown();
    EXPECT_FALSE(TTF_WasInit());
    auto image = engine::FontLibrary::renderText("Again", 18, false, 0, engine::TextAlign::Left);
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->width(), 0);
    engine::FontLibrary::shutdown();
}

}  // namespace
