// Checks the committed base content against the list in tests/data/content/assets.txt:
// every listed file exists and holds what the game looks up in it.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads the asset files straight from disk, without the game's loaders, and checks that they fit
// together. The list is parsed once into entries, and most tests pick the entries of their own
// kind and split the rest of the line in the format that kind uses. The helpers turn a path into a
// size, a length, a JSON document or a set of frame names, or into a failure result that the tests
// check before going on. Two tests walk the whole assets folder instead of the list. Paths are
// relative, so the tests have to run from the project root.
struct Entry {
    std::string kind;
    std::vector<std::string> args;  // the rest of the line, split at spaces, last field whole
    std::string rest;
    int line = 0;
};

// Carriage returns count as blank too, so files with Windows line ends read the same. A string of
// blanks only gives an empty string.
std::string trim(const std::string& s) {
    size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(" \t\r\n");
    return s.substr(a, b - a + 1);
}

// Keeps empty fields: "a||b" gives "a", "" and "b", and an empty string gives one empty field.
// Callers that don't want them have to skip them.
std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The list is read on the first call and kept for the whole run. If the file can't be opened the
// result is empty and the loops over it check nothing, which is why a test of its own requires the
// main kinds to be present.
const std::vector<Entry>& entries() {
    static std::vector<Entry> list = [] {
        std::vector<Entry> out;
        std::ifstream in("tests/data/content/assets.txt");
        std::string ln;
        int n = 0;
        while (std::getline(in, ln)) {
            // Blank and comment lines are counted as well, so the number matches what an editor
            // shows for the list.
            ++n;
            ln = trim(ln);
            if (ln.empty() || ln[0] == '#') continue;
            Entry e;
            e.line = n;
            size_t sp = ln.find(' ');
            // With no space in the line, sp is npos and substr takes the whole line as the kind.
            e.kind = ln.substr(0, sp);
            e.rest = sp == std::string::npos ? "" : trim(ln.substr(sp + 1));
            out.push_back(e);
        }
        return out;
    }();
    return list;
}

std::vector<Entry> entriesOf(const std::string& kind) {
    std::vector<Entry> out;
    for (const Entry& e : entries())
        if (e.kind == kind) out.push_back(e);
    return out;
}

// A file that can't be opened gives nullopt, while an empty one gives an empty string, so callers
// can tell the two apart. Binary mode keeps the byte offsets used by the PNG and Ogg readers
// exact.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

struct PngSize {
    int w = 0, h = 0;
};

// Looks only at the signature and the header, not at the pixel data. The 24 bytes needed are the 8
// of the signature, 4 of chunk length, 4 of chunk type, then width at offset 16 and height at 20.
std::optional<PngSize> pngSize(const std::string& path) {
    auto data = readFile(path);
    if (!data || data->size() < 24 || data->compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return std::nullopt;
    // PNG stores numbers with the highest byte first: 00 00 02 80 is 2 * 256 + 128 = 640.
    auto be32 = [&](size_t o) {
        const auto* p = reinterpret_cast<const unsigned char*>(data->data() + o);
        return int((uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]);
    };
    return PngSize{be32(16), be32(20)};
}

// Length in seconds of an Ogg Vorbis file: last page's granule over the sample rate.
std::optional<double> oggSeconds(const std::string& path) {
    auto data = readFile(path);
    if (!data || data->compare(0, 4, "OggS") != 0) return std::nullopt;
    size_t id = data->find("\x01vorbis");
    // The last page carries the final granule position, which for Vorbis is the count of samples
    // up to the end. The 14 bytes required after its start cover the 6 before that field and its
    // own 8.
    size_t last = data->rfind("OggS");
    if (id == std::string::npos || last == std::string::npos || last + 14 > data->size()) return std::nullopt;
    auto le = [&](size_t o, int bytes) {
        uint64_t v = 0;
        // Ogg stores the lowest byte first, so the loop goes from the last byte down: 44 AC 00 00
        // becomes 0xAC44, or 44100.
        for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t((*data)[o + i]);
        return v;
    };
    // The rate follows the 7-byte packet marker, 4 bytes of version and 1 of channel count. A
    // granule of 441000 at a rate of 44100 gives 10 seconds.
    uint64_t rate = le(id + 12, 4);
    uint64_t granule = le(last + 6, 8);
    // A zero rate would make the division below meaningless, so it counts as an unreadable file.
    if (rate == 0) return std::nullopt;
    return double(granule) / double(rate);
}

// Channel count in an Ogg Vorbis file's identification header.
std::optional<int> oggChannels(const std::string& path) {
    auto data = readFile(path);
    if (!data || data->compare(0, 4, "OggS") != 0) return std::nullopt;
    size_t id = data->find("\x01vorbis");
    if (id == std::string::npos || id + 12 > data->size()) return std::nullopt;
    // The channel count is one byte, after the 7-byte marker and the 4-byte version; the size test
    // above makes sure that byte exists.
    return int(uint8_t((*data)[id + 11]));
}

// Also false when the text parses but its root is not an object, so after a true result callers
// can go on to look up members.
bool parseJson(const std::string& path, rapidjson::Document& doc) {
    auto text = readFile(path);
    if (!text) return false;
    doc.Parse(text->c_str());
    return !doc.HasParseError() && doc.IsObject();
}

struct AtlasFrames {
    bool ok = false;
    std::vector<std::string> names;
    std::string error;
};

// The first bad frame ends the load with ok still false, so one frame outside the picture fails
// the whole atlas. An atlas without frames fails as well. The error text is meant for the
// assertion message.
AtlasFrames loadAtlas(const std::string& key) {
    AtlasFrames a;
    std::string png = "assets/images/" + key + ".png";
    std::string xml = "assets/images/" + key + ".xml";
    auto size = pngSize(png);
    if (!size) {
        a.error = "missing or bad PNG " + png;
        return a;
    }
    pugi::xml_document doc;
    if (!doc.load_file(xml.c_str())) {
        a.error = "missing or bad XML " + xml;
        return a;
    }
    pugi::xml_node root = doc.child("TextureAtlas");
    for (pugi::xml_node st : root.children("SubTexture")) {
        int x = st.attribute("x").as_int(), y = st.attribute("y").as_int();
        int w = st.attribute("width").as_int(), h = st.attribute("height").as_int();
        // A missing attribute reads as 0 here, so a frame without width or height is refused,
        // while one without x or y is taken to sit at 0. A frame may touch the right or bottom
        // edge exactly.
        if (x < 0 || y < 0 || w <= 0 || h <= 0 || x + w > size->w || y + h > size->h) {
            a.error = std::string("frame outside the sheet: ") + st.attribute("name").as_string();
            return a;
        }
        a.names.push_back(st.attribute("name").as_string());
    }
    a.ok = !a.names.empty();
    if (!a.ok) a.error = "no frames in " + xml;
    return a;
}

// Calling rfind with position 0 can match only at the start of the name. An empty prefix matches
// every frame.
int framesWithPrefix(const AtlasFrames& a, const std::string& prefix) {
    return int(
        std::count_if(a.names.begin(), a.names.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; }));
}

// Song name to folder name, as the game forms it.
std::string songPath(const std::string& name) {
    // Some characters turn into a hyphen, some are dropped and the rest become lower case: "Who's
    // the Best" gives "whos-the-best". Hyphens are not merged, so two spaces in a row give two of
    // them.
    std::string out;
    for (char c : name) {
        if (c == ' ' || std::string("~&\\;:<>#").find(c) != std::string::npos) out += '-';
        else if (std::string(".,'\"%?!").find(c) != std::string::npos) continue;
        else out += char(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// Either file name form is enough: "bf" is found as bf.png or as icon-bf.png.
bool iconExists(const std::string& name) {
    return fs::exists("assets/images/icons/" + name + ".png") ||
           fs::exists("assets/images/icons/icon-" + name + ".png");
}

}  // namespace

TEST(Content, ListIsReadAndCoversEveryKind) {
    std::set<std::string> kinds;
    for (const Entry& e : entries()) kinds.insert(e.kind);
    // These ten kinds must each occur at least once. Without this, an empty or shortened list
    // would let the tests that loop over it pass without checking anything.
    for (const char* k : {"file", "ogg", "png", "grid", "atlas", "icon", "json", "character", "week", "chart"})
        EXPECT_TRUE(kinds.count(k)) << k;
    // No test picks up a misspelt kind, so its line would be skipped silently; here it fails. The
    // last four kinds are allowed but not required. A new kind has to be added here too.
    for (const std::string& k : kinds)
        EXPECT_TRUE(k == "file" || k == "ogg" || k == "png" || k == "grid" || k == "atlas" || k == "icon" ||
                    k == "json" || k == "character" || k == "week" || k == "chart" || k == "packer" ||
                    k == "portrait" || k == "menucharacter" || k == "animate")
            << "unknown kind " << k;
}

TEST(Content, FilesSoundsAndPicturesOpen) {
    for (const Entry& e : entries()) {
        SCOPED_TRACE("assets.txt line " + std::to_string(e.line) + ": " + e.rest);
        if (e.kind == "file") {
            auto d = readFile(e.rest);
            ASSERT_TRUE(d.has_value());
            EXPECT_FALSE(d->empty());
        } else if (e.kind == "ogg") {
            auto len = oggSeconds(e.rest);
            ASSERT_TRUE(len.has_value());
            EXPECT_GT(*len, 0.01);
        } else if (e.kind == "png" || e.kind == "grid") {
            auto f = split(e.rest, ' ');
            // file names may hold spaces: size and grid fields are the trailing tokens
            std::vector<std::string> tail;
            std::string path = e.rest;
            // A grid line may end in columns, rows and a size, a png line in a size alone, so at
            // most want + 1 tokens are taken off the end.
            int want = e.kind == "grid" ? 2 : 0;
            auto isSize = [](const std::string& s) {
                return s.find('x') != std::string::npos && std::isdigit(uint8_t(s[0]));
            };
            // Tokens are taken from the back until one doesn't look like a number or a size. "a
            // b.png 4 2 150x150" leaves the path "a b.png" and the tail 4, 2, 150x150. At least
            // one token stays for the path, and the test for a dot keeps a name such as "2.png"
            // from being taken as a count.
            while (f.size() > 1 && (int(tail.size()) < want + 1) &&
                   (isSize(f.back()) || (e.kind == "grid" && std::isdigit(uint8_t(f.back()[0])) &&
                                         f.back().find('.') == std::string::npos))) {
                tail.insert(tail.begin(), f.back());
                f.pop_back();
            }
            path.clear();
            for (size_t i = 0; i < f.size(); ++i) path += (i ? " " : "") + f[i];
            auto size = pngSize(path);
            ASSERT_TRUE(size.has_value()) << path;
            int cw = size->w, chh = size->h;
            size_t k = 0;
            if (e.kind == "grid") {
                // Columns and rows are required for a grid; only the cell size after them is
                // optional.
                ASSERT_GE(tail.size(), 2u);
                int cols = std::stoi(tail[0]), rows = std::stoi(tail[1]);
                // The picture must divide evenly, or the cells would not line up: 600 pixels in 4
                // columns gives cells 150 wide.
                EXPECT_EQ(size->w % cols, 0);
                EXPECT_EQ(size->h % rows, 0);
                cw = size->w / cols;
                chh = size->h / rows;
                k = 2;
            }
            // The size is compared with one cell for a grid and with the whole picture for a png.
            // Index k steps over the column and row counts.
            if (tail.size() > k) {
                auto wh = split(tail[k], 'x');
                EXPECT_EQ(cw, std::stoi(wh[0]));
                EXPECT_EQ(chh, std::stoi(wh[1]));
            }
        }
    }
}

TEST(Content, SoundsAreOneChannel) {
    // Every track is the same signal on both sides, so one channel halves the decoded size.
    int seen = 0;
    // Walks the folder rather than the list, so a sound that nobody listed is checked as well.
    for (const auto& e : fs::recursive_directory_iterator("assets")) {
        if (!e.is_regular_file() || e.path().extension() != ".ogg") continue;
        ++seen;
        // An unreadable file counts as 0 channels and so fails instead of being passed over.
        EXPECT_EQ(oggChannels(e.path().string()).value_or(0), 1) << e.path();
    }
    // Guards against a walk that finds few or no sounds, which would otherwise pass.
    EXPECT_GT(seen, 100);
}

TEST(Content, AtlasesHoldEveryPrefixTheGameLooksUp) {
    for (const Entry& e : entriesOf("atlas")) {
        // Only the first space separates, so the prefixes may contain spaces: "key a b|c" looks up
        // "a b" and "c" in the atlas "key".
        size_t sp = e.rest.find(' ');
        std::string key = e.rest.substr(0, sp);
        SCOPED_TRACE("atlas " + key);
        AtlasFrames a = loadAtlas(key);
        ASSERT_TRUE(a.ok) << a.error;
        for (const std::string& prefix : split(e.rest.substr(sp + 1), '|'))
            EXPECT_GT(framesWithPrefix(a, prefix), 0) << "no frames for prefix '" << prefix << "'";
    }
}

TEST(Content, PackerSheetsListFramesInsideTheirPicture) {
    for (const Entry& e : entriesOf("packer")) {
        size_t sp = e.rest.find(' ');
        std::string key = e.rest.substr(0, sp);
        SCOPED_TRACE("packer " + key);
        auto size = pngSize("assets/images/" + key + ".png");
        ASSERT_TRUE(size.has_value());
        auto text = readFile("assets/images/" + key + ".txt");
        ASSERT_TRUE(text.has_value());
        int frames = 0;
        for (const std::string& ln : split(*text, '\n')) {
            if (trim(ln).empty()) continue;
            // A frame line has the form "name = x y width height".
            size_t eq = ln.find(" = ");
            ASSERT_NE(eq, std::string::npos) << ln;
            std::istringstream f(ln.substr(eq + 3));
            // The starting values are out of range on purpose: a line with fewer than four numbers
            // leaves the height at 0 and fails the check below.
            int x = -1, y = -1, w = 0, h = 0;
            f >> x >> y >> w >> h;
            EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= size->w && y + h <= size->h) << ln;
            ++frames;
        }
        // The number in the list is a minimum, so a sheet may gain frames without a change to the
        // list.
        EXPECT_GE(frames, std::stoi(e.rest.substr(sp + 1)));
    }
}

// Walks every element of every keyframe of one symbol's layers.
template <typename F>
void forEachElement(const rapidjson::Value& symbol, F&& f) {
    // The callback gets the keyframe along with the element, because the label sits on the
    // keyframe. A keyframe without elements never reaches the callback, so a label on it is not
    // seen.
    for (const auto& layer : symbol["TIMELINE"]["LAYERS"].GetArray())
        for (const auto& frame : layer["Frames"].GetArray())
            for (const auto& el : frame["elements"].GetArray()) f(frame, el);
}

TEST(Content, AnimateAtlasFoldersResolveTheirPiecesSymbolsAndLabels) {
    for (const Entry& e : entriesOf("animate")) {
        size_t sp = e.rest.find(' ');
        std::string key = e.rest.substr(0, sp), label = e.rest.substr(sp + 1);
        std::string dir = "assets/images/" + key + "/";
        SCOPED_TRACE("animate " + key);
        EXPECT_FALSE(fs::exists(dir + "spritemap1.json")) << "newer exports are refused";
        auto size = pngSize(dir + "spritemap.png");
        ASSERT_TRUE(size.has_value());
        rapidjson::Document map, anim;
        ASSERT_TRUE(parseJson(dir + "spritemap.json", map));
        ASSERT_TRUE(parseJson(dir + "Animation.json", anim));
        // Elements refer to pieces of the picture by name, so the names are gathered before the
        // timelines are walked.
        std::set<std::string> pieces;
        for (const auto& s : map["ATLAS"]["SPRITES"].GetArray()) {
            const auto& p = s["SPRITE"];
            pieces.insert(p["name"].GetString());
            EXPECT_LE(p["x"].GetInt() + p["w"].GetInt(), size->w);
            EXPECT_LE(p["y"].GetInt() + p["h"].GetInt(), size->h);
        }
        ASSERT_TRUE(anim.HasMember("ANIMATION") && anim.HasMember("SYMBOL_DICTIONARY"));
        // All symbol names are collected first, since a symbol may use one that comes later in the
        // dictionary.
        std::set<std::string> symbols;
        for (const auto& s : anim["SYMBOL_DICTIONARY"]["Symbols"].GetArray())
            symbols.insert(s["SYMBOL_name"].GetString());
        // The main timeline has to stay at index 0: the walk below compares with all[0] so that
        // only labels on that timeline count, not those inside symbols.
        std::vector<const rapidjson::Value*> all{&anim["ANIMATION"]};
        for (const auto& s : anim["SYMBOL_DICTIONARY"]["Symbols"].GetArray()) all.push_back(&s);
        bool labelled = false;
        for (const rapidjson::Value* sym : all) {
            forEachElement(*sym, [&](const rapidjson::Value& frame, const rapidjson::Value& el) {
                if (sym == all[0] && frame.HasMember("name") && label == frame["name"].GetString()) labelled = true;
                if (el.HasMember("ATLAS_SPRITE_instance")) {
                    EXPECT_TRUE(pieces.count(el["ATLAS_SPRITE_instance"]["name"].GetString()));
                    EXPECT_TRUE(el["ATLAS_SPRITE_instance"].HasMember("Position"));
                } else {
                    // An assertion that fails inside the lambda returns from the lambda only, so
                    // the failure is recorded and the walk goes on with the next element.
                    ASSERT_TRUE(el.HasMember("SYMBOL_Instance"));
                    EXPECT_TRUE(symbols.count(el["SYMBOL_Instance"]["SYMBOL_name"].GetString()));
                    EXPECT_TRUE(el["SYMBOL_Instance"].HasMember("Matrix3D"));
                }
            });
        }
        EXPECT_TRUE(labelled) << "no keyframe labelled " << label;
    }
}

TEST(Content, IconsHoldTwoFacesAndJsonFilesTheirMembers) {
    for (const Entry& e : entriesOf("icon")) {
        SCOPED_TRACE("icon " + e.rest);
        auto size = pngSize("assets/images/icons/icon-" + e.rest + ".png");
        ASSERT_TRUE(size.has_value());
        // Two square faces side by side make the picture twice as wide as it is high, for example
        // 300 by 150.
        EXPECT_EQ(size->w, 2 * size->h);
    }
    for (const Entry& e : entriesOf("json")) {
        size_t sp = e.rest.find(' ');
        std::string path = e.rest.substr(0, sp);
        // The manifests are build output, in this build's folder.
        if (path.rfind("manifest/", 0) == 0) path = std::string(JIVVIN_BINARY_DIR "/") + path;
        SCOPED_TRACE(path);
        rapidjson::Document doc;
        ASSERT_TRUE(parseJson(path, doc));
        // The listed members are only required to exist at the top level; their types and values
        // are not looked at.
        for (const std::string& m : split(e.rest.substr(sp + 1), '|')) EXPECT_TRUE(doc.HasMember(m.c_str())) << m;
    }
}

TEST(Content, CharactersMatchTheirAtlasesAndPlayTheNeededAnimations) {
    for (const Entry& e : entriesOf("character")) {
        SCOPED_TRACE("character " + e.rest);
        rapidjson::Document doc;
        // The required members and array lengths are asserted before the lines below read them, as
        // indexing a missing member of a RapidJSON object is an error in itself.
        ASSERT_TRUE(parseJson("assets/characters/" + e.rest + ".json", doc));
        for (const char* k : {"image", "scale", "position", "camera_position", "healthicon", "sing_duration", "flip_x",
                              "no_antialiasing", "healthbar_colors", "animations"})
            ASSERT_TRUE(doc.HasMember(k)) << k;
        ASSERT_TRUE(doc["position"].IsArray() && doc["position"].Size() >= 2);
        ASSERT_TRUE(doc["camera_position"].IsArray() && doc["camera_position"].Size() >= 2);
        ASSERT_TRUE(doc["healthbar_colors"].IsArray() && doc["healthbar_colors"].Size() >= 3);
        EXPECT_TRUE(iconExists(doc["healthicon"].GetString())) << doc["healthicon"].GetString();
        AtlasFrames a = loadAtlas(doc["image"].GetString());
        ASSERT_TRUE(a.ok) << a.error;
        std::set<std::string> anims;
        int idleFrames = 0, firstDeathFrames = 0;
        for (const auto& an : doc["animations"].GetArray()) {
            std::string game = an["anim"].GetString(), prefix = an["name"].GetString();
            anims.insert(game);
            int n = framesWithPrefix(a, prefix);
            // The animations may come in any order, so these two counts are kept for the checks
            // after the loop.
            if (game == "idle") idleFrames = n;
            if (game == "firstDeath") firstDeathFrames = n;
            EXPECT_GT(n, 0) << game << " has no frames for '" << prefix << "'";
            // a prefix takes every frame name it starts, so it must not start the frames of
            // another animation ("BF NOTE LEFT" would also play "BF NOTE LEFT MISS")
            std::set<std::string> stems;
            // The stem is the frame name without its trailing digits: "BF NOTE LEFT0003" gives "BF
            // NOTE LEFT". If the prefix also caught "BF NOTE LEFT MISS0001", the set would hold
            // two stems and the check would fail.
            for (const std::string& f : a.names)
                if (f.rfind(prefix, 0) == 0) stems.insert(f.substr(0, f.find_last_not_of("0123456789") + 1));
            EXPECT_LE(stems.size(), 1u) << game << " '" << prefix << "' takes the frames of "
                                        << (stems.empty() ? "" : *stems.rbegin());
            if (an.HasMember("indices")) {
                // Indices count from 0 within the frames of this prefix, so with 14 frames the
                // highest allowed is 13.
                for (const auto& i : an["indices"].GetArray()) EXPECT_LT(i.GetInt(), n) << game;
            }
            ASSERT_TRUE(an.HasMember("offsets") && an["offsets"].Size() >= 2) << game;
        }
        // death forms, the speaker and singers each need their own set
        std::vector<std::string> need;
        // The first match decides. A death form is asked only for its three animations and not for
        // singing poses, and a character with neither death, shooting nor dancing animations needs
        // "idle" and the four singing ones.
        if (anims.count("firstDeath")) need = {"firstDeath", "deathLoop", "deathConfirm"};
        else if (anims.count("shoot1")) need = {"shoot1", "shoot2", "shoot3", "shoot4"};
        else if (anims.count("danceLeft"))
            need = {"danceLeft", "danceRight", "singLEFT", "singDOWN", "singUP", "singRIGHT"};
        else need = {"idle", "singLEFT", "singDOWN", "singUP", "singRIGHT"};
        for (const std::string& n : need) EXPECT_TRUE(anims.count(n)) << "missing " << n;
        // the game-over camera starts to follow at frame 12 of the fall
        if (anims.count("firstDeath")) {
            // Frames count from 0, so reaching frame 12 takes at least 13 of them.
            EXPECT_GT(firstDeathFrames, 12);
        }
        // a finished miss pose returns to "idle" at its frame 10
        if (anims.count("singLEFTmiss")) {
            // By the same count frame 10 needs 11 frames. A character with miss poses but no
            // "idle" has 0 here and fails too.
            EXPECT_GT(idleFrames, 10);
        }
        if (e.rest == "bf") {
            for (const char* s :
                 {"singLEFTmiss", "singDOWNmiss", "singUPmiss", "singRIGHTmiss", "hey", "scared", "hurt", "bfCatch"})
                EXPECT_TRUE(anims.count(s)) << "missing " << s;
        }
        // Applies to each listed character whose name starts with "gf", so a new variant has to
        // bring these three animations as well.
        if (e.rest.rfind("gf", 0) == 0) {
            for (const char* s : {"sad", "cheer", "scared"}) EXPECT_TRUE(anims.count(s)) << "missing " << s;
        }
        if (e.rest == "gf" || e.rest == "gf-car") {  // the train and the car blow their hair
            for (const char* s : {"hairBlow", "hairFall"}) EXPECT_TRUE(anims.count(s)) << "missing " << s;
        }
    }
}

TEST(Content, PortraitsAndMenuCharactersNameFramesOfTheirAtlases) {
    for (const Entry& e : entries()) {
        // Both kinds go through the same steps and differ only in their folder and in the members
        // that name the frames.
        if (e.kind != "portrait" && e.kind != "menucharacter") continue;
        bool portrait = e.kind == "portrait";
        std::string dir = portrait ? "dialogue/" : "menucharacters/";
        SCOPED_TRACE(e.kind + " " + e.rest);
        rapidjson::Document doc;
        ASSERT_TRUE(parseJson("assets/images/" + dir + e.rest + ".json", doc));
        ASSERT_TRUE(doc.HasMember("image") && doc.HasMember("position") && doc.HasMember("scale"));
        // The image name is relative to the folder of the kind, not to assets/images.
        AtlasFrames a = loadAtlas(dir + doc["image"].GetString());
        ASSERT_TRUE(a.ok) << a.error;
        std::vector<std::string> prefixes;
        if (portrait) {
            ASSERT_TRUE(doc.HasMember("animations") && doc["animations"].Size() > 0);
            for (const auto& an : doc["animations"].GetArray()) {
                prefixes.push_back(an["idle_name"].GetString());
                prefixes.push_back(an["loop_name"].GetString());
            }
        } else {
            prefixes.push_back(doc["idle_anim"].GetString());
            // The confirm animation may be left out, but if it is named it must have frames.
            if (doc.HasMember("confirm_anim")) prefixes.push_back(doc["confirm_anim"].GetString());
        }
        for (const std::string& p : prefixes) EXPECT_GT(framesWithPrefix(a, p), 0) << p;
    }
}

TEST(Content, WeeksListTheirSongsWithChartsForEachDifficulty) {
    auto listText = readFile("assets/weeks/weekList.txt");
    ASSERT_TRUE(listText.has_value());
    std::set<std::string> listed;
    // Lines are trimmed before they go into the set, so stray blanks or a blank last line don't
    // spoil the lookup.
    for (const std::string& l : split(*listText, '\n'))
        if (!trim(l).empty()) listed.insert(trim(l));
    for (const Entry& e : entriesOf("week")) {
        SCOPED_TRACE("week " + e.rest);
        EXPECT_TRUE(listed.count(e.rest)) << "not in weekList.txt";
        rapidjson::Document doc;
        ASSERT_TRUE(parseJson("assets/weeks/" + e.rest + ".json", doc));
        // Without a difficulties text only the Hard chart is asked for. With "Easy, Normal, Hard"
        // the list is rebuilt from the three trimmed names.
        std::vector<std::string> diffs{"Hard"};
        if (doc.HasMember("difficulties") && doc["difficulties"].IsString() &&
            !trim(doc["difficulties"].GetString()).empty()) {
            diffs.clear();
            for (const std::string& d : split(trim(doc["difficulties"].GetString()), ','))
                if (!trim(d).empty()) diffs.push_back(trim(d));
        }
        for (const auto& c : doc["weekCharacters"].GetArray()) {
            std::string n = c.GetString();
            // An empty name is accepted and skipped; any other needs its own JSON file.
            if (!n.empty()) {
                EXPECT_TRUE(fs::exists("assets/images/menucharacters/" + n + ".json")) << n;
            }
        }
        ASSERT_TRUE(doc["songs"].IsArray() && doc["songs"].Size() > 0);
        for (const auto& s : doc["songs"].GetArray()) {
            // Index 0 of a song row is its display name and index 1 its icon.
            std::string name = s[0].GetString();
            EXPECT_TRUE(iconExists(s[1].GetString())) << s[1].GetString();
            std::string folder = songPath(name);
            for (const std::string& d : diffs) {
                // Hard is the difficulty without a suffix. "Dad Battle" on Easy is looked up as
                // dad-battle/dad-battle-easy.json, on Hard as dad-battle/dad-battle.json.
                std::string suffix = d == "Hard" ? "" : "-" + songPath(d);
                std::string chart = "assets/data/" + folder + "/" + folder + suffix + ".json";
                rapidjson::Document c;
                ASSERT_TRUE(parseJson(chart, c)) << chart;
                ASSERT_TRUE(c.HasMember("song") && c["song"].IsObject()) << chart;
                // The name inside the chart must lead back to the same folder. The folder forms
                // are compared, so a difference in case alone passes.
                EXPECT_EQ(songPath(c["song"]["song"].GetString()), folder) << chart;
            }
        }
    }
}

TEST(Content, ChartsSitOnTheirTempoGridAndFitTheirMusic) {
    for (const Entry& e : entriesOf("chart")) {
        const std::string folder = e.rest;
        auto inst = oggSeconds("assets/songs/" + folder + "/Inst.ogg");
        ASSERT_TRUE(inst.has_value()) << folder;
        int charts = 0;
        for (const auto& de : fs::directory_iterator("assets/data/" + folder)) {
            std::string file = de.path().filename().string();
            // Charts are the JSON files whose name starts with the folder name; others in the
            // folder, such as events.json, are left out.
            if (file.rfind(folder, 0) != 0 || de.path().extension() != ".json") continue;
            ++charts;
            SCOPED_TRACE(de.path().string());
            rapidjson::Document doc;
            ASSERT_TRUE(parseJson(de.path().string(), doc));
            const auto& song = doc["song"];
            ASSERT_TRUE(song.IsObject());
            for (const char* k : {"song", "notes", "bpm", "speed", "player1", "player2", "needsVoices", "events"})
                ASSERT_TRUE(song.HasMember(k)) << k;
            // The voice track is needed only when the chart asks for it, and it may differ from
            // the instrumental by up to half a second.
            if (song["needsVoices"].GetBool()) {
                auto voices = oggSeconds("assets/songs/" + folder + "/Voices.ogg");
                ASSERT_TRUE(voices.has_value());
                EXPECT_NEAR(*voices, *inst, 0.5);
            }
            for (const char* who : {"player1", "player2", "gfVersion"}) {
                // The two players were asserted above, while gfVersion may be absent.
                if (song.HasMember(who)) {
                    EXPECT_TRUE(fs::exists(std::string("assets/characters/") + song[who].GetString() + ".json"))
                        << song[who].GetString();
                }
            }
            if (song.HasMember("stage")) {
                EXPECT_TRUE(fs::exists(std::string("assets/stages/") + song["stage"].GetString() + ".json"));
            }
            double bpm = song["bpm"].GetDouble();
            ASSERT_GT(bpm, 0);
            double start = 0;
            int player = 0, opponent = 0, sustains = 0;
            double lastEnd = 0;
            for (const auto& sec : song["notes"].GetArray()) {
                // The tempo has to change before the step length is worked out, and it stays for
                // the sections after this one.
                if (sec.HasMember("changeBPM") && sec["changeBPM"].GetBool()) bpm = sec["bpm"].GetDouble();
                double beats = sec.HasMember("sectionBeats") ? sec["sectionBeats"].GetDouble() : 4;
                double step = 60000.0 / bpm / 4;
                // The length is rounded to whole steps. At 120 BPM a step is 125 ms, so a section
                // of 4 beats lasts 16 steps or 2000 ms, and one of 3 beats 12 steps or 1500 ms.
                double end = start + std::round(beats * 4) * step;
                // The flag decides whose notes lanes 0 to 3 are: the player's when it is set, the
                // opponent's when not. Lanes 4 to 7 go to the other side, so lane 5 in a section
                // without the flag counts for the player.
                bool must = sec.HasMember("mustHitSection") && sec["mustHitSection"].GetBool();
                for (const auto& n : sec["sectionNotes"].GetArray()) {
                    double t = n[0].GetDouble();
                    int lane = n[1].GetInt();
                    double sus = n[2].GetDouble();
                    EXPECT_GE(t, start - 1);
                    // Both bounds sit 1 ms early to allow for rounded times: a note just before
                    // the end already belongs to the next section.
                    EXPECT_LT(t, end - 1);
                    double steps = (t - start) / step;
                    EXPECT_NEAR(steps, std::round(steps), 0.01) << "note off the grid at " << t;
                    EXPECT_GE(lane, 0);
                    EXPECT_LE(lane, 7);
                    EXPECT_GE(sus, 0);
                    if (sus > 0) ++sustains;
                    ((lane < 4) == must ? player : opponent)++;
                    // The end of a hold counts, not just its start. The maximum is needed because
                    // an early long hold can outlast the last note.
                    lastEnd = std::max(lastEnd, t + sus);
                }
                // Sections follow each other without gaps, so this end is the base for the next
                // section's grid.
                start = end;
            }
            EXPECT_GT(player, 0);
            EXPECT_GT(opponent, 0);
            EXPECT_GT(sustains, 0);
            // Chart times are in milliseconds and the music length in seconds. Notes must end
            // within the music, while the sections may run over by up to half a second.
            EXPECT_LE(lastEnd / 1000.0, *inst) << "notes run past the music";
            EXPECT_LE(start / 1000.0, *inst + 0.5) << "sections run past the music";
        }
        // Counted after the loop, so a folder with too few matching files fails even if each chart
        // in it is good.
        EXPECT_GE(charts, 3) << folder << ": expected one chart per difficulty";
    }
}

TEST(Content, CommittedContentStaysSmall) {
    uintmax_t total = 0;
    for (const auto& e : fs::recursive_directory_iterator("assets"))
        if (e.is_regular_file()) total += e.file_size();
    // The limit is 40 MiB, or 41943040 bytes, for all files under assets together, listed or not.
    EXPECT_LT(total, uintmax_t(40) * 1024 * 1024);
}
