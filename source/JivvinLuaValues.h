#pragma once
// Values between the game and Lua.
//
// Game to Lua: null nil, Bool boolean, Int and Float number, String string,
// a list a table 1..n, an anonymous record a table keyed by its field names
// (elements converted the same way). Any other object, callable, enum value or
// class has no Lua form: the conversion writes a trace line and gives nil.
//
// Lua to game: nil null, boolean Bool, number Float, string String; a table
// whose keys are all whole numbers a list (key k at position k-1, keys below 1
// dropped); any other non-empty table an anonymous record keyed by the key text;
// an empty table an empty record; functions, userdata and threads null (with a
// trace line).
//
// Guards: tables are read raw (no metamethods run); a table or list met again
// inside itself, and nesting deeper than 200 levels, convert as nil/null; one
// met again along another path of the same conversion is converted once and
// gives the same value (one table or list, not a copy); a
// whole-number table whose largest key is far above its entry count (more than
// twice the count plus 1024) is read as a record, so a sparse key cannot make a
// list of millions of empty slots.
#include "core/Dynamic.h"

struct lua_State;

namespace luavalue {

// Pushes the Lua form of the value (nil when it has none, after the trace
// line). False when the value itself had no Lua form.
bool push(lua_State* L, const Dynamic& value);
// The game form of the Lua value at the stack index; the stack is unchanged.
Dynamic toDynamic(lua_State* L, int index);
// The Lua type name of the value at the index ("nil", "number", ...).
const char* typeName(lua_State* L, int index);

}  // namespace luavalue
