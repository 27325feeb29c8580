// Lens flares and dynamic lighting.
#include "engine/scene/light.h"

#include "engine/scene/camera.h"
#include "engine/scene/engine_interface.h"
#include "engine/scene/scene.h"

// The corners point into this quad's own vertex records, with transformed and source on the same
// record, so the screen positions EmitQuad writes are the ones the face is drawn from. The
// pointers are into the object itself, which is why copying is deleted.
sQuad::sQuad() {
    face.cornerCount = 4;
    for (int i = 0; i < 4; ++i) {
        face.corners[i].vertexIndex = static_cast<uint32_t>(i);
        face.corners[i].transformed = &vertices[i];
        face.corners[i].source = &vertices[i];
    }
}

// Hide runs after the flags are set, so the hidden bit it may add is not overwritten by
// kFlareFaceFlags.
cLight::cLight(float size, bool hidden) : cSceneObject(kNodeLight), flareSize(size) {
    quad.face.flags = kFlareFaceFlags;
    Hide(hidden);
}

cLight::~cLight() = default;

void cLight::Hide(bool hide) {
    // The visible flag and bit 0x08 are always changed together, so Shown() and the face flags
    // agree.
    quad.face.visible = hide ? 0 : 1;
    if (hide)
        quad.face.flags |= kHiddenFaceFlag;
    else
        quad.face.flags &= ~kHiddenFaceFlag;
}

// The material takes the light's name, not the file's. The lookup by name that follows returns the
// first material of that name, not necessarily the one just added.
void cLight::SetFlareTexture(const String& fileName) {
    if (!scene || !scene->renderer) return;  // a light outside any scene has no materials
    sTexture* texture = scene->renderer->LoadTexture(fileName, 0, 0);
    scene->materials.Add(name, texture, nullptr, 0xFFFF, 0xFFFF, kMaterialAlwaysDrawn);
    flareMaterial = scene->materials.FindByName(name);
}

void cLight::AddSecondaryFlare(const String& fileName, float positionX, float positionY, float sizeX, float sizeY,
                               bool noScale) {
    if (flareCount >= kMaxSecondaryFlares || !scene || !scene->renderer) return;
    // The 48-flare array is allocated only when the first secondary flare arrives, so lights
    // without secondary flares carry none.
    if (!flares) flares = std::make_unique<std::array<sFlare, kMaxSecondaryFlares>>();
    sFlare& flare = (*flares)[flareCount++];
    flare.positionX = positionX;
    flare.positionY = positionY;
    flare.sizeX = sizeX;
    flare.sizeY = sizeY;
    flare.noScale = noScale ? 1 : 0;
    sTexture* texture = scene->renderer->LoadTexture(fileName, 0, 0);
    // Secondary materials are named by file, so two flares from the same file both get the first
    // material of that name.
    scene->materials.Add(fileName, texture, nullptr, 0xFFFF, 0xFFFF, kMaterialAlwaysDrawn);
    flare.quad.face.material = scene->materials.FindByName(fileName);
    flare.quad.face.flags = kFlareFaceFlags;
}

void cLight::SetIntensity(float value) {
    intensity = value;
    // The reciprocal is kept so LightMeshes multiplies instead of dividing per vertex; the default
    // 50 pairs with 0.02.
    reciprocalIntensity = 1.0f / value;
}

void cLight::Transform(cCamera* camera) {
    if (!flareMaterial) return;
    // The light is taken into camera space because LightMeshes compares it with transformed
    // vertices, which are in camera coordinates.
    cameraPosition = camera->matrix * (position - camera->position);
    const cVector& e = cameraPosition;
    if (dynamic) LightMeshes();

    viewportWidth = static_cast<float>(camera->viewportWidth);
    viewportHeight = static_cast<float>(camera->viewportHeight);
    // This is a perspective projection about the viewport centre, with y flipped for screen rows.
    // For example, width 320, e.x 10, scaleX 160 and e.z 100 give 160 + 16 = 176.
    screenX = viewportWidth * 0.5f + e.x * camera->scaleX / e.z;
    screenY = viewportHeight * 0.5f - e.y * camera->scaleY / e.z;
    // The mirror point is the light's reflection through the screen centre: 176 on a 320-wide
    // viewport mirrors to 144.
    mirrorX = viewportWidth - screenX;
    mirrorY = viewportHeight - screenY;
    centre.screenX = screenX;
    centre.screenY = screenY;
    centre.z = e.z;

    // A shown flare grows from 2 by x10 per frame up to its size; a hidden
    // one shrinks by x0.25 per frame and snaps to 0 at 2 or below.
    if (Shown()) {
        // With flareSize 16 a shown flare goes 0, 2, 16 (20 clamped). A hidden one goes 16, 4, 1,
        // 0.
        if (currentSize < flareSize) currentSize = currentSize == 0.0f ? 2.0f : currentSize * 10.0f;
        if (currentSize > flareSize) currentSize = flareSize;
    } else {
        currentSize = currentSize <= 2.0f ? 0.0f : currentSize * 0.25f;
    }

    // This is the flare's half-size in pixels, shrinking with depth: currentSize 16, scaleX 160
    // and e.z 100 give 25.6.
    halfSize = currentSize * camera->scaleX / e.z;
    quad.face.material = flareMaterial;
    // Each flare material counts one face here for the face that EmitQuad appends in Collect.
    flareMaterial->faces.Announce();
    for (int i = 0; i < flareCount; ++i)
        if (sMaterial* m = (*flares)[i].quad.face.material) m->faces.Announce();
}

void cLight::Collect() {
    // Written as !(z >= 1), the test also rejects a NaN depth.
    if (!flareMaterial || !(cameraPosition.z >= 1.0f)) return;
    // The main quad is emitted whether shown or not; only the secondary flares depend on Shown().
    EmitQuad(quad.face, screenX, screenY, halfSize, halfSize);
    if (!Shown()) return;
    for (int i = 0; i < flareCount; ++i) {
        sFlare& flare = (*flares)[i];
        float s = flare.noScale ? 64.0f : halfSize;
        // Once the main flare is under one pixel, every secondary flare collapses to size 0,
        // noscale ones included.
        if (halfSize < 1.0f) s = 0.0f;
        // A position of 0 puts the flare on the light, 0.5 at the screen centre and 1 at the
        // mirror point.
        float cx = screenX + (mirrorX - screenX) * flare.positionX;
        float cy = screenY + (mirrorY - screenY) * flare.positionY;
        EmitQuad(flare.quad.face, cx, cy, s * flare.sizeX, s * flare.sizeY);
    }
}

// Corners run top-left, top-right, bottom-right, bottom-left, with u and v from 0 to 1. Corners
// outside the viewport are pulled to its edge and their coordinate moved, so the visible part of
// the texture is not squashed.
void cLight::EmitQuad(sPoly& face, float cx, float cy, float hx, float hy) {
    if (!face.material) return;
    // Texture units per pixel, for moving a clamped corner's coordinate. A
    // quad of no size has nothing to clamp in proportion; 0 keeps its
    // coordinates finite instead of infinite.
    float kx = hx != 0.0f ? 1.0f / (hx * 2.0f) : 0.0f;
    float ky = hy != 0.0f ? 1.0f / (2.0f * hy) : 0.0f;
    const float xs[4] = {cx - hx, cx + hx, cx + hx, cx - hx};
    const float ys[4] = {cy - hy, cy - hy, cy + hy, cy + hy};
    const float us[4] = {0, 1, 1, 0};
    const float vs[4] = {0, 0, 1, 1};
    const float w = viewportWidth, h = viewportHeight;
    for (int i = 0; i < 4; ++i) {
        sCorner& corner = face.corners[i];
        sVertex& v = *corner.transformed;
        float x = xs[i], y = ys[i], u = us[i], t = vs[i];
        // With hx 32, kx is 1/64, so a corner at x -16 becomes x 0 with u 16/64 = 0.25.
        if (x < 0.0f) {
            u = -x * kx;
            x = 0.0f;
        }
        if (y < 0.0f) {
            t = -y * ky;
            y = 0.0f;
        }
        // On the right edge a corner 16 past w, with the same kx, gets u 1 - 0.25 = 0.75.
        if (x > w) {
            u = 1.0f - (x - w) * kx;
            x = w;
        }
        if (y > h) {
            t = 1.0f - (y - h) * ky;
            y = h;
        }
        v.screenX = x;
        v.screenY = y;
        v.z = 1.0f;
        v.r = v.g = v.b = brightness;
        corner.u = u;
        corner.v = t;
    }
    face.material->faces.Append(1, &face, this);
}

// Every mesh node in the hierarchy is lit, and only the first three corners of each face are
// visited.
void cLight::LightMeshes() {
    scene->hierarchy.ForEach([&](sHierarchyEntry& entry) {
        if (entry.object->kind != kNodeMesh) return;
        auto* mesh = static_cast<c3dObject*>(entry.object);
        // The transformed flag doubles as the lit mark, so each shared
        // vertex is lit once.
        for (uint16_t i = 0; i < mesh->vertexCount; ++i) mesh->transformed[i].transformed = 0;
        mesh->ForEachFace([&](sPoly& face) {
            // Hidden faces light none of their corners, so a vertex used only by hidden faces
            // keeps its colour.
            if (!face.visible) return;
            for (int c = 0; c < 3; ++c) {
                sVertex* v = face.corners[c].transformed;
                if (!v || v->transformed) continue;
                v->transformed = 1;
                cVector d = cVector(v->x, v->y, v->z) - cameraPosition;
                // With intensity 50, a vertex 16 away (q 256, exact for the square root) gets f =
                // 1 - 16 × 0.02 = 0.68; from 50 on, f is 0.
                float f = 1.0f - ApproximateSqrt(d.x * d.x + d.y * d.y + d.z * d.z) * reciprocalIntensity;
                if (f < 0.0f) f = 0.0f;
                if (replace) {
                    v->r = f * red;
                    v->g = f * green;
                    v->b = f * blue;
                } else {
                    // In adding mode, several dynamic lights can sum onto the same vertex colours.
                    v->r += f * red;
                    v->g += f * green;
                    v->b += f * blue;
                }
            }
        });
    });
}
