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
    {"KNOTBLACK", &knot::black, knot::black},
    {"COLUMNCAMERA", &column::camera, column::camera},
    {"COLUMNFRAME", &column::frame, column::frame},
    {"COLUMNSPEED", &column::speed, column::speed},
    {"BLOBTORUSXSPEED", &blobtorus::xSpeed, blobtorus::xSpeed},
    {"BLOBTORUSYSPEED", &blobtorus::ySpeed, blobtorus::ySpeed},
    {"BLOBTORUSZSPEED", &blobtorus::zSpeed, blobtorus::zSpeed},
    {"BLOBTORUSSPEED", &blobtorus::speed, blobtorus::speed},
    {"CIRCLESPEED", &circle::speed, circle::speed},
    {"CIRCLERESET", &circle::reset, circle::reset},
    {"PIJLENSPEED", &pijlen::speed, pijlen::speed},
    {"CREDITNR", &credits::number, credits::number},
    {"CAMERASLEFT", &cameras::left, cameras::left},
    {"CAMERASRIGHT", &cameras::right, cameras::right},
    {"CAMERASMIDDEN", &cameras::midden, cameras::midden},
    {"BALLXSPEED", &ball::xSpeed, ball::xSpeed},
    {"BALLYSPEED", &ball::ySpeed, ball::ySpeed},
    {"BALLZSPEED", &ball::zSpeed, ball::zSpeed},
    {"BALLWIREFRAME", &ball::wireframe, ball::wireframe},
    {"THEENDWIPE", &theend::wipe, theend::wipe},
    {"KWALLENCAMERA", &kwallen::camera, kwallen::camera},
    {"KWALLENRESET", &kwallen::reset, kwallen::reset},
    {"KWALLENSTART", &kwallen::start, kwallen::start},
    {"WALLSTEPS", &wall::steps, wall::steps},
};

}  // namespace

std::span<const sParameter> PlannedParameters() { return kPlanned; }
