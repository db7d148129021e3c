// Every callback name called from Lua in a played song with typical
// arguments, one row each, checked by its result or its effect on the game.
// The tables together name every registered callback exactly once.
#include "LuaCallbackTable.h"

#include "CustomSubstate.h"
#include "Discord.h"
#include "FreeplayState.h"
#include "ModchartSprite.h"
#include "ModchartText.h"
#include "PlayerSettings.h"

#include "flixel/FlxCamera.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/mouse/FlxMouse.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/util/FlxSave.h"
#include "openfl/display/BitmapData.h"
#include "platform/InputInjector.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

using T = LuaCallbackTest;

// Looks the tag up in the hub of whichever play state is current, so it needs a live PlayState.
// Pass the tag as it is stored: a sprite made as 'my.spr' is found under "myspr", because making
// it drops the dot.
Ref<FlxSprite> spriteOf(const std::string& tag) { return PlayState::instance->hub().modchartSprites->get(tag); }
Ref<FlxText> textOf(const std::string& tag) { return PlayState::instance->hub().modchartTexts->get(tag); }
Ref<FlxSound> soundOf(const std::string& tag) { return PlayState::instance->hub().modchartSounds->get(tag); }
// Reads the global music slot afresh on each call, so a check made after playMusic sees the
// current track. Callers dereference the result at once, which is why the tests using it go
// through intoSong() first.
Ref<FlxSound> music() { return FlxG::sound->music; }
// Reads the whole file as bytes, relative to the working directory. A file that cannot be opened
// gives an empty string, so a comparison with the expected text fails instead of throwing.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
// Returns -1 when the animation is missing or has no frame list, which keeps "not there" apart
// from an empty animation and lets EXPECT_EQ fail without a null dereference. The sprite itself
// must exist.
int framesOf(const Ref<FlxSprite>& s, const std::string& anim) {
    Ref<FlxAnimation> a = s->animation->getByName(anim);
    return a && a->frames ? a->frames->length() : -1;
}
// Turns seconds into steps at 60 a second, cut to a whole number, plus two spare so that something
// due exactly at the end has finished. 0.25 gives 15 + 2 = 17 steps and 0.1 gives 6 + 2 = 8.
void stepFor(double seconds) { LuaCallbackTest::step(static_cast<int>(seconds * 60) + 2); }

}  // namespace

// The rows run in the listed order in one play state, so what a row changes is still there for the
// rows after it. The vector is a function-local static: it is built on the first call, and later
// calls return the same object.
const std::vector<CallbackRow>& objectPathRows() {
    // The ghostTapping row puts the value back to true before it returns, because class-level
    // state is not tied to this play state. The order row restores too: dadGroup goes from i to i
    // + 1 and back to i. Failed lookups have fixed results here: nil for a property of an unknown
    // tag, -1 for the order of an unknown object.
    static const std::vector<CallbackRow> rows = {
        {"getProperty", "return getProperty('boyfriend.visible') == true and getProperty('noSuchTag.x') == nil"},
        {"setProperty", "return setProperty('boyfriend.alpha', 0.5) and getProperty('boyfriend.alpha') == 0.5"},
        {"getPropertyFromGroup", "return getPropertyFromGroup('strumLineNotes', 0, 'visible') == true"},
        {"setPropertyFromGroup",
         "setPropertyFromGroup('strumLineNotes', 1, 'alpha', 0.25) return getPropertyFromGroup('strumLineNotes', 1, "
         "'alpha') == 0.25"},
        {"removeFromGroup",
         "local n = getProperty('unspawnNotes.length') removeFromGroup('unspawnNotes', 0) return "
         "getProperty('unspawnNotes.length') == n - 1"},
        {"getPropertyFromClass", "return getPropertyFromClass('ClientPrefs', 'downScroll') == false"},
        {"setPropertyFromClass",
         "setPropertyFromClass('ClientPrefs', 'ghostTapping', false) local r = getPropertyFromClass('ClientPrefs', "
         "'ghostTapping') == false setPropertyFromClass('ClientPrefs', 'ghostTapping', true) return r"},
        {"getObjectOrder",
         "return getObjectOrder('boyfriendGroup') > getObjectOrder('gfGroup') and getObjectOrder('none') == -1"},
        {"setObjectOrder",
         "local i = getObjectOrder('dadGroup') setObjectOrder('dadGroup', i + 1) local r = getObjectOrder('dadGroup') "
         "== i "
         "+ 1 setObjectOrder('dadGroup', i) return r and getObjectOrder('dadGroup') == i"},
    };
    return rows;
}

// The sprite 'myspr' made by the first row is used by most of the others, and the last row removes
// it for good, so that row has to stay last. 'tx' comes from the luaTextExists row and is used
// again by setObjectCamera.
const std::vector<CallbackRow>& spriteRows() {
    // The second addLuaSprite call must change nothing: the sprite takes gfGroup's index gf and
    // pushes the group to gf + 1, while a double insert would push it to gf + 2. Colours come back
    // as signed 32-bit numbers, so 'FF0000' with full alpha is 0xFFFF0000, which is 4294901760 -
    // 4294967296 = -65536. Blend names are matched after trimming and without regard to case, as '
    // Multiply ' shows.
    static const std::vector<CallbackRow> rows = {
        {"makeLuaSprite",
         "makeLuaSprite('my.spr', nil, 10, 20) return luaSpriteExists('myspr') and not luaSpriteExists('my.spr') and "
         "getProperty('myspr.x') == 10 and getProperty('myspr.y') == 20 and getProperty('myspr.wasAdded') == false",
         [](T&) { EXPECT_TRUE(dynamic_cast<ModchartSprite*>(spriteOf("myspr").get())); }},
        {"makeGraphic",
         "makeGraphic('myspr', 30, 40, 'FF0000') return getProperty('myspr.width') == 30 and "
         "getProperty('myspr.height') "
         "== 40",
         [](T&) { EXPECT_EQ(spriteOf("myspr")->get_pixels()->getPixel32(1, 1), 0xFFFF0000u); }},
        {"addLuaSprite",
         "local gf = getObjectOrder('gfGroup') addLuaSprite('myspr') addLuaSprite('myspr') return "
         "getObjectOrder('myspr') == gf and getObjectOrder('gfGroup') == gf + 1 and getProperty('myspr.wasAdded')"},
        {"luaSpriteExists", "return luaSpriteExists('myspr') and not luaSpriteExists('nothing')"},
        {"luaTextExists", "makeLuaText('tx', 'hi', 0, 0, 0) return luaTextExists('tx') and not luaTextExists('myspr')"},
        {"luaSoundExists",
         "playSound('scrollMenu', 0, 'snd') return luaSoundExists('snd') and not luaSoundExists('myspr')"},
        {"loadGraphic",
         "loadGraphic('myspr', 'healthBar') return getProperty('myspr.width') == 601 and getProperty('myspr.height') "
         "== 19"},
        {"loadFrames", "loadFrames('myspr', 'NOTE_assets') return getProperty('myspr.numFrames') > 10"},
        {"makeAnimatedLuaSprite",
         "makeAnimatedLuaSprite('anim', 'weeb/weebTrees', 5, 6, ' Packer ') return luaSpriteExists('anim') and "
         "getProperty('anim.x') == 5",
         [](T&) {
             // More than one frame shows that the sheet was really cut up, with the type name '
             // Packer ' accepted despite its spaces and capital.
             EXPECT_GT(spriteOf("anim")->get_numFrames(), 1);
             // Making a sprite registers its tag but does not put it on the state; that takes
             // addLuaSprite, which this row never calls.
             EXPECT_FALSE(PlayState::instance->members->contains(spriteOf("anim")));
         }},
        {"setObjectCamera", "return setObjectCamera('myspr', 'HUD') and setObjectCamera('tx', 'other')",
         [](T& t) {
             // The row's Lua mixes a sprite tag and a text tag, so both lookups behind
             // setObjectCamera are covered. The expected cameras come from the play state itself,
             // not from an index.
             EXPECT_EQ(spriteOf("myspr")->cameras->at(0), t.play->cams.camHUD);
             EXPECT_EQ(textOf("tx")->cameras->at(0), t.play->cams.camOther);
         }},
        {"setScrollFactor",
         "setScrollFactor('myspr', 0.5, 0.25) setScrollFactor('dadGroup', 0.75, 1) return "
         "getProperty('myspr.scrollFactor.x') == 0.5 and getProperty('myspr.scrollFactor.y') == 0.25 and "
         "getProperty('dadGroup.scrollFactor.x') == 0.75"},
        {"setBlendMode", "return setBlendMode('myspr', ' Multiply ')",
         [](T&) { EXPECT_EQ(spriteOf("myspr")->blend, BlendMode::MULTIPLY); }},
        {"screenCenter",
         "setProperty('myspr.y', 7) screenCenter('myspr', 'X') return getProperty('myspr.x') == (screenWidth - "
         "getProperty('myspr.width')) / 2 and getProperty('myspr.y') == 7"},
        {"getColorFromHex",
         "return getColorFromHex('FF0000') == -65536 and getColorFromHex('0x00FF00') == 65280 and "
         "getColorFromHex('0X00FF00') == 4080 and getColorFromHex('80FF0000') == -1"},
        {"removeLuaSprite",
         "removeLuaSprite('myspr', false) local kept = luaSpriteExists('myspr') and getObjectOrder('myspr') == -1 "
         "addLuaSprite('myspr', true) local again = getObjectOrder('myspr') >= 0 removeLuaSprite('myspr') return kept "
         "and "
         "again and not luaSpriteExists('myspr')"},
    };
    return rows;
}

// The sprite 'a' is made at (10, 20) in the first row and is never moved, which is why the
// midpoint and screen position rows can use 10 and 20 as literals. The rows between change its
// scale, so those later rows compare against the current width and frame size instead of fixed
// numbers.
const std::vector<CallbackRow>& animationRows() {
    // The first animation added starts playing and later additions leave it alone, so curAnim is
    // still 'conf' after 'press' and 'frames' are added. Playing 'idx' applies its offset (5, 0),
    // the missing y counting as 0, and playing 'frames', which has no offset, resets x to 0. In a
    // row the fourth member is the hook that runs before the Lua, although it is written last; an
    // empty {} in third place means there is no check afterwards.
    static const std::vector<CallbackRow> rows = {
        {"addAnimationByPrefix",
         "makeAnimatedLuaSprite('a', 'NOTE_assets', 10, 20) addLuaSprite('a', true) addAnimationByPrefix('a', 'conf', "
         "'left confirm', 24, false) addAnimationByPrefix('a', 'press', 'left press') return "
         "getProperty('a.animation.curAnim.name') == 'conf'"},
        {"addAnimation",
         "addAnimation('a', 'frames', {0, 1}, 12) return getProperty('a.animation.curAnim.name') == 'conf'",
         [](T&) { EXPECT_EQ(framesOf(spriteOf("a"), "frames"), 2); }},
        {"addAnimationByIndices", "return addAnimationByIndices('a', 'idx', 'left confirm', '0, 1, 2,3')",
         [](T&) {
             // The list '0, 1, 2,3' gives four frames, so uneven spaces around the numbers do no
             // harm.
             EXPECT_EQ(framesOf(spriteOf("a"), "idx"), 4);
             // This name gives an animation that plays once; the Loop variant in the next row is
             // what sets looped.
             EXPECT_FALSE(spriteOf("a")->animation->getByName("idx")->looped);
         }},
        {"addAnimationByIndicesLoop",
         "return addAnimationByIndicesLoop('a', 'idxLoop', 'left confirm', '1,,2') and not "
         "addAnimationByIndicesLoop('none', 'x', 'left confirm', '0')",
         [](T&) {
             // The list '1,,2' splits into three pieces and the empty one still takes up a frame,
             // hence 3 and not 2.
             EXPECT_EQ(framesOf(spriteOf("a"), "idxLoop"), 3);
             EXPECT_TRUE(spriteOf("a")->animation->getByName("idxLoop")->looped);
         }},
        {"addOffset",
         "return addOffset('a', 'idx', 5) and addOffset('boyfriend', 'hey', 1, 2) and not addOffset('tx', 'idx', 1, 1)",
         [](T& t) { EXPECT_TRUE(t.play->singers.boyfriend->animOffsets->exists("hey")); }},
        {"playAnim",
         "local r = playAnim('a', 'idx', true) and getProperty('a.animation.curAnim.name') == 'idx' and "
         "getProperty('a.offset.x') == 5 and getProperty('a.offset.y') == 0 playAnim('a', 'frames') return r and "
         "getProperty('a.offset.x') == 0 and playAnim('a', 'missing') and not playAnim('nothing', 'idx') and "
         "playAnim('boyfriend', 'singUP', true)",
         [](T& t) { EXPECT_EQ(t.play->singers.boyfriend->curAnimName(), "singUP"); }},
        {"setGraphicSize", "setGraphicSize('a', 100) return getProperty('a.width') == 100"},
        {"scaleObject",
         "scaleObject('a', 2, 3) return getProperty('a.scale.x') == 2 and getProperty('a.scale.y') == 3 and "
         "getProperty('a.width') == 2 * getProperty('a.frameWidth')"},
        {"updateHitbox",
         "setProperty('a.scale.x', 1) updateHitbox('a') return getProperty('a.width') == getProperty('a.frameWidth')"},
        {"updateHitboxFromGroup",
         "setPropertyFromGroup('strumLineNotes', 0, 'scale.x', 1) updateHitboxFromGroup('strumLineNotes', 0) return "
         "getPropertyFromGroup('strumLineNotes', 0, 'width') == getPropertyFromGroup('strumLineNotes', 0, "
         "'frameWidth')"},
        {"getMidpointX", "return getMidpointX('a') == 10 + getProperty('a.width') / 2 and getMidpointX('none') == 0"},
        {"getMidpointY", "return getMidpointY('a') == 20 + getProperty('a.height') / 2"},
        {"getGraphicMidpointX", "return getGraphicMidpointX('a') == 10 + getProperty('a.frameWidth') / 2"},
        {"getGraphicMidpointY", "return getGraphicMidpointY('a') == 20 + getProperty('a.frameHeight') / 2"},
        {"getScreenPositionX", "return getScreenPositionX('a') == 10 - getProperty('camGame.scroll.x')"},
        {"getScreenPositionY", "return getScreenPositionY('a') == 20 - getProperty('camGame.scroll.y')"},
        {"getPixelColor",
         "makeLuaSprite('px') makeGraphic('px', 4, 4, '00FF00') return getPixelColor('px', 1, 1) == "
         "getColorFromHex('00FF00') and getPixelColor('none', 0, 0) == 0"},
        {"objectsOverlap",
         "makeLuaSprite('o1', nil, 0, 0) makeGraphic('o1', 10, 10, 'FFFFFF') makeLuaSprite('o2', nil, 5, 5) "
         "makeGraphic('o2', 10, 10, 'FFFFFF') makeLuaSprite('o3', nil, 50, 50) makeGraphic('o3', 10, 10, 'FFFFFF') "
         "return objectsOverlap('o1', 'o2') and not objectsOverlap('o1', 'o3') and not objectsOverlap('o1', 'none')"},
        {"isNoteChild",
         "return isNoteChild(1, 2) and not isNoteChild(2, 1) and not isNoteChild(7, 8)",
         {},
         [](T& t) {
             // A held note and its first piece, under the tags the callback reads.
             for (const Ref<Note>& n : t.play->lanes.unspawnNotes->items)
                 if (n && n->tail && !n->tail->empty()) {
                     // The Lua passes the numbers 1 and 2, so the notes are stored as "note1" and
                     // "note2". The parent goes first: isNoteChild(1, 2) must hold, the swapped
                     // call must not, and 7 and 8 are never set by this hook, so they stand for
                     // unknown notes.
                     t.play->hub().variables->set("note1", Dynamic(n));
                     t.play->hub().variables->set("note2", Dynamic(n->tail->at(0)));
                     // The first held note is enough. Leaving here also skips the failure below,
                     // which is reached when no note in the list has a tail.
                     return;
                 }
             // Without a held note the row could not prove anything, so the reason is reported
             // here and the Lua check then runs with no notes stored.
             ADD_FAILURE() << "the chart has no held note";
         }},
        {"setHealthBarColors", "setHealthBarColors('FF0000', '00FF00') return true",
         [](T& t) {
             // For the health bar the first colour goes to the bar's own pixels and the second to
             // the filled graphic. The time bar below takes its two colours the other way round.
             EXPECT_EQ(t.play->hud.healthBar->get_pixels()->getPixel32(0, 0), 0xFFFF0000u);
             EXPECT_EQ(t.play->hud.healthBar->filledGraphic()->bitmap->getPixel32(0, 0), 0xFF00FF00u);
         }},
        {"setTimeBarColors", "setTimeBarColors('FF0000', '00FF00') return true",
         [](T& t) {
             // The arguments match the health bar row, but here the first colour, red, is the
             // filled part and the second, green, is the bar's own pixels. Keep the two rows
             // different when editing either.
             EXPECT_EQ(t.play->hud.timeBar->get_pixels()->getPixel32(0, 0), 0xFF00FF00u);
             EXPECT_EQ(t.play->hud.timeBar->filledGraphic()->bitmap->getPixel32(0, 0), 0xFFFF0000u);
         }},
    };
    return rows;
}

// One text, 't1', goes through the whole table: it is made, added, restyled, read back and finally
// removed. The getter rows depend on the values left by the setter rows, such as size 24 and width
// 300.
const std::vector<CallbackRow>& textRows() {
    // A tag loses its dot, so 't.1' becomes 't1'. Alignment is trimmed and lowercased, and a word
    // it does not know, such as 'justify', falls back to 'left'. An unknown tag gives nil for the
    // string and the font, -1 for the size and 0 for the width. After addLuaText the text must be
    // the last member of the state, which means it is drawn on top.
    static const std::vector<CallbackRow> rows = {
        {"makeLuaText",
         "makeLuaText('t.1', 'Hello', 200, 10, 20) return luaTextExists('t1') and getProperty('t1.x') == 10",
         [](T& t) {
             auto* text = dynamic_cast<ModchartText*>(textOf("t1").get());
             // ASSERT_TRUE leaves this lambda alone, so a missing text skips the checks below,
             // which would dereference null, and the table goes on with its next row.
             ASSERT_TRUE(text);
             // From here on the checks cover defaults that the Lua call never passed: size 16,
             // white, centred, with a black outline 2 wide.
             EXPECT_EQ(text->size, 16);
             EXPECT_EQ(text->color.value, 0xFFFFFFFFu);
             EXPECT_EQ(text->alignment, "center");
             EXPECT_EQ(text->borderStyle, FlxTextBorderStyle::OUTLINE);
             EXPECT_EQ(text->borderColor.value, 0xFF000000u);
             EXPECT_EQ(text->borderSize, 2);
             // A new text sits on the HUD camera with scroll factor 0, so it stays put while the
             // game camera moves.
             EXPECT_EQ(text->cameras->at(0), t.play->cams.camHUD);
             EXPECT_EQ(text->scrollFactor->x, 0);
             EXPECT_FALSE(t.play->members->contains(textOf("t1")));
         }},
        {"addLuaText", "addLuaText('t1') addLuaText('t1') return getProperty('t1.wasAdded')",
         [](T& t) { EXPECT_EQ(t.play->members->items.back(), Ref<FlxBasic>(textOf("t1"))); }},
        {"setTextString", "setTextString('t1', 'Bye') return getTextString('t1') == 'Bye'"},
        {"setTextSize", "setTextSize('t1', 24) return getTextSize('t1') == 24"},
        {"setTextWidth", "setTextWidth('t1', 300) return getTextWidth('t1') == 300"},
        {"setTextBorder", "setTextBorder('t1', 3, 'FF0000') return getProperty('t1.borderSize') == 3",
         [](T&) {
             EXPECT_EQ(textOf("t1")->borderColor.value, 0xFFFF0000u);
             // Changing the border's size and colour must leave its style as an outline.
             EXPECT_EQ(textOf("t1")->borderStyle, FlxTextBorderStyle::OUTLINE);
         }},
        {"setTextColor", "setTextColor('t1', '00FF00') setTextColor('botplayTxt', 'FF0000') return true",
         [](T& t) {
             EXPECT_EQ(textOf("t1")->color.value, 0xFF00FF00u);
             // The text setters also reach the game's own text objects by property name, not just
             // those a script made.
             EXPECT_EQ(t.play->hud.botplayTxt->color.value, 0xFFFF0000u);
         }},
        {"setTextFont", "setTextFont('t1', 'pixel.ttf') return getTextFont('t1') == 'assets/fonts/pixel.ttf'"},
        {"setTextItalic", "setTextItalic('t1', true) return getProperty('t1.italic') == true"},
        {"setTextAlignment",
         "setTextAlignment('t1', ' RIGHT ') local r = getProperty('t1.alignment') == 'right' setTextAlignment('t1', "
         "'justify') return r and getProperty('t1.alignment') == 'left'"},
        {"getTextString", "return getTextString('botplayTxt') == 'BOTPLAY' and getTextString('nothing') == nil"},
        {"getTextSize", "return getTextSize('t1') == 24 and getTextSize('nothing') == -1"},
        {"getTextFont", "return getTextFont('nothing') == nil and getTextFont('t1') ~= nil"},
        {"getTextWidth", "return getTextWidth('t1') == 300 and getTextWidth('nothing') == 0"},
        {"removeLuaText",
         "removeLuaText('t1', false) local kept = luaTextExists('t1') and not getProperty('t1.wasAdded') "
         "addLuaText('t1') "
         "local again = getProperty('t1.wasAdded') removeLuaText('t1') return kept and again and not "
         "luaTextExists('t1')"},
    };
    return rows;
}

// The sprite 'tw' is made in the first row and tweened by the rows after it. Rows add to one event
// log for the whole table, so each tween or timer needs a tag of its own for its log check to mean
// something.
const std::vector<CallbackRow>& tweenRows() {
    // Builds the check shared by the tween rows. The tag is kept as a bare pointer, which is fine
    // for string literals because they live as long as the program; do not pass the c_str() of a
    // temporary.
    auto finished = [](const char* tag) {
        return [tag](T& t) {
            // Tweens here last 0.2 seconds, 12 steps, and this runs 17, so the tween has ended
            // before anything is checked.
            stepFor(0.25);
            EXPECT_TRUE(t.logged(std::string("tween:") + tag)) << t.eventLog();
            // A tween that completes must also take its tag out of the map, or the tag would still
            // count as running.
            EXPECT_FALSE(t.play->hub().modchartTweens->exists(tag));
        };
    };
    // Takes an index into strumLineNotes and gives null if the member there is not a StrumNote.
    // The tables store copies of this lambda and of the one above, since the rows are static and
    // outlive both locals.
    auto receptor = [](int i) -> Ref<StrumNote> {
        return Ref<StrumNote>(
            dynamic_cast<StrumNote*>(PlayState::instance->lanes.strumLineNotes->members->at(i).get()));
    };
    static const std::vector<CallbackRow> rows = {
        {"doTweenX", "makeLuaSprite('tw', nil, 0, 0) doTweenX('tx', 'tw', 100, 0.2, 'quadOut') return true",
         [finished](T& t) {
             // This has to come before the stepping: once the tween is done its tag is gone from
             // the map.
             EXPECT_TRUE(t.play->hub().modchartTweens->exists("tx"));
             // Calls the shared check by hand because the row has a check on each side of it. The
             // stepping inside it is what brings x to its target for the next line.
             finished("tx")(t);
             EXPECT_EQ(spriteOf("tw")->x, 100);
         }},
        {"doTweenY", "doTweenY('ty', 'tw', 50, 0.2, 'sineInOut') return true",
         [finished](T& t) {
             finished("ty")(t);
             EXPECT_EQ(spriteOf("tw")->y, 50);
         }},
        {"doTweenAngle", "doTweenAngle('ta', 'tw', 90, 0.2) return true",
         [finished](T& t) {
             finished("ta")(t);
             EXPECT_EQ(spriteOf("tw")->angle, 90);
         }},
        {"doTweenAlpha", "doTweenAlpha('tal', 'tw.scale', 3, 0.2) doTweenAlpha('tal', 'tw', 0.5, 0.2) return true",
         [finished](T& t) {
             // The row starts two tweens under one tag, and the second must replace the first. It
             // is the second one's target, 0.5 on the sprite itself, that has to be reached.
             finished("tal")(t);
             EXPECT_EQ(spriteOf("tw")->alpha, 0.5);
             // Had both tweens reported, the log would hold "tween:tal,tween:tal", which contains
             // this text. The entry from the angle row before it cannot match by accident, since
             // "tween:ta,tween:tal" has no "tal," in it.
             EXPECT_EQ(t.eventLog().find("tal,tween:tal"), std::string::npos) << "the replaced tween reported";
         }},
        {"doTweenZoom", "doTweenZoom('tz', 'camOther', 1.5, 0.2) return true",
         [finished](T& t) {
             finished("tz")(t);
             EXPECT_EQ(t.play->cams.camOther->zoom, 1.5);
         }},
        {"doTweenColor", "doTweenColor('tc', 'tw', 'FF0000', 0.2) return true",
         [finished](T& t) {
             finished("tc")(t);
             EXPECT_EQ(spriteOf("tw")->color.value, 0xFFFF0000u);
             // The alpha row left the sprite at 0.5, so 1 here shows that a colour tween to
             // 'FF0000' also brings alpha to full.
             EXPECT_EQ(spriteOf("tw")->alpha, 1);
         }},
        {"noteTweenX", "noteTweenX('nx', -3, 123, 0.2) return true",
         [finished, receptor](T& t) {
             finished("nx")(t);
             // A note index below zero is raised to 0, so -3 moves the first receptor.
             EXPECT_EQ(receptor(0)->x, 123);
         }},
        {"noteTweenY", "noteTweenY('ny', 9, 45, 0.2) return true",
         [finished, receptor](T& t) {
             finished("ny")(t);
             // An index past the end wraps round: 9 reaches receptor 1, as 9 mod 8 does.
             EXPECT_EQ(receptor(1)->y, 45);
         }},
        {"noteTweenAngle", "noteTweenAngle('na', 2, 30, 0.2) return true",
         [finished, receptor](T& t) {
             finished("na")(t);
             EXPECT_EQ(receptor(2)->angle, 30);
         }},
        {"noteTweenDirection", "noteTweenDirection('nd', 3, 45, 0.2) return true",
         [finished, receptor](T& t) {
             finished("nd")(t);
             EXPECT_EQ(receptor(3)->direction, 45);
         }},
        {"noteTweenAlpha", "noteTweenAlpha('nal', 4, 0.3, 0.2) return true",
         [finished, receptor](T& t) {
             finished("nal")(t);
             // 0.3 has no exact binary form, so this allows the last few bits to differ. Targets
             // such as 0.5 and 1.5 are exact and can be compared with plain equality.
             EXPECT_DOUBLE_EQ(receptor(4)->alpha, 0.3);
         }},
        {"cancelTween", "doTweenX('cx', 'tw', 500, 5) cancelTween('cx') cancelTween('unknown') return true",
         [](T& t) {
             // The cancelled tween would have run for 5 seconds, so 14 steps are enough to see
             // movement if it were still alive.
             stepFor(0.2);
             // 100 is where the doTweenX row left the sprite. The row's cancel of an unknown tag
             // must pass quietly.
             EXPECT_EQ(spriteOf("tw")->x, 100);
             EXPECT_FALSE(t.play->hub().modchartTweens->exists("cx"));
             EXPECT_FALSE(t.logged("tween:cx"));
         }},
        {"runTimer", "runTimer('tm', 0.05, 3) runTimer('once') return true",
         [](T& t) {
             EXPECT_TRUE(t.play->hub().modchartTimers->exists("tm"));
             // Three loops of 0.05 seconds need 0.15 seconds, well inside these 17 steps.
             stepFor(0.25);
             // An entry is tag, total loops, loops left, so the timer counts down 2, 1, 0.
             // Searching for all three as one string also proves their order and that nothing else
             // was logged between them.
             EXPECT_NE(t.eventLog().find("timer:tm:3:2,timer:tm:3:1,timer:tm:3:0"), std::string::npos) << t.eventLog();
             EXPECT_FALSE(t.play->hub().modchartTimers->exists("tm"));
             // 'once' was started with no time or loop count. It must still be waiting after 17
             // steps and must have fired by step 17 + 50 = 67, as a single loop with none left.
             EXPECT_FALSE(t.logged("timer:once:1:0"));
             stepFor(0.8);
             EXPECT_TRUE(t.logged("timer:once:1:0"));
         }},
        {"cancelTimer", "runTimer('ct', 0.05, 2) cancelTimer('ct') return true",
         [](T& t) {
             // Uncancelled, both loops would have fired within 0.1 seconds. The search is for the
             // bare tag, so a report from either loop would fail the row.
             stepFor(0.2);
             EXPECT_EQ(t.eventLog().find("timer:ct"), std::string::npos);
             EXPECT_FALSE(t.play->hub().modchartTimers->exists("ct"));
         }},
    };
    return rows;
}

// The rows follow one sound, 'ab', through play, pause, seek, resume, fade and stop, so their
// order is part of the test. The song's music must already be playing, since some checks
// dereference it.
const std::vector<CallbackRow>& soundRows() {
    // Playing a sound strips the dot from its tag, so 'a.b' is stored as 'ab'. Seeking a paused
    // sound must not restart it, and the position is then read back as 50 give or take 1. With no
    // tag, getSoundVolume reads the music, whereas getSoundTime gives 0.
    static const std::vector<CallbackRow> rows = {
        {"playSound",
         "playSound('train_passes', 0.5, 'a.b') playSound('scrollMenu', 0.1) return luaSoundExists('ab') and not "
         "luaSoundExists('a.b')",
         [](T&) { EXPECT_TRUE(soundOf("ab")->get_playing()); }},
        {"getSoundVolume", "return getSoundVolume('ab') == 0.5 and getSoundVolume('zz') == 0",
         [](T& t) { EXPECT_TRUE(t.run("return getSoundVolume()") == music()->volume); }},
        {"setSoundVolume", "setSoundVolume('ab', 0.25) return getSoundVolume('ab') == 0.25"},
        {"pauseSound", "pauseSound('ab') return true", [](T&) { EXPECT_FALSE(soundOf("ab")->get_playing()); }},
        {"setSoundTime", "setSoundTime('ab', 50) return true", [](T&) { EXPECT_FALSE(soundOf("ab")->get_playing()); }},
        {"getSoundTime",
         "return math.abs(getSoundTime('ab') - 50) < 1 and getSoundTime() == 0 and getSoundTime('zz') == 0"},
        {"resumeSound", "resumeSound('ab') return true", [](T&) { EXPECT_TRUE(soundOf("ab")->get_playing()); }},
        {"soundFadeIn", "soundFadeIn('ab', 0.05, 0, 1) return true",
         [](T&) {
             // The fade takes 0.05 seconds, 3 steps, and 8 are run, so the volume must have
             // settled exactly on its target.
             stepFor(0.1);
             EXPECT_EQ(soundOf("ab")->volume, 1);
         }},
        {"soundFadeOut", "soundFadeOut('ab', 0.05) return true",
         [](T&) {
             stepFor(0.1);
             // Guards the two dereferences below in case the fade dropped the tag.
             ASSERT_TRUE(soundOf("ab"));
             EXPECT_EQ(soundOf("ab")->volume, 0);
             // Fading to silence is not stopping: the sound stays registered and keeps playing at
             // volume 0, and the next two rows rely on that.
             EXPECT_TRUE(soundOf("ab")->get_playing());
         }},
        {"soundFadeCancel", "soundFadeCancel('ab') return luaSoundExists('ab')",
         [](T&) { EXPECT_FALSE(soundOf("ab")->fadeTween); }},
        {"stopSound",
         "stopSound('a.b') local kept = luaSoundExists('ab') stopSound('ab') return kept and not luaSoundExists('ab')",
         [](T& t) {
             // Gives a finish event about a second to turn up. Stopping a sound by hand must not
             // call onSoundFinished. The row also shows that stopSound takes the tag literally:
             // 'a.b' leaves 'ab' alone.
             stepFor(1);
             EXPECT_FALSE(t.logged("sound:ab"));
         }},
        {"playMusic", "playMusic('freakyMenu', 0.5) return true",
         [](T&) {
             EXPECT_EQ(music()->volume, 0.5);
             // The loop argument was left out, and without it the music plays once.
             EXPECT_FALSE(music()->looped);
             EXPECT_TRUE(music()->get_playing());
         }},
    };
    return rows;
}

// The rows form sequences over neighbouring frames: a button or key goes down, is held, then goes
// up. Moving a row or adding a step between two of them changes which frame the next one sees.
const std::vector<CallbackRow>& inputRows() {
    // Makes a hook that runs before a row's Lua and advances the game by exactly one step. The
    // "just pressed" and "just released" states last a single frame, so the Lua has to run right
    // after that step. An empty injection simply lets a frame pass, turning "just pressed" into
    // "held".
    auto tick = [](std::function<void()> inject) {
        return [inject](T&) {
            // Inject first, then step: the step is what lets the game take in the new input.
            inject();
            LuaCallbackTest::step();
        };
    };
    // Button names must match exactly, and an unknown one counts as the left button, which is why
    // 'Right' is true here and 'right' false. Keyboard names are upper case, with nil for 'space',
    // while the key functions take control names such as 'accept' and 'left', reached here through
    // SPACE and A. The getMouseY row has no hook and reads the position injected for getMouseX.
    // The gamepad rows expect false or 0, as no pad input is injected.
    static const std::vector<CallbackRow> rows = {
        {"mouseClicked",
         "return mouseClicked() and mouseClicked('left') and mouseClicked('Right') and not mouseClicked('right')",
         {},
         tick([] { InputInjector::mouseDown(0, 640, 360); })},
        {"mousePressed", "return mousePressed() and not mouseClicked() and not mousePressed('middle')", {}, tick([] {
         })},
        {"mouseReleased", "return mouseReleased() and not mousePressed()", {}, tick([] {
             // Same button and position as the press, so this is a plain click in one place.
             InputInjector::mouseUp(0, 640, 360);
         })},
        {"getMouseX", "return getMouseX() == 640 and getMouseX('camhud') == getMouseX('HUD')", {}, tick([] {
             InputInjector::mouseMove(640, 360);
         })},
        {"getMouseY", "return getMouseY('other') == 360"},
        {"keyboardJustPressed",
         "return keyboardJustPressed('SPACE') == true and keyboardJustPressed('space') == nil and "
         "keyJustPressed('space') "
         "and keyJustPressed('accept')",
         {},
         tick([] { InputInjector::keyDown(FlxKey::SPACE); })},
        {"keyboardPressed",
         "return keyboardPressed('SPACE') and keyboardPressed('ANY') and not keyboardJustPressed('SPACE') and "
         "keyPressed('space') and not keyPressed('accept')",
         {},
         tick([] {})},
        {"keyboardReleased",
         "return keyboardReleased('SPACE') and keyReleased('space') and not keyboardPressed('SPACE')",
         {},
         tick([] { InputInjector::keyUp(FlxKey::SPACE); })},
        {"keyJustPressed",
         "return keyJustPressed('left') and not keyJustPressed('Left') and not keyJustPressed('right')",
         {},
         tick([] { InputInjector::keyDown(FlxKey::A); })},
        {"keyPressed", "return keyPressed('left') and not keyJustPressed('left')", {}, tick([] {})},
        {"keyReleased", "return keyReleased('left') and not keyPressed('left')", {}, tick([] {
             // Lets go of the key pressed two rows earlier, so the table ends with no key held.
             InputInjector::keyUp(FlxKey::A);
         })},
        {"anyGamepadJustPressed", "return anyGamepadJustPressed('a') == false"},
        {"anyGamepadPressed",
         "return anyGamepadPressed('start') == anyGamepadPressed('START') and not anyGamepadPressed('ANY')"},
        {"anyGamepadReleased", "return anyGamepadReleased('misspelt') == false"},
        {"gamepadAnalogX", "return gamepadAnalogX(-1) == 0 and gamepadAnalogX(5, false) == 0"},
        {"gamepadAnalogY", "return gamepadAnalogY(0) == 0"},
        {"gamepadJustPressed", "return gamepadJustPressed(-1, 'A') == false"},
        {"gamepadPressed", "return gamepadPressed(3, 'A') == false"},
        {"gamepadReleased", "return gamepadReleased(0, 'A') == false"},
    };
    return rows;
}

// The rows depend on two helper scripts and on the value of 'pinged', which goes from 1 to 7 to 8
// as the calls, the read and the write follow one another.
const std::vector<CallbackRow>& scriptRows() {
    // Hooked to the first row, so both scripts are in place for the whole table.
    auto addScripts = [](T& t) {
        // This one is just written to disk. The addLuaScript row starts it later, and 'created'
        // then proves that its onCreate ran.
        t.write("mods/scripts/extra.lua", "function onCreate() created = true end");
        // This one is started at once, because the close row needs a running script whose own
        // function calls close().
        t.script("mods/scripts/closer.lua", "function shut() close() end");
    };
    // Scripts are addressed without the "mods/" prefix or the ".lua" ending, while
    // getRunningScripts lists the full path. Haxe code that does not parse gives nil instead of
    // raising an error in the calling script.
    static const std::vector<CallbackRow> rows = {
        {"getRunningScripts",
         "local n = 0 for _, s in ipairs(getRunningScripts()) do if s == 'mods/scripts/table.lua' then n = n + 1 end "
         "end "
         "return n == 1",
         {},
         addScripts},
        {"callOnLuas", "callOnLuas('ping', {1}, true, false) return pinged == 1"},
        {"callScript", "callScript('scripts/table', 'ping', {7}) return pinged == 7"},
        {"getGlobalFromScript", "return getGlobalFromScript('scripts/table', 'pinged') == 7"},
        {"setGlobalFromScript", "setGlobalFromScript('scripts/table', 'pinged', 8) return pinged == 8"},
        {"isRunning", "return isRunning('scripts/table') and not isRunning('scripts/none')"},
        {"addLuaScript",
         "addLuaScript('scripts/extra') return isRunning('scripts/extra') and getGlobalFromScript('scripts/extra', "
         "'created')"},
        {"removeLuaScript", "removeLuaScript('scripts/extra') return not isRunning('scripts/extra')"},
        {"close", "callScript('scripts/closer', 'shut') return true",
         [](T& t) {
             // Accepts either outcome: the script has already left the array, or it is still
             // listed and must then be marked closed.
             for (const Ref<JivvinLua>& h : t.play->hub().luaArray->items) {
                 if (h && h->scriptName == "mods/scripts/closer.lua") {
                     EXPECT_TRUE(h->closed);
                 }
             }
         }},
        {"runHaxeCode", "return runHaxeCode('1 + 2') == 3 and runHaxeCode('this is not code') == nil"},
        {"addHaxeLibrary", "addHaxeLibrary('FlxText', 'flixel.text') return runHaxeCode('FlxText != null') == true"},
        {"openCustomSubstate", "openCustomSubstate('mine') return true",
         [](T& t) {
             // The substate is checked after a step, since opening it is a request that the state
             // carries out as it updates.
             LuaCallbackTest::step();
             EXPECT_TRUE(dynamic_cast<CustomSubstate*>(t.play->subState.get()));
         }},
        {"closeCustomSubstate", "return closeCustomSubstate() and not closeCustomSubstate()",
         [](T& t) {
             // The row's second close call already returned false. After one more step the state
             // must have let go of the substate as well.
             LuaCallbackTest::step();
             EXPECT_FALSE(t.play->subState);
         }},
    };
    return rows;
}

// Rows here hand data on through the disk and the save slot: 'slot1' is set up, filled, read and
// flushed, and notes.txt is written, listed and then deleted. The delete row must come after the
// rows that read the file.
const std::vector<CallbackRow>& fileRows() {
    // A default is used for an unknown slot, giving 5, but not for a missing field in a known
    // slot, which gives nil. Excluding '2, 4, x,' from 1 to 5 leaves 1, 3 and 5, junk entries
    // included. debugPrint works even with luaDebugMode off and joins its values without
    // separators. Splitting by an empty string goes by character, not by byte, which the accented
    // text checks.
    static const std::vector<CallbackRow> rows = {
        {"initSaveData", "initSaveData('slot1') initSaveData('slot1', 'other') return true",
         [](T& t) { EXPECT_TRUE(t.shown("Save file already initialized: slot1")); }},
        {"setDataFromSave", "setDataFromSave('slot1', 'x', 5) setDataFromSave('slot1', 'list', {1, 2}) return true"},
        {"getDataFromSave",
         "return getDataFromSave('slot1', 'x') == 5 and getDataFromSave('slot1', 'list')[2] == 2 and "
         "getDataFromSave('slot1', 'missing', 5) == nil and getDataFromSave('noSlot', 'x', 5) == 5"},
        {"flushSaveData", "flushSaveData('slot1') return true",
         [](T&) {
             // Opens the slot through a new save object, so the 5 has to come from what was
             // flushed and not from the hub's copy in memory.
             auto other = make<FlxSave>();
             other->bind("slot1", "kinetenginemods");
             EXPECT_EQ(other->data.get("x").asInt(), 5);
         }},
        {"saveFile", "return saveFile('notes.txt', 'hello') and not saveFile('missing/dir/x.txt', 'x')",
         [](T&) { EXPECT_EQ(fileText("mods/notes.txt"), "hello"); }},
        {"checkFileExists",
         "return checkFileExists('notes.txt') and checkFileExists('data/tutorial/tutorial.json') and not "
         "checkFileExists('nothing.txt')"},
        {"getTextFromFile",
         "return getTextFromFile('notes.txt') == 'hello' and getTextFromFile('notes.txt', true) == nil and "
         "getTextFromFile('data/tutorial/tutorial.json'):find('Tutorial') ~= nil"},
        {"directoryFileList",
         "local seen = {} for _, n in ipairs(directoryFileList('mods')) do seen[n] = true end return seen['notes.txt'] "
         "and seen['scripts'] and #directoryFileList('mods/none') == 0"},
        {"deleteFile",
         "return deleteFile('notes.txt') and not checkFileExists('notes.txt') and not deleteFile('notes.txt')"},
        {"getRandomInt",
         "for i = 1, 60 do local v = getRandomInt(1, 5, '2, 4, x,') if v ~= 1 and v ~= 3 and v ~= 5 then return false "
         "end "
         "end local w = getRandomInt(0, 1) return w == 0 or w == 1"},
        {"getRandomFloat",
         "for i = 1, 60 do local v = getRandomFloat(1, 2) if v < 1 or v > 2 then return false end end return "
         "getRandomFloat() <= 1"},
        {"getRandomBool",
         "for i = 1, 30 do if getRandomBool(0) or not getRandomBool(100) then return false end end return true"},
        {"debugPrint", "luaDebugMode = false debugPrint('a', 1, true) luaDebugMode = true return true",
         [](T& t) { EXPECT_EQ(t.debugLines().at(0), "a1true"); }},
        {"changePresence", "changePresence('In a song', 'Tutorial') return true",
         [](T&) {
             EXPECT_EQ(DiscordClient::lastPresence.details, "In a song");
             EXPECT_EQ(DiscordClient::lastPresence.state, "Tutorial");
             // The row passed no times, and both stamps must then be 0.
             EXPECT_EQ(DiscordClient::lastPresence.startTimestamp, 0);
             EXPECT_EQ(DiscordClient::lastPresence.endTimestamp, 0);
         }},
        {"stringStartsWith",
         "return stringStartsWith('abc', 'ab') and not stringStartsWith('abc', 'B') and stringStartsWith('abc', '')"},
        {"stringEndsWith", "return stringEndsWith('abc', 'bc') and not stringEndsWith('abc', 'C')"},
        {"stringSplit",
         "local t = stringSplit('a,,b', ',') local c = stringSplit('abc', '') return #t == 3 and t[2] == '' and t[3] "
         "== "
         "'b' and #c == 3 and c[3] == 'c' and table.concat(stringSplit('\u00e9t\u00e9 \u2603', ''), '|') == "
         "'\u00e9|t|\u00e9| |\u2603'"},
        {"stringTrim", "return stringTrim('  a b \\t') == 'a b'"},
    };
    return rows;
}

// The first row creates the shader and the second puts it on 'sh' and 'sh2'. After that, each
// setter row is followed by the getter that reads its value back, and the last row takes the
// shader off.
const std::vector<CallbackRow>& shaderRows() {
    // Runs before the first row, since initLuaShader looks for the file. The source declares a
    // uniform for each type the setters handle: float, bool and int, single and as arrays.
    auto writeShader = [](T& t) {
        t.write("mods/shaders/glow.frag",
                "#pragma header\nuniform float uAmount;\nuniform bool uOn;\nuniform int uCount;\n"
                "uniform float uArr[3];\nuniform int uInts[2];\nuniform bool uFlags[2];\n"
                "void main() { gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv) * uAmount; }\n");
    };
    // Both sprites use 'glow' but hold their own values: 0.5 set on 'sh' must not appear on 'sh2'.
    // An integer uniform drops the fraction, so 3.7 reads back as 3. Reading from an object
    // without a shader gives nil.
    static const std::vector<CallbackRow> rows = {
        {"initLuaShader", "return initLuaShader('glow') and initLuaShader('glow') and not initLuaShader('none')",
         [](T& t) {
             // The second call for the same name still returns true and just prints this notice.
             EXPECT_TRUE(t.shown("Shader glow was already initialized!"));
             EXPECT_TRUE(t.shown("Missing shader none .frag AND .vert files!"));
             // Only the .frag file was written, so the second slot, for the vertex source, must be
             // null.
             EXPECT_TRUE(t.play->hub().runtimeShaders->get("glow")->at(1).isNull());
         },
         writeShader},
        {"setSpriteShader",
         "makeLuaSprite('sh') makeGraphic('sh', 8, 8, 'FFFFFF') makeLuaSprite('sh2') return setSpriteShader('sh', "
         "'glow') and setSpriteShader('sh2', 'glow') and not setSpriteShader('nothing', 'glow')"},
        {"setShaderFloat", "setShaderFloat('sh', 'uAmount', 0.5) return true"},
        {"getShaderFloat",
         "return getShaderFloat('sh', 'uAmount') == 0.5 and getShaderFloat('sh2', 'uAmount') ~= 0.5 and "
         "getShaderFloat('boyfriend', 'uAmount') == nil"},
        {"setShaderBool", "setShaderBool('sh', 'uOn', true) return true"},
        {"getShaderBool", "return getShaderBool('sh', 'uOn') == true"},
        {"setShaderInt", "setShaderInt('sh', 'uCount', 3.7) return true"},
        {"getShaderInt", "return getShaderInt('sh', 'uCount') == 3"},
        {"setShaderFloatArray", "setShaderFloatArray('sh', 'uArr', {0.5, 1, 2}) return true"},
        {"getShaderFloatArray", "local a = getShaderFloatArray('sh', 'uArr') return a[1] == 0.5 and a[3] == 2"},
        {"setShaderIntArray", "setShaderIntArray('sh', 'uInts', {4, 5}) return true"},
        {"getShaderIntArray", "local a = getShaderIntArray('sh', 'uInts') return a[1] == 4 and a[2] == 5"},
        {"setShaderBoolArray", "setShaderBoolArray('sh', 'uFlags', {true, false}) return true"},
        {"getShaderBoolArray", "local a = getShaderBoolArray('sh', 'uFlags') return a[1] == true and a[2] == false"},
        {"removeSpriteShader",
         "return removeSpriteShader('sh') and getShaderFloat('sh', 'uAmount') == nil and not "
         "removeSpriteShader('none')"},
    };
    return rows;
}

// Counters and positions carry over between rows, so the add rows compare with a value read just
// before and the plain getters compare with the matching property. No row may make the game leave
// the song, which the test checks at the end.
const std::vector<CallbackRow>& gameRows() {
    // Character names are matched loosely: 'bf' and 'BF' reach the player, 'OPPONENT' and 'dad'
    // the opponent, and an empty or missing name means the player. addScore and addMisses must
    // each trigger exactly one rating update. setScore also refreshes the script's global 'score',
    // whereas setRatingName leaves 'ratingName' as it was.
    static const std::vector<CallbackRow> rows = {
        {"getSongPosition", "return getSongPosition() == getPropertyFromClass('Conductor', 'songPosition')"},
        {"precacheImage", "precacheImage('healthBar') return true",
         [](T&) {
             // The cache is keyed by strings that contain more than the bare name, so this
             // searches for the name inside the keys.
             bool found = false;
             for (const std::string& k : Paths::currentTrackedAssets->keys())
                 found |= k.find("healthBar") != std::string::npos;
             EXPECT_TRUE(found);
         }},
        {"precacheSound", "precacheSound('clickText') return true",
         [](T&) {
             bool found = false;
             for (const std::string& k : Paths::currentTrackedSounds->keys())
                 found |= k.find("clickText") != std::string::npos;
             EXPECT_TRUE(found);
         }},
        {"precacheMusic", "precacheMusic('breakfast') return true",
         [](T&) {
             // Music is looked for in the same map as sounds; there is no separate one in this
             // check.
             bool found = false;
             for (const std::string& k : Paths::currentTrackedSounds->keys())
                 found |= k.find("breakfast") != std::string::npos;
             EXPECT_TRUE(found);
         }},
        {"addCharacterToList", "addCharacterToList('pico', 'dad') addCharacterToList('bf', 'nobody') return true",
         [](T& t) {
             // Stops the lambda if the character was not created, as the lines below dereference
             // it.
             ASSERT_TRUE(t.play->singers.dadMap->exists("pico"));
             // A preloaded character is almost, but not fully, transparent. The tolerance is far
             // smaller than the value itself, so an alpha of exactly 0 would fail.
             EXPECT_NEAR(t.play->singers.dadMap->get("pico")->alpha, 0.00001, 1e-9);
             EXPECT_TRUE(t.play->singers.dadGroup->group->members->contains(t.play->singers.dadMap->get("pico")));
         }},
        {"setCharacterX",
         "setCharacterX('bf', 100) setCharacterX('OPPONENT', 5) return getProperty('boyfriendGroup.x') == 100"},
        {"getCharacterX",
         "return getCharacterX('BF') == 100 and getCharacterX('Opponent') == 5 and getCharacterX('dad') == 5"},
        {"setCharacterY", "setCharacterY('', 40) return getProperty('boyfriendGroup.y') == 40"},
        {"getCharacterY", "return getCharacterY() == 40 and getCharacterY('dad') == getProperty('dadGroup.y')"},
        {"characterDance", "characterDance('dad') characterDance('opponent') return true",
         [](T& t) {
             // Matches part of the name, so any of the opponent's dance animations will do.
             EXPECT_NE(t.play->singers.dad->curAnimName().find("dance"), std::string::npos)
                 << t.play->singers.dad->curAnimName();
             EXPECT_EQ(t.play->singers.boyfriend->curAnimName(), "idle");
         }},
        {"cameraSetTarget", "return cameraSetTarget('dad') == true and cameraSetTarget('Dad') == false",
         [](T& t) {
             // The Lua's last call passed 'Dad', which is not recognised and returns false,
             // leaving the camera on the player. That makes this the player's position, and
             // targeting 'dad' must then move it.
             double bfX = t.play->cams.camFollow->x;
             t.run("cameraSetTarget('dad')");
             EXPECT_NE(t.play->cams.camFollow->x, bfX);
         }},
        {"cameraShake", "cameraShake('game', 0.05, 0.5) return true",
         [](T& t) {
             bool moved = false;
             // A shake offset may happen to be 0 in a single frame, so up to five steps are tried.
             // The shake lasts 0.5 seconds, about 30 steps, and cannot run out first.
             for (int i = 0; i < 5 && !moved; ++i) {
                 LuaCallbackTest::step();
                 moved = t.play->cams.camGame->shakeOffsetX() != 0 || t.play->cams.camGame->shakeOffsetY() != 0;
             }
             EXPECT_TRUE(moved);
         }},
        {"cameraFlash", "cameraFlash('hud', 'FFFFFF', 0.5) return true",
         [](T& t) {
             EXPECT_TRUE(t.play->cams.camHUD->flashActive());
             // The overlay's alpha fades with time, so it is masked off and just the colour is
             // compared.
             EXPECT_EQ(t.play->cams.camHUD->flashOverlay().value & 0x00FFFFFFu, 0x00FFFFFFu);
         }},
        {"cameraFade", "cameraFade('other', '000000', 0.2) return true",
         [](T& t) {
             EXPECT_TRUE(t.play->cams.camOther->fadeActive());
             // Clears the fade so that it does not run on into the rows that follow.
             t.play->cams.camOther->stopFX();
         }},
        {"addScore",
         "local s, r = getScore(), ratings addScore(100) return getScore() == s + 100 and ratings == r + 1"},
        {"addMisses",
         "local m, r = getMisses(), ratings addMisses(1) return getMisses() == m + 1 and ratings == r + 1"},
        {"addHits", "local h = getHits() addHits(2) return getHits() == h + 2"},
        {"setScore", "setScore(1234) return getScore() == 1234 and score == 1234"},
        {"setMisses", "setMisses(3) return getMisses() == 3 and misses == 3"},
        {"setHits", "setHits(9) return getHits() == 9 and hits == 9"},
        {"getScore", "return getScore() == getProperty('songScore')"},
        {"getMisses", "return getMisses() == getProperty('songMisses')"},
        {"getHits", "return getHits() == getProperty('songHits')"},
        {"setHealth", "setHealth(5) return getHealth() == 5",
         [](T& t) {
             // The setter stores 5 unchanged, as the Lua saw. The limit of 2 is applied when the
             // game next updates.
             LuaCallbackTest::step();
             EXPECT_EQ(t.play->health, 2);
         }},
        {"addHealth", "setHealth(1) addHealth(0.5) return getHealth() == 1.5"},
        {"getHealth", "return getHealth() == getProperty('health')"},
        {"setRatingPercent", "setRatingPercent(0.5) return getProperty('ratingPercent') == 0.5"},
        {"setRatingName",
         "setRatingName('Great') return getProperty('ratingName') == 'Great' and ratingName ~= 'Great'"},
        {"setRatingFC", "setRatingFC('SFC') return getProperty('ratingFC') == 'SFC'"},
        {"triggerEvent", "triggerEvent('Hey!') triggerEvent('My Event', 1, true) return true",
         [](T& t) {
             // Arguments left out reach onEvent as nil, and the script's logger writes them as
             // such. In the second event the number 1 is logged as "1" and true as "true".
             EXPECT_TRUE(t.logged("event:Hey!:nil:nil")) << t.eventLog();
             EXPECT_TRUE(t.logged("event:My Event:1:true")) << t.eventLog();
         }},
        {"startCountdown", "return startCountdown() == true"},
        {"startDialogue",
         "return startDialogue('dialogue') == true and startDialogue('nothing') == false and startDialogue('bad') == "
         "false",
         [](T& t) {
             // The three calls in the row take three paths: a file that loads, one that does not
             // exist, and bad.json, written by the hook below with an empty dialogue list. Each
             // must leave its own message.
             EXPECT_TRUE(t.shown("Trying to load dialogue: assets/data/tutorial/dialogue.json"));
             EXPECT_TRUE(t.shown("Successfully loaded dialogue"));
             EXPECT_TRUE(t.shown("Dialogue file not found"));
             EXPECT_TRUE(t.shown("Your dialogue file is badly formatted!"));
         },
         [](T& t) { t.write("mods/data/tutorial/bad.json", R"({"dialogue": []})"); }},
        {"startVideo", "return startVideo('ugh') == true and startVideo('nothing') == false",
         [](T& t) { EXPECT_TRUE(t.shown("Video file not found: nothing")); }},
    };
    return rows;
}

// Each of these leaves the song; the runner gives each a play state of its own.
const std::vector<CallbackRow>& leavingRows() {
    // The checks hold the old play state through t.play, so they can still inspect it after the
    // game has moved on and can tell it apart from a new one.
    static const std::vector<CallbackRow> rows = {
        {"endSong", "return endSong() == true",
         [](T& t) {
             // Ending early must throw away the notes still to come as well as those on screen,
             // otherwise they could go on being played or missed.
             EXPECT_TRUE(t.play->lanes.unspawnNotes->empty());
             EXPECT_EQ(t.play->lanes.notes->countLiving(), 0);
             EXPECT_TRUE(t.play->flow.endingSong);
         }},
        {"exitSong", "return exitSong(true) == true",
         [](T& t) {
             // This is set straight away, while the change of state itself needs the steps that
             // follow.
             EXPECT_TRUE(t.play->flow.transitioning);
             LuaCallbackTest::step(2);
             EXPECT_TRUE(dynamic_cast<FreeplayState*>(FlxG::state.get()));
         }},
        {"restartSong", "return restartSong(true) == true",
         [](T& t) {
             LuaCallbackTest::step(2);
             EXPECT_TRUE(dynamic_cast<PlayState*>(FlxG::state.get()));
             // A restart is a new PlayState object, so the type check alone would also pass if
             // nothing had happened.
             EXPECT_NE(FlxG::state.get(), t.play.get());
         }},
        {"loadSong", "loadSong('bopeebo', 2) return true",
         [](T& t) {
             // The old state stops updating at once, before the change of state is complete.
             EXPECT_FALSE(t.play->persistentUpdate);
             LuaCallbackTest::step(60);  // through the wipe
             EXPECT_TRUE(dynamic_cast<PlayState*>(FlxG::state.get()));
             EXPECT_NE(FlxG::state.get(), t.play.get());
             // The song's display name comes from the loaded chart, which proves that the chart
             // was swapped and not just the state.
             EXPECT_EQ(PlayState::SONG.get("song").asString(), "Bopeebo");
             EXPECT_EQ(PlayState::storyDifficulty, 2);
         }},
    };
    return rows;
}

// The old names run against their own sprites: 'd' starts 20 wide, so scaling by 2 must give 40,
// and 'da' carries the animations. The two music rows need a song that is playing.
const std::vector<CallbackRow>& deprecatedRows() {
    // The first row needs a text named 'tx', which its hook makes through run(), to show that a
    // text tag passed to a sprite function does no harm. As with the newer function, an empty
    // entry in an index list still counts as a frame, so ' 0,1,,2 ' gives four.
    static const std::vector<CallbackRow> rows = {
        {"luaSpriteMakeGraphic",
         "makeLuaSprite('d') luaSpriteMakeGraphic('d', 20, 10, 'FF0000') luaSpriteMakeGraphic('tx', 5, 5, 'FF0000') "
         "return getProperty('d.width') == 20",
         [](T& t) { EXPECT_TRUE(t.shown("luaSpriteMakeGraphic is deprecated! Use makeGraphic instead")); },
         [](T& t) { t.run("makeLuaText('tx', 'x')"); }},
        {"luaSpriteAddAnimationByPrefix",
         "makeAnimatedLuaSprite('da', 'NOTE_assets') luaSpriteAddAnimationByPrefix('da', 'conf', 'left confirm') "
         "return "
         "getProperty('da.animation.curAnim.name') == 'conf'"},
        {"luaSpriteAddAnimationByIndices",
         "luaSpriteAddAnimationByIndices('da', 'idx', 'left confirm', ' 0,1,,2 ') return true",
         [](T&) { EXPECT_EQ(framesOf(spriteOf("da"), "idx"), 4); }},
        {"luaSpritePlayAnimation",
         "luaSpritePlayAnimation('da', 'idx', true) luaSpritePlayAnimation('tx', 'idx') return "
         "getProperty('da.animation.curAnim.name') == 'idx'"},
        {"objectPlayAnimation",
         "return objectPlayAnimation('da', 'conf') and objectPlayAnimation('boyfriend', 'singUP', true) and not "
         "objectPlayAnimation('nothing', 'x')",
         [](T& t) { EXPECT_EQ(t.play->singers.boyfriend->curAnimName(), "singUP"); }},
        {"characterPlayAnim",
         "characterPlayAnim('bf', 'singLEFT', true) characterPlayAnim('girlfriend', 'cheer') return true",
         [](T& t) { EXPECT_EQ(t.play->singers.boyfriend->curAnimName(), "singLEFT"); }},
        {"setLuaSpriteCamera", "return setLuaSpriteCamera('d', 'hud') and not setLuaSpriteCamera('nope')",
         [](T& t) {
             EXPECT_EQ(spriteOf("d")->cameras->at(0), t.play->cams.camHUD);
             // An unknown tag returns false and also tells the script author which tag was wrong.
             EXPECT_TRUE(t.shown("Lua sprite with tag: nope doesn't exist!"));
         }},
        {"setLuaSpriteScrollFactor",
         "return setLuaSpriteScrollFactor('d', 0, 0.5) and getProperty('d.scrollFactor.y') == 0.5 and not "
         "setLuaSpriteScrollFactor('nope', 1, 1)"},
        {"scaleLuaSprite",
         "return scaleLuaSprite('d', 2, 2) and getProperty('d.width') == 40 and not scaleLuaSprite('nope', 1, 1)"},
        {"getPropertyLuaSprite",
         "return getPropertyLuaSprite('d', 'scale.x') == 2 and getPropertyLuaSprite('nope', 'x') == nil"},
        {"setPropertyLuaSprite",
         "return setPropertyLuaSprite('d', 'scale.y', 3) and getProperty('d.scale.y') == 3 and not "
         "setPropertyLuaSprite('nope', 'x', 1)"},
        {"musicFadeIn", "musicFadeIn(0.05, 0, 0.8) return true",
         [](T& t) {
             // The fade needs 3 steps and 8 are run. 0.8 is not exact in binary, hence the
             // tolerant comparison.
             stepFor(0.1);
             EXPECT_DOUBLE_EQ(music()->volume, 0.8);
             EXPECT_TRUE(t.shown("musicFadeIn is deprecated! Use soundFadeIn instead."));
         }},
        {"musicFadeOut", "musicFadeOut(0.05, 0.3) return true",
         [](T& t) {
             stepFor(0.1);
             EXPECT_DOUBLE_EQ(music()->volume, 0.3);
             // Fading down must leave the music running, even though it ends quieter.
             EXPECT_TRUE(music()->get_playing());
             EXPECT_TRUE(t.shown("musicFadeOut is deprecated! Use soundFadeOut instead."));
         }},
    };
    return rows;
}

// Needs no play state, because building the tables does not run their Lua or hooks. Adding a
// callback means adding a row and raising the counts below.
TEST(LuaCallbackTable, NamesEveryRegisteredCallbackOnce) {
    // A multiset keeps repeats, so a name listed in two tables shows up as a count of 2.
    std::multiset<std::string> inTables;
    for (auto* rows :
         {&objectPathRows(), &spriteRows(), &animationRows(), &textRows(), &tweenRows(), &soundRows(), &inputRows(),
          &scriptRows(), &fileRows(), &shaderRows(), &gameRows(), &leavingRows(), &deprecatedRows()})
        for (const CallbackRow& r : *rows) inTables.insert(r.name);
    // A plain set folds repeated registrations together, which is why this size is one less than
    // that of the raw list.
    std::set<std::string> registered;
    for (const RegisteredCallback& c : luacallbacks::all()) registered.insert(c.name);
    EXPECT_EQ(luacallbacks::all().size(), 202u);  // "noteTweenAngle" twice
    EXPECT_EQ(registered.size(), 201u);
    EXPECT_EQ(inTables.size(), 201u);
    // Checks both ways: this loop catches a callback with no row or with two, and the next one
    // catches a row whose name is not registered, such as a misspelling.
    for (const std::string& name : registered) EXPECT_EQ(inTables.count(name), 1u) << name;
    for (const std::string& name : inTables) EXPECT_TRUE(registered.count(name)) << name << " is not a callback";
}

TEST_F(LuaCallbackTest, ObjectPaths) {
    // begin() has to come first in these tests, since the rows run through the script host it
    // creates. Each test gets its own play state, so tags do not leak from one table to another.
    begin();
    runRows(objectPathRows());
}

TEST_F(LuaCallbackTest, Sprites) {
    begin();
    runRows(spriteRows());
}

TEST_F(LuaCallbackTest, Animations) {
    begin();
    runRows(animationRows());
}

TEST_F(LuaCallbackTest, Texts) {
    begin();
    runRows(textRows());
}

TEST_F(LuaCallbackTest, TweensAndTimers) {
    begin();
    runRows(tweenRows());
}

TEST_F(LuaCallbackTest, SoundsAndMusic) {
    begin();
    // Steps past the countdown until the music is playing; the sound rows read and fade it.
    intoSong();
    runRows(soundRows());
}

TEST_F(LuaCallbackTest, Input) {
    // Sets the controls up afresh, so the rows that expect SPACE to accept and A to mean left do
    // not depend on bindings left by an earlier test.
    PlayerSettings::reset();
    PlayerSettings::init();
    begin();
    // With scale 1 and no offset, window coordinates equal game coordinates, so a mouse injected
    // at (640, 360) reads back as exactly that.
    FlxMouse::setWindowTransform(1, 1, 0, 0);
    runRows(inputRows());
    // The window mapping and the player settings are global, so both are put back for the tests
    // that follow. Failed checks inside rows do not end this function, so these lines are still
    // reached.
    FlxMouse::useWindowFit();
    PlayerSettings::reset();
}

TEST_F(LuaCallbackTest, ScriptsExpressionsAndSubstates) {
    begin();
    runRows(scriptRows());
}

TEST_F(LuaCallbackTest, FilesSavesAndUtilities) {
    begin();
    runRows(fileRows());
}

TEST_F(LuaCallbackTest, Shaders) {
    begin();
    runRows(shaderRows());
}

TEST_F(LuaCallbackTest, GameControlAndScore) {
    begin();
    runRows(gameRows());
    // A change of state requested by a row would take effect on a later step, so a few are run
    // before checking that the game is still in the same song.
    step(5);
    EXPECT_EQ(FlxG::state.get(), play.get()) << "the song was left";
}

TEST_F(LuaCallbackTest, LeavingTheSong) {
    for (const CallbackRow& r : leavingRows()) {
        // Starts again for each row and replaces play and host, since the row before has already
        // left its song. The rows therefore cannot share tags or values.
        begin();
        runRows({r});
    }
}

TEST_F(LuaCallbackTest, DeprecatedNames) {
    begin();
    // Needed for the two music fade rows at the end of the table, which act on the song's own
    // track.
    intoSong();
    runRows(deprecatedRows());
}
