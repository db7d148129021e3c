#pragma once
// Regular expressions over PCRE2 ("EReg").
//
//  EReg(pattern, options)   options: i (ignore case), g (global), m (multi-
//                           line), s (dot matches newlines), u (accepted;
//                           patterns always work on UTF-8 text, and invalid
//                           UTF-8 simply does not match). A bad pattern raises
//                           RuntimeError "Invalid regular expression ...".
//  match(s), matchSub(s, pos, len)  search and remember the match; matchSub
//                           searches from byte pos over len bytes (-1: to the
//                           end), so repeated searches can start where the
//                           previous match ended.
//  matched(n)               group n of the last match (0 = whole match); no
//                           value for a group that did not take part;
//                           RuntimeError for n out of range or no match.
//  matchedLeft/Right/Pos    text before / after the match, its byte position
//                           and length.
//  replace(s, by)           first match, or every match with g; "$0".."$9" in
//                           `by` insert groups, "$$" a dollar sign.
//  split(s)                 at the first match, or at every match with g.
//  map(s, f)                like replace with f's result for each match.
// An empty match advances by one character, so global operations end. Runaway
// backtracking stops at PCRE2's match limit and counts as no match.
#include "core/Array.h"
#include "core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_8;

class EReg : public Object {
    REFLECT_CLASS_DECL(EReg)
public:
    EReg(const std::string& pattern, const std::string& options = "");
    ~EReg() override;

    bool match(std::string_view s);
    bool matchSub(std::string_view s, int pos, int len = -1);
    std::optional<std::string> matched(int n) const;
    std::string matchedLeft() const;
    std::string matchedRight() const;
    struct Pos {
        int pos, len;
    };
    Pos matchedPos() const;

    std::string replace(std::string_view s, std::string_view by);
    Array<std::string> split(std::string_view s);
    std::string map(std::string_view s, const std::function<std::string(EReg&)>& f);

    static std::string escape(std::string_view s);

    bool global() const noexcept { return global_; }

private:
    // Searches subject_ from byte start up to end; fills groups_.
    bool search(size_t start, size_t end);
    void requireMatch() const;
    std::string expand(std::string_view by) const;
    template <class F>
    std::string eachMatch(std::string_view s, F&& piece);

    pcre2_real_code_8* code_ = nullptr;
    bool global_ = false;
    std::string subject_;
    std::vector<size_t> groups_;  // start, end pairs; SIZE_MAX when unset
    bool hasMatch_ = false;
};
