// The rules of the callbacks beyond one call each: tags of tweens, timers and
// sounds across their completion events, zero-period timers, receptor tweens
// before the receptors exist, fully excluded random ranges, the confinement
// of file paths and save slots, and the messages of failing calls, after which
// the song goes on.
#include "LuaCallbackTable.h"

#include "GameOverSubstate.h"
#include "ModchartSprite.h"

#include "flixel/sound/FlxSound.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/util/FlxSave.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Runs 60 frames for a second plus 2 spare ones, so that something due exactly at the end has
// happened: 0.2 seconds become 12 + 2 = 14 frames.
void stepFor(double seconds) { LuaCallbackTest::step(static_cast<int>(seconds * 60) + 2); }

bool isFile(const std::string& path) { return fs::is_regular_file(path); }

}  // namespace

TEST_F(LuaCallbackTest, TweenTagsAcrossTheirCompletion) {
    begin();
    // The handler wraps the logging one that is already defined, so the event is still written
    // down. On the first end of 'loop' it starts a 5 second tween back to 0 under the same tag;
    // restarts keeps that from happening again. 'both' names a tween and a timer at once.
    run(R"(
        function onEvent() end
        makeLuaSprite('spr', nil, 0, 0)
        restarts = 0
        local logEvent = onTweenCompleted
        function onTweenCompleted(tag)
            logEvent(tag)
            if tag == 'loop' and restarts == 0 then
                restarts = 1
                doTweenX('loop', 'spr', 0, 5)
            end
        end
        doTweenX('loop', 'spr', 50, 0.1)
        doTweenAngle('both', 'spr', 90, 0.1)
        runTimer('both', 0.1)
    )");
    // Only the script's own entries (note hits add chart events to the log).
    run("function onEvent() end");
    stepFor(0.2);
    // Tweens and timers keep separate registries, so 'both' ends once in each. The timer entry
    // reads tag, loops asked for, loops left.
    EXPECT_EQ(eventLog(), "tween:loop,tween:both,timer:both:1:0");
    // The tween started from the event keeps the tag, so the tag cancels it.
    ASSERT_TRUE(play->hub().modchartTweens->exists("loop"));
    run("cancelTween('loop')");
    double stopped = play->hub().modchartSprites->get("spr")->x;
    EXPECT_LT(stopped, 50);
    // Longer than the 5 seconds of the second tween, which would have moved x and logged another
    // end had it survived the cancel.
    stepFor(5.2);
    EXPECT_EQ(eventLog(), "tween:loop,tween:both,timer:both:1:0");
    EXPECT_EQ(play->hub().modchartSprites->get("spr")->x, stopped);

    // The pause menu freezes script tweens and timers; leaving it resumes them.
    PlayerSettings::reset();
    PlayerSettings::init();
    // Waits for the song to start, for 600 frames at most, so that a start that never comes fails
    // the checks and does not hang the run.
    for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
    run("doTweenX('slow', 'spr', 150, 0.5) runTimer('late', 0.3)");
    stepFor(0.1);
    play->openPauseMenu();
    step();
    double x = play->hub().modchartSprites->get("spr")->x;
    EXPECT_FALSE(play->hub().modchartTweens->get("slow")->active);
    // Longer than the 0.5 and 0.3 seconds asked for, so both would be over if the pause did not
    // hold them.
    stepFor(1);
    EXPECT_EQ(play->hub().modchartSprites->get("spr")->x, x);
    EXPECT_FALSE(logged("timer:late:1:0"));
    play->subState->close();
    step();
    // The tween had run for a few frames before the pause, so 0.5 seconds more cover its rest.
    stepFor(0.5);
    EXPECT_EQ(play->hub().modchartSprites->get("spr")->x, 150);
    EXPECT_TRUE(logged("tween:slow"));
    EXPECT_TRUE(logged("timer:late:1:0"));
    PlayerSettings::reset();

    // Ease names: case and surrounding blanks do not matter, other spellings are linear.
    struct Ease {
        const char* name;
        EaseFn fn;
    };
    const Ease eases[] = {{"SineInOut", &FlxEase::sineInOut},
                          {" sineinout ", &FlxEase::sineInOut},
                          {"smoothstepout", &FlxEase::smoothStepOut},
                          {"SMOOTHERSTEPIN", &FlxEase::smootherStepIn},
                          {"sine-in-out", &FlxEase::linear},
                          {"sine", &FlxEase::linear},
                          {"", &FlxEase::linear}};
    for (const Ease& e : eases) EXPECT_EQ(host->getFlxEaseByString(e.name), e.fn) << e.name;
}

TEST_F(LuaCallbackTest, TimersLoopAndRestartFromTheirLastLoop) {
    begin();
    // 'r' runs once and starts itself anew from its own last loop; again allows that a single
    // time. 'zero' has no period and a loop count of 0, which means without end.
    run(R"(
        local logEvent = onTimerCompleted
        again = false
        function onTimerCompleted(tag, loops, left)
            logEvent(tag, loops, left)
            if tag == 'r' and left == 0 and not again then
                again = true
                runTimer('r', 0.05)
            end
        end
        runTimer('r', 0.05)
        runTimer('zero', 0, 0)
    )");
    // A period of 0 completes one loop a frame, for ever.
    step(5);
    // The loops left are the loops asked for minus those done, so an endless timer goes below
    // zero: 5 frames give 0 - 5 = -5, and -6 must not have come yet.
    EXPECT_TRUE(logged("timer:zero:0:-5")) << eventLog();
    EXPECT_FALSE(logged("timer:zero:0:-6"));
    run("cancelTimer('zero')");
    stepFor(0.1);
    // Restarted from its last loop, the timer is registered again and runs once more.
    EXPECT_NE(eventLog().find("timer:r:1:0"), std::string::npos);
    size_t first = eventLog().find("timer:r:1:0");
    // Searching from first + 1 demands a second entry, the one of the restarted run.
    EXPECT_NE(eventLog().find("timer:r:1:0", first + 1), std::string::npos) << eventLog();
    EXPECT_FALSE(play->hub().modchartTimers->exists("r"));
}

TEST_F(LuaCallbackTest, ReceptorTweensBeforeTheReceptorsExist) {
    // The countdown is held back, so no receptors are built.
    write("mods/scripts/hold.lua", "function onStartCountdown() return Function_Stop end");
    // hold.lua is written before begin so that it is loaded in time to stop the countdown.
    begin();
    ASSERT_EQ(play->lanes.strumLineNotes->members->length(), 0);
    // pcall turns the error into a value, so the text shows both the failed status and the
    // message.
    Dynamic r = run("local ok, err = pcall(noteTweenX, 'n', 0, 10, 1) return tostring(ok) .. ' ' .. tostring(err)");
    EXPECT_TRUE(r == "false C++ exception") << r.toString();
    EXPECT_FALSE(play->hub().modchartTweens->exists("n"));
    EXPECT_TRUE(debugLines().empty());
    // Once the countdown starts, the same call animates a receptor.
    play->hub().luaArray->shift();
    // hold.lua has been taken off the front of the script list, so its Function_Stop no longer
    // holds the countdown and the eight receptors get built.
    run("startCountdown()");
    ASSERT_EQ(play->lanes.strumLineNotes->members->length(), 8);
    EXPECT_TRUE(run("noteTweenX('n', 0, 10, 1) return true") == true);
    EXPECT_TRUE(play->hub().modchartTweens->exists("n"));
}

TEST_F(LuaCallbackTest, SoundsKeepTheirTagsAsTheirEndIsReported) {
    begin();
    // After each end the handler also logs whether the tag is still registered, which shows the
    // order of forgetting and reporting. The second 'short' replaces the first, and '...' loses
    // its dots and becomes the empty tag.
    run(R"(
        local logEvent = onSoundFinished
        function onSoundFinished(tag)
            logEvent(tag)
            events[#events + 1] = 'registered:' .. tostring(luaSoundExists(tag))
            if tag == 'again' and not replayed then
                replayed = true
                playSound('scrollMenu', 1, 'again')
            end
        end
        playSound('scrollMenu', 1, 'short')
        playSound('scrollMenu', 1, 'short')
        playSound('scrollMenu', 1, '...')
        playSound('scrollMenu', 1, 'again')
    )");
    stepFor(1);
    // The replaced one sent nothing; each end comes after its tag was forgotten;
    // a sound played from the event under the same tag is registered.
    EXPECT_EQ(eventLog(),
              "sound:short,registered:false,sound:,registered:false,sound:again,registered:false,"
              "sound:again,registered:false")
        << eventLog();

    // Fades: a fade-out to 0 keeps the sound playing and registered; cancelling a
    // fade keeps the volume where it is and the sound registered.
    run("playSound('train_passes', 1, 'long') soundFadeOut('long', 1, 0)");
    // About half of the 1 second fade; the bounds below are wide because the frames do not hit the
    // middle exactly.
    stepFor(0.5);
    Ref<FlxSound> s = play->hub().modchartSounds->get("long");
    ASSERT_TRUE(s);
    double halfway = s->volume;
    EXPECT_GT(halfway, 0.2);
    EXPECT_LT(halfway, 0.8);
    EXPECT_TRUE(run("soundFadeCancel('long') return luaSoundExists('long')") == true);
    // Together with the time before, this goes past the planned end of the fade, where an
    // uncancelled one would have reached 0.
    stepFor(0.6);
    EXPECT_EQ(s->volume, halfway);
    EXPECT_TRUE(s->get_playing());
    // A sound that was never faded: nothing changes.
    run("playSound('train_passes', 0.7, 'plain') soundFadeCancel('plain')");
    EXPECT_DOUBLE_EQ(play->hub().modchartSounds->get("plain")->volume, 0.7);
    // A fade-in starts a paused sound.
    run("pauseSound('plain') soundFadeIn('plain', 0.1, 0, 1)");
    EXPECT_TRUE(play->hub().modchartSounds->get("plain")->get_playing());
    // Moving a playing sound keeps it playing from there.
    run("setSoundTime('plain', 4000)");
    EXPECT_TRUE(play->hub().modchartSounds->get("plain")->get_playing());
    // Times are in milliseconds. The margin allows for playback that goes on between the two
    // calls.
    EXPECT_NEAR(play->hub().modchartSounds->get("plain")->get_time(), 4000, 50);
}

TEST_F(LuaCallbackTest, RandomRangesThatAreWhollyExcluded) {
    begin();
    // With nothing left to draw, the first bound comes back, also when the bounds are given in
    // reverse. Blanks in the exclusion list do not matter.
    EXPECT_TRUE(run("return getRandomInt(1, 3, '1, 2, 3')") == 1);
    EXPECT_TRUE(run("return getRandomInt(3, 1, '3,2,1')") == 3);
    EXPECT_TRUE(run("return getRandomInt(5, 5, '5')") == 5);
    EXPECT_TRUE(run("return getRandomFloat(2, 2, '2')") == 2);
    EXPECT_EQ(debugLines().size(), 4u);
    EXPECT_TRUE(shown("getRandomInt: every number from 1 to 3 is excluded"));
    EXPECT_TRUE(shown("getRandomFloat: every number from 2 to 2 is excluded"));
    // One value left is always drawn.
    EXPECT_TRUE(run("for i = 1, 20 do if getRandomInt(1, 3, '1,3') ~= 2 then return false end end return true") ==
                true);
}

TEST_F(LuaCallbackTest, FileCallbacksStayInsideTheContentFolders) {
    begin();
    // Files outside mods/: beside it, and behind a link inside it.
    write("secret.txt", "secret");
    write("outside/secret.txt", "secret");
    // The targets are absolute, since a relative one would be resolved from the folder of the link
    // and not from the working folder.
    fs::create_directory_symlink(fs::absolute("outside"), "mods/link");
    fs::create_symlink(fs::absolute("outside/secret.txt"), "mods/secret-link.txt");
    // This link dangles: a check that follows it finds nothing, while a save through it could
    // create the file outside.
    fs::create_symlink(fs::absolute("outside/missing.txt"), "mods/missing-link.txt");
    // A mod copy of a file that the base assets also have, needed for the deletions at the end.
    write("mods/data/tutorial/tutorial.json", "{}");
    // Remembered because the file may be there from elsewhere, and the test must not blame the
    // callback for it.
    bool tmpHadFile = isFile("/tmp/escape.txt");
    struct Case {
        std::string lua;
        Dynamic result;
    };
    // Covers steps upwards, absolute paths, a drive letter, a backslash and links, for writing,
    // reading, asking, deleting and listing. The four backslashes become two in Lua and one in the
    // path. A refused listing is an empty table, so # gives 0 where nil would raise an error.
    const Case cases[] = {
        {"return saveFile('../escape.txt', 'x')", false},
        {"return saveFile('a/../../escape.txt', 'x')", false},
        {"return saveFile('/tmp/escape.txt', 'x')", false},
        {"return saveFile('escape.txt', 'x', true)", false},
        {"return saveFile('C:/escape.txt', 'x')", false},
        {"return saveFile('..\\\\escape.txt', 'x')", false},
        {"return saveFile('link/escape.txt', 'x')", false},
        {"return getTextFromFile('../secret.txt') == nil", true},
        {"return getTextFromFile('/etc/hostname') == nil", true},
        {"return getTextFromFile('link/secret.txt') == nil", true},
        {"return checkFileExists('../secret.txt')", false},
        {"return checkFileExists('secret.txt', true)", false},
        {"return checkFileExists('/etc/hostname', true)", false},
        {"return deleteFile('../secret.txt')", false},
        {"return deleteFile('link/secret.txt')", false},
        {"return #directoryFileList('..')", 0},
        {"return #directoryFileList('/')", 0},
        {"return #directoryFileList('mods/../..')", 0},
        {"return #directoryFileList('source')", 0},
        {"return #directoryFileList('mods/link')", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        size_t before = debugLines().size();
        EXPECT_TRUE(run(c.lua) == c.result) << run(c.lua).toString();
        // Guards the access to entry 0, which holds the newest line.
        ASSERT_GT(debugLines().size(), before);
        EXPECT_NE(debugLines().at(0).find("refused: scripts"), std::string::npos) << debugLines().at(0);
    }
    // A link out answers as a missing file, whether its target exists or not.
    for (const char* name : {"link/secret.txt", "link", "secret-link.txt", "missing-link.txt"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(run(std::string("return checkFileExists('") + name + "')") == false);
    }
    EXPECT_TRUE(run("return checkFileExists('data/tutorial/tutorial.json')") == true);
    // The answers alone do not prove that nothing was written, so the disk is looked at too.
    EXPECT_FALSE(isFile("escape.txt"));
    EXPECT_FALSE(isFile("outside/escape.txt"));
    EXPECT_TRUE(tmpHadFile || !isFile("/tmp/escape.txt"));
    EXPECT_TRUE(isFile("secret.txt"));
    EXPECT_TRUE(isFile("outside/secret.txt"));

    // Shader sources and dialogue files behind a link read as missing too.
    write("outside/glow.frag", "void main() {}");
    write("outside/talk.json", R"({"dialogue": [{"text": "hi"}]})");
    // A link can only be created in a folder that exists; a folder that is already there is left
    // as it is.
    fs::create_directories("mods/shaders");
    fs::create_directories("mods/data/tutorial");
    fs::create_symlink(fs::absolute("outside/glow.frag"), "mods/shaders/evil.frag");
    fs::create_symlink(fs::absolute("outside/talk.json"), "mods/data/tutorial/talk.json");
    EXPECT_TRUE(run("return initLuaShader('evil')") == false);
    EXPECT_TRUE(run("return startDialogue('talk')") == false);
    EXPECT_TRUE(shown("Dialogue file not found"));

    // Base assets are read and listed, never deleted: a mod copy goes, the base one stays.
    EXPECT_TRUE(run("return #directoryFileList('assets/data') > 5") == true);
    // The first call removes the mod copy. The second finds just the base file and refuses, and
    // the third does so even with the extra argument.
    EXPECT_TRUE(run("return deleteFile('data/tutorial/tutorial.json')") == true);
    EXPECT_FALSE(isFile("mods/data/tutorial/tutorial.json"));
    EXPECT_TRUE(run("return deleteFile('data/tutorial/tutorial.json')") == false);
    EXPECT_TRUE(run("return deleteFile('data/tutorial/tutorial.json', true)") == false);
    EXPECT_TRUE(isFile("assets/data/tutorial/tutorial.json"));
    // The game goes on.
    step(3);
    EXPECT_EQ(FlxG::state.get(), play.get());
}

TEST_F(LuaCallbackTest, SaveSlotsStayInsideTheSaveFolder) {
    begin();
    const std::string saves = FlxSave::saveRoot();
    run("initSaveData('../../evil', '../../up') setDataFromSave('../../evil', 'v', 1) flushSaveData('../../evil')");
    // The steps upwards are dropped from both the folder and the slot name, which leaves up and
    // evil below the save folder.
    EXPECT_TRUE(isFile(saves + "/up/evil.sav"));
    EXPECT_FALSE(isFile(saves + "/../evil.sav"));
    EXPECT_FALSE(isFile(saves + "/../../evil.sav"));
    // The folder name puts 14 marks between the letters a to o. In Lua the doubled backslash
    // stands for one and the escaped quote for a plain quote; once the marks are stripped, the
    // bare row of letters remains.
    run(R"(initSaveData('x', "a~b%c&d\\e;f:g\"h'i,j<k>l?m#n/o") setDataFromSave('x', 'v', 2) flushSaveData('x'))");
    EXPECT_TRUE(isFile(saves + "/abcdefghijklmno/x.sav"));

    // The game's own saves cannot be opened from a script.
    auto own = make<FlxSave>();
    own->bind("jivvin", "marblefox77");
    own->data.set("kept", 1);
    // Has to be on disk before the scripts try, or the check at the end would prove nothing.
    ASSERT_TRUE(own->flush());
    // Spellings that come down to the game's own folder once case, blanks and dots are dealt with;
    // the refusal has to look at the cleaned name.
    for (const char* folder : {"marblefox77", " MarbleFox77 ", "marble..fox77"}) {
        SCOPED_TRACE(folder);
        run("initSaveData('jivvin', '" + std::string(folder) + "')");
        EXPECT_TRUE(shown("Save file jivvin refused: scripts cannot open the game's own saves"));
        EXPECT_TRUE(run("return getDataFromSave('jivvin', 'kept') == nil") == true);
        run("setDataFromSave('jivvin', 'kept', 2) flushSaveData('jivvin')");
        // Forgets the slot, so the next spelling is not answered by one left from this round.
        play->hub().modchartSaves->remove("jivvin");
    }
    // Bound again to read the stored value, which the scripts' attempts to set 2 must not have
    // reached.
    own->bind("jivvin", "marblefox77");
    EXPECT_EQ(own->data.get("kept").asInt(), 1);
}

TEST_F(LuaCallbackTest, FailingCallsShowTheirMessagesAndTheSongGoesOn) {
    begin();
    struct Case {
        const char* lua;
        const char* line;  // null: no line at all
    };
    // line is matched as a part of the newest message, so a text that ends in a changing reason
    // can be cut short, as with saveFile. 'boyfriend.scale' names a point and not something with a
    // hitbox, and gets the message of a missing object.
    const Case cases[] = {
        {"setObjectCamera('nope', 'hud')", "Object nope doesn't exist!"},
        {"setBlendMode('nope', 'add')", "Object nope doesn't exist!"},
        {"screenCenter('nope')", "Object nope doesn't exist!"},
        {"setGraphicSize('nope', 10)", "Couldnt find object: nope"},
        {"scaleObject('nope', 1, 1)", "Couldnt find object: nope"},
        {"updateHitbox('boyfriend.scale')", "Couldnt find object: boyfriend.scale"},
        {"isNoteChild(3, 4)", "3 or 4 is not a valid note ID"},
        {"doTweenX('t', 'nope', 1, 1)", "Couldnt find object: nope"},
        {"doTweenColor('t', 'nope.x', 'FF0000', 1)", "Couldnt find object: nope.x"},
        {"flushSaveData('never')", "Save file not initialized: never"},
        {"setDataFromSave('never', 'a', 1)", "Save file not initialized: never"},
        {"getDataFromSave('never', 'a')", "Save file not initialized: never"},
        {"saveFile('no/such/dir/x.txt', 'x')", "Error trying to save no/such/dir/x.txt: "},
        {"initLuaShader('nothing')", "Missing shader nothing .frag AND .vert files!"},
        {"setSpriteShader('boyfriend', 'nothing')", "Shader nothing is missing!"},
        {"startVideo('nothing')", "Video file not found: nothing"},
        {"startDialogue('nothing')", "Dialogue file not found"},
        {"getPropertyFromGroup('unspawnNotes', 999, 'alpha')", "Object #999 from group: unspawnNotes doesn't exist!"},
        {"startDialogue('broken')", "Your dialogue file is badly formatted!"},
        {"getObjectOrder('nope')", "Object nope doesn't exist!"},
        {"setLuaSpriteCamera('nope')", "Lua sprite with tag: nope doesn't exist!"},
        {"setPropertyLuaSprite('nope', 'x', 1)", "Lua sprite with tag: nope doesn't exist!"},
        // Wrong types and unknown tags elsewhere are silent.
        {"makeLuaSprite({}, 5, 'x', 'y') addLuaSprite(7) removeLuaSprite({})", nullptr},
        {"playSound({}, 'loud', {}) stopSound(1) setSoundVolume(nil, 'x')", nullptr},
        {"setTextSize('nope', 'big') setTextString(nil, {}) removeLuaText('nope')", nullptr},
        {"getRandomInt('a', 'b') getRandomFloat({}) getRandomBool('x')", nullptr},
        {"cancelTween('nope') cancelTimer('nope') runTimer({}, 'x', 'y')", nullptr},
        {"playAnim('nope', 'x') addAnimationByPrefix('nope', 'a', 'b') objectsOverlap('nope', 'boyfriend')", nullptr},
        {"keyboardPressed({}) gamepadPressed('x', {}) keyJustPressed(nil)", nullptr},
        {"characterDance('gf') setCharacterX('nobody', 'far') cameraShake({}, 'a', 'b')", nullptr},
    };
    // Has to be there before the loop runs startDialogue('broken'), which would otherwise be
    // answered as not found.
    write("mods/data/tutorial/broken.json", "{ not json");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lua);
        size_t before = debugLines().size();
        run(c.lua);
        if (c.line) {
            ASSERT_GT(debugLines().size(), before);
            EXPECT_NE(debugLines().at(0).find(c.line), std::string::npos) << debugLines().at(0);
        } else {
            EXPECT_EQ(debugLines().size(), before) << (debugLines().empty() ? "" : debugLines().at(0));
        }
    }
    // Errors inside callbacks end the calling function, never the game.
    EXPECT_TRUE(run("return select(2, pcall(callOnLuas))") ==
                "bad argument #1 to 'callOnLuas' (string expected, got nil)")
        << run("return select(2, pcall(callOnLuas))").toString();
    // An exception from the C++ side arrives in Lua as this fixed text, which pcall hands back as
    // its second result.
    EXPECT_TRUE(
        run("local ok, e = pcall(updateHitboxFromGroup, 'nothing', 0) return not ok and e == 'C++ exception'") == true);
    EXPECT_TRUE(run("local ok, e = pcall(debugPrint, 1, 2, 3, 4, 5, 6) return not ok and e == 'C++ exception'") ==
                true);
    // A chart that cannot be loaded leaves the song as it is.
    EXPECT_TRUE(run("loadSong('no-such-song') return true") == true);
    EXPECT_EQ(tracesWith("Could not load the chart of no-such-song"), 1);
    // The failed load must not have touched the running song: it still updates, and SONG is still
    // the old chart.
    EXPECT_TRUE(play->persistentUpdate);
    EXPECT_EQ(PlayState::SONG.get("song").asString(), "Tutorial");
    step(10);
    EXPECT_EQ(FlxG::state.get(), play.get());
    EXPECT_FALSE(play->flow.isDead);
}

TEST_F(LuaCallbackTest, ScriptSpritesAndTextsOnTheDeathScreen) {
    begin();
    for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
    // Made while the song still runs but not added yet, so that adding them later has to pick the
    // death screen.
    run("makeLuaSprite('behind') makeLuaSprite('front') makeLuaText('txt', 'x')");
    play->health = 0;
    step(3);
    ASSERT_TRUE(play->flow.isDead);
    Ref<GameOverSubstate> over = GameOverSubstate::instance;
    ASSERT_TRUE(over);
    run("addLuaSprite('behind') addLuaSprite('front', true) addLuaText('txt')");
    Ref<FlxSprite> behind = play->hub().modchartSprites->get("behind"),
                   front = play->hub().modchartSprites->get("front");
    // behind sits directly before the boyfriend of the death screen, so its index plus 1 is his.
    EXPECT_EQ(over->members->indexOf(behind) + 1, over->members->indexOf(over->boyfriend));
    EXPECT_EQ(over->members->items.back(), Ref<FlxBasic>(play->hub().modchartTexts->get("txt")));
    // front was added before the text, so it is the last but one: with 5 members it has index 3.
    EXPECT_EQ(over->members->indexOf(front) + 2, over->members->length());
    // Text setters still look for members of the play state.
    EXPECT_TRUE(run("return getTextString('botplayTxt') == 'BOTPLAY'") == true);
    run("removeLuaSprite('behind')");
    // Removal also works on the death screen's list, where the sprite was put.
    EXPECT_EQ(over->members->indexOf(behind), -1);
}

TEST_F(LuaCallbackTest, HostHelpersAndScriptObjectsAreReachableByName) {
    begin();
    Dynamic h(host);
    // Looks the names up at run time, so a helper renamed in C++ alone is noticed here. The
    // failure names the one that is missing.
    for (const char* name : {"initHaxeModule",
                             "getShader",
                             "initLuaShader",
                             "getGroupStuff",
                             "loadFrames",
                             "setGroupStuff",
                             "resetTextTag",
                             "resetSpriteTag",
                             "cancelTween",
                             "tweenShit",
                             "cancelTimer",
                             "getFlxEaseByString",
                             "blendModeFromString",
                             "cameraFromString",
                             "luaTrace",
                             "getErrorMessage",
                             "getResult",
                             "call",
                             "resultIsAllowed",
                             "isErrorAllowed",
                             "set",
                             "getBool",
                             "stop"})
        EXPECT_TRUE(h.get(name).isFunction()) << name;
    const ClassInfo* cls = Classes::find("JivvinLua");
    ASSERT_TRUE(cls);
    for (const char* name : {"isOfTypes", "setVarInArray", "getVarInArray", "getTextObject", "addAnimByIndices",
                             "getPropertyLoopThingWhatever", "getObjectDirectly", "getInstance"})
        EXPECT_TRUE(cls->getStatic(name).isFunction()) << name;

    // A few by name: an ease that a tween takes back, a camera, a blend mode, a tag reset.
    Dynamic ease = h.get("getFlxEaseByString").call(Args{Dynamic(" QuadIn ")});
    ASSERT_TRUE(ease.isFunction());
    // The returned value can be called like a function: quadIn of 0.5 is 0.5 * 0.5 = 0.25.
    EXPECT_DOUBLE_EQ(ease.call(Args{Dynamic(0.5)}).asFloat(), 0.25);
    EXPECT_TRUE(h.get("cameraFromString").call(Args{Dynamic("HUD")}) == Dynamic(play->cams.camHUD));
    EXPECT_EQ(h.get("blendModeFromString").call(Args{Dynamic(" Add ")}).toString(), "ADD");
    run("makeLuaSprite('s') addLuaSprite('s') makeLuaText('t', 'x') addLuaText('t')");
    // Held in a Ref so that the sprite outlives its registration and can still be searched for
    // after the reset.
    Ref<FlxSprite> s = play->hub().modchartSprites->get("s");
    EXPECT_TRUE(Dynamic(s).get("wasAdded") == true);
    EXPECT_TRUE(Dynamic(play->hub().modchartTexts->get("t")).get("wasAdded") == true);
    EXPECT_TRUE(Dynamic(s).get("animOffsets").isObject());
    h.get("resetSpriteTag").call(Args{Dynamic("s")});
    h.get("resetTextTag").call(Args{Dynamic("t")});
    EXPECT_FALSE(play->hub().modchartSprites->exists("s"));
    // The reset takes the sprite out of the play state's members as well as out of the registry.
    EXPECT_EQ(play->members->indexOf(s), -1);
    EXPECT_FALSE(play->hub().modchartTexts->exists("t"));
    EXPECT_TRUE(Classes::find("ModchartSprite") && Classes::find("ModchartText"));
}
