// What expression code and the class callbacks may not reach (core/ScriptReach.h):
// files outside mods/ and assets/, scripts run from a path, programs,
// addresses and sockets, the clipboard and the player's own saves. Each
// refusal is a red line of the calling script, and the game goes on.
#include "ClientPrefs.h"
#include "CoolUtil.h"
#include "Discord.h"
#include "Highscore.h"
#include "LuaFixture.h"
#include "editors/EditorLua.h"

#include "flixel/FlxG.h"
#include "flixel/util/FlxSave.h"
#include "host/FileDialogs.h"
#include "host/ScriptedFileDialogs.h"

namespace {

namespace fs = std::filesystem;

// haxe renames nil to "<nil>", so an expression that was refused can be recognised by value. try
// returns "ok:" plus the result on success, which lets one string carry either a value or an error
// message.
const char* kRunner = R"(
    function onCreate() luaDebugMode = true end
    function haxe(code)
        local r = runHaxeCode(code)
        if r == nil then return "<nil>" end
        return r
    end
    function lib(name, package) addHaxeLibrary(name, package) end
    function try(code)
        local ok, err = pcall(assert(loadstring(code)))
        if ok then return "ok:" .. tostring(err) end
        return tostring(err)
    end
)";

class LuaReachTest : public LuaTest {
protected:
    void SetUp() override {
        LuaTest::SetUp();
        // setBackend hands back the backend it replaces, which TearDown needs in order to restore
        // it.
        previousDialogs = host::FileDialogs::setBackend(dialogs);
        previousOpener = CoolUtil::linkOpener;
        // The lambda holds a pointer to this fixture, so it must be taken out again before the
        // fixture is destroyed.
        CoolUtil::linkOpener = [this](const std::string& link) { opened.push_back(link); };
        // Files a mod must not reach: beside the game's folders, not in them.
        fs::create_directories("outside");
        // Real assets are copied, so loading them would succeed if the path were let through; a
        // broken file could fail by itself and hide a missing refusal.
        fs::copy_file(JIVVIN_SOURCE_DIR "/assets/images/NOTE_assets.png", "outside/pic.png");
        fs::copy_file(JIVVIN_SOURCE_DIR "/assets/images/NOTE_assets.xml", "outside/atlas.xml");
        fs::copy_file(JIVVIN_SOURCE_DIR "/tests/data/audio/tone440_stereo.ogg", "outside/tone.ogg");
        fs::copy_file(JIVVIN_SOURCE_DIR "/assets/fonts/pixel.ttf", "outside/font.ttf");
        write("outside/manifest.json", R"({"name": "leak", "rootPath": "./", "assets": []})");
        write("outside/secret.txt", "secret\n");
        write("outside/video.mp4", "not a video");
        // If this script runs at all, it raises a message that a test can search for in the
        // traces.
        write("outside/run.lua", "error('the outside script ran')");
        fs::create_directories("mods/images");
        // The same picture inside mods/ shows that the location decides and not the content.
        fs::copy_file("outside/pic.png", "mods/images/pic.png");
    }
    void TearDown() override {
        // Discord is normally not running here; this covers the case where a script managed to
        // start it and the test failed.
        if (DiscordClient::isInitialized) DiscordClient::shutdown();
        CoolUtil::linkOpener = previousOpener;
        host::FileDialogs::setBackend(previousDialogs);
        LuaTest::TearDown();
    }

    Ref<JivvinLua> runner() {
        game();
        auto h = script("mods/scripts/reach.lua", kRunner);
        // Registers the classes that the expressions use by short name; an empty package means the
        // class is at the top level. Registering a class such as Clipboard is not refused, only
        // its use is. The first element spells out std::pair so that the type of the whole list
        // can be deduced.
        for (auto [name, package] : {std::pair{"CoolUtil", ""},
                                     {"Highscore", ""},
                                     {"DiscordClient", ""},
                                     {"Sound", "openfl.media"},
                                     {"AssetManifest", "openfl.utils"},
                                     {"FlxAtlasFrames", "flixel.graphics.frames"},
                                     {"Clipboard", "lime.system"},
                                     {"FlxSave", "flixel.util"},
                                     {"FlxText", "flixel.text"},
                                     {"FileReference", "openfl.net"},
                                     {"VideoPlayer", "video"}})
            h->call("lib", newDynArray({name, package}));
        return h;
    }
    static Dynamic haxe(const Ref<JivvinLua>& h, const std::string& code) {
        return h->call("haxe", newDynArray({code}));
    }
    // The placeholder makes a missing red line fail the text comparison, where at(0) on an empty
    // list would throw.
    std::string lastRed() const { return debugLines().empty() ? std::string("<none>") : debugLines().at(0); }

    std::shared_ptr<host::ScriptedFileDialogs> dialogs = std::make_shared<host::ScriptedFileDialogs>();
    std::shared_ptr<host::FileDialogBackend> previousDialogs;
    std::function<void(const std::string&)> previousOpener;
    std::vector<std::string> opened;
};

struct Refused {
    const char* code;   // gives a value (not nil) when the reach works
    const char* error;  // in the red line
};

}  // namespace

TEST_F(LuaReachTest, FilesOutsideTheContentFoldersCannotBeRead) {
    auto h = runner();
    // The absolute path depends on where the test runs, so that case is built by hand below the
    // table.
    std::string abs = fs::absolute("outside/pic.png").string();
    const std::string refused = "refused (scripts read files only under mods/ and assets/)";
    // The table covers the ways a path can come in: constructors, methods, a list element, a
    // property assignment, and either file of an image and atlas pair. Calls without a useful
    // result end in "; true", because a null result would become "<nil>" and look like a refusal.
    const Refused cases[] = {
        {"FlxG.bitmap.add('outside/pic.png') != null", "BitmapFrontEnd.add: file path \"outside/pic.png\" refused"},
        {"FlxG.bitmap.add('../reach/outside/pic.png') != null", "BitmapFrontEnd.add: file path"},
        {"new FlxSprite().loadGraphic('outside/pic.png').graphic != null", "flixel.FlxSprite.loadGraphic: file path"},
        {"new FlxSprite(0, 0, 'outside/pic.png').graphic != null", "new flixel.FlxSprite: file path"},
        {"new flixel.addons.ui.FlxUI9SliceSprite(0, 0, 'outside/pic.png', null, null) != null",
         "new flixel.addons.ui.FlxUI9SliceSprite: file path"},
        {"new flixel.addons.ui.FlxUICheckBox(0, 0, null, 'outside/pic.png') != null",
         "new flixel.addons.ui.FlxUICheckBox: file path"},
        {"new flixel.addons.ui.FlxUIButton().loadGraphicSlice9(['outside/pic.png'], 20, 20, null) == null",
         "FlxUITypedButton.loadGraphicSlice9: file path"},
        {"FlxAtlasFrames.fromSparrow('assets/images/NOTE_assets.png', 'outside/atlas.xml') != null",
         "FlxAtlasFrames.fromSparrow: file path \"outside/atlas.xml\""},
        {"FlxAtlasFrames.fromSparrow('outside/pic.png', 'assets/images/NOTE_assets.xml') != null",
         "FlxAtlasFrames.fromSparrow: file path \"outside/pic.png\""},
        {"FlxAtlasFrames.fromSpriteSheetPacker('assets/images/NOTE_assets.png', 'outside/atlas.xml') != null",
         "FlxAtlasFrames.fromSpriteSheetPacker: file path"},
        {"Sound.fromFile('outside/tone.ogg').length > 0", "openfl.media.Sound.fromFile: file path"},
        {"FlxG.sound.load('outside/tone.ogg').length > 0", "SoundFrontEnd.load: file path"},
        {"FlxG.sound.play('outside/tone.ogg').length > 0", "SoundFrontEnd.play: file path"},
        {"FlxG.sound.cache('outside/tone.ogg').length > 0", "SoundFrontEnd.cache: file path"},
        {"FlxG.sound.playMusic('outside/tone.ogg'); true", "SoundFrontEnd.playMusic: file path"},
        {"new flixel.sound.FlxSound().loadEmbedded('outside/tone.ogg').length > 0",
         "flixel.sound.FlxSound.loadEmbedded: file path"},
        {"AssetManifest.loadFromFile('outside/manifest.json').name", "AssetManifest.loadFromFile: file path"},
        {"var t = new FlxText(0, 0, 0, 'x'); t.font = 'outside/font.ttf'; t.font",
         "flixel.text.FlxText.font: file path"},
        {"new FlxText(0, 0, 0, 'x').setFormat('outside/font.ttf', 8).font", "flixel.text.FlxText.setFormat: file path"},
        {"CoolUtil.coolTextFile('outside/secret.txt').join(',')", "CoolUtil.coolTextFile: file path"},
        {"new VideoPlayer().playVideo('outside/video.mp4'); true", "video.VideoPlayer.playVideo: file path"},
    };
    for (const Refused& c : cases) {
        Dynamic got = haxe(h, c.code);
        EXPECT_EQ(got, Dynamic("<nil>")) << c.code;
        std::string line = lastRed();
        EXPECT_NE(line.find(c.error), std::string::npos) << c.code << "\n  red line: " << line;
        EXPECT_NE(line.find(refused), std::string::npos) << line;
        // The prefix names the script and the Lua function that ran the expression, so a modder
        // can find the line's origin.
        EXPECT_EQ(line.rfind("mods/scripts/reach.lua:haxe - hscript:", 0), 0u) << line;
    }
    EXPECT_EQ(haxe(h, "FlxG.bitmap.add('" + abs + "') != null"), Dynamic("<nil>"));
    EXPECT_NE(lastRed().find("file path \"" + abs + "\" refused"), std::string::npos) << lastRed();
    // The outside video file holds plain text, so a player that had opened it would have
    // complained; no such trace means that it was stopped earlier.
    EXPECT_EQ(tracesWith("the video cannot be played"), 0);
    // Content files load as before, and the script goes on after each refusal.
    EXPECT_EQ(haxe(h, "FlxG.bitmap.add('mods/images/pic.png') != null"), Dynamic(true));
    // The same call as in the refused cases, now with both files inside the content folders.
    EXPECT_EQ(haxe(h,
                   "FlxAtlasFrames.fromSparrow('assets/images/NOTE_assets.png', 'assets/images/NOTE_assets.xml') "
                   "!= null"),
              Dynamic(true));
    // The expected width is taken from the loaded bitmap, so the test does not depend on the
    // picture's size.
    EXPECT_EQ(haxe(h, "new FlxSprite(0, 0, 'mods/images/pic.png').width"), Dynamic(haxe(h,
                                                                                        "FlxG.bitmap.add('mods/"
                                                                                        "images/pic.png').width")));
    // The second argument may be the XML text itself. It must not be mistaken for a path and
    // refused.
    EXPECT_EQ(haxe(h, "FlxAtlasFrames.fromSparrow('mods/images/pic.png', '<TextureAtlas></TextureAtlas>') != null"),
              Dynamic(true));
}

TEST_F(LuaReachTest, ProgramsAddressesSocketsAndTheClipboardAreRefused) {
    auto h = runner();
    // The reason in brackets differs by kind: a script run from a path, an address or socket, the
    // clipboard, or a program.
    const Refused cases[] = {
        {"new editors.EditorLua('outside/run.lua') != null",
         "new editors.EditorLua is not available to scripts (it runs a script from a path)"},
        {"CoolUtil.browserLoad('example.com/?' + ClientPrefs.framerate); true",
         "CoolUtil.browserLoad is not available to scripts (it opens an address or a socket)"},
        {"DiscordClient.initialize(); true",
         "DiscordClient.initialize is not available to scripts (it opens an address or a socket)"},
        {"Clipboard.text = 'from a mod'; true",
         "lime.system.Clipboard.text is not available to scripts (it uses the system clipboard)"},
        {"Clipboard.text == null", "lime.system.Clipboard.text is not available to scripts"},
        {"new FileReference().save('data', 'x.txt'); true",
         "openfl.net.FileReference.save is not available to scripts (it starts a program)"},
        {"new FileReference().browse(); true", "openfl.net.FileReference.browse is not available to scripts"},
    };
    for (const Refused& c : cases) {
        Dynamic got = haxe(h, c.code);
        EXPECT_EQ(got, Dynamic("<nil>")) << c.code;
        EXPECT_NE(lastRed().find(c.error), std::string::npos) << c.code << "\n  red line: " << lastRed();
    }
    // The refusal has to come before the action, so besides the error texts the side effects are
    // checked: no outside script, opened link, Discord connection or dialog request.
    EXPECT_EQ(tracesWith("the outside script ran"), 0);
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(DiscordClient::isInitialized);
    EXPECT_TRUE(dialogs->requests.empty());
    // Plain Lua reaches the clipboard through the class callbacks: an ordinary
    // Lua error at the caller.
    const std::string clip = ": lime.system.Clipboard.text is not available to scripts (it uses the system clipboard)";
    for (const char* code : {"local t = getPropertyFromClass('lime.system.Clipboard', 'text') return t",
                             "setPropertyFromClass('lime.system.Clipboard', 'text', 'x')"}) {
        std::string err = h->call("try", newDynArray({code})).asString();
        EXPECT_EQ(err.rfind("[string \"", 0), 0u) << err;
        EXPECT_TRUE(err.ends_with("]:1" + clip)) << err;
    }
    // Uncaught, it is the red line of the function that raised it.
    auto clipHost = script(
        "mods/scripts/clip.lua",
        "function onCreate() luaDebugMode = true end\n"
        "function grab()\n  local t = getPropertyFromClass('lime.system.Clipboard', 'text')\n  return t\nend");
    // An uncaught error still gives the host a usable result, Function_Continue, so the song is
    // not halted by it.
    EXPECT_EQ(clipHost->call("grab", newDynArray()), JivvinLua::Function_Continue);
    // The call stands on the third line of clip.lua: onCreate takes the first and the head of grab
    // the second.
    EXPECT_EQ(lastRed(), "ERROR (grab): mods/scripts/clip.lua:3" + clip);
    // The class callbacks still read what scripts may read.
    EXPECT_EQ(h->call("try", newDynArray({"return getPropertyFromClass('ClientPrefs', 'downScroll')"})),
              Dynamic("ok:false"));
}

TEST_F(LuaReachTest, ThePlayersOwnSavesCannotBeBoundFlushedOrErased) {
    auto h = runner();
    FlxG::save->bind("jivvin", "marblefox77");
    FlxG::save->data.set("kept", Dynamic(7));
    // The save is written to disk first, so that erase would have something to destroy; without it
    // the checks below would mean little.
    ASSERT_TRUE(FlxG::save->flush());
    Highscore::setScore(Highscore::formatSong("tutorial", 1), 500);
    std::string controls = FlxSave::saveRoot() + "/marblefox77/controls_v2.sav";
    // Deleting the file beforehand means that it can exist at the end only if one of the refused
    // calls wrote it.
    fs::remove(controls);
    // Kept so that replacing FlxG.save with another object can be noticed by comparing references.
    Ref<FlxSave> before = FlxG::save;
    // The cases go at the player's data from several sides: methods on the live save, replacing
    // the object, binding a new save to the same folder, and the game's own functions that write.
    // One bind spells the folder with other capitals and with blanks around it, so the comparison
    // must ignore both.
    const Refused cases[] = {
        {"FlxG.save.erase()", "flixel.util.FlxSave.erase is not available to scripts (it binds, flushes or erases"},
        {"FlxG.save.flush()", "flixel.util.FlxSave.flush is not available to scripts"},
        {"FlxG.save.close(); true", "flixel.util.FlxSave.close is not available to scripts"},
        {"FlxG.save.destroy(); true", "flixel.util.FlxSave.destroy is not available to scripts"},
        {"FlxG.save.bind('mine', 'mymod')", "flixel.util.FlxSave.bind is not available to scripts"},
        {"FlxG.save = new FlxSave(); true", "flixel.FlxG.save is not available to scripts"},
        {"new FlxSave().bind('jivvin', 'marblefox77')", "flixel.util.FlxSave.bind is not available to scripts"},
        {"new FlxSave().bind('controls_v2', ' MarbleFox77 ')", "flixel.util.FlxSave.bind is not available"},
        {"Highscore.resetSong('tutorial', 1); true", "Highscore.resetSong is not available to scripts"},
        {"Highscore.saveScore('tutorial', 900, 1); true", "Highscore.saveScore is not available to scripts"},
        {"Highscore.setScore('x', 1); true", "Highscore.setScore is not available to scripts"},
        {"ClientPrefs.saveSettings(); true", "ClientPrefs.saveSettings is not available to scripts"},
        {"ClientPrefs.loadPrefs(); true", "ClientPrefs.loadPrefs is not available to scripts"},
    };
    for (const Refused& c : cases) {
        Dynamic got = haxe(h, c.code);
        EXPECT_EQ(got, Dynamic("<nil>")) << c.code;
        EXPECT_NE(lastRed().find(c.error), std::string::npos) << c.code << "\n  red line: " << lastRed();
    }
    // The refused calls must have changed nothing: same object, still bound, with the stored value
    // and the score of 500 intact.
    EXPECT_EQ(FlxG::save, before);
    EXPECT_TRUE(FlxG::save->isBound());
    EXPECT_EQ(FlxG::save->data.get("kept"), Dynamic(7));
    EXPECT_EQ(Highscore::getScore("tutorial", 1), 500);
    EXPECT_FALSE(fs::exists(controls));
    // Reading the player's save is fine; so is a save of the mod's own.
    EXPECT_EQ(haxe(h, "FlxG.save.data.kept"), Dynamic(7));
    // flush is refused on the player's save but works here, so the check depends on the folder a
    // save is bound to and not on the method alone.
    EXPECT_EQ(haxe(h, "var s = new FlxSave(); s.bind('slot', 'mymod') && s.flush()"), Dynamic(true));
    EXPECT_TRUE(fs::exists(FlxSave::saveRoot() + "/mymod/slot.sav"));
    // A Lua save slot is a save like any other: it cannot be bound to the player's folder either.
    h->call("try", newDynArray({"initSaveData('mine', 'mymod')"}));
    // The slot was created by Lua and is reached from expression code through the game's map, a
    // second route to a save object that has to meet the same check.
    EXPECT_EQ(haxe(h, "game.modchartSaves.get('mine').bind('jivvin', 'marblefox77')"), Dynamic("<nil>"));
    EXPECT_NE(lastRed().find("flixel.util.FlxSave.bind is not available"), std::string::npos) << lastRed();
}

TEST_F(LuaReachTest, ResultsReadOnlyTheValuesOnTheStack) {
    auto h = runner();
    // Below the callback's arguments lie the calling function's locals.
    write("mods/scripts/peek.lua", R"(
        function peek(code)
            local secret = "hunter2"
            return runHaxeCode(code) .. ":" .. secret
        end
    )");
    auto p = make<JivvinLua>("mods/scripts/peek.lua");
    // Expression code finds the host by walking game.luaArray, so a host made by hand has to be
    // added to it.
    PlayState::instance->hub().luaArray->push(p);
    // The first loop probes -1 to -59, as 1...60 leaves out 60, and the second tries indices that
    // are zero, beyond the top or far below the stack. Any value or permission that comes back is
    // recorded in got together with its index.
    std::string code =
        "var h = null; for (x in game.luaArray) if (x.scriptName == 'mods/scripts/peek.lua') h = x;"
        "var got = []; for (i in 1...60) { var v = h.getResult(h.lua, -i); if (v != null) got.push(v); "
        "if (h.resultIsAllowed(h.lua, -i)) got.push('allowed' + i); }"
        "for (i in [0, 2, 3, 100, -10000, -10002, -10003]) { if (h.getResult(h.lua, i) != null || "
        "h.resultIsAllowed(h.lua, i)) got.push('at' + i); }"
        "got.join(',')";
    Dynamic got = p->call("peek", newDynArray({code}));
    // Only the code itself sits on the stack (index 1, -1).
    ASSERT_TRUE(got.isString()) << got.toString() << " " << lastRed();
    // Only i = 1 yields anything: index -1 returns the code string itself and is allowed, which
    // gives the code followed by ",allowed1". peek then appends ":hunter2".
    EXPECT_EQ(got.str(), code + ",allowed1:hunter2");
}

// A state belongs to its one host: another host cannot take it, so stopping
// that host leaves the state open.
TEST_F(LuaReachTest, AHostKeepsItsOwnState) {
    auto h = runner();
    write("mods/scripts/other.lua", "function answer() return 'yes' end");
    auto other = make<JivvinLua>("mods/scripts/other.lua");
    Ref<EditorLua> editor = make<EditorLua>("mods/scripts/other.lua");
    // Tries to hand the state of other to the editor host by setting the field dynamically, as
    // expression code could.
    Dynamic(editor).set("lua", Dynamic(other->lua));
    // stop closes the state that the editor holds. If the assignment had taken effect, that would
    // be the state of other, and the next call would use a closed one.
    editor->stop();
    editor = nullptr;
    EXPECT_EQ(other->call("answer", newDynArray()), Dynamic("yes"));
    // The same attempt between two ordinary hosts. h has no answer function, so "yes" shows that
    // other still runs on its own state.
    Dynamic(other).set("lua", Dynamic(h->lua));
    EXPECT_EQ(other->call("answer", newDynArray()), Dynamic("yes"));
    // The host whose state was offered must be unharmed as well, so it evaluates one more
    // expression.
    EXPECT_EQ(h->call("haxe", newDynArray({std::string("1 + 1")})), Dynamic(2));
}
