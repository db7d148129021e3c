#pragma once
// Fonts for text rendering: FreeType faces opened once per file, fonts
// registered by name, and the layout and rasterising of a text block.
//
// Layout rules (pixels): the line height is the face's ascender minus its
// descender at the size; a line's width is the sum of its glyph advances
// (with kerning where the face has it); a tab advances to the next multiple
// of four space widths from the line's start. With a wrap width, lines break
// at spaces (a word longer than the line breaks between characters); "\n"
// always breaks. Bold and italic are synthesised (emboldened outlines, a
// slant of 0.2).
#include <cstdint>
#include <string>
#include <vector>

namespace fonts {

// A registered name ("Pixel Arial 11 Bold") to a font file.
void registerFont(const std::string& name, const std::string& path);
bool isRegistered(const std::string& name);
// The file a font setting names: a registered name, else the path itself when
// the file opens, else the default font (with a trace line). Empty when no
// font at all can be opened.
std::string resolve(const std::string& fontOrName);
// The engine's default font: "assets/fonts/grumb.ttf", else (when it is
// missing or FreeType cannot load it, with a trace line) the installed
// DejaVu Sans Bold, else DejaVu Sans. Chosen once.
const std::string& defaultFont();
// One of the files defaultFont chooses from.
bool isDefaultCandidate(const std::string& path);
// The first of the files that FreeType loads; each one passed over is traced.
std::string firstUsableFont(const std::vector<std::string>& candidates);

struct Line {
    std::u32string text;
    double width = 0;
};

struct Layout {
    std::vector<Line> lines;
    double textWidth = 0;  // widest line
    int lineHeight = 0;
    int ascent = 0;
    int textHeight() const { return lineHeight * static_cast<int>(lines.size()); }
};

struct Style {
    std::string fontFile;
    int size = 8;
    bool bold = false;
    bool italic = false;
};

std::u32string decodeUtf8(const std::string& s);
std::string encodeUtf8(const std::u32string& s);
// Lays the text out; wrapWidth <= 0 means no wrapping.
Layout layout(const Style& style, const std::u32string& text, double wrapWidth);
// Adds the coverage (0..1) of one line, its pen starting at (x, baselineY), into
// a w x h mask (max of overlapping glyphs).
void rasterLine(const Style& style, const Line& line, double x, int baselineY, std::vector<float>& mask, int w, int h);

}  // namespace fonts
