/*
 * Keeps a sprite's animations by name and puts the current one's frames on the sprite. The various
 * add methods turn prefixes, numbers or names into frame indices and pass them to add, which
 * filters them and stores the animation. play makes one animation current, and update then drives
 * it. That animation reports back through frameChanged and animationFinished, which ignore any
 * animation but the current one, update the sprite and run the user callbacks. Frames must be
 * loaded on the sprite before animations are added, because indices are checked at that point.
 */
#include "flixel/animation/FlxAnimationController.h"

#include "core/Reflect.h"
#include "flixel/FlxSprite.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <unordered_map>

REFLECT_CLASS(FlxAnimationController, Object, "flixel.animation.FlxAnimationController") {
    c.field("curAnim", &FlxAnimationController::curAnim);
    c.field("finishCallback", &FlxAnimationController::finishCallback);
    c.field("callback", &FlxAnimationController::callback);
    c.computed("name", &FlxAnimationController::get_name, &FlxAnimationController::set_name);
    c.computed("finished", &FlxAnimationController::get_finished, &FlxAnimationController::set_finished);
    c.computed("paused", &FlxAnimationController::get_paused, &FlxAnimationController::set_paused);
    c.computed("frameIndex", &FlxAnimationController::get_frameIndex, &FlxAnimationController::set_frameIndex);
    c.computed("frameName", &FlxAnimationController::get_frameName, &FlxAnimationController::set_frameName);
    c.getter("numFrames", &FlxAnimationController::get_numFrames);
    c.method("add", &FlxAnimationController::add, {30, true, false, false});
    c.method("addByPrefix", &FlxAnimationController::addByPrefix, {30, true, false, false});
    c.method("addByIndices", &FlxAnimationController::addByIndices, {"", 30, true, false, false});
    c.method("addByStringIndices", &FlxAnimationController::addByStringIndices, {"", 30, true, false, false});
    c.method("addByNames", &FlxAnimationController::addByNames, {30, true, false, false});
    c.method("play", &FlxAnimationController::play, {false, false, 0});
    c.method("pause", &FlxAnimationController::pause);
    c.method("resume", &FlxAnimationController::resume);
    c.method("stop", &FlxAnimationController::stop);
    c.method("finish", &FlxAnimationController::finish);
    c.method("reset", &FlxAnimationController::reset);
    c.method("getByName", &FlxAnimationController::getByName);
    c.method("exists", &FlxAnimationController::exists);
    c.method("remove", &FlxAnimationController::remove);
    c.method("getNameList", &FlxAnimationController::getNameList);
    c.method("getNumAnimations", &FlxAnimationController::getNumAnimations);
    c.method("destroyAnimations", &FlxAnimationController::destroyAnimations);
}

void FlxAnimationController::add(const std::string& name, Array<int> frames, double fps, bool looped, bool flipX,
                                 bool flipY) {
    // Indices outside the sprite's frames are dropped: with 4 frames, 0, 3, 4, -1 becomes 0, 3.
    // Order and repeats are kept.
    std::vector<int> list;
    int n = sprite ? sprite->get_numFrames() : 0;
    if (frames)
        for (int f : frames->items)
            if (f >= 0 && f < n) list.push_back(f);
    // Returning here leaves an existing animation of the same name untouched.
    if (list.empty()) return;
    // This reference keeps the replaced animation alive after the map lets go of it, so it can be
    // compared with curAnim and destroyed below.
    auto old = _animations->get(name);
    auto shared = FlxAnimation::sharedFrames(list);
    auto anim = make<FlxAnimation>(this, name, shared, fps, looped, flipX, flipY);
    // The constructor only stores the list; this call also marks it as shared, without which a
    // script's change would reach every animation using it.
    anim->shareFrames(std::move(shared));
    _animations->set(name, anim);
    // Replacing the current animation leaves none current, so nothing advances until play is
    // called again, even under the same name.
    if (old && curAnim == old) curAnim = nullptr;
    if (old) old->destroy();
}

namespace {
// The integer right after the prefix (leading digits only); -1 when none.
long numberAfter(const std::string& s, size_t from, size_t endCut) {
    if (from >= s.size()) return -1;
    // Leaves the postfix out of the search, so digits in it are not taken for the frame number.
    // The inner min keeps the end from falling before `from`.
    size_t end = s.size() - std::min(s.size() - from, endCut);
    // Skips any non-digits first: for "walk left0012" and the prefix "walk", the result is 12.
    size_t i = from;
    while (i < end && !std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i >= end) return -1;
    long v = 0;
    while (i < end && std::isdigit(static_cast<unsigned char>(s[i]))) {
        v = v * 10 + (s[i] - '0');
        if (v > 1000000000) break;
        ++i;
    }
    return v;
}
}  // namespace

Array<int> FlxAnimationController::framesByPrefix(const std::string& prefix, const std::string& postfix) const {
    auto out = newArray<int>();
    if (!sprite || !sprite->frames) return out;
    std::vector<std::pair<long, int>> found;
    const auto& frames = sprite->frames->frames->items;
    // Most names differ from the prefix in their first letter: that test alone skips them.
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        const auto& f = frames[static_cast<size_t>(i)];
        if (!f || f->name.size() < prefix.size()) continue;
        if (!prefix.empty() && f->name[0] != prefix[0]) continue;
        if (f->name.compare(0, prefix.size(), prefix) != 0) continue;
        // The length test stops prefix and postfix from sharing characters: "ab" does not match
        // prefix "ab" with postfix "b".
        if (!postfix.empty() && (f->name.size() < prefix.size() + postfix.size() ||
                                 f->name.compare(f->name.size() - postfix.size(), postfix.size(), postfix) != 0))
            continue;
        found.emplace_back(numberAfter(f->name, prefix.size(), postfix.size()), i);
    }
    auto byNumber = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Numbers 10, 2 and none come out as none (-1), 2, 10. The sort must be stable so that frames
    // with equal numbers keep the sprite's order; a list already in order skips it.
    if (!std::is_sorted(found.begin(), found.end(), byNumber)) std::stable_sort(found.begin(), found.end(), byNumber);
    out->items.reserve(found.size());
    for (auto& [num, idx] : found) out->push(idx);
    return out;
}

void FlxAnimationController::addByPrefix(const std::string& name, const std::string& prefix, double fps, bool looped,
                                         bool flipX, bool flipY) {
    auto list = framesByPrefix(prefix);
    // The filter in add would also reject an empty list; either way an older animation of this
    // name survives.
    if (list->empty()) return;
    add(name, list, fps, looped, flipX, flipY);
}

void FlxAnimationController::addByIndices(const std::string& name, const std::string& prefix, Array<int> indices,
                                          const std::string& postfix, double fps, bool looped, bool flipX, bool flipY) {
    if (!sprite || !sprite->frames || !indices) return;
    // Number -> frame index for the frames named prefix + digits + postfix.
    std::unordered_map<long, int> byNumber;
    const auto& frames = sprite->frames->frames->items;
    for (int i = 0; i < static_cast<int>(frames.size()); ++i) {
        const auto& f = frames[static_cast<size_t>(i)];
        // Besides rejecting short names, this keeps the length passed to substr below from
        // wrapping under zero.
        if (!f || f->name.size() < prefix.size() + postfix.size()) continue;
        if (f->name.compare(0, prefix.size(), prefix) != 0) continue;
        if (f->name.compare(f->name.size() - postfix.size(), postfix.size(), postfix) != 0) continue;
        std::string mid = f->name.substr(prefix.size(), f->name.size() - prefix.size() - postfix.size());
        // Stricter than addByPrefix: everything between prefix and postfix must be digits, so "run
        // fast03" does not match the prefix "run".
        if (mid.empty() ||
            !std::all_of(mid.begin(), mid.end(), [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)); }))
            continue;
        // Base 10 makes leading zeros harmless: "0010" is ten.
        long v = std::strtol(mid.c_str(), nullptr, 10);
        // emplace keeps the first entry, so when "run3" and "run03" both exist, the earlier frame
        // wins.
        byNumber.emplace(v, i);
    }
    auto list = newArray<int>();
    // The caller's order and repeats decide the result, and numbers without a frame are skipped:
    // 3, 3, 9 with frames 0 to 5 gives frame 3 twice.
    for (int idx : indices->items) {
        auto it = byNumber.find(idx);
        if (it != byNumber.end()) list->push(it->second);
    }
    if (list->empty()) return;
    add(name, list, fps, looped, flipX, flipY);
}

void FlxAnimationController::addByStringIndices(const std::string& name, const std::string& prefix,
                                                Array<std::string> indices, const std::string& postfix, double fps,
                                                bool looped, bool flipX, bool flipY) {
    if (!sprite || !sprite->frames || !indices) return;
    auto list = newArray<int>();
    for (const auto& s : indices->items) {
        // Looks up the exact joined name, so unlike addByIndices the zeros count: "3" does not
        // find "run03".
        auto f = sprite->frames->getByName(prefix + s + postfix);
        if (f) list->push(sprite->frames->frames->indexOf(f));
    }
    if (list->empty()) return;
    add(name, list, fps, looped, flipX, flipY);
}

void FlxAnimationController::addByNames(const std::string& name, Array<std::string> names, double fps, bool looped,
                                        bool flipX, bool flipY) {
    if (!sprite || !sprite->frames || !names) return;
    auto list = newArray<int>();
    for (const auto& s : names->items) {
        auto f = sprite->frames->getByName(s);
        // Names that are not found are left out and the rest keep the order given.
        if (f) list->push(sprite->frames->frames->indexOf(f));
    }
    if (list->empty()) return;
    add(name, list, fps, looped, flipX, flipY);
}

void FlxAnimationController::play(const std::string& name, bool force, bool reversed, int frame) {
    auto anim = _animations->get(name);
    if (!anim) return;
    if (curAnim && curAnim != anim) curAnim->stop();
    // Must come before anim->play, because frameChanged ignores an animation that is not current
    // and the first frame would go unreported.
    curAnim = anim;
    anim->play(force, reversed, frame);
    // An unforced play of an unfinished animation returns without reporting a frame, so its frame
    // is put on the sprite here, in case another was set meanwhile.
    if (anim->get_numFrames() > 0) set_frameIndex(anim->get_frameIndex());
}

void FlxAnimationController::pause() {
    if (curAnim) curAnim->pause();
}
void FlxAnimationController::resume() {
    if (curAnim) curAnim->resume();
}
void FlxAnimationController::stop() {
    if (curAnim) curAnim->stop();
}
void FlxAnimationController::finish() {
    if (curAnim) curAnim->finish();
}
void FlxAnimationController::reset() {
    if (curAnim) curAnim->reset();
}

void FlxAnimationController::set_finished(bool v) {
    // Writing false does nothing; a finished animation is started again through play.
    if (v) finish();
}
void FlxAnimationController::set_paused(bool v) {
    if (!curAnim) return;
    if (v) curAnim->pause();
    else curAnim->resume();
}

void FlxAnimationController::remove(const std::string& name) {
    auto anim = _animations->get(name);
    if (!anim) return;
    _animations->remove(name);
    if (curAnim == anim) curAnim = nullptr;
    // The local reference keeps the animation alive to this point. destroy clears its parent
    // pointer, so a holder elsewhere can no longer reach this controller through it.
    anim->destroy();
}

Array<std::string> FlxAnimationController::getNameList() const { return newArray<std::string>(_animations->keys()); }

void FlxAnimationController::destroyAnimations() {
    for (auto& [n, a] : *_animations)
        if (a) a->destroy();
    _animations->clear();
    curAnim = nullptr;
}

int FlxAnimationController::get_frameIndex() const {
    // Gives -1 while the sprite shows no frame, whatever index was stored last.
    if (!sprite || !sprite->frames || !sprite->frame) return -1;
    return frameIndex_;
}

void FlxAnimationController::set_frameIndex(int i) {
    if (!sprite || !sprite->frames) return;
    int n = sprite->get_numFrames();
    if (n == 0) return;
    // Out-of-range indices are pulled in: with 10 frames, 12 shows frame 9 and -1 shows frame 0.
    // This path runs no user callback.
    i = std::clamp(i, 0, n - 1);
    frameIndex_ = i;
    sprite->set_frame(sprite->frames->getByIndex(i));
}

std::string FlxAnimationController::get_frameName() const { return sprite && sprite->frame ? sprite->frame->name : ""; }

void FlxAnimationController::set_frameName(const std::string& n) {
    if (!sprite || !sprite->frames) return;
    auto f = sprite->frames->getByName(n);
    // An unknown name leaves the shown frame as it is.
    if (f) set_frameIndex(sprite->frames->frames->indexOf(f));
}

int FlxAnimationController::get_numFrames() const { return curAnim ? curAnim->get_numFrames() : 0; }

void FlxAnimationController::frameChanged(FlxAnimation& anim) {
    if (&anim != curAnim.get() || !sprite) return;
    int idx = anim.get_frameIndex();
    // The sprite is updated before the callback runs, so the callback sees the new frame.
    set_frameIndex(idx);
    if (!callback) return;
    // Calls a copy, because the callback may replace or clear the member while it is running.
    auto cb = callback;
    cb(anim.name, anim.curFrame, idx);
}

// FlxAnimation calls this from update alone, so stop and finish end an animation without running
// finishCallback.
void FlxAnimationController::animationFinished(FlxAnimation& anim) {
    if (&anim != curAnim.get()) return;
    if (!finishCallback) return;
    auto done = finishCallback;  // the callback may replace or clear itself
    done(anim.name);
}

void FlxAnimationController::update(double elapsed) {
    if (curAnim) curAnim->update(elapsed);
}

void FlxAnimationController::destroy() {
    destroyAnimations();
    finishCallback = nullptr;
    callback = nullptr;
    // With the sprite gone, later frame changes and add calls return early.
    sprite = nullptr;
}
