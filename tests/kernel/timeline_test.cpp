/*
 * Tests the timeline: RegisterVariables binds each script keyword either to its own switch slot or
 * to an effect's parameter float and resets those floats to their start values; ReadScript turns
 * the load list, the start position and the demo lines into events closed by a sentinel;
 * ApplyDueEvents walks the events in file order up to a position. Read builds a timeline the way
 * the program does, registering before reading, because events are resolved through the keyword
 * table that registration fills.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <span>
#include <vector>
#include <string>

#include "base/services.h"
#include "effects/ball/ball.h"
#include "effects/effects.h"
#include "effects/overlay/overlay.h"
#include "effects/roto/roto.h"
#include "effects/tunnel/tunnel.h"
#include "kernel/parameters.h"
#include "kernel/timeline.h"
#include "test_util.h"

namespace {

// Registration must come first, since ReadScript looks each keyword up in fx; with true the lines
// come back lower-cased, which is why Tunnel, TUNNEL and tunnel all resolve below.
cTimeline Read(const std::string& script) {
    cTimeline t;
    t.RegisterVariables();
    LineList lines = LineList::FromBytes(
        std::span(reinterpret_cast<const uint8_t*>(script.data()), script.size()), true);
    t.ReadScript(lines);
    return t;
}

// Var values are the indices into both fx and switches.
int Slot(Var v) { return static_cast<int>(v); }

TEST(TimelineRegistration, KeywordsTakeTheirSlotsInOrder) {
    cTimeline t;
    t.RegisterVariables();
    // 93 keywords fill slots 0 to 92, and slot 93 past them is left empty with no target.
    EXPECT_EQ(kKeywordCount, 93);
    EXPECT_EQ(t.fx[0].keyword, "BLANK");
    EXPECT_EQ(t.fx[2].keyword, "TITLE");
    EXPECT_EQ(t.fx[8].keyword, "LISSA");
    EXPECT_EQ(t.fx[92].keyword, "PICTURE2");
    EXPECT_TRUE(t.fx[93].keyword.Empty());
    EXPECT_EQ(t.fx[93].target, nullptr);
    // Switches point at their own slot; parameters at their owner's float.
    for (Var v : {Var::BLANK, Var::TUNNEL, Var::EXIT, Var::FADETOBLACK, Var::PICTURE2, Var::LISSABACK})
        EXPECT_EQ(t.fx[Slot(v)].target, &t.switches[Slot(v)]) << KeywordName(Slot(v));
    // A parameter keyword points straight at the module's own float, so an event writes the
    // effect's variable with no copy in between.
    EXPECT_EQ(t.fx[Slot(Var::TUNNELFLASH)].target, &tunnel::flash);
    EXPECT_EQ(t.fx[Slot(Var::FADETIME)].target, &kernel_params::fadeTime);
    EXPECT_EQ(t.fx[Slot(Var::OVERLAYNR)].target, &overlay::number);
    // Every keyword outside the switch set is bound to some float of its own.
    for (int i = 0; i < kKeywordCount; ++i) {
        ASSERT_NE(t.fx[i].target, nullptr) << KeywordName(i);
        for (int j = 0; j < i; ++j) ASSERT_NE(t.fx[i].target, t.fx[j].target) << KeywordName(i);
    }
    EXPECT_EQ(roto::direction, 1.0f);
    EXPECT_FLOAT_EQ(tunnel::flash, 0.24f);
    EXPECT_EQ(ball::zSpeed, 0.3f);
}

// The parameter tables and the effect list name keywords by their spelling:
// a misspelt or doubly bound keyword would only show when the show starts.
TEST(TimelineRegistration, TablesNameEachKnownKeywordOnce) {
    std::set<std::string> bound;
    // bind fails when the name is not a known keyword (index below 0) or when insert finds it
    // already in the set.
    auto bind = [&](const char* keyword) {
        EXPECT_GE(KeywordIndex(keyword), 0) << keyword;
        EXPECT_TRUE(bound.insert(keyword).second) << keyword << " is bound twice";
    };
    std::vector<std::span<const sParameter>> tables{KernelParameters(), OverlayModule().parameters};
    for (const sEffectModule* m : EffectModules()) {
        bind(m->keyword);
        tables.push_back(m->parameters);
    }
    for (std::span<const sParameter> table : tables)
        for (const sParameter& p : table) bind(p.keyword);
    // Lowercase tunnel is not found, so the spelling in the tables must match case exactly.
    EXPECT_EQ(KeywordIndex("tunnel"), -1);  // the spelling is exact
}

TEST(TimelineRegistration, RegistrationRestoresStartValues) {
    // Spoil three values first, so the test sees registration put them back.
    tunnel::flash = 9.0f;
    roto::direction = -1.0f;
    kernel_params::fadeTime = 5.0f;
    cTimeline t;
    t.RegisterVariables();
    EXPECT_FLOAT_EQ(tunnel::flash, 0.24f);
    EXPECT_EQ(roto::direction, 1.0f);
    EXPECT_EQ(kernel_params::fadeTime, 1000.0f);
}

TEST(TimelineScript, ReadsLoadListStartAndEvents) {
    // Text before LOAD is skipped, the lines from LOAD up to START form the load list, the number
    // on the line after START is the start position, lines up to DEMO are skipped, and each later
    // line is position, keyword and value.
    cTimeline t = Read(
        "junk before\n"
        "LOAD\n"
        "tunnel.jpg\n"
        "start\n"
        "  1234 extra\n"
        "ignored\n"
        "demo\n"
        "100 Tunnel 1\n"
        "100 TUNNEL 1\n"
        "100 tunnel 1 ; comment\n"
        "200 tunnel\n"
        "300 tunnelflash 0.5 \n"
        "-5 exit 1\n");
    ASSERT_EQ(t.loadList.size(), 3u);
    EXPECT_EQ(t.loadList[0], "load");
    EXPECT_EQ(t.loadList[1], "tunnel.jpg");
    // The reader ends the load list with a "----" entry of its own.
    EXPECT_EQ(t.loadList[2], "----");
    // 1234 is 0x4d2, the hexadecimal form the log uses.
    EXPECT_EQ(t.startPosition, 1234);
    ASSERT_EQ(t.events.size(), 7u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(t.events[i].position, 100u);
        EXPECT_EQ(t.events[i].variable, Slot(Var::TUNNEL));
        EXPECT_EQ(t.events[i].value, 1.0f);
    }
    EXPECT_EQ(t.events[3].value, 0.0f);  // missing value
    EXPECT_EQ(t.events[4].variable, Slot(Var::TUNNELFLASH));
    EXPECT_EQ(t.events[4].value, 0.5f);  // trailing blank leaves the value third
    // -5 read as an unsigned position wraps to 2^32 - 5 = 0xFFFFFFFB.
    EXPECT_EQ(t.events[5].position, 0xFFFFFFFBu);
    // The seventh event is the sentinel added after the six script lines.
    EXPECT_EQ(t.events[6].position, kSentinelPosition);
    EXPECT_NE(LogText().find("starting pos:4d2"), std::string::npos);
}

TEST(TimelineScript, ScriptWithoutLoadLineHasNoEvents) {
    // With no LOAD line no demo line is read: the load list holds only "----" and the events only
    // the sentinel, as for an empty script.
    cTimeline t = Read("demo\n100 tunnel 1\n");
    ASSERT_EQ(t.loadList.size(), 1u);
    EXPECT_EQ(t.loadList[0], "----");
    ASSERT_EQ(t.events.size(), 1u);
    EXPECT_EQ(t.events[0].position, kSentinelPosition);
    EXPECT_EQ(Read("").events.size(), 1u);
}

TEST(TimelineScript, UnknownKeywordIsFatalAndNonNumbersReadAsZero) {
    // The unknown keyword is named in lower case; words where numbers belong read as 0.
    ExpectFatal([] { Read("load\ndemo\n100 Tunnle 1\n"); }, "Unknown effect: tunnle");
    cTimeline t = Read("load\ndemo\nsoon blank lots\n");
    EXPECT_EQ(t.events[0].position, 0u);
    EXPECT_EQ(t.events[0].value, 0.0f);
}

TEST(TimelineEvents, AppliedInFileOrderUpToThePosition) {
    cTimeline t = Read(
        "load\ndemo\n"
        "0 blank 1\n"
        "0 title 2\n"
        "500 tunnel 1\n"
        "100 roto 1\n"      // waits for the 500 line before it
        "500 tunnel -0\n"   // same variable, same frame: the later line wins
        "-1 exit 1\n"       // never due, and blocks everything after it
        "0 bars 1\n");
    // At 0 only the first two lines are due; the tunnel line at 500 stops the walk.
    t.ApplyDueEvents(0);
    EXPECT_EQ(t.Switch(Var::BLANK), 1.0f);
    EXPECT_EQ(t.Switch(Var::TITLE), 2.0f);
    EXPECT_EQ(t.Switch(Var::TUNNEL), 0.0f);
    // roto's line is due at 100, but applying stops at the first line not yet due, which is the
    // 500 line before it.
    t.ApplyDueEvents(499);
    EXPECT_FALSE(t.On(Var::ROTO));
    t.ApplyDueEvents(500);
    EXPECT_TRUE(t.On(Var::ROTO));
    // -0 is stored with its sign, yet counts as off.
    EXPECT_TRUE(std::signbit(t.Switch(Var::TUNNEL)));
    EXPECT_FALSE(t.On(Var::TUNNEL));
    // 0xFFFFFFFE is still below the -1 line's 0xFFFFFFFF, so that line and the bars after it stay
    // unapplied; cursor 5 is the index of the exit line.
    t.ApplyDueEvents(0xFFFFFFFEu);
    EXPECT_FALSE(t.On(Var::EXIT));
    EXPECT_FALSE(t.On(Var::BARS));
    EXPECT_EQ(t.cursor, 5u);
}

TEST(TimelineEvents, CursorNeverPassesTheSentinel) {
    cTimeline t = Read("load\ndemo\n10 blank 1\n");
    // With one script line the sentinel is at index 1; the cursor stops on it and stays there when
    // called again.
    t.ApplyDueEvents(0xFFFFFFFFu);  // past the sentinel's own position
    EXPECT_EQ(t.cursor, 1u);
    t.ApplyDueEvents(0xFFFFFFFFu);
    EXPECT_EQ(t.cursor, 1u);
}

TEST(Switches, OnlyPlusAndMinusZeroAreOff) {
    // Any value but +0 and -0 is on, including the smallest denormal and NaN.
    EXPECT_FALSE(SwitchOn(0.0f));
    EXPECT_FALSE(SwitchOn(-0.0f));
    EXPECT_TRUE(SwitchOn(-1.0f));
    EXPECT_TRUE(SwitchOn(1e-45f));
    EXPECT_TRUE(SwitchOn(std::nanf("")));
}

}  // namespace
