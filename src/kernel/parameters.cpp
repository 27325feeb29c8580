// The kernel's parameter table.
#include "kernel/parameters.h"

namespace {

using namespace kernel_params;

// Start values are the variables' initial values (constant, so set before
// this table is built).
const sParameter kKernel[] = {
    {"SHOWMODULEPOS", &showModulePos, showModulePos},
    {"LISSAA", &lissaA, lissaA},
    {"LISSAB", &lissaB, lissaB},
    {"LISSAC", &lissaC, lissaC},
    {"LISSASPEED", &lissaSpeed, lissaSpeed},
    {"LISSASHOW", &lissaShow, lissaShow},
    {"LISSAERASE", &lissaErase, lissaErase},
    {"LISSAERASERESET", &lissaEraseReset, lissaEraseReset},
    {"LISSALINES", &lissaLines, lissaLines},
    {"FADETIME", &fadeTime, fadeTime},
};

}  // namespace

std::span<const sParameter> KernelParameters() { return kKernel; }
