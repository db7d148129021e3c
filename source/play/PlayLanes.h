#pragma once
// The play screen's lanes as scripts see them: the notes group, the waiting
// notes and the timed events, the receptor rows and the splashes, and how far
// ahead notes spawn. The play state holds one (its note field works on these
// lists); by name they are its own fields.
#include "Note.h"
#include "NoteSplash.h"
#include "StrumNote.h"

#include "core/Array.h"
#include "core/Dynamic.h"
#include "flixel/group/FlxTypedGroup.h"

struct PlayLanes {
    double spawnTime = 2000;
    Ref<FlxTypedGroup<Note>> notes;
    Array<Ref<Note>> unspawnNotes = newArray<Ref<Note>>();
    DynArray eventNotes = newDynArray();
    Ref<FlxSprite> strumLine;
    Ref<FlxTypedGroup<StrumNote>> strumLineNotes;
    Ref<FlxTypedGroup<StrumNote>> opponentStrums;
    Ref<FlxTypedGroup<StrumNote>> playerStrums;
    Ref<FlxTypedGroup<NoteSplash>> grpNoteSplashes;

    // The player's receptor of a lane; null for a lane outside 0..3 or one
    // not built yet.
    Ref<StrumNote> playerStrum(int lane) const {
        if (!playerStrums || lane < 0 || lane >= 4 || lane >= playerStrums->get_length()) return nullptr;
        return playerStrums->memberAt(lane);
    }
};
