/*
 * Builds a button around a sprite label, loading the skin first because centring the label needs
 * the button's size.
 */
#include "flixel/addons/ui/FlxUISpriteButton.h"

#include "core/Reflect.h"
#include "flixel/addons/ui/FlxUIButton.h"

REFLECT_CLASS(FlxUISpriteButton, FlxUITypedButton, "flixel.addons.ui.FlxUISpriteButton") {
    c.ctor<double, double, Ref<FlxSprite>, std::function<void()>>({0.0, 0.0, nullptr, nullptr});
}

FlxUISpriteButton::FlxUISpriteButton(double nx, double ny, const Ref<FlxSprite>& asset, std::function<void()> onClick)
    : FlxUITypedButton(nx, ny, std::move(onClick)) {
    loadGraphicSlice9(Dynamic(FlxUIButton::DEFAULT_SKIN), 80, 20, Dynamic("6,6,14,14"), 0, -1, false, 20, 20);
    label = asset;
    // The label takes the button's scroll factor, so both move alike with the camera.
    if (label) label->scrollFactor->copyFrom(*scrollFactor);
    autoCenterLabel();
}
