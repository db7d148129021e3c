// The dialogue and portrait files and the portrait sprite.
#include "DialogueFixture.h"

#include "flixel/animation/FlxAnimationController.h"
#include "haxe/Json.h"

#include <cmath>
#include <set>

namespace {

Dynamic json(const std::string& text) { return Json::parse(text, "test"); }

// A portrait of the shipped bf atlas with offsets of its own.
const char* kOffsetPortrait = R"({
    "image": "bf_portrait", "dialogue_pos": "left", "position": [10], "scale": 1,
    "animations": [
        {"anim": "talk", "loop_name": "bf talk talk", "loop_offsets": [1, 2],
         "idle_name": "bf talk idle", "idle_offsets": [3, 4]},
        {"anim": "same", "loop_name": "bf sad idle", "loop_offsets": [5, 6],
         "idle_name": "bf sad idle", "idle_offsets": [7, 8]},
        {"anim": "noloop", "idle_name": "bf happy idle", "idle_offsets": [9, 9]}
    ]})";

// The mod files are written before any portrait is made, because the lookup happens in the
// constructor. Each row is checked twice, through portraitFile alone and through a whole
// character.
TEST_F(DialogueTest, PortraitFilesComeFromTheModsThenTheAssetsThenTheDefault) {
    game();
    write("mods/images/dialogue/modguy.json", kOffsetPortrait);
    write("mods/images/dialogue/dad.json", R"({"image": "bf_portrait", "position": [0, 0]})");
    struct Row {
        Dynamic name;
        const char* file;
        const char* curCharacter;
    };
    const Row rows[] = {
        {Dynamic(), "assets/images/dialogue/bf.json", "bf"},                        // no name: the default
        {Dynamic("gf"), "assets/images/dialogue/gf.json", "gf"},                    // shipped
        {Dynamic("modguy"), "mods/images/dialogue/modguy.json", "modguy"},          // only in the mods
        {Dynamic("dad"), "mods/images/dialogue/dad.json", "dad"},                   // the mod copy wins
        {Dynamic("nobody"), "assets/images/dialogue/bf.json", "nobody"},            // no file: the default's
        {Dynamic("../../etc/x"), "assets/images/dialogue/bf.json", "../../etc/x"},  // refused key
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name.asString());
        // The row without a name has no string to look up, so only the constructor is tried, which
        // fills in the default name itself.
        if (r.name.isString()) {
            EXPECT_EQ(DialogueCharacter::portraitFile(r.name.str()), r.file);
        }
        auto c = make<DialogueCharacter>(0, 0, r.name);
        // The name asked for is kept even when the default's file stands in: "nobody" stays
        // "nobody" while showing bf. Only a null name turns into "bf".
        EXPECT_EQ(c->curCharacter, r.curCharacter);
        EXPECT_EQ(c->jsonFile.get("image").asString(),
                  std::string(r.file).find("gf.json") != std::string::npos ? "gf_portrait" : "bf_portrait");
        EXPECT_TRUE(c->frames);
    }
    // The refused name is looked up by the direct portraitFile call and again by the constructor,
    // hence two traces.
    EXPECT_EQ(tracesWith("../../etc/x"), 2);  // the key check, once per lookup
}

TEST_F(DialogueTest, PortraitFilesWithMissingMembersStillMakeAPortrait) {
    game();
    write("mods/images/dialogue/bare.json", R"({"image": "no_such_atlas"})");
    auto c = make<DialogueCharacter>(0, 0, Dynamic("bare"));
    EXPECT_FALSE(c->frames);  // draws nothing
    EXPECT_EQ(c->dialogueAnimations->size(), 0);
    EXPECT_TRUE(c->antialiasing);
    EXPECT_FALSE(c->animationIsLoop());
    traces.clear();
    // A non-zero start makes the check meaningful: playAnim has to reset the offset to 0 when it
    // finds no expression, not just leave it alone.
    c->offset->set(5, 5);
    c->playAnim(Dynamic("x"));
    EXPECT_EQ(c->offset->x, 0);
    EXPECT_EQ(c->offset->y, 0);
    ASSERT_EQ(traces.size(), 1u);
    EXPECT_NE(traces[0].find("Offsets not found! Dialogue character is badly formatted, anim: x, loop anim"),
              std::string::npos)
        << traces[0];
    // The second argument asks for the idle pose, which changes the wording of the trace, and a
    // null name is printed as "null" instead of raising.
    c->playAnim(Dynamic(), true);
    EXPECT_NE(traces.back().find("anim: null, idle anim"), std::string::npos) << traces.back();

    // In a box: no scale keeps the image size, no position puts it at rest
    // on the left, no expressions type without an animation.
    write("mods/images/dialogue/plain.json", R"({"image": "bf_portrait", "no_antialiasing": true})");
    auto box = make<DialogueBoxKinet>(json(R"({"dialogue": [{"portrait": "plain", "text": "hi"}]})"));
    Ref<DialogueCharacter> p = box->arrayCharacters->at(0);
    EXPECT_FALSE(p->antialiasing);
    EXPECT_EQ(p->scale->x, 1);
    EXPECT_EQ(p->startingPos, DialogueBoxKinet::LEFT_CHAR_X);
    // The box sets the sprite offsetPos away from its rest, so x and startingPos differ until its
    // line slides it in.
    EXPECT_EQ(p->x, DialogueBoxKinet::LEFT_CHAR_X + box->offsetPos);
}

TEST_F(DialogueTest, APortraitsScaleSizesItInTheBox) {
    game();
    struct Row {
        const char* scale;
        double factor;  // of the image width: 0.7 x scale, or 1 when the file leaves it unset
    };
    // Each scale is a JSON fragment with its own leading comma, pasted after the position, so the
    // empty one leaves the member out. A scale of 0 counts as unset too. The last row makes even a
    // frame one pixel wide 7e9 wide, more than a 32-bit integer holds, so the size has to stay in
    // floating point.
    const Row rows[] = {{"", 1},
                        {R"(, "scale": 0)", 1},
                        {R"(, "scale": 1)", 0.7},
                        {R"(, "scale": 2)", 1.4},
                        {R"(, "scale": 1e10)", 7e9}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        // The same file is rewritten for every row, so each new box has to read it afresh; a
        // portrait kept from an earlier row would give the wrong size.
        write("mods/images/dialogue/sized.json",
              std::string(R"({"image": "bf_portrait", "position": [0, 0])") + r.scale + "}");
        auto box = make<DialogueBoxKinet>(json(R"({"dialogue": [{"portrait": "sized", "text": "hi"}]})"));
        Ref<DialogueCharacter> p = box->arrayCharacters->at(0);
        // With a width of 0 the next check would hold for any factor.
        ASSERT_GT(p->frameWidth, 0);
        // The width is cut to a whole number, so 0.7 of a frame 333 wide would be 233, not 233.1.
        // The tolerance grows with the width to suit the huge last row.
        EXPECT_NEAR(p->width, std::trunc(p->frameWidth * r.factor), 1e-6 * p->width);
        EXPECT_NEAR(p->scale->y, p->scale->x, 1e-12);
    }
}

TEST_F(DialogueTest, BadPortraitFilesRaiseWhenNoDefaultCanStandIn) {
    game();
    write("mods/images/dialogue/broken.json", R"({"image": "bf_portrait", )");
    write("mods/images/dialogue/list.json", R"([1, 2])");
    // One file is cut short and the other parses but is a list, not an object. Both raise although
    // the default bf is still there: the default replaces a file that is absent, not one that is
    // found and bad.
    for (const char* name : {"broken", "list"}) {
        SCOPED_TRACE(name);
        EXPECT_THROW(make<DialogueCharacter>(0, 0, Dynamic(name)), RuntimeError);
    }
    // With no default file either, portraitFile answers with an empty path and the constructor
    // raises. A name with a file of its own, such as gf, never needs the default. TearDown
    // restores the name.
    DialogueCharacter::DEFAULT_CHARACTER = "nobody";
    EXPECT_TRUE(DialogueCharacter::portraitFile("nobody-either").empty());
    EXPECT_THROW(make<DialogueCharacter>(0, 0, Dynamic("nobody-either")), RuntimeError);
    EXPECT_NO_THROW(make<DialogueCharacter>(0, 0, Dynamic("gf")));
}

TEST_F(DialogueTest, ExpressionsPlayTheirLoopOrIdleWithTheirOffsets) {
    game();
    write("mods/images/dialogue/offsets.json", kOffsetPortrait);
    auto c = make<DialogueCharacter>(0, 0, Dynamic("offsets"));
    ASSERT_EQ(c->dialogueAnimations->size(), 3);
    EXPECT_FALSE(c->animationIsLoop());  // nothing played yet

    c->playAnim(Dynamic("talk"));
    EXPECT_EQ(c->curAnimName(), "talk");
    EXPECT_EQ(c->offset->x, 1);
    EXPECT_EQ(c->offset->y, 2);
    EXPECT_TRUE(c->animationIsLoop());
    // The idle pose is kept under the expression's name plus "-IDLE", with its own offsets, and
    // does not count as a loop.
    c->playAnim(Dynamic("talk"), true);
    EXPECT_EQ(c->curAnimName(), "talk-IDLE");
    EXPECT_EQ(c->offset->x, 3);
    EXPECT_FALSE(c->animationIsLoop());
    // A loop equal to the idle, or none, always plays the idle.
    c->playAnim(Dynamic("same"));
    EXPECT_EQ(c->curAnimName(), "same-IDLE");
    EXPECT_EQ(c->offset->x, 7);
    c->playAnim(Dynamic("noloop"));
    EXPECT_EQ(c->curAnimName(), "noloop-IDLE");

    // Not a ghost: the talking loop stops on its last frame.
    c->playAnim(Dynamic("talk"));
    for (int i = 0; i < 10; ++i) c->update(1.0 / 60);
    EXPECT_TRUE(c->animation->get_finished());
    // The flag is set before reloadAnimations, which builds the animations again. The same ten
    // updates that finished the loop above now leave it running, and the forced play restarts it
    // from its first frame.
    c->isGhost = true;
    c->reloadAnimations();
    c->animation->play("talk", true);
    for (int i = 0; i < 10; ++i) c->update(1.0 / 60);
    EXPECT_FALSE(c->animation->get_finished());

    // An unknown name picks one of the expressions, with that one's offsets.
    std::set<std::string> seen;
    // If the pick is even, 60 tries miss one of the three expressions with a chance of about 3 x
    // (2/3)^60, below one in ten billion.
    for (int i = 0; i < 60; ++i) {
        c->playAnim(Dynamic("unknown"));
        std::string name = c->curAnimName();
        seen.insert(name);
        // The offsets must belong to the pose picked: 1 for the talk loop, 7 and 9 for the two
        // that fall back to their idle. The 0 of a badly formatted portrait would fail here.
        double want = name == "talk" ? 1 : name == "same-IDLE" ? 7 : 9;
        EXPECT_EQ(c->offset->x, want) << name;
    }
    EXPECT_EQ(seen, (std::set<std::string>{"talk", "same-IDLE", "noloop-IDLE"}));
}

TEST_F(DialogueTest, DialogueFilesParseFromDiskOrPackedAssetsAndRaiseOnBadJson) {
    // No game() call here: parseDialogue works from the path alone, without a play state.
    Dynamic shipped = DialogueBoxKinet::parseDialogue("assets/data/tutorial/dialogue.json");
    ASSERT_TRUE(shipped.get("dialogue").isArray());
    EXPECT_EQ(shipped.get("dialogue").length(), 5);
    write("mods/data/x/dialogue.json", R"({"dialogue": [ {"text": "a"} ]})");
    EXPECT_EQ(DialogueBoxKinet::parseDialogue("mods/data/x/dialogue.json").get("dialogue").length(), 1);
    write("mods/data/x/broken.json", R"({"dialogue": [ {"text": )");
    // Bad JSON and an absent file raise the same type, so a caller can handle both with one catch.
    EXPECT_THROW(DialogueBoxKinet::parseDialogue("mods/data/x/broken.json"), RuntimeError);
    EXPECT_THROW(DialogueBoxKinet::parseDialogue("mods/data/x/none.json"), RuntimeError);
    // A record without lines parses; the play state treats it as no dialogue.
    write("mods/data/x/empty.json", R"({"lines": []})");
    EXPECT_TRUE(DialogueBoxKinet::parseDialogue("mods/data/x/empty.json").get("dialogue").isNull());
}

TEST_F(DialogueTest, LinesTakeTheirDefaultsAndTheSpeedSetsOnlyTheTalkingRate) {
    game();
    struct Row {
        const char* line;
        double rate;  // talking animation fps
        const char* sound;
    };
    // The rates fit 24 - 96 x (speed - 0.05), held at 12 or more: speed 0.1 gives 24 - 4.8 = 19.2,
    // 0 gives 28.8 and -0.2 gives 48, while 0.5 would give -19.2 and stops at 12. A speed that is
    // not a number counts as 0.05, so "fast" gives 24.
    const Row rows[] = {
        {R"({"portrait": "bf"})", 24, "dialogue"},
        {R"({"portrait": "bf", "speed": 0.1, "sound": ""})", 19.2, ""},
        {R"({"portrait": "bf", "speed": 0.0, "sound": "clickText"})", 28.8, "clickText"},
        {R"({"portrait": "bf", "speed": 0.175})", 12, "dialogue"},
        {R"({"portrait": "bf", "speed": 0.5})", 12, "dialogue"},
        {R"({"portrait": "bf", "speed": -0.2})", 48, "dialogue"},
        {R"({"portrait": "bf", "speed": "fast"})", 24, "dialogue"},
        {R"({"portrait": "bf", "sound": "../../x"})", 24, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.line);
        Dynamic file = json(std::string(R"({"dialogue": [)") + r.line + "]}");
        auto box = make<DialogueBoxKinet>(file);
        // The box writes its defaults into the very record it was given, so the line is read back
        // from the same file object after the box is built.
        Dynamic line = file.get("dialogue").at(0);
        Ref<DialogueCharacter> p = box->arrayCharacters->at(0);
        ASSERT_TRUE(p->animation->curAnim);
        EXPECT_NEAR(p->animation->curAnim->frameRate, r.rate, 1e-9);
        EXPECT_EQ(box->daText->delay, 0.05);  // the text always types at 0.05 s a letter
        // An absent sound becomes "dialogue", an empty one stays silent, and a path that climbs
        // out of its folder ends up empty as well.
        EXPECT_EQ(box->daText->sound, r.sound);
        EXPECT_TRUE(line.get("speed").isNumber());
        EXPECT_EQ(line.get("boxState").asString(), "normal");
        EXPECT_TRUE(line.get("text").isString());
    }
    // The defaults written back: " " in the normal bubble, 0.05, and a random
    // expression of the portrait; an unknown bubble kind shows the normal one.
    Dynamic file = json(R"({"dialogue": [{"portrait": "gf"}, {"portrait": "gf", "boxState": "sad", "text": ""}]})");
    auto box = make<DialogueBoxKinet>(file);
    Dynamic first = file.get("dialogue").at(0);
    EXPECT_EQ(first.get("text").asString(), " ");
    EXPECT_EQ(first.get("boxState").asString(), "normal");
    EXPECT_EQ(first.get("speed").asFloat(), 0.05);
    EXPECT_TRUE(first.get("sound").isNull());  // the sound default stays on the typed text
    EXPECT_EQ(box->daText->text, " ");
    // The expression is random, so the check is only that its name is one the portrait has.
    EXPECT_TRUE(box->arrayCharacters->at(0)->dialogueAnimations->exists(box->arrayCharacters->at(0)->curAnimName()));
    // The next line is started directly, without key presses or frames, to look at the record
    // alone.
    box->daText->finishText();
    box->startNextDialog();
    Dynamic second = file.get("dialogue").at(1);
    EXPECT_EQ(second.get("boxState").asString(), "sad");  // kept, but shown as normal
    // An empty text gets the same single space as an absent one.
    EXPECT_EQ(second.get("text").asString(), " ");
    EXPECT_EQ(box->lastBoxType, "normal");
}

}  // namespace

namespace {

TEST_F(DialogueTest, AMalformedSongDialogueIsTracedAndTheSongGoesOnWithoutIt) {
    // A copy of the content whose tutorial dialogue is cut short.
    namespace fs = std::filesystem;
    // In the scratch root assets is a link, and remove takes away the link, not what it points to.
    // The copy then gives the test files of its own, so the write below cannot reach the shipped
    // dialogue.
    fs::remove("assets");
    fs::copy(std::string(JIVVIN_SOURCE_DIR) + "/assets", "assets", fs::copy_options::recursive);
    write("assets/data/tutorial/dialogue.json", R"({"dialogue": [ {"text": )");
    // The damaged file has to be in place before the song starts, since the play state reads it on
    // the way in. Nothing holds the countdown here, so it should already be running when the
    // checks are made.
    Ref<PlayState> p = game();
    EXPECT_TRUE(p->talk.dialogueJson.isNull());
    EXPECT_EQ(tracesWith("Dialogue skipped: assets/data/tutorial/dialogue.json"), 1);
    EXPECT_TRUE(p->countdown.startedCountdown);
}

}  // namespace
