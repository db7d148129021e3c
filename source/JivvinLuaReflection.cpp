// Object paths and the callbacks that read and write any member by path.
//
// A path is split at "."; each segment is a member name with optional index
// suffixes ("notes[3]", "a[1][2]": the text up to the next "[" less its last
// character, read as the leading digits, none giving 0). The first segment is
// a tag first (a script sprite, then a script text, then a sprite in the
// hub's variables, PlayState.variables by name), else a member of the root
// (getInstance). In every segment an entry of variables wins over the
// object's own member.
// What cannot be found reads as null; writes to it are dropped, except a name
// an existing object does not have ("Invalid field:<name>").
//
// Writing an element through an index suffix: at most one past the end of a
// list (which appends); farther writes are dropped, so a stray index cannot
// grow a list by millions of slots.
#include "JivvinLua.h"
#include "ModchartText.h"
#include "PlaySession.h"
#include "play/ScriptHub.h"

#include "core/Trace.h"
#include "flixel/FlxBasic.h"
#include "flixel/FlxSprite.h"
#include "flixel/FlxState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace {

const FlxColor kRed(0xFFFF0000u);

ScriptHub* hub() { return PlaySession::scripts(); }

// The pointer refers to the entry inside the map, so it is only for immediate use; callers copy
// the value out at once. Null means no entry or no map, which differs from a pointer to an entry
// that holds null.
const Dynamic* variableEntry(std::string_view name) {
    ScriptHub* h = hub();
    return h && h->variables ? h->variables->find(std::string(name)) : nullptr;
}

// The index of one suffix piece ("3]" -> 3, "first]" -> 0).
int pieceIndex(std::string_view piece) {
    // Drops the closing bracket without looking at it. The result is never negative, because a
    // minus sign ends the digits at once: "-1]" gives 0.
    if (!piece.empty()) piece.remove_suffix(1);
    long long v = 0;
    for (char ch : piece) {
        if (ch < '0' || ch > '9') break;
        v = v * 10 + (ch - '0');
        // Clamping after each digit keeps the next multiplication far inside long long, however
        // many digits the path holds.
        if (v > INT_MAX) v = INT_MAX;
    }
    return static_cast<int>(v);
}

// Calls fn(index) for each index suffix of the text after the first "[".
template <class F>
void forEachIndex(std::string_view rest, F&& fn) {
    // The text starts after the first bracket, so "a[1][2]" arrives as "1][2]" and gives fn(1,
    // false), then fn(2, true). The flag marks the last suffix, and fn returns false to stop
    // early.
    for (;;) {
        size_t next = rest.find('[');
        if (!fn(pieceIndex(rest.substr(0, next)), next == std::string_view::npos)) return;
        if (next == std::string_view::npos) return;
        rest = rest.substr(next + 1);
    }
}

// The object that the index suffixes start from. An entry of variables is taken here even when it
// holds null, whereas a plain name in getVarInArray then falls back to the member.
Dynamic startValue(const Dynamic& instance, std::string_view name) {
    if (const Dynamic* e = variableEntry(name)) return *e;
    return instance.get(name);
}

// The tagged objects of the scripts.
Dynamic luaObject(std::string_view tag, bool texts) {
    ScriptHub* h = hub();
    return h ? Dynamic(h->getLuaObject(std::string(tag), texts)) : Dynamic();
}

// Tells an index from a member name: 2 and 2.0 pass, 2.5 and text do not. The finite test is
// needed because infinity equals its own floor.
bool wholeNumber(const Dynamic& v) {
    if (v.isInt()) return true;
    return v.isFloat() && std::isfinite(v.asFloat()) && std::floor(v.asFloat()) == v.asFloat();
}

void writeElement(ArrayBase& list, int index, const Dynamic& value) {
    // With three elements, indices 0 to 2 replace, 3 appends and 4 is dropped. The lower bound
    // matters for indices that scripts pass as numbers, since those can be negative.
    if (index >= 0 && index <= list.length()) list.setDyn(index, value);
}

}  // namespace

// The parts are views into the given text, so that text must outlive them; callers therefore keep
// the path in a named string. There is at least one part even for an empty path, which is what
// makes parts[0] and parts.back() valid.
std::vector<std::string_view> JivvinLua::splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    for (;;) {
        size_t dot = path.find('.');
        parts.push_back(path.substr(0, dot));
        if (dot == std::string_view::npos) return parts;
        path = path.substr(dot + 1);
    }
}

Dynamic JivvinLua::getInstance() {
    ScriptHub* h = hub();
    return h ? h->root() : Dynamic();
}

Dynamic JivvinLua::getVarInArray(const Dynamic& instance, std::string_view variable) {
    size_t bracket = variable.find('[');
    if (bracket == std::string_view::npos) {
        // An entry that holds null does not hide the object's own member on a read.
        if (const Dynamic* e = variableEntry(variable); e && !e->isNull()) return *e;
        return instance.get(variable);
    }
    // For "a[1][2]" this fetches a, then the loop below replaces the value with its element 1 and
    // that with its element 2. A null on the way ends the walk and is the result.
    Dynamic value = startValue(instance, variable.substr(0, bracket));
    forEachIndex(variable.substr(bracket + 1), [&](int index, bool) {
        if (value.isNull()) return false;
        value = value.at(index);
        return true;
    });
    return value;
}

namespace {
// A write by name; the play state's own members that hold something cannot
// be emptied by a script (its frame walks them), so such a write is undone.
void writeMember(const Dynamic& instance, ScriptHub* h, const std::string& name, const Dynamic& value) {
    // The guard applies only when the target is the current screen itself; objects reached through
    // it are written without this check.
    bool ownMember = h && h->screen() && instance.asObject() == static_cast<Object*>(h->screen());
    Dynamic before = ownMember ? instance.get(name) : Dynamic();
    instance.set(name, value, Access::Property);
    // The outcome is judged by reading the member back, not by looking at the value passed in, so
    // a write that leaves the member null for any reason is undone. A member that was null before
    // may stay null.
    if (ownMember && !before.isNull() && instance.get(name).isNull()) {
        instance.set(name, before, Access::Property);
        TRACE("The play state keeps its member \"", name, "\": it cannot be emptied");
    }
}
}  // namespace

Dynamic JivvinLua::setVarInArray(const Dynamic& instance, std::string_view variable, const Dynamic& value) {
    size_t bracket = variable.find('[');
    if (bracket == std::string_view::npos) {
        ScriptHub* h = hub();
        std::string key(variable);
        // An existing key is overwritten even if it holds null, and then the object is not
        // touched. No new key is ever added here: an unknown name goes to the object.
        if (h && h->variables && h->variables->exists(key)) h->variables->set(key, value);
        else if (!instance.isNull()) writeMember(instance, h, key, value);
        return true;
    }
    // The walk stops one step early, because the last index has to be written and not read. For
    // "a[1][2]" the target becomes a[1], and element 2 is set in that list.
    Dynamic target = startValue(instance, variable.substr(0, bracket));
    forEachIndex(variable.substr(bracket + 1), [&](int index, bool last) {
        if (target.isNull()) return false;
        if (!last) {
            target = target.at(index);
            return true;
        }
        // A target that is not a list ignores the write.
        if (ArrayBase* list = target.asArray()) writeElement(*list, index, value);
        return false;
    });
    // With index suffixes the result is the container that the last index refers to, or null if
    // the walk broke off; a plain name returns true.
    return target;
}

Dynamic JivvinLua::getObjectDirectly(std::string_view objectName, bool checkForTextsToo) {
    // The whole first segment is tried as a tag, brackets included, before getVarInArray splits
    // off any index.
    Dynamic obj = luaObject(objectName, checkForTextsToo);
    if (obj.isNull()) obj = getVarInArray(getInstance(), objectName);
    return obj;
}

// Resolves a split path from left to right, with only the first part looked up as a tag. With
// getProperty the last part is left for the caller to read or write: "a.b.c" then gives a.b, and
// without it a.b.c. A single part gives the object itself in both cases.
Dynamic JivvinLua::getPropertyLoopThingWhatever(const std::vector<std::string_view>& parts, bool checkForTextsToo,
                                                bool getProperty) {
    // Also keeps size() - 1 below from wrapping around.
    if (parts.empty()) return Dynamic();
    Dynamic value = getObjectDirectly(parts[0], checkForTextsToo);
    size_t end = getProperty ? parts.size() - 1 : parts.size();
    for (size_t i = 1; i < end; ++i) value = getVarInArray(value, parts[i]);
    return value;
}

Ref<FlxText> JivvinLua::getTextObject(const std::string& name) {
    ScriptHub* h = hub();
    if (!h) return nullptr;
    // A script text of this name wins over a member of the screen with the same name.
    if (h->modchartTexts)
        if (const auto* t = h->modchartTexts->find(name)) return *t;
    return Dynamic(h->screen()).get(name).asRef<FlxText>();
}

// True as soon as one listed class matches. Entries that are not classes are skipped, and a value
// that is not an object matches nothing.
bool JivvinLua::isOfTypes(const Dynamic& value, const DynArray& types) {
    Object* o = value.asObject();
    if (!o || !types) return false;
    for (const Dynamic& t : types->items)
        if (const ClassInfo* cls = t.asClass(); cls && o->isOf(*cls)) return true;
    return false;
}

namespace {
// Reads the members of all chain parts but the last from the container.
Dynamic walkChain(const Dynamic& container, const std::vector<std::string_view>& parts) {
    Dynamic obj = container;
    // Plain member reads: neither variables nor index suffixes count in these chains, unlike in
    // getVarInArray. One part alone leaves the container as it is.
    for (size_t i = 0; i + 1 < parts.size(); ++i) obj = obj.get(parts[i]);
    return obj;
}
}  // namespace

Dynamic JivvinLua::getGroupStuff(const Dynamic& root, const std::string& variable) {
    auto parts = splitPath(variable);
    Dynamic obj = walkChain(root, parts);
    std::string_view last = parts.back();
    if (auto* map = obj.as<MapBase>()) {
        // The text key is tried first, so a map keyed by strings finds its entry "12" before the
        // part is taken as a number.
        Dynamic key{std::string(last)};
        if (map->existsDyn(key)) return map->getDyn(key);
        // Maps keyed by numbers take the part as a number.
        char* end = nullptr;
        // strtol needs a terminated string, which a view into the path does not promise.
        std::string text(last);
        long n = std::strtol(text.c_str(), &end, 10);
        // The whole part must be a number that fits an int: "12" is looked up as 12, while "12a"
        // stops at the letter and stays a text key.
        if (!text.empty() && end && *end == '\0' && n >= INT_MIN && n <= INT_MAX)
            return map->getDyn(Dynamic(static_cast<int>(n)));
        return map->getDyn(key);
    }
    return obj.get(last);
}

void JivvinLua::setGroupStuff(const Dynamic& root, const std::string& variable, const Dynamic& value) {
    auto parts = splitPath(variable);
    Dynamic obj = walkChain(root, parts);
    // A chain that ends in null drops the write. The value goes straight to the object, past
    // variables and the guard in writeMember.
    if (!obj.isNull()) obj.set(parts.back(), value, Access::Property);
}

namespace {

Dynamic groupObject(const std::string& path) {
    auto parts = JivvinLua::splitPath(path);
    // A dotted path is resolved to its end, with script texts included. A single name is read
    // directly from the root, so tags, variables and index suffixes do not apply to it.
    if (parts.size() > 1) return JivvinLua::getPropertyLoopThingWhatever(parts, true, false);
    return JivvinLua::getInstance().get(path);
}

// The object named by a path for the draw-order callbacks, when it is an engine object.
Ref<FlxBasic> orderedObject(const std::string& path) {
    auto parts = JivvinLua::splitPath(path);
    // The last part is read separately because the loop stops before it; a lone name may be a tag,
    // which getObjectDirectly tries first.
    Dynamic obj = parts.size() > 1
                      ? JivvinLua::getVarInArray(JivvinLua::getPropertyLoopThingWhatever(parts), parts.back())
                      : JivvinLua::getObjectDirectly(parts[0]);
    return obj.asRef<FlxBasic>();
}

const LuaCallbackTable objectPathCallbacks(
    104, {
             {"getProperty",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string path = a.str(0);
                  auto parts = JivvinLua::splitPath(path);
                  // For "a.b.x" the loop yields a.b and x is read from it. A lone name skips the
                  // tag lookup and is read from variables or the root.
                  if (parts.size() > 1)
                      return JivvinLua::getVarInArray(JivvinLua::getPropertyLoopThingWhatever(parts), parts.back());
                  return JivvinLua::getVarInArray(JivvinLua::getInstance(), path);
              }},
             {"setProperty",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string path = a.str(0);
                  auto parts = JivvinLua::splitPath(path);
                  if (parts.size() > 1)
                      JivvinLua::setVarInArray(JivvinLua::getPropertyLoopThingWhatever(parts), parts.back(), a[1]);
                  else JivvinLua::setVarInArray(JivvinLua::getInstance(), path, a[1]);
                  // True is returned even when the write was dropped, so scripts cannot use it as
                  // a sign of success.
                  return true;
              }},
             {"getPropertyFromGroup",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string name = a.str(0);
                  int index = a.integer(1);
                  const Dynamic& field = a[2];
                  Dynamic group = groupObject(name);
                  // Groups are indexed through their members list; anything else is indexed
                  // directly, and only that route reports a missing element.
                  if (auto* g = group.as<FlxGroup>())
                      return lua.getGroupStuff(g->members->getDyn(index), field.toString());
                  Dynamic element = group.at(index);
                  if (!element.isNull()) {
                      // A whole number as the field reads a nested list: field 2 gives element[2].
                      // Other fields are taken as member chains such as "scale.x".
                      if (wholeNumber(field)) return element.at(field.asInt());
                      return lua.getGroupStuff(element, field.toString());
                  }
                  lua.luaTrace("Object #" + a[1].toString() + " from group: " + name + " doesn't exist!", false, false,
                               kRed);
                  return Dynamic();
              }},
             {"setPropertyFromGroup",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  int index = a.integer(1);
                  const Dynamic& field = a[2];
                  Dynamic group = groupObject(a.str(0));
                  if (auto* g = group.as<FlxGroup>()) {
                      Dynamic member = g->members->getDyn(index);
                      // An empty slot in the group makes the write a silent no-op.
                      if (!member.isNull()) lua.setGroupStuff(member, field.toString(), a[3]);
                      return Dynamic();
                  }
                  Dynamic element = group.at(index);
                  if (element.isNull()) return Dynamic();
                  if (wholeNumber(field)) {
                      // Nested lists follow the same limit as index suffixes, so at most one
                      // element is appended.
                      if (ArrayBase* list = element.asArray()) writeElement(*list, field.asInt(), a[3]);
                  } else {
                      lua.setGroupStuff(element, field.toString(), a[3]);
                  }
                  return Dynamic();
              }},
             {"removeFromGroup",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  int index = a.integer(1);
                  bool keepAlive = a.boolean(2);
                  Dynamic group = JivvinLua::getInstance().get(a.str(0));
                  if (auto* g = group.as<FlxGroup>()) {
                      // This reference keeps the member alive after the group lets go of it, which
                      // destroy() below relies on.
                      Ref<FlxBasic> member = g->members->at(index);
                      if (!member) return Dynamic();
                      if (!keepAlive) member->kill();
                      // The slot is cut out, so later members move down by one; a script that
                      // removes several by index should go from the highest to the lowest.
                      // Destroying comes last, when the group no longer holds the member. With
                      // keepAlive the object is only taken out.
                      g->remove(member, true);
                      if (!keepAlive) member->destroy();
                  } else if (ArrayBase* list = group.asArray()) {
                      if (index >= 0 && index < list->length()) list->removeDyn(list->getDyn(index));
                  }
                  return Dynamic();
              }},
             {"getPropertyFromClass",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // The class takes the place of the root, and each part then goes through
                  // getVarInArray, so index suffixes work on static members too.
                  Dynamic value(Classes::find(a.str(0)));
                  std::string path = a.str(1);
                  for (std::string_view part : JivvinLua::splitPath(path))
                      value = JivvinLua::getVarInArray(value, part);
                  return value;
              }},
             {"setPropertyFromClass",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Dynamic value(Classes::find(a.str(0)));
                  std::string path = a.str(1);
                  auto parts = JivvinLua::splitPath(path);
                  // Stops before the last part, which setVarInArray writes; a path of one part
                  // writes to the class itself.
                  for (size_t i = 0; i + 1 < parts.size(); ++i) value = JivvinLua::getVarInArray(value, parts[i]);
                  JivvinLua::setVarInArray(value, parts.back(), a[2]);
                  return true;
              }},
             {"getObjectOrder",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string path = a.str(0);
                  if (Ref<FlxBasic> obj = orderedObject(path)) {
                      auto* root = JivvinLua::getInstance().as<FlxGroup>();
                      // The order is the position in the root's own list, so an object held by a
                      // nested group is not found there; -1 also stands for a root that is not a
                      // group.
                      return root ? root->indexOf(obj) : -1;
                  }
                  lua.luaTrace("Object " + path + " doesn't exist!", false, false, kRed);
                  return -1;
              }},
             {"setObjectOrder",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  std::string path = a.str(0);
                  if (Ref<FlxBasic> obj = orderedObject(path)) {
                      if (auto* root = JivvinLua::getInstance().as<FlxGroup>()) {
                          // Removing first means the new index counts positions without the
                          // object. In a, b, c, d, e, f, moving c to 5 leaves a, b, d, e, f and
                          // then puts c at the end.
                          root->remove(obj, true);
                          root->insert(a.integer(1), obj);
                      }
                      return Dynamic();
                  }
                  lua.luaTrace("Object " + path + " doesn't exist!", false, false, kRed);
                  return Dynamic();
              }},
         });

}  // namespace
