// The scene effects on the show's own scenes and pictures, as golden
// frames: each started at 1 s, drawn four times a second and checked 2.5 s
// and 7 s later; the ones that draw over the frame draw over stripes, the
// band effects over the black the show clears the frame to.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "content/ball.h"
#include "content/billboard.h"
#include "content/blobball.h"
#include "content/blobmesh.h"
#include "content/blobtorus.h"
#include "content/cameras.h"
#include "content/circle.h"
#include "content/column.h"
#include "content/credits.h"
#include "content/knot.h"
#include "content/kwallen.h"
#include "content/pijlen.h"
#include "content/starlove.h"
#include "content/title.h"
#include "content/toroid.h"
#include "content/wall.h"
#include "content/zoomer.h"
#include "effects/ball/ball.h"
#include "effects/billboard/billboard.h"
#include "effects/blobball/blobball.h"
#include "effects/blobmesh/blobmesh.h"
#include "effects/blobtorus/blobtorus.h"
#include "effects/cameras/cameras.h"
#include "effects/circle/circle.h"
#include "effects/column/column.h"
#include "effects/credits/credits.h"
#include "effects/knot/knot.h"
#include "effects/kwallen/kwallen.h"
#include "effects/pijlen/pijlen.h"
#include "effects/starlove/starlove.h"
#include "effects/title/title.h"
#include "effects/toroid/toroid.h"
#include "effects/wall/wall.h"
#include "golden_frame.h"
#include "held_keys.h"
#include "scene_effect_fixture.h"

namespace {

// What lies under the effects that draw over the frame: stripes, or the
// black a band effect gets from the show clearing the frame.
using Underlay = void (*)(uint32_t*);
void Black(uint32_t* frame) { std::fill(frame, frame + kFramePixels, 0u); }
void Stripes(uint32_t* frame) {
    for (int i = 0; i < kFramePixels; ++i) {
        const int y = i / kFrameWidth, x = i % kFrameWidth;
        frame[i] = ((x / 32 + y / 24) & 1) ? 0x00B07040u : 0x002050A0u;
    }
}

// Frames drawn four times a second from 1 s to `until`, each over stripes
// when asked; returns the last.
template <typename Effect>
std::vector<uint32_t> DrawUntil(cSceneEffectFixture& fixture, Effect& effect, uint32_t until, Underlay under) {
    uint32_t* frame = fixture.frame();
    for (uint32_t t = 1000; t <= until; t += 250) {
        fixture.clock.Set(t);
        if (under) under(frame);
        effect.Render(frame);
    }
    return std::vector<uint32_t>(frame, frame + kFramePixels);
}

template <typename Effect>
void CheckGolden(const std::string& name, std::vector<sPackEntry> files, const std::vector<sParameter>& parameters,
                 Underlay under, const std::function<void()>& set = [] {}) {
    SCOPED_TRACE(name);
    cSceneEffectFixture fixture(files, parameters, 1000);
    set();
    Effect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    // Four frames a second, so what accumulates (positions, trails) does.
    for (uint32_t t = 1000; t <= 8000; t += 250) {
        fixture.clock.Set(t);
        if (under) under(frame);
        effect.Render(frame);
        if (t == 3500 || t == 8000) golden::ExpectFrame(name + "-" + std::to_string(t), frame);
    }
}

template <typename Module>
std::vector<sParameter> ParametersOf(const Module& module) {
    return {module.parameters.begin(), module.parameters.end()};
}

std::vector<sPackEntry> Join(std::vector<sPackEntry> a, const std::vector<sPackEntry>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(SceneEffects, GoldenFramesOnTheShowsContent) {
    CheckGolden<cToroidEffect>("toroid", ToroidFiles(), {}, Stripes);
    CheckGolden<cKnotEffect>("knot", KnotFiles(), ParametersOf(kKnotModule), nullptr);
    CheckGolden<cKnotEffect>("knot-black", KnotFiles(), ParametersOf(kKnotModule), nullptr, [] { knot::black = 1.0f; });
    CheckGolden<cBillboardEffect>("billboard", BillboardFiles(), {}, nullptr);
    CheckGolden<cColumnEffect>("column", Join(ColumnFiles(), KnotFiles()), ParametersOf(kColumnModule), nullptr);
    CheckGolden<cStarloveEffect>("starlove", StarloveFiles(), {}, nullptr);
    CheckGolden<cCamerasEffect>("cameras", CamerasFiles(), ParametersOf(kCamerasModule), nullptr,
                                [] { cameras::left = 1.0f; });
    CheckGolden<cCircleEffect>("circle", CircleFiles(), ParametersOf(kCircleModule), Stripes);
    CheckGolden<cPijlenEffect>("pijlen", PijlenFiles(), ParametersOf(kPijlenModule), Stripes);
    CheckGolden<cWallEffect>("wall", WallFiles(), ParametersOf(kWallModule), nullptr);
}

TEST(SceneEffects, MeshesMadeEveryFrameAsGoldenFrames) {
    // The band effects draw over a frame the show has cleared.
    CheckGolden<cBlobmeshEffect>("blobmesh", BlobmeshFiles(), {}, Black);
    CheckGolden<cBlobtorusEffect>("blobtorus", BlobtorusFiles(), ParametersOf(kBlobtorusModule), nullptr,
                                  [] { blobtorus::zSpeed = 0.4f; });
    CheckGolden<cBlobballEffect>("blobball", BlobballFiles(), {}, Black);
    CheckGolden<cKwallenEffect>("kwallen", KwallenFiles(), ParametersOf(kKwallenModule), Black);
    CheckGolden<cKwallenEffect>("kwallen-camera01", KwallenFiles(), ParametersOf(kKwallenModule), Black,
                                [] { kwallen::camera = 0.0f; });
    CheckGolden<cBallEffect>("ball", BallFiles(), ParametersOf(kBallModule), nullptr);
}

TEST(SceneEffects, TitleAndCreditsAsGoldenFrames) {
    // The title's floor textures are the zoom tunnel's.
    CheckGolden<cTitleEffect>("title", Join(TitleFiles(), ZoomerFiles()), ParametersOf(kTitleModule), nullptr, [] {
        title::drie = title::ms = title::lines = title::logo = 1.0f;
        title::rotY = 0.6f;
    });
    CheckGolden<cCreditsEffect>("credits", CreditsFiles(), ParametersOf(kCreditsModule), nullptr,
                                [] { credits::number = 2.5f; });
}

// Only exactly 1.0 shows the ball's wireframe copy.
TEST(SceneEffects, BallWireframeOnlyAtExactlyOne) {
    std::vector<std::vector<uint32_t>> frames;
    const std::vector<sParameter> parameters = ParametersOf(kBallModule);
    for (float wireframe : {1.0f, 0.5f, 0.0f}) {
        cSceneEffectFixture fixture(BallFiles(), parameters, 1000);
        ball::wireframe = wireframe;
        cBallEffect effect;
        effect.Init();
        frames.push_back(DrawUntil(fixture, effect, 3000, nullptr));
    }
    EXPECT_NE(frames[0], frames[1]);
    EXPECT_EQ(frames[1], frames[2]);
}

// Without the A key the blob keeps the surface of its first frame (still
// animated by the scene); holding A remakes it from the moving balls.
TEST(SceneEffects, BlobballRemakesItsSurfaceOnlyWhileAIsHeld) {
    std::vector<std::vector<uint32_t>> frames;
    for (bool held : {false, true}) {
        cSceneEffectFixture fixture(BlobballFiles(), {}, 1000);
        cBlobballEffect effect;
        effect.Init();
        effect.Render(fixture.frame());
        cHeldKeys a;
        a.held = {vk::kA};
        if (held) SetKeyInput(&a);
        fixture.clock.Set(1900);
        effect.Render(fixture.frame());
        SetKeyInput(nullptr);
        frames.emplace_back(fixture.frame(), fixture.frame() + kFramePixels);
    }
    EXPECT_NE(frames[0], frames[1]);
    golden::ExpectFrame("blobball-key-a", frames[1].data());
}

}  // namespace
