#pragma once
// A singer on the stage, built from its character file characters/<name>.json.
//
// File lookup: the mod copy (Paths.modFolders), else "assets/characters/", else
// the base file of DEFAULT_CHARACTER; curCharacter keeps the requested name.
// The atlas kind follows "image": a folder with "Animation.json" (Animate
// atlas) wins over a packer ".txt", which wins over the default Sparrow ".xml".
//
// Bad input never ends the game: a name or image key that is not a plain key
// below the asset folders (Paths::isSafeKey) is refused like a missing file;
// a file that is not a JSON object is traced by name and the default file is
// read instead; when that fails too, the character is built without frames.
// A file without "position" or "camera_position" keeps [0, 0].
//
// Files are untyped records (the editors write the same ten keys): the
// "animations" list is kept as read in animationsArray.
#include "core/Array.h"
#include "core/Map.h"
#include "flixel/FlxSprite.h"

#include <string>

#include "flixel/tweens/FlxTween.h"

class Character : public FlxSprite {
    REFLECT_CLASS_DECL(Character)
public:
    static std::string DEFAULT_CHARACTER;

    Character(double x = 0, double y = 0, const std::string& character = "bf", bool isPlayer = false);

    Map<std::string, Array<double>> animOffsets;
    bool debugMode = false;
    bool isPlayer = false;
    std::string curCharacter = DEFAULT_CHARACTER;
    Ref<FlxTween> colorTween;
    double holdTimer = 0;
    double heyTimer = 0;
    bool specialAnim = false;
    DynArray animationNotes = newDynArray();
    bool stunned = false;
    double singDuration = 4;
    std::string idleSuffix;
    bool danceIdle = false;
    bool skipDance = false;
    Dynamic healthIcon = "face";  // String, or null when the file names none
    DynArray animationsArray = newDynArray();
    Array<double> positionArray = newArray<double>({0, 0});
    Array<double> cameraPosition = newArray<double>({0, 0});
    bool hasMissAnimations = false;
    std::string imageFile;
    double jsonScale = 1;
    bool noAntialiasing = false;
    bool originalFlipX = false;
    Array<int> healthColorArray = newArray<int>({255, 0, 0});
    bool danced = false;
    int danceEveryNumBeats = 2;
    bool settingCharacterUp = true;
    // The character file this character was built from ("" when none could be
    // read); the default character's file when the named one has none.
    std::string loadedFile;

    void update(double elapsed) override;
    void dance();
    void playAnim(const std::string& animName, bool force = false, bool reversed = false, int frame = 0);
    void loadMappedAnims();
    static int sortAnims(const Dynamic& a, const Dynamic& b);
    void recalculateDanceIdle();
    void addOffset(const std::string& name, double x = 0, double y = 0);
    void quickAnimAdd(const std::string& name, const std::string& anim);

    // True when the character dances on this beat: every danceEveryNumBeats
    // beats, a count below 1 counting as 1 (scripts may write any value).
    bool dancesOnBeat(int beat) const;

protected:
    // The name of the current animation, "" when none.
    bool curAnimFinished() const;

private:
    void load();
    void applyFile(const Dynamic& json);
};
