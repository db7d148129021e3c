#pragma once
// Trace lines: "<file>:<line>: <message>" on standard output, or "?? <message>"
// when a line has no position. The file is the source path relative to the
// project root without its extension ("source/PlayState"). Code whose traces
// carry a fixed position passes it explicitly with traceAt.
#include "core/Dynamic.h"

#include <functional>
#include <string>
#include <string_view>

void traceAt(std::string_view file, int line, std::string_view message);
void traceNoPos(std::string_view message);

// Redirects trace lines (tests capture them); returns the previous sink. An
// empty sink restores standard output.
using TraceSink = std::function<void(const std::string& line)>;
TraceSink setTraceSink(TraceSink sink);

// "source/PlayState.cpp" -> "source/PlayState" (leading "../" dropped).
std::string_view traceFileName(std::string_view path) noexcept;

namespace detail {
inline void appendText(std::string& out, std::string_view s) { out += s; }
inline void appendText(std::string& out, const char* s) { out += s ? s : "null"; }
inline void appendText(std::string& out, const std::string& s) { out += s; }
inline void appendText(std::string& out, const Dynamic& d) { out += d.toString(); }
template <class T>
void appendText(std::string& out, const T& v) {
    out += Dynamic(v).toString();
}
}  // namespace detail

// Concatenates the text forms of the values, as string concatenation does.
template <class... T>
std::string concatText(const T&... parts) {
    std::string out;
    (detail::appendText(out, parts), ...);
    return out;
}

#define TRACE(...) ::traceAt(::traceFileName(__FILE__), __LINE__, ::concatText(__VA_ARGS__))

// An error that reaches the top level: shows a message box captioned "Error"
// (standard error without a display) and ends the process with exit code -1.
using FatalHandler = std::function<void(const std::string& caption, const std::string& message)>;
void setFatalHandler(FatalHandler handler);
[[noreturn]] void fatalError(const std::string& message);
