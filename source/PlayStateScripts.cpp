// The script bridge: the play state's side of its script hub (play/ScriptHub.h,
// which starts the hosts and keeps their registries), the note-type and event
// scripts, preloaded characters and the draw-order helpers.
#include "PlayState.h"

#include "play/ScriptHub.h"

// The callback captures the play state by reference, so each call reads the current value of
// isDead, and the callback must not be used after that play state is gone.
PlayState::ScriptsLink::ScriptsLink(PlayState& game) : hub(make<ScriptHub>(&game)) {
    hub->playerDead = [&game] { return game.flow.isDead; };
}

PlayState::ScriptsLink::~ScriptsLink() { hub->detach(); }

Dynamic PlayState::callOnLuas(const std::string& event, const DynArray& args, bool ignoreStops,
                              const DynArray& exclusions) {
    return hub().callOnLuas(event, args, ignoreStops, exclusions);
}

void PlayState::setOnLuas(const std::string& variable, const Dynamic& arg) { hub().setOnLuas(variable, arg); }

void PlayState::startNoteTypeAndEventLuas() {
    // Both maps may be null, which means nothing to start. Map keys are unique, so each note type
    // or event asks for its script once, however often the chart uses it.
    if (noteTypeMap)
        for (const std::string& type : noteTypeMap->keys()) hub().startLuaFor("custom_notetypes/" + type + ".lua");
    if (eventPushedMap)
        for (const std::string& event : eventPushedMap->keys()) hub().startLuaFor("custom_events/" + event + ".lua");
}

// Type 0 is a boyfriend, 1 a dad and 2 a gf; other values do nothing. A name already in the map is
// skipped, so a repeated call neither builds a second sprite nor starts a second script.
void PlayState::addCharacterToList(const std::string& newCharacter, int type) {
    switch (type) {
    case 0:
        if (!singers.boyfriendMap->exists(newCharacter)) {
            auto who = make<Boyfriend>(0, 0, newCharacter);
            singers.boyfriendMap->set(newCharacter, who);
            singers.boyfriendGroup->add(who);
            startCharacterPos(who);
            // Practically invisible, yet not zero: Flixel skips drawing a sprite whose alpha is
            // exactly 0.
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    case 1:
        if (!singers.dadMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            singers.dadMap->set(newCharacter, who);
            singers.dadGroup->add(who);
            startCharacterPos(who, true);
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    case 2:
        // Without a gf on stage no further gf is loaded, whatever the name.
        if (singers.gf && !singers.gfMap->exists(newCharacter)) {
            auto who = make<Character>(0, 0, newCharacter);
            who->scrollFactor->set(0.95, 0.95);
            singers.gfMap->set(newCharacter, who);
            singers.gfGroup->add(who);
            startCharacterPos(who);
            who->set_alpha(0.00001);
            hub().startCharacterLua(who->curCharacter);
        }
        break;
    default: break;
    }
}

// Inserting at the group's own index pushes the group one place up, so the object is drawn just
// before it and appears behind.
void PlayState::addBehindGF(const Ref<FlxBasic>& obj) { insert(members->indexOf(singers.gfGroup), obj); }
void PlayState::addBehindBF(const Ref<FlxBasic>& obj) { insert(members->indexOf(singers.boyfriendGroup), obj); }
void PlayState::addBehindDad(const Ref<FlxBasic>& obj) { insert(members->indexOf(singers.dadGroup), obj); }
