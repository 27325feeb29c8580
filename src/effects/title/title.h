// The title screen: a perspective floor of two scrolling textures in the
// band with a random flicker, white bars above and below, up to twelve
// drifting grey lines, the small logo, the group logo fading in and out,
// the production title and the rocking 3D lettering of the show's name.
// TITLE switches it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/effect.h"
#include "effects/scene_run/scene_run.h"

// Timeline parameters, read every frame; the values are the start values.
namespace title {
inline float rotX = 0.0f, rotY = 0.0f, rotZ = 1.0f;  // TITLEROTX/Y/Z: rocking amplitudes
inline float drie = 0.0f;   // TITLEDRIE: exactly 1.0 draws the 3D lettering
inline float ms = 0.0f;     // TITLEMS: exactly 1.0 stamps the production title
inline float lines = 0.0f;  // TITLELINES: exactly 1.0 draws the twelve lines
inline float logo = 0.0f;   // TITLELOGO: exactly 1.0 runs the logo fade; set back to 0 when it ends
inline float speed = 1.0f;  // TITLESPEED: the second texture's scroll speed
}  // namespace title

// The effect as the kernel drives it (switch TITLE).
extern const sEffectModule kTitleModule;

// The floor: for band row r and column q, u x 256 + v of a plane seen from
// above, mirrored about the centre column (single precision).
std::vector<uint32_t> TitleFloorTable();
// The band row of line i (0..11) at clock t: trunc(f(t x w) x A + 192).
int TitleLineRow(int i, uint32_t t);
// The logo's fade level at `elapsed` milliseconds: trunc(255 - sin(elapsed
// / 1500) x 255); 256 or more ends the fade.
int TitleLogoLevel(uint32_t elapsed);

// One run. Init loads the pictures, the two floor textures and the scene
// "scene3" ("camera01", the lettering "text01"), builds the floor table and
// animates the scene to frame 0 once. Stop releases the four pictures and
// the scene; the textures and the table stay.
class cTitleEffect {
public:
    cTitleEffect();
    ~cTitleEffect();
    void Init();
    void Render(uint32_t* frame);
    void Stop();

    int32_t Offset1() const { return o1_; }
    int32_t Offset2() const { return o2_; }

private:
    std::unique_ptr<cSceneRun> scene_;
    cCamera* camera_ = nullptr;
    c3dObject* text_ = nullptr;
    std::vector<uint32_t> back_, plinth_, production_, logo_;
    std::vector<uint32_t> textures_;  // texture1, then texture2
    std::vector<uint32_t> floor_;
    int32_t o1_ = 0, o2_ = 0;
    float last_ = 0.0f;
    bool scrolled_ = false;
    uint32_t logoStart_ = 0;
    bool logoStarted_ = false;
    sNodeTurn turn_;  // only its saved orientation: the lettering rocks
    bool firstFrameDone_ = false;
};
