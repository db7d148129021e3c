/*
 * Small helpers for the content editors: key tests, menu sounds, the way back to the hub, sprites,
 * labels and image lookups. The typing guard is the one part that works on shared state. Given an
 * editor's text fields, it either empties the engine's mute and volume key lists or refills them
 * from TitleState, so those lists follow the focus found at its last call. The key and sound
 * helpers do nothing, or answer false, while the engine part they use is null.
 */
#include "editors/EditorKit.h"

#include "MusicBeatState.h"
#include "Paths.h"
#include "TitleState.h"
#include "editors/MasterEditorMenu.h"

#include "ClientPrefs.h"
#include "flixel/FlxG.h"
#include "flixel/animation/FlxAnimationController.h"
#include "flixel/graphics/frames/FlxAtlasFrames.h"
#include "flixel/FlxState.h"
#include "flixel/addons/ui/FlxUIInputText.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/sound/FlxSound.h"
#include "flixel/system/frontEnds/SoundFrontEnd.h"
#include "flixel/text/FlxText.h"
#include "openfl/utils/Assets.h"

namespace editorkit {

namespace {
// Makes a new list each time, so that a later change to the engine's list cannot reach
// TitleState's own. A null list becomes an empty one, which binds no key.
Array<int> copyOf(const Array<int>& keys) { return keys ? newArray<int>(keys->items) : newArray<int>(); }
}  // namespace

bool pressed(int key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::PRESSED); }
bool justPressed(int key) { return FlxG::keys && FlxG::keys->checkStatus(key, FlxInputState::JUST_PRESSED); }
bool shiftHeld() { return pressed(FlxKey::SHIFT); }

void muteSoundKeys() {
    if (!FlxG::sound) return;
    FlxG::sound->muteKeys = newArray<int>();
    FlxG::sound->volumeDownKeys = newArray<int>();
    FlxG::sound->volumeUpKeys = newArray<int>();
}

void restoreSoundKeys() {
    if (!FlxG::sound) return;
    FlxG::sound->muteKeys = copyOf(TitleState::muteKeys);
    FlxG::sound->volumeDownKeys = copyOf(TitleState::volumeDownKeys);
    FlxG::sound->volumeUpKeys = copyOf(TitleState::volumeUpKeys);
}

FlxUIInputText* typingGuard(const Array<Ref<FlxUIInputText>>& fields, bool endOnEnter) {
    FlxUIInputText* typing = nullptr;
    if (fields)
        for (const auto& field : fields->items)
            if (field && field->hasFocus) {
                typing = field.get();
                break;
            }
    if (!typing) {
        restoreSoundKeys();
        return nullptr;
    }
    muteSoundKeys();
    // The field is still returned on the frame where Enter ends the typing, and the sound keys
    // stay off until a later call finds no focus. A caller that skips its own keys on a non-null
    // answer therefore does not react to the same Enter press.
    if (endOnEnter && justPressed(FlxKey::ENTER)) typing->set_hasFocus(false);
    return typing;
}

void playMenuMusic() {
    if (FlxG::sound) FlxG::sound->playMusic(Dynamic(Paths::music("freakyMenu")), 1, true);
}

void playSound(const std::string& name, double volume) {
    if (FlxG::sound) FlxG::sound->play(Dynamic(Paths::sound(name)), volume);
}

void backToHub() {
    MusicBeatState::switchState(make<MasterEditorMenu>());
    playMenuMusic();
}

Array<Ref<FlxCamera>> only(const Ref<FlxCamera>& cam) { return newArray<Ref<FlxCamera>>({cam}); }

Ref<FlxSprite> speechBubble(bool angry) {
    auto box = make<FlxSprite>(70, 370);
    box->set_frames(Paths::getSparrowAtlas("speech_bubble"));
    box->scrollFactor->set(0, 0);
    box->antialiasing = ClientPrefs::globalAntialiasing;
    box->animation->addByPrefix("normal", "speech bubble normal", 24);
    if (angry) box->animation->addByPrefix("angry", "AHH speech bubble", 24);
    box->animation->addByPrefix("center", "speech bubble middle", 24);
    if (angry) box->animation->addByPrefix("center-angry", "AHH Speech Bubble middle", 24);
    box->animation->play("normal", true);
    // Scaling changes only how the sprite is drawn, so the hitbox has to be updated after it.
    box->setGraphicSize(toInt(box->width * 0.9));
    box->updateHitbox();
    return box;
}

bool checkedKey(const std::string& key) { return Paths::isSafeKey(key); }

bool imageExists(const std::string& key) {
    // The whole relative path is checked, not just the key: "bg" is tested as "images/bg.png".
    // This happens before the disk or the assets are asked.
    std::string file = "images/" + key + ".png";
    if (!checkedKey(file)) return false;
    if (Paths::onDisk(Paths::modFolders(file))) return true;
    return openfl::Assets::exists(Paths::getPath(file, openfl::AssetType::IMAGE), openfl::AssetType::IMAGE);
}

Ref<FlxText> label(double x, double y, const std::string& text) { return make<FlxText>(x, y, 0, text); }

}  // namespace editorkit
