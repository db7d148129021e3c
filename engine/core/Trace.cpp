/*
 * Builds trace lines and passes them to a replaceable sink or to standard output, and ends the
 * process on a fatal error after telling a replaceable handler.
 */
#include "core/Trace.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {
// Constructed on the first call, so code that runs during static initialisation can already trace.
TraceSink& sink() {
    static TraceSink s;
    return s;
}
FatalHandler& fatal() {
    static FatalHandler h;
    return h;
}
void emit(const std::string& line) {
    if (auto& s = sink()) {
        s(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}
}  // namespace

std::string_view traceFileName(std::string_view path) noexcept {
    // A compiler cache with a base folder compiles "../source/x.cpp" from the
    // build folder; the name is the same file's.
    while (path.starts_with("../")) path.remove_prefix(3);
    auto slash = path.find_last_of('/');
    auto dot = path.rfind('.');
    // A dot counts only after the last slash: in "lib.v2/Main" the dot at 3 comes before the slash
    // at 6, so nothing is cut.
    if (dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash)) path = path.substr(0, dot);
    return path;
}

void traceAt(std::string_view file, int line, std::string_view message) {
    std::string s;
    // The 16 spare bytes cover the three separator characters and up to 11 for the number.
    s.reserve(file.size() + message.size() + 16);
    s.append(file).append(":").append(std::to_string(line)).append(": ").append(message);
    emit(s);
}

void traceNoPos(std::string_view message) { emit("?? " + std::string(message)); }

TraceSink setTraceSink(TraceSink s) {
    TraceSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setFatalHandler(FatalHandler handler) { fatal() = std::move(handler); }

void fatalError(const std::string& message) {
    std::fflush(stdout);
    if (auto& h = fatal()) {
        // A handler that throws must not keep the process from reaching the exit below.
        try {
            h("Error", message);
        } catch (...) {
        }
    } else {
        std::cerr << "Error: " << message << std::endl;
    }
    std::exit(-1);
}
