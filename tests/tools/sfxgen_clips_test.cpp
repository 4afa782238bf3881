/*
 * Checks two things: the audio that the build produced, and the generator that produced it. The
 * SfxgenBuiltClips tests read clips.json and the WAV files from the built audio folder, so the
 * audio has to be built before they run; they hold each clip to its list entry, level limits, loop
 * seam and expected character. The SfxgenGenerate tests run the source finder, the generator and
 * the writer into temporary folders, and one compares the output byte for byte with the build. The
 * name table above the helpers is the reference for both groups, so adding or removing a sound
 * means editing it too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "tests/tools/sfxgen_test_support.h"
#include "tools/sfxgen/clip_analysis.h"
#include "tools/sfxgen/clip_catalogue.h"
#include "tools/sfxgen/wav_file.h"

namespace fs = std::filesystem;
using sfxgen::ClipKind;
using sfxgen_test::TempDir;

namespace {

// Every sound the game asks for by name.
const char* const kEnumSoundNames[] = {
    "SfxClick",         "SfxDefaultFire",   "SfxFootSteps", "SfxJump",          "SfxLightning",
    "SfxExplosion",     "SfxBloodSplat",    "SfxGold",      "SfxPickUp",        "BgmWorld1",
    "SfxPrisonPickUp",  "SfxCageDestroy",   "SfxSave",      "SfxSpring",        "SfxGainCoin",
    "BgmBoss",          "BgmWin",           "BgmLose",      "SfxShotGunBullet", "SfxGrenadeLauncherBullet",
    "BgmWorld2",        "BgmWorld3",        "SfxChopper",   "SfxWhoop",         "SfxMysteryCollect",
};

// Searching backwards from position 0 can match only at the start, so this is a prefix test. The
// result picks the folder, kind, sample rate and length limits a name is held to.
bool isMusic(const std::string& name) { return name.rfind("Bgm", 0) == 0; }

// Parses the file afresh on each call. Malformed JSON throws, which fails the calling test.
nlohmann::json builtClipList() {
    const auto bytes = sfxgen::readFileBytes((sfxgen_test::builtAudioDir() / "clips.json").string());
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

// Throws instead of using an ASSERT macro, because those return void and cannot be used in a
// function that returns a value.
sfxgen::PcmClip builtClip(const std::string& name) {
    const auto path = sfxgen_test::builtAudioDir() / (isMusic(name) ? "music" : "sfx") / (name + ".wav");
    auto clip = sfxgen::decodeWav(sfxgen::readFileBytes(path.string()));
    if (!clip) throw std::runtime_error(path.string() + " is not a 16-bit mono WAV");
    return *clip;
}

// Decodes and measures every name in the table, so one unreadable clip ends the whole calling test
// rather than only its own check.
std::map<std::string, sfxgen::ClipStats> builtStats() {
    std::map<std::string, sfxgen::ClipStats> stats;
    for (const char* name : kEnumSoundNames) stats[name] = sfxgen::analyseClip(builtClip(name));
    return stats;
}

// Filler source text for tests that care about names and files rather than about the sound. It
// must stay loud enough to generate, since SfxBeep is really rendered from it further down.
const char* kQuietLayer = "[layer]\nwave = sine\nfrequency = 440\ndecay = 0.05\n";

}  // namespace

TEST(SfxgenBuiltClips, ClipListNamesEverySoundWithItsFileKindAndLoop) {
    const auto list = builtClipList().at("clips");
    std::map<std::string, nlohmann::json> byName;
    for (const auto& entry : list) {
        const std::string name = entry.at("name");
        // A map would hide a repeated name, so the result of emplace is checked: it is false when
        // the name is already there.
        EXPECT_TRUE(byName.emplace(name, entry).second) << name << " listed twice";
    }
    // Equal counts here, plus finding every table name below, show that the two sets of names are
    // the same.
    EXPECT_EQ(byName.size(), std::size(kEnumSoundNames)) << "clips.json lists a sound the game does not know";
    for (const char* name : kEnumSoundNames) {
        SCOPED_TRACE(name);
        // Must stop the test on failure: the operator[] below would otherwise insert an empty
        // entry, and reading its fields would throw.
        ASSERT_TRUE(byName.count(name)) << "missing from clips.json";
        const auto& entry = byName[name];
        const std::string kind = isMusic(name) ? "music" : "sfx";
        EXPECT_EQ(entry.at("kind"), kind);
        EXPECT_EQ(entry.at("path"), "audio/" + kind + "/" + name + ".wav");
        // The listed path is relative to the assets folder, for example audio/sfx/SfxClick.wav,
        // and not to the built audio folder that builtClip reads from.
        EXPECT_TRUE(fs::is_regular_file(fs::path(QUILLFIRE_TEST_ASSETS_DIR) / entry.at("path").get<std::string>()));

        const auto clip = builtClip(name);
        EXPECT_EQ(entry.at("sampleRate"), clip.sampleRate);
        EXPECT_EQ(clip.sampleRate, isMusic(name) ? sfxgen::kMusicSampleRate : sfxgen::kSfxSampleRate);
        // The tolerance is tight enough that a duration rounded to milliseconds in the list would
        // generally fail.
        EXPECT_NEAR(entry.at("duration").get<double>(), clip.durationSeconds(), 1e-9);
        if (isMusic(name)) {
            // Wrapping the name in std::string compares the text; comparing the two char pointers
            // would compare addresses.
            const bool oneShot = std::string(name) == "BgmWin" || std::string(name) == "BgmLose";
            EXPECT_EQ(entry.at("loops"), !oneShot);
        } else {
            // Effects must leave the key out altogether; even "loops": false fails here.
            EXPECT_FALSE(entry.contains("loops"));
        }
    }
}

TEST(SfxgenBuiltClips, LevelsLengthsAndEdgesAreRight) {
    for (const auto& [name, s] : builtStats()) {
        SCOPED_TRACE(name);
        // A peak of -1 dB is about 0.891 of full scale, so a correctly levelled clip cannot reach
        // the sample limit that the next check looks for.
        EXPECT_NEAR(s.peakDb, -1.0, 0.05);
        EXPECT_EQ(s.fullScaleSamples, 0u);
        EXPECT_GT(s.rmsDb, -30.0) << "next to silent";
        if (isMusic(name)) {
            EXPECT_GE(s.durationSeconds, 20.0);
            EXPECT_LE(s.durationSeconds, 40.0);
        } else {
            EXPECT_GE(s.durationSeconds, 0.02);
            EXPECT_LE(s.durationSeconds, 3.0);
        }
    }
    // One-shots start and end at rest, so they never click on or off.
    for (const char* name : kEnumSoundNames) {
        const auto clip = builtClip(name);
        // Looping tracks are skipped because they are meant to be sounding at both ends; the seam
        // test covers them instead.
        if (isMusic(name) && std::string(name) != "BgmWin" && std::string(name) != "BgmLose") continue;
        SCOPED_TRACE(name);
        // 40 out of 32768 is about -58 dB, so the first sample may be slightly off zero, while the
        // last must be exactly zero.
        EXPECT_LE(std::abs(clip.samples.front()), 40);
        EXPECT_EQ(clip.samples.back(), 0);
    }
}

TEST(SfxgenBuiltClips, LoopingMusicFlowsFromItsLastSampleIntoItsFirst) {
    const auto list = builtClipList().at("clips");
    int loops = 0;
    for (const auto& entry : list) {
        // Effects carry no loops key, so the default of false skips them along with the one-shot
        // music.
        if (!entry.value("loops", false)) continue;
        ++loops;
        const std::string name = entry.at("name");
        SCOPED_TRACE(name);
        const auto s = sfxgen::analyseClip(builtClip(name));
        // The step across the wrap may be 5 percent larger than the steps around it, plus two
        // 16-bit sample steps. The fixed part matters in a flat passage, where the neighbouring
        // step is near zero and rounding alone could exceed 5 percent of it.
        EXPECT_LE(s.seamJump, s.seamNeighbourStep * 1.05 + 2.0 / 32768.0)
            << "jump " << s.seamJump << " vs steps nearby " << s.seamNeighbourStep;
        EXPECT_GT(s.endLevelDb, -12.0) << "a loop should still be playing when it wraps";
    }
    // Without this count the test would pass with nothing checked if no entry were marked as
    // looping.
    EXPECT_EQ(loops, 4);  // world 1-3 and the boss/menu theme
}

TEST(SfxgenBuiltClips, EachClipSoundsLikeItsName) {
    const auto stats = builtStats();
    // Uses at() because the map is const and because a misspelt name then throws instead of
    // yielding blank statistics.
    const auto& s = [&](const char* name) -> const sfxgen::ClipStats& { return stats.at(name); };

    // Pitched jingles and blips against noisy hits and blasts.
    for (const char* name : {"SfxGold", "SfxGainCoin", "SfxPickUp", "SfxSave", "SfxPrisonPickUp", "SfxMysteryCollect",
                             "SfxJump", "SfxSpring", "SfxGrenadeLauncherBullet"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(s(name).tonality, 0.75);
    }
    // The limits leave a gap between 0.6 and 0.75, so a clip drifting towards the other group
    // fails before the two overlap. SfxClick, SfxFootSteps and SfxChopper are in neither group.
    for (const char* name : {"SfxExplosion", "SfxDefaultFire", "SfxShotGunBullet", "SfxCageDestroy", "SfxBloodSplat",
                             "SfxWhoop", "SfxLightning"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(s(name).tonality, 0.6);
    }
    // Rising jump and arpeggios; a falling launcher thump; blasts and thunder that darken as they fade.
    for (const char* name : {"SfxJump", "SfxGold", "SfxGainCoin", "SfxPickUp", "SfxSave", "SfxMysteryCollect", "SfxWhoop"}) {
        SCOPED_TRACE(name);
        // Zero crossings stand in for pitch and also work on noise, which is why SfxWhoop can be
        // tested here. With 1000 crossings a second early on, a rising clip needs more than 1200
        // late, and a falling one in the next loop fewer than 800.
        EXPECT_GT(s(name).lateCrossingsPerSecond, s(name).earlyCrossingsPerSecond * 1.2);
    }
    for (const char* name : {"SfxGrenadeLauncherBullet", "SfxExplosion", "SfxLightning", "SfxCageDestroy"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(s(name).lateCrossingsPerSecond, s(name).earlyCrossingsPerSecond * 0.8);
    }
    // Shots are short and hit at once; explosions and thunder are long and fade away.
    for (const char* name : {"SfxDefaultFire", "SfxShotGunBullet", "SfxClick"}) {
        SCOPED_TRACE(name);
        EXPECT_LT(s(name).attackSeconds, 0.015);
        EXPECT_LT(s(name).durationSeconds, 0.5);
    }
    EXPECT_GT(s("SfxShotGunBullet").durationSeconds, s("SfxDefaultFire").durationSeconds);
    EXPECT_GT(s("SfxExplosion").durationSeconds, 0.8);
    EXPECT_GT(s("SfxLightning").durationSeconds, 1.5);
    EXPECT_LT(s("SfxExplosion").endLevelDb, -30.0);
    EXPECT_LT(s("SfxClick").durationSeconds, 0.1);

    // Footsteps are two separate hits; the chopper keeps thudding with its rotor.
    const auto steps = sfxgen::loudnessEnvelope(builtClip("SfxFootSteps"), 0.01);
    // The limits below are fractions of the clip's own loudest window, so changing its overall
    // level does not affect them.
    const double loudest = *std::max_element(steps.begin(), steps.end());
    // With 0.01 s windows, indices 15 to 24 cover 0.15 to 0.25 s and 28 to 35 cover 0.28 to 0.36
    // s. Changing the timing of the steps means moving these ranges, and the clip must stay long
    // enough to fill them.
    EXPECT_LT(*std::min_element(steps.begin() + 15, steps.begin() + 25), loudest * 0.05) << "no gap between steps";
    EXPECT_GT(*std::max_element(steps.begin() + 28, steps.begin() + 36), loudest * 0.5) << "no second step";
    const auto rotor = sfxgen::loudnessEnvelope(builtClip("SfxChopper"), 0.01);
    int beats = 0;
    // A beat is a local peak more than twice as loud as the quietest of the ten windows around it,
    // so small ripples do not count. Starting at 40 keeps i - 5 in range, and the last i of 158
    // needs at least 163 windows.
    for (std::size_t i = 40; i + 1 < 160; ++i)
        if (rotor[i] > rotor[i - 1] && rotor[i] >= rotor[i + 1] && rotor[i] > 2.0 * *std::min_element(rotor.begin() + static_cast<long>(i) - 5, rotor.begin() + static_cast<long>(i) + 5))
            ++beats;
    EXPECT_GE(beats, 10);  // about 11 blade thuds a second over 1.2 s
    EXPECT_LE(beats, 16);

    // The lament ends in quiet; the victory tune is brighter than it.
    EXPECT_LT(s("BgmLose").endLevelDb, -25.0);
    EXPECT_GT(s("BgmWin").crossingsPerSecond, s("BgmLose").crossingsPerSecond);
}

// Generating the clips together and one at a time must give identical bytes, so no clip may depend
// on its neighbours or on processing order. The comparison with the build also fails if the
// sources have changed since the audio was last built.
TEST(SfxgenGenerate, SameSourcesGiveTheSameBytesAsTheBuild) {
    TempDir first;
    TempDir second;
    const auto sources = sfxgen::findClipSources(sfxgen_test::sourceAudioDir().string());
    sfxgen::writeClips(sfxgen::generateClips(sources), first.path().string());
    std::vector<sfxgen::GeneratedClip> oneByOne;
    for (const auto& source : sources) oneByOne.push_back(sfxgen::generateClip(source));
    sfxgen::writeClips(oneByOne, second.path().string());
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(first.path()))
        if (entry.is_regular_file()) files.insert(fs::relative(entry.path(), first.path()).string());
    // One WAV for each sound, and clips.json as the extra file.
    EXPECT_EQ(files.size(), std::size(kEnumSoundNames) + 1);
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        const auto bytes = sfxgen::readFileBytes((first.path() / file).string());
        EXPECT_EQ(bytes, sfxgen::readFileBytes((second.path() / file).string()));
        EXPECT_EQ(bytes, sfxgen::readFileBytes((sfxgen_test::builtAudioDir() / file).string()));
    }
}

// SfxBeta is written before SfxAlpha to show that the result is sorted by name, with effects ahead
// of music. The .md file must be passed over rather than rejected.
TEST(SfxgenGenerate, FindsSourcesByFolderAndRejectsMisplacedNames) {
    TempDir dir;
    dir.write("sfx/SfxBeta.txt", kQuietLayer);
    dir.write("sfx/SfxAlpha.txt", kQuietLayer);
    dir.write("sfx/notes.md", "not a clip");
    dir.write("music/BgmTheme.txt", "order = A\n");
    const auto sources = sfxgen::findClipSources(dir.path().string());
    ASSERT_EQ(sources.size(), 3u);
    EXPECT_EQ(sources[0].name, "SfxAlpha");
    EXPECT_EQ(sources[0].kind, ClipKind::Sfx);
    EXPECT_EQ(sources[1].name, "SfxBeta");
    EXPECT_EQ(sources[2].name, "BgmTheme");
    EXPECT_EQ(sources[2].kind, ClipKind::Music);

    struct Case {
        const char* file;
        const char* expected;
    };
    // Covers a prefix in the wrong folder, then a bare prefix, a lower-case letter after it, and a
    // space in the name.
    const Case cases[] = {
        {"sfx/BgmWrongFolder.txt", "are named SfxSomething"},
        {"music/SfxWrongFolder.txt", "are named BgmSomething"},
        {"sfx/Sfx.txt", "are named SfxSomething"},
        {"sfx/Sfxlower.txt", "are named SfxSomething"},
        {"sfx/Sfx Space.txt", "are named SfxSomething"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir bad;
        // Both folders get a valid file first, so the only thing left to object to is the case's
        // own file.
        bad.write("sfx/SfxFine.txt", kQuietLayer);
        bad.write("music/BgmFine.txt", "order = A\n");
        bad.write(c.file, kQuietLayer);
        try {
            sfxgen::findClipSources(bad.path().string());
            ADD_FAILURE() << "accepted";
        } catch (const sfxgen::SourceError& error) {
            EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
        }
    }

    // A tree with effects but no music is refused as well.
    TempDir noMusic;
    noMusic.write("sfx/SfxFine.txt", kQuietLayer);
    EXPECT_THROW(sfxgen::findClipSources(noMusic.path().string()), sfxgen::SourceError);
}

TEST(SfxgenGenerate, RefusesSilentClipsAndClearsOutClipsNoLongerMade) {
    TempDir dir;
    dir.write("sfx/SfxMute.txt", "[layer]\nwave = sine\ndecay = 0.1\ngain = 0\n");
    EXPECT_THROW(sfxgen::generateClip({"SfxMute", ClipKind::Sfx, (dir.path() / "sfx/SfxMute.txt").string()}),
                 sfxgen::SourceError);
    // The misspelt gain sits on the fourth line of the file, which is the number the message must
    // give.
    dir.write("sfx/SfxTypo.txt", "[layer]\nwave = sine\ndecay = 0.1\ngian = 1\n");
    try {
        sfxgen::generateClip({"SfxTypo", ClipKind::Sfx, (dir.path() / "sfx/SfxTypo.txt").string()});
        ADD_FAILURE() << "accepted";
    } catch (const sfxgen::SourceError& error) {
        EXPECT_NE(std::string(error.what()).find("SfxTypo.txt:4: unknown key 'gian'"), std::string::npos)
            << error.what();
    }

    try {
        // Both sources are bad, and the message must be about the earlier one. It names the source
        // file, SfxMissing.txt, not the clip name SfxBeep.
        sfxgen::generateClips({{"SfxBeep", ClipKind::Sfx, (dir.path() / "sfx/SfxMissing.txt").string()},
                               {"SfxTypo", ClipKind::Sfx, (dir.path() / "sfx/SfxTypo.txt").string()}});
        ADD_FAILURE() << "accepted";
    } catch (const sfxgen::SourceError& error) {
        EXPECT_NE(std::string(error.what()).find("SfxMissing.txt: cannot open"), std::string::npos) << error.what();
    }

    TempDir out;
    // Writing removes a WAV that is not among the clips being written but leaves other file types
    // alone, and clips.json then lists only the new set.
    out.write("sfx/SfxRemoved.wav", "old");
    out.write("sfx/readme.txt", "kept");
    dir.write("sfx/SfxBeep.txt", kQuietLayer);
    const auto clip = sfxgen::generateClip({"SfxBeep", ClipKind::Sfx, (dir.path() / "sfx/SfxBeep.txt").string()});
    sfxgen::writeClips({clip}, out.path().string());
    EXPECT_FALSE(fs::exists(out.path() / "sfx/SfxRemoved.wav"));
    EXPECT_TRUE(fs::exists(out.path() / "sfx/readme.txt"));
    EXPECT_TRUE(fs::exists(out.path() / "sfx/SfxBeep.wav"));
    const auto bytes = sfxgen::readFileBytes((out.path() / "clips.json").string());
    const auto json = nlohmann::json::parse(bytes.begin(), bytes.end());
    ASSERT_EQ(json.at("clips").size(), 1u);
    EXPECT_EQ(json["clips"][0].at("name"), "SfxBeep");
}
