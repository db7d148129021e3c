// Framing of the shipped songs: with the camera on a singer (at the zoom the
// song plays at), that singer is wholly on the screen, and so is the top of the
// girlfriend's head whenever the camera aims at her. Singers also leave room
// around them: neither fills more than 85% of the screen's height.
//
// With JIVVIN_FRAMING_PICTURES set, each aim is also drawn to
// build/framing-<song>-<aim>.png for review.
#include "PlayStageFixture.h"

#include "platform/Window.h"
#include "render/GLRenderer.h"

#include "flixel/FlxCamera.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

struct Box {
    double left, top, right, bottom;
};

// Where a sprite's frame lands on the screen of a camera centred on `aim`
// with the given zoom (the engine's draw rule: position less offset, scaled
// about the origin, scrolled by its scroll factor, zoomed about the centre).
Box onScreen(const FlxSprite& s, double aimX, double aimY, double zoom) {
    double fw = s.frameWidth, fh = s.frameHeight;
    double left = s.x - s.offset->x + s.origin->x * (1 - s.scale->x);
    double top = s.y - s.offset->y + s.origin->y * (1 - s.scale->y);
    double scrollX = aimX - FlxG::width / 2.0, scrollY = aimY - FlxG::height / 2.0;
    left -= scrollX * s.scrollFactor->x;
    top -= scrollY * s.scrollFactor->y;
    auto zx = [&](double v) { return FlxG::width / 2.0 + (v - FlxG::width / 2.0) * zoom; };
    auto zy = [&](double v) { return FlxG::height / 2.0 + (v - FlxG::height / 2.0) * zoom; };
    return {zx(left), zy(top), zx(left + fw * s.scale->x), zy(top + fh * s.scale->y)};
}

std::string show(const Box& b) {
    std::ostringstream o;
    o << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
    return o.str();
}

// Every song the menus list, and the two that only the editors and scripts reach.
const std::vector<std::string>& shippedSongs() {
    static const std::vector<std::string> songs = {
        "tutorial", "bopeebo", "fresh", "dad-battle", "spookeez", "south", "monster", "pico",
        "philly-nice", "blammed", "satin-panties", "high", "milf", "cocoa", "eggnog",
        "winter-horrorland", "senpai", "roses", "thorns", "ugh", "guns", "stress",
        "whos-the-best", "videogames"};
    return songs;
}

class Framing : public PlayStageTest, public ::testing::WithParamInterface<std::string> {
protected:
    std::unique_ptr<platform::Window> window;
    void TearDown() override {
        if (FlxG::game) FlxG::game->renderer = nullptr;
        PlayStageTest::TearDown();
        window.reset();
    }
    void picture(PlayState& ps, const std::string& name, double x, double y, double zoom) {
        if (!std::getenv("JIVVIN_FRAMING_PICTURES")) return;
        if (!window) {
            window = platform::Window::open(1280, 720, true);
            if (!window) return;
            FlxG::game->attach(*window);
        }
        ps.camFollow->set(x, y);
        ps.snapCamFollowToPos(x, y);
        FlxG::camera->set_zoom(zoom);
        FlxG::camera->focusOn(ps.camFollow);
        step();
        FlxG::camera->set_zoom(zoom);
        FlxG::camera->focusOn(ps.camFollow);
        step();
        window->renderer().savePng(std::string(JIVVIN_BINARY_DIR) + "/framing-" + GetParam() + "-" + name + ".png");
    }
};

TEST_P(Framing, SingersAndTheGirlfriendStayOnScreen) {
    const std::string song = GetParam();
    Ref<PlayState> ps = startSong(song);
    ASSERT_TRUE(ps);
    step(5);
    const bool tutorial = song == "tutorial";
    const double w = FlxG::width, h = FlxG::height;
    auto inside = [&](const Box& b) { return b.left >= 0 && b.right <= w && b.top >= 0 && b.bottom <= h; };

    struct Aim {
        const char* name;
        Ref<Character> who;
    };
    std::vector<Aim> aims = {{"opponent", ps->dad}, {"player", ps->boyfriend}};
    if (ps->gf && ps->gf->visible) aims.push_back({"girlfriend", ps->gf});
    for (const Aim& a : aims) {
        double zoom = ps->defaultCamZoom;
        if (a.who == ps->dad) {
            ps->moveCamera(true);
            if (tutorial) zoom = 1.3;
        } else if (a.who == ps->boyfriend) {
            ps->moveCamera(false);
            if (tutorial) zoom = 1;
        } else {
            Ref<FlxPoint> m = ps->gf->getMidpoint();
            ps->camFollow->set(m->x + ps->gf->cameraPosition->at(0) + ps->girlfriendCameraOffset->at(0),
                               m->y + ps->gf->cameraPosition->at(1) + ps->girlfriendCameraOffset->at(1));
        }
        const double x = ps->camFollow->x, y = ps->camFollow->y;
        SCOPED_TRACE(std::string(a.name) + " aim at zoom " + std::to_string(zoom));
        Box singer = onScreen(*a.who, x, y, zoom);
        EXPECT_TRUE(inside(singer)) << a.who->curCharacter << " " << show(singer);
        EXPECT_LE(singer.bottom - singer.top, 0.85 * h) << a.who->curCharacter << " " << show(singer);
        if (ps->gf && ps->gf->visible) {
            Box girl = onScreen(*ps->gf, x, y, zoom);
            if (a.who == ps->gf) {
                EXPECT_TRUE(inside(girl)) << show(girl);
            }
            EXPECT_GE(girl.top, 0) << "the girlfriend's head is cut off " << show(girl);
        }
        if (std::getenv("JIVVIN_FRAMING_PICTURES")) {
            std::printf("FRAME %s %s zoom %.3f singer %s %s", song.c_str(), a.name, zoom,
                        a.who->curCharacter.c_str(), show(singer).c_str());
            if (ps->gf && ps->gf->visible) std::printf(" gf %s", show(onScreen(*ps->gf, x, y, zoom)).c_str());
            std::printf(" other %s\n", show(onScreen(a.who == ps->dad ? *ps->boyfriend : *ps->dad, x, y, zoom)).c_str());
        }
        picture(*ps, a.name, x, y, zoom);
    }
}

INSTANTIATE_TEST_SUITE_P(EverySong, Framing, ::testing::ValuesIn(shippedSongs()),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string n = i.param;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

}  // namespace
