#pragma once
// A list of listeners called with the dispatched values, in the order they
// were added. A listener is added once (adding it again does nothing); one
// added with addOnce is removed after its first call. Listeners added or
// removed during a dispatch take effect from the next one.
#include "core/Array.h"
#include "core/Function.h"

class FlxTypedSignal : public Object {
    REFLECT_CLASS_DECL(FlxTypedSignal)
public:
    void add(const Dynamic& listener) { addListener(listener, false); }
    void addOnce(const Dynamic& listener) { addListener(listener, true); }
    void remove(const Dynamic& listener);
    void removeAll() { listeners_.clear(); }
    bool has(const Dynamic& listener) const;
    void dispatch(const Args& args);
    int get_numListeners() const { return static_cast<int>(listeners_.size()); }
    void destroy() { removeAll(); }

private:
    void addListener(const Dynamic& listener, bool once);
    struct Entry {
        Dynamic fn;
        bool once;
    };
    std::vector<Entry> listeners_;
};
