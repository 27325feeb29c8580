// Diagnostic output of cVector.
#include "engine/scene/vector.h"

#include <cstdio>

#include "base/services.h"

// Writes x, y and z to standard output, seven decimals each, two tabs apart, and ends the line.
void cVector::Print() const {
    std::printf("%.7f\t\t%.7f\t\t%.7f\n", static_cast<double>(x), static_cast<double>(y),
                static_cast<double>(z));
}

// The same format as Print, sent through Log with a "[Vector]" tag.
void cVector::LogValue() const {
    Log("   [Vector] %.7f\t\t%.7f\t\t%.7f\n", static_cast<double>(x), static_cast<double>(y),
        static_cast<double>(z));
}
