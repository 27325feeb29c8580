// Parameters of the effects not written yet, so that scripts using their
// keywords read and the values are there when the effects arrive. Each
// namespace moves into its effect's folder (header and parameter table)
// when that effect is written. Marked ones are also written by their effect.
#pragma once

#include <span>

#include "effects/effect.h"

namespace theend {
inline float wipe = 0.0f;
}  // namespace theend

std::span<const sParameter> PlannedParameters();
