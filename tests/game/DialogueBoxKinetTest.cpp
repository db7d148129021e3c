// The JSON dialogue box, played line by line in a song with injected keys.
#include "DialogueFixture.h"

#include "flixel/animation/FlxAnimationController.h"
#include "haxe/Json.h"

namespace {

Dynamic json(const std::string& text) { return Json::parse(text, "test"); }

TEST_F(DialogueTest, TheTutorialDialoguePlaysLineByLineThenTheCountdownStarts) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    ASSERT_FALSE(p->countdown.startedCountdown);
    ASSERT_TRUE(p->talk.dialogueJson.get("dialogue").isArray());  // data/tutorial/dialogue.json
    p->startDialogue(p->talk.dialogueJson);
    Ref<DialogueBoxKinet> box = p->talk.kinetDialogue;
    ASSERT_TRUE(box);
    EXPECT_TRUE(p->flow.inCutscene);
    EXPECT_EQ(box->cameras->at(0), p->cams.camHUD);
    EXPECT_EQ(box->cameras->length(), 1);
    ASSERT_EQ(box->arrayCharacters->length(), 2);  // gf (centre) and bf (right)
    Ref<DialogueCharacter> gf = box->arrayCharacters->at(0), bf = box->arrayCharacters->at(1);
    EXPECT_EQ(gf->curCharacter, "gf");
    EXPECT_EQ(bf->curCharacter, "bf");
    // Waiting places: the centre one below the screen, the right one 600 px
    // off its rest (the shipped portraits stand 100 px lower than the default).
    const double p1 = gf->jsonFile.get("position").at(1).asFloat();
    EXPECT_EQ(gf->y, 720 + 50 + p1);
    EXPECT_EQ(gf->startingPos, 60 + p1);
    EXPECT_EQ(bf->startingPos, 1280 - bf->width - 100);
    EXPECT_EQ(bf->x, bf->startingPos + 600);

    // Line 1 (gf, happy): the centre bubble opens unflipped; the text types.
    EXPECT_EQ(box->box->curAnimName(), "center-normalOpen");
    EXPECT_FALSE(box->box->flipX);
    EXPECT_EQ(box->daText->text, "Hey, you made it! Ready to learn the ropes?");
    EXPECT_EQ(gf->curAnimName(), "happy");
    // The first frame only clears the guard: nothing fades or moves.
    step();
    EXPECT_EQ(box->bgFade->alpha, 0);
    EXPECT_EQ(gf->y, 770 + p1);
    // gf slides up at 4000 px/s and stops exactly at rest; the backdrop fades in.
    step(6);
    EXPECT_NEAR(gf->y, 770 + p1 - 4000.0 / 60 * 6, 1e-6);
    step(6);
    EXPECT_EQ(gf->y, 60 + p1);
    EXPECT_NEAR(box->bgFade->alpha, 0.5 * 12 / 60, 1e-9);
    EXPECT_GT(box->daText->_curLetter, 0);
    EXPECT_FALSE(box->daText->finishedText);

    // ENTER while typing completes the line and does not advance.
    accept();
    EXPECT_TRUE(box->daText->finishedText);
    EXPECT_EQ(box->currentText, 1);
    EXPECT_EQ(dialogueEvents(p), "0 -1 1 0");  // onSkipDialogue with the count so far (0)
    // Once the talking loop has run out, the idle pose shows.
    stepUntil([&] { return gf->curAnimName() == "happy-IDLE"; }, 30);
    EXPECT_EQ(gf->curAnimName(), "happy-IDLE");

    // Line 2 (bf, right): a speaker change reopens the bubble, unflipped.
    accept();
    EXPECT_EQ(box->currentText, 2);
    EXPECT_EQ(p->talk.dialogueCount, 1);
    EXPECT_EQ(dialogueEvents(p), "1 1 1 0");
    EXPECT_EQ(box->daText->text, "Beep!");
    EXPECT_EQ(box->lastCharacter, 1);
    EXPECT_EQ(box->box->curAnimName(), "normalOpen");
    EXPECT_FALSE(box->box->flipX);
    // bf slides in from the right, gf down and out, fading to almost nothing.
    step(20);
    EXPECT_EQ(bf->x, bf->startingPos);
    EXPECT_EQ(gf->y, 60 + p1 + 720);
    EXPECT_NEAR(gf->alpha, 0.00001, 1e-9);
    EXPECT_EQ(bf->alpha, 1);
    EXPECT_EQ(box->box->curAnimName(), "normal");  // the opening ran into the loop
    stepUntil([&] { return box->daText->finishedText; });

    // Lines 3 and 4 (gf twice): the second leaves the bubble alone.
    accept();
    EXPECT_EQ(box->box->curAnimName(), "center-normalOpen");
    stepUntil([&] { return box->daText->finishedText; });
    step(20);
    EXPECT_EQ(box->box->curAnimName(), "center-normal");
    accept();
    EXPECT_EQ(box->box->curAnimName(), "center-normal");
    EXPECT_EQ(box->daText->text, "Hold the key for the long ones. Enter pauses!");
    stepUntil([&] { return box->daText->finishedText; });
    accept();  // line 5 (bf)
    EXPECT_EQ(p->talk.dialogueCount, 4);
    stepUntil([&] { return box->daText->finishedText; });
    EXPECT_FALSE(p->countdown.startedCountdown);

    // ENTER after the last line: the bubble closes backwards and everything
    // fades; the backdrop at 0.5 needs a second, then the countdown starts.
    step(30);
    EXPECT_EQ(box->bgFade->alpha, 0.5);
    accept();
    EXPECT_TRUE(box->dialogueEnded);
    EXPECT_FALSE(box->daText);
    int frames = stepUntil([&] { return p->countdown.startedCountdown; }, 240);
    EXPECT_GE(frames, 57);  // about one second after the press (two frames already gone)
    EXPECT_LE(frames, 62);
    EXPECT_FALSE(p->talk.kinetDialogue);
    EXPECT_FALSE(box->alive);
    EXPECT_EQ(box->arrayCharacters->length(), 0);
    EXPECT_FALSE(p->flow.inCutscene);
    EXPECT_EQ(dialogueEvents(p), "4 4 1 0");
}

TEST_F(DialogueTest, BubbleKindsSidesAndOffsetsFollowTheSpeaker) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    p->startDialogue(json(R"({"dialogue": [
        {"portrait": "dad", "boxState": "angry", "text": "a"},
        {"portrait": "dad", "boxState": "normal", "text": "b"},
        {"portrait": "dad", "boxState": "normal", "text": "c"},
        {"portrait": "gf", "boxState": "angry", "text": "d"},
        {"portrait": "bf", "boxState": "sad", "text": "e"},
        null,
        {"text": "f"}
    ]})"));
    Ref<DialogueBoxKinet> box = p->talk.kinetDialogue;
    ASSERT_TRUE(box);
    ASSERT_EQ(box->arrayCharacters->length(), 4);  // dad, gf, bf and the nameless default
    // The layout as a line starts sees the flip of the line before; the one
    // after the opening animation sees the new flip.
    struct Row {
        const char* anim;
        bool flip;
        double ox, oy;
        const char* loop;
        double lx, ly;
    };
    const Row rows[] = {
        {"angryOpen", true, 50, 75, "angry", 50, 65},                 // left speaker: flipped
        {"normal", true, 10, 0, "normal", 10, 0},                     // same speaker, new kind: the loop
        {"normal", true, 10, 0, "normal", 10, 0},                     // same speaker and kind: untouched
        {"center-angryOpen", false, 50, 30, "center-angry", 50, 40},  // centre: unflipped, +10
        {"normalOpen", false, 10, 10, "normal", 10, 10},              // unknown kind: normal
        {"normalOpen", true, 10, 10, "normal", 10, 0},                // null skipped; no name: the first portrait
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(box->box->curAnimName(), r.anim);
        EXPECT_EQ(box->box->flipX, r.flip);
        EXPECT_EQ(box->box->offset->x, r.ox);
        EXPECT_EQ(box->box->offset->y, r.oy);
        step(30);
        EXPECT_EQ(box->box->curAnimName(), r.loop);
        EXPECT_EQ(box->box->offset->x, r.lx);
        EXPECT_EQ(box->box->offset->y, r.ly);
        stepUntil([&] { return box->daText->finishedText; });
        if (i + 1 < std::size(rows)) accept();
    }
    EXPECT_EQ(box->currentText, 7);
    accept();
    EXPECT_TRUE(box->dialogueEnded);
    stepUntil([&] { return p->countdown.startedCountdown; }, 240);
    EXPECT_TRUE(p->countdown.startedCountdown);
}

// The shipped song scripts: a story song opens its dialogue before the countdown,
// once; a replay of it and freeplay count at once.
TEST_F(DialogueTest, StorySongsShowTheirDialogueOnceBeforeTheCountdown) {
    PlayState::isStoryMode = true;
    Ref<PlayState> p = start(chart("bopeebo"));
    ASSERT_TRUE(p);
    EXPECT_TRUE(PlayState::seenCutscene);
    Ref<DialogueBoxKinet> box = p->talk.kinetDialogue;
    ASSERT_TRUE(box);
    EXPECT_TRUE(p->flow.inCutscene);
    EXPECT_FALSE(p->countdown.startedCountdown);
    step(60);
    EXPECT_FALSE(p->countdown.startedCountdown);  // the box waits for the player
    for (int line = 0; line < 10 && !box->dialogueEnded; ++line) {
        ASSERT_GE(stepUntil([&] { return box->daText->finishedText; }), 0);
        accept();
    }
    EXPECT_EQ(box->currentText, 4);  // past its four lines, from data/bopeebo/dialogue.json
    EXPECT_GE(stepUntil([&] { return p->countdown.startedCountdown; }, 240), 0);
    EXPECT_FALSE(p->talk.kinetDialogue);
    EXPECT_FALSE(p->flow.inCutscene);

    p = start(chart("bopeebo"));  // a restart of the same story song
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_FALSE(p->talk.kinetDialogue);

    PlayState::isStoryMode = false;
    PlayState::seenCutscene = false;
    p = start(chart("bopeebo"));
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_FALSE(p->talk.kinetDialogue);
}

TEST_F(DialogueTest, StartingADialogueHoldsTheSongOnlyWhenThereAreLines) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    // No lines (or no list at all): on to the countdown at once.
    p->startDialogue(json(R"({"dialogue": []})"));
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_FALSE(p->talk.kinetDialogue);

    // A second dialogue while one shows does nothing; a box that cannot be
    // built (no default portrait) is traced and the song goes on.
    p = start(chart("tutorial"));
    p->startDialogue(json(R"({"dialogue": [{"text": "one"}]})"));
    Ref<DialogueBoxKinet> first = p->talk.kinetDialogue;
    ASSERT_TRUE(first);
    p->startDialogue(json(R"({"dialogue": [{"text": "two"}]})"));
    EXPECT_EQ(p->talk.kinetDialogue, first);
    EXPECT_EQ(first->daText->text, "one");

    p = start(chart("tutorial"));
    DialogueCharacter::DEFAULT_CHARACTER = "nobody";
    traces.clear();
    p->startDialogue(json(R"({"dialogue": [{"portrait": "nobody-either", "text": "x"}]})"));
    EXPECT_FALSE(p->talk.kinetDialogue);
    EXPECT_TRUE(p->countdown.startedCountdown);
    EXPECT_EQ(tracesWith("Dialogue skipped: "), 1);
}

TEST_F(DialogueTest, ADialogueStartedAtTheEndEndsTheSongWhenItCloses) {
    holdFirstCountdown();
    Ref<PlayState> p = game();
    p->flow.endingSong = true;
    p->flow.transitioning = true;  // endSong returns at once: the song stays
    p->startDialogue(json(R"({"dialogue": [{"portrait": "bf", "text": "bye"}]})"));
    Ref<DialogueBoxKinet> box = p->talk.kinetDialogue;
    ASSERT_TRUE(box);
    // Decided when it starts: the end, even if the flag changes meanwhile.
    p->flow.endingSong = false;
    step(2);
    box->daText->finishText();
    accept();
    stepUntil([&] { return !p->talk.kinetDialogue; }, 240);
    EXPECT_FALSE(p->talk.kinetDialogue);
    EXPECT_FALSE(p->countdown.startedCountdown);  // endSong ran instead of the countdown
}

}  // namespace
