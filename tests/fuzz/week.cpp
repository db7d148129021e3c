// A week file (weeks/<week>.json) read alone and through the week registry.
#include "FuzzSupport.h"

#include "WeekData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::init();
    fuzz::write("mods/weeks/fuzz.json", fuzz::bytes(data, size));
    Dynamic file = WeekData::getWeekFile("mods/weeks/fuzz.json");
    if (!file.isNull()) make<WeekData>(file, "fuzz");
    WeekData::reloadWeekFiles(size % 2 == 0);
    for (const auto& name : WeekData::weeksList->items)
        if (auto week = WeekData::weeksLoaded->get(name)) WeekData::setDirectoryFromWeek(week);
    return 0;
}
