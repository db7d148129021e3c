// The play state's record: defaults, the rating steps, and by-name access.
#include "PlayStateFixture.h"
#include "OwnMembers.h"

#include "JivvinLua.h"
#include "ModchartSprite.h"
#include "ModchartText.h"

#include "core/Anon.h"
#include "core/ClassInfo.h"
#include "flixel/FlxSprite.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace {

// Reads a member the way a script would, by name. The caller must already hold the state in a Ref,
// because the temporary one made here gives up its count again on return.
Dynamic get(PlayState& p, const char* name) { return Dynamic(Ref<PlayState>(&p)).get(name); }

}  // namespace

// The state is made but not started, so these are the values it has before any song or stage is
// set up.
TEST_F(PlayStateTest, AFreshPlayStateHasItsDefaults) {
    auto p = make<PlayState>();
    // Most values are read by name, so a default that is right in C++ but registered under another
    // name fails as well.
    struct Case {
        const char* name;
        Dynamic value;
    };
    const Case cases[] = {
        {"health", 1.0},
        {"ratingName", "?"},
        {"ratingFC", Dynamic()},
        {"songSpeed", 1.0},
        {"songSpeedType", "multiplicative"},
        {"spawnTime", 2000.0},
        {"noteKillOffset", 350.0},
        {"camModulo", 16},
        {"defaultCamZoom", 1.05},
        {"ofs", 25},
        {"lastStepHit", -1},
        {"lastBeatHit", -1},
        {"curLight", -1},
        {"curLightEvent", -1},
        {"canPause", true},
        {"canReset", true},
        {"updateTime", true},
        {"showComboNum", true},
        {"showRating", true},
        {"showCombo", false},
        {"trainCars", 8},
        {"lightningOffset", 8},
        {"BF_X", 770.0},
        {"GF_Y", 130.0},
        {"storyDifficultyText", ""},
        {"cameraSpeed", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Dynamic v = get(*p, c.name);
        // Numbers are compared as doubles, so 16 matches whether the member is an int or a double.
        // Text and booleans are compared by their printed form, and null matches only null.
        if (c.value.isNull()) EXPECT_TRUE(v.isNull());
        else if (c.value.isNumber()) EXPECT_DOUBLE_EQ(v.asFloat(), c.value.asFloat());
        else EXPECT_EQ(v.toString(), c.value.toString());
    }
    EXPECT_EQ(p->talk.dialogue->join(","), "blah blah blah,coolswag");
    EXPECT_EQ(p->singAnimations->join(","), "singLEFT,singDOWN,singUP,singRIGHT");
    // The tank angle differs from run to run, so only its range and its being a whole number can
    // be checked; a value equal to its own floor has no fraction.
    EXPECT_EQ(p->stageParts().tankAngle, std::floor(p->stageParts().tankAngle));
    EXPECT_GE(p->stageParts().tankAngle, -90);
    EXPECT_LE(p->stageParts().tankAngle, 45);
    EXPECT_GE(p->stageParts().tankSpeed, 5);
    EXPECT_LE(p->stageParts().tankSpeed, 7);
    EXPECT_TRUE(p->stageParts().wiggleShit);
    EXPECT_EQ(PlayState::storyDifficulty, 1);
    EXPECT_EQ(PlayState::ratingStuff->length(), 10);
}

TEST_F(PlayStateTest, RatingNameFollowsTheStepThresholds) {
    struct Case {
        double hit;  // of 1000 judged
        const char* name;
    };
    // Steps are tried from both sides: 899 of 1000 is 0.899 and still "Great", while 900 is 0.9
    // and already "Sick!". Only the full 1000 gives "Perfect!!"; 999 does not.
    const Case cases[] = {{0, "You Suck!"}, {695, "Nice"},  {700, "Good"},      {899, "Great"},
                          {900, "Sick!"},   {999, "Sick!"}, {1000, "Perfect!!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hit);
        // A new state for each case, so a name left over from the case before cannot make a failed
        // update look right.
        auto p = make<PlayState>();
        p->score.totalPlayed = 1000;
        p->score.totalNotesHit = c.hit;
        p->RecalculateRating();
        EXPECT_EQ(p->score.ratingName, c.name);
        EXPECT_DOUBLE_EQ(p->score.ratingPercent, c.hit / 1000);
    }
}

TEST_F(PlayStateTest, MembersAreReadAndWrittenByName) {
    auto p = make<PlayState>();
    Dynamic d(p);

    // songSpeed: only a property write runs the setter.
    d.set("songSpeed", 2, Access::Property);
    EXPECT_DOUBLE_EQ(p->songSpeed, 2);
    // The setter scales the offset by the speed: the default 350 divided by 2 is 175.
    EXPECT_DOUBLE_EQ(p->noteKillOffset, 175);
    d.set("songSpeed", 4, Access::Field);
    EXPECT_DOUBLE_EQ(p->songSpeed, 4);
    // The raw write stores 4 but leaves the offset alone. Had the setter run, it would be 350 / 4
    // = 87.5.
    EXPECT_DOUBLE_EQ(p->noteKillOffset, 175);

    // The value is what a script writes, and stored is what must be read back after conversion to
    // the member's own type.
    struct Case {
        const char* name;
        Dynamic value;
        Dynamic stored;
    };
    // Integers are cut towards zero, so 2.9 gives 2 and -2.9 gives -2. Text is not parsed for a
    // number: "7" becomes 0, and "2" written to health becomes 0.0. A number written to a boolean
    // is true unless it is 0, text gives false, and a number written to a text member becomes its
    // digits.
    const Case cases[] = {
        {"combo", 2.9, 2},
        {"combo", -2.9, -2},
        {"combo", true, 1},
        {"combo", "7", 0},
        {"cpuControlled", 3, true},
        {"cpuControlled", 0, false},
        {"cpuControlled", "x", false},
        {"health", 1.5, 1.5},
        {"health", "2", 0.0},
        {"curSong", 12, "12"},
        {"curSong", Dynamic(), Dynamic()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " <- " + c.value.toString());
        d.set(c.name, c.value, Access::Property);
        Dynamic v = d.get(c.name);
        // A text member set to null may read back as null or as empty text, and both are accepted.
        if (c.stored.isNull()) EXPECT_TRUE(v.isNull() || v.toString().empty());
        else if (c.stored.isNumber() || c.stored.isBool()) EXPECT_EQ(v.toString(), c.stored.toString());
        else EXPECT_EQ(v.toString(), c.stored.toString());
    }

    // The stage members, kept in the stage record, read and write by name as fields.
    d.set("trainCars", "3", Access::Property);
    // The default is 8, so 0 shows that the write did happen and that the text "3" was not parsed.
    EXPECT_EQ(p->stageParts().trainCars, 0);
    d.set("trainCars", 3.7, Access::Property);
    EXPECT_EQ(p->stageParts().trainCars, 3);
    d.set("limo", Dynamic(make<FlxSprite>()), Access::Property);
    // The write does not throw; the object fails the conversion to the member's class and null is
    // stored in its place.
    EXPECT_FALSE(p->stageParts().limo) << "a sprite that is no stage piece";
    auto pole = make<BGSprite>(Dynamic());
    d.set("limoMetalPole", Dynamic(pole), Access::Field);
    // Checked from both sides, in the record and by name, so that both are known to reach the same
    // object.
    EXPECT_EQ(p->stageParts().limoMetalPole.get(), pole.get());
    EXPECT_EQ(d.get("limoMetalPole").asObject(), pole.get());
    // Written in C++ and read by name, the reverse of the writes above. A by-name copy kept apart
    // from the record would miss this change.
    p->stageParts().heyTimer = 0.25;
    EXPECT_DOUBLE_EQ(d.get("heyTimer").asFloat(), 0.25);

    // Object members take only their own class.
    d.set("camGame", Dynamic(make<FlxSprite>()), Access::Property);
    // The same rule as for the stage pieces: a sprite is no camera, so the member stays empty
    // until a real camera is written.
    EXPECT_FALSE(p->cams.camGame);
    auto cam = make<FlxCamera>();
    d.set("camGame", Dynamic(cam), Access::Property);
    EXPECT_EQ(p->cams.camGame.get(), cam.get());

    // Unknown names read as null; writes to them and to methods fail by name.
    EXPECT_TRUE(d.get("noSuchMember").isNull());
    // The first name is a method and the second does not exist. Both writes must throw, and the
    // message must carry the name, since that is what a script author gets to see.
    for (const char* name : {"KillNotes", "noSuchMember"}) {
        try {
            d.set(name, 1, Access::Property);
            // Reached only when the write went through without throwing, which would otherwise
            // pass unnoticed.
            ADD_FAILURE() << name << " was written";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(std::string(e.what()), std::string("Invalid field:") + name);
        }
    }
    // Methods read as callables bound to this play state.
    Dynamic recalc = d.get("RecalculateRating");
    ASSERT_TRUE(recalc.isFunction());
    // The counters are set on the state itself and the result is read from it, so the callable
    // must act on this object and not on a copy: 2 of 2 is a ratio of 1, hence "Perfect!!".
    p->score.totalPlayed = 2;
    p->score.totalNotesHit = 2;
    recalc.call(Args{});
    EXPECT_EQ(p->score.ratingName, "Perfect!!");
    Dynamic sorted = d.get("sortByShit");
    ASSERT_TRUE(sorted.isFunction());
}

// Every member scripts may name: the fields, the methods, the overridden engine operations.
TEST_F(PlayStateTest, EveryListedMemberIsReachableByName) {
    // One list for fields and methods, separated by blanks, with its order kept because the check
    // below depends on it. A new member needs its place here, and a method also needs its row in
    // the table below; the expected counts then change with it.
    const std::string listed =
        "isCameraOnForcedPos boyfriendMap dadMap gfMap variables modchartTweens modchartSprites "
        "modchartTimers modchartSounds modchartTexts modchartSaves BF_X BF_Y DAD_X DAD_Y GF_X GF_Y "
        "songSpeedTween songSpeed songSpeedType noteKillOffset boyfriendGroup dadGroup gfGroup "
        "spawnTime vocals dad gf boyfriend notes unspawnNotes eventNotes strumLine camFollow "
        "camFollowPos strumLineNotes opponentStrums playerStrums grpNoteSplashes camZooming "
        "camZoomingMult camZoomingDecay curSong gfSpeed health combo healthBarBG healthBar songPercent "
        "camModulo timeBarBG timeBar ratingsData sicks goods bads shits generatedMusic endingSong "
        "startingSong updateTime healthGain healthLoss instakillOnMiss cpuControlled practiceMode "
        "botplaySine botplayTxt iconP1 iconP2 camHUD camGame camOther cameraSpeed dialogue dialogueJson "
        "dadbattleBlack dadbattleLight dadbattleSmokes halloweenBG halloweenWhite phillyLightsColors "
        "phillyWindow phillyStreet phillyTrain blammedLightsBlack phillyWindowEvent trainSound "
        "phillyGlowGradient phillyGlowParticles limoKillingState limo limoMetalPole limoLight "
        "limoCorpse limoCorpseTwo bgLimo grpLimoParticles grpLimoDancers fastCar upperBoppers "
        "bottomBoppers santa heyTimer bgGirls wiggleShit bgGhouls tankWatchtower tankGround tankmanRun "
        "foregroundSprites songScore songHits songMisses scoreTxt timeTxt scoreTxtTween sky clouds "
        "cityLeft cityRight shrubbery park chair frontShrubbery songInfo ofs defaultCamZoom "
        "singAnimations inCutscene skipCountdown songLength boyfriendCameraOffset opponentCameraOffset "
        "girlfriendCameraOffset storyDifficultyText detailsText detailsPausedText keysPressed "
        "boyfriendIdleTime boyfriendIdled luaArray luaDebugGroup introSoundsSuffix debugKeysChart "
        "debugKeysCharacter keysArray controlArray precacheList create runtimeShaders "
        "createRuntimeShader initLuaShader set_songSpeed addTextToDebug reloadHealthBarColors "
        "addCharacterToList startCharacterLua getLuaObject startCharacterPos startVideo startAndEnd "
        "dialogueCount kinetDialogue startDialogue schoolIntro tankIntro startTimer finishTimer "
        "countdownReady countdownSet countdownGo cacheCountdown startCountdown addBehindGF addBehindBF "
        "addBehindDad clearNotesBefore updateScore setSongTime startNextDialogue skipDialogue "
        "previousFrameTime lastReportedPlayheadPosition songTime startSong debugNum noteTypeMap "
        "eventPushedMap generateSong eventPushed eventNoteEarlyTrigger sortByShit sortByTime "
        "skipArrowStartTween generateStaticArrows openSubState closeSubState onFocus onFocusLost "
        "resyncVocals paused canReset startedCountdown canPause limoSpeed update openPauseMenu "
        "openChartEditor isDead doDeathCheck checkEventNote getControl triggerEventNote "
        "moveCameraSection cameraTwn moveCamera tweenCamIn snapCamFollowToPos finishSong transitioning "
        "endSong achievementObj startAchievement achievementEnd KillNotes totalPlayed totalNotesHit "
        "showCombo showComboNum showRating cachePopUpScore popUpScore strumsBlocked onKeyPress "
        "sortHitNotes onKeyRelease getKeyFromEvent keyShit parseKeys noteMiss noteMissPress "
        "opponentNoteHit goodNoteHit spawnNoteSplashOnNote spawnNoteSplash fastCarCanDrive resetFastCar "
        "carTimer fastCarDrive trainMoving trainFrameTiming trainCars trainFinishing trainCooldown "
        "trainStart startedMoving updateTrainPos trainReset lightningStrikeShit killHenchmen "
        "resetLimoKill tankX tankSpeed tankAngle moveTank destroy lastStepHit stepHit "
        "lightningStrikeBeat lightningOffset lastBeatHit beatHit sectionHit callOnLuas setOnLuas "
        "StrumPlayAnim ratingName ratingPercent ratingFC RecalculateRating checkForAchievement curLight "
        "curLightEvent";
    auto p = make<PlayState>();
    Dynamic d(p);
    std::istringstream in(listed);
    std::vector<std::string> names;
    for (std::string n; in >> n;) names.push_back(n);
    // Also catches a blank lost where two pieces of the text meet: the two names would merge into
    // one and the count would drop to 283.
    ASSERT_EQ(names.size(), 284u);
    // The methods by their number of parameters; every other listed name is a field.
    const char* methodsByArity[] = {
        "KillNotes achievementEnd cacheCountdown cachePopUpScore checkEventNote endSong fastCarDrive keyShit "
        "killHenchmen lightningStrikeShit moveCameraSection openChartEditor openPauseMenu reloadHealthBarColors "
        "resetFastCar resetLimoKill resyncVocals skipDialogue startAndEnd startCountdown startNextDialogue "
        "startSong tankIntro trainReset trainStart tweenCamIn updateTrainPos create destroy closeSubState "
        "onFocus onFocusLost stepHit beatHit sectionHit",
        "RecalculateRating addBehindBF addBehindDad addBehindGF checkForAchievement clearNotesBefore "
        "createRuntimeShader doDeathCheck eventNoteEarlyTrigger eventPushed finishSong generateSong "
        "generateStaticArrows getControl getKeyFromEvent goodNoteHit moveCamera moveTank noteMiss noteMissPress "
        "onKeyPress onKeyRelease opponentNoteHit parseKeys popUpScore schoolIntro setSongTime set_songSpeed "
        "spawnNoteSplashOnNote startAchievement startCharacterLua startVideo updateScore update openSubState",
        "addCharacterToList addTextToDebug getLuaObject initLuaShader setOnLuas snapCamFollowToPos sortByShit "
        "sortByTime sortHitNotes startCharacterPos startDialogue",
        "StrumPlayAnim triggerEventNote",
        "callOnLuas spawnNoteSplash",
    };
    std::map<std::string, int> arity;
    // The row index is the number of parameters, so names in the first row get 0 and
    // StrumPlayAnim, in the fourth, gets 3.
    for (int n = 0; n < 5; ++n) {
        std::istringstream list(methodsByArity[n]);
        for (std::string m; list >> m;) arity[m] = n;
    }
    // The map keeps a name once, so a method entered in two rows would bring the count below 85.
    ASSERT_EQ(arity.size(), 85u);

    // Registered by the play state itself, in declaration order: a lost or
    // moved registration fails here even where a base has the name.
    const ClassInfo& cls = PlayState::staticClass();
    const int fields = gametest::checkOwnMembers(cls, d, names, arity, false);
    // The 284 listed names less the 85 methods leave 199 fields.
    EXPECT_EQ(fields, 199);
    // Static functions are registered apart from instance members, so this one is looked up on its
    // own and is not in the list.
    EXPECT_EQ(cls.findStatic("cancelMusicFadeTween")->arity, 0);
    // A few of the methods, called by name with their listed number of arguments.
    p->score.songScore = 5;
    d.get("updateScore").call(Args{Dynamic(true)});
    d.get("noteMissPress").call(Args{Dynamic()});  // null: the default lane
    // A key code of -1 belongs to no lane, and -1 is also the answer for no lane.
    EXPECT_EQ(d.get("getKeyFromEvent").call(Args{Dynamic(-1)}).asInt(), -1);
    // Even null must give an object back, so a caller can use the result without testing it first.
    EXPECT_TRUE(d.get("parseKeys").call(Args{Dynamic()}).isObject());
    EXPECT_TRUE(
        d.get("checkForAchievement").call(Args{Dynamic(newArray<std::string>({"no_such_id"}))}).asString().empty());
}

TEST_F(PlayStateTest, FieldListAndStaticsByName) {
    auto p = make<PlayState>();
    std::vector<std::string> names = PlayState::staticClass().instanceFieldNames();
    // At least 199 and not exactly, because inherited fields are listed too. The play state's own
    // come first, at indexes 0 to 198.
    ASSERT_GE(names.size(), 199u);
    EXPECT_EQ(names[0], "isCameraOnForcedPos");
    EXPECT_EQ(names[1], "boyfriendMap");
    EXPECT_EQ(names[2], "dadMap");
    EXPECT_EQ(names[197], "curLight");
    EXPECT_EQ(names[198], "curLightEvent");
    // An inherited field must appear once, not again for each class in the chain.
    EXPECT_EQ(std::count(names.begin(), names.end(), "curStep"), 1);
    // Methods can be read by name but are not fields, so they stay out of this list.
    EXPECT_EQ(std::count(names.begin(), names.end(), "KillNotes"), 0);

    const ClassInfo& cls = PlayState::staticClass();
    EXPECT_EQ(cls.name(), "PlayState");
    Dynamic cancel = cls.getStatic("cancelMusicFadeTween");
    EXPECT_TRUE(cancel.isFunction());
    // Writing over a static function is dropped silently, whereas writing over a method of an
    // instance throws.
    cls.setStatic("cancelMusicFadeTween", 3);  // ignored
    EXPECT_TRUE(cls.getStatic("cancelMusicFadeTween").isFunction());
    EXPECT_FALSE(cls.hasStatic("noSuchStatic"));
    EXPECT_TRUE(cls.getStatic("noSuchStatic").isNull());

    cls.setStatic("storyWeek", 3.7);
    // Statics follow the same conversion as instance members, so 3.7 is cut to 3.
    EXPECT_EQ(PlayState::storyWeek, 3);
    cls.setStatic("instance", Dynamic(make<FlxSprite>()));
    // An object of another class clears the static instead of being stored. A play state is
    // written next to show that the right class does get through.
    EXPECT_FALSE(PlayState::instance);
    cls.setStatic("instance", Dynamic(p));
    EXPECT_EQ(PlayState::instance.get(), p.get());
    cls.setStatic("SONG", 5);
    // This static is a Dynamic and keeps what it is given, so a plain number is accepted where a
    // song would normally be.
    EXPECT_EQ(PlayState::SONG.asInt(), 5);
    // Put back because the value is static and would carry over into later tests.
    PlayState::storyWeek = 0;

    // The class builds complete play states by name; two arguments are the base's transitions.
    Dynamic made = cls.create(Args{});
    // The cast has to succeed as a play state; an object built only as one of the base classes
    // would not pass.
    ASSERT_TRUE(made.asRef<PlayState>());
    EXPECT_DOUBLE_EQ(made.asRef<PlayState>()->health, 1);
    EXPECT_TRUE(made.get("transIn").isNull());
    // Two separate objects, so that swapping the two arguments on their way to the base would
    // show.
    Dynamic in = newAnon(), out = newAnon();
    made = cls.create(Args{in, out});
    ASSERT_TRUE(made.asRef<PlayState>());
    EXPECT_TRUE(made.get("transIn") == in);
    EXPECT_TRUE(made.get("transOut") == out);
    // Passing transitions must not skip the play state's own setup, so a default is checked again.
    EXPECT_DOUBLE_EQ(made.asRef<PlayState>()->health, 1);
}

// A character's own offsets are added to its place; an entry it lacks counts as 0.
TEST_F(PlayStateTest, StartCharacterPosAddsTheOffsetsTheCharacterHas) {
    auto p = make<PlayState>();
    struct Case {
        Array<double> offsets;
        double x, y;
    };
    // The place starts at 5, 7, so offsets of 30 and 40 give 35 and 47. With one entry only x
    // moves, an empty or null array moves nothing, and a third entry is ignored.
    const Case cases[] = {
        {newArray<double>({30, 40}), 35, 47},
        {newArray<double>({30}), 35, 7},
        {newArray<double>(), 5, 7},
        {nullptr, 5, 7},
        {newArray<double>({30, 40, 50}), 35, 47},
    };
    for (const Case& c : cases) {
        // A null array has no length to print, so the trace shows -1 and stays distinct from the
        // empty array's 0.
        SCOPED_TRACE(c.offsets ? c.offsets->length() : -1);
        auto who = make<Character>(0, 0, "bf");
        who->x = 5;
        who->y = 7;
        // Replaces whatever offsets the character was built with, so the result depends on the
        // case alone.
        who->positionArray = c.offsets;
        p->startCharacterPos(who);
        EXPECT_DOUBLE_EQ(who->x, c.x);
        EXPECT_DOUBLE_EQ(who->y, c.y);
    }
}

// The script registries hold the classes scripts make; an object of another
// class written by name is stored as null. No lane starts blocked.
TEST_F(PlayStateTest, ScriptRegistriesHoldTheirOwnClasses) {
    auto p = make<PlayState>();
    Dynamic d(p);
    auto sprites = newMap<std::string, Ref<FlxSprite>>();
    // A plain sprite is the right base class but not the class scripts make, so it must be refused
    // even though the map's type allows it.
    sprites->set("plain", make<FlxSprite>());
    sprites->set("script", make<ModchartSprite>());
    // The map is converted entry by entry: one wrong object does not make the whole write fail,
    // and the good entry beside it survives.
    d.set("modchartSprites", Dynamic(sprites));
    EXPECT_TRUE(Dynamic(p->hub().modchartSprites->get("plain")).isNull());
    EXPECT_FALSE(Dynamic(p->hub().modchartSprites->get("script")).isNull());

    auto texts = newMap<std::string, Ref<FlxText>>();
    texts->set("plain", make<FlxText>());
    texts->set("script", make<ModchartText>());
    d.set("modchartTexts", Dynamic(texts));
    EXPECT_TRUE(Dynamic(p->hub().modchartTexts->get("plain")).isNull());
    EXPECT_FALSE(Dynamic(p->hub().modchartTexts->get("script")).isNull());

    d.set("luaArray", Dynamic(newDynArray({Dynamic(make<FlxSprite>())})));
    // The refused object leaves a null entry behind instead of being dropped, so the length stays
    // 1 and code walking the list must expect nulls.
    ASSERT_EQ(p->hub().luaArray->length(), 1);
    EXPECT_TRUE(Dynamic(p->hub().luaArray->at(0)).isNull());
    // The call has to pass over the null entry and return the continue value, as no script asked
    // to stop.
    EXPECT_TRUE(p->callOnLuas("onUpdate", newDynArray()) == JivvinLua::Function_Continue);
    // Nothing is checked afterwards; the point is that the null entry does not break the walk.
    p->setOnLuas("anything", 1);

    d.set("achievementObj", Dynamic(make<FlxSprite>()));
    EXPECT_TRUE(Dynamic(p->achievementObj).isNull());

    // The lane arrays are checked on a started state, since a song is needed for its lanes to be
    // set up.
    Ref<PlayState> ps = start(chart("tutorial"));
    ASSERT_TRUE(ps);
    // The blocked list starts empty instead of holding one false per lane, so a missing entry has
    // to be read as not blocked. The pressed flags do have one entry for each of the four lanes.
    EXPECT_EQ(ps->keys.strumsBlocked->length(), 0);
    EXPECT_EQ(ps->keys.keysPressed->length(), 4);
}
