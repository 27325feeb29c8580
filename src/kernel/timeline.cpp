// Variable registration, script reading and event application.
#include "kernel/timeline.h"

#include <cstring>
#include <span>
#include <vector>

#include "base/services.h"
#include "effects/effects.h"
#include "kernel/parameters.h"
#include "resources/file.h"

namespace {

// Built from the same keyword macro as the Var enum, so entry i spells Var i and the two cannot
// drift apart.
const char* const kKeywordNames[] = {
#define HDRIFT_NAME_ENTRY(name) #name,
    HDRIFT_TIMELINE_KEYWORDS(HDRIFT_NAME_ENTRY)
#undef HDRIFT_NAME_ENTRY
};

// The parameter tables: the kernel's own, each effect's and the overlay's.
// Every keyword not bound here is a switch.
std::vector<std::span<const sParameter>> ParameterTables() {
    // The kernel table comes first, then each effect's, then the overlay's; if two tables bind one
    // keyword, RegisterVariables keeps the later binding and its start value.
    std::vector<std::span<const sParameter>> tables{KernelParameters()};
    for (const sEffectModule* m : EffectModules()) tables.push_back(m->parameters);
    tables.push_back(OverlayModule().parameters);
    return tables;
}

}  // namespace

bool SwitchOn(float value) {
    uint32_t bits;
    // Copying the bits lets the sign be masked off: -0.0f is 0x80000000 and masks to 0, so it is
    // off, while 1.0f is 0x3F800000 and is on.
    std::memcpy(&bits, &value, sizeof bits);
    return (bits & 0x7FFFFFFFu) != 0;
}

// Linear search with an exact, case-sensitive compare; a null name gives -1.
int KeywordIndex(const char* name) {
    if (!name) return -1;
    for (int i = 0; i < kKeywordCount; ++i)
        if (std::strcmp(kKeywordNames[i], name) == 0) return i;
    return -1;
}

const char* KeywordName(int index) {
    return index >= 0 && index < kKeywordCount ? kKeywordNames[index] : "";
}

void cTimeline::RegisterVariables() {
    switches.fill(0.0f);
    previous.fill(0.0f);
    // Resetting fx empties the keywords of unused slots, which FindVariable then skips.
    fx = {};
    for (int i = 0; i < kKeywordCount; ++i) {
        fx[i].keyword = kKeywordNames[i];
        // Each keyword first targets its own switch slot; the parameter loop below redirects
        // parameter keywords to their floats.
        fx[i].target = &switches[i];
    }
    // Parameters start from their start values; ROTODIRECTION's is 1.0,
    // which registration must set whatever ran before.
    for (std::span<const sParameter> table : ParameterTables()) {
        for (const sParameter& p : table) {
            const int i = KeywordIndex(p.keyword);
            // A table spelling must match the macro exactly, or startup stops here.
            if (i < 0) FatalError("Parameter bound to an unknown keyword: %s", p.keyword);
            fx[i].target = p.value;
            *p.value = p.start;
        }
    }
}

int cTimeline::FindVariable(const String& word) const {
    for (int i = 0; i < kVariableSlots; ++i)
        if (!fx[i].keyword.Empty() && fx[i].keyword.Lower() == word) return i;
    return -1;
}

void cTimeline::ReadScript(const char* fileName) {
    LineList lines = ReadLineFile(fileName, true);
    ReadScript(lines);
}

void cTimeline::ReadScript(LineList& lines) {
    // Clears all earlier script state so a second read starts fresh.
    loadList.clear();
    events.clear();
    cursor = 0;
    startPosition = 0;
    hasStartSection = false;

    String line = lines.FirstLine();
    Log("skipping crap");
    while (!(line == kEndMarker) && !(line == "load")) line = lines.NextLine();

    Log("loading loadlist");
    if (line == "load") {
        while (!(line == kEndMarker) && !(line == "demo") && !(line == "start")) {
            loadList.push_back(line);
            line = lines.NextLine();
        }
    }
    // Always appended, even with no load section, because the loading screen stops its loop at
    // this entry.
    loadList.emplace_back("----");

    if (line == "start") {
        hasStartSection = true;
        line = lines.NextLine();
        WordList words(line);
        Log("starting pos:%s", line.CStr());
        startPosition = DecimalInt(words.Word(0));
        Log("starting pos:%x", static_cast<unsigned>(startPosition));
    }

    while (!(line == kEndMarker) && !(line == "demo")) line = lines.NextLine();
    line = lines.NextLine();

    Log("loading playlist");
    while (!(line == kEndMarker)) {
        if (!line.Empty()) {
            WordList words(line);
            sEvent event;
            // For example, "1500 tunnel 1" gives position 1500, TUNNEL's slot index and the value
            // 1.0.
            event.position = static_cast<uint32_t>(DecimalInt(words.Word(0)));
            String keyword = words.Word(1);
            event.variable = FindVariable(keyword);
            if (event.variable < 0) FatalError("Unknown effect: %s", keyword.CStr());
            event.value = DecimalFloat(words.Word(2));
            events.push_back(event);
        }
        line = lines.NextLine();
    }
    // Events are not sorted: the scan stops at the first one not yet due, so an entry listed after
    // a later position waits until that one has been applied.
    events.push_back({kSentinelPosition, 0, 0.0f});
}

void cTimeline::ApplyDueEvents(uint32_t position) {
    // The sentinel's position is below a negative (huge unsigned) position,
    // so the cursor is also stopped explicitly at the last entry.
    while (cursor + 1 < events.size() && events[cursor].position <= position) {
        const sEvent& e = events[cursor];
        // A slot without a target is stepped over rather than written.
        if (float* target = fx[e.variable].target) *target = e.value;
        ++cursor;
    }
}
