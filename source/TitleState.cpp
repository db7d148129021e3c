/*
 * Runs the title screen from engine setup to the switch into the next state. create loads mods,
 * preferences and layout, then startIntro builds the sprites, at once or after a 1 s delay on the
 * first opening. From there beatHit steps the intro by its own counter, while update feeds the
 * music's time to the Conductor and reads input. Both ways of ending the intro meet in skipIntro,
 * whose skippedIntro flag lets update accept a confirming ENTER. The static flags initialized,
 * playJingle and closedState carry over from one opening to the next.
 */
#include "TitleState.h"

#include "Alphabet.h"
#include "ClientPrefs.h"
#include "ColorSwap.h"
#include "Conductor.h"
#include "Controls.h"
#include "CoolUtil.h"
#include "Highscore.h"
#include "MainMenuState.h"
#include "OpenState.h"
#include "OutdatedState.h"
#include "Paths.h"
#include "PlayerSettings.h"
#include "StringTools.h"
#include "WeekData.h"

#include "core/Anon.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/FlxGame.h"
#include "flixel/FlxSprite.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/input/gamepad/FlxGamepad.h"
#include "flixel/input/gamepad/FlxGamepadManager.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/math/FlxRandom.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/tweens/FlxEase.h"
#include "flixel/tweens/FlxTween.h"
#include "flixel/tweens/misc/VarTween.h"
#include "flixel/util/FlxSave.h"
#include "flixel/util/FlxTimer.h"
#include "haxe/Json.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/Assets.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <cmath>

// ---- TitleJson ----

namespace {
// Gives 0 for a field of the wrong type as well as an absent one: the string "102" is not
// converted.
double number(const Dynamic& record, const char* name) {
    Dynamic v = record.get(name);
    return v.isNumber() ? v.asFloat() : 0;
}
}  // namespace

// Takes the values as they are, without range checks; hasBeat judges the bpm later, and an empty
// backgroundSprite leads to a plain black background in startIntro.
Ref<TitleJson> TitleJson::fromRecord(const Dynamic& record) {
    auto j = make<TitleJson>();
    j->titlex = number(record, "titlex");
    j->titley = number(record, "titley");
    j->startx = number(record, "startx");
    j->starty = number(record, "starty");
    j->gfx = number(record, "gfx");
    j->gfy = number(record, "gfy");
    Dynamic bgKey = record.get("backgroundSprite");
    j->backgroundSprite = bgKey.isString() ? bgKey.str() : std::string();
    j->bpm = number(record, "bpm");
    return j;
}

Ref<TitleJson> TitleJson::builtIn() {
    auto j = make<TitleJson>();
    j->titlex = 20;
    j->titley = 20;
    j->startx = 280;
    j->starty = 576;
    j->gfx = 700;
    j->gfy = 60;
    j->bpm = 102;
    return j;
}

REFLECT_CLASS(TitleJson, Object, "TitleJson") {
    c.field("titlex", &TitleJson::titlex);
    c.field("titley", &TitleJson::titley);
    c.field("startx", &TitleJson::startx);
    c.field("starty", &TitleJson::starty);
    c.field("gfx", &TitleJson::gfx);
    c.field("gfy", &TitleJson::gfy);
    c.field("backgroundSprite", &TitleJson::backgroundSprite);
    c.field("bpm", &TitleJson::bpm);
}

// ---- TitleState ----

Array<int> TitleState::muteKeys = newArray<int>({48});
Array<int> TitleState::volumeDownKeys = newArray<int>({109, 189});
Array<int> TitleState::volumeUpKeys = newArray<int>({107, 187});
// Turns true at the end of the first startIntro. Later openings then skip the delay, leave the
// music alone and go straight to skipIntro.
bool TitleState::initialized = false;
std::string TitleState::updateVersion = "";
// A request for skipIntro to play the jingle whose keyword is in the save; skipIntro clears it
// once used.
bool TitleState::playJingle = false;
// Set when the screen is left by a confirm. From then on beatHit still bumps and dances but no
// longer counts intro steps.
bool TitleState::closedState = false;
const char* const TitleState::portalLogo = "pixelporch_logo";

namespace {
const char* const kEngineMakers[3] = {"Marble Fox", "Quill Harrow", "Dot Pemberly"};
const char* const kPortalName = "Pixel Porch";
constexpr double kMenuVolume = 0.7;

// Wraps one named value in an object, the form in which FlxTween::tween takes its target values.
Dynamic record(const char* name, double value) {
    auto r = make<Anon>();
    r->set(name, value);
    return Dynamic(r);
}

void flash(FlxColor color, double seconds) {
    if (FlxG::camera) FlxG::camera->flash(color, seconds);
}

// The prompt atlas from disk: the current mod's copy, the mods root's, then
// the base asset; null when none can be read.
Ref<FlxAtlasFrames> promptAtlas() {
    std::vector<std::string> candidates;
    const std::string& mod = Paths::currentModDirectory;
    // The mod's name becomes part of a path, so an empty name or one that Paths::isSafeName
    // rejects adds no candidate.
    if (!mod.empty() && Paths::isSafeName(mod)) candidates.push_back("mods/" + mod + "/images/titleEnter.png");
    candidates.push_back("mods/images/titleEnter.png");
    candidates.push_back("assets/images/titleEnter.png");
    for (const std::string& png : candidates) {
        if (!Paths::isContentFile(png)) continue;
        std::string xmlPath = StringTools::replace(png, ".png", ".xml");
        Ref<openfl::BitmapData> bitmap = openfl::BitmapData::fromFile(png);
        std::optional<std::string> xml = Paths::readContent(xmlPath);
        // The first image found decides the outcome: if it or its .xml cannot be read, the result
        // is null and the later candidates are not tried.
        if (!bitmap || !xml) {
            TRACE("Could not read the title prompt ", png);
            return nullptr;
        }
        return FlxAtlasFrames::fromSparrow(Dynamic(bitmap), *xml, FlxAtlasFrames::Description::Text);
    }
    TRACE("No title prompt atlas found");
    return nullptr;
}
}  // namespace

// Row order matters as well as content, because skipIntro treats index 2 ("KINET") differently
// from the others.
const std::vector<std::pair<std::string, std::string>>& TitleState::jingles() {
    static const std::vector<std::pair<std::string, std::string>> table = {
        {"GRUMB", "JingleGrumb"},
        {"SOLVIK", "JingleSolvik"},
        {"KINET", "JingleKinet"},
        {"JIVVIN", "JingleJivvin"},
    };
    return table;
}

TitleState::TitleState(const Dynamic& transIn, const Dynamic& transOut) : MusicBeatState(transIn, transOut) {
    // The two ends of the prompt's pulse, as ARGB. These values exceed the range of int, hence the
    // cast here and the cast back to uint32_t in update.
    titleTextColors = newArray<int>({static_cast<int>(0xFF33FFFFu), static_cast<int>(0xFF3333CCu)});
    titleTextAlphas = newArray<double>({1, 0.64});
    curWacky = newArray<std::string>();
}

// Guards both the BPM change and the beat steps; a null layout, a NaN or an infinite bpm also
// counts as no beat.
bool TitleState::hasBeat() const { return titleJSON && std::isfinite(titleJSON->bpm) && titleJSON->bpm > 0; }

void TitleState::create() {
    Paths::clearStoredMemory();
    Paths::clearUnusedMemory();

    // Mods are set up before the intro text and the layout are looked up, since a mod may supply
    // its own copies.
    Paths::pushGlobalMods();
    WeekData::loadTheFirstEnabledMod();

    if (FlxG::game) FlxG::game->focusLostFramerate = 60;
    if (FlxG::sound) {
        FlxG::sound->muteKeys = muteKeys;
        FlxG::sound->volumeDownKeys = volumeDownKeys;
        FlxG::sound->volumeUpKeys = volumeUpKeys;
    }
    if (FlxG::keys) FlxG::keys->preventDefaultKeys = newArray<int>({FlxKey::TAB});

    PlayerSettings::init();

    Array<Array<std::string>> lines = getIntroTextShit();
    // With no lines to choose from, curWacky stays the empty array from the constructor, and beats
    // 10 and 12 then add nothing.
    if (Array<std::string> line = FlxG::random->getObject(lines)) curWacky = line;

    MusicBeatState::create();

    // Must come before skipIntro, which reads the jingle keyword from this save's data.
    FlxG::save->bind("jivvin", "marblefox77");
    ClientPrefs::loadPrefs();
    Highscore::load();

    Dynamic layout = Paths::getTextFromFile("images/gfDanceTitle.json");
    if (layout.isString()) {
        try {
            Dynamic parsed = Json::parse(layout.str(), "images/gfDanceTitle.json");
            // An object that parses is used even when fields are missing, with 0 in their place.
            // An array or another value leaves titleJSON null, as does a parse error, and the
            // built-in layout is filled in after these checks.
            if (parsed.isObject() && !parsed.isArray()) titleJSON = TitleJson::fromRecord(parsed);
            else TRACE("images/gfDanceTitle.json is not a JSON object; using the built-in layout");
        } catch (const std::exception& e) {
            TRACE(e.what(), "; using the built-in layout");
        }
    } else {
        TRACE("images/gfDanceTitle.json is missing; using the built-in layout");
    }
    if (!titleJSON) titleJSON = TitleJson::builtIn();

    // A true result ends create here, so neither the immediate nor the delayed startIntro below is
    // set up.
    if (OpenState::detourOrStart(*this, !initialized)) return;

    if (initialized) {
        startIntro();
    } else {
        // The captured reference keeps the state alive until the timer fires, and the destroyed
        // check stops it from building sprites if the state was torn down during that second.
        Ref<TitleState> self(this);
        make<FlxTimer>()->start(1.0, [self](Ref<FlxTimer>) {
            if (!self->destroyed) self->startIntro();
        });
    }
}

void TitleState::startIntro() {
    // Starts silent: the music is already needed as the clock for the beats, and restartMenuMusic
    // starts it over with a fade at beat 1.
    if (!initialized && FlxG::sound && !SoundFrontEnd::currentMusic())
        FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 0);

    if (hasBeat()) Conductor::changeBPM(titleJSON->bpm);
    persistentUpdate = true;

    // The order of the add calls is the drawing order: background, dancer, logo and prompt, then
    // the intro group whose black screen covers them, and the portal logo on top.
    auto bg = make<FlxSprite>(0, 0);
    const std::string& bgKey = titleJSON->backgroundSprite;
    if (!bgKey.empty() && bgKey != "none") bg->loadGraphic(Dynamic(Paths::image(bgKey)));
    else bg->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    add(bg);

    logoBl = make<FlxSprite>(titleJSON->titlex, titleJSON->titley);
    logoBl->set_frames(Paths::getSparrowAtlas("logoBumpin"));
    logoBl->antialiasing = ClientPrefs::globalAntialiasing;
    logoBl->animation->addByPrefix("bump", "logo bumpin", 24, false);
    logoBl->animation->play("bump");
    logoBl->updateHitbox();

    // One shader is shared by the dancer and the logo, so a single hue change in update tints
    // both.
    swagShader = make<ColorSwap>();

    gfDance = make<FlxSprite>(titleJSON->gfx, titleJSON->gfy);
    gfDance->set_frames(Paths::getSparrowAtlas("gfDanceTitle"));
    // Frame 30 comes first, then 0 to 14, which makes 16 frames for "danceLeft".
    auto left = newArray<int>({30});
    for (int i = 0; i <= 14; ++i) left->push(i);
    gfDance->animation->addByIndices("danceLeft", "gfDance", left, "", 24, false);
    gfDance->animation->addByIndices("danceRight", "gfDance", CoolUtil::numberArray(30, 15), "", 24, false);
    gfDance->antialiasing = ClientPrefs::globalAntialiasing;

    add(gfDance);
    gfDance->set_shader(swagShader->shader);
    add(logoBl);
    logoBl->set_shader(swagShader->shader);

    titleText = make<FlxSprite>(titleJSON->startx, titleJSON->starty);
    Ref<FlxAtlasFrames> prompt = promptAtlas();
    titleText->set_frames(prompt);
    // Tells two kinds of prompt atlas apart by their frame names. Only the one with idle or freeze
    // frames sets newTitle and so gets the colour pulse; a null atlas takes the other branch.
    bool idleFrames = prompt && (prompt->framesWithPrefix("ENTER IDLE")->length() > 0 ||
                                 prompt->framesWithPrefix("ENTER FREEZE")->length() > 0);
    if (idleFrames) {
        newTitle = true;
        titleText->animation->addByPrefix("idle", "ENTER IDLE", 24);
        // With flashing turned off in the preferences, the press animation uses the "ENTER FREEZE"
        // frames instead.
        titleText->animation->addByPrefix("press", ClientPrefs::flashing ? "ENTER PRESSED" : "ENTER FREEZE", 24);
    } else {
        newTitle = false;
        titleText->animation->addByPrefix("idle", "Press Enter to Begin", 24);
        titleText->animation->addByPrefix("press", "ENTER PRESSED", 24);
    }
    titleText->antialiasing = ClientPrefs::globalAntialiasing;
    titleText->animation->play("idle");
    titleText->updateHitbox();
    add(titleText);

    credGroup = make<FlxTypedGroup<FlxBasic>>();
    add(credGroup);
    // Not added to the state: it only records which members of credGroup are text lines, so
    // deleteCoolText can remove those and keep the black screen.
    textGroup = make<FlxTypedGroup<FlxBasic>>();

    blackScreen = make<FlxSprite>();
    blackScreen->makeGraphic(FlxG::width, FlxG::height, FlxColor(0xFF000000));
    // Added first, so it lies behind the text lines that join the group later.
    credGroup->add(blackScreen);

    credTextShit = make<Alphabet>(0, 0, "", true);
    credTextShit->screenCenter();
    credTextShit->set_visible(false);
    TweenOptions bob;
    bob.ease = EaseFunction(&FlxEase::quadInOut);
    bob.type = FlxTweenType::PINGPONG;
    FlxTween::tween(Dynamic(credTextShit), record("y", credTextShit->y + 20), 2.9, bob);

    ngSpr = make<FlxSprite>(0, FlxG::height * 0.52);
    ngSpr->loadGraphic(Dynamic(Paths::image(portalLogo)));
    add(ngSpr);
    ngSpr->set_visible(false);
    // A whole number of pixels: a width of 301 gives 240. The hitbox is updated before centring,
    // which depends on the scaled width.
    ngSpr->setGraphicSize(std::trunc(ngSpr->width * 0.8));
    ngSpr->updateHitbox();
    ngSpr->screenCenter(FlxAxes::X);
    ngSpr->antialiasing = ClientPrefs::globalAntialiasing;

    // Comes last because skipIntro removes sprites made above, and because update reacts to ENTER
    // only once initialized is true.
    if (initialized) skipIntro();
    else initialized = true;
}

// Splits "first--second" into two parts; a line without "--" gives one part, so beat 12 adds
// nothing for it. A file that cannot be read gives an empty list, not null.
Array<Array<std::string>> TitleState::getIntroTextShit() {
    auto out = newArray<Array<std::string>>();
    std::string id = Paths::getPath("data/introText.txt", openfl::AssetType::TEXT);
    std::optional<std::string> text = id.empty() ? std::nullopt : openfl::Assets::getText(id);
    if (!text) {
        TRACE("Could not read data/introText.txt");
        return out;
    }
    // The loop's own variable holds the split array, which keeps its items alive while they are
    // walked.
    for (auto lines = StringTools::split(*text, "\n"); const std::string& line : lines->items)
        out->push(StringTools::split(line, "--"));
    return out;
}

Ref<Alphabet> TitleState::introLine(const std::string& text, int position, double offset) {
    auto line = make<Alphabet>(0, 0, text, true);
    line->screenCenter(FlxAxes::X);
    // Rows are 60 pixels apart: position 2 with offset 15 moves the line down by 200 + 120 + 15 =
    // 335.
    line->set_y(line->y + 200 + 60 * position + offset);
    return line;
}

// Numbers its rows from 0 whatever is already shown, so older lines should be cleared with
// deleteCoolText first. addMoreText is the one that continues below them.
void TitleState::createCoolText(const Array<std::string>& textArray, double offset) {
    if (!textArray) return;
    for (int i = 0; i < textArray->length(); ++i) {
        Ref<Alphabet> line = introLine(textArray->at(i), i, offset);
        if (credGroup && textGroup) {
            credGroup->add(line);
            textGroup->add(line);
        }
    }
}

void TitleState::addMoreText(const std::string& text, double offset) {
    if (!credGroup || !textGroup) return;
    // The count of lines shown is the next row. At beat 4 one line is present, so the three names
    // take rows 1, 2 and 3.
    Ref<Alphabet> line = introLine(text, textGroup->get_length(), offset);
    credGroup->add(line);
    textGroup->add(line);
}

void TitleState::deleteCoolText() {
    if (!textGroup) return;
    // The loop ends only because the second argument makes remove shorten the list; without it an
    // emptied slot would stay and the length would never reach 0.
    while (textGroup->get_length() > 0) {
        Ref<FlxBasic> first = textGroup->members->at(0);
        if (credGroup) credGroup->remove(first, true);
        textGroup->remove(first, true);
    }
}

// Plays the track from its start at volume 0 and raises it to kMenuVolume over 4 seconds.
void TitleState::restartMenuMusic() {
    if (!FlxG::sound) return;
    FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 0);
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) m->fadeIn(4, 0, kMenuVolume);
}

void TitleState::beatHit() {
    MusicBeatState::beatHit();
    if (!hasBeat()) return;
    if (logoBl) logoBl->animation->play("bump", true);
    if (gfDance) {
        // Flipped before use, so the first beat sets danceLeft to true and plays "danceRight".
        danceLeft = !danceLeft;
        gfDance->animation->play(danceLeft ? "danceRight" : "danceLeft");
    }
    if (closedState) return;
    // Counts the beats seen by this state, not the song's position, so restarting the music at
    // step 1 does not upset the sequence. Numbers without a case, such as 3 and 7, leave the
    // picture as it is.
    sickBeats += 1;
    switch (sickBeats) {
    case 1: restartMenuMusic(); break;
    case 2: createCoolText(newArray<std::string>({"Kinet Engine by"}), 15); break;
    case 4:
        for (const char* name : kEngineMakers) addMoreText(name, 15);
        break;
    case 5: deleteCoolText(); break;
    case 6: createCoolText(newArray<std::string>({"Not associated", "with"}), -40); break;
    case 8:
        addMoreText(kPortalName, -40);
        if (ngSpr) ngSpr->set_visible(true);
        break;
    case 9:
        deleteCoolText();
        if (ngSpr) ngSpr->set_visible(false);
        break;
    case 10:
        if (curWacky && curWacky->length() > 0) createCoolText(newArray<std::string>({curWacky->at(0)}));
        break;
    case 12:
        if (curWacky && curWacky->length() > 1) addMoreText(curWacky->at(1));
        break;
    case 13: deleteCoolText(); break;
    case 14: addMoreText("Solvik"); break;
    case 15: addMoreText("Night"); break;
    case 16: addMoreText("Jivvin"); break;
    // Does nothing if ENTER has already cut the intro, since skipIntro returns early.
    case 17: skipIntro(); break;
    default: break;
    }
}

// Runs its work once per state. Without a jingle request it clears the intro under a 4 s flash;
// with one, the keyword in the save selects a sound, and transitioning holds back the ENTER prompt
// until that sound has had its time.
void TitleState::skipIntro() {
    if (skippedIntro) return;
    auto removeIntro = [this] {
        if (ngSpr) remove(ngSpr);
        if (credGroup) remove(credGroup);
    };
    if (!playJingle) {
        removeIntro();
        flash(FlxColor::WHITE, 4);
    } else {
        std::string word;
        if (FlxG::save && FlxG::save->data.isObject()) {
            Dynamic stored = FlxG::save->data.get("kinetDevsEasterEgg");
            // Upper-cased to match the keywords in the table, so the stored word may be in any
            // case.
            if (stored.isString()) word = StringTools::toUpperCase(stored.str());
        }
        const auto& table = jingles();
        size_t row = table.size();
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].first == word) {
                row = i;
                break;
            }
        // No jingle matches: the intro ends with a shorter flash and the menu music restarts. Both
        // flags are set here because the early return passes over the lines at the end.
        if (row == table.size()) {
            removeIntro();
            flash(FlxColor::WHITE, 2);
            skippedIntro = true;
            playJingle = false;
            restartMenuMusic();
            return;
        }
        transitioning = true;
        Ref<TitleState> self(this);
        // This row keeps the intro on screen for 3.2 s and leaves the menu music alone. The others
        // clear it at once and restart the music when the sound finishes.
        if (row == 2) {
            if (FlxG::sound) FlxG::sound->play(Paths::sound(table[row].second), 1);
            // removeIntro holds a bare this pointer, so self is captured beside it to keep the
            // state alive until the timer fires.
            make<FlxTimer>()->start(3.2, [self, removeIntro](Ref<FlxTimer>) {
                if (self->destroyed) return;
                removeIntro();
                flash(FlxColor::WHITE, 0.6);
                self->transitioning = false;
            });
        } else {
            removeIntro();
            flash(FlxColor::WHITE, 3);
            std::function<void()> done = [self] {
                if (self->destroyed) return;
                self->restartMenuMusic();
                self->transitioning = false;
            };
            if (FlxG::sound) FlxG::sound->play(Paths::sound(table[row].second), 1, false, nullptr, true, done);
        }
        playJingle = false;
    }
    // Set at once even when a jingle is still running, so another ENTER or beat 17 cannot start
    // the sequence again.
    skippedIntro = true;
}

void TitleState::update(double elapsed) {
    // Written before MusicBeatState::update at the end, so the base class works with this frame's
    // music time.
    if (Ref<FlxSound> m = SoundFrontEnd::currentMusic()) Conductor::songPosition = m->get_time();

    Ref<Controls> controls = get_controls();
    bool pressedEnter = FlxG::keys && FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED);
    if (controls && controls->get_ACCEPT()) pressedEnter = true;
    if (FlxG::gamepads)
        if (Ref<FlxGamepad> pad = FlxG::gamepads->get_lastActive())
            if (pad->checkStatus(FlxGamepadInputID::START, FlxInputState::JUST_PRESSED)) pressedEnter = true;

    if (newTitle) {
        // A step is capped at 1 s, so the timer reaches at most 3 and a single subtraction of 2
        // brings it back into range.
        titleTimer += CoolUtil::boundTo(elapsed, 0, 1);
        if (titleTimer > 2) titleTimer -= 2;
    }

    if (initialized && !transitioning && skippedIntro && titleText) {
        if (newTitle && !pressedEnter) {
            double t = titleTimer;
            // Folds the 0 to 2 range into a rise and a fall. At 1.5, t is 0.5, the easing keeps it
            // at 0.5, and the alpha is 1 + 0.5 * (0.64 - 1) = 0.82.
            if (t >= 1) t = 2 - t;
            t = FlxEase::quadInOut(t);
            titleText->set_color(FlxColor::interpolate(FlxColor(static_cast<uint32_t>(titleTextColors->at(0))),
                                                       FlxColor(static_cast<uint32_t>(titleTextColors->at(1))), t));
            titleText->set_alpha(titleTextAlphas->at(0) + t * (titleTextAlphas->at(1) - titleTextAlphas->at(0)));
        }
        if (pressedEnter) {
            titleText->set_color(FlxColor::WHITE);
            titleText->set_alpha(1);
            titleText->animation->play("press");
            // With flashing turned off the white is mostly transparent: alpha 0x4C is 76 of 255,
            // about 30 percent.
            flash(ClientPrefs::flashing ? FlxColor(FlxColor::WHITE) : FlxColor(0x4CFFFFFF), 1);
            if (FlxG::sound) FlxG::sound->play(Paths::sound("confirmMenu"), 0.7);
            // Blocks a second confirm, and the pulse, during the second before the switch.
            transitioning = true;
            Ref<TitleState> self(this);
            make<FlxTimer>()->start(1.0, [self](Ref<FlxTimer>) {
                if (self->destroyed) return;
                if (self->mustUpdate) MusicBeatState::switchState(make<OutdatedState>());
                else MusicBeatState::switchState(make<MainMenuState>());
                closedState = true;
            });
        }
    }

    // Placed after the confirm block on purpose of order: skippedIntro was still false there, so
    // the press that cuts the intro does not also open the menu.
    if (initialized && pressedEnter && !skippedIntro) skipIntro();

    if (swagShader && controls) {
        // Hue moves by 0.1 per second while a key is held, whatever the frame rate; holding both
        // keys cancels out.
        if (controls->get_UI_LEFT()) swagShader->set_hue(swagShader->hue - elapsed * 0.1);
        if (controls->get_UI_RIGHT()) swagShader->set_hue(swagShader->hue + elapsed * 0.1);
    }

    MusicBeatState::update(elapsed);
}

REFLECT_CLASS(TitleState, MusicBeatState, "TitleState") {
    c.staticField("muteKeys", &TitleState::muteKeys);
    c.staticField("volumeDownKeys", &TitleState::volumeDownKeys);
    c.staticField("volumeUpKeys", &TitleState::volumeUpKeys);
    c.staticField("initialized", &TitleState::initialized);
    c.staticField("updateVersion", &TitleState::updateVersion);
    c.staticField("playJingle", &TitleState::playJingle);
    c.staticField("closedState", &TitleState::closedState);
    c.field("blackScreen", &TitleState::blackScreen);
    c.field("credGroup", &TitleState::credGroup);
    c.field("credTextShit", &TitleState::credTextShit);
    c.field("textGroup", &TitleState::textGroup);
    c.field("ngSpr", &TitleState::ngSpr);
    c.field("titleTextColors", &TitleState::titleTextColors);
    c.field("titleTextAlphas", &TitleState::titleTextAlphas);
    c.field("curWacky", &TitleState::curWacky);
    c.field("wackyImage", &TitleState::wackyImage);
    c.field("mustUpdate", &TitleState::mustUpdate);
    c.field("titleJSON", &TitleState::titleJSON);
    c.field("logoBl", &TitleState::logoBl);
    c.field("gfDance", &TitleState::gfDance);
    c.field("danceLeft", &TitleState::danceLeft);
    c.field("titleText", &TitleState::titleText);
    c.field("swagShader", &TitleState::swagShader);
    c.field("transitioning", &TitleState::transitioning);
    c.field("newTitle", &TitleState::newTitle);
    c.field("titleTimer", &TitleState::titleTimer);
    c.field("sickBeats", &TitleState::sickBeats);
    c.field("skippedIntro", &TitleState::skippedIntro);
    c.field("increaseVolume", &TitleState::increaseVolume);
    c.method("startIntro", &TitleState::startIntro);
    c.method("getIntroTextShit", &TitleState::getIntroTextShit);
    // The listed 0 stands in for offset when a caller by name leaves it out, matching the C++
    // default.
    c.method("createCoolText", &TitleState::createCoolText, {0});
    c.method("addMoreText", &TitleState::addMoreText, {0});
    c.method("deleteCoolText", &TitleState::deleteCoolText);
    c.method("skipIntro", &TitleState::skipIntro);
    c.ctor<Dynamic, Dynamic>({Dynamic(), Dynamic()});
}
