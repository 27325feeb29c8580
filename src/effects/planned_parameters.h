// Parameters of the effects not written yet, so that scripts using their
// keywords read and the values are there when the effects arrive. Each
// namespace moves into its effect's folder (header and parameter table)
// when that effect is written. Marked ones are also written by their effect.
#pragma once

#include <span>

#include "effects/effect.h"

namespace title {
inline float rotX = 0.0f, rotY = 0.0f, rotZ = 1.0f, drie = 0.0f, ms = 0.0f, lines = 0.0f;
inline float logo = 0.0f;  // also written by the effect
inline float speed = 1.0f;
}  // namespace title
namespace credits {
inline float number = 0.0f;  // also written by the effect
}  // namespace credits
namespace theend {
inline float wipe = 0.0f;
}  // namespace theend

std::span<const sParameter> PlannedParameters();
