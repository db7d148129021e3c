/*
 * Holds a result that settles once, as a value or an error, and tells listeners about it.
 * Listeners added earlier are queued and run by complete or fail; those added later run at once if
 * they match the outcome and are dropped if not. The reflected methods wrap script functions as
 * such listeners.
 */
#include "lime/app/Future.h"

#include "core/Reflect.h"

REFLECT_CLASS(Future, Object, "lime.app.Future") {
    c.readOnly("isComplete", &Future::isComplete);
    c.readOnly("isError", &Future::isError);
    c.readOnly("value", &Future::value);
    c.readOnly("error", &Future::error);
    c.method("onComplete", [](Future& f, const Dynamic& fn) {
        f.onComplete([fn](const Dynamic& v) {
            if (fn.isFunction()) fn({v});
        });
        // Returning the same future lets a script chain onComplete and onError.
        return Ref<Future>(&f);
    });
    c.method("onError", [](Future& f, const Dynamic& fn) {
        f.onError([fn](const Dynamic& v) {
            if (fn.isFunction()) fn({v});
        });
        return Ref<Future>(&f);
    });
    c.staticMethod("withValue", [](const Dynamic& v) { return Future::withValue(v); });
    c.staticMethod("withError", [](const Dynamic& e) { return Future::withError(e); });
}

Ref<Future> Future::withValue(Dynamic value) {
    auto f = make<Future>();
    f->complete(std::move(value));
    return f;
}

Ref<Future> Future::withError(Dynamic error) {
    auto f = make<Future>();
    f->fail(std::move(error));
    return f;
}

void Future::complete(Dynamic v) {
    // The first outcome wins; later calls to complete or fail do nothing.
    if (isComplete || isError) return;
    isComplete = true;
    value = std::move(v);
    // State and value are set and the queue is moved out before the calls, so a listener that
    // registers another gets it run immediately and leaves this loop's list alone.
    auto listeners = std::move(onComplete_);
    onComplete_.clear();
    onError_.clear();
    for (auto& l : listeners) l(value);
}

void Future::fail(Dynamic e) {
    if (isComplete || isError) return;
    isError = true;
    error = std::move(e);
    auto listeners = std::move(onError_);
    onComplete_.clear();
    onError_.clear();
    for (auto& l : listeners) l(error);
}

Future& Future::onComplete(Listener fn) {
    if (!fn) return *this;
    if (isComplete) fn(value);
    else if (!isError) onComplete_.push_back(std::move(fn));
    return *this;
}

Future& Future::onError(Listener fn) {
    if (!fn) return *this;
    if (isError) fn(error);
    else if (!isComplete) onError_.push_back(std::move(fn));
    return *this;
}
