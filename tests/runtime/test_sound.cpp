// The SDL sound: tunes made by code play, end, loop and stop; the mix stays within range;
// without an audio device nothing plays and nothing piles up.
#include "runtime/sdl_sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

double energy(const std::vector<float>& s) {
    double e = 0;
    for (float v : s) e += static_cast<double>(v) * v;
    return e / static_cast<double>(s.size());
}

TEST(SdlSound, TunesPlayEndLoopAndStop) {
    rt::SdlSound sound(rt::SdlSound::Output::manual, 8000);
    std::vector<float> buf(800);   // a tenth of a second
    sound.mix(buf.data(), 800);
    EXPECT_EQ(energy(buf), 0) << "silence before anything plays";

    sound.play("snd_jump");
    sound.mix(buf.data(), 800);
    EXPECT_GT(energy(buf), 0.001) << "the jump chirp sounds";
    for (float v : buf) ASSERT_LE(std::abs(v), 1.0f);
    sound.mix(buf.data(), 800);   // past its 0.12 s
    EXPECT_EQ(sound.playing(), 0) << "a tune that does not loop ends";

    sound.play("snd_christmas", true);
    const double length = rt::SdlSound::tune_for("snd_christmas").length();
    for (int i = 0; i < static_cast<int>(length * 10) + 5; ++i) sound.mix(buf.data(), 800);
    EXPECT_EQ(sound.playing(), 1) << "a looping tune goes round";
    EXPECT_GT(energy(buf), 0);
    sound.play("snd_complete");
    sound.stop("snd_christmas");
    EXPECT_EQ(sound.playing(), 1) << "stop ends only the named sound";
    sound.stop_all();
    EXPECT_EQ(sound.playing(), 0);
}

TEST(SdlSound, DifferentNamesSoundDifferentAndUnknownOnesBlip) {
    rt::SdlSound a(rt::SdlSound::Output::manual, 8000), b(rt::SdlSound::Output::manual, 8000);
    a.play("snd_complete");
    b.play("snd_spook");
    std::vector<float> x(400), y(400);
    a.mix(x.data(), 400);
    b.mix(y.data(), 400);
    EXPECT_NE(x, y);
    EXPECT_GT(rt::SdlSound::tune_for("no_such_sound").length(), 0);
    EXPECT_LT(rt::SdlSound::tune_for("no_such_sound").length(), 0.2);
}

TEST(SdlSound, ManyAtOnceKeepTheNewestAndNoDeviceKeepsNothing) {
    rt::SdlSound sound(rt::SdlSound::Output::manual, 8000);
    for (int i = 0; i < 40; ++i) sound.play("snd_christmas", true);
    EXPECT_EQ(sound.playing(), rt::SdlSound::max_voices);

    // Without a device (the dummy driver offers none to open here) sounds are dropped.
    ::setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    rt::SdlSound silent;
    ::unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(silent.has_output());
    silent.play("snd_jump");
    EXPECT_EQ(silent.playing(), 0);
}

} // namespace
