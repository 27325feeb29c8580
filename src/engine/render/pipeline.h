// The per-frame pipeline between a scene and its polygon routines: every
// node that draws transforms and collects its faces into its materials'
// face lists, the lists are merged in material order and sorted by depth
// key, and the engine draws the sorted list.
#pragma once

#include <cstddef>

struct sRenderItem;
class c3dObject;
class cCamera;
class cScene;

// Draws the scene `camera` belongs to, as it stands after Animate, into its
// engine's render target: camera update, Setup, the sorted render list,
// drawing from far to near.
void RenderCamera(cCamera& camera);

// The transform and collect passes over the whole tree (particle systems
// right after their node), then the scene's render list: the materials'
// face lists in material-list order, sorted by key. The scene's camera must
// be set.
void BuildRenderList(cScene& scene);

// The mesh's transform pass: camera coordinates, projection and clip codes
// of the vertices of visible faces (each once), camera normals and
// environment coordinates of all; announces one face per visible face to
// its material.
void TransformMesh(c3dObject& mesh, const cCamera& camera);
// The mesh's collect pass: back-face rejection, clipping of faces that
// cross the view volume of the scene's camera and the depth keys; appends
// the faces to their materials' face lists.
void CollectMesh(c3dObject& mesh);

// Stable least-significant-digit radix sort on the 32-bit key: four passes
// of 8 bits ping-ponging between `items` and `scratch` (both `count` long),
// ending in `items`.
void SortRenderList(sRenderItem* items, size_t count, sRenderItem* scratch);
