/*
 * Fills the inherited settings list with the graphics rows and applies two of them at once.
 * Anti-aliasing and frame rate carry onChange callbacks that push the stored preference to the
 * sprites on screen and to FlxG, while the other two rows have no callback here.
 */
#include "options/GraphicsSettingsSubState.h"

#include "Character.h"
#include "ClientPrefs.h"

#include "flixel/FlxG.h"
#include "flixel/text/FlxText.h"

GraphicsSettingsSubState::GraphicsSettingsSubState() {
    title = "Graphics";
    rpcTitle = "Graphics Settings Menu";

    auto low = make<Option>(
        "Low Quality",
        "If checked, disables some background details,\ndecreases loading times and improves performance.",
        "lowQuality", "bool", false);
    addOption(low);

    auto aa = make<Option>(
        "Anti-Aliasing", "If unchecked, disables anti-aliasing, increases performance\nat the cost of sharper visuals.",
        "globalAntialiasing", "bool", true);
    aa->showBoyfriend = true;
    aa->onChange = [this] { onChangeAntiAliasing(); };
    addOption(aa);

    addOption(make<Option>(
        "Shaders",
        "If unchecked, disables shaders.\nIt's used for some visual effects, and also CPU intensive for weaker PCs.",
        "shaders", "bool", true));

    auto rate = make<Option>("Framerate", "Pretty self explanatory, isn't it?", "framerate", "int", 60);
    addOption(rate);
    // Set after addOption but before buildMenu; the list holds the same object, so the bounds
    // still count.
    rate->minValue = 60;
    rate->maxValue = 240;
    rate->displayFormat = "%v FPS";
    rate->onChange = [this] { onChangeFramerate(); };

    buildMenu();
}

void GraphicsSettingsSubState::onChangeAntiAliasing() {
    for (const auto& member : members->items) {
        auto* sprite = dynamic_cast<FlxSprite*>(member.get());
        // FlxText derives from FlxSprite, hence the second cast to leave texts out. A null member
        // fails the first cast and is skipped, and groups are not searched for sprites inside
        // them.
        if (sprite && !dynamic_cast<FlxText*>(sprite)) sprite->set_antialiasing(ClientPrefs::globalAntialiasing);
    }
}

void GraphicsSettingsSubState::onChangeFramerate() {
    // Going from 60 to 144 raises the update rate first, and going from 144 to 60 lowers the draw
    // rate first. The opposite order would briefly leave drawing at 144 with updates at 60.
    if (ClientPrefs::framerate > FlxG::drawFramerate) {
        FlxG::set_updateFramerate(ClientPrefs::framerate);
        FlxG::set_drawFramerate(ClientPrefs::framerate);
    } else {
        FlxG::set_drawFramerate(ClientPrefs::framerate);
        FlxG::set_updateFramerate(ClientPrefs::framerate);
    }
}

REFLECT_CLASS(GraphicsSettingsSubState, BaseOptionsMenu, "options.GraphicsSettingsSubState") {
    c.method("onChangeAntiAliasing", &GraphicsSettingsSubState::onChangeAntiAliasing);
    c.method("onChangeFramerate", &GraphicsSettingsSubState::onChangeFramerate);
}
