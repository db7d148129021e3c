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
        list->push(Dynamic(newDynArray({Dynamic(time), Dynamic(newDynArray({Dynamic(newDynArray({e[0], e[1], e[2]}))}))})));
    song.set("events", Dynamic(list));
    return song;
}

std::vector<double> timesOf(const Ref<PlayState>& ps, const std::string& name) {
    std::vector<double> out;
    for (const Dynamic& e : ps->eventNotes->items)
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
    Ref<PlayState> ps = start(withEvents(chart("tutorial"),
                                         {{"Set GF Speed", "2", ""}, {"Kill Henchmen", "", ""}, {"Hey!", "bf", "1"}},
                                         3000));
    EXPECT_EQ(timesOf(ps, "Set GF Speed"), std::vector<double>{2500});
    EXPECT_EQ(timesOf(ps, "Kill Henchmen"), std::vector<double>{2720}) << "0 keeps the built-in 280 ms";
    EXPECT_EQ(timesOf(ps, "Hey!"), std::vector<double>{3000});

    ps->songSpeedType = "constant";
    ps->triggerEventNote("Change Scroll Speed", "2", "");
    ps->songSpeedType = "multiplicative";
    ps->triggerEventNote("Change Scroll Speed", "1", "");
    ps->triggerEventNote("My Own Event", "a", "b");
    Ref<JivvinLua> host = ps->luaArray->at(0).asRef<JivvinLua>();
    EXPECT_EQ(host->call("firedList", newDynArray()).asString(), "Change Scroll Speed|1|;My Own Event|a|b");
}

}  // namespace
