/*
 * Keeps the text in a heap Rep that carries its own count, with a null pointer standing for empty
 * text. Each Rep comes from make with a count of one; a copy adds one, a move hands the pointer
 * over, and release drops one and deletes the Rep at zero. Reads of the text go through str(), so
 * they need no null test of their own. The Conv specialisation lets by-name reads and writes treat
 * such a member as a String.
 */
#pragma once
// An immutable string held by one pointer (8 bytes against std::string's 32):
// copies share one counted copy of the text, the empty string holds nothing.
// For members that many objects carry and rarely change. Reads as a
// std::string; assigning replaces the shared text, never edits it. The count
// is not atomic: a string and its copies stay on one thread.
#include "core/Convert.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

class SharedString {
public:
    SharedString() noexcept = default;
    SharedString(std::string_view s) : rep_(make(s)) {}
    SharedString(const std::string& s) : rep_(make(s)) {}
    // A null pointer becomes the empty string; building a string_view straight from it would be
    // undefined.
    SharedString(const char* s) : rep_(make(s ? std::string_view(s) : std::string_view())) {}
    SharedString(const SharedString& o) noexcept : rep_(o.rep_) {
        if (rep_) ++rep_->refs;
    }
    SharedString(SharedString&& o) noexcept : rep_(std::exchange(o.rep_, nullptr)) {}
    ~SharedString() { release(); }
    SharedString& operator=(const SharedString& o) noexcept {
        // The new Rep is counted before the old one is released. In a self-assignment with one
        // holder the count goes 1, 2, 1; releasing first would delete the text about to be kept.
        Rep* keep = o.rep_;
        if (keep) ++keep->refs;
        release();
        rep_ = keep;
        return *this;
    }
    SharedString& operator=(SharedString&& o) noexcept {
        // Without this test a self-move would release the Rep and then take back null, losing the
        // text.
        if (this != &o) {
            release();
            rep_ = std::exchange(o.rep_, nullptr);
        }
        return *this;
    }

    // The reference lasts only while some SharedString still holds this Rep, so don't keep it
    // across an assignment to the last holder.
    const std::string& str() const noexcept { return rep_ ? rep_->text : empty_(); }
    operator const std::string&() const noexcept { return str(); }
    operator std::string_view() const noexcept { return str(); }
    // The pointer test is enough because make never creates a Rep for empty text.
    bool empty() const noexcept { return !rep_; }
    size_t size() const noexcept { return str().size(); }
    const char* c_str() const noexcept { return str().c_str(); }

    friend bool operator==(const SharedString& a, const SharedString& b) noexcept {
        // Copies of one string, or two empty ones, match by pointer; equal texts built separately
        // have different Reps and need the comparison.
        return a.rep_ == b.rep_ || a.str() == b.str();
    }
    friend bool operator==(const SharedString& a, std::string_view b) noexcept { return a.str() == b; }
    friend bool operator==(const SharedString& a, const std::string& b) noexcept { return a.str() == b; }
    friend bool operator==(const SharedString& a, const char* b) noexcept { return a.str() == b; }
    friend std::string operator+(const std::string& a, const SharedString& b) { return a + b.str(); }
    friend std::string operator+(std::string&& a, const SharedString& b) { return std::move(a) + b.str(); }
    friend std::string operator+(const char* a, const SharedString& b) { return a + b.str(); }
    friend std::string operator+(const SharedString& a, const std::string& b) { return a.str() + b; }
    friend std::string operator+(const SharedString& a, const char* b) { return a.str() + b; }
    friend std::ostream& operator<<(std::ostream& out, const SharedString& s) { return out << s.str(); }

private:
    struct Rep {
        int32_t refs = 1;
        std::string text;
    };
    static Rep* make(std::string_view s) { return s.empty() ? nullptr : new Rep{1, std::string(s)}; }
    static const std::string& empty_() noexcept;
    void release() noexcept {
        if (rep_ && --rep_->refs == 0) delete rep_;
        rep_ = nullptr;
    }
    Rep* rep_ = nullptr;
};

template <>
struct Conv<SharedString> {
    static SharedString from(const Dynamic& d) { return SharedString(d.asString()); }
    static Dynamic to(const SharedString& v) { return Dynamic(v.str()); }
};
