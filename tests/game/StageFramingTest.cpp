// Framing of the shipped songs: with the camera on a singer (at the zoom the
// song plays at), that singer is wholly on the screen in every pose, and so is
// the top of the girlfriend's head whenever the camera aims at her. Singers
// also leave room around them: neither fills more than 85% of the screen's
// height. What counts is what a frame draws, not the empty room around it.
//
// With JIVVIN_FRAMING_PICTURES set, each aim is also drawn to
// build/framing-<song>-<aim>.png for review.
#include "PlayStageFixture.h"

#include "platform/Window.h"
#include "render/GLRenderer.h"

#include "flixel/FlxCamera.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

struct Box {
    double left, top, right, bottom;
};

// The area a frame draws inside its untrimmed box, mirrored with the sprite.
Box drawnArea(const FlxSprite& s, const FlxFrame& f) {
    const double w = f.angle == FlxFrameAngle::ANGLE_0 ? f.frame->width : f.frame->height;
    const double h = f.angle == FlxFrameAngle::ANGLE_0 ? f.frame->height : f.frame->width;
    double left = f.offset->x;
    if (s.flipX != f.flipX) left = f.sourceSize->x - (f.offset->x + w);
    return {left, f.offset->y, left + w, f.offset->y + h};
}

// What every frame of the sprite's atlas draws, together.
Box everyPose(const FlxSprite& s) {
    Box all{1e9, 1e9, -1e9, -1e9};
    if (!s.frames) return {0, 0, double(s.frameWidth), double(s.frameHeight)};
    for (const Ref<FlxFrame>& f : s.frames->frames->items) {
        Box b = drawnArea(s, *f);
        all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
               std::max(all.bottom, b.bottom)};
    }
    return all;
}

// Where an area of a sprite's frame box lands on the screen of a camera
// centred on `aim` with the given zoom (the engine's draw rule: position less
// offset, scaled about the origin, scrolled by its scroll factor, zoomed about
// the centre).
Box onScreen(const FlxSprite& s, const Box& area, double aimX, double aimY, double zoom) {
    double left = s.x - s.offset->x + s.origin->x * (1 - s.scale->x);
    double top = s.y - s.offset->y + s.origin->y * (1 - s.scale->y);
    double scrollX = aimX - FlxG::width / 2.0, scrollY = aimY - FlxG::height / 2.0;
    left -= scrollX * s.scrollFactor->x;
    top -= scrollY * s.scrollFactor->y;
    auto zx = [&](double v) { return FlxG::width / 2.0 + (v - FlxG::width / 2.0) * zoom; };
    auto zy = [&](double v) { return FlxG::height / 2.0 + (v - FlxG::height / 2.0) * zoom; };
    return {zx(left + area.left * s.scale->x), zy(top + area.top * s.scale->y), zx(left + area.right * s.scale->x),
            zy(top + area.bottom * s.scale->y)};
}

// The girlfriend as she stands now (her head, in the dance she is in).
Box nowDrawn(const FlxSprite& s) {
    return s.frame ? drawnArea(s, *s.frame) : Box{0, 0, double(s.frameWidth), double(s.frameHeight)};
}

std::string show(const Box& b) {
    std::ostringstream o;
    o << "[" << b.left << ", " << b.top << " .. " << b.right << ", " << b.bottom << "]";
    return o.str();
}

// Every song the menus list, and the two that only the editors and scripts reach.
const std::vector<std::string>& shippedSongs() {
    static const std::vector<std::string> songs = {
        "tutorial", "bopeebo",           "fresh",     "dad-battle",    "spookeez", "south", "monster",
        "pico",     "philly-nice",       "blammed",   "satin-panties", "high",     "milf",  "cocoa",
        "eggnog",   "winter-horrorland", "senpai",    "roses",         "thorns",   "ugh",   "guns",
        "stress",   "whos-the-best",     "videogames"};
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
        ps.cams.camFollow->set(x, y);
        ps.snapCamFollowToPos(x, y);
        FlxG::camera->set_zoom(zoom);
        FlxG::camera->focusOn(ps.cams.camFollow);
        step();
        FlxG::camera->set_zoom(zoom);
        FlxG::camera->focusOn(ps.cams.camFollow);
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
    std::vector<Aim> aims = {{"opponent", ps->singers.dad}, {"player", ps->singers.boyfriend}};
    if (ps->singers.gf && ps->singers.gf->visible) aims.push_back({"girlfriend", ps->singers.gf});
    for (const Aim& a : aims) {
        double zoom = ps->cams.defaultCamZoom;
        if (a.who == ps->singers.dad) {
            ps->moveCamera(true);
            if (tutorial) zoom = 1.3;
        } else if (a.who == ps->singers.boyfriend) {
            ps->moveCamera(false);
            if (tutorial) zoom = 1;
        } else {
            Ref<FlxPoint> m = ps->singers.gf->getMidpoint();
            ps->cams.camFollow->set(
                m->x + ps->singers.gf->cameraPosition->at(0) + ps->cams.girlfriendCameraOffset->at(0),
                m->y + ps->singers.gf->cameraPosition->at(1) + ps->cams.girlfriendCameraOffset->at(1));
        }
        const double x = ps->cams.camFollow->x, y = ps->cams.camFollow->y;
        SCOPED_TRACE(std::string(a.name) + " aim at zoom " + std::to_string(zoom));
        Box singer = onScreen(*a.who, everyPose(*a.who), x, y, zoom);
        EXPECT_TRUE(inside(singer)) << a.who->curCharacter << " " << show(singer);
        EXPECT_LE(singer.bottom - singer.top, 0.85 * h) << a.who->curCharacter << " " << show(singer);
        if (ps->singers.gf && ps->singers.gf->visible) {
            Box girl = onScreen(*ps->singers.gf, nowDrawn(*ps->singers.gf), x, y, zoom);
            if (a.who == ps->singers.gf) {
                EXPECT_TRUE(inside(girl)) << show(girl);
            }
            EXPECT_GE(girl.top, 0) << "the girlfriend's head is cut off " << show(girl);
        }
        if (std::getenv("JIVVIN_FRAMING_PICTURES")) {
            std::printf("FRAME %s %s zoom %.3f singer %s %s", song.c_str(), a.name, zoom, a.who->curCharacter.c_str(),
                        show(singer).c_str());
            if (ps->singers.gf && ps->singers.gf->visible)
                std::printf(" gf %s", show(onScreen(*ps->singers.gf, nowDrawn(*ps->singers.gf), x, y, zoom)).c_str());
            const FlxSprite& other = a.who == ps->singers.dad ? *ps->singers.boyfriend : *ps->singers.dad;
            std::printf(" other %s\n", show(onScreen(other, everyPose(other), x, y, zoom)).c_str());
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
