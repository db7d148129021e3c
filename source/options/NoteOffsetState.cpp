/*
 * Builds and runs a calibration screen in which one flag, onComboMenu, decides which of two input
 * handlers gets each update and which sprites are visible. Both handlers write straight into
 * ClientPrefs and then refresh the screen from there: comboKeys through repositionCombo, delayKeys
 * through updateNoteDelay. create must run first, because the refresh methods use its sprites
 * without null checks. The music's time is passed to Conductor before the base update, and beatHit
 * turns beats into dancing, a camera zoom and a text pop. Once BACK is taken, leaving_ stops
 * further input.
 */
#include "options/NoteOffsetState.h"

#include "Alphabet.h"
#include "BGSprite.h"
#include "Character.h"
#include "ClientPrefs.h"
#include "Conductor.h"
#include "Controls.h"
#include "CustomFadeTransition.h"
#include "Paths.h"
#include "options/OptionsState.h"

#include "core/Anon.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/ui/FlxBar.h"

#include <cmath>

namespace {

Array<Ref<FlxCamera>> on(const Ref<FlxCamera>& cam) { return newArray<Ref<FlxCamera>>({cam}); }

// Halves go towards positive infinity: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3. Drags and the delay bar both use it.
int roundHalfUp(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// A stage piece of the calibration stage, scaled by `size` (1: as loaded).
Ref<BGSprite> stagePiece(const char* image, double x, double y, double scroll, double size = 1) {
    auto piece = make<BGSprite>(image, x, y, scroll, scroll);
    if (size != 1) {
        // setGraphicSize changes the scale alone; updateHitbox then makes the width, height and
        // origin agree with the scaled picture. The target width is truncated to whole pixels.
        piece->setGraphicSize(static_cast<int>(piece->get_width() * size));
        piece->updateHitbox();
    }
    return piece;
}

// Within the box, edges included.
bool within(const Ref<FlxPoint>& p, FlxSprite& box) {
    double w = box.get_width(), h = box.get_height();
    return box.x <= p->x && p->x <= box.x + w && box.y <= p->y && p->y <= box.y + h;
}

}  // namespace

NoteOffsetState::NoteOffsetState() = default;

int NoteOffsetState::offset(int i) { return ClientPrefs::comboOffset ? ClientPrefs::comboOffset->at(i) : 0; }

// Creates the list when there is none and pads it with zeros to four entries, so setAt has a slot
// for indices 0 to 3. A list holding two values keeps them and gains two zeros. The change is in
// memory at once; nothing here writes it to disk.
void NoteOffsetState::setOffset(int i, int value) {
    if (!ClientPrefs::comboOffset) ClientPrefs::comboOffset = newArray<int>({0, 0, 0, 0});
    while (ClientPrefs::comboOffset->length() < 4) ClientPrefs::comboOffset->push(0);
    ClientPrefs::comboOffset->setAt(i, value);
}

void NoteOffsetState::create() {
    camGame = make<FlxCamera>();
    camHUD = make<FlxCamera>();
    camOther = make<FlxCamera>();
    // Clearing the top byte of the ARGB colour makes the background fully transparent. With an
    // opaque one, this camera would cover those below it.
    camHUD->bgColor = FlxColor(camHUD->bgColor.value & 0x00FFFFFF);
    camOther->bgColor = FlxColor(camOther->bgColor.value & 0x00FFFFFF);
    // Cameras draw in the order they were added, so the HUD lies over the stage and camOther over
    // both. The false arguments keep the two upper cameras out of the default draw targets: a
    // sprite without cameras of its own goes to camGame.
    FlxG::cameras->reset(camGame);
    FlxG::cameras->add(camHUD, false);
    FlxG::cameras->add(camOther, false);
    FlxG::cameras->setDefaultDrawTarget(camGame, true);
    // The fade is drawn on the topmost camera, so it covers the HUD too.
    CustomFadeTransition::nextCamera = camOther;
    // After the reset, FlxG::camera is camGame. This scroll shifts each stage piece by its scroll
    // factor: at 0.9 a piece moves 108 left and 117 up, at 1.3 it moves 156 and 169, so the
    // curtains seem nearer.
    FlxG::camera->scroll->set(120, 130);

    persistentUpdate = true;
    if (FlxG::sound) FlxG::sound->pause();

    add(stagePiece("stageback", -600, -200, 0.9));
    add(stagePiece("stagefront", -650, 600, 0.9, 1.1));
    if (!ClientPrefs::lowQuality) {
        add(stagePiece("stage_light", -125, -100, 0.9, 1.1));
        auto mirrored = stagePiece("stage_light", 1225, -100, 0.9, 1.1);
        mirrored->set_flipX(true);
        add(mirrored);
        add(stagePiece("stagecurtains", -500, -300, 1.3, 0.9));
    }

    gf = make<Character>(400, 130, "gf", false);
    // positionArray holds the character's own displacement, added to the stage position given
    // above.
    gf->set_x(gf->x + gf->positionArray->at(0));
    gf->set_y(gf->y + gf->positionArray->at(1));
    gf->scrollFactor->set(0.95, 0.95);
    boyfriend = make<Character>(770, 100, "bf", true);
    boyfriend->set_x(boyfriend->x + boyfriend->positionArray->at(0));
    boyfriend->set_y(boyfriend->y + boyfriend->positionArray->at(1));
    add(gf);
    add(boyfriend);

    // This text is never added to the state, so it isn't drawn; its x is the anchor for the grade
    // and the digits in repositionCombo. On a screen 1280 wide it is 448, which puts the grade at
    // 408 and the digits at 358 when the offsets are 0.
    coolText = make<FlxText>(0, 0, 0, "", 32);
    coolText->screenCenter();
    coolText->set_x(FlxG::width * 0.35);

    rating = make<FlxSprite>();
    rating->loadGraphic(Dynamic(Paths::image("sick")));
    rating->set_cameras(on(camHUD));
    rating->setGraphicSize(static_cast<int>(rating->get_width() * 0.7));
    rating->updateHitbox();
    rating->set_antialiasing(ClientPrefs::globalAntialiasing);
    add(rating);

    comboNums = make<FlxTypedSpriteGroup<FlxSprite>>();
    comboNums->set_cameras(on(camHUD));
    add(comboNums);
    for (int k = 0; k < 3; ++k) {
        int digit = FlxG::random ? FlxG::random->int_(0, 9) : 0;
        // The digits start at x 0, 43 and 86 while the group is still at the origin. Moving the
        // group later shifts them together and keeps this spacing.
        auto num = make<FlxSprite>(43 * k);
        num->loadGraphic(Dynamic(Paths::image("num" + std::to_string(digit))));
        num->set_cameras(on(camHUD));
        num->setGraphicSize(static_cast<int>(num->get_width() * 0.5));
        num->updateHitbox();
        num->set_antialiasing(ClientPrefs::globalAntialiasing);
        comboNums->add(num);
    }

    dumbTexts = make<FlxTypedGroup<FlxText>>();
    dumbTexts->set_cameras(on(camHUD));
    add(dumbTexts);
    createTexts();
    // Needs coolText, rating, comboNums and the four texts to exist, since it also fills the texts
    // through reloadTexts.
    repositionCombo();

    beatText = make<Alphabet>(0, 0, "Beat Hit!", true);
    beatText->set_scaleX(0.6);
    beatText->set_scaleY(0.6);
    beatText->set_x(beatText->x + 260);
    beatText->set_alpha(0);
    // Gravity for the pop in beatHit, which supplies the upward velocity.
    beatText->acceleration->y = 250;
    beatText->set_visible(false);
    add(beatText);

    const std::string font = Paths::font("grumb.ttf");
    timeTxt = make<FlxText>(0, 600, FlxG::width, "", 32);
    timeTxt->setFormat(font, 32, FlxColor::WHITE, "center", FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
    timeTxt->scrollFactor->set(0, 0);
    timeTxt->set_borderSize(2);
    timeTxt->set_visible(false);
    timeTxt->set_cameras(on(camHUD));

    // Must be set before the bar is built, so that the bar starts at the stored delay, and before
    // updateNoteDelay, which writes barPercent back to the setting. Left at 0, it would erase the
    // stored delay.
    barPercent = ClientPrefs::noteOffset;
    updateNoteDelay();

    timeBarBG = make<FlxSprite>(0, timeTxt->y + 8);
    timeBarBG->loadGraphic(Dynamic(Paths::image("timeBar")));
    timeBarBG->setGraphicSize(static_cast<int>(timeBarBG->get_width() * 1.2));
    timeBarBG->updateHitbox();
    timeBarBG->set_cameras(on(camHUD));
    timeBarBG->screenCenter(FlxAxes::X);
    timeBarBG->set_visible(false);

    // The bar is 8 px smaller than its background each way and starts 4 px lower, leaving a 4 px
    // frame; with the background at y 608 it sits at 612. It follows barPercent by name through
    // reflection, so nothing here pushes values into it.
    timeBar = make<FlxBar>(0, timeBarBG->y + 4, FlxBarFillDirection::LEFT_TO_RIGHT,
                           static_cast<int>(timeBarBG->get_width() - 8), static_cast<int>(timeBarBG->get_height() - 8),
                           Ref<Object>(this), "barPercent", delayMin, delayMax);
    timeBar->scrollFactor->set(0, 0);
    timeBar->screenCenter(FlxAxes::X);
    timeBar->createFilledBar(FlxColor(0xFF000000), FlxColor(0xFFFFFFFF));
    // Over the 0 to 500 range one division is 0.625 ms, finer than the 1 ms step of a key press.
    timeBar->set_numDivisions(800);
    timeBar->set_visible(false);
    timeBar->set_cameras(on(camHUD));

    // The order of adding is the drawing order: background, bar, then the text on top.
    add(timeBarBG);
    add(timeBar);
    add(timeTxt);

    auto strip = make<FlxSprite>();
    strip->makeGraphic(FlxG::width, 40, FlxColor(0xFF000000));
    strip->scrollFactor->set(0, 0);
    strip->set_alpha(0.6);
    strip->set_cameras(on(camHUD));
    add(strip);

    changeModeText = make<FlxText>(0, 4, FlxG::width, "", 32);
    changeModeText->setFormat(font, 32, FlxColor::WHITE, "center");
    changeModeText->scrollFactor->set(0, 0);
    changeModeText->set_cameras(on(camHUD));
    add(changeModeText);

    // Comes after all the sprites it shows or hides have been made.
    updateMode();

    // The beat here is the calibration track's alone.
    Conductor::bpmChangeMap = newArray<Ref<BpmChangeMark>>();
    // At 128 BPM a beat lasts about 0.47 s, so the bumps in beatHit, four beats apart, come every
    // 1.875 s.
    Conductor::changeBPM(128);
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("offsetSong")), 1, true);

    MusicBeatState::create();
}

void NoteOffsetState::createTexts() {
    const std::string font = Paths::font("grumb.ttf");
    for (int i = 0; i < 4; ++i) {
        auto text = make<FlxText>(10, 48 + i * 30, 0, "", 24);
        text->setFormat(font, 24, FlxColor::WHITE, "left", FlxTextBorderStyle::OUTLINE, FlxColor::BLACK);
        text->scrollFactor->set(0, 0);
        text->set_borderSize(2);
        dumbTexts->add(text);
        text->set_cameras(on(camHUD));
        // Opens a gap between the two pairs of lines: the y values are 48, 78, 132 and 162.
        if (i > 1) text->set_y(text->y + 24);
    }
}

// Rebuilds all four lines from the stored offsets: a heading and an [x, y] pair for the grade,
// then the same for the digits. The loop stops at the shorter of the two lists and skips empty
// slots.
void NoteOffsetState::reloadTexts() {
    const std::string lines[4] = {
        "Rating Offset:",
        "[" + std::to_string(offset(0)) + ", " + std::to_string(offset(1)) + "]",
        "Numbers Offset:",
        "[" + std::to_string(offset(2)) + ", " + std::to_string(offset(3)) + "]",
    };
    for (int i = 0; i < 4 && i < dumbTexts->get_length(); ++i)
        if (Ref<FlxText> text = dumbTexts->memberAt(i)) text->set_text(lines[i]);
}

// Places both pieces from scratch, so it can be called any number of times without drift:
// screenCenter resets y before the offset is applied. Call it after every offset change, as it
// also refreshes the printed values.
void NoteOffsetState::repositionCombo() {
    rating->screenCenter();
    rating->set_x(coolText->x - 40 + offset(0));
    // The y offset is subtracted because screen y grows downwards. An offset of 10 puts the grade
    // 70 px above the centred position instead of 60.
    rating->set_y(rating->y - (60 + offset(1)));

    comboNums->screenCenter();
    comboNums->set_x(coolText->x - 90 + offset(2));
    // Same direction as the grade: an offset of 10 leaves the digits 70 px below centre instead of
    // 80.
    comboNums->set_y(comboNums->y + (80 - offset(3)));
    reloadTexts();
}

void NoteOffsetState::updateMode() {
    rating->set_visible(onComboMenu);
    comboNums->set_visible(onComboMenu);
    dumbTexts->set_visible(onComboMenu);

    timeBarBG->set_visible(!onComboMenu);
    timeBar->set_visible(!onComboMenu);
    timeTxt->set_visible(!onComboMenu);
    beatText->set_visible(!onComboMenu);

    changeModeText->set_text(onComboMenu ? "< COMBO OFFSET (PRESS ACCEPT TO SWITCH) >"
                                         : "< NOTE/BEAT DELAY (PRESS ACCEPT TO SWITCH) >");
    // The pointer is needed for dragging, which comboKeys handles; delayKeys doesn't read the
    // mouse.
    if (FlxG::mouse) FlxG::mouse->set_visible(onComboMenu);
}

// Copies the bar's position to the setting, rounded to a whole number, and refreshes the label.
// barPercent keeps its fraction, so small steps during a hold add up.
void NoteOffsetState::updateNoteDelay() {
    ClientPrefs::noteOffset = roundHalfUp(barPercent);
    timeTxt->set_text("Current offset: " + std::to_string(static_cast<int>(std::floor(barPercent))) + " ms");
}

void NoteOffsetState::comboKeys(double) {
    const int step = FlxG::keys && FlxG::keys->checkStatus(FlxKey::SHIFT, FlxInputState::PRESSED) ? 10 : 1;
    struct Nudge {
        int key, index, sign;
    };
    // Each row ties a key to an index in comboOffset and a direction. UP and W have sign 1 because
    // repositionCombo treats a larger y offset as higher.
    static const Nudge nudges[] = {
        {FlxKey::LEFT, 0, -1}, {FlxKey::RIGHT, 0, 1}, {FlxKey::UP, 1, 1}, {FlxKey::DOWN, 1, -1},
        {FlxKey::A, 2, -1},    {FlxKey::D, 2, 1},     {FlxKey::W, 3, 1},  {FlxKey::S, 3, -1},
    };
    bool moved = false;
    // Keys are checked independently, so LEFT and UP pressed in the same update both count, and
    // the sprites are placed once afterwards.
    for (const Nudge& n : nudges) {
        if (FlxG::keys && FlxG::keys->checkStatus(n.key, FlxInputState::JUST_PRESSED)) {
            setOffset(n.index, offset(n.index) + n.sign * step);
            moved = true;
        }
    }
    if (moved) repositionCombo();

    if (FlxG::mouse) {
        // Read through camHUD, the camera on which the grade and digits are drawn, so that the
        // pointer can be compared with their boxes.
        Ref<FlxPoint> pointer = FlxG::mouse->getScreenPosition(camHUD);
        if (FlxG::mouse->get_justPressed()) {
            // A press first forgets any earlier drag, so a click outside both boxes moves nothing.
            holdingObjectType = Dynamic();
            startMousePos->set(pointer->x, pointer->y);
            if (within(pointer, *comboNums)) {
                holdingObjectType = true;
                // Remembers the offsets at the press. Each movement is measured from this pair and
                // startMousePos, not from the previous update, so rounding errors don't build up.
                startComboOffset->set(offset(2), offset(3));
            } else if (within(pointer, *rating)) {
                holdingObjectType = false;
                startComboOffset->set(offset(0), offset(1));
            }
        } else if (FlxG::mouse->get_justReleased()) {
            holdingObjectType = Dynamic();
        } else if (!holdingObjectType.isNull() && FlxG::mouse->justMoved) {
            // The digits use indices 2 and 3, the grade 0 and 1.
            int i = holdingObjectType.asBool() ? 2 : 0;
            setOffset(i, roundHalfUp(pointer->x - startMousePos->x + startComboOffset->x));
            // The sign turns because screen y grows downwards while the offset grows upwards. With
            // a starting offset of 20, dragging 5 px down gives -(5 - 20) = 15, and the sprite
            // moves down by 5.
            setOffset(i + 1, -roundHalfUp(pointer->y - startMousePos->y - startComboOffset->y));
            repositionCombo();
        }
    }

    if (Ref<Controls> controls = get_controls(); controls && controls->get_RESET()) {
        for (int i = 0; i < 4; ++i) setOffset(i, 0);
        repositionCombo();
    }
}

void NoteOffsetState::delayKeys(double elapsed) {
    Ref<Controls> controls = get_controls();
    if (!controls) return;
    // Every change of the delay passes through here, which keeps barPercent within the bar's
    // range. Pressing left at 0 asks for -1 and stays at 0.
    auto setBar = [this](double v) {
        barPercent = std::clamp(v, static_cast<double>(delayMin), static_cast<double>(delayMax));
        updateNoteDelay();
    };
    if (controls->get_UI_LEFT_P()) setBar(ClientPrefs::noteOffset - 1);
    else if (controls->get_UI_RIGHT_P()) setBar(ClientPrefs::noteOffset + 1);

    int direction = 1;
    if (controls->get_UI_LEFT() || controls->get_UI_RIGHT()) {
        holdTime += elapsed;
        direction = controls->get_UI_LEFT() ? -1 : 1;
    }
    // Holding adds to the fractional barPercent instead of the rounded setting. At 60 updates per
    // second each one adds about 1.67 ms. Releasing either key ends the hold, so the next one must
    // again last over half a second.
    if (controls->get_UI_LEFT_R() || controls->get_UI_RIGHT_R()) holdTime = 0;
    else if (holdTime > 0.5) setBar(barPercent + 100 * elapsed * direction);

    if (controls->get_RESET()) {
        holdTime = 0;
        setBar(0);
    }
}

// Input goes to the handler of the current mode before ACCEPT is checked, so a switch of mode
// reaches the other handler from the next update on.
void NoteOffsetState::update(double elapsed) {
    if (!leaving_) {
        if (onComboMenu) comboKeys(elapsed);
        else delayKeys(elapsed);

        Ref<Controls> controls = get_controls();
        if (controls && controls->get_ACCEPT()) {
            onComboMenu = !onComboMenu;
            updateMode();
        }
        if (controls && controls->get_BACK()) {
            // Set first, so that no later update can start a second switch or change a setting
            // while this state still runs.
            leaving_ = true;
            if (zoomTween) zoomTween->cancel();
            if (beatTween) beatTween->cancel();
            persistentUpdate = false;
            CustomFadeTransition::nextCamera = camOther;
            MusicBeatState::switchState(make<OptionsState>());
            if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 1, true);
            if (FlxG::mouse) FlxG::mouse->set_visible(false);
        }
    }

    // Goes before the base update so that it works with this update's song time. Without music,
    // the last position stays.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) Conductor::songPosition = m->get_time();
    MusicBeatState::update(elapsed);
}

void NoteOffsetState::beatHit() {
    // Handles a beat once even if called again for it. lastBeatHit starts at -1, so beat 0 passes.
    if (lastBeatHit == curBeat) return;

    if (curBeat % 2 == 0) {
        if (boyfriend) boyfriend->dance();
        if (gf) gf->dance();
    }

    // True for beats 2, 6, 10 and so on, which are also even, so the characters dance on the same
    // beat.
    if (curBeat % 4 == 2) {
        if (FlxG::camera) FlxG::camera->set_zoom(1.15);
        // An unfinished tween would go on writing the zoom alongside the new one. The same holds
        // for the fade below.
        if (zoomTween) zoomTween->cancel();
        auto zoomTo = make<Anon>();
        zoomTo->set("zoom", 1);
        TweenOptions zoomOptions;
        zoomOptions.ease = EaseFunction(&FlxEase::circOut);
        // Drops the handle when the tween ends, so the later null checks don't cancel a finished
        // one.
        zoomOptions.onComplete = [this](Ref<FlxTween>) { zoomTween = nullptr; };
        zoomTween = FlxTween::tween(Dynamic(FlxG::camera), Dynamic(zoomTo), 1, zoomOptions);

        beatText->set_alpha(1);
        beatText->set_y(320);
        // With the acceleration of 250 set in create, a start of -150 rises for 0.6 s and 45 px,
        // to y 275, and then falls while the text fades.
        beatText->velocity->y = -150;
        if (beatTween) beatTween->cancel();
        auto fade = make<Anon>();
        fade->set("alpha", 0);
        TweenOptions fadeOptions;
        fadeOptions.ease = EaseFunction(&FlxEase::sineIn);
        fadeOptions.onComplete = [this](Ref<FlxTween>) { beatTween = nullptr; };
        beatTween = FlxTween::tween(Dynamic(beatText), Dynamic(fade), 1, fadeOptions);
    }

    lastBeatHit = curBeat;
}

void NoteOffsetState::destroy() {
    // The tweens' callbacks point here.
    if (zoomTween) zoomTween->cancel();
    // Must happen before the state goes away, since the lambdas capture a raw this.
    if (beatTween) beatTween->cancel();
    zoomTween = nullptr;
    beatTween = nullptr;
    MusicBeatState::destroy();
}

// These strings are the names used for lookup at run time. "barPercent" must match the name given
// to the FlxBar in create, or the bar can't find its value.
REFLECT_CLASS(NoteOffsetState, MusicBeatState, "options.NoteOffsetState") {
    c.field("boyfriend", &NoteOffsetState::boyfriend);
    c.field("gf", &NoteOffsetState::gf);
    c.field("camHUD", &NoteOffsetState::camHUD);
    c.field("camGame", &NoteOffsetState::camGame);
    c.field("camOther", &NoteOffsetState::camOther);
    c.field("coolText", &NoteOffsetState::coolText);
    c.field("rating", &NoteOffsetState::rating);
    c.field("comboNums", &NoteOffsetState::comboNums);
    c.field("dumbTexts", &NoteOffsetState::dumbTexts);
    c.field("barPercent", &NoteOffsetState::barPercent);
    c.field("delayMin", &NoteOffsetState::delayMin);
    c.field("delayMax", &NoteOffsetState::delayMax);
    c.field("timeBarBG", &NoteOffsetState::timeBarBG);
    c.field("timeBar", &NoteOffsetState::timeBar);
    c.field("timeTxt", &NoteOffsetState::timeTxt);
    c.field("beatText", &NoteOffsetState::beatText);
    c.field("beatTween", &NoteOffsetState::beatTween);
    c.field("changeModeText", &NoteOffsetState::changeModeText);
    c.field("holdTime", &NoteOffsetState::holdTime);
    c.field("onComboMenu", &NoteOffsetState::onComboMenu);
    c.field("holdingObjectType", &NoteOffsetState::holdingObjectType);
    c.field("startMousePos", &NoteOffsetState::startMousePos);
    c.field("startComboOffset", &NoteOffsetState::startComboOffset);
    c.field("zoomTween", &NoteOffsetState::zoomTween);
    c.field("lastBeatHit", &NoteOffsetState::lastBeatHit);
    c.method("create", &NoteOffsetState::create);
    c.method("update", &NoteOffsetState::update);
    c.method("beatHit", &NoteOffsetState::beatHit);
    c.method("createTexts", &NoteOffsetState::createTexts);
    c.method("reloadTexts", &NoteOffsetState::reloadTexts);
    c.method("repositionCombo", &NoteOffsetState::repositionCombo);
    c.method("updateMode", &NoteOffsetState::updateMode);
    c.method("updateNoteDelay", &NoteOffsetState::updateNoteDelay);
}
