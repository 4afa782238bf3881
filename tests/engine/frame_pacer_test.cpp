#include <gtest/gtest.h>

#include <vector>

#include "engine/app/frame_pacer.h"

namespace {

// A fake clock: each frame takes `work` seconds, then the pacer's wait is slept exactly.
struct PacedRun {
    std::vector<double> frameStarts;
};

PacedRun run(engine::FramePacer& pacer, const std::vector<double>& work) {
    PacedRun out;
    double now = 0.0;
    for (double seconds : work) {
        out.frameStarts.push_back(now);
        now += seconds;
        now += pacer.waitAfterFrame(now);
    }
    return out;
}

TEST(FramePacer, FramesStartOnASixtiethOfASecondGrid) {
    struct Case {
        const char* name;
        double work;
    };
    for (const Case& c : {Case{"idle frames", 0.0001}, Case{"busy frames", 0.012}, Case{"frames just in time", 1.0 / 60.0}}) {
        SCOPED_TRACE(c.name);
        engine::FramePacer pacer(60.0);
        const PacedRun paced = run(pacer, std::vector<double>(120, c.work));
        for (std::size_t i = 2; i < paced.frameStarts.size(); ++i) {
            EXPECT_NEAR(paced.frameStarts[i] - paced.frameStarts[i - 1], 1.0 / 60.0, 1e-9) << "frame " << i;
        }
    }
}

TEST(FramePacer, LateWakeUpsDoNotSlowTheRate) {
    engine::FramePacer pacer(60.0);
    double now = 0.0;
    // Each frame works 1 ms and every wait ends 3 ms late (a coarse sleep): the next wait is
    // shortened to match, so 600 frames still take ten seconds.
    for (int i = 0; i < 600; ++i) {
        now += 0.001;
        now += pacer.waitAfterFrame(now) + 0.003;
    }
    EXPECT_NEAR(now, 0.001 + 600.0 / 60.0 + 0.003, 1e-6);
}

TEST(FramePacer, AFrameLateByMoreThanAFrameStartsAFreshGridWithoutABurst) {
    engine::FramePacer pacer(60.0);
    std::vector<double> work(10, 0.002);
    work[5] = 0.1;  // a stall of six frames
    const PacedRun paced = run(pacer, work);
    for (std::size_t i = 7; i < paced.frameStarts.size(); ++i) {
        EXPECT_NEAR(paced.frameStarts[i] - paced.frameStarts[i - 1], 1.0 / 60.0, 1e-9) << "frame " << i;
    }
    EXPECT_NEAR(paced.frameStarts[6] - paced.frameStarts[5], 0.1 + 1.0 / 60.0, 1e-9);
}

TEST(FramePacer, SlightlyLateFramesKeepTheGrid) {
    engine::FramePacer pacer(60.0);
    std::vector<double> work(6, 0.002);
    work[2] = 0.025;  // overruns its slot by under a frame
    const PacedRun paced = run(pacer, work);
    const double grid = 0.002;  // the first frame's end
    EXPECT_NEAR(paced.frameStarts[3], paced.frameStarts[2] + 0.025, 1e-9) << "the late frame's successor starts at once";
    EXPECT_NEAR(paced.frameStarts[4], grid + 4.0 / 60.0, 1e-9) << "and the grid goes on";
}

}  // namespace
