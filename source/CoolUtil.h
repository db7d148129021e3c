#pragma once
// Small shared helpers: the difficulty list and its chart-file suffix, line
// files, clamping and snapping numbers, integer ranges, the dominant colour of
// a sprite, warming the sound cache, opening a web link.
//
// browserLoad puts "http://" before a link that starts with neither "http://"
// nor "https://" and hands it, as one argument, to SDL's URL opener (never a
// shell); a link holding a control character or a line break is refused with
// a trace line.
#include "core/Array.h"
#include "core/Reflect.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

class FlxSprite;

class CoolUtil : public Object {
    REFLECT_CLASS_DECL(CoolUtil)
public:
    static Array<std::string> defaultDifficulties;
    static std::string defaultDifficulty;
    static Array<std::string> difficulties;

    static double quantize(double f, double snap);
    // num null means PlayState.storyDifficulty; an index outside the list
    // gives the empty suffix.
    static std::string getDifficultyFilePath(const Dynamic& num = {});
    static std::string difficultyString();
    static double boundTo(double value, double min, double max);
    // The trimmed lines of a file on disk; empty when the file is missing.
    static Array<std::string> coolTextFile(std::string_view path);
    static Array<std::string> listFromString(std::string_view text);
    static Array<int> numberArray(int max, int min = 0);
    // The most frequent ARGB colour of the sprite's frame-sized top-left area
    // (fully transparent pixels skipped; opaque black counts only when
    // nothing else is there). Ties go to the colour met later.
    static int dominantColor(const Ref<FlxSprite>& sprite);
    static void precacheSound(std::string_view sound, const Dynamic& library = {});
    static void precacheMusic(std::string_view sound, const Dynamic& library = {});
    static void browserLoad(std::string_view site);
    // What browserLoad hands the checked link to (SDL's URL opener); tests
    // put a recorder here instead of starting a browser.
    static std::function<void(const std::string&)> linkOpener;
    // The link browserLoad opens, or nothing when it is refused.
    static std::optional<std::string> browserLink(std::string_view site);
};
