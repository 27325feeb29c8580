#include "effects/circle/circle.h"

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kCircleParameters[] = {
    {"CIRCLESPEED", &circle::speed, circle::speed},
    {"CIRCLERESET", &circle::reset, circle::reset},
};
}  // namespace

const sEffectModule kCircleModule{"CIRCLE", ShowRunRoutines<cCircleEffect>(), kCircleParameters};
