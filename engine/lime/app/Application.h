#pragma once
// "lime.app.Application": the running application and its metadata. onExit listeners run once,
// in the order added, with the exit code, when the program ends normally.
#include "core/Map.h"
#include "core/Object.h"

#include <functional>
#include <vector>

namespace lime {

class ExitEvent {
public:
    void add(std::function<void(int)> fn) { listeners_.push_back(std::move(fn)); }
    // Runs and drops the listeners.
    void dispatch(int code);
    size_t size() const { return listeners_.size(); }

private:
    std::vector<std::function<void(int)>> listeners_;
};

class Application : public Object {
    REFLECT_CLASS_DECL(Application)
public:
    static const Ref<Application>& current();
    ExitEvent onExit;
    // The application's configured metadata ("version": the build's version).
    Map<std::string, std::string> meta = defaultMeta();

private:
    static Map<std::string, std::string> defaultMeta();
};

}  // namespace lime
