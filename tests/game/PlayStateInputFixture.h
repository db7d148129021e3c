#pragma once
// A started song without chart notes: tests put notes on the field at chosen
// times around the music's position and press the lane keys as raw events.
#include "PlayStateFixture.h"

#include "Boyfriend.h"
#include "Character.h"
#include "StrumNote.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/sound/FlxSound.h"
#include "platform/InputInjector.h"

class PlayLaneTest : public PlayStateTest {
protected:
    Ref<PlayState> play;

    // Starts "tutorial" with its sections emptied (or as charted) and runs the
    // countdown until the music plays.
    void begin(bool keepNotes = false, std::function<void(PlayState&)> before = {}) {
        PlayerSettings::reset();
        PlayerSettings::init();
        Dynamic song = chart("tutorial");
        if (!keepNotes) {
            Dynamic sections = song.get("notes");
            for (int i = 0; i < sections.length(); ++i) sections.at(i).set("sectionNotes", Dynamic(newDynArray()));
        }
        play = start<PlayState>(song, before);
        ASSERT_TRUE(play);
        // Real singers where the screen still holds stand-ins.
        if (!refCast<Character>(play->singers.boyfriend)) play->singers.boyfriend = make<Boyfriend>(770, 100, "bf");
        if (!refCast<Character>(play->singers.dad)) play->singers.dad = make<Character>(100, 100, "dad");
        for (int i = 0; i < 600 && play->flow.startingSong; ++i) step();
        ASSERT_FALSE(play->flow.startingSong);
        step(10);
    }
    void TearDown() override {
        PlayStateTest::TearDown();
        PlayerSettings::reset();
    }
    static double musicTime() { return FlxG::sound->music->get_time(); }
    int key(int lane) const { return (*(*play->keys.keysArray)[lane])[0]; }

    // A player note offsetMs after the music's position, hittable at once.
    Ref<Note> put(double offsetMs, int lane, bool sustain = false) {
        auto n = make<Note>(musicTime() + offsetMs, lane, nullptr, sustain);
        n->mustPress = true;
        n->canBeHit = true;
        play->lanes.notes->add(n);
        return n;
    }
    void press(int lane) { InputInjector::keyDown(key(lane)); }
    void release(int lane) { InputInjector::keyUp(key(lane)); }
    void tap(int lane) {
        press(lane);
        release(lane);
        step();
    }
    std::string strumAnim(int lane) const {
        Ref<StrumNote> s = play->lanes.playerStrums->memberAt(lane);
        return s && s->animation && s->animation->curAnim ? s->animation->curAnim->name : "";
    }
};
