/*
 * Static helpers that share little state: difficulty names become file suffixes and titles, text
 * becomes trimmed lines, numbers are rounded, clamped or listed, pixels are counted by colour and
 * web links are opened. The difficulty functions read the shared difficulties list and fall back
 * on PlaySession for the index. coolTextFile hands its text to listFromString, and browserLoad
 * opens a link only after browserLink has accepted it.
 */
#include "CoolUtil.h"

#include "Paths.h"
#include "PlaySession.h"
#include "StringTools.h"
#include "core/Map.h"
#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"
#include "openfl/media/Sound.h"

#include <SDL.h>

#include <cmath>

Array<std::string> CoolUtil::defaultDifficulties = newArray<std::string>({"Hard"});
std::string CoolUtil::defaultDifficulty = "Hard";
Array<std::string> CoolUtil::difficulties = newArray<std::string>();

// snap is the number of steps per unit, not the step size: quantize(1.3, 4) takes floor(5.7) = 5
// and returns 1.25. Halves round upward, below zero too, so -0.125 at snap 4 gives 0.
double CoolUtil::quantize(double f, double snap) {
    TRACE(snap);
    return std::floor(f * snap + 0.5) / snap;
}

std::string CoolUtil::getDifficultyFilePath(const Dynamic& num) {
    int index = num.isNull() ? PlaySession::storyDifficulty : num.asInt();
    if (!difficulties || index < 0 || index >= difficulties->length()) return "";
    const std::string& name = difficulties->items[static_cast<size_t>(index)];
    // The default difficulty has no suffix, so it gives the same empty string as an index outside
    // the list.
    if (name == defaultDifficulty) return "";
    return Paths::formatToSongPath("-" + name);
}

std::string CoolUtil::difficultyString() {
    int index = PlaySession::storyDifficulty;
    if (!difficulties || index < 0 || index >= difficulties->length()) return "";
    return StringTools::toUpperCase(difficulties->items[static_cast<size_t>(index)]);
}

double CoolUtil::boundTo(double value, double min, double max) {
    // NaN compares false with everything, so std::min and std::max would turn it into one of the
    // bounds and hide it.
    if (std::isnan(value) || std::isnan(min) || std::isnan(max)) return NAN;
    return std::max(min, std::min(max, value));
}

Array<std::string> CoolUtil::coolTextFile(std::string_view path) {
    auto text = Paths::readContent(path);
    if (!text) return newArray<std::string>();
    return listFromString(*text);
}

Array<std::string> CoolUtil::listFromString(std::string_view text) {
    // Trimming the whole text first drops blank lines at both ends; blank lines in the middle stay
    // as empty entries. The trim of each line then removes indents and the carriage return of
    // Windows line ends.
    auto lines = StringTools::split(StringTools::trim(text), "\n");
    for (auto& line : lines->items) line = StringTools::trim(line);
    return lines;
}

// max is exclusive: numberArray(5, 2) gives 2, 3, 4, and max <= min gives an empty array.
Array<int> CoolUtil::numberArray(int max, int min) {
    auto out = newArray<int>();
    for (int i = min; i < max; ++i) out->push(i);
    return out;
}

int CoolUtil::dominantColor(const Ref<FlxSprite>& sprite) {
    if (!sprite) return static_cast<int>(0xFF000000u);
    auto counts = newMap<int, int>();
    Ref<openfl::BitmapData> pixels = sprite->get_pixels();
    if (pixels) {
        for (int x = 0; x < sprite->frameWidth; ++x) {
            for (int y = 0; y < sprite->frameHeight; ++y) {
                int c = static_cast<int>(pixels->getPixel32(x, y));
                if (c == 0) continue;
                if (int* n = counts->find(c)) ++*n;
                else counts->set(c, 1);
            }
        }
    }
    // Resetting black to zero after the count lets any other counted colour beat it: 500 black
    // pixels and 3 red ones give red. As bestCount also starts at 0, black still wins when it is
    // the only entry.
    counts->set(static_cast<int>(0xFF000000u), 0);
    int best = 0, bestCount = 0;
    for (const auto& [color, n] : counts->entries()) {
        if (n >= bestCount) {
            bestCount = n;
            best = color;
        }
    }
    return best;
}

void CoolUtil::precacheSound(std::string_view sound, const Dynamic& library) { Paths::sound(sound, library); }

void CoolUtil::precacheMusic(std::string_view sound, const Dynamic& library) { Paths::music(sound, library); }

std::optional<std::string> CoolUtil::browserLink(std::string_view site) {
    for (unsigned char ch : site) {
        if (ch < 0x20 || ch == 0x7F) {
            TRACE("Refusing to open a link with control characters");
            return std::nullopt;
        }
    }
    std::string link(site);
    // The prefixes are matched in lower case. CreditsState::linkToOpen already returns such a
    // prefix, so its links pass through unchanged.
    if (!link.starts_with("http://") && !link.starts_with("https://")) link = "http://" + link;
    return link;
}

std::function<void(const std::string&)> CoolUtil::linkOpener = [](const std::string& link) {
    SDL_OpenURL(link.c_str());
};

void CoolUtil::browserLoad(std::string_view site) {
    if (auto link = browserLink(site))
        if (linkOpener) linkOpener(*link);
}

REFLECT_CLASS(CoolUtil, Object, "CoolUtil") {
    c.staticField("defaultDifficulties", &CoolUtil::defaultDifficulties);
    c.staticField("defaultDifficulty", &CoolUtil::defaultDifficulty);
    c.staticField("difficulties", &CoolUtil::difficulties);
    c.staticMethod("quantize", &CoolUtil::quantize);
    c.staticMethod("getDifficultyFilePath", [](const Dynamic& num) { return CoolUtil::getDifficultyFilePath(num); });
    c.staticMethod("difficultyString", &CoolUtil::difficultyString);
    c.staticMethod("boundTo", &CoolUtil::boundTo);
    // The lambdas take std::string where the C++ functions take std::string_view.
    c.staticMethod("coolTextFile", [](const std::string& p) { return CoolUtil::coolTextFile(p); });
    c.contentPaths("coolTextFile", {0});
    c.staticMethod("listFromString", [](const std::string& t) { return CoolUtil::listFromString(t); });
    c.staticMethod("dominantColor", &CoolUtil::dominantColor);
    c.staticMethod("numberArray", &CoolUtil::numberArray, {0});
    c.staticMethod("precacheSound", [](const std::string& s, const Dynamic& lib) { CoolUtil::precacheSound(s, lib); });
    c.staticMethod("precacheMusic", [](const std::string& s, const Dynamic& lib) { CoolUtil::precacheMusic(s, lib); });
    c.staticMethod("browserLoad", [](const std::string& s) { CoolUtil::browserLoad(s); });
    c.notForScripts("browserLoad", Reach::Addresses);
}
