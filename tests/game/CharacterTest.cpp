/*
 * Builds character sprites from small JSON files and checks how they load, dance, sing, pose and
 * die. Each test writes a character file, constructs a Character or Boyfriend by name, then drives
 * it with playAnim, dance and update while reading back the current animation. The files must be
 * in place before construction, because the constructor reads them and starts a first animation.
 * Time advances through update calls, usually in steps of 1/60 s, so the timer checks count
 * frames. Shared state such as the current song, the song position and the antialiasing preference
 * is set directly by the tests that depend on it.
 */
#include "Boyfriend.h"
#include "Character.h"
#include "StageSpriteFixture.h"
#include "TankmenBG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "haxe/Json.h"

namespace {

class CharacterTest : public StageSpriteFixture {
protected:
    void SetUp() override {
        StageSpriteFixture::SetUp();
        // The order and the counts matter to the tests: idle takes atlas frames 0 to 3 and left
        // takes 4 to 6, which the index check relies on, and all nine clips add up to the 21
        // frames expected by the atlas test. A clip inserted earlier in the list shifts those
        // numbers.
        sparrow("chars/singer", {{"idle", 4},
                                 {"left", 3},
                                 {"leftmiss", 2},
                                 {"danceL", 2},
                                 {"danceR", 2},
                                 {"hey", 2},
                                 {"loopy", 2},
                                 {"death", 2},
                                 {"deathloop", 2}});
        // This is the default character that unusable names fall back to. Its health icon "bf" is
        // what shows that the fallback took place, since curCharacter keeps the requested name.
        write("assets/characters/bf.json", R"({"image": "chars/singer", "healthicon": "bf",
            "animations": [{"anim": "idle", "name": "idle", "fps": 24}]})");
    }
    // The extra text is pasted in after the fps entry, so it has to begin with a comma. It may
    // repeat a key: with an extra "fps" of 30.9 the entry holds both 24 and 30.9, and the later
    // one is used.
    static std::string anim(const std::string& game, const std::string& prefix, const std::string& extra = "") {
        return R"({"anim": ")" + game + R"(", "name": ")" + prefix + R"(", "fps": 24)" + extra + "}";
    }
    // The body comes without its outer braces. Writing the same name again replaces the file,
    // which the loops below use to try several contents under one name.
    void character(const std::string& name, const std::string& body) {
        write("mods/characters/" + name + ".json", "{" + body + "}");
    }
    static std::string name(Character& c) { return c.animation->get_name(); }
    // Steps the sprite until its animation finishes (at most 2 s).
    static void finish(Character& c) {
        // The loop stops as soon as the animation is finished, before update has reacted to it.
        // Callers therefore run one more update to see the follow-up animation. A looping
        // animation would use up all 120 steps.
        for (int i = 0; i < 120 && !c.animation->get_finished(); ++i) c.update(1.0 / 60);
    }
};

TEST_F(CharacterTest, ReadsEveryFieldOfTheFile) {
    character("full", R"("image": "chars/singer", "scale": 0.5, "position": [10, -20],
        "camera_position": [3.5, 4], "healthicon": "full-icon", "sing_duration": 6.1, "flip_x": true,
        "no_antialiasing": true, "healthbar_colors": [1, 2, 3],
        "animations": [)" +
                          anim("idle", "idle", R"(, "loop": true, "offsets": [5, -7])") + "," +
                          anim("singLEFT", "left", R"(, "fps": 30.9, "indices": [2, 0], "offsets": [1])") + "," +
                          anim("singLEFTmiss", "leftmiss", R"(, "offsets": [0, 0])") + "]");
    auto c = make<Character>(100, 200, "full");
    EXPECT_EQ(c->curCharacter, "full");
    EXPECT_EQ(c->imageFile, "chars/singer");
    EXPECT_DOUBLE_EQ(c->jsonScale, 0.5);
    // The hitbox follows the scale, so the width is half a cell and not the full cell width.
    EXPECT_DOUBLE_EQ(c->width, cellW * 0.5);
    EXPECT_DOUBLE_EQ(c->height, cellH * 0.5);
    // The file's position is only kept in positionArray. The sprite stays at the x given to the
    // constructor, 100 and not 110.
    EXPECT_DOUBLE_EQ(c->x, 100);
    EXPECT_EQ(c->positionArray->items, (std::vector<double>{10, -20}));
    EXPECT_EQ(c->cameraPosition->items, (std::vector<double>{3.5, 4}));
    EXPECT_EQ(c->healthIcon.toString(), "full-icon");
    EXPECT_DOUBLE_EQ(c->singDuration, 6.1);
    EXPECT_TRUE(c->flipX);
    EXPECT_TRUE(c->originalFlipX);
    EXPECT_TRUE(c->noAntialiasing);
    EXPECT_FALSE(c->antialiasing);
    EXPECT_EQ(c->healthColorArray->items, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(c->animationsArray->length(), 3);
    // One animation with a miss name, singLEFTmiss here, is enough to set this; the file without
    // animations in a later test leaves it false.
    EXPECT_TRUE(c->hasMissAnimations);
    // The loaded idle is playing with its offset.
    EXPECT_EQ(name(*c), "idle");
    EXPECT_TRUE(c->animation->curAnim->looped);
    EXPECT_DOUBLE_EQ(c->offset->x, 5);
    EXPECT_DOUBLE_EQ(c->offset->y, -7);
    // Indices pick frames by number in the list's order; fps loses its fraction;
    // a single offset gives no entry, so the offset becomes (0, 0).
    auto left = c->animation->getByName("singLEFT");
    ASSERT_TRUE(left);
    EXPECT_DOUBLE_EQ(left->frameRate, 30);
    // Indices [2, 0] count within the "left" clip, which starts at atlas frame 4, so they become 4
    // + 2 = 6 and 4 + 0 = 4.
    EXPECT_EQ(left->frames->items, (std::vector<int>{6, 4}));
    c->playAnim("singLEFT");
    EXPECT_DOUBLE_EQ(c->offset->x, 0);
    // Going back to idle must bring its own offset back, which shows that playAnim sets the offset
    // on each change and does not keep the (0, 0) left by singLEFT.
    c->playAnim("idle", true);
    EXPECT_DOUBLE_EQ(c->offset->y, -7);
    // Reachable by name, with the registered defaults.
    Dynamic byName = Dynamic(c);
    EXPECT_EQ(byName.get("healthIcon").asString(), "full-icon");
    byName.get("playAnim")({"singLEFTmiss"});
    EXPECT_EQ(name(*c), "singLEFTmiss");
    EXPECT_EQ(Character::staticClass().getStatic("DEFAULT_CHARACTER").asString(), "bf");
}

TEST_F(CharacterTest, FileFlagsAreTrueForTrueOrANonZeroNumber) {
    struct Case {
        const char* value;
        bool on;
    };
    // The fractions are the telling cases: 0.5 and -0.9 would both become 0 if cut to whole
    // numbers first, yet they count as on. Text counts as off, even when it is not empty.
    const Case cases[] = {{"true", true}, {"false", false}, {"null", false}, {"\"yes\"", false}, {"1", true},
                          {"2", true},    {"-1.7", true},   {"0.5", true},   {"-0.9", true},     {"0", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.value);
        // The value goes into the JSON unquoted, which is why the text case carries its own
        // quotes. The same value feeds flip_x, no_antialiasing and loop, so one pass checks that
        // all three read flags alike.
        std::string v = k.value;
        character("flags", R"("image": "chars/singer", "flip_x": )" + v + R"(, "no_antialiasing": )" + v +
                               R"(, "animations": [)" + anim("idle", "idle", R"(, "loop": )" + v) + "]");
        auto c = make<Character>(0, 0, "flags");
        EXPECT_EQ(c->originalFlipX, k.on);
        EXPECT_EQ(c->noAntialiasing, k.on);
        EXPECT_EQ(c->antialiasing, !k.on);
        ASSERT_TRUE(c->animation->getByName("idle"));
        EXPECT_EQ(c->animation->getByName("idle")->looped, k.on);
    }
}

TEST_F(CharacterTest, MissingKeysTakeTheirDefaults) {
    character("bare", R"("image": "chars/singer", "healthbar_colors": [9, 9])");
    auto c = make<Character>(0, 0, "bare");
    EXPECT_DOUBLE_EQ(c->jsonScale, 0);  // missing scale counts as "not 1" but resizes nothing
    EXPECT_DOUBLE_EQ(c->width, cellW);
    EXPECT_DOUBLE_EQ(c->singDuration, 0);
    EXPECT_TRUE(Dynamic(c).get("healthIcon").isNull());  // no name, not "face"
    EXPECT_FALSE(c->flipX);
    EXPECT_TRUE(c->antialiasing);
    // The file gives two colour values where three are needed, so the whole list is replaced by
    // the default instead of being filled up.
    EXPECT_EQ(c->healthColorArray->items, (std::vector<int>{255, 0, 0}));
    EXPECT_EQ(c->positionArray->items, (std::vector<double>{0, 0}));
    EXPECT_FALSE(c->hasMissAnimations);
    // No animations: the single "idle" from "BF idle dance" (none in this atlas).
    EXPECT_FALSE(c->animation->exists("singLEFT"));

    character("one", R"("image": "chars/singer", "scale": 1, "animations": [)" + anim("idle", "idle") + "]");
    // With the global setting off, a character is drawn without antialiasing even though its own
    // file does not ask for that.
    ClientPrefs::globalAntialiasing = false;
    auto d = make<Character>(0, 0, "one");
    EXPECT_DOUBLE_EQ(d->jsonScale, 1);
    EXPECT_DOUBLE_EQ(d->scale->x, 1);
    EXPECT_FALSE(d->antialiasing);
}

TEST_F(CharacterTest, AtlasKindFollowsTheDescriptionFilesFound) {
    packer("chars/packed", {{"idle", 2}});
    sparrow("chars/both", {{"sparrowidle", 2}});
    packer("chars/both", {{"packeridle", 3}});
    // The image "chars/both" has both kinds of description file, with different clip names and
    // frame counts. Getting 3 frames that begin with "packeridle0000" proves that the packer
    // description wins.
    struct Case {
        const char* image;
        const char* firstFrame;
        int frames;
    };
    for (auto k : {Case{"chars/singer", "idle0000", 21}, Case{"chars/packed", "idle0000", 2},
                   Case{"chars/both", "packeridle0000", 3}}) {
        // The name stays "kind" on each pass while the content changes, so the constructor has to
        // read the file afresh; a result remembered by name would fail the second case.
        character("kind",
                  std::string(R"("image": ")") + k.image + R"(", "animations": [)" + anim("idle", "idle") + "]");
        auto c = make<Character>(0, 0, "kind");
        ASSERT_TRUE(c->frames) << k.image;
        EXPECT_EQ(c->frames->numFrames(), k.frames) << k.image;
        EXPECT_EQ(c->frames->getByIndex(0)->name, k.firstFrame) << k.image;
    }
}

TEST_F(CharacterTest, PlayerMirrorsTheFileFlip) {
    struct Case {
        bool fileFlip, player, flipX;
    };
    // flipX is the file's flag inverted for a player: true in the file and a player gives false.
    // originalFlipX keeps the file's own value in all four cases.
    for (auto k :
         {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}, Case{true, true, false}}) {
        character("flip", std::string(R"("image": "chars/singer", "flip_x": )") + (k.fileFlip ? "true" : "false"));
        auto c = make<Character>(0, 0, "flip", k.player);
        EXPECT_EQ(c->flipX, k.flipX) << k.fileFlip << k.player;
        EXPECT_EQ(c->originalFlipX, k.fileFlip);
    }
    // Boyfriend is always a player.
    character("flip", R"("image": "chars/singer", "flip_x": true)");
    auto b = make<Boyfriend>(0, 0, "flip");
    EXPECT_TRUE(b->isPlayer);
    EXPECT_FALSE(b->flipX);
}

TEST_F(CharacterTest, BadFilesAndNamesFallBackWithoutEndingTheGame) {
    // The first file breaks off in the middle of an object, and the second is valid JSON but an
    // array where an object is needed. They cover a failed parse and a wrong shape separately.
    write("mods/characters/broken.json", "{\"image\": ");
    write("mods/characters/list.json", "[1, 2]");
    // "nobody" has no file, and the names after "list" are not plain file names: they hold path
    // separators, a drive prefix or a line break. All of them must end up with the default
    // character's data.
    for (const char* n : {"nobody", "broken", "list", "../characters/bf", "/etc/passwd", "C:/x", "a\\b", "bad\nname"}) {
        traces.clear();
        auto c = make<Character>(0, 0, n);
        EXPECT_EQ(c->curCharacter, n);
        EXPECT_EQ(c->healthIcon.toString(), "bf") << n;  // read from the default file
        ASSERT_TRUE(c->frames) << n;
        if (std::string(n) == "broken") {
            EXPECT_TRUE(traced("mods/characters/broken.json")) << n;
        }
    }
    // Made by name, a null name is "bf".
    Dynamic byName = Character::staticClass().create(Args({Dynamic(1), Dynamic(2), Dynamic()}));
    ASSERT_TRUE(byName.as<Character>());
    EXPECT_EQ(byName.as<Character>()->curCharacter, "bf");
    EXPECT_DOUBLE_EQ(byName.as<Character>()->y, 2);
    // An image key that leaves the asset folders is refused like a missing one.
    character("escape", R"("image": "../../etc/secret", "healthicon": "x")");
    traces.clear();
    auto e = make<Character>(0, 0, "escape");
    EXPECT_FALSE(e->frames);
    EXPECT_TRUE(traced("refusing image"));
    // Default file unusable too: a character without frames, still usable.
    write("assets/characters/bf.json", "not json");
    auto none = make<Character>(0, 0, "nobody");
    EXPECT_FALSE(none->frames);
    none->dance();
    none->playAnim("singLEFT");
    none->update(0.1);
}

TEST_F(CharacterTest, DancesOnTheBeatsItsAnimationsAllow) {
    character("gf-test", R"("image": "chars/singer", "animations": [)" + anim("danceLeft", "danceL") + "," +
                             anim("danceRight", "danceR") + "," + anim("idle-alt", "idle") + "," +
                             anim("singLEFT", "left") + "," + anim("singUP", "left") + "]");
    auto c = make<Character>(0, 0, "gf-test");
    EXPECT_TRUE(c->danceIdle);
    EXPECT_EQ(c->danceEveryNumBeats, 1);
    EXPECT_EQ(name(*c), "danceRight");  // the constructor's dance
    c->dance();
    EXPECT_EQ(name(*c), "danceLeft");
    // A girlfriend-type singer resumes from the side the song sent it to.
    c->playAnim("singLEFT");
    c->dance();
    EXPECT_EQ(name(*c), "danceLeft");
    c->playAnim("singUP");
    c->dance();
    EXPECT_EQ(name(*c), "danceLeft");

    // Switching between a left/right dancer and an idle halves or doubles the
    // beat count, never below 1.
    struct Case {
        const char* suffix;
        int before, after;
    };
    // An odd count is rounded when halved: 3 becomes 1.5 and then 2, while 1 stays at 1.
    for (auto k : {Case{"-alt", 1, 2}, Case{"", 2, 1}, Case{"-alt", 3, 6}, Case{"", 3, 2}, Case{"", 1, 1}}) {
        // danceIdle is first set to the opposite of what the recalculation will find, because the
        // beat count only changes on a switch. The empty suffix finds danceLeft and danceRight, so
        // it starts from false; "-alt" finds only an idle, so it starts from true.
        c->danceIdle = std::string(k.suffix).empty() ? false : true;
        c->danceEveryNumBeats = k.before;
        c->idleSuffix = k.suffix;
        c->recalculateDanceIdle();
        EXPECT_EQ(c->danceEveryNumBeats, k.after) << k.suffix << k.before;
    }
    c->idleSuffix = "-alt";
    c->recalculateDanceIdle();
    c->dance();
    EXPECT_EQ(name(*c), "idle-alt");
    // A count of 0 must count as dancing on each beat and not end in a division by zero. With a
    // count of 2, beat 5 leaves a remainder of 1, so there is no dance.
    c->danceEveryNumBeats = 0;
    EXPECT_TRUE(c->dancesOnBeat(5));
    c->danceEveryNumBeats = 2;
    EXPECT_FALSE(c->dancesOnBeat(5));
    c->debugMode = true;
    c->playAnim("singLEFT");
    c->dance();
    EXPECT_EQ(name(*c), "singLEFT");
}

TEST_F(CharacterTest, TimersBringTheCharacterBackToItsDance) {
    character("timed", R"("image": "chars/singer", "sing_duration": 4, "animations": [)" + anim("idle", "idle") + "," +
                           anim("singLEFT", "left", R"(, "loop": true)") + "," + anim("hey", "hey") + "," +
                           anim("cheer", "hey", R"(, "loop": true)") + "," + anim("special", "hey") + "," +
                           anim("singDOWN", "loopy") + "," + anim("singDOWN-loop", "left", R"(, "loop": true)") + "]");
    auto c = make<Character>(0, 0, "timed");
    // Sing hold: 1.1 x 4 steps at 120 bpm = 0.55 s.
    c->playAnim("singLEFT", true);
    // A step at 120 bpm lasts 0.125 s, so 0.55 s is 33 frames. The checks stand at frame 32 (0.533
    // s) and frame 34 (0.567 s), which keeps rounding at the exact limit from deciding the result.
    // The pose loops, so reaching its end cannot be what stops it.
    for (int i = 0; i < 32; ++i) c->update(1.0 / 60);
    EXPECT_EQ(name(*c), "singLEFT");
    for (int i = 0; i < 2; ++i) c->update(1.0 / 60);
    EXPECT_EQ(name(*c), "idle");
    EXPECT_DOUBLE_EQ(c->holdTimer, 0);

    // Hey timer: the pose ends when the timer runs out; "cheer" ends even
    // without the special flag.
    for (const char* pose : {"hey", "cheer"}) {
        c->playAnim(pose, true);
        c->specialAnim = std::string(pose) == "hey";
        c->heyTimer = 0.6;
        // 0.6 s is 36 frames, checked one frame before and one after. The "hey" clip has two
        // frames at 24 fps and finishes long before that, so a running timer must hold a special
        // pose beyond its end.
        for (int i = 0; i < 35; ++i) c->update(1.0 / 60);
        EXPECT_EQ(name(*c), pose);
        for (int i = 0; i < 2; ++i) c->update(1.0 / 60);
        EXPECT_EQ(name(*c), "idle") << pose;
        EXPECT_DOUBLE_EQ(c->heyTimer, 0);
        EXPECT_FALSE(c->specialAnim);
    }
    // A special animation without a timer ends when it finishes; until then
    // dance() does nothing.
    c->playAnim("special", true);
    c->specialAnim = true;
    c->dance();
    EXPECT_EQ(name(*c), "special");
    finish(*c);
    c->update(1.0 / 60);
    EXPECT_EQ(name(*c), "idle");
    // "-loop" follow-up right after the animation finishes.
    c->playAnim("singDOWN", true);
    // The strongly negative hold timer keeps the sing hold from sending the character back to idle
    // before the follow-up animation can start.
    c->holdTimer = -100;
    finish(*c);
    c->update(1.0 / 60);
    EXPECT_EQ(name(*c), "singDOWN-loop");

    // A sing duration of 0 dances on every frame.
    c->singDuration = 0;
    c->holdTimer = 0;
    c->playAnim("singLEFT", true);
    c->update(1.0 / 60);
    EXPECT_EQ(name(*c), "idle");
    // The editors freeze everything.
    c->debugMode = true;
    c->playAnim("singLEFT", true);
    c->update(1.0);
    EXPECT_EQ(name(*c), "singLEFT");
}

TEST_F(CharacterTest, PlayerCharacterEndsMissesAndEntersTheDeathLoop) {
    write("mods/characters/bf.json", R"({"image": "chars/singer", "animations": [)" + anim("idle", "idle") + "," +
                                         anim("singLEFT", "left", R"(, "loop": true)") + "," +
                                         anim("singLEFTmiss", "leftmiss") + "," + anim("firstDeath", "death") + "," +
                                         anim("deathLoop", "deathloop", R"(, "loop": true)") + "]}");
    auto b = make<Boyfriend>();
    b->playAnim("singLEFT", true);
    // The file gives no sing_duration, so it is 0, and a character that is not a player would
    // return to its dance on the first update. A player holds the pose for the full second while
    // the timer still counts.
    for (int i = 0; i < 60; ++i) b->update(1.0 / 60);
    EXPECT_EQ(name(*b), "singLEFT");  // the player keeps singing until told
    EXPECT_NEAR(b->holdTimer, 1.0, 1e-9);
    b->playAnim("singLEFTmiss", true);
    finish(*b);
    EXPECT_EQ(name(*b), "singLEFTmiss");
    b->update(1.0 / 60);
    EXPECT_EQ(name(*b), "idle");
    EXPECT_EQ(b->animation->curAnim->curFrame, 3);  // frame 10 clamps to the last of 4
    b->update(1.0 / 60);
    EXPECT_DOUBLE_EQ(b->holdTimer, 0);

    b->playAnim("firstDeath", true);
    finish(*b);
    // A finished firstDeath is not enough by itself: the loop waits for startedDeath, so ten more
    // updates change nothing until the flag is set.
    for (int i = 0; i < 10; ++i) b->update(1.0 / 60);
    EXPECT_EQ(name(*b), "firstDeath");
    b->startedDeath = true;
    b->update(1.0 / 60);
    EXPECT_EQ(name(*b), "deathLoop");
}

TEST_F(CharacterTest, SpeakerFiresTheShotsOfItsChart) {
    sparrow("chars/speaker", {{"shoot1", 4}, {"shoot2", 4}, {"shoot3", 4}, {"shoot4", 4}, {"idle", 2}});
    write("mods/characters/pico-speaker.json",
          R"({"image": "chars/speaker", "animations": [)" + anim("idle", "idle") + "," + anim("shoot1", "shoot1") +
              "," + anim("shoot2", "shoot2") + "," + anim("shoot3", "shoot3") + "," + anim("shoot4", "shoot4") + "]}");
    // The notes are out of time order and spread over two sections. Loading has to merge and sort
    // them, giving the times 100, 200, 300, 400 with lanes 0, 1, 3, 2.
    write("mods/data/stress/picospeaker.json",
          R"({"song": {"song": "Stress", "bpm": 120, "notes": [
              {"sectionNotes": [[300, 3, 0], [100, 0, 0]], "mustHitSection": true},
              {"sectionNotes": [[200, 1, 0], [400, 2, 0]], "mustHitSection": true}]}})");
    // The song must be set before construction, because that is when its chart is looked up, here
    // in the folder "stress" for the song "Stress".
    PlayState::SONG = Json::parse(R"({"song": "Stress"})");
    // The seed makes the random pick between the two shots of a pair repeatable; the checks below
    // accept either one.
    FlxG::random->set_initialSeed(7);
    auto p = make<Character>(0, 0, "pico-speaker");
    EXPECT_TRUE(p->skipDance);
    EXPECT_EQ(name(*p), "shoot1");
    ASSERT_EQ(p->animationNotes->length(), 4);
    // Both names refer to one array, not to equal copies, so an in-place change made through one
    // is visible through the other.
    EXPECT_EQ(TankmenBG::animationNotes.get(), p->animationNotes.get());
    std::vector<double> times;
    for (auto& r : p->animationNotes->items) times.push_back(r.at(0).asFloat());
    EXPECT_EQ(times, (std::vector<double>{100, 200, 300, 400}));
    // One shot per frame at most, in time order; lane 3 gives shoot3 or shoot4.
    Conductor::songPosition = 1000;
    std::vector<int> lanes = {0, 1, 3, 2};
    for (int lane : lanes) {
        p->update(1.0 / 60);
        std::string n = name(*p);
        bool high = n == "shoot3" || n == "shoot4", low = n == "shoot1" || n == "shoot2";
        EXPECT_TRUE(lane > 2 ? high : low) << lane << " " << n;
    }
    EXPECT_EQ(p->animationNotes->length(), 0);
    p->dance();  // never dances
    EXPECT_NE(name(*p), "idle");
    // A finished shot keeps replaying its last three frames.
    finish(*p);
    p->update(1.0 / 60);
    EXPECT_FALSE(p->animation->get_finished());
    // A shot has four frames, 0 to 3, so replaying the last three restarts at frame 4 - 3 = 1.
    EXPECT_EQ(p->animation->curAnim->curFrame, 1);

    // A song without a speaker chart: no shots, no crash.
    PlayState::SONG = Json::parse(R"({"song": "Nothing"})");
    auto q = make<Character>(0, 0, "pico-speaker");
    EXPECT_EQ(q->animationNotes->length(), 0);
}

}  // namespace
