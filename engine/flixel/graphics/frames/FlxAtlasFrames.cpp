/*
 * Turns an image plus a text description into a named set of frames. Both readers take the same
 * path: resolve the graphic, decide whether the description is text or a path, get the text, then
 * clamp each entry and hand it to addAtlasFrame. The image is resolved first, so no description is
 * read without one. File and image access goes through two replaceable static functions, and
 * scripts pass an extra check before either reader runs.
 */
#include "flixel/graphics/frames/FlxAtlasFrames.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxG.h"
#include "flixel/system/frontEnds/BitmapFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "openfl/utils/Assets.h"
#include "sys/FileSystem.h"
#include "sys/io/File.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
bool sparrowText(std::string_view description);
bool packerText(std::string_view description);
std::string diskPath(const std::string& path);

// Scripts' rule (core/ScriptReach.h): the image as for graphics, and a
// description that is not text names a packed asset or a content file.
template <bool (*IsText)(std::string_view)>
void checkScriptAtlas(const std::string& what, Object*, const Args& a) {
    BitmapFrontEnd::checkScriptGraphic(what, a[0]);
    if (!a[1].isString()) return;
    const std::string& description = a[1].str();
    // Text and packed assets need no disk check. An empty description passes too, because
    // descriptionText later turns it into a failed read.
    if (description.empty() || IsText(description) || openfl::Assets::exists(description)) return;
    ScriptReach::requireContentFile(what, diskPath(description));
}
}  // namespace

REFLECT_CLASS(FlxAtlasFrames, FlxFramesCollection, "flixel.graphics.frames.FlxAtlasFrames") {
    c.staticMethod("fromSparrow", [](const Dynamic& source, const Dynamic& description) {
        return FlxAtlasFrames::fromSparrow(source, description.asString());
    });
    c.scriptCheck("fromSparrow", &checkScriptAtlas<sparrowText>);
    c.staticMethod("fromSpriteSheetPacker", [](const Dynamic& source, const Dynamic& description) {
        return FlxAtlasFrames::fromSpriteSheetPacker(source, description.asString());
    });
    c.scriptCheck("fromSpriteSheetPacker", &checkScriptAtlas<packerText>);
    c.method("framesWithPrefix", &FlxAtlasFrames::framesWithPrefix);
}

namespace {

// "library:path" names a file of a library; a drive letter does not count.
std::string diskPath(const std::string& path) {
    // "C:/a.xml" has its colon at index 1 and is returned whole, so a library name of one letter
    // would be read as a drive.
    if (path.size() > 1 && path[1] == ':') return path;
    return std::string(FileSystem::withoutLibrary(path));
}

std::string_view trimStart(std::string_view s) {
    // A UTF-8 byte order mark is not whitespace to isspace, so it is dropped first; otherwise it
    // would hide the leading "<" from sparrowText. The cast below matters because isspace is
    // undefined for negative char values.
    if (s.starts_with("\xEF\xBB\xBF")) s.remove_prefix(3);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    return s;
}

// Whether a description is the text itself rather than a path.
bool sparrowText(std::string_view description) { return trimStart(description).starts_with("<"); }
bool packerText(std::string_view description) {
    return description.find('=') != std::string_view::npos || description.find('\n') != std::string_view::npos;
}

std::optional<std::string> descriptionText(const std::string& description, bool isText) {
    if (isText) return description;
    if (description.empty()) return std::nullopt;
    // Calling an empty std::function throws, so an unset loader is reported as an unreadable
    // description instead.
    return FlxAtlasFrames::textLoader ? FlxAtlasFrames::textLoader(description) : std::nullopt;
}

// Atlas numbers kept within the texture limits before anything converts them.
double position(double v) { return std::clamp(v, 0.0, double(openfl::BitmapData::MAX_SIZE)); }
double size(double v) { return std::clamp(v, 0.0, double(openfl::BitmapData::MAX_SIZE)); }
// Unlike positions and sizes, a trim offset may be negative, so the range runs both ways.
double offset(double v) {
    return std::clamp(v, -double(openfl::BitmapData::MAX_SIZE), double(openfl::BitmapData::MAX_SIZE));
}
// A number attribute; `fallback` when missing or not a finite number.
double attr(const pugi::xml_node& node, const char* name, double fallback = 0) {
    // The fallback passed to as_double covers only a missing attribute. Text such as "nan" still
    // parses to a non-finite value, which the next line replaces.
    double v = node.attribute(name).as_double(fallback);
    return std::isfinite(v) ? v : fallback;
}

// Strict number: the whole field must read as one.
bool readNumber(std::string_view s, double& out) {
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    std::string text(s);
    if (text.empty()) return false;
    char* end = nullptr;
    out = std::strtod(text.c_str(), &end);
    // "12px" stops at "p" and fails, and "1e999" overflows to infinity and fails as well.
    return end && *end == '\0' && std::isfinite(out);
}

}  // namespace

std::function<std::optional<std::string>(const std::string&)> FlxAtlasFrames::textLoader =
    [](const std::string& path) -> std::optional<std::string> {
    // Packed assets win over a disk file of the same path.
    if (openfl::Assets::exists(path)) return openfl::Assets::getText(path);
    // A path named after a library prefix stays inside the folder it is read in.
    std::string file = diskPath(path);
    // Equal sizes mean diskPath removed no prefix, and such a path is used without the check. Only
    // the remainder after a removed prefix is tested.
    const char* why = file.size() == path.size() ? nullptr : FileSystem::unsafePathReason(file);
    if (why) {
        TRACE("Refusing atlas description path \"", path, "\" (", why, ")");
        return std::nullopt;
    }
    return File::tryGetContent(file);
};

std::function<Ref<FlxGraphic>(const std::string&)> FlxAtlasFrames::graphicLoader =
    [](const std::string& path) -> Ref<FlxGraphic> {
    return FlxG::bitmap ? FlxG::bitmap->add(Dynamic(path)) : nullptr;
};

// Tries the source as a graphic, then as a bitmap, then as a path. A graphic is used as it is. A
// bitmap goes through the cache when there is one, else it gets a graphic of its own with an empty
// key.
Ref<FlxGraphic> FlxAtlasFrames::resolveGraphic(const Dynamic& source) {
    if (auto* g = source.as<FlxGraphic>()) return Ref<FlxGraphic>(g);
    if (auto* b = source.as<openfl::BitmapData>())
        return FlxG::bitmap ? FlxG::bitmap->add(source) : make<FlxGraphic>("", Ref<openfl::BitmapData>(b));
    if (source.isString() && !source.str().empty() && graphicLoader) return graphicLoader(source.str());
    return nullptr;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSparrow(const Dynamic& source, const std::string& description,
                                                Description kind) {
    Ref<FlxGraphic> graphic = resolveGraphic(source);
    if (!graphic) {
        TRACE("Atlas has no image: ", source.toString());
        return nullptr;
    }
    // Only Guess looks at the content. With Text the string is parsed even if it resembles a path,
    // so textLoader is not called.
    bool isText = kind == Description::Guess ? sparrowText(description) : kind == Description::Text;
    auto text = descriptionText(description, isText);
    if (!text) {
        TRACE("Could not read atlas description ", description);
        return nullptr;
    }
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text->data(), text->size());
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!parsed || !root) {
        TRACE("Could not read Sparrow atlas ", isText ? std::string("text") : description, ": ",
              parsed ? "no TextureAtlas" : parsed.description());
        return nullptr;
    }
    auto atlas = make<FlxAtlasFrames>(graphic);
    for (pugi::xml_node tex : root.children("SubTexture")) {
        double w = tex.attribute("width").as_double(), h = tex.attribute("height").as_double();
        // The negated comparisons also catch NaN, which would pass a plain "w < 0" test. A missing
        // size reads as 0 and is kept as an empty area.
        if (!(w >= 0) || !(h >= 0)) {
            TRACE("Skipping atlas frame with a negative size: ", tex.attribute("name").value());
            continue;
        }
        double x = position(attr(tex, "x")), y = position(attr(tex, "y"));
        w = size(w), h = size(h);
        bool rotated = std::string_view(tex.attribute("rotated").value()) == "true";
        // The presence of frameX alone marks an entry as trimmed; without it the other frame
        // attributes are ignored.
        bool trimmed = static_cast<bool>(tex.attribute("frameX"));
        // A rotated area stored as 30 x 50 comes from an upright picture 50 wide and 30 high, so
        // the sides swap.
        double sourceW = rotated ? h : w, sourceH = rotated ? w : h;
        double offX = 0, offY = 0;
        if (trimmed) {
            // A frameX of -4 means the area starts 4 pixels into the picture, giving an offset of
            // 4.
            offX = offset(-attr(tex, "frameX"));
            offY = offset(-attr(tex, "frameY"));
            // A trimmed entry without frameWidth falls back to the upright area size worked out
            // above.
            sourceW = size(attr(tex, "frameWidth", sourceW));
            sourceH = size(attr(tex, "frameHeight", sourceH));
        }
        atlas->addAtlasFrame(x, y, w, h, sourceW, sourceH, offX, offY, tex.attribute("name").value(),
                             rotated ? FlxFrameAngle::ANGLE_NEG_90 : FlxFrameAngle::ANGLE_0,
                             tex.attribute("flipX").as_bool(), tex.attribute("flipY").as_bool());
    }
    return atlas;
}

Ref<FlxAtlasFrames> FlxAtlasFrames::fromSpriteSheetPacker(const Dynamic& source, const std::string& description,
                                                          Description kind) {
    Ref<FlxGraphic> graphic = resolveGraphic(source);
    if (!graphic) {
        TRACE("Atlas has no image: ", source.toString());
        return nullptr;
    }
    bool isText = kind == Description::Guess ? packerText(description) : kind == Description::Text;
    auto text = descriptionText(description, isText);
    if (!text) {
        TRACE("Could not read atlas description ", description);
        return nullptr;
    }
    auto atlas = make<FlxAtlasFrames>(graphic);
    std::istringstream lines(*text);
    std::string line;
    int lineNo = 0;
    while (std::getline(lines, line)) {
        ++lineNo;
        // getline splits at the line feed only, so text with CRLF endings leaves a carriage return
        // to remove.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (trimStart(line).empty()) continue;
        // The spaces belong to the separator: "idle_0 = 0 0 32 48" gives the name "idle_0" and
        // four numbers. A line without it yields no numbers and is skipped below.
        size_t eq = line.find(" = ");
        std::string name = eq == std::string::npos ? "" : line.substr(0, eq);
        std::istringstream fields(eq == std::string::npos ? "" : line.substr(eq + 3));
        std::string part;
        std::vector<double> v;
        double n;
        bool bad = false;
        while (!bad && fields >> part) {
            if (readNumber(part, n)) v.push_back(n);
            else bad = true;
        }
        // Exactly four numbers are needed. A negative size rejects the line, while a negative
        // position is kept and clamped to 0.
        if (bad || v.size() != 4 || v[2] < 0 || v[3] < 0) {
            TRACE("Skipping packer atlas line ", lineNo, ": ", line);
            continue;
        }
        double w = size(v[2]), h = size(v[3]);
        atlas->addAtlasFrame(position(v[0]), position(v[1]), w, h, w, h, 0, 0, name);
    }
    return atlas;
}

// The match is on the plain start of the name, so "run" also selects "running0", and an empty
// prefix selects every frame.
Array<Ref<FlxFrame>> FlxAtlasFrames::framesWithPrefix(const std::string& prefix) const {
    return frames->filter([&](const Ref<FlxFrame>& f) { return f->name.starts_with(prefix); });
}
