// Judging a hit: its grade, score and rating, the pop-ups, the splashes and
// the score line.
#include "PlayState.h"

#include "ClientPrefs.h"
#include "Conductor.h"
#include "JivvinLua.h"
#include "Paths.h"
#include "PlayStateHelpers.h"
#include "PlayStateRules.h"

#include "flixel/FlxG.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"

#include <algorithm>
#include <cmath>
#include <vector>

using playstate::record;

namespace {

// The pop-ups are placed from an anchor at 0.35 of the screen width; the
// anchor is never shown, so only its x is kept.
double popUpAnchorX() { return FlxG::width * 0.35; }

// Slots 0 and 1 shift the rating and combo pictures, 2 and 3 the digits. A missing or short list
// counts as no shift. Callers subtract the y slots, so a positive value moves a picture up.
double comboOffset(int i) {
    const auto& offs = ClientPrefs::comboOffset;
    return offs && i < offs->length() ? static_cast<double>((*offs)[i]) : 0.0;
}


// The grade's counter, accuracy, splash and score (not in practice or botplay).
void scoreHit(PlayState& ps, const Ref<Note>& note, const Ref<Rating>& grade) {
    ps.score.totalNotesHit += grade->ratingMod;
    note->ratingMod = grade->ratingMod;
    if (!note->ratingDisabled) grade->increase();
    note->rating = grade->name;
    if (grade->noteSplash && !note->noteSplashDisabled) ps.spawnNoteSplashOnNote(note);

    // The grade counter and totalNotesHit above also change in practice and botplay; only the
    // score, the hit counts and the recalculation are held back.
    if (!ps.changers.practiceMode && !ps.changers.cpuControlled) {
        ps.score.songScore += grade->score;
        if (!note->ratingDisabled) {
            ps.score.songHits += 1;
            ps.score.totalPlayed += 1;
            // Must follow the increments, since it divides by totalPlayed and hands the new totals
            // to scripts. False means this was not a miss, which allows the text zoom.
            ps.RecalculateRating(false);
        }
    }
}

// The picture of a pop-up on the HUD (pixel pictures on pixel stages), centred.
Ref<FlxSprite> popUpPicture(PlayState& ps, std::string_view name) {
    auto s = make<FlxSprite>();
    std::string key = PlayState::isPixelStage ? "pixelUI/" + std::string(name) + "-pixel" : std::string(name);
    s->loadGraphic(Dynamic(Paths::image(key, ps.popUps.pictures[key])));
    s->set_cameras(ps.cams.camHUD ? newArray<Ref<FlxCamera>>({ps.cams.camHUD}) : Array<Ref<FlxCamera>>());
    s->screenCenter();
    return s;
}

// The picture is thrown up and pulled back down by the acceleration: at a speed of 165 it peaks
// after 0.3 seconds, about 25 pixels higher.
Ref<FlxSprite> ratingPopUp(PlayState& ps, const Ref<Rating>& grade) {
    auto& rnd = *FlxG::random;
    Ref<FlxSprite> rating = popUpPicture(ps, grade->image);
    rating->x = popUpAnchorX() - 40;
    rating->y -= 60;
    rating->acceleration->y = 550;
    rating->velocity->y -= rnd.int_(140, 175);
    rating->velocity->x -= rnd.int_(0, 10);
    rating->set_visible(!ClientPrefs::hideHud && ps.popUps.showRating);
    rating->x += comboOffset(0);
    rating->y -= comboOffset(1);
    return rating;
}

Ref<FlxSprite> comboPopUp(PlayState& ps) {
    auto& rnd = *FlxG::random;
    Ref<FlxSprite> comboSpr = popUpPicture(ps, "combo");
    comboSpr->x = popUpAnchorX();
    comboSpr->acceleration->y = rnd.int_(200, 300);
    comboSpr->velocity->y -= rnd.int_(140, 160);
    comboSpr->set_visible(!ClientPrefs::hideHud && ps.popUps.showCombo);
    comboSpr->x += comboOffset(0);
    comboSpr->y -= comboOffset(1);
    comboSpr->y += 60;
    comboSpr->velocity->x += rnd.int_(1, 10);
    return comboSpr;
}

// Pop-ups (new sprites) go below the receptors, each new one above the
// previous.
void addBelowReceptors(PlayState& ps, const Ref<FlxSprite>& s, int& below) {
    // An index of -1 means the receptors have no place in the state, so the sprite is appended
    // instead.
    if (below >= 0) {
        ps.insertNew(below, s);
        // Each insertion pushes the receptors up one slot. With receptors at 5, the rating takes
        // 5, the next pop-up 6, and the receptors end at 7.
        ++below;
    } else {
        ps.addNew(s);
    }
}

// A faded pop-up is destroyed and its slot spliced out of the state, so a
// long song does not pile up dead sprites in the state's members.
void retirePopUp(PlayState& ps, const Ref<FlxSprite>& s) {
    if (!s) return;
    // The fade can end after the state is destroyed, when its member list must be left alone.
    // Otherwise the sprite leaves the state first, so the state does not hold a destroyed member.
    if (!ps.isDestroyed()) ps.remove(s, true);
    s->destroy();
}

// One picture per combo digit, each fading out on its own; answers the
// right-most digit's x.
double comboDigitPopUps(PlayState& ps, int& below) {
    auto& rnd = *FlxG::random;
    std::vector<int> digits = playrules::comboDigits(ps.score.combo);
    // Starting from 0 means the answer is never negative, even if the offsets push all the digits
    // off the left edge.
    double rightmost = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        static constexpr std::string_view kDigits[] = {"num0", "num1", "num2", "num3", "num4",
                                                       "num5", "num6", "num7", "num8", "num9"};
        int d = digits[i];  // negative when a script set a negative combo
        // The range test keeps d inside the table; a digit of -3 asks for the picture "num-3".
        Ref<FlxSprite> num = d >= 0 && d <= 9 ? popUpPicture(ps, kDigits[d])
                                              : popUpPicture(ps, "num" + std::to_string(d));
        // On a 1280 wide screen the anchor is 448, so three digits start at 358, 401 and 444
        // before the offset.
        num->x = popUpAnchorX() + 43.0 * static_cast<double>(i) - 90;
        num->y += 80;
        num->x += comboOffset(2);
        num->y -= comboOffset(3);
        if (!PlayState::isPixelStage) {
            num->set_antialiasing(ClientPrefs::globalAntialiasing);
            num->setGraphicSize(static_cast<int>(num->width * 0.5));
        } else {
            num->setGraphicSize(static_cast<int>(num->width * PlayState::daPixelZoom));
        }
        // Setting the graphic size changes only the scale; this brings width and height in line
        // with it.
        num->updateHitbox();
        num->acceleration->y = rnd.int_(200, 300);
        num->velocity->y -= rnd.int_(140, 160);
        num->velocity->x = rnd.float_(-5, 5);
        num->set_visible(!ClientPrefs::hideHud);
        // A digit left out here still counts toward the right-most x, and its tween still runs and
        // destroys it.
        if (ps.popUps.showComboNum) addBelowReceptors(ps, num, below);
        TweenOptions o;
        // The factor turns two beats of milliseconds into seconds: a crochet of 500 waits 1
        // second, then fades for 0.2.
        o.startDelay = Conductor::crochet * 0.002;
        // The callback's references keep the state and the sprite allocated until the tween lets
        // go of them, though the state may have been destroyed by then.
        Ref<PlayState> self(&ps);
        o.onComplete = [self, num](const Ref<FlxTween>&) { retirePopUp(*self, num); };
        FlxTween::tweenField(Dynamic(num), "alpha", 0, 0.2, std::move(o));
        rightmost = std::max(rightmost, num->x);
    }
    return rightmost;
}

// The rating fades after one beat, the combo after two; both go then.
void fadePopUps(PlayState& ps, const Ref<FlxSprite>& rating, const Ref<FlxSprite>& comboSpr) {
    // This tween has no callback because the combo's later one retires both sprites. At a crochet
    // of 500 the rating has faded by 0.7 seconds and the combo by 1.2, so a shorter combo delay
    // could cut the rating's fade off.
    TweenOptions ro;
    ro.startDelay = Conductor::crochet * 0.001;
    FlxTween::tweenField(Dynamic(rating), "alpha", 0, 0.2, std::move(ro));
    TweenOptions co;
    co.startDelay = Conductor::crochet * 0.002;
    Ref<PlayState> self(&ps);
    co.onComplete = [self, comboSpr, rating](const Ref<FlxTween>&) {
        retirePopUp(*self, comboSpr);
        retirePopUp(*self, rating);
    };
    FlxTween::tweenField(Dynamic(comboSpr), "alpha", 0, 0.2, std::move(co));
}

}  // namespace

void PlayState::popUpScore(const Ref<Note>& note, double atMs) {
    // Happens before grading, so the vocals come back even when no grade is found and nothing is
    // scored.
    if (vocals) vocals->set_volume(1);
    Ref<Rating> grade = NoteField::grade(score.ratingsData, *note, atMs);
    if (!grade) return;
    scoreHit(*this, note, grade);

    Ref<FlxSprite> rating = ratingPopUp(*this, grade);
    Ref<FlxSprite> comboSpr = comboPopUp(*this);
    // Looked up after scoreHit, which can run script callbacks, so that the index matches the
    // member list at the time of insertion. The same counter then passes through the rating, the
    // combo and the digits, which fixes their stacking order.
    int below = lanes.strumLineNotes ? indexOf(lanes.strumLineNotes) : -1;
    addBelowReceptors(*this, rating, below);
    for (FlxSprite* s : {rating.get(), comboSpr.get()}) {
        if (!isPixelStage) {
            s->setGraphicSize(static_cast<int>(s->width * 0.7));
            s->set_antialiasing(ClientPrefs::globalAntialiasing);
        } else {
            s->setGraphicSize(static_cast<int>(s->width * daPixelZoom * 0.85));
        }
        s->updateHitbox();
    }
    if (popUps.showCombo) addBelowReceptors(*this, comboSpr, below);
    // Replaces the x set in comboPopUp, so the combo picture follows the digits and their offset:
    // a last digit at 444 puts it at 494.
    comboSpr->x = comboDigitPopUps(*this, below) + 50;
    fadePopUps(*this, rating, comboSpr);
}


// Scripts get the raw totals before the callback and the rating values after it, so a handler
// works with current counts and later reads see the final result.
void PlayState::RecalculateRating(bool missed) {
    setOnLuas("score", score.songScore);
    setOnLuas("misses", score.songMisses);
    setOnLuas("hits", score.songHits);
    Dynamic ret = callOnLuas("onRecalculateRating", newDynArray(), false);
    // A script that answers Function_Stop keeps its own percentage, name and label; the score line
    // is still redrawn from them below.
    if (!(ret == JivvinLua::Function_Stop)) {
        if (score.totalPlayed < 1) {
            // Avoids rating an empty record; ratingPercent keeps its earlier value, and scoreLine
            // leaves it out for this name.
            score.ratingName = "?";
        } else {
            score.ratingPercent = playrules::accuracy(score.totalNotesHit, score.totalPlayed);
            // Null entries are skipped and the list order is kept, because ratingName depends on
            // it.
            std::vector<playrules::RatingRow> rows;
            if (ratingStuff)
                for (const auto& r : ratingStuff->items)
                    if (r) rows.push_back({r->name, r->threshold});
            score.ratingName = playrules::ratingName(score.ratingPercent, rows);
        }
        score.ratingFC = playrules::fullComboLabel(score.sicks, score.goods, score.bads, score.shits, score.songMisses);
    }
    updateScore(missed);
    setOnLuas("rating", score.ratingPercent);
    setOnLuas("ratingName", score.ratingName);
    setOnLuas("ratingFC", score.ratingFC);
}

void PlayState::updateScore(bool miss) {
    // ratingFC is a dynamic value, so anything other than a string is shown as empty text.
    if (hud.scoreTxt)
        hud.scoreTxt->set_text(
            playrules::scoreLine(score.songScore, score.songMisses, score.ratingName, score.ratingPercent,
                                 score.ratingFC.isString() ? score.ratingFC.asString() : std::string()));
    if (ClientPrefs::scoreZoom && !miss && !changers.cpuControlled && hud.scoreTxt) {
        // A hit during a running zoom cancels the old tween, so two tweens do not pull on the same
        // scale; the zoom then starts again from 1.075.
        if (hud.scoreTxtTween) hud.scoreTxtTween->cancel();
        hud.scoreTxt->scale->set(1.075, 1.075);
        Ref<PlayState> self(this);  // destroy() cancels and drops hud.scoreTxtTween
        TweenOptions o;
        o.onComplete = [self](const Ref<FlxTween>&) {
            // Clearing the field stops the next hit from cancelling a finished tween.
            if (!self->isDestroyed()) self->hud.scoreTxtTween = nullptr;
        };
        hud.scoreTxtTween = FlxTween::tween(Dynamic(hud.scoreTxt->scale), record({{"x", 1}, {"y", 1}}), 0.2, o);
    }
    // Scripts are told even when there is no score text or the zoom was skipped.
    callOnLuas("onUpdateScore", newDynArray({Dynamic(miss)}));
}

void PlayState::spawnNoteSplashOnNote(const Ref<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note) return;
    // The splash appears at the receptor, not at the note's own position; a lane without a
    // receptor gets none.
    if (Ref<StrumNote> strum = lanes.playerStrum(note->noteData))
        spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void PlayState::spawnNoteSplash(double x, double y, int data, const Ref<Note>& note) {
    if (!lanes.grpNoteSplashes) return;
    // A note's own look only on a lane with a colour setting.
    NoteField::SplashLook look = NoteField::splashLook(playstate::laneOk(data) ? data : -1, note.get(), true);
    // Only the look falls back to -1 for a lane out of range; the splash itself still receives the
    // data as given.
    NoteField::spawnSplash(*lanes.grpNoteSplashes, x, y, data, look);
}

// Requests the pictures ahead of the first hit. Names must be built as in popUpPicture, for
// example "pixelUI/num3-pixel", and isPixelStage must already be set, or the wrong set is
// requested.
void PlayState::cachePopUpScore() {
    std::string pre = isPixelStage ? "pixelUI/" : "";
    std::string suf = isPixelStage ? "-pixel" : "";
    for (const char* n : {"sick", "good", "bad", "shit", "combo"}) Paths::image(pre + n + suf);
    for (int i = 0; i < 10; ++i) Paths::image(pre + "num" + std::to_string(i) + suf);
}
