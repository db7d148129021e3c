/*
 * Supplies the one empty string that SharedStrings without text refer to.
 */
#include "core/SharedString.h"

const std::string& SharedString::empty_() noexcept {
    static const std::string none;
    return none;
}
