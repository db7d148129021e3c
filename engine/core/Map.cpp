/*
 * Registers the script-visible map class and prints maps through their Dynamic accessors.
 */
#include "core/Map.h"

#include "core/Reflect.h"

// `new Map()` from scripts: keys of any kind.
REFLECT_CLASS(MapBase, Object, "haxe.ds.Map") {
    c.factory([](const Args&) { return newMap<Dynamic, Dynamic>(); });
    Classes::alias("Map", c.info());
}

std::string MapBase::toString() {
    auto keys = keysDyn();
    std::string s = "{";
    for (int i = 0; i < keys->length(); ++i) {
        if (i) s += ", ";
        // Looks each value up by its key; 2 set to true, then 1 to null, gives "{2 => true, 1 =>
        // null}".
        s += keys->items[static_cast<size_t>(i)].toString() + " => " +
             getDyn(keys->items[static_cast<size_t>(i)]).toString();
    }
    return s + "}";
}
