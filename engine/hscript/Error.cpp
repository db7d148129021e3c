/*
 * Puts the line in front of the text given to the base class and keeps the bare message beside it;
 * the constructor that takes a value also sets thrown.
 */
#include "hscript/Error.h"

namespace hscript {

Error::Error(int line, const std::string& message)
    : RuntimeError("hscript:" + std::to_string(line) + ": " + message), line(line), message(message) {}

Error::Error(int line, const std::string& message, Dynamic thrownValue)
    : RuntimeError("hscript:" + std::to_string(line) + ": " + message, std::move(thrownValue)),
      line(line),
      message(message),
      thrown(true) {}

}  // namespace hscript
