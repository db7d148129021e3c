/*
 * Registers the dialog filter and splits its extension text into bare extensions.
 */
#include "openfl/net/FileFilter.h"

#include "core/Reflect.h"

#include <sstream>

REFLECT_CLASS(FileFilter, Object, "openfl.net.FileFilter") {
    c.field("description", &FileFilter::description);
    c.field("extension", &FileFilter::extension);
    c.field("macType", &FileFilter::macType);
    c.ctor<std::string, std::string, Dynamic>({"", "", nullptr});
}

// " *.png ; .jpg;;json" gives png, jpg and json: blanks around a part are trimmed, then one
// leading "*." or "." is cut, and parts left empty are skipped.
std::vector<std::string> FileFilter::extensions() const {
    std::vector<std::string> out;
    std::stringstream ss(extension);
    std::string part;
    while (std::getline(ss, part, ';')) {
        size_t b = part.find_first_not_of(" \t");
        if (b == std::string::npos) continue;
        part = part.substr(b);
        part.erase(part.find_last_not_of(" \t") + 1);
        if (part.starts_with("*.")) part.erase(0, 2);
        else if (part.starts_with(".")) part.erase(0, 1);
        if (!part.empty()) out.push_back(part);
    }
    return out;
}
