#pragma once
// The credits list: the rows that mods contribute through their credits
// files, then the 25 built-in rows. A row (`CreditsRow`) is a list of texts:
// name, icon, description, link, colour, and the mod folder of the icon. A row
// of fewer than two entries is a title (bold, centred) or a blank; every other
// row is selectable: its name with its icon, its description in the box at the
// bottom, its link opened by accept, its colour tinting the background.
//
// Credits file: "mods/<folder>/data/credits.txt" ("mods/data/credits.txt" for
// the mods root), read from disk. Lines are split at "\n" without trimming;
// backslash + n becomes a line break; fields are split at "::". A line of five
// or more fields gets the folder appended; one blank row follows each file.
// Enabled mods of "modsList.txt" come first in its order (when it has two
// lines or more and the first is not empty), then the other mod folders, then
// the mods root. A folder from "modsList.txt" or a row's folder field counts
// only when it is a plain name of a folder directly under "mods/".
//
// Links: accept opens a row's link only when it has more than four
// characters and is an http or https address with a host, at most 2048
// characters, without blanks, quotes or control characters (a link without a
// scheme is taken as http, as CoolUtil::browserLoad does). An absent or empty
// link opens nothing. Colours: "RRGGBB" (opaque) or "0x..." with its own
// alpha; an absent colour is white.
//
// The cursor steps as the menus do (Shift: 3 rows; held keys repeat) and
// skips titles and blanks; a search that makes a full pass without reaching a
// selectable row stops on the nearest selectable one instead.
#include "MusicBeatState.h"

#include "core/Reflect.h"

#include <optional>

class Alphabet;
class AttachedSprite;
class FlxSprite;
class FlxText;
class FlxTween;
template <class T>
class FlxTypedGroup;

using CreditsRow = Array<std::string>;

class CreditsState : public MusicBeatState {
    REFLECT_CLASS_DECL(CreditsState)
public:
    CreditsState();
    ~CreditsState() override;

    int curSelected = -1;
    Ref<FlxTypedGroup<Alphabet>> grpOptions;
    Array<Ref<AttachedSprite>> iconArray;
    Array<CreditsRow> creditsStuff;
    Ref<FlxSprite> bg;
    Ref<FlxText> descText;
    int intendedColor = 0;
    Ref<FlxTween> colorTween;
    Ref<AttachedSprite> descBox;
    double offsetThing = -75;
    bool quitting = false;
    double holdTime = 0;
    Ref<FlxTween> moveTween;
    Array<std::string> modsAdded;

    void update(double elapsed) override;
    void create() override;

    void pushModCreditsToList(const std::string& folder);
    bool unselectableCheck(int num);
    int getCurrentBGColor();
    void changeSelection(int change = 0);

    // The built-in rows.
    static Array<CreditsRow> builtInRows();
    // The rows of one credits file's text, the folder appended to rows of five
    // fields or more, and the blank row after them.
    static Array<CreditsRow> parseCredits(const std::string& text, const std::string& folder);
    // A colour text as ARGB by the rule above.
    static int parseColor(const std::string& text);
    // The address accept opens for a row's link, or nothing.
    static std::optional<std::string> linkToOpen(const std::string& link);
    // A plain name of a folder directly under "mods/".
    static bool isModFolder(const std::string& folder);

private:
    void moveRows(double elapsed);
    int nearestSelectable(int from);
};
