/*
 * Exercises CoolUtil helpers on small inputs built in memory, each case table pairing an input
 * with its exact result. The colour cases paint a bitmap, wrap it in a sprite and compare packed
 * ARGB values. The link and precache tests swap the trace sink first and must put the old one
 * back, since the replacement would otherwise outlive them.
 */
#include "CoolUtil.h"

#include "core/Trace.h"
#include "flixel/FlxSprite.h"
#include "openfl/display/BitmapData.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Px {
    int x, y;
    uint32_t argb;
};

// Pixels are painted over the fill before loading. A positive frameW loads the bitmap as a sheet
// of frames, otherwise it is one picture.
Ref<FlxSprite> spriteOf(int w, int h, uint32_t fill, const std::vector<Px>& pixels, int frameW = 0, int frameH = 0) {
    auto bmp = make<openfl::BitmapData>(w, h, true, fill);
    for (const Px& p : pixels) bmp->setPixel32(p.x, p.y, p.argb);
    auto s = make<FlxSprite>();
    if (frameW > 0) s->loadGraphic(Dynamic(bmp), true, frameW, frameH);
    else s->loadGraphic(Dynamic(bmp));
    return s;
}

TEST(CoolUtilScreen, DominantColor) {
    struct Case {
        const char* name;
        Ref<FlxSprite> sprite;
        uint32_t expected;
    };
    // In the last case the 4x2 sheet holds five green and three blue pixels, but its first 2x2
    // frame has three blue to one green, so blue must win.
    const Case cases[] = {
        {"fully transparent gives opaque black", spriteOf(4, 4, 0, {}), 0xFF000000u},
        {"black never wins over a single red pixel", spriteOf(4, 4, 0xFF000000u, {{1, 1, 0xFFFF0000u}}), 0xFFFF0000u},
        {"the most frequent colour", spriteOf(4, 4, 0xFF00FF00u, {{0, 0, 0xFF0000FFu}, {3, 3, 0xFF0000FFu}}),
         0xFF00FF00u},
        {"alpha is part of the colour", spriteOf(3, 1, 0x8000FF00u, {{0, 0, 0xFF00FF00u}}), 0x8000FF00u},
        {"only the first frame's area counts",
         spriteOf(4, 2, 0xFF00FF00u, {{0, 0, 0xFF0000FFu}, {0, 1, 0xFF0000FFu}, {1, 0, 0xFF0000FFu}}, 2, 2),
         0xFF0000FFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(static_cast<uint32_t>(CoolUtil::dominantColor(c.sprite)), c.expected);
    }
}

TEST(CoolUtilScreen, BrowserLinks) {
    struct Case {
        std::string site;
        std::optional<std::string> link;
    };
    // Line feed, carriage return, NUL and tab each refuse the link. The NUL case passes its
    // length, as a plain literal would end at "a".
    const Case cases[] = {
        {"example.com/page", "http://example.com/page"}, {"https://example.com", "https://example.com"},
        {"http://example.com", "http://example.com"},    {"HTTPS://example.com", "http://HTTPS://example.com"},
        {"example.com\n--flag", std::nullopt},           {"example.com\rx", std::nullopt},
        {std::string("a\0b", 3), std::nullopt},          {"tab\there", std::nullopt},
    };
    std::vector<std::string> lines;
    TraceSink old = setTraceSink([&](const std::string& l) { lines.push_back(l); });
    for (const Case& c : cases) EXPECT_EQ(CoolUtil::browserLink(c.site), c.link) << c.site;
    setTraceSink(old);
    EXPECT_EQ(lines.size(), 4u);  // one line per refused link
}

TEST(CoolUtilScreen, PrecachingAMissingSoundIsHarmless) {
    // Nothing is asserted here: the test passes if both calls return normally, and the empty sink
    // swallows their messages.
    TraceSink old = setTraceSink([](const std::string&) {});
    CoolUtil::precacheSound("no-such-sound");
    CoolUtil::precacheMusic("no-such-music");
    setTraceSink(old);
}

}  // namespace
