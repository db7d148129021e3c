// The script bridge: the play state's side of its script hub (play/ScriptHub.h,
// which starts the hosts and keeps their registries), the note-type and event
// scripts, preloaded characters and the draw-order helpers.
#include "PlayState.h"

#include "play/ScriptHub.h"

PlayState::ScriptsLink::ScriptsLink(PlayState& game) : hub(make<ScriptHub>(&game)) {
    hub->playerDead = [&game] { return game.isDead; };
}

PlayState::ScriptsLink::~ScriptsLink() { hub->detach(); }

Dynamic PlayState::callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops,
                              const DynArray& exclusions) {
    return hub().callOnLuas(event, args, ignoreStops, exclusions);
}

void PlayState::setOnLuas(const std::string& variable, const Dynamic& arg) { hub().setOnLuas(variable, arg); }

void PlayState::startNoteTypeAndEventLuas() {
    if (noteTypeMap)
        for (const std::string& type : noteTypeMap->keys()) hub().startLuaFor("custom_notetypes/" + type + ".lua");
    if (eventPushedMap)
        for (const std::string& event : eventPushedMap->keys()) hub().startLuaFor("custom_events/" + event + ".lua");
}

void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    switch (type) {
    case 0:
        if (!boyfriendMap->exists(newCharacter)) {
            auto who = make<Boyfriend>(0, 0, newCharacter);
            boyfriendMap->set(newCharacter, who);
            boyfriendGroup->add(who);
            startCharacterPos(who);
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    case 1:
        if (!dadMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            dadMap->set(newCharacter, who);
            dadGroup->add(who);
            startCharacterPos(who, true);
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    case 2:
        if (gf && !gfMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            who->scrollFactor->set(0.95, 0.95);
            gfMap->set(newCharacter, who);
            gfGroup->add(who);
            startCharacterPos(who);
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    default: break;
    }
}

void PlayState::addBehindGF(const Ref<FlxBasic>& obj) { insert(members->indexOf(gfGroup), obj); }
void PlayState::addBehindBF(const Ref<FlxBasic>& obj) { insert(members->indexOf(boyfriendGroup), obj); }
void PlayState::addBehindDad(const Ref<FlxBasic>& obj) { insert(members->indexOf(dadGroup), obj); }
