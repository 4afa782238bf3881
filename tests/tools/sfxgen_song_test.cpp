/*
 * Checks the song side of the sound generator from text to samples: parsing notes, patterns and
 * the play order, then rendering at a fixed rate. Every song text goes through one helper, which
 * puts the test's top-level lines before a shared pair of instruments and its patterns after them.
 * Parsing tests look at the resulting Song or at the error message, while render tests measure the
 * samples by peak, zero crossings or direct comparison. The loop tests are the strictest: they
 * require that sound ringing past the end is folded back so that the repeat cannot be heard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "tests/tools/sfxgen_test_support.h"
#include "tools/sfxgen/mastering.h"
#include "tools/sfxgen/song.h"
#include "tools/sfxgen/song_renderer.h"

using sfxgen::Song;
using sfxgen::SourceError;
using sfxgen_test::params;

namespace {

// The literal sample counts in the render tests, such as 11025 and 44100, hold only for this rate
// at 120 bpm.
constexpr int kRate = 22050;

// 120 bpm, 4 steps a beat: one step is 0.125 s, 2756.25 samples.
const char* kInstruments =
    "[instrument lead]\nwave = sine\nattack = 0.01\ndecay = 0.05\nsustain = 0.8\nrelease = 0.2\n"
    "[instrument drum]\nwave = noise\nnote = C8\nattack = 0.002\ndecay = 0.05\nsustain = 0\nrelease = 0.01\n";

// The top lines must come first, because anything after a section header would belong to that
// section. Both instruments are present in every song, so a test that defines lead again has a
// duplicate.
Song song(const std::string& top, const std::string& patterns) {
    return sfxgen::parseSong(params(top + std::string(kInstruments) + patterns));
}

}  // namespace

TEST(SfxgenSong, NoteNamesGiveEqualTemperedFrequencies) {
    struct Case {
        const char* name;
        double hz;
    };
    // The octave belongs to the letter and the accidental is applied afterwards. Cb4 is therefore
    // one semitone below C4, the same pitch as B3, and E#4 is F4.
    const Case cases[] = {{"A4", 440.0},   {"A3", 220.0},   {"C4", 261.6256}, {"C#4", 277.1826},
                          {"Db4", 277.1826}, {"Bb3", 233.0819}, {"B3", 246.9417}, {"C0", 16.3516},
                          {"G9", 12543.85}, {"Cb4", 246.9417}, {"E#4", 349.2282}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hz = sfxgen::noteFrequency(c.name);
        ASSERT_TRUE(hz.has_value());
        // The tolerance scales with the pitch: about 0.0044 Hz at A4 but only 0.00016 Hz at C0.
        EXPECT_NEAR(*hz, c.hz, c.hz * 1e-5);
    }
    // A name needs an upper-case letter from A to G, at most one accidental and a single octave
    // digit. "Bb" fails because it has an accidental but no octave.
    for (const char* bad : {"", "A", "H4", "a4", "A#", "A10", "A-1", "C##4", "Bb", "4A"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(sfxgen::noteFrequency(bad).has_value());
    }
}

TEST(SfxgenSong, OrderRepeatsAndStacksPatterns) {
    // A*2 makes two entries, A+B one entry with two patterns, and B one more. That is 4 entries of
    // 4 steps, so 16 steps of 0.125 s, or 2 seconds.
    const Song s = song("tempo = 120\norder = A*2 A+B B\n",
                        "[pattern A]\nlead: C4 . . -\n[pattern B]\ndrum: x . o .\n");
    ASSERT_EQ(s.order.size(), 4u);
    // Entries hold pattern indexes in order of definition, so A is 0 and B is 1.
    EXPECT_EQ(s.order[0].patterns, std::vector<int>{0});
    EXPECT_EQ(s.order[1].patterns, std::vector<int>{0});
    EXPECT_EQ(s.order[2].patterns, (std::vector<int>{0, 1}));
    EXPECT_EQ(s.order[3].patterns, std::vector<int>{1});
    EXPECT_EQ(s.totalSteps(), 16);
    EXPECT_DOUBLE_EQ(s.durationSeconds(), 2.0);

    const auto& drum = s.patterns[1].lines[0].cells;
    EXPECT_EQ(drum[0].kind, sfxgen::Cell::Kind::Play);
    EXPECT_DOUBLE_EQ(drum[0].velocity, 1.0);
    EXPECT_LT(drum[2].velocity, 1.0);  // "o" is the soft hit
    EXPECT_EQ(drum[1].kind, sfxgen::Cell::Kind::Continue);
}

TEST(SfxgenSong, PatternLinesJoinAcrossLinesAndBarsAndChordsStack) {
    // Bar signs are only for reading and take no step. The two lead lines are joined into 4 + 4 =
    // 8 steps, which is what lets the 8-step drum line agree with them.
    const Song s = song("order = A\n", "[pattern A]\nlead: C4+E4+G4 . | . -\nlead: A4 . | . .\ndrum: x . . . | x . . .\n");
    ASSERT_EQ(s.patterns[0].steps, 8);
    const auto& cells = s.patterns[0].lines[0].cells;
    ASSERT_EQ(cells.size(), 8u);
    EXPECT_EQ(cells[0].frequencies.size(), 3u);
    EXPECT_EQ(cells[3].kind, sfxgen::Cell::Kind::Off);
    // Cell 4 is the first cell of the second lead line, which shows that it was appended and did
    // not replace the first.
    EXPECT_NEAR(cells[4].frequencies.at(0), 440.0, 1e-9);
}

TEST(SfxgenSong, RejectsSongsThatDoNotAddUp) {
    struct Case {
        const char* top;
        const char* patterns;
        const char* expected;
    };
    // Each song is meant to break one rule, and the expected text is only a part of the message.
    // In the "different lengths" case the two patterns use different instruments, so the
    // shared-instrument rule cannot be the one that fires.
    const Case cases[] = {
        {"", "[pattern A]\nlead: C4\n", "no 'order = ...' line"},
        {"order =\n", "[pattern A]\nlead: C4\n", "'order' has no value"},
        {"order = A B\n", "[pattern A]\nlead: C4\n", "unknown pattern 'B'"},
        {"order = A*0\n", "[pattern A]\nlead: C4\n", "bad repeat"},
        {"order = A*x\n", "[pattern A]\nlead: C4\n", "bad repeat"},
        {"order = A\n", "[pattern A]\nlead: C4 . .\ndrum: x .\n", "has 2 steps, the first line has 3"},
        {"order = A\n", "[pattern A]\nbass: C4\n", "no [instrument bass]"},
        {"order = A\n", "[pattern A]\nlead: C4 Q4\n", "bad cell 'Q4'"},
        {"order = A\n", "[pattern A]\nlead: C4+\n", "bad cell 'C4+'"},
        {"order = A\n", "[pattern A]\n", "has no lines"},
        {"order = A\n", "[pattern A]\nlead: |\n", "has no steps"},
        {"order = A+B\n", "[pattern A]\nlead: C4 .\n[pattern B]\nlead: D4 .\n", "use the same instrument"},
        {"order = A+B\n", "[pattern A]\nlead: C4 .\n[pattern B]\ndrum: x . x .\n", "different lengths"},
        {"order = A\n", "[pattern A]\nlead: C4\n[pattern A]\nlead: D4\n", "pattern A is defined twice"},
        {"order = A\n", "[pattern A]\nlead: C4\n[instrument lead]\n", "instrument lead is defined twice"},
        {"order = A\n", "[pattern]\nlead: C4\n", "[pattern] needs a name"},
        {"order = A\n", "[layer x]\n", "unknown section [layer]"},
        {"order = A\ntempo = 0\n", "[pattern A]\nlead: C4\n", "'tempo' = 0 is outside"},
        {"order = A\nswing = 2\n", "[pattern A]\nlead: C4\n", "unknown key 'swing'"},
        {"order = A\n", "[instrument pluck]\nwave = harp\n[pattern A]\nlead: C4\n", "unknown wave 'harp'"},
        {"order = A\n", "[instrument pluck]\nnote = X9\n[pattern A]\nlead: C4\n", "bad note 'X9'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.top) + c.patterns);
        try {
            song(c.top, c.patterns);
            // Reached only when the song parsed without an error. Any exception other than
            // SourceError passes the catch and fails the test through gtest.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST(SfxgenSongRender, LoopIsExactlyOnePassAndStepsDoNotDrift) {
    // 2756.25 samples a step: rounding each step on its own would lose a sample every 4 steps.
    const Song s = song("tempo = 120\norder = A*25\n", "[pattern A]\nlead: C4 . . . . . . -\n");
    const auto samples = sfxgen::renderSong(s, kRate);
    // 25 passes of 8 steps are 200 steps, or 551250 samples. Adding up steps rounded to 2756 would
    // give 551200, 50 samples short.
    EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::llround(200 * 0.125 * kRate)));
    EXPECT_EQ(sfxgen::stepStartSample(s, 4, kRate), 11025u);
    EXPECT_EQ(sfxgen::stepStartSample(s, 1, kRate), 2756u);
    // Step 3 starts at 8268.75, which rounds to 8269, while three rounded steps would give 8268.
    // Positions must be rounded from the start of the song.
    EXPECT_EQ(sfxgen::stepStartSample(s, 3, kRate), 8269u);
}

TEST(SfxgenSongRender, NotesStartOnTheirStepAndRestsAreSilent) {
    // The leading dots have no earlier note to continue, so they must be silent. Turning the loop
    // off keeps the end of the song from being laid over that silence.
    const Song s = song("tempo = 120\nloop = false\norder = A\n", "[pattern A]\nlead: . . A4 . - . . .\n");
    const auto samples = sfxgen::renderSong(s, kRate);
    const std::size_t start = sfxgen::stepStartSample(s, 2, kRate);
    const std::size_t off = sfxgen::stepStartSample(s, 4, kRate);
    EXPECT_EQ(sfxgen_test::peakOf(samples, 0, start), 0.0);
    EXPECT_GT(sfxgen_test::peakOf(samples, start, start + 500), 0.1);
    // A sine crosses zero twice a cycle, so 440 Hz gives 880 crossings a second. The note lasts
    // 0.25 s, so the tolerance of 20 allows about 5 crossings too many or too few.
    EXPECT_NEAR(sfxgen_test::crossingsPerSecond(samples, start, off, kRate), 880.0, 20.0);
    // The release of 0.2 s is 4410 samples, and one more allows for rounding of the step start.
    const std::size_t releaseEnd = off + static_cast<std::size_t>(0.2 * kRate) + 1;
    EXPECT_EQ(sfxgen_test::peakOf(samples, releaseEnd, samples.size()), 0.0);
}

TEST(SfxgenSongRender, AnInstrumentMissingFromTheNextPatternStopsThere) {
    // The drum line only continues, with no hit before it, so it makes no sound. Whatever is heard
    // in pattern B must come from the lead.
    const Song s = song("tempo = 120\nloop = false\norder = A B\n",
                        "[pattern A]\nlead: A4 . . .\n[pattern B]\ndrum: . . . .\n");
    const auto samples = sfxgen::renderSong(s, kRate);
    const std::size_t patternB = sfxgen::stepStartSample(s, 4, kRate);
    const std::size_t released = patternB + static_cast<std::size_t>(0.2 * kRate) + 1;
    // 100 samples hold about two cycles of A4, enough to be sure of meeting a crest.
    EXPECT_GT(sfxgen_test::peakOf(samples, patternB - 100, patternB), 0.3);
    EXPECT_EQ(sfxgen_test::peakOf(samples, released, samples.size()), 0.0);
}

TEST(SfxgenSongRender, FoldTailLaysTheOverhangOverTheStart) {
    // The overhang may be longer than the loop and then wraps more than once. Indexes 4 and 8 both
    // land on index 0, giving 1 + 10 + 100 = 111.
    std::vector<float> samples = {1, 2, 3, 4, 10, 20, 30, 40, 100};
    sfxgen::foldTail(samples, 4);
    EXPECT_EQ(samples, (std::vector<float>{111, 22, 33, 44}));

    // Input shorter than the loop is padded with silence up to the loop length.
    std::vector<float> shorter = {1, 2};
    sfxgen::foldTail(shorter, 4);
    EXPECT_EQ(shorter, (std::vector<float>{1, 2, 0, 0}));
}

// A note held to the very end, plus a release and an echo that ring past it, must flow
// straight into the first sample: the seam is no bigger than an ordinary step of the wave.
TEST(SfxgenSongRender, LoopSeamIsContinuousWithHeldNotesReleasesAndEcho) {
    struct Case {
        const char* what;
        const char* top;
        const char* patterns;
    };
    // In the release case the C5 is let go at step 7, one step of 0.125 s before the end, so 0.075
    // s of its 0.2 s release has to wrap.
    const Case cases[] = {
        {"note held over the end", "order = A\n", "[pattern A]\nlead: . . . . . . . A4\n"},
        {"release rings past the end", "order = A\n", "[pattern A]\nlead: A4 . . . . . C5 -\n"},
        {"echo past the end", "order = A\necho_steps = 3\necho_feedback = 0.5\necho_mix = 0.5\n",
         "[pattern A]\nlead: A4 . . - . . E5 .\n"},
        {"echoes of echoes past the end", "order = A\necho_steps = 3\necho_feedback = 0.8\necho_mix = 1\n",
         "[pattern A]\nlead: A4 - . . . . . . . . . . . . . .\n"},
        {"chord held round the whole loop", "order = A\n", "[pattern A]\nlead: C4+E4+G4 . . . . . . .\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto samples = sfxgen::renderSong(song(std::string("tempo = 120\n") + c.top, c.patterns), kRate);
        // The seam is measured after DC removal and normalising, so a jump brought in by either of
        // them would fail here too.
        sfxgen::removeDc(samples, true);
        ASSERT_TRUE(sfxgen::normalisePeak(samples, -1.0));
        double largestStep = 0.0;  // within a few cycles either side of the seam
        for (std::size_t i = 1; i < 200; ++i) {
            largestStep = std::max(largestStep, static_cast<double>(std::abs(samples[i] - samples[i - 1])));
            // Walks back from the last sample. The jump from the last sample to the first is left
            // out of largestStep, or the comparison below would prove nothing.
            const std::size_t j = samples.size() - i;
            largestStep = std::max(largestStep, static_cast<double>(std::abs(samples[j] - samples[j - 1])));
        }
        const double seam = std::abs(samples.front() - samples.back());
        EXPECT_LE(seam, largestStep * 1.01) << "seam " << seam << " largest step nearby " << largestStep;
        // The signal really is moving at the seam, so continuity means something.
        EXPECT_GT(sfxgen_test::peakOf(samples, samples.size() - 200, samples.size()), 0.01);
    }
}

// A looping track must sound exactly like a later pass of the same music played on and on:
// whatever rings over the end (releases, echoes of echoes) is already there at its start.
TEST(SfxgenSongRender, LoopSoundsLikeTheMusicPlayedOnAndOn) {
    struct Case {
        const char* what;
        const char* top;
        const char* pattern;
    };
    // The 3-step echo of a note at step 0 comes back at steps 3 to 15 and then at step 18, which
    // is step 2 of the next pass.
    const Case cases[] = {
        {"note held over the end", "", "lead: A4 . . . . . . . . . . . . . D5 .\n"},
        {"echoes of echoes", "echo_steps = 3\necho_feedback = 0.7\necho_mix = 1\n",
         "lead: A4 - . . . . . . . . . . . . . .\n"},
        {"echo of a melody", "echo_steps = 5\necho_feedback = 0.5\necho_mix = 0.6\n",
         "lead: C5 . E5 - . . . G5 . . . . . . C6+E6 .\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string patterns = std::string("[pattern A]\n") + c.pattern;
        const auto loop = sfxgen::renderSong(song(std::string("tempo = 120\norder = A\n") + c.top, patterns), kRate);
        const auto onAndOn =
            sfxgen::renderSong(song(std::string("tempo = 120\nloop = false\norder = A*8\n") + c.top, patterns), kRate);
        // 16 steps of 2756.25 samples come to exactly 44100, so every pass starts on a whole
        // sample and the two renders can be compared index by index.
        ASSERT_EQ(loop.size(), 44100u);
        // Passes count from 0, so this is the seventh of eight. Six passes are 96 steps, or 32
        // rounds of a 3-step echo, and 0.7 to the power 32 is about 0.00001, so the echoes have
        // settled. One pass still follows, which keeps the song's end out of the comparison.
        const std::size_t laterPass = 6 * loop.size();
        const double peak = sfxgen_test::peakOf(loop, 0, loop.size());
        double worst = 0.0;
        for (std::size_t i = 0; i < loop.size(); ++i)
            worst = std::max(worst, static_cast<double>(std::abs(loop[i] - onAndOn[laterPass + i])));
        EXPECT_LT(worst, peak * 0.01) << "loop differs from continuous playback by " << worst << " of " << peak;
    }
}

TEST(SfxgenSongRender, OneShotSongKeepsItsTailAndEndsAtRest) {
    const Song s = song("tempo = 120\nloop = false\necho_steps = 2\necho_feedback = 0.4\norder = A\n",
                        "[pattern A]\nlead: A4 . . . . . . .\n");
    const auto samples = sfxgen::renderSong(s, kRate);
    const std::size_t passEnd = sfxgen::stepStartSample(s, 8, kRate);
    // Must stop the test on failure, since the peaks below are about the part after the last step.
    ASSERT_GT(samples.size(), passEnd);
    EXPECT_GT(sfxgen_test::peakOf(samples, passEnd, passEnd + 2000), 0.05);
    // The tail has to die away before the samples stop, as a cut at a higher level would be heard
    // as a click.
    EXPECT_LT(sfxgen_test::peakOf(samples, samples.size() - 100, samples.size()), 0.002);
}

TEST(SfxgenSongRender, SameSongSameSamples) {
    // The drum is included because its noise is the likeliest part to differ between renders. The
    // samples are compared for exact equality.
    const Song s = song("order = A\n", "[pattern A]\nlead: A4 C5 . -\ndrum: x o x o\n");
    EXPECT_EQ(sfxgen::renderSong(s, kRate), sfxgen::renderSong(s, kRate));
}
