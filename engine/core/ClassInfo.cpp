/*
 * Keeps the by-name tables behind each described class and answers reads, writes, calls and
 * creation from them. Registration comes first: a base is filled, a subclass copies its member
 * table on construction, then adds or replaces entries, and rules are wrapped into the stored
 * accessors. A later lookup thus hands out an accessor that already carries its checks. Enum
 * constructors go into the static table and end in createEnumByIndex, which makes the EnumValue
 * objects. A process-wide registry finds classes by path and holds plain pointers, so a registered
 * ClassInfo has to stay alive.
 */
#include "core/ClassInfo.h"

#include "core/Reflect.h"
#include "core/ScriptReach.h"

#include <algorithm>

ClassInfo::ClassInfo(std::string path, const ClassInfo* super) : path_(std::move(path)), super_(super) {
    // In "flixel.FlxSprite" the last dot is at 6, so the name is the text from 7, "FlxSprite". A
    // path without a dot is its own name.
    auto dot = path_.rfind('.');
    name_ = dot == std::string::npos ? path_ : path_.substr(dot + 1);
    // The copy is a snapshot: members or rules added to the base later do not reach this class, so
    // a base must be fully registered before its subclasses are built. Statics are not copied and
    // are found only on the class that registered them.
    if (super_) members_ = super_->members_;
}

// The walk starts at this class, so a class counts as a subclass of itself. Classes are compared
// by address.
bool ClassInfo::isSubclassOf(const ClassInfo& other) const noexcept {
    for (const ClassInfo* c = this; c; c = c->super_)
        if (c == &other) return true;
    return false;
}

const Member* ClassInfo::findMember(std::string_view name) const noexcept {
    auto it = members_.find(name);
    return it == members_.end() ? nullptr : &it->second;
}

const StaticMember* ClassInfo::findStatic(std::string_view name) const noexcept {
    auto it = statics_.find(name);
    return it == statics_.end() ? nullptr : &it->second;
}

std::vector<std::string> ClassInfo::instanceFieldNames() const {
    std::vector<std::string> out;
    // Going from this class up to its bases lists a redeclared field once, at the subclass's
    // position.
    for (const ClassInfo* c = this; c; c = c->super_)
        for (const auto& n : c->ownFieldOrder_)
            if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    return out;
}

Dynamic ClassInfo::getStatic(std::string_view name) const {
    const StaticMember* m = findStatic(name);
    if (!m) return Dynamic();
    if (m->kind == Member::Kind::Method) {
        // The callable gets its own copy of the call, with any rule wrapper already in it, so a
        // static method stored by a script is still checked when it runs later.
        auto call = m->call;
        return makeFunction([call](const Args& a) { return call(a); }, std::string(name));
    }
    return m->get();
}

void ClassInfo::setStatic(std::string_view name, const Dynamic& value, Access access) const {
    const StaticMember* m = findStatic(name);
    if (!m || m->kind == Member::Kind::Method) return;
    // Only a property tells the two kinds of write apart: a plain write must skip its setter.
    // Other statics go through setProperty, and one without it, such as an enum constructor
    // without arguments, ignores the write.
    if (m->kind == Member::Kind::Property && access == Access::Field) {
        m->setPlain(value);
    } else if (m->setProperty) {
        m->setProperty(value);
    }
}

Dynamic ClassInfo::create(const Args& args) const {
    if (!factory_) throw RuntimeError("Cannot create an instance of " + path_);
    // The rule runs before the factory, so a refused creation makes no object. The check gets null
    // for the object because none exists yet.
    if (createRule_) {
        std::string what = "new " + path_;
        if (createRule_->refused) ScriptReach::refuse(what, *createRule_->refused);
        if (createRule_->check) createRule_->check(what, nullptr, args);
    }
    return factory_(args);
}

int ClassInfo::enumIndex(std::string_view name) const noexcept {
    for (size_t i = 0; i < enumCtors_.size(); ++i)
        if (enumCtors_[i].name == name) return static_cast<int>(i);
    return -1;
}

Dynamic ClassInfo::createEnum(std::string_view name, const Args& args) const {
    int i = enumIndex(name);
    if (i < 0) throw RuntimeError("Unknown enum constructor " + path_ + "." + std::string(name));
    return createEnumByIndex(i, args);
}

Dynamic ClassInfo::createEnumByIndex(int index, const Args& args) const {
    // The range is checked while the index is still signed; cast to size_t, a negative one would
    // turn into a huge position.
    if (index < 0 || index >= static_cast<int>(enumCtors_.size()))
        throw RuntimeError("Unknown enum index " + std::to_string(index) + " of " + path_);
    const auto& ctor = enumCtors_[static_cast<size_t>(index)];
    // The count must match exactly: missing arguments are not filled with null here.
    if (static_cast<int>(args.size()) != ctor.arity)
        throw RuntimeError("Enum constructor " + path_ + "." + ctor.name + " takes " + std::to_string(ctor.arity) +
                           " arguments");
    // The value keeps a pointer to this ClassInfo, so the class must outlive its values.
    return Dynamic(make<EnumValue>(*this, index, args.toVector()));
}

namespace {

// Wraps the accessors of a member with its script rule: a refused member
// raises on every use; a checked one runs the check before each call and
// write (reads are not checked).
template <class M, class Self>
void applyRule(M& m, std::shared_ptr<const ScriptRule> rule, std::string what, Self self) {
    // addMember reads this to pass the rule on to a member that replaces this one.
    m.rule = rule;
    if (rule->refused) {
        Reach why = *rule->refused;
        auto no = [what, why]() { ScriptReach::refuse(what, why); };
        // Only accessors that exist are replaced, so a member without a setter still shows that it
        // has none.
        if (m.get) m.get = self.get(no);
        if (m.setPlain) m.setPlain = self.set(no);
        if (m.setProperty) m.setProperty = self.set(no);
        if (m.call) m.call = self.call(no);
        return;
    }
    if (!rule->check) return;
    // Each wrapper holds the accessor it replaces. With two checking rules, the newer check runs
    // first, then the older one, then the real accessor.
    if (m.setPlain) m.setPlain = self.checkedSet(m.setPlain, rule, what);
    if (m.setProperty) m.setProperty = self.checkedSet(m.setProperty, rule, what);
    if (m.call) m.call = self.checkedCall(m.call, rule, what);
}

// Builds accessors that take the object. StaticWrap has the same method names without that
// parameter, which lets applyRule serve both tables. The empty Dynamic after no() only satisfies
// the result type, since the refusal raises.
struct InstanceWrap {
    template <class No>
    auto get(No no) const {
        return [no](Object&) -> Dynamic {
            no();
            return Dynamic();
        };
    }
    template <class No>
    auto set(No no) const {
        return [no](Object&, const Dynamic&) { no(); };
    }
    template <class No>
    auto call(No no) const {
        return [no](Object&, const Args&) -> Dynamic {
            no();
            return Dynamic();
        };
    }
    auto checkedSet(std::function<void(Object&, const Dynamic&)> set, std::shared_ptr<const ScriptRule> rule,
                    std::string what) const {
        return [set, rule, what](Object& o, const Dynamic& v) {
            // Checking before storing leaves the object unchanged when the check raises. A write
            // looks to the check like a call with one argument.
            rule->check(what, &o, Args{v});
            set(o, v);
        };
    }
    auto checkedCall(std::function<Dynamic(Object&, const Args&)> call, std::shared_ptr<const ScriptRule> rule,
                     std::string what) const {
        return [call, rule, what](Object& o, const Args& a) {
            rule->check(what, &o, a);
            return call(o, a);
        };
    }
};

struct StaticWrap {
    template <class No>
    auto get(No no) const {
        return [no]() -> Dynamic {
            no();
            return Dynamic();
        };
    }
    template <class No>
    auto set(No no) const {
        return [no](const Dynamic&) { no(); };
    }
    template <class No>
    auto call(No no) const {
        return [no](const Args&) -> Dynamic {
            no();
            return Dynamic();
        };
    }
    auto checkedSet(std::function<void(const Dynamic&)> set, std::shared_ptr<const ScriptRule> rule,
                    std::string what) const {
        return [set, rule, what](const Dynamic& v) {
            // A static has no object, so a check that is also used for statics must cope with
            // null.
            rule->check(what, nullptr, Args{v});
            set(v);
        };
    }
    auto checkedCall(std::function<Dynamic(const Args&)> call, std::shared_ptr<const ScriptRule> rule,
                     std::string what) const {
        return [call, rule, what](const Args& a) {
            rule->check(what, nullptr, a);
            return call(a);
        };
    }
};

}  // namespace

void ClassInfo::setScriptRule(std::string_view name, const ScriptRule& rule) {
    auto shared = std::make_shared<const ScriptRule>(rule);
    std::string what = path_ + "." + std::string(name);
    bool found = false;
    // An inherited entry is this class's own copy, so a rule set on it leaves the base's entry as
    // it was.
    if (auto it = members_.find(name); it != members_.end()) {
        applyRule(it->second, shared, what, InstanceWrap{});
        found = true;
    }
    if (auto it = statics_.find(name); it != statics_.end()) {
        applyRule(it->second, shared, what, StaticWrap{});
        found = true;
    }
    // A misspelt name stops registration here instead of silently leaving the intended member
    // without its rule.
    if (!found) throw std::logic_error("script rule for an unregistered member " + what);
}

void ClassInfo::setCreateRule(const ScriptRule& rule) { createRule_ = std::make_shared<const ScriptRule>(rule); }

Member& ClassInfo::addMember(Member m) {
    // Inherited copies keep the base as their owner; only members added here name this class.
    m.owner = this;
    // A member that replaces a base's keeps the base's script rule.
    if (!m.rule)
        if (auto it = members_.find(m.name); it != members_.end() && it->second.rule)
            applyRule(m, it->second.rule, path_ + "." + m.name, InstanceWrap{});
    std::string name = m.name;
    bool isField = m.kind != Member::Kind::Method;
    // This overwrites an inherited entry, so it must come after the rule lookup above. The base's
    // own table is untouched.
    auto [it, inserted] = members_.insert_or_assign(name, std::move(m));
    // Properties and computed members count as fields too. Registering a name again keeps its
    // first place in the order.
    if (isField && std::find(ownFieldOrder_.begin(), ownFieldOrder_.end(), name) == ownFieldOrder_.end())
        ownFieldOrder_.push_back(name);
    if (std::find(ownMemberOrder_.begin(), ownMemberOrder_.end(), name) == ownMemberOrder_.end())
        ownMemberOrder_.push_back(name);
    return it->second;
}

StaticMember& ClassInfo::addStatic(StaticMember m) {
    std::string name = m.name;
    // The test has to precede the insert, after which the name would always be present.
    if (!statics_.count(name)) staticOrder_.push_back(name);
    auto [it, inserted] = statics_.insert_or_assign(name, std::move(m));
    return it->second;
}

void ClassInfo::addEnumConstructor(std::string name, int arity) {
    isEnum_ = true;
    enumCtors_.push_back({name, arity});
    // The index is the position in enumCtors_: the first constructor gets 0, the second 1.
    int index = static_cast<int>(enumCtors_.size()) - 1;
    StaticMember m;
    m.name = name;
    // Without arguments the constructor reads like a constant, though each read builds a new
    // value; these still compare equal because EnumValue compares by content. With arguments,
    // reading it gives a callable.
    if (arity == 0) {
        m.kind = Member::Kind::Computed;
        m.get = [this, index]() { return createEnumByIndex(index, Args()); };
    } else {
        m.kind = Member::Kind::Method;
        m.arity = arity;
        m.call = [this, index](const Args& a) { return createEnumByIndex(index, a); };
    }
    addStatic(std::move(m));
}

namespace {
struct Registry {
    std::unordered_map<std::string, const ClassInfo*> byPath;
    std::vector<const ClassInfo*> order;
};
Registry& registry() {
    // Built on the first call, so classes can register during static initialisation whatever order
    // the files run in.
    static Registry r;
    return r;
}
}  // namespace

void Classes::add(const ClassInfo& cls) {
    auto& r = registry();
    // The first class registered under a path wins; a later one is left out of both the map and
    // the order.
    if (r.byPath.emplace(cls.path(), &cls).second) r.order.push_back(&cls);
}

// Only the path map is touched, so all() does not list the class again. An alias never replaces a
// path already in use.
void Classes::alias(std::string_view path, const ClassInfo& cls) { registry().byPath.emplace(std::string(path), &cls); }

const ClassInfo* Classes::find(std::string_view path) noexcept {
    auto& r = registry();
    auto it = r.byPath.find(std::string(path));
    return it == r.byPath.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> Classes::all() { return registry().order; }

const std::string& EnumValue::constructorName() const {
    return enumClass_->enumConstructors()[static_cast<size_t>(index_)].name;
}

// Arguments are compared with Dynamic's ==, so nested enum values match by content and Int 1
// matches Float 1.
bool EnumValue::equals(const EnumValue& o) const noexcept {
    if (enumClass_ != o.enumClass_ || index_ != o.index_ || args_.size() != o.args_.size()) return false;
    for (size_t i = 0; i < args_.size(); ++i)
        if (!(args_[i] == o.args_[i])) return false;
    return true;
}

// A constructor Pair holding 1 and null gives "Pair(1,null)"; one without arguments gives just its
// name.
std::string EnumValue::toString() {
    std::string s = constructorName();
    if (args_.empty()) return s;
    s += "(";
    for (size_t i = 0; i < args_.size(); ++i) {
        if (i) s += ",";
        s += args_[i].toString();
    }
    return s + ")";
}

REFLECT_CLASS(EnumValue, Object, "EnumValue") {}

void throwInvalidField(std::string_view name) { throw RuntimeError("Invalid field:" + std::string(name)); }

// Passes no arguments, so it raises for a constructor that takes some.
Dynamic makeEnumValue(const ClassInfo& cls, int index) { return cls.createEnumByIndex(index, Args()); }

// A value of another enum class gives -1 as well; Conv for C++ enums then falls back to 0.
int enumIndexOf(const Dynamic& d, const ClassInfo& cls) {
    auto* e = d.as<EnumValue>();
    if (!e || &e->enumClass() != &cls) return -1;
    return e->index();
}

const ClassInfo* detail::buildEnum(const char* path, void (*body)(ClassBuilder<EnumValue>&)) {
    auto* info = new ClassInfo(path, nullptr);
    ClassBuilder<EnumValue> b(*info);
    body(b);
    // Adding comes after the body, so find returns the enum only once its constructors are in. The
    // object is never freed, as the registry and enum values point to it.
    Classes::add(*info);
    return info;
}
