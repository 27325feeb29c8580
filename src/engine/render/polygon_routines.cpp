// The polygon routine records and the combination table.
#include "engine/render/polygon_routines.h"

#include "engine/render/polygon_fills_p.h"
#include "engine/scene/material_file.h"

// Indexed by ePolygonRoutine, so the rows must stay in the enum's order. kind and fillName are
// descriptive text, and draw is the function that is called.
sPolygonRoutine g_polygonRoutines[kPolygonRoutineCount] = {
    {"wireframe", "DrawLine", DrawWireframe},
    {"flat unlit", "FillFlatAdd", DrawFlatUnlit},
    {"flat lit", "FillFlat", DrawFlatLit},
    {"flat lit", "FillFlatHalf", DrawFlatLitHalf},
    {"environment, perspective", "FillPerspective", DrawEnvironmentPerspective},
    {"environment, affine", "FillAffineAdd", DrawEnvironmentAffineAdd},
    {"texture and environment", "FillDualAdd", DrawDualAdd},
    {"texture and environment", "FillDualAddHalf", DrawDualAddHalf},
    {"texture and environment", "FillDualMultiply", DrawDualMultiply},
    {"texture, perspective", "FillPerspective", DrawTexturePerspective},
    {"texture, perspective", "FillPerspectiveHalf", DrawTexturePerspectiveHalf},
    {"texture, perspective", "FillPerspectiveAdd", DrawTexturePerspectiveAdd},
    {"environment, affine", "FillAffineHalf", DrawEnvironmentAffineHalf},
};

namespace {

// Indexed [mapping][shading][glenz]. Of its 5 x 9 x 4 = 180 slots, the 15 combinations
// FillRoutineTable lists are set, and the rest stay null.
const sPolygonRoutine* g_routineTable[kMappingKinds][kShadingKinds][kGlenzKinds] = {};

}  // namespace

void FillRoutineTable() {
    // mapping: 0 none, 1 t, 2 p, 3 e; shading: 0 none, 1 f, 5 e, 6 m;
    // glenz: 0 none, 1 h, 2 d.
    struct sEntry {
        int mapping, shading, glenz;
        ePolygonRoutine routine;
    };
    static const sEntry kEntries[] = {
        {0, 0, 0, kWireframe},
        {0, 0, 2, kFlatUnlit},
        {0, 1, 0, kFlatLit},
        {0, 1, 1, kFlatLitHalf},
        {0, 5, 0, kEnvironmentPerspective},
        {0, 5, 1, kEnvironmentAffineAdd},
        {1, 5, 0, kDualAdd},
        {1, 5, 1, kDualAddHalf},
        {1, 6, 0, kDualMultiply},
        {2, 0, 0, kTexturePerspective},
        {2, 0, 1, kTexturePerspectiveHalf},
        {2, 0, 2, kTexturePerspectiveAdd},
        {2, 5, 2, kEnvironmentAffineHalf},
        // Mapping "e" reuses the environment routines of shading "e".
        {3, 0, 0, kEnvironmentPerspective},
        {3, 0, 2, kEnvironmentAffineAdd},
    };
    // The loop does not check bounds, and every listed kind lies inside them (mapping up to 3,
    // shading up to 6, glenz up to 2). A combination listed twice would keep its last routine.
    for (const sEntry& e : kEntries) g_routineTable[e.mapping][e.shading][e.glenz] = &g_polygonRoutines[e.routine];
    // The lookup is handed to the material file reader only after every entry is in place.
    SetRoutineLookup(RoutineFor);
}

// For example, (2, 0, 1) gives the half-transparent perspective texture routine. (1, 0, 0) gives
// nullptr because that combination is not listed, and (5, 0, 0) gives nullptr through the range
// check.
const sPolygonRoutine* RoutineFor(int mapping, int shading, int glenz) {
    if (mapping < 0 || mapping >= kMappingKinds || shading < 0 || shading >= kShadingKinds || glenz < 0 ||
        glenz >= kGlenzKinds)
        return nullptr;
    return g_routineTable[mapping][shading][glenz];
}
