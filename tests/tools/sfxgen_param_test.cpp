/*
 * Follows sound source text through its three stages: splitting it into sections and entries,
 * reading typed values through SectionReader, and building an effect patch. The params helper
 * parses a string as if it were a file called test.txt, which is why that name appears in the
 * expected messages. Each stage reports bad input by throwing SourceError, and the table tests
 * match only part of the message, so the rest of the wording can change freely.
 */
#include <gtest/gtest.h>

#include "tests/tools/sfxgen_test_support.h"
#include "tools/sfxgen/param_file.h"
#include "tools/sfxgen/sfx_patch.h"

using sfxgen::SectionReader;
using sfxgen::SourceError;
using sfxgen_test::params;

// The comment after 120 is dropped while the # in C#4 survives, so cutting each line at its first
// # would break note names. Both = and : separate a key from its value.
TEST(SfxgenParamFile, ReadsSectionsEntriesAndCommentsButKeepsSharpsInNotes) {
    const auto file = params(
        "# a heading comment\n"
        "tempo = 120   # trailing comment\n"
        "\n"
        "[instrument lead]\n"
        "wave = square\n"
        "[pattern A]\n"
        "lead: C#4 . Eb4 -\n");
    ASSERT_EQ(file.top.entries.size(), 1u);
    EXPECT_EQ(file.top.entries[0].key, "tempo");
    EXPECT_EQ(file.top.entries[0].value, "120");
    EXPECT_EQ(file.top.entries[0].line, 2);
    ASSERT_EQ(file.sections.size(), 2u);
    EXPECT_EQ(file.sections[0].kind, "instrument");
    EXPECT_EQ(file.sections[0].name, "lead");
    EXPECT_EQ(file.sections[1].kind, "pattern");
    ASSERT_EQ(file.sections[1].entries.size(), 1u);
    EXPECT_EQ(file.sections[1].entries[0].key, "lead");
    EXPECT_EQ(file.sections[1].entries[0].value, "C#4 . Eb4 -");
}

TEST(SfxgenParamFile, RejectsMalformedLinesWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The first case opens with a valid line to prove that the reported number is that of the bad
    // line and not always 1.
    const Case cases[] = {
        {"a = 1\njust words\n", "test.txt:2:"},
        {"[layer\n", "test.txt:1: section header without closing"},
        {"[]\n", "test.txt:1: section header needs a kind"},
        {"[pattern two words]\n", "must be one word"},
        {"bad key = 1\n", "test.txt:1: bad key"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            params(c.text);
            // Reached only if nothing was thrown. It records a failure and lets the remaining
            // cases run.
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

// Each default differs from the value in the text, so a reader that ignored the text and returned
// its default would fail.
TEST(SfxgenSectionReader, TypedValuesAndDefaults) {
    const auto file = params("n = 2.5\nw = saw\nf = yes\ng = false\n");
    SectionReader in(file.top, "test.txt");
    EXPECT_DOUBLE_EQ(in.number("n", 0.0, 0.0, 10.0), 2.5);
    EXPECT_DOUBLE_EQ(in.number("missing", 7.0, 0.0, 10.0), 7.0);
    EXPECT_EQ(in.word("w", "square"), "saw");
    EXPECT_TRUE(in.flag("f", false));
    EXPECT_FALSE(in.flag("g", true));
    // Every key in the text has been asked for by now, so finish has nothing left to complain
    // about. Asking for a key that is absent is no error either.
    EXPECT_NO_THROW(in.finish());
}

TEST(SfxgenSectionReader, RejectsBadValuesUnknownAndRepeatedKeys) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The value 3x catches a parser that stops at the first bad character and keeps the 3. The
    // value nan needs its own check, because it compares false with both limits and would slip
    // through a plain range test.
    const Case cases[] = {
        {"n = fast\n", "test.txt:1: 'n' must be a number"},
        {"n = 3x\n", "'n' must be a number"},
        {"n = \n", "'n' must be a number"},
        {"n = nan\n", "'n' must be a number"},
        {"n = 11\n", "'n' = 11 is outside 0 .. 10"},
        {"n = -1\n", "is outside"},
        {"f = maybe\n", "'f' must be true or false"},
        {"n = 1\nfrequncy = 3\n", "test.txt:2: unknown key 'frequncy'"},
        {"n = 1\nn = 2\n", "test.txt:2: 'n' is set twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsed outside the try block because these texts are well formed; only their values or
        // keys are wrong.
        const auto file = params(c.text);
        SectionReader in(file.top, "test.txt");
        try {
            // finish must come last: it can tell an unknown key only by knowing which keys were
            // read before it. This is how 'frequncy' is caught after n and f were requested.
            in.number("n", 0.0, 0.0, 10.0);
            in.flag("f", false);
            in.finish();
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}

TEST(SfxgenSfxPatch, ReadsLayersInOrderWithDefaults) {
    const auto patch = sfxgen::parseSfxPatch(params(
        "peak_db = -3\n"
        "[layer]\nwave = noise\nfrequency = 5000\ndecay = 0.2\nseed = 9\n"
        "[layer]\nwave = sine\ndelay = 0.1\nslide = -2\n"));
    EXPECT_DOUBLE_EQ(patch.peakDb, -3.0);
    ASSERT_EQ(patch.layers.size(), 2u);
    EXPECT_EQ(patch.layers[0].wave, sfxgen::Waveform::Noise);
    EXPECT_DOUBLE_EQ(patch.layers[0].frequency, 5000.0);
    EXPECT_EQ(patch.layers[0].seed, 9u);
    EXPECT_EQ(patch.layers[1].wave, sfxgen::Waveform::Sine);
    EXPECT_DOUBLE_EQ(patch.layers[1].delay, 0.1);
    EXPECT_DOUBLE_EQ(patch.layers[1].slide, -2.0);
    // Compared with a fresh SfxLayer rather than a number, so the test still holds if the default
    // decay changes.
    EXPECT_DOUBLE_EQ(patch.layers[1].decay, sfxgen::SfxLayer{}.decay);
}

TEST(SfxgenSfxPatch, RejectsFilesThatCannotMakeASound) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // The zero-length case sets attack, hold and decay all to 0, since a layer with time in any
    // one of them has a length.
    const Case cases[] = {
        {"peak_db = -1\n", "no [layer] section"},
        {"[voice]\nwave = sine\n", "unknown section [voice]"},
        {"[layer]\nwave = flute\n", "test.txt:2: unknown wave 'flute'"},
        {"[layer]\nattack = 0\nhold = 0\ndecay = 0\n", "layer has no length"},
        {"[layer]\ndecay = 0.1\nloudness = 2\n", "unknown key 'loudness'"},
        {"peak_db = 3\n[layer]\n", "'peak_db' = 3 is outside"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            sfxgen::parseSfxPatch(params(c.text));
            ADD_FAILURE() << "accepted";
        } catch (const SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }
}
