#pragma once
// "openfl.net.FileFilter": one entry of an open dialog's type list. The
// extension is "json", "*.json" or several joined by ";" ("*.png;*.jpg").
#include "core/Dynamic.h"

#include <string>
#include <vector>

class FileFilter : public Object {
    REFLECT_CLASS_DECL(FileFilter)
public:
    explicit FileFilter(std::string description = "", std::string extension = "", Dynamic macType = Dynamic())
        : description(std::move(description)), extension(std::move(extension)), macType(std::move(macType)) {}

    std::string description;
    std::string extension;
    Dynamic macType;

    // The extensions without "*." ("json", "png", ...).
    std::vector<std::string> extensions() const;
};
