#include "effects/pijlen/pijlen.h"

namespace {
// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kPijlenParameters[] = {
    {"PIJLENSPEED", &pijlen::speed, pijlen::speed},
};
}  // namespace

const sEffectModule kPijlenModule{"PIJLEN", ShowRunRoutines<cPijlenEffect>(), kPijlenParameters};
