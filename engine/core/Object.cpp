#include "core/Object.h"

#include "core/ClassInfo.h"
#include "core/Dynamic.h"
#include "core/Function.h"

#include <typeinfo>
#include <vector>

const ClassInfo& Object::staticClass() {
    static const ClassInfo* info = new ClassInfo("Object", nullptr);
    return *info;
}

void Object::deleteLater(const Object* obj) noexcept {
    // Deleting an object can drop the last reference to others; they queue here
    // and are deleted by the outermost call, so long chains never recurse deeply.
    // The queue is never freed: objects held by statics are released after the
    // thread's own storage has gone.
    static thread_local std::vector<const Object*>* pending = new std::vector<const Object*>();
    static thread_local bool draining = false;
    pending->push_back(obj);
    if (draining) return;
    draining = true;
    while (!pending->empty()) {
        const Object* next = pending->back();
        pending->pop_back();
        delete next;
    }
    draining = false;
}

Dynamic Object::getField(std::string_view name) {
    const Member* m = getClass()->findMember(name);
    if (!m) return Dynamic();
    if (m->kind == Member::Kind::Method) return Dynamic(make<BoundMethod>(Ref<Object>(this), m));
    return m->get(*this);
}

void Object::setField(std::string_view name, const Dynamic& value, Access access) {
    const Member* m = getClass()->findMember(name);
    if (!m) throwInvalidField(name);
    switch (m->kind) {
    case Member::Kind::Field: m->setPlain(*this, value); return;
    case Member::Kind::Property:
        if (access == Access::Property) m->setProperty(*this, value);
        else m->setPlain(*this, value);
        return;
    case Member::Kind::Computed:
        if (!m->setProperty) throwInvalidField(name);
        m->setProperty(*this, value);
        return;
    case Member::Kind::Method: throwInvalidField(name);
    }
}

bool Object::hasField(std::string_view name) { return getClass()->findMember(name) != nullptr; }

std::vector<std::string> Object::fieldNames() { return getClass()->instanceFieldNames(); }

std::string Object::toString() { return getClass()->name(); }

bool Object::isOf(const ClassInfo& cls) const { return getClass()->isSubclassOf(cls); }
