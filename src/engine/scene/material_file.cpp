// Reader of the material file.
#include "engine/scene/material_file.h"

#include <string>

#include "base/services.h"
#include "engine/scene/material.h"
#include "resources/file.h"
#include "support/text.h"

namespace {

RoutineLookup g_routineLookup = nullptr;

// Position of `letter` in `letters` plus one, or 0 when it is not there;
// the kind numbers follow the letters' order.
int KindOf(const String& word, const char* letters) {
    if (word.Length() != 1) return 0;
    for (int i = 0; letters[i]; ++i)
        if (letters[i] == word[0]) return i + 1;
    return 0;
}

struct sBlock {
    sMaterial* material = nullptr;
    int mapping = 0, shading = 0, glenz = 0;
    float red = 0, green = 0, blue = 0;
};

void FinishMaterial(const sBlock& b) {
    sMaterial* m = b.material;
    if (b.glenz == 3) FatalError("Alpha channel transparency is not available yet");
    if ((b.mapping == 0 && b.shading == 0) || b.glenz != 0) m->flags |= kMaterialTwoSided;
    if ((b.shading == 5 || b.shading == 6) && !m->secondMap && b.mapping != 0)
        FatalError("Please specify an envname for material \"%s\"", m->name.CStr());
    if (b.mapping != 0 && !m->texture) FatalError("No filename specified for \"%s\"", m->name.CStr());
    const sPolygonRoutine* routine = g_routineLookup ? g_routineLookup(b.mapping, b.shading, b.glenz) : nullptr;
    if (!routine) FatalError("The combination of mapping/shading/glenz for \"%s\" is unsupported", m->name.CStr());
    m->routine = routine;
    m->red = b.red;
    m->green = b.green;
    m->blue = b.blue;
}

}  // namespace

void SetRoutineLookup(RoutineLookup lookup) { g_routineLookup = lookup; }

void ReadMaterialFile(cMaterialList& materials, const char* baseName) {
    std::string fileName = std::string(baseName) + ".mtl";
    LineList lines = ReadLineFile(fileName.c_str(), true);
    bool inBlock = false;
    sBlock block;
    for (String line = lines.FirstLine(); !(line == kEndMarker); line = lines.NextLine()) {
        if (line == "material {") inBlock = true;
        if (!inBlock) continue;
        WordList words(line);
        String key = words.Word(0);
        String value = words.Word(1);
        // Keywords before a block's "name" line have no material to act on
        // in the first block; they are ignored there.
        if (key == "name") {
            block = sBlock();
            block.material = materials.FindByName(value);
            if (!block.material)
                FatalError("material %s in %s : doesn't exist in scene: %s.ooz", value.CStr(), fileName.c_str(),
                           baseName);
        } else if (key == "red" || key == "green" || key == "blue") {
            const float component = DecimalFloat(value);
            (key == "red" ? block.red : key == "green" ? block.green : block.blue) = component;
            // Kept as written (the flat fills keep the low bits of what
            // overflows a byte), but said in the log: 0..1 is what shows.
            if (!(component >= 0.0f && component <= 1.0f))
                Log("%s: colour %s %s is outside 0..1", fileName.c_str(), key.CStr(), value.CStr());
        } else if (key == "mapping") {
            if (int kind = KindOf(value, "tpel")) block.mapping = kind;
            if (value == "l" && block.material) block.material->flags |= kMaterialTwoSided;
        } else if (key == "shading") {
            if (int kind = KindOf(value, "fdrgemlb")) block.shading = kind;
        } else if (key == "glenz") {
            if (int kind = KindOf(value, "hda")) block.glenz = kind;
            if (block.material) block.material->flags |= kMaterialTwoSided;
        } else if (key == "}") {
            if (block.material) FinishMaterial(block);
        }
        if (line == "} }") inBlock = false;
    }
}
