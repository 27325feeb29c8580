// The scene effects on the show's own scenes and pictures, as golden
// frames: each started at 1 s, drawn four times a second and checked 2.5 s
// and 7 s later; the ones that draw over the frame draw over stripes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "content/billboard.h"
#include "content/cameras.h"
#include "content/circle.h"
#include "content/column.h"
#include "content/knot.h"
#include "content/pijlen.h"
#include "content/starlove.h"
#include "content/toroid.h"
#include "content/wall.h"
#include "effects/billboard/billboard.h"
#include "effects/cameras/cameras.h"
#include "effects/circle/circle.h"
#include "effects/column/column.h"
#include "effects/knot/knot.h"
#include "effects/pijlen/pijlen.h"
#include "effects/starlove/starlove.h"
#include "effects/toroid/toroid.h"
#include "effects/wall/wall.h"
#include "golden_frame.h"
#include "scene_effect_fixture.h"

namespace {

void Stripes(uint32_t* frame) {
    for (int i = 0; i < kFramePixels; ++i) {
        const int y = i / kFrameWidth, x = i % kFrameWidth;
        frame[i] = ((x / 32 + y / 24) & 1) ? 0x00B07040u : 0x002050A0u;
    }
}

template <typename Effect>
void CheckGolden(const std::string& name, std::vector<sPackEntry> files, const std::vector<sParameter>& parameters,
                 bool overStripes, const std::function<void()>& set = [] {}) {
    SCOPED_TRACE(name);
    cSceneEffectFixture fixture(files, parameters, 1000);
    set();
    Effect effect;
    effect.Init();
    uint32_t* frame = fixture.frame();
    // Four frames a second, so what accumulates (positions, trails) does.
    for (uint32_t t = 1000; t <= 8000; t += 250) {
        fixture.clock.Set(t);
        if (overStripes) Stripes(frame);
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
    CheckGolden<cToroidEffect>("toroid", ToroidFiles(), {}, true);
    CheckGolden<cKnotEffect>("knot", KnotFiles(), ParametersOf(kKnotModule), false);
    CheckGolden<cKnotEffect>("knot-black", KnotFiles(), ParametersOf(kKnotModule), false, [] { knot::black = 1.0f; });
    CheckGolden<cBillboardEffect>("billboard", BillboardFiles(), {}, false);
    CheckGolden<cColumnEffect>("column", Join(ColumnFiles(), KnotFiles()), ParametersOf(kColumnModule), false);
    CheckGolden<cStarloveEffect>("starlove", StarloveFiles(), {}, false);
    CheckGolden<cCamerasEffect>("cameras", CamerasFiles(), ParametersOf(kCamerasModule), false,
                                [] { cameras::left = 1.0f; });
    CheckGolden<cCircleEffect>("circle", CircleFiles(), ParametersOf(kCircleModule), true);
    CheckGolden<cPijlenEffect>("pijlen", PijlenFiles(), ParametersOf(kPijlenModule), true);
    CheckGolden<cWallEffect>("wall", WallFiles(), ParametersOf(kWallModule), false);
}

}  // namespace
