// A script cannot empty a member the play state's frame walks.
#include "LuaFixture.h"

TEST_F(LuaTest, EmptyingAPlayStateMemberIsUndoneAndTheSongGoesOn) {
    Ref<PlayState> p = game();
    auto h = script("mods/empty.lua", R"(
        function onCreate() luaDebugMode = true end
        function run(code) return assert(loadstring(code))() end
    )");
    auto run = [&](const std::string& code) { return h->call("run", newDynArray({code})); };
    for (const char* code : {"setProperty('notes', nil)", "setProperty('strumLineNotes', 5)",
                             "setProperty('boyfriend', 'bf')", "setProperty('camHUD', nil)"}) {
        SCOPED_TRACE(code);
        run(code);
    }
    EXPECT_TRUE(p->lanes.notes);
    EXPECT_TRUE(p->lanes.strumLineNotes);
    EXPECT_TRUE(p->singers.boyfriend);
    EXPECT_TRUE(p->cams.camHUD);
    step(120);  // the frame walks them
    // Plain values still change as asked.
    run("setProperty('songScore', 40)");
    EXPECT_EQ(p->score.songScore, 40);
}
