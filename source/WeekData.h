#pragma once
// One week (weeks/<name>.json) and the registry of the weeks found in the base
// assets, the mods root and the mod folders. A week file that cannot be read or
// parsed is skipped with a trace line naming it; the other weeks still load.
#include "core/Array.h"
#include "core/Map.h"
#include "core/Reflect.h"

#include <string>
#include <string_view>

class WeekData : public Object {
    REFLECT_CLASS_DECL(WeekData)
public:
    static Map<std::string, Ref<WeekData>> weeksLoaded;
    static Array<std::string> weeksList;

    std::string folder;
    DynArray songs;
    Array<std::string> weekCharacters;
    std::string weekBackground;
    std::string weekBefore;
    std::string storyName;
    std::string weekName;
    Array<int> freeplayColor;
    bool startUnlocked = false;
    bool hiddenUntilUnlocked = false;
    bool hideStoryMode = false;
    bool hideFreeplay = false;
    std::string difficulties;
    std::string fileName;

    WeekData(const Dynamic& weekFile, std::string_view fileName);

    static Dynamic createWeekFile();
    static void reloadWeekFiles(const Dynamic& isStoryMode = false);
    static void addWeek(const std::string& weekToCheck, const std::string& path, const std::string& directory, int i,
                        int originalLength);
    // The parsed week file, or null when it is missing, empty or unreadable.
    static Dynamic getWeekFile(std::string_view path);
    // The name at PlayState.storyWeek, or null outside the list.
    static Dynamic getWeekFileName();
    static Ref<WeekData> getCurrentWeek();
    static void setDirectoryFromWeek(const Ref<WeekData>& data = nullptr);
    static void loadTheFirstEnabledMod();
};
