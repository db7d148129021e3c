#pragma once
// Class descriptions: the by-name members of a class, its statics, its base,
// its dotted class path ("flixel.FlxSprite", "PlayState") and a factory.
//
// Member kinds:
//  Field     read and written directly (both write kinds store only).
//  Property  a backing field plus a setter: a property write runs the setter,
//            a plain field write stores only; reading never runs an accessor.
//  Computed  no backing field: reads call the getter; writes call the setter,
//            or raise "Invalid field:" when there is none.
//  Method    reads give a bound callable; writes raise "Invalid field:".
// Lookups are hashed; a class's table also holds its bases' members, so one
// lookup finds any member.
//
// Script rules: a member, static or class creation may carry a ScriptRule
// (core/ScriptReach.h says what scripts may not reach). Its accessors are then
// wrapped: every by-name read, write and call of it (hscript, the Lua object
// paths, any code going through these tables) is refused or checked first. A
// subclass's member of the same name keeps its base's rule. C++ code calling
// the class directly is never checked.
#include "core/Dynamic.h"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// What a member does that scripts may not (the reasons of core/ScriptReach.h).
enum class Reach : uint8_t { Files, Scripts, Programs, Addresses, Clipboard, Saves };

// A member's rule for scripts: refused outright (reads, writes, calls), or a
// check run before each by-name call or write with the member's label
// ("Class.name"), the object (null for statics and creation) and the
// arguments (a write passes the value). The check raises to refuse.
struct ScriptRule {
    std::optional<Reach> refused;
    std::function<void(const std::string& what, Object* self, const Args& args)> check;
};

class Member {
public:
    enum class Kind : uint8_t { Field, Property, Computed, Method };
    Kind kind = Kind::Field;
    std::string name;
    const ClassInfo* owner = nullptr;
    std::function<Dynamic(Object&)> get;
    std::function<void(Object&, const Dynamic&)> setPlain;     // store only
    std::function<void(Object&, const Dynamic&)> setProperty;  // runs the setter
    std::function<Dynamic(Object&, const Args&)> call;
    int arity = -1;                          // a method's number of parameters; -1 when not known
    std::shared_ptr<const ScriptRule> rule;  // already applied to the accessors
};

class StaticMember {
public:
    Member::Kind kind = Member::Kind::Field;
    std::string name;
    std::function<Dynamic()> get;
    std::function<void(const Dynamic&)> setPlain;
    std::function<void(const Dynamic&)> setProperty;
    std::function<Dynamic(const Args&)> call;
    int arity = -1;  // as Member::arity
    std::shared_ptr<const ScriptRule> rule;
};

struct EnumConstructor {
    std::string name;
    int arity = 0;
};

class ClassInfo {
public:
    ClassInfo(std::string path, const ClassInfo* super);
    ClassInfo(const ClassInfo&) = delete;

    const std::string& path() const noexcept { return path_; }
    // The class name without its package.
    const std::string& name() const noexcept { return name_; }
    const ClassInfo* super() const noexcept { return super_; }
    bool isSubclassOf(const ClassInfo& other) const noexcept;

    const Member* findMember(std::string_view name) const noexcept;
    const StaticMember* findStatic(std::string_view name) const noexcept;
    // Own fields in declaration order, then the bases' (methods left out).
    std::vector<std::string> instanceFieldNames() const;
    // Own members, fields and methods, in the order they were registered.
    const std::vector<std::string>& ownMemberNames() const noexcept { return ownMemberOrder_; }
    std::vector<std::string> staticNames() const { return staticOrder_; }

    // Static access. An unknown static reads as null and ignores writes; a
    // write to a static method is ignored too.
    bool hasStatic(std::string_view name) const noexcept { return findStatic(name) != nullptr; }
    Dynamic getStatic(std::string_view name) const;
    void setStatic(std::string_view name, const Dynamic& value, Access access = Access::Property) const;

    // Creation by class name (the class's creation rule applies). Raises when
    // the class has no factory.
    bool canCreate() const noexcept { return static_cast<bool>(factory_); }
    Dynamic create(const Args& args) const;

    // Enums: constructors by name, with their argument counts.
    bool isEnum() const noexcept { return isEnum_; }
    const std::vector<EnumConstructor>& enumConstructors() const noexcept { return enumCtors_; }
    int enumIndex(std::string_view name) const noexcept;
    // Raises on an unknown name or a wrong argument count.
    Dynamic createEnum(std::string_view name, const Args& args) const;
    Dynamic createEnumByIndex(int index, const Args& args) const;

    // Registration (used by ClassBuilder).
    Member& addMember(Member m);
    StaticMember& addStatic(StaticMember m);
    void setFactory(std::function<Dynamic(const Args&)> f) { factory_ = std::move(f); }
    void addEnumConstructor(std::string name, int arity);
    // Puts a script rule on the member and the static of that name (at least
    // one must be registered; a second rule adds to the first).
    void setScriptRule(std::string_view name, const ScriptRule& rule);
    // The script rule of creation by name.
    void setCreateRule(const ScriptRule& rule);

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>()(s); }
    };
    std::string path_, name_;
    const ClassInfo* super_;
    std::unordered_map<std::string, Member, Hash, std::equal_to<>> members_;
    std::vector<std::string> ownFieldOrder_;
    std::vector<std::string> ownMemberOrder_;
    std::unordered_map<std::string, StaticMember, Hash, std::equal_to<>> statics_;
    std::vector<std::string> staticOrder_;
    std::function<Dynamic(const Args&)> factory_;
    std::shared_ptr<const ScriptRule> createRule_;
    bool isEnum_ = false;
    std::vector<EnumConstructor> enumCtors_;
};

// The registry of class paths.
namespace Classes {
void add(const ClassInfo& cls);
// A second path for a registered class (a framework typedef name).
void alias(std::string_view path, const ClassInfo& cls);
// By dotted path ("flixel.FlxG", "PlayState"); null when unknown.
const ClassInfo* find(std::string_view path) noexcept;
std::vector<const ClassInfo*> all();
}  // namespace Classes

// An enum value: its enum class, constructor index and arguments.
class EnumValue final : public Object {
    REFLECT_CLASS_DECL(EnumValue)
public:
    EnumValue(const ClassInfo& enumClass, int index, std::vector<Dynamic> args)
        : enumClass_(&enumClass), index_(index), args_(std::move(args)) {}
    const ClassInfo& enumClass() const noexcept { return *enumClass_; }
    int index() const noexcept { return index_; }
    const std::string& constructorName() const;
    const std::vector<Dynamic>& args() const noexcept { return args_; }
    bool equals(const EnumValue& o) const noexcept;
    std::string toString() override;

private:
    const ClassInfo* enumClass_;
    int index_;
    std::vector<Dynamic> args_;
};

// Raised for errors the game reports by message ("Invalid field:x", parse
// errors, "Symbol not found: ..."). Callers at the boundaries catch it.
class RuntimeError : public std::runtime_error {
public:
    explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
    RuntimeError(const std::string& message, Dynamic value) : std::runtime_error(message), value(std::move(value)) {}
    Dynamic value;
};

[[noreturn]] void throwInvalidField(std::string_view name);
