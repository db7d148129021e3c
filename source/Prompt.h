#pragma once
// A small confirmation overlay: a grey rounded panel on a slightly larger
// black one, centred, a centred message and two buttons ("OK" and "CANCEL"
// unless given). A button runs its callback while the overlay is still open,
// then closes it. With goAnyway the accept callback runs at once from create
// and the overlay closes without showing anything.
#include "MusicBeatSubstate.h"

#include <functional>

class FlxButton;
class FlxSprite;

class Prompt : public MusicBeatSubstate {
    REFLECT_CLASS_DECL(Prompt)
public:
    Prompt(const std::string& promptText = "", const Dynamic& defaultSelected = 0,
           std::function<void()> okCallback = {}, std::function<void()> cancelCallback = {},
           bool acceptOnDefault = false, const std::string& option1 = "OK", const std::string& option2 = "CANCEL");

    int selected = 0;
    std::function<void()> okc;
    std::function<void()> cancelc;
    Ref<FlxSprite> buttons;
    std::string theText;
    bool goAnyway = false;
    Dynamic UI_box;
    Ref<FlxSprite> panel;
    Ref<FlxSprite> panelbg;
    Ref<FlxButton> buttonAccept;
    Ref<FlxButton> buttonNo;
    int cornerSize = 10;

    void create() override;
    void makeSelectorGraphic(const Ref<FlxSprite>& sprite, int width, int height, FlxColor color);
    void drawCircleCornerOnSelector(const Ref<FlxSprite>& sprite, bool right, bool bottom, FlxColor color);
};
