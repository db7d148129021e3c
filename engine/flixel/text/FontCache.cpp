#include "flixel/text/FontCache.h"

#include "core/Trace.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <memory>

namespace fonts {

namespace {

struct Library {
    FT_Library lib = nullptr;
    std::map<std::string, FT_Face> faces;  // null: could not be opened
    std::map<std::string, std::string> names;
    Library() {
        if (FT_Init_FreeType(&lib) != 0) lib = nullptr;
    }
    ~Library() {
        for (auto& [path, face] : faces)
            if (face) FT_Done_Face(face);
        if (lib) FT_Done_FreeType(lib);
    }
};

Library& library() {
    static Library l;
    return l;
}

FT_Face openFace(const std::string& path) {
    Library& l = library();
    auto it = l.faces.find(path);
    if (it != l.faces.end()) return it->second;
    FT_Face face = nullptr;
    if (!l.lib || path.empty() || FT_New_Face(l.lib, path.c_str(), 0, &face) != 0) face = nullptr;
    l.faces[path] = face;
    return face;
}

FT_Face prepared(const Style& s) {
    FT_Face face = openFace(s.fontFile);
    if (!face) return nullptr;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(std::clamp(s.size, 1, 2000)));
    FT_Matrix slant{0x10000, s.italic ? static_cast<FT_Fixed>(0.2 * 0x10000) : 0, 0, 0x10000};
    FT_Set_Transform(face, &slant, nullptr);
    return face;
}

// Advance of one glyph in pixels (26.6 -> double).
double advanceOf(FT_Face face, char32_t cp, bool bold) {
    if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT) != 0) return 0;
    if (bold) FT_GlyphSlot_Embolden(face->glyph);
    return face->glyph->advance.x / 64.0;
}

double kerningOf(FT_Face face, char32_t prev, char32_t cp) {
    if (!prev || !FT_HAS_KERNING(face)) return 0;
    FT_Vector k;
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, prev), FT_Get_Char_Index(face, cp), FT_KERNING_DEFAULT, &k) != 0)
        return 0;
    return k.x / 64.0;
}

struct Measurer {
    FT_Face face;
    bool bold;
    double space;
    std::map<char32_t, double> cache;
    double adv(char32_t cp) {
        auto it = cache.find(cp);
        if (it != cache.end()) return it->second;
        return cache[cp] = advanceOf(face, cp, bold);
    }
    // Width of text[from, to) starting at line position `start`.
    double run(const std::u32string& t, size_t from, size_t to, double start) {
        double x = start;
        char32_t prev = 0;
        for (size_t i = from; i < to; ++i) {
            char32_t cp = t[i];
            if (cp == '\t') {
                double stop = space * 4;
                x = stop > 0 ? (std::floor(x / stop + 1e-9) + 1) * stop : x;
                prev = 0;
                continue;
            }
            x += kerningOf(face, prev, cp) + adv(cp);
            prev = cp;
        }
        return x - start;
    }
};

bool fileOpens(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return static_cast<bool>(f);
}

}  // namespace

void registerFont(const std::string& name, const std::string& path) { library().names[name] = path; }

const std::string& defaultFont() {
    static const std::string path = [] {
        for (const char* p : {"assets/fonts/grumb.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if (fileOpens(p)) return std::string(p);
        return std::string();
    }();
    return path;
}

std::string resolve(const std::string& font) {
    if (font.empty()) return defaultFont();
    auto& names = library().names;
    auto it = names.find(font);
    std::string path = it != names.end() ? it->second : font;
    if (openFace(path)) return path;
    static std::map<std::string, bool> reported;
    if (!reported[font]) {
        reported[font] = true;
        TRACE("Font not found: ", font, ", using the default font");
    }
    return defaultFont();
}

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (n < 0 || i + static_cast<size_t>(n) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = n == 0 ? c : c & (0x3F >> n);
        bool ok = true;
        for (int k = 1; k <= n; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 2) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        i += ok ? static_cast<size_t>(n) + 1 : 1;
    }
    return out;
}

Layout layout(const Style& style, const std::u32string& text, double wrapWidth) {
    Layout out;
    FT_Face face = prepared(style);
    if (!face) {
        out.lines.push_back({});
        return out;
    }
    out.ascent = static_cast<int>(face->size->metrics.ascender >> 6);
    out.lineHeight = static_cast<int>((face->size->metrics.ascender - face->size->metrics.descender) >> 6);
    Measurer m{face, style.bold, 0, {}};
    m.space = m.adv(' ');

    size_t start = 0;
    while (true) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        std::u32string para = text.substr(start, end - start);
        if (!para.empty() && para.back() == U'\r') para.pop_back();
        if (wrapWidth <= 0) {
            out.lines.push_back({para, m.run(para, 0, para.size(), 0)});
        } else {
            // Greedy wrap: words (with their leading blanks) while they fit.
            size_t lineStart = 0;
            while (true) {
                size_t pos = lineStart, lastFit = lineStart;
                bool any = false;
                while (pos < para.size()) {
                    size_t wordEnd = pos;
                    while (wordEnd < para.size() && para[wordEnd] == U' ') ++wordEnd;
                    while (wordEnd < para.size() && para[wordEnd] != U' ') ++wordEnd;
                    double w = m.run(para, lineStart, wordEnd, 0);
                    if (w > wrapWidth + 1e-6 && any) break;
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
                if (!any) lastFit = para.size();
                std::u32string piece = para.substr(lineStart, lastFit - lineStart);
                while (!piece.empty() && piece.back() == U' ') piece.pop_back();
                out.lines.push_back({piece, m.run(piece, 0, piece.size(), 0)});
                lineStart = lastFit;
                while (lineStart < para.size() && para[lineStart] == U' ') ++lineStart;
                if (lineStart >= para.size()) break;
            }
        }
        if (end >= text.size()) break;
        start = end + 1;
    }
    for (const auto& l : out.lines) out.textWidth = std::max(out.textWidth, l.width);
    return out;
}

void rasterLine(const Style& style, const Line& line, double x, int baselineY, std::vector<float>& mask, int w, int h) {
    FT_Face face = prepared(style);
    if (!face) return;
    Measurer m{face, style.bold, 0, {}};
    m.space = m.adv(' ');
    double pen = x;
    char32_t prev = 0;
    for (char32_t cp : line.text) {
        if (cp == '\t') {
            double stop = m.space * 4;
            double rel = pen - x;
            pen = x + (stop > 0 ? (std::floor(rel / stop + 1e-9) + 1) * stop : rel);
            prev = 0;
            continue;
        }
        pen += kerningOf(face, prev, cp);
        prev = cp;
        // The fractional pen position shifts the outline before rendering.
        double whole = std::floor(pen);
        FT_Vector shift{static_cast<FT_Pos>((pen - whole) * 64), 0};
        FT_Matrix slant{0x10000, style.italic ? static_cast<FT_Fixed>(0.2 * 0x10000) : 0, 0, 0x10000};
        FT_Set_Transform(face, &slant, &shift);
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
        if (style.bold) FT_GlyphSlot_Embolden(face->glyph);
        double advance = face->glyph->advance.x / 64.0;
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            int gx = static_cast<int>(whole) + face->glyph->bitmap_left;
            int gy = baselineY - face->glyph->bitmap_top;
            for (unsigned row = 0; row < bm.rows; ++row) {
                int yy = gy + static_cast<int>(row);
                if (yy < 0 || yy >= h) continue;
                const unsigned char* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
                for (unsigned col = 0; col < bm.width; ++col) {
                    int xx = gx + static_cast<int>(col);
                    if (xx < 0 || xx >= w) continue;
                    float v = src[col] / 255.0f;
                    float& d = mask[static_cast<size_t>(yy) * w + xx];
                    d = std::max(d, v);
                }
            }
        }
        pen += advance;
    }
    FT_Matrix slant{0x10000, style.italic ? static_cast<FT_Fixed>(0.2 * 0x10000) : 0, 0, 0x10000};
    FT_Set_Transform(face, &slant, nullptr);
}

}  // namespace fonts
