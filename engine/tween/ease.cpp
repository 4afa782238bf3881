/*
 * Maps linear progress to eased progress through tweeny's easing functions and finds curves by
 * name for callers that hold text. The two functions share no state; the name table is constant
 * and built on first use. A curve added to the enum needs both a case in the switch and a row in
 * the table: without the case it would run linear, without the row its name would not be found.
 */
#include "engine/tween/ease.h"

#include <tweeny/tweeny.h>

#include <algorithm>
#include <array>
#include <utility>

namespace engine {
using e = tweeny::easing;

// Runs each curve from 0.0f to 1.0f, so the result is a fraction to interpolate with. At t = 0.5,
// InQuad gives 0.25 and OutQuad gives 0.75.
float applyEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return 1.0f;  // every curve ends exactly at its end value
    switch (ease) {
        case Ease::Linear: return e::linear.run(t, 0.0f, 1.0f);
        case Ease::InQuad: return e::quadraticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuad: return e::quadraticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuad: return e::quadraticInOut.run(t, 0.0f, 1.0f);
        case Ease::InCubic: return e::cubicIn.run(t, 0.0f, 1.0f);
        case Ease::OutCubic: return e::cubicOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCubic: return e::cubicInOut.run(t, 0.0f, 1.0f);
        case Ease::InQuart: return e::quarticIn.run(t, 0.0f, 1.0f);
        case Ease::OutQuart: return e::quarticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutQuart: return e::quarticInOut.run(t, 0.0f, 1.0f);
        case Ease::InSine: return e::sinusoidalIn.run(t, 0.0f, 1.0f);
        case Ease::OutSine: return e::sinusoidalOut.run(t, 0.0f, 1.0f);
        case Ease::InOutSine: return e::sinusoidalInOut.run(t, 0.0f, 1.0f);
        // The exponential formula starts at 2^-10, about 0.001, instead of 0, so the start is
        // pinned here and in InOutExpo to avoid a small jump on the first frame.
        case Ease::InExpo: return t <= 0.0f ? 0.0f : e::exponentialIn.run(t, 0.0f, 1.0f);
        case Ease::OutExpo: return e::exponentialOut.run(t, 0.0f, 1.0f);
        case Ease::InOutExpo: return t <= 0.0f ? 0.0f : e::exponentialInOut.run(t, 0.0f, 1.0f);
        case Ease::InCirc: return e::circularIn.run(t, 0.0f, 1.0f);
        case Ease::OutCirc: return e::circularOut.run(t, 0.0f, 1.0f);
        case Ease::InOutCirc: return e::circularInOut.run(t, 0.0f, 1.0f);
        case Ease::InBack: return e::backIn.run(t, 0.0f, 1.0f);
        case Ease::OutBack: return e::backOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBack: return e::backInOut.run(t, 0.0f, 1.0f);
        case Ease::InElastic: return e::elasticIn.run(t, 0.0f, 1.0f);
        case Ease::OutElastic: return e::elasticOut.run(t, 0.0f, 1.0f);
        case Ease::InOutElastic: return e::elasticInOut.run(t, 0.0f, 1.0f);
        case Ease::InBounce: return e::bounceIn.run(t, 0.0f, 1.0f);
        case Ease::OutBounce: return e::bounceOut.run(t, 0.0f, 1.0f);
        case Ease::InOutBounce: return e::bounceInOut.run(t, 0.0f, 1.0f);
    }
    // Reached only by a value outside the enum's names, which then moves linearly.
    return t;
}

// The match is exact and case-sensitive: "OutBack" is found, "outback" gives nullopt.
std::optional<Ease> easeFromName(const std::string& name) {
    // The size must equal the number of rows. A larger one would leave entries with a null name,
    // which must not reach the string comparison below.
    static const std::array<std::pair<const char*, Ease>, 28> names{{
        {"Linear", Ease::Linear},       {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad}, {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},     {"OutQuart", Ease::OutQuart},
        {"InOutQuart", Ease::InOutQuart}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
        {"InOutExpo", Ease::InOutExpo}, {"InCirc", Ease::InCirc},         {"OutCirc", Ease::OutCirc},
        {"InOutCirc", Ease::InOutCirc}, {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack}, {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
        {"InOutElastic", Ease::InOutElastic}, {"InBounce", Ease::InBounce}, {"OutBounce", Ease::OutBounce},
        {"InOutBounce", Ease::InOutBounce},
    }};
    // Within the loop `e` is the enum value and hides the tweeny alias of the same name.
    for (const auto& [n, e] : names) {
        if (name == n) return e;
    }
    return std::nullopt;
}

}  // namespace engine
