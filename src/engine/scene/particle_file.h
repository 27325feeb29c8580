// The particle file (base name + ".ini"): the scene's frame rate, fog and
// ambient colour, lens flares for light nodes, and particle emitters.
//
//   fps 25
//   fog 0.5
//   ambient 0.1 0.1 0.2
//   light {
//     name omni01
//     filename flare.jpg
//     secondary ring.jpg 0.5 0.5 1 1 noscale
//     size 40
//     nohide
//     dynamic
//     intensity 80
//     color 1 0.8 0.6
//   }
//   emitter {
//     name dummy01
//     filename spark.jpg
//     size 16
//     density 2       ; particles per frame
//     life 150        ; frames
//     speed 1 2 1
//     gravity 0 -0.1 0
//   }
#pragma once

class cScene;

// A scene whose emitters would have more particles than this in all is
// refused as malformed: each particle is a light of its own (about 1.4 KB),
// so this bounds what one file can make the program take (about 45 MB);
// designed scenes use a few hundred per emitter.
constexpr unsigned kMaxParticlesPerScene = 1u << 15;

void ReadParticleFile(cScene& scene, const char* baseName);
