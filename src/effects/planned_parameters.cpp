// The parameter table of the effects not written yet.
#include "effects/planned_parameters.h"

namespace {

// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kPlanned[] = {
    {"TITLEROTX", &title::rotX, title::rotX},
    {"TITLEROTY", &title::rotY, title::rotY},
    {"TITLEROTZ", &title::rotZ, title::rotZ},
    {"TITLEDRIE", &title::drie, title::drie},
    {"TITLEMS", &title::ms, title::ms},
    {"TITLELINES", &title::lines, title::lines},
    {"TITLELOGO", &title::logo, title::logo},
    {"TITLESPEED", &title::speed, title::speed},
    {"CREDITNR", &credits::number, credits::number},
    {"THEENDWIPE", &theend::wipe, theend::wipe},
};

}  // namespace

std::span<const sParameter> PlannedParameters() { return kPlanned; }
