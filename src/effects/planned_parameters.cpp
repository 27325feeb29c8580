// The parameter table of the effects not written yet.
#include "effects/planned_parameters.h"

namespace {

// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kPlanned[] = {
    {"THEENDWIPE", &theend::wipe, theend::wipe},
};

}  // namespace

std::span<const sParameter> PlannedParameters() { return kPlanned; }
