// The line reader, the word splitter and the timeline script: the input is
// "script.txt"; its events are then applied over the whole show's time.
#include <span>

#include "fuzz_common.h"
#include "kernel/timeline.h"
#include "support/text.h"

namespace {
const bool g_ready = fuzz::SetUp();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Guarded([&] {
        LineList lines = LineList::FromBytes(std::span<const uint8_t>(data, size), true);
        cTimeline timeline;
        timeline.RegisterVariables();
        timeline.ReadScript(lines);
        for (uint32_t position = 0; position < 400000; position += 977) timeline.ApplyDueEvents(position);
        timeline.ApplyDueEvents(0xFFFFFFFFu);
    });
    return 0;
}
