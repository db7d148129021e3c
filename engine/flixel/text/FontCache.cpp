/*
 * Turns font files and text into positioned lines and glyph coverage. A font setting is resolved
 * to a path, the path to a cached FreeType face, and the face with a size and style to a record
 * holding its measurements and glyph images. layout() and rasterLine() both work from that record,
 * so drawn text advances exactly as it was measured. A face is shared by all its sizes and styles,
 * so size, slant and shift must be selected again before FreeType is asked for anything. The
 * caches are plain statics without locks and keep their entries until the program ends.
 */
#include "flixel/text/FontCache.h"

#include "core/Trace.h"
#include "core/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <tuple>

namespace fonts {

namespace {

// Owns the FreeType handle and the opened faces. When FreeType cannot start, lib stays null and
// openFace() returns null for every path.
struct Library {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;  // null: could not be opened
    std::map<std::string, std::string> names;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        // Faces go first, because FT_Done_FreeType destroys the library they belong to.
        for (auto& [path, face] : faces)
            if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

Library& library() {
    static Library l;
    return l;
}

// Failures are cached as null too, so a missing file costs one attempt, and a file that appears
// later under the same path is not picked up.
FT_Face openFace(const std::string& path) {
    Library& l = library();
    auto it = l.faces.find(path);
    if (it != l.faces.end()) return it->second;
    FT_Face face = nullptr;
    std::error_code ec;
    bool regular = !path.empty() && std::filesystem::is_regular_file(path, ec);  // a FIFO would block FreeType
    if (!l.lib || !regular || FT_New_Face(l.lib, path.c_str(), 0, &face) != 0) face = nullptr;
    l.faces[path] = face;
    return face;
}

// With 4 steps a glyph is rendered at shifts of 0, 0.25, 0.5 and 0.75 pixel.
constexpr int kSubSteps = 4;  // glyph images per pixel of pen position

// One rendered glyph: left is the offset from the pen's pixel to the first column, top the rows
// from the baseline up to the first row. The pixels are w x h coverage bytes without row padding.
struct Glyph {
    int left = 0, top = 0, w = 0, h = 0;
    std::vector<uint8_t> pixels;
};

// One face at one size and style, with its measured and rendered glyphs.
struct Sized {
    // Borrowed from Library, and shared with the other sizes and styles of the same file.
    FT_Face face = nullptr;
    int size = 8;
    bool bold = false, italic = false;
    int ascent = 0, lineHeight = 0;
    double space = 0;
    std::map<char32_t, double> advances;
    std::map<std::pair<char32_t, char32_t>, double> kerning;
    std::map<std::pair<char32_t, int>, Glyph> glyphs;

    // Slant moves a point right by 0.2 of its height, so 10 px above the baseline becomes 2 px to
    // the right. The shift is in 1/64 pixel: subStep 1 gives 16, a quarter pixel.
    void select(int subStep = 0) const {
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
        FT_Matrix slant{0x10000, italic ? static_cast<FT_Fixed>(0.2 * 0x10000) : 0, 0, 0x10000};
        FT_Vector shift{static_cast<FT_Pos>(subStep * 64 / kSubSteps), 0};
        FT_Set_Transform(face, &slant, &shift);
    }
    // Advance in pixels, cached per character. Emboldening comes before the reading because it
    // widens the advance. A character that fails to load is cached with advance 0.
    double adv(char32_t cp) {
        auto it = advances.find(cp);
        if (it != advances.end()) return it->second;
        select();
        double a = 0;
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) == 0) {
            if (bold) FT_GlyphSlot_Embolden(face->glyph);
            a = face->glyph->advance.x / 64.0;
        }
        return advances[cp] = a;
    }
    // A prev of 0 means there is no left neighbour, at a line's start or after a tab, and gives no
    // kerning.
    double kern(char32_t prev, char32_t cp) {
        if (!prev || !FT_HAS_KERNING(face)) return 0;
        auto key = std::make_pair(prev, cp);
        auto it = kerning.find(key);
        if (it != kerning.end()) return it->second;
        select();
        FT_Vector k{0, 0};
        double v = 0;
        if (FT_Get_Kerning(face, FT_Get_Char_Index(face, prev), FT_Get_Char_Index(face, cp), FT_KERNING_DEFAULT, &k) ==
            0)
            v = k.x / 64.0;
        return kerning[key] = v;
    }
    // The returned reference stays valid while other glyphs are added, since map entries do not
    // move. A glyph that cannot be loaded or rendered is cached empty and draws nothing.
    const Glyph& glyph(char32_t cp, int subStep) {
        auto key = std::make_pair(cp, subStep);
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return it->second;
        Glyph g;
        select(subStep);
        // Embedded bitmaps are refused so that an outline is loaded, which the slant, the shift
        // and the emboldening need.
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0) {
            if (bold) FT_GlyphSlot_Embolden(face->glyph);
            if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
                const FT_Bitmap& bm = face->glyph->bitmap;
                g.left = face->glyph->bitmap_left;
                g.top = face->glyph->bitmap_top;
                g.w = static_cast<int>(bm.width);
                g.h = static_cast<int>(bm.rows);
                g.pixels.resize(static_cast<size_t>(g.w) * g.h);
                // Copied row by row because FreeType's pitch, the bytes from one row to the next,
                // may exceed the width.
                for (int row = 0; row < g.h; ++row)
                    for (int col = 0; col < g.w; ++col)
                        g.pixels[static_cast<size_t>(row) * g.w + col] =
                            bm.buffer[static_cast<ptrdiff_t>(row) * bm.pitch + col];
            }
        }
        // Takes the sub-pixel shift off the shared face again.
        select();
        return glyphs[key] = std::move(g);
    }
    // Width of text[from, to) starting at line position `start`.
    double run(const std::u32string& t, size_t from, size_t to, double start) {
        // x counts from the line's start, not from `from`, because tab stops are measured from
        // there.
        double x = start;
        char32_t prev = 0;
        for (size_t i = from; i < to; ++i) {
            char32_t cp = t[i];
            if (cp == '\t') {
                x = nextTab(x);
                prev = 0;
                continue;
            }
            x += kern(prev, cp) + adv(cp);
            prev = cp;
        }
        return x - start;
    }
    // With a space of 3 px the stops are 12 px apart: 0 goes to 12, 12 to 24 and 13 to 24. The
    // 1e-9 makes a pen rounded to just below a stop count as being on it. A space without width
    // leaves x unchanged.
    double nextTab(double x) const {
        double stop = space * 4;
        return stop > 0 ? (std::floor(x / stop + 1e-9) + 1) * stop : x;
    }
};

// Finds or builds the record for a style; null when the font file cannot be opened. The pointer
// stays valid because each record is held by its own unique_ptr.
Sized* sized(const Style& s) {
    FT_Face face = openFace(s.fontFile);
    if (!face) return nullptr;
    static std::map<std::tuple<FT_Face, int, bool, bool>, std::unique_ptr<Sized>> cache;
    // A size of 0 or less becomes 1, and the clamped size is the cache key.
    int size = std::clamp(s.size, 1, 2000);
    auto& slot = cache[{face, size, s.bold, s.italic}];
    if (!slot) {
        slot = std::make_unique<Sized>();
        slot->face = face;
        slot->size = size;
        slot->bold = s.bold;
        slot->italic = s.italic;
        // The metrics below belong to whatever size the shared face was last set to, so this must
        // come first.
        slot->select();
        slot->ascent = static_cast<int>(face->size->metrics.ascender >> 6);
        // The descender is negative below the baseline, so subtracting it adds: 768 - (-192) =
        // 960, and 960 >> 6 is 15 pixels.
        slot->lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
        slot->space = slot->adv(' ');
    }
    return slot.get();
}

}  // namespace

// Registering a name again replaces its path. The file is not opened or checked here.
void registerFont(const std::string& name, const std::string& path) { library().names[name] = path; }

bool isRegistered(const std::string& name) { return library().names.count(name) > 0; }

// The trace names the next candidate, so it is written only while one follows. The result is empty
// when none loads.
std::string firstUsableFont(const std::vector<std::string>& candidates) {
    for (size_t i = 0; i < candidates.size(); ++i) {
        if (openFace(candidates[i])) return candidates[i];
        if (i + 1 < candidates.size())
            TRACE("Font ", candidates[i], " could not be loaded; using ", candidates[i + 1], " instead");
    }
    return std::string();
}

namespace {
// In order of preference; the first path is relative to the working directory.
const std::vector<std::string>& defaultCandidates() {
    static const std::vector<std::string> files = {"assets/fonts/grumb.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                                   "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
    return files;
}
}  // namespace

const std::string& defaultFont() {
    static const std::string path = firstUsableFont(defaultCandidates());
    return path;
}

// Compares the path text exactly, and does not tell which candidate was chosen.
bool isDefaultCandidate(const std::string& path) {
    const auto& files = defaultCandidates();
    return std::find(files.begin(), files.end(), path) != files.end();
}

// A registered name wins over a file of the same spelling. A name whose file does not open also
// ends at the default font.
std::string resolve(const std::string& font) {
    if (font.empty()) return defaultFont();
    auto& names = library().names;
    auto it = names.find(font);
    std::string path = it != names.end() ? it->second : font;
    if (openFace(path)) return path;
    static std::map<std::string, bool> reported;
    // Text is laid out often, so each failing setting is traced once.
    if (!reported[font]) {
        reported[font] = true;
        TRACE("Font not found: ", font, ", using the default font");
    }
    return defaultFont();
}

std::string encodeUtf8(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) appendUtf8(out, c);
    return out;
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes the lead byte announces, or -1 for a byte that
        // cannot start a sequence.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // Keeps the lead byte's payload bits. For C3 A9, n is 1, C3 & 1F is 3, and (3 << 6) | 29
        // gives E9.
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // After a broken sequence only one byte is skipped, so E2 41 42 gives U+FFFD, then A and
        // B.
        i += ok ? static_cast<size_t>(n) + 1 : 1;
    }
    return out;
}

// The result has at least one line, even for empty text or an unusable font; in the latter case
// all metrics are 0.
Layout layout(const Style& style, const std::u32string& text, double wrapWidth) {
    Layout out;
    Sized* f = sized(style);
    if (!f) {
        out.lines.push_back({});
        return out;
    }
    out.ascent = f->ascent;
    out.lineHeight = f->lineHeight;
    Sized& m = *f;

    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string para = text.substr(start, end - start);
        // Drops the carriage return of a "\r\n" line end.
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (wrapWidth <= 0) {
            out.lines.push_back({para, m.run(para, 0, para.size(), 0)});
        } else {
            // Greedy wrap: words (with their leading blanks) while they fit.
            size_t lineStart = 0;
            while (true) {
                size_t pos = lineStart, lastFit = lineStart;
                bool any = false;
                // Each pass measures the whole line again, so kerning and tabs count. With 5 px
                // characters and a width of 25, "aa bb cc" fits "aa bb" at 25, fails at 40, and
                // leaves "cc" for the next line.
                while (pos < para.size()) {
                    size_t wordEnd = pos;
                    while (wordEnd < para.size() && para[wordEnd] == U' ') ++wordEnd;
                    while (wordEnd < para.size() && para[wordEnd] != U' ') ++wordEnd;
                    double w = m.run(para, lineStart, wordEnd, 0);
                    if (w > wrapWidth + 1e-6 && any) break;
                    // The cut takes at least one character, however narrow the box, or the outer
                    // loop would never advance. With 5 px characters and a width of 12, "abcdefg"
                    // becomes "ab", "cd", "ef" and "g".
                    if (w > wrapWidth + 1e-6) {
                        // One word wider than the line: break between characters.
                        size_t cut = lineStart + 1;
                        while (cut < wordEnd && m.run(para, lineStart, cut + 1, 0) <= wrapWidth + 1e-6) ++cut;
                        lastFit = cut;
                        any = true;
                        break;
                    }
                    lastFit = wordEnd;
                    any = true;
                    pos = wordEnd;
                }
                // Reached with any still false only for an empty paragraph, which still adds its
                // blank line.
                if (!any) lastFit = para.size();
                std::u32string piece = para.substr(lineStart, lastFit - lineStart);
                while (!piece.empty() && piece.back() == U' ') piece.pop_back();
                // Measured after the trailing blanks are removed, so they do not widen the line.
                out.lines.push_back({piece, m.run(piece, 0, piece.size(), 0)});
                lineStart = lastFit;
                while (lineStart < para.size() && para[lineStart] == U' ') ++lineStart;
                // Blanks at the end of a paragraph therefore add no extra line.
                if (lineStart >= para.size()) break;
            }
        }
        // Text ending in "\n" passes here once more and gets a final empty line.
        if (end >= text.size()) break;
        start = end + 1;
    }
    for (const auto& l : out.lines) out.textWidth = std::max(out.textWidth, l.width);
    return out;
}

// The mask must already hold w x h values. The pen has to take the same steps as run(), or the
// drawn text would not match its measured width.
void rasterLine(const Style& style, const Line& line, double x, int baselineY, std::vector<float>& mask, int w, int h) {
    Sized* f = sized(style);
    if (!f) return;
    double pen = x;
    char32_t prev = 0;
    for (char32_t cp : line.text) {
        if (cp == '\t') {
            pen = x + f->nextTab(pen - x);
            prev = 0;
            continue;
        }
        pen += f->kern(prev, cp);
        prev = cp;
        double whole = std::floor(pen);
        // A pen at 10.6 gives pixel 10 and step 2, drawn at 10.5. The min catches a pen a hair
        // below 0, where floor gives -1 and the difference can round to a full 1.0.
        int sub = std::min(kSubSteps - 1, static_cast<int>((pen - whole) * kSubSteps));
        const Glyph& g = f->glyph(cp, sub);
        int gx = static_cast<int>(whole) + g.left;
        int gy = baselineY - g.top;
        for (int row = 0; row < g.h; ++row) {
            int yy = gy + row;
            if (yy < 0 || yy >= h) continue;
            const uint8_t* src = g.pixels.data() + static_cast<size_t>(row) * g.w;
            float* dst = mask.data() + static_cast<size_t>(yy) * w;
            for (int col = 0; col < g.w; ++col) {
                int xx = gx + col;
                if (xx < 0 || xx >= w || !src[col]) continue;
                // Taking the larger value keeps overlapping glyphs from exceeding full coverage.
                dst[xx] = std::max(dst[xx], src[col] / 255.0f);
            }
        }
        pen += f->adv(cp);
    }
}

}  // namespace fonts
