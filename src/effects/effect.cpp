// The effects' context and parameter reset.
#include "effects/effect.h"

namespace {
// Default-constructed, so until SetEffectContext runs, the frame, the work buffer and the present
// hook are all null.
sEffectContext g_context;
}

void ResetParameters(std::span<const sParameter> parameters) {
    // Writes each start value through its parameter's pointer; an empty span changes nothing.
    for (const sParameter& p : parameters) *p.value = p.start;
}

void SetEffectContext(const sEffectContext& context) { g_context = context; }
const sEffectContext& EffectContext() { return g_context; }

void PresentNow(uint32_t* frame) {
    if (g_context.present) g_context.present(frame);
}
