// Resource requests that end the game, the screen capture and the sound replacement stubs.
#include "orb_fixture.h"
#include "runtime/sdl_canvas.h"
#include "service/orb_resources.h"

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <unistd.h>

using namespace orbtest;
using namespace service;

// Both ways into a file request are tried, the public call and the internal one, and they must end
// in the same single fatal text.
TEST(OrbResources, ARequestedFileEndsTheGameWithItsFatalText) {
    const std::string fatal = "File downloading is not supported in the Networking API version of Orbline :(";
    for (bool through_resource : {true, false}) {
        SCOPED_TRACE(through_resource ? "orb_request_resource" : "XRelay_request_file");
        OrbFixture f;
        f.configure();
        if (through_resource) orb_request_resource(*f.orb, 1.0, 2.0, rt::Value("hat.png"), rt::Value("png"));
        else XRelay_request_file(*f.orb, rt::Value("hat.png"), "/tmp/1.png", 1.0, 2.0);
        ASSERT_EQ(f.errors().size(), 1u);
        EXPECT_EQ(f.errors()[0], fatal);
        EXPECT_TRUE(f.game.ending()) << "the fatal error ends the game";
        // The end comes in two stages: ending() already holds when the call returns, and ended()
        // is checked after one more frame has run.
        f.game.frame();
        EXPECT_TRUE(f.game.ended());
    }
}

// The file's name is a whole number 0 to 999999 drawn from the platform's random numbers.
TEST(OrbResources, ARequestedFileIsKeptInTheTemporaryFolderUnderARandomNumber) {
    OrbFixture f;
    for (const uint64_t seed : {1u, 2u, 3u}) {
        f.game.platform().random.seed(seed);
        // A second generator with the same seed predicts the number. This works only while
        // resource_temp_path takes its number as the first draw after seeding and with the same
        // upper limit; an extra draw before it would shift the sequence.
        rt::Random same(seed);
        const std::string path = resource_temp_path(*f.orb, rt::Value("png"));
        const int64_t n = same.irandom(999999);
        EXPECT_EQ(path, rt::default_temp_dir() + std::to_string(n) + ".png") << "seed " << seed;
    }
}

TEST(OrbResources, ScreenCaptureOnlyWritesItsMarker) {
    // The marker is all: no file goes into the temporary folder, with a canvas or without.
    OrbFixture f;
    f.configure();
    const std::filesystem::path old_name = std::filesystem::path(rt::default_temp_dir()) / "screen_capture.png";
    // A file left by an earlier run would make the final existence check fail, so it is removed
    // first.
    std::filesystem::remove(old_name);
    XRelay_screen_capture(*f.orb);
    EXPECT_EQ(f.orb->__screen_capture, -10000);
    rt::OffscreenCanvas canvas{64, 32, &f.game.sprites, &f.game.fonts};
    canvas.present();
    f.game.set_canvas(&canvas);
    // The marker is reset so that the next check proves the second call, now with a canvas, wrote
    // it again.
    f.orb->__screen_capture = 0;
    XRelay_screen_capture(*f.orb);
    EXPECT_EQ(f.orb->__screen_capture, -10000);
    EXPECT_FALSE(std::filesystem::exists(old_name));
    // The canvas is declared after the fixture and so is destroyed before it. Detaching it here
    // keeps the game from holding a pointer to a dead object.
    f.game.set_canvas(nullptr);
}

TEST(OrbResources, SoundReplacementChangesNothing) {
    OrbFixture f;
    EXPECT_EQ(XRelay_sound_replace(*f.orb, 0.0, rt::Value("a.wav"), 0.0, -10.0), 1);
    // Only the number -10 asks for preloading. The text "-10" gives 0, so the value is not
    // converted before the comparison.
    const struct { rt::Value v; int preload; } rows[] = {{-10.0, 1}, {0.0, 0}, {10.0, 0}, {rt::Value("-10"), 0}};
    for (const auto& r : rows) EXPECT_EQ(XRelay_sound_get_preload(r.v), r.preload) << r.v.to_string();
}
