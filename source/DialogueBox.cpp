/*
 * Shows the dialogue of the songs "senpai", "roses" and "thorns", typed line by line in a
 * pixel-style box. The constructor picks art and sound by song name; update then waits for the box
 * to open, starts the first line and reacts to accept. Entry 0 of dialogueList is the current
 * line: cleanDialog splits the speaker off it, startDialogue types it, and advancing removes it.
 * Closing fades everything out on timers and leads to finish, which hands control back through
 * finishThing.
 */
#include "DialogueBox.h"

#include "Controls.h"
#include "Paths.h"
#include "PlaySession.h"
#include "PlayerSettings.h"

#include "StringTools.h"
#include "core/Reflect.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimation.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FontCache.h"
#include "flixel/util/FlxTimer.h"

#include <algorithm>
#include <cctype>

namespace {

const char* const kPixelFont = "Pixel Arial 11 Bold";

std::string lowerCase(std::string s) {
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s) { return StringTools::trim(s); }

// A sprite scaled to the integer part of `factor` times its width.
void pixelScale(FlxSprite& s, double factor) {
    // Works from the current width, so the graphic has to be loaded first. A width of 100 with
    // factor 5.4 becomes 540.
    s.setGraphicSize(static_cast<int>(s.width * factor));
    s.updateHitbox();
}

}  // namespace

// The bool is ignored. A null list of lines leaves dialogueList at its initial value.
DialogueBox::DialogueBox(bool, const Array<std::string>& lines) {
    int W = FlxG::width, H = FlxG::height;
    // A missing song name becomes an empty string, which matches none of the songs below.
    song_ = lowerCase(PlaySession::SONG.get("song").isString() ? PlaySession::SONG.get("song").str() : "");

    if (FlxG::sound && (song_ == "senpai" || song_ == "thorns")) {
        FlxG::sound->playMusic(Dynamic(Paths::music(song_ == "senpai" ? "Lunchbox" : "LunchboxScary")), 0);
        if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(1, 0, 0.8);
    }

    bgFade = make<FlxSprite>(-200, -200);
    bgFade->makeGraphic(static_cast<int>(W * 1.3), static_cast<int>(H * 1.3), FlxColor(0xFFB3DFD8u));
    bgFade->scrollFactor->set(0, 0);
    bgFade->set_alpha(0);
    add(bgFade);
    // The timer holds the backdrop itself and not the box, so its steps do not depend on the box
    // staying alive.
    Ref<FlxSprite> fade = bgFade;
    // Five steps of 0.14, one every 0.83 s, bring the alpha to 0.7 after about 4.15 s; the min
    // absorbs rounding.
    make<FlxTimer>()->start(
        0.83, [fade](const Ref<FlxTimer>&) { fade->set_alpha(std::min(fade->alpha + 1.0 / 5 * 0.7, 0.7)); }, 5);

    box = make<FlxSprite>(-20, 45);
    const double zoom = PlaySession::daPixelZoom;
    if (song_ == "roses") {
        if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound("ANGRY_TEXT_BOX")));
        box->set_frames(Paths::getSparrowAtlas("weeb/pixelUI/dialogueBox-senpaiMad"));
        box->animation->addByPrefix("normalOpen", "SENPAI ANGRY IMPACT SPEECH", 24, false);
        // "normal" is a single frame, held once the opening animation has finished.
        box->animation->addByIndices("normal", "SENPAI ANGRY IMPACT SPEECH instance 1", newArray<int>({4}), "", 24);
    } else if (song_ == "senpai") {
        box->set_frames(Paths::getSparrowAtlas("weeb/pixelUI/dialogueBox-pixel"));
        box->animation->addByPrefix("normalOpen", "Text Box Appear", 24, false);
        box->animation->addByIndices("normal", "Text Box Appear instance 1", newArray<int>({4}), "", 24);
    } else if (song_ == "thorns") {
        box->set_frames(Paths::getSparrowAtlas("weeb/pixelUI/dialogueBox-evil"));
        box->animation->addByPrefix("normalOpen", "Spirit Textbox spawn", 24, false);
        box->animation->addByIndices("normal", "Spirit Textbox spawn instance 1", newArray<int>({11}), "", 24);
        auto face = make<FlxSprite>(320, 170);
        face->loadGraphic(Dynamic(Paths::image("weeb/spiritFaceForward")));
        face->setGraphicSize(static_cast<int>(face->width * 6));
        // Added before the portraits and the box, so it is drawn behind them.
        add(face);
    }
    if (lines) dialogueList = lines;
    // For other songs the portraits, texts and hand stay null. built_ remains false, and update
    // relies on that to avoid touching them.
    if (song_ != "roses" && song_ != "senpai" && song_ != "thorns") return;
    built_ = true;

    portraitLeft = make<FlxSprite>(-20, 40);
    portraitLeft->set_frames(Paths::getSparrowAtlas("weeb/senpaiPortrait"));
    portraitLeft->animation->addByPrefix("enter", "Senpai Portrait Enter", 24, false);
    pixelScale(*portraitLeft, zoom * 0.9);
    portraitLeft->scrollFactor->set(0, 0);
    add(portraitLeft);
    // Hidden until its speaker has a line. startDialogue also reads this flag to decide whether to
    // play the entrance.
    portraitLeft->set_visible(false);

    portraitRight = make<FlxSprite>(0, 40);
    portraitRight->set_frames(Paths::getSparrowAtlas("weeb/bfPortrait"));
    portraitRight->animation->addByPrefix("enter", "Boyfriend portrait enter", 24, false);
    pixelScale(*portraitRight, zoom * 0.9);
    portraitRight->scrollFactor->set(0, 0);
    add(portraitRight);
    portraitRight->set_visible(false);

    box->animation->play("normalOpen");
    pixelScale(*box, zoom * 0.9);
    add(box);
    // Centring uses the width, so it comes after the scaling.
    box->screenCenter(FlxAxes::X);
    portraitLeft->screenCenter(FlxAxes::X);

    handSelect = make<FlxSprite>(1042, 590);
    handSelect->loadGraphic(Dynamic(Paths::image("weeb/pixelUI/hand_textbox")));
    pixelScale(*handSelect, zoom * 0.9);
    handSelect->set_visible(false);
    add(handSelect);

    std::string fontFile = Paths::font("pixel.ttf");
    // Registers the file under the name that both texts below select.
    fonts::registerFont(kPixelFont, fontFile);
    int fieldWidth = static_cast<int>(W * 0.6);
    // The shadow of the typed text: same width, two pixels further right and down, and added first
    // so that it lies behind.
    dropText = make<FlxText>(242, 502, fieldWidth, "", 32);
    dropText->set_font(kPixelFont);
    dropText->set_color(FlxColor(0xFFD89494u));
    add(dropText);

    swagDialogue = make<FlxTypeText>(240, 500, fieldWidth, "", 32);
    swagDialogue->set_font(kPixelFont);
    swagDialogue->set_color(FlxColor(0xFF3F2021u));
    if (FlxG::sound)
        swagDialogue->sounds = newArray<Ref<FlxSound>>({FlxG::sound->load(Dynamic(Paths::sound("pixelText")), 0.6)});
    add(swagDialogue);
}

void DialogueBox::update(double elapsed) {
    if (finished_) return;
    if (!built_) {
        FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
        return;
    }
    // An empty list finishes at once, without the fade. While closing, the timers decide when to
    // finish instead.
    if (dialogueList->length() == 0 && !isEnding) {
        finish();
        return;
    }
    if (song_ == "roses") portraitLeft->set_visible(false);
    if (song_ == "thorns") {
        portraitLeft->set_visible(false);
        swagDialogue->set_color(FlxColor::WHITE);
        dropText->set_color(FlxColor::BLACK);
    }
    // The shadow does no typing of its own; it copies what has been typed so far.
    dropText->set_text(swagDialogue->text);

    // A box atlas without its opening (a mod's damaged copy) counts as open.
    Ref<FlxAnimation> opening = box->animation->curAnim;
    // After the switch the current animation is "normal", so the first half no longer matches;
    // dialogueOpened stops the second half from repeating.
    if ((opening && opening->name == "normalOpen" && opening->finished) || (!opening && !dialogueOpened)) {
        box->animation->play("normal");
        dialogueOpened = true;
    }
    if (dialogueOpened && !dialogueStarted) {
        startDialogue();
        dialogueStarted = true;
    }

    bool accept = PlayerSettings::player1 && PlayerSettings::player1->controls &&
                  PlayerSettings::player1->controls->get_ACCEPT();
    // One accept completes a line that is still typing, and another leaves it. With two entries,
    // leaving the first removes it and types the second; leaving the second starts the closing,
    // and that last entry stays in the list.
    if (accept) {
        if (dialogueEnded) {
            if (dialogueList->length() == 1) {
                if (!isEnding) startClosing();
            } else if (dialogueList->length() > 1) {
                dialogueList->splice(0, 1);
                startDialogue();
                if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound("clickText")), 0.8);
            }
        } else if (dialogueStarted) {
            if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound("clickText")), 0.8);
            swagDialogue->skip();
            if (skipDialogueThing) skipDialogueThing();
        }
    }
    FlxTypedSpriteGroup<FlxSprite>::update(elapsed);
}

void DialogueBox::startClosing() {
    // Set at once, so further accepts cannot start a second closing.
    isEnding = true;
    if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound("clickText")), 0.8);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic(); m && (song_ == "senpai" || song_ == "thorns"))
        m->fadeOut(1.5, 0);
    // Both timers share this reference, which keeps the box alive until they are done with it.
    Ref<DialogueBox> self(this);
    // Five steps, 0.2 s apart, take the box from alpha 1 to 0 and the backdrop from 0.7 to 0
    // within one second. finish follows at 1.5 s, when the music fade ends too.
    make<FlxTimer>()->start(
        0.2,
        [self](const Ref<FlxTimer>&) {
            self->box->set_alpha(self->box->alpha - 1.0 / 5);
            self->bgFade->set_alpha(self->bgFade->alpha - 1.0 / 5 * 0.7);
            self->portraitLeft->set_visible(false);
            self->portraitRight->set_visible(false);
            self->swagDialogue->set_alpha(self->swagDialogue->alpha - 1.0 / 5);
            self->handSelect->set_alpha(self->handSelect->alpha - 1.0 / 5);
            // Copied from the text above it, already lowered in this step, so the two fade
            // together.
            self->dropText->set_alpha(self->swagDialogue->alpha);
        },
        5);
    make<FlxTimer>()->start(1.5, [self](const Ref<FlxTimer>&) { self->finish(); });
}

void DialogueBox::finish() {
    if (finished_) return;
    // Set before finishThing runs, so a callback that leads back here does nothing.
    finished_ = true;
    // Moved out first, so the callback and whatever it captured are released when this call
    // returns. A moved-from std::function has an unspecified value, hence the explicit null.
    std::function<void()> done = std::move(finishThing);
    finishThing = nullptr;
    if (done) done();
    kill();
}

void DialogueBox::startDialogue() {
    if (dialogueList->length() == 0) return;
    // Must come first: it sets curCharacter, which picks the portrait, and leaves only the spoken
    // text in entry 0.
    cleanDialog();
    swagDialogue->resetText(dialogueList->at(0));
    // At 0.04 s per character, a line of 50 characters takes about two seconds.
    swagDialogue->start(0.04, true);
    // The typing text belongs to this box, so it never outlives it.
    DialogueBox* box = this;
    swagDialogue->completeCallback = [box] {
        box->handSelect->set_visible(true);
        box->dialogueEnded = true;
    };
    handSelect->set_visible(false);
    dialogueEnded = false;
    // "dad" uses the left portrait and "bf" the right; another name leaves both as they are. A
    // portrait already visible does not replay its entrance, so a speaker can have several lines
    // in a row.
    if (curCharacter == "dad") {
        portraitRight->set_visible(false);
        if (!portraitLeft->visible) {
            if (song_ == "senpai") portraitLeft->set_visible(true);
            portraitLeft->animation->play("enter");
        }
    } else if (curCharacter == "bf") {
        portraitLeft->set_visible(false);
        if (!portraitRight->visible) {
            portraitRight->set_visible(true);
            portraitRight->animation->play("enter");
        }
    }
    if (nextDialogueThing) nextDialogueThing();
}

// Splits ":dad:Hello" into the speaker "dad" and the text "Hello". A line without a colon has an
// empty speaker and is kept whole, trimmed. It rewrites the entry, so a second call on "Hello"
// would lose the speaker.
void DialogueBox::cleanDialog() {
    if (dialogueList->length() == 0) return;
    std::string line = dialogueList->at(0);
    size_t first = line.find(':');
    if (first == std::string::npos) {
        curCharacter = "";
        dialogueList->items[0] = trimmed(line);
        return;
    }
    size_t second = line.find(':', first + 1);
    curCharacter = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    // The 2 stands for the colons around the name: for ":dad:Hello" the cut is 3 + 2 = 5. Later
    // colons stay in the text.
    size_t cut = curCharacter.size() + 2;
    // For ":dad" the cut is 5 but the size is 4, where substr would throw; the text becomes empty
    // instead.
    dialogueList->items[0] = trimmed(cut < line.size() ? line.substr(cut) : std::string());
}

// Drops the callbacks without running them, so destroying an unfinished box does not call
// finishThing. completeCallback goes too because it holds a plain pointer to this box.
void DialogueBox::destroy() {
    finishThing = nullptr;
    nextDialogueThing = nullptr;
    skipDialogueThing = nullptr;
    if (swagDialogue) swagDialogue->completeCallback = nullptr;
    FlxTypedSpriteGroup<FlxSprite>::destroy();
}

REFLECT_CLASS(DialogueBox, FlxSpriteGroup, "DialogueBox") {
    c.field("box", &DialogueBox::box);
    c.field("curCharacter", &DialogueBox::curCharacter);
    c.field("dialogueList", &DialogueBox::dialogueList);
    c.field("swagDialogue", &DialogueBox::swagDialogue);
    c.field("dropText", &DialogueBox::dropText);
    c.field("finishThing", &DialogueBox::finishThing);
    c.field("nextDialogueThing", &DialogueBox::nextDialogueThing);
    c.field("skipDialogueThing", &DialogueBox::skipDialogueThing);
    c.field("portraitLeft", &DialogueBox::portraitLeft);
    c.field("portraitRight", &DialogueBox::portraitRight);
    c.field("handSelect", &DialogueBox::handSelect);
    c.field("bgFade", &DialogueBox::bgFade);
    c.field("dialogueOpened", &DialogueBox::dialogueOpened);
    c.field("dialogueStarted", &DialogueBox::dialogueStarted);
    c.field("dialogueEnded", &DialogueBox::dialogueEnded);
    c.field("isEnding", &DialogueBox::isEnding);
    c.method("update", &DialogueBox::update);
    c.method("startDialogue", &DialogueBox::startDialogue);
    c.method("cleanDialog", &DialogueBox::cleanDialog);
    c.ctor<bool, Array<std::string>>({true, nullptr});
}
