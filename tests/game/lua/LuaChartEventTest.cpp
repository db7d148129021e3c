// Chart events as scripts see them: "eventEarlyTrigger" moves any event
// earlier (0 leaves the built-in rule), every event is handed on as
// "onEvent" with its values, except a scroll-speed change under the constant
// scroll type.
#include "LuaFixture.h"

#include "core/Anon.h"

namespace {

Dynamic withEvents(Dynamic song, std::initializer_list<std::array<const char*, 3>> events, double time) {
    auto list = newDynArray();
    for (const auto& e : events)
        list->push(
            Dynamic(newDynArray({Dynamic(time), Dynamic(newDynArray({Dynamic(newDynArray({e[0], e[1], e[2]}))}))})));
    song.set("events", Dynamic(list));
    return song;
}

std::vector<double> timesOf(const Ref<PlayState>& ps, const std::string& name) {
    std::vector<double> out;
    for (const Dynamic& e : ps->lanes.eventNotes->items)
        if (e.get("event").asString() == name) out.push_back(e.get("strumTime").asFloat());
    return out;
}

TEST_F(LuaTest, AScriptMovesEventsEarlierAndSeesEveryEventFire) {
    write("mods/scripts/events.lua",
          "fired = {}\n"
          "function eventEarlyTrigger(name)\n"
          "  if name == 'Set GF Speed' then return 500 end\n"
          "  return 0\n"
          "end\n"
          "function onEvent(name, v1, v2) fired[#fired + 1] = name .. '|' .. v1 .. '|' .. v2 end\n"
          "function firedList() return table.concat(fired, ';') end\n");
    Ref<PlayState> ps = start(withEvents(
        chart("tutorial"), {{"Set GF Speed", "2", ""}, {"Kill Henchmen", "", ""}, {"Hey!", "bf", "1"}}, 3000));
    EXPECT_EQ(timesOf(ps, "Set GF Speed"), std::vector<double>{2500});
    EXPECT_EQ(timesOf(ps, "Kill Henchmen"), std::vector<double>{2720}) << "0 keeps the built-in 280 ms";
    EXPECT_EQ(timesOf(ps, "Hey!"), std::vector<double>{3000});

    ps->songSpeedType = "constant";
    ps->triggerEventNote("Change Scroll Speed", "2", "");
    ps->songSpeedType = "multiplicative";
    ps->triggerEventNote("Change Scroll Speed", "1", "");
    ps->triggerEventNote("My Own Event", "a", "b");
    Ref<JivvinLua> host = ps->hub().luaArray->at(0);
    EXPECT_EQ(host->call("firedList", newDynArray()).asString(), "Change Scroll Speed|1|;My Own Event|a|b");
}

// The answer is read as a number: numeric text is a lead, and an answer that
// is no finite number leaves the built-in rule, so no event is queued at no
// time or fired while the play state is still being built.
TEST_F(LuaTest, AnEarlyTriggerAnswerIsReadAsAFiniteNumber) {
    write("mods/scripts/leads.lua",
          "local answers = {nan = 0/0, inf = math.huge, ninf = -math.huge, text = '150', lead = ' 40.5ms',\n"
          "                 word = 'soon', yes = true, zero = '0'}\n"
          "fired = ''\n"
          "function eventEarlyTrigger(name) return answers[name] end\n"
          "function onEvent(name) fired = fired .. name .. ';' end\n"
          "function firedList() return fired end\n");
    Ref<PlayState> ps = start(withEvents(chart("tutorial"),
                                         {{"nan", "", ""},
                                          {"inf", "", ""},
                                          {"ninf", "", ""},
                                          {"text", "", ""},
                                          {"lead", "", ""},
                                          {"word", "", ""},
                                          {"yes", "", ""},
                                          {"zero", "", ""}},
                                         3000));
    const std::pair<const char*, double> expected[] = {{"nan", 3000},  {"inf", 3000},    {"ninf", 3000},
                                                       {"text", 2850}, {"lead", 2959.5}, {"word", 3000},
                                                       {"yes", 3000},  {"zero", 3000}};
    for (const auto& [name, time] : expected) EXPECT_EQ(timesOf(ps, name), std::vector<double>{time}) << name;
    Ref<JivvinLua> host = ps->hub().luaArray->at(0);
    EXPECT_EQ(host->call("firedList", newDynArray()).asString(), "") << "nothing fires while the state is built";
}

// An event is still the head of the list while its scripts run, and it fires
// once however the scripts re-enter the check or change the list.
TEST_F(LuaTest, AFiringEventIsStillListedAndFiresOnce) {
    struct Case {
        const char* onHey;  // hscript run by "onEvent" for "Hey!"
        const char* fired;
    };
    const char* all = "Hey!@Hey!;Set GF Speed@Set GF Speed;Hey!@Hey!";
    const Case cases[] = {
        {"", all},
        {"game.checkEventNote();", all},                          // re-entered: fires nothing more
        {"game.eventNotes.shift();", all},                        // took itself off: the next one stays
        {"game.eventNotes.push(game.eventNotes.shift());", all},  // moved itself to the end
        {"game.eventNotes = [];", "Hey!@Hey!"},                   // dropped the rest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.onHey);
        write("mods/scripts/events.lua",
              std::string("fired = {}\n"
                          "function onEvent(name)\n"
                          "  fired[#fired + 1] = name .. '@' .. tostring(getProperty('eventNotes[0].event'))\n"
                          "  if name == 'Hey!' and #fired == 1 then runHaxeCode('") +
                  c.onHey +
                  "') end\n"
                  "end\n"
                  "function firedList() return table.concat(fired, ';') end\n");
        Ref<PlayState> ps = start(
            withEvents(chart("tutorial"), {{"Hey!", "", ""}, {"Set GF Speed", "2", ""}, {"Hey!", "", ""}}, 3000));
        ASSERT_EQ(ps->lanes.eventNotes->length(), 3);
        Conductor::songPosition = 5000;
        ps->checkEventNote();
        Ref<JivvinLua> host = ps->hub().luaArray->at(0);
        EXPECT_EQ(host->call("firedList", newDynArray()).asString(), c.fired);
        EXPECT_TRUE(ps->lanes.eventNotes->empty());
        ps->checkEventNote();
        EXPECT_EQ(host->call("firedList", newDynArray()).asString(), c.fired) << "nothing fires twice";
    }
}

}  // namespace
