// The engine as the scenes built for it see it: where their textures come
// from and go back to, the registration a scene ends when it goes, and the
// drawing of a prepared scene. The
// software engine in engine/render implements it; a scene holds it as its
// `renderer` and so never names the renderer's own types.
#pragma once

#include <cstdint>

#include "support/string.h"

class cScene;
struct sTexture;

class cEngine {
public:
    virtual ~cEngine() = default;
    virtual sTexture* LoadTexture(const String& name, uint32_t a, uint32_t b) = 0;
    virtual void ReleaseTextures() = 0;
    // Drops one reference of a texture LoadTexture handed out; null is
    // ignored.
    virtual void ReleaseTexture(sTexture* texture) = 0;
    // Forgets a scene that is going away: afterwards the engine keeps no
    // pointer to it.
    virtual void RemoveScene(cScene* scene) = 0;
    // Draws the scene's render list, built by the renderer's passes for its
    // camera, into the engine's render target.
    virtual void DrawScene(cScene& scene) = 0;
};
