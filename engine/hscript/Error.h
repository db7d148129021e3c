#pragma once
// Errors of the expression interpreter: syntax errors from the parser and
// run-time errors from the interpreter. The text is "hscript:<line>: <message>".
// A value thrown by a script's `throw` travels in `value`.
#include "core/ClassInfo.h"

#include <string>

namespace hscript {

class Error : public RuntimeError {
public:
    Error(int line, const std::string& message);
    Error(int line, const std::string& message, Dynamic thrown);
    int line;
    // The message without its position.
    std::string message;
    // True for a value raised by `throw` (held in `value`).
    bool thrown = false;
};

}  // namespace hscript
