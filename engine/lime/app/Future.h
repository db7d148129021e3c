#pragma once
// A result that may arrive later ("lime.app.Future"). Everything here runs on
// the game thread and the engine's loaders complete at once, so a listener
// added to a finished future is called straight away; one added earlier is
// called when complete() or fail() runs. Completing twice is ignored.
#include "core/Dynamic.h"
#include "core/Object.h"

#include <functional>
#include <vector>

class Future : public Object {
    REFLECT_CLASS_DECL(Future)
public:
    using Listener = std::function<void(const Dynamic&)>;

    bool isComplete = false;
    bool isError = false;
    Dynamic value;
    Dynamic error;

    static Ref<Future> withValue(Dynamic value);
    static Ref<Future> withError(Dynamic error);

    void complete(Dynamic value);
    void fail(Dynamic error);
    Future& onComplete(Listener fn);
    Future& onError(Listener fn);

private:
    std::vector<Listener> onComplete_, onError_;
};
