// The material file (base name + ".mtl"): one block per material giving its
// colour and its mapping, shading and glenz kinds, which select its polygon
// routine. Unknown materials and unsupported combinations are fatal.
//
//   material {
//     name wall
//     mapping p          ; t p e l
//     shading e          ; f d r g e m l b
//     glenz h            ; h d a
//     red 1
//     green 0.5
//     blue 0
//   }
#pragma once

class cMaterialList;
struct sPolygonRoutine;

void ReadMaterialFile(cMaterialList& materials, const char* baseName);

// Which routine a combination of kinds selects is the renderer's to say: it
// owns the routine records and their table, and hands its lookup over here
// when it fills that table. Until then every combination is unsupported.
using RoutineLookup = const sPolygonRoutine* (*)(int mapping, int shading, int glenz);
void SetRoutineLookup(RoutineLookup lookup);
