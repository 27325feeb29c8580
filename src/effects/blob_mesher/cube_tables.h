// Marching-cubes case tables. Corners of a cube: 0 = (x, y+1, z),
// 1 = (x+1, y+1, z), 2 = (x+1, y+1, z+1), 3 = (x, y+1, z+1), 4 = (x, y, z),
// 5 = (x+1, y, z), 6 = (x+1, y, z+1), 7 = (x, y, z+1); the case index has
// bit i set when corner i is inside (its value below 0). Edges:
// 0 = 0-1, 1 = 1-2, 2 = 2-3, 3 = 3-0, 4 = 4-5, 5 = 5-6, 6 = 6-7, 7 = 7-4,
// 8 = 0-4, 9 = 1-5, 10 = 2-6, 11 = 3-7.
#pragma once

#include <cstdint>

// The edges of case i the surface crosses, bit e for edge e.
extern const uint16_t kCubeEdges[256];
// The triangles of case i, three edge numbers each, ended by 255.
extern const uint8_t kCubeTriangles[256][16];
// The two corners of each edge.
inline constexpr uint8_t kCubeEdgeCorners[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                                    {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
