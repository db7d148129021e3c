// Lane input, hit judgement, score and rating, and the opponent's notes.
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "Highscore.h"
#include "NoteSplash.h"
#include "Paths.h"
#include "PlayState.h"
#include "PlayStateRules.h"
#include "Rating.h"

#include "core/Anon.h"
#include "core/Function.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "openfl/events/EventDispatcher.h"
#include "openfl/events/KeyboardEvent.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

bool validLane(int lane) { return lane >= 0 && lane < 4; }

Ref<FlxSound> currentMusic() { return FlxG::sound ? FlxG::sound->music : Ref<FlxSound>(); }

bool endsWith(const std::string& s, const char* tail) {
    size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

std::string animName(const Ref<FlxSprite>& s) {
    return s && s->animation && s->animation->curAnim ? s->animation->curAnim->name : std::string();
}

bool hasOffset(const Ref<Character>& c, const std::string& name) {
    return c && c->animOffsets && c->animOffsets->exists(name);
}

// Receptor light time: a hold body keeps it lit until the next piece.
double lightTime(const Note& n) {
    std::string anim = n.animation && n.animation->curAnim ? n.animation->curAnim->name : std::string();
    return n.isSustainNote && !endsWith(anim, "end") ? 0.3 : 0.15;
}

Dynamic record(std::initializer_list<std::pair<std::string, Dynamic>> fields) {
    return Dynamic(Ref<Anon>::adopt(new Anon(fields)));
}

// A missing list or element reads as 0.
double entry(const Array<double>& a, int i) { return a && i < a->length() ? (*a)[i] : 0.0; }

int truncated(double v) { return static_cast<int>(v); }

}  // namespace

// ---- keys -------------------------------------------------------------------

int PlayState::getKeyFromEvent(int key) { return playrules::laneOfKey(keysArray, key); }

Array<bool> PlayState::parseKeys(const std::string& suffix) {
    Array<bool> out = newArray<bool>();
    Ref<Controls> controls = get_controls();
    if (!controlArray) return out;
    for (int i = 0; i < controlArray->length(); ++i) {
        Dynamic v = controls ? Dynamic(controls).get((*controlArray)[i] + suffix) : Dynamic();
        out->push(v.asBool());
    }
    return out;
}

void PlayState::addKeyListeners() {
    PlayState* self = this;
    keyDownListener_ = makeFunction(
        [self](const Args& a) {
            self->onKeyPress(a[0].asRef<KeyboardEvent>());
            return Dynamic();
        },
        "onKeyPress");
    keyUpListener_ = makeFunction(
        [self](const Args& a) {
            self->onKeyRelease(a[0].asRef<KeyboardEvent>());
            return Dynamic();
        },
        "onKeyRelease");
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_DOWN, keyDownListener_);
    KeyboardEvent::keyTarget().addEventListener(KeyboardEvent::KEY_UP, keyUpListener_);
}

void PlayState::removeKeyListeners() {
    if (!keyDownListener_.isNull()) KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_DOWN, keyDownListener_);
    if (!keyUpListener_.isNull()) KeyboardEvent::keyTarget().removeEventListener(KeyboardEvent::KEY_UP, keyUpListener_);
    keyDownListener_ = nullptr;
    keyUpListener_ = nullptr;
}

bool PlayState::laneBlocked(int lane) const {
    return strumsBlocked && lane >= 0 && lane < strumsBlocked->length() && (*strumsBlocked)[lane];
}

Ref<StrumNote> PlayState::playerStrum(int lane) const {
    if (!playerStrums || !validLane(lane) || lane >= playerStrums->get_length()) return nullptr;
    return playerStrums->memberAt(lane);
}

void PlayState::onKeyPress(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int key = event->keyCode;
    int lane = getKeyFromEvent(key);
    if (cpuControlled || !startedCountdown || paused || lane < 0) return;
    if (!ClientPrefs::controllerMode && !(FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED)))
        return;

    Ref<Character> bf = refCast<Character>(boyfriend);
    if (!(bf && bf->stunned) && generatedMusic && !endingSong) {
        double saved = Conductor::songPosition;
        if (Ref<FlxSound> m = currentMusic()) Conductor::songPosition = m->get_time();
        lastPressSongPosition = Conductor::songPosition;
        bool canMiss = !ClientPrefs::ghostTapping;

        std::vector<Ref<Note>> hittable;
        for (const auto& b : notes->members->items) {
            if (!b || !b->alive || !b->exists) continue;
            Ref<Note> n(static_cast<Note*>(b.get()));
            if (laneBlocked(n->noteData) || !n->canBeHit || !n->mustPress || n->tooLate || n->wasGoodHit ||
                n->isSustainNote || n->blockHit)
                continue;
            if (n->noteData == lane) hittable.push_back(n);
            canMiss = true;
        }
        std::stable_sort(hittable.begin(), hittable.end(),
                         [](const Ref<Note>& a, const Ref<Note>& b) { return sortHitNotes(a, b) < 0; });

        if (!hittable.empty()) {
            std::vector<Ref<Note>> hitNow;
            bool stop = false;
            for (const Ref<Note>& n : hittable) {
                for (const Ref<Note>& done : hitNow) {
                    if (std::abs(done->strumTime - n->strumTime) < 1)
                        removeNote(done);  // once only: removeNote skips a destroyed note
                    else
                        stop = true;
                }
                if (!stop) {
                    goodNoteHit(n);
                    hitNow.push_back(n);
                }
            }
        } else {
            callOnLuas("onGhostTap", newDynArray({Dynamic(lane)}));
            if (canMiss) noteMissPress(lane);
        }
        if (keysPressed) keysPressed->setAt(lane, true);
        Conductor::songPosition = saved;
    }

    Ref<StrumNote> spr = playerStrum(lane);
    if (spr && !laneBlocked(lane) && animName(spr) != "confirm") {
        spr->playAnim("pressed");
        spr->resetAnim = 0;
    }
    callOnLuas("onKeyPress", newDynArray({Dynamic(lane)}));
}

void PlayState::onKeyRelease(const Ref<KeyboardEvent>& event) {
    if (!event || destroyed_) return;
    int lane = getKeyFromEvent(event->keyCode);
    if (cpuControlled || !startedCountdown || paused || lane < 0) return;
    if (Ref<StrumNote> spr = playerStrum(lane)) {
        spr->playAnim("static");
        spr->resetAnim = 0;
    }
    callOnLuas("onKeyRelease", newDynArray({Dynamic(lane)}));
}

void PlayState::keyShit() {
    if (destroyed_) return;
    Array<bool> held = parseKeys();
    auto laneKey = [this](int i) {
        return keysArray && i < keysArray->length() && (*keysArray)[i] && (*keysArray)[i]->length() > 0
                   ? (*(*keysArray)[i])[0]
                   : -1;
    };
    if (ClientPrefs::controllerMode) {
        Array<bool> pressed = parseKeys("_P");
        if (std::find(pressed->items.begin(), pressed->items.end(), true) != pressed->items.end())
            for (int i = 0; i < pressed->length(); ++i)
                if ((*pressed)[i] && !laneBlocked(i))
                    onKeyPress(make<KeyboardEvent>(KeyboardEvent::KEY_DOWN, true, true, -1, laneKey(i)));
    }

    Ref<Character> bf = refCast<Character>(boyfriend);
    if (startedCountdown && !(bf && bf->stunned) && generatedMusic && notes) {
        std::vector<Ref<Note>> holds;
        for (const auto& b : notes->members->items) {
            if (!b || !b->alive || !b->exists) continue;
            Ref<Note> n(static_cast<Note*>(b.get()));
            if (n->isSustainNote && !laneBlocked(n->noteData) && validLane(n->noteData) &&
                n->noteData < held->length() && (*held)[n->noteData] && n->canBeHit && n->mustPress &&
                !n->tooLate && !n->wasGoodHit && !n->blockHit)
                holds.push_back(n);
        }
        for (const Ref<Note>& n : holds)
            if (!destroyed_ && !n->destroyed) goodNoteHit(n);
        if (destroyed_) return;

        bool anyHeld = std::find(held->items.begin(), held->items.end(), true) != held->items.end();
        if (anyHeld && !endingSong) {
            std::string got = checkForAchievement(newArray<std::string>({"oversinging"}));
            if (!got.empty()) startAchievement(got);
        } else if (bf && bf->animation && bf->animation->curAnim &&
                   bf->holdTimer > Conductor::stepCrochet * 0.0011 * bf->singDuration) {
            std::string a = animName(bf);
            if (a.rfind("sing", 0) == 0 && !endsWith(a, "miss")) bf->dance();
        }
    }

    bool anyBlocked = strumsBlocked && std::find(strumsBlocked->items.begin(), strumsBlocked->items.end(), true) !=
                                           strumsBlocked->items.end();
    if (ClientPrefs::controllerMode || anyBlocked) {
        Array<bool> released = parseKeys("_R");
        if (std::find(released->items.begin(), released->items.end(), true) != released->items.end())
            for (int i = 0; i < released->length(); ++i)
                if ((*released)[i] || laneBlocked(i))
                    onKeyRelease(make<KeyboardEvent>(KeyboardEvent::KEY_UP, true, true, -1, laneKey(i)));
    }
}

// ---- hits and misses ---------------------------------------------------------

void PlayState::goodNoteHit(const Ref<Note>& note) {
    if (destroyed_ || !note || note->wasGoodHit) return;
    if (cpuControlled && (note->ignoreNote || note->hitCausesMiss)) return;
    Ref<Character> bf = refCast<Character>(boyfriend);
    Ref<Character> girl = refCast<Character>(gf);

    if (ClientPrefs::hitsoundVolume > 0 && !note->hitsoundDisabled && FlxG::sound)
        FlxG::sound->play(Paths::sound("hitsound"), ClientPrefs::hitsoundVolume);

    if (note->hitCausesMiss) {
        noteMiss(note);
        if (!note->noteSplashDisabled && !note->isSustainNote) spawnNoteSplashOnNote(note);
        if (!note->noMissAnimation && note->noteType.isString() && note->noteType.asString() == "Hurt Note" && bf &&
            bf->animation && bf->animation->exists("hurt")) {
            bf->playAnim("hurt", true);
            bf->specialAnim = true;
        }
        note->wasGoodHit = true;
        if (!note->isSustainNote) removeNote(note);
        return;
    }

    if (!note->isSustainNote) {
        combo = std::min(combo + 1, 9999);
        popUpScore(note);
    }
    health += note->hitHealth * healthGain;

    if (!note->noAnimation) {
        int lane = truncated(std::abs(static_cast<double>(note->noteData)));
        std::string anim = singAnimations && lane < singAnimations->length() ? (*singAnimations)[lane] : "";
        Dynamic sec = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curStep / 16);
        if (ClientPrefs::cameraMovement && !sec.isNull() && sec.get("mustHitSection").asBool() &&
            !(cameraTwn && cameraTwn->active) && bf) {
            Ref<FlxPoint> mid = bf->getMidpoint();
            double cx = mid->x - 100 - entry(bf->cameraPosition, 0);
            double cy = mid->y - 100 + entry(bf->cameraPosition, 1);
            double px = cx, py = cy;
            if (lane == 0) px -= ofs;
            if (lane == 1) py += ofs;
            if (lane == 2) py -= ofs;
            if (lane == 3) px += ofs;
            triggerEventNote("Camera Follow Pos", std::to_string(truncated(px)), std::to_string(truncated(py)));
        }
        if (note->gfNote) {
            if (girl) {
                girl->playAnim(anim + note->animSuffix, true);
                girl->holdTimer = 0;
            }
        } else if (bf) {
            bf->playAnim(anim + note->animSuffix, true);
            bf->holdTimer = 0;
        }
        if (note->noteType.isString() && note->noteType.asString() == "Hey!") {
            if (hasOffset(bf, "hey")) {
                bf->playAnim("hey", true);
                bf->specialAnim = true;
                bf->heyTimer = 0.6;
            }
            if (hasOffset(girl, "cheer")) {
                girl->playAnim("cheer", true);
                girl->specialAnim = true;
                girl->heyTimer = 0.6;
            }
        }
    }

    int lane = truncated(std::abs(static_cast<double>(note->noteData)));
    if (cpuControlled) {
        StrumPlayAnim(false, lane, lightTime(*note));
    } else if (Ref<StrumNote> spr = playerStrum(lane)) {
        spr->playAnim("confirm", true);
    }
    note->wasGoodHit = true;
    if (vocals) vocals->set_volume(1);
    callOnLuas("goodNoteHit", newDynArray({Dynamic(notes ? notes->indexOf(note) : -1), Dynamic(lane), note->noteType,
                                           Dynamic(note->isSustainNote)}));
    if (!note->isSustainNote) removeNote(note);
}

void PlayState::popUpScore(const Ref<Note>& note) {
    double diff = std::abs(note->strumTime - Conductor::songPosition + ClientPrefs::ratingOffset);
    if (vocals) vocals->set_volume(1);

    // The pop-ups are placed from an anchor at 0.35 of the screen width; the
    // anchor is never shown, so only its x is kept.
    const double anchorX = FlxG::width * 0.35;

    Ref<Rating> grade = Conductor::judgeNote(Dynamic(note), diff);
    if (!grade) return;
    totalNotesHit += grade->ratingMod;
    note->ratingMod = grade->ratingMod;
    if (!note->ratingDisabled) grade->increase();
    note->rating = grade->name;
    int score = grade->score;
    if (grade->noteSplash && !note->noteSplashDisabled) spawnNoteSplashOnNote(note);

    if (!practiceMode && !cpuControlled) {
        songScore += score;
        if (!note->ratingDisabled) {
            songHits += 1;
            totalPlayed += 1;
            RecalculateRating(false);
        }
    }

    std::string pre = isPixelStage ? "pixelUI/" : "";
    std::string suf = isPixelStage ? "-pixel" : "";
    auto hud = camHUD ? newArray<Ref<FlxCamera>>({camHUD}) : Array<Ref<FlxCamera>>();
    auto& rnd = *FlxG::random;
    const auto& offs = ClientPrefs::comboOffset;
    auto off = [&offs](int i) { return offs && i < offs->length() ? static_cast<double>((*offs)[i]) : 0.0; };

    auto rating = make<FlxSprite>();
    rating->loadGraphic(Dynamic(Paths::image(pre + grade->image + suf)));
    rating->set_cameras(hud);
    rating->screenCenter();
    rating->x = anchorX - 40;
    rating->y -= 60;
    rating->acceleration->y = 550;
    rating->velocity->y -= rnd.int_(140, 175);
    rating->velocity->x -= rnd.int_(0, 10);
    rating->set_visible(!ClientPrefs::hideHud && showRating);
    rating->x += off(0);
    rating->y -= off(1);

    auto comboSpr = make<FlxSprite>();
    comboSpr->loadGraphic(Dynamic(Paths::image(pre + "combo" + suf)));
    comboSpr->set_cameras(hud);
    comboSpr->screenCenter();
    comboSpr->x = anchorX;
    comboSpr->acceleration->y = rnd.int_(200, 300);
    comboSpr->velocity->y -= rnd.int_(140, 160);
    comboSpr->set_visible(!ClientPrefs::hideHud && showCombo);
    comboSpr->x += off(0);
    comboSpr->y -= off(1);
    comboSpr->y += 60;
    comboSpr->velocity->x += rnd.int_(1, 10);

    int below = strumLineNotes ? indexOf(strumLineNotes) : -1;
    auto putBelow = [this, &below](const Ref<FlxSprite>& s) {
        if (below >= 0) {
            insert(below, s);
            ++below;  // keep later pop-ups below the receptors too
        } else {
            add(s);
        }
    };
    putBelow(rating);

    for (FlxSprite* s : {rating.get(), comboSpr.get()}) {
        if (!isPixelStage) {
            s->setGraphicSize(static_cast<int>(s->width * 0.7));
            s->set_antialiasing(ClientPrefs::globalAntialiasing);
        } else {
            s->setGraphicSize(static_cast<int>(s->width * daPixelZoom * 0.85));
        }
        s->updateHitbox();
    }

    std::vector<int> digits = playrules::comboDigits(combo);
    if (showCombo) putBelow(comboSpr);
    double xThing = 0;
    for (size_t i = 0; i < digits.size(); ++i) {
        auto num = make<FlxSprite>();
        num->loadGraphic(Dynamic(Paths::image(pre + "num" + std::to_string(digits[i]) + suf)));
        num->set_cameras(hud);
        num->screenCenter();
        num->x = anchorX + 43.0 * static_cast<double>(i) - 90;
        num->y += 80;
        num->x += off(2);
        num->y -= off(3);
        if (!isPixelStage) {
            num->set_antialiasing(ClientPrefs::globalAntialiasing);
            num->setGraphicSize(static_cast<int>(num->width * 0.5));
        } else {
            num->setGraphicSize(static_cast<int>(num->width * daPixelZoom));
        }
        num->updateHitbox();
        num->acceleration->y = rnd.int_(200, 300);
        num->velocity->y -= rnd.int_(140, 160);
        num->velocity->x = rnd.float_(-5, 5);
        num->set_visible(!ClientPrefs::hideHud);
        if (showComboNum) putBelow(num);
        TweenOptions o;
        o.startDelay = Conductor::crochet * 0.002;
        o.onComplete = [num](const Ref<FlxTween>&) { num->destroy(); };
        FlxTween::tween(Dynamic(num), record({{"alpha", 0}}), 0.2, o);
        xThing = std::max(xThing, num->x);
    }
    comboSpr->x = xThing + 50;

    TweenOptions ro;
    ro.startDelay = Conductor::crochet * 0.001;
    FlxTween::tween(Dynamic(rating), record({{"alpha", 0}}), 0.2, ro);
    TweenOptions co;
    co.startDelay = Conductor::crochet * 0.002;
    co.onComplete = [comboSpr, rating](const Ref<FlxTween>&) {
        comboSpr->destroy();
        rating->destroy();
    };
    FlxTween::tween(Dynamic(comboSpr), record({{"alpha", 0}}), 0.2, co);
}

void PlayState::noteMiss(const Ref<Note>& note) {
    if (destroyed_ || !note) return;
    if (notes) {
        std::vector<Ref<Note>> dupes;
        for (const auto& b : notes->members->items) {
            if (!b || !b->alive || b.get() == note.get()) continue;
            auto* n = static_cast<Note*>(b.get());
            if (note->mustPress && n->noteData == note->noteData && n->isSustainNote == note->isSustainNote &&
                std::abs(note->strumTime - n->strumTime) < 1)
                dupes.emplace_back(n);
        }
        for (const Ref<Note>& d : dupes) removeNote(d);
    }
    combo = 0;
    health -= note->missHealth * healthLoss;
    if (instakillOnMiss) {
        if (vocals) vocals->set_volume(0);
        doDeathCheck(true);
    }
    songMisses += 1;
    if (vocals) vocals->set_volume(0);
    if (!practiceMode) songScore -= 10;
    totalPlayed += 1;
    RecalculateRating(true);

    Ref<Character> singer = refCast<Character>(note->gfNote ? gf : boyfriend);
    if (singer && !note->noMissAnimation && singer->hasMissAnimations) {
        int lane = truncated(std::abs(static_cast<double>(note->noteData)));
        std::string anim =
            (singAnimations && lane < singAnimations->length() ? (*singAnimations)[lane] : "") + "miss" +
            note->animSuffix;
        if (ClientPrefs::cameraMovement && isCameraOnForcedPos) {
            Dynamic sec = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curStep / 16);
            if (!sec.isNull() && sec.get("mustHitSection").asBool()) isCameraOnForcedPos = false;
        }
        singer->playAnim(anim, true);
    }
    callOnLuas("noteMiss", newDynArray({Dynamic(notes ? notes->indexOf(note) : -1), Dynamic(note->noteData),
                                        note->noteType, Dynamic(note->isSustainNote)}));
}

void PlayState::noteMissPress(int direction) {
    if (ClientPrefs::ghostTapping || destroyed_) return;
    Ref<Character> bf = refCast<Character>(boyfriend);
    if (!(bf && bf->stunned)) {
        health -= 0.05 * healthLoss;
        if (instakillOnMiss) {
            if (vocals) vocals->set_volume(0);
            doDeathCheck(true);
        }
        Ref<Character> girl = refCast<Character>(gf);
        if (combo > 5 && hasOffset(girl, "sad")) girl->playAnim("sad");
        combo = 0;
        if (!practiceMode) songScore -= 10;
        if (!endingSong) songMisses += 1;
        totalPlayed += 1;
        RecalculateRating(true);
        int which = FlxG::random->int_(1, 3);
        double volume = FlxG::random->float_(0.1, 0.2);
        if (FlxG::sound) FlxG::sound->play(Paths::sound("missnote" + std::to_string(which)), volume);
        if (bf && bf->hasMissAnimations) {
            int lane = truncated(std::abs(static_cast<double>(direction)));
            if (singAnimations && lane < singAnimations->length())
                bf->playAnim((*singAnimations)[lane] + "miss", true);
        }
        if (vocals) vocals->set_volume(0);
    }
    callOnLuas("noteMissPress", newDynArray({Dynamic(direction)}));
}

// ---- accuracy and the score line ---------------------------------------------

void PlayState::RecalculateRating(bool missed) {
    setOnLuas("score", songScore);
    setOnLuas("misses", songMisses);
    setOnLuas("hits", songHits);
    Dynamic ret = callOnLuas("onRecalculateRating", newDynArray(), false);
    if (!(ret.isNumber() && ret.asInt() == 1)) {  // 1: Function_Stop
        if (totalPlayed < 1) {
            ratingName = "?";
        } else {
            ratingPercent = playrules::accuracy(totalNotesHit, totalPlayed);
            std::vector<playrules::RatingRow> rows;
            if (ratingStuff)
                for (const auto& r : ratingStuff->items)
                    if (r) rows.push_back({r->name, r->threshold});
            ratingName = playrules::ratingName(ratingPercent, rows);
        }
        ratingFC = playrules::fullComboLabel(sicks, goods, bads, shits, songMisses);
    }
    updateScore(missed);
    setOnLuas("rating", ratingPercent);
    setOnLuas("ratingName", ratingName);
    setOnLuas("ratingFC", ratingFC);
}

void PlayState::updateScore(bool miss) {
    if (scoreTxt)
        scoreTxt->set_text(playrules::scoreLine(songScore, songMisses, ratingName, ratingPercent,
                                                ratingFC.isString() ? ratingFC.asString() : std::string()));
    if (ClientPrefs::scoreZoom && !miss && !cpuControlled && scoreTxt) {
        if (scoreTxtTween) scoreTxtTween->cancel();
        scoreTxt->scale->set(1.075, 1.075);
        Ref<PlayState> self(this);  // destroy() cancels and drops scoreTxtTween
        TweenOptions o;
        o.onComplete = [self](const Ref<FlxTween>&) {
            if (!self->destroyed_) self->scoreTxtTween = nullptr;
        };
        scoreTxtTween = FlxTween::tween(Dynamic(scoreTxt->scale), record({{"x", 1}, {"y", 1}}), 0.2, o);
    }
    callOnLuas("onUpdateScore", newDynArray({Dynamic(miss)}));
}

// ---- splashes -------------------------------------------------------------------

void PlayState::spawnNoteSplashOnNote(const Ref<Note>& note) {
    if (!ClientPrefs::noteSplashes || !note) return;
    if (Ref<StrumNote> strum = playerStrum(note->noteData)) spawnNoteSplash(strum->x, strum->y, note->noteData, note);
}

void PlayState::spawnNoteSplash(double x, double y, int data, const Ref<Note>& note) {
    if (!grpNoteSplashes) return;
    Dynamic skin = "noteSplashes";
    Dynamic chartSkin = SONG.isNull() ? Dynamic() : SONG.get("splashSkin");
    if (chartSkin.isString() && !chartSkin.asString().empty()) skin = chartSkin;
    double hue = 0, sat = 0, brt = 0;
    const auto& hsv = ClientPrefs::arrowHSV;
    if (validLane(data) && hsv && data < hsv->length() && (*hsv)[data] && (*hsv)[data]->length() >= 3) {
        hue = (*(*hsv)[data])[0] / 360.0;
        sat = (*(*hsv)[data])[1] / 100.0;
        brt = (*(*hsv)[data])[2] / 100.0;
        if (note) {
            skin = note->noteSplashTexture;
            hue = note->noteSplashHue;
            sat = note->noteSplashSat;
            brt = note->noteSplashBrt;
        }
    }
    Ref<NoteSplash> splash = grpNoteSplashes->recycleT();
    splash->setupNoteSplash(x, y, data, skin, hue, sat, brt);
    grpNoteSplashes->add(splash);
}

void PlayState::cachePopUpScore() {
    std::string pre = isPixelStage ? "pixelUI/" : "";
    std::string suf = isPixelStage ? "-pixel" : "";
    for (const char* n : {"sick", "good", "bad", "shit", "combo"}) Paths::image(pre + n + suf);
    for (int i = 0; i < 10; ++i) Paths::image(pre + "num" + std::to_string(i) + suf);
}

// ---- the opponent ------------------------------------------------------------------

void PlayState::StrumPlayAnim(bool opponentSide, int id, double time) {
    const Ref<FlxTypedGroup<StrumNote>>& side = opponentSide ? strumLineNotes : playerStrums;
    if (!side || id < 0 || id >= side->get_length()) return;
    Ref<StrumNote> spr = side->memberAt(id);
    if (!spr) return;
    spr->playAnim("confirm", true);
    spr->resetAnim = time;
}

void PlayState::opponentNoteHit(const Ref<Note>& note) {
    if (destroyed_ || !note) return;
    if (Paths::formatToSongPath(SONG.get("song").asString()) != "tutorial") camZooming = true;

    Ref<Character> opp = refCast<Character>(dad);
    bool hey = note->noteType.isString() && note->noteType.asString() == "Hey!" && hasOffset(opp, "hey");
    if (hey) {
        opp->playAnim("hey", true);
        opp->specialAnim = true;
        opp->heyTimer = 0.6;
    } else if (!note->noAnimation) {
        Dynamic cur = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curSection);
        std::string suffix = note->animSuffix;
        bool gfSection = !cur.isNull() && cur.get("gfSection").asBool();
        if (!cur.isNull() && cur.get("altAnim").asBool() && !gfSection) suffix = "-alt";
        int lane = truncated(std::abs(static_cast<double>(note->noteData)));
        std::string anim = (singAnimations && lane < singAnimations->length() ? (*singAnimations)[lane] : "") + suffix;
        Ref<Character> singer = note->gfNote ? refCast<Character>(gf) : opp;
        if (singer) {
            Ref<FlxPoint> mid = singer->getMidpoint();
            double px = mid->x + (gfSection ? 0 : 150) + entry(singer->cameraPosition, 0);
            double py = mid->y + (gfSection ? 0 : -100) + entry(singer->cameraPosition, 1);
            if (opp && opp->curCharacter == "guy") {
                px = 850;
                py = 450;
            }
            if (lane == 0) px -= ofs;
            if (lane == 1) py += ofs;
            if (lane == 2) py -= ofs;
            if (lane == 3) px += ofs;
            singer->playAnim(anim, true);
            Dynamic sec = SONG.isNull() ? Dynamic() : SONG.get("notes").at(curStep / 16);
            if (ClientPrefs::cameraMovement && !sec.isNull() && !sec.get("mustHitSection").asBool() &&
                !(cameraTwn && cameraTwn->active))
                triggerEventNote("Camera Follow Pos", std::to_string(truncated(px)), std::to_string(truncated(py)));
            singer->holdTimer = 0;
        }
    }
    if (SONG.get("needsVoices").asBool() && vocals) vocals->set_volume(1);
    int lane = truncated(std::abs(static_cast<double>(note->noteData)));
    StrumPlayAnim(true, lane, lightTime(*note));
    note->hitByOpponent = true;
    callOnLuas("opponentNoteHit", newDynArray({Dynamic(notes ? notes->indexOf(note) : -1), Dynamic(double(lane)),
                                               note->noteType, Dynamic(note->isSustainNote)}));
    if (!note->isSustainNote) removeNote(note);
}
