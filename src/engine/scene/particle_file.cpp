// Reader of the particle file.
#include "engine/scene/particle_file.h"

#include <cmath>
#include <string>

#include "base/services.h"
#include "engine/scene/light.h"
#include "engine/scene/particles.h"
#include "engine/scene/scene.h"
#include "resources/file.h"
#include "support/text.h"

namespace {

float Number(const WordList& words, size_t i) { return DecimalFloat(words.Word(i)); }

cVector Vector(const WordList& words, size_t first) {
    return {Number(words, first), Number(words, first + 1), Number(words, first + 2)};
}

// A section runs from its keyword line to the line "} }"; a file that ends
// first ends the section there.
bool SectionEnds(const String& line) { return line == "} }" || line == kEndMarker; }

// `total` counts the particles of the emitters read so far.
void ReadEmitter(cScene& scene, LineList& lines, String line, const std::string& fileName, uint32_t& total) {
    // The loop starts on the keyword line itself and handles the closing line's words before
    // stopping. This leaves the shared cursor on "} }", so the caller's next read resumes after
    // the section.
    sParticleInfo info;
    cSceneObject* node = nullptr;
    for (;; line = lines.NextLine()) {
        WordList words(line);
        String key = words.Word(0);
        // A later name line replaces the earlier one; a name that finds no node leaves node null.
        if (key == "name") node = scene.FindNode(words.Word(1));
        else if (key == "filename") info.texture = words.Word(1);
        else if (key == "size") info.size = Number(words, 1);
        else if (key == "speed") info.speed = Vector(words, 1);
        else if (key == "density") info.density = Number(words, 1);
        else if (key == "life") info.life = Number(words, 1);
        else if (key == "gravity") info.gravity = Vector(words, 1);
        if (SectionEnds(line)) break;
    }
    // An emitter without a found node is read through and dropped, and adds nothing to the total.
    if (!node) return;
    const uint32_t count = ParticleCount(info.density, info.life);
    // Comparing with what remains, rather than total + count, cannot wrap, since total is never
    // let past the limit. The message widens the sum to 64 bits for the same reason.
    if (count > kMaxParticlesPerScene - total)
        FatalError("%s: emitter %s would bring the scene to %llu particles, at most %u are supported",
                   fileName.c_str(), node->name.CStr(), static_cast<unsigned long long>(total) + count,
                   kMaxParticlesPerScene);
    total += count;
    AttachParticleSystem(node, info);
}

// Keywords act as soon as they are read, so order within the section matters. A light line given
// before its name does nothing.
void ReadLight(cScene& scene, LineList& lines, String line) {
    cLight* light = nullptr;
    for (;; line = lines.NextLine()) {
        WordList words(line);
        String key = words.Word(0);
        if (key == "name") {
            // A name that finds no light leaves the section without one; its
            // keywords are then ignored, as are those before any name.
            cSceneObject* node = scene.FindNode(words.Word(1));
            light = node && node->kind == kNodeLight ? static_cast<cLight*>(node) : nullptr;
        } else if (light) {
            if (key == "filename") {
                // The flare texture only takes when the light already belongs to a scene with a
                // renderer; otherwise the line has no effect.
                light->SetFlareTexture(words.Word(1));
            } else if (key == "secondary") {
                // A secondary line gives the file, the position along x and y, the size factors
                // and an optional "noscale".
                light->AddSecondaryFlare(words.Word(1), Number(words, 2), Number(words, 3), Number(words, 4),
                                         Number(words, 5), words.Word(6) == "noscale");
            } else if (key == "size") {
                // This sets only the target size; Transform grows or shrinks currentSize toward it
                // over the following frames.
                light->flareSize = Number(words, 1);
            } else if (key == "nohide") {
                light->Hide(false);
            } else if (key == "dynamic") {
                light->dynamic = 1;
            } else if (key == "intensity") {
                // SetIntensity keeps the reciprocal matched to the new reach.
                light->SetIntensity(Number(words, 1));
            } else if (key == "color") {
                light->red = Number(words, 1);
                light->green = Number(words, 2);
                light->blue = Number(words, 3);
            }
        }
        if (SectionEnds(line)) break;
    }
}

// trunc toward zero kept in 16 bits; values outside any integer range give 0.
uint16_t FramesPerSecond(float value) {
    double t = std::trunc(static_cast<double>(value));
    // The negated comparison also sends NaN and infinities to 0.
    if (!(std::fabs(t) < 2147483648.0)) return 0;
    // For example, 29.9 gives 29, -1 gives 65535, 70000.5 gives 4464 (70000 - 65536), and 3e9
    // gives 0.
    return static_cast<uint16_t>(static_cast<int32_t>(t));
}

}  // namespace

// Top-level keywords are read one line at a time. Emitter and light sections read on through the
// same line list, so the loop picks up after each section's closing line.
void ReadParticleFile(cScene& scene, const char* baseName) {
    std::string fileName = std::string(baseName) + ".ini";
    LineList lines = ReadLineFile(fileName.c_str(), true);
    // The particle limit is checked against the emitters of this one file, counted from zero.
    uint32_t particles = 0;
    for (String line = lines.FirstLine(); !(line == kEndMarker); line = lines.NextLine()) {
        WordList words(line);
        String key = words.Word(0);
        if (key == "fps") {
            scene.framesPerSecond = FramesPerSecond(Number(words, 1));
        } else if (key == "fog") {
            scene.fog = Number(words, 1);
        } else if (key == "ambient") {
            scene.ambient[0] = Number(words, 1);
            scene.ambient[1] = Number(words, 2);
            scene.ambient[2] = Number(words, 3);
        } else if (key == "emitter") {
            ReadEmitter(scene, lines, line, fileName, particles);
        } else if (key == "light") {
            ReadLight(scene, lines, line);
        }
    }
}
