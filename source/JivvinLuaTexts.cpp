// Script texts: ModchartText by tag, their string, size, width, border,
// colour, font, italics and alignment, and putting them on and off the screen.
//
// The setters and getters find a script text by tag, else a text member of
// the play state (botplayTxt, scoreTxt, ...); nothing is reported for a text
// that is not found. Texts always go at the end of the root's display list.
#include "JivvinLuaCommon.h"

#include "ModchartText.h"
#include "Paths.h"

#include "StringTools.h"
#include "flixel/FlxState.h"
#include "flixel/group/FlxTypedGroup.h"
#include "flixel/text/FlxText.h"

using namespace luacb;

// The counterpart of resetSpriteTag() for texts, called before a tag is used again so that the old
// text doesn't stay on display without a name. It takes the text off the screen before destroying
// it and does nothing for an unknown tag.
void JivvinLua::resetTextTag(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartTexts || !h->modchartTexts->exists(tag)) return;
    Ref<FlxText> text = h->modchartTexts->get(tag);
    if (text) {
        text->kill();
        auto* mt = dynamic_cast<ModchartText*>(text.get());
        // A text that wasn't added is in no display list, so it is just destroyed.
        if (mt && mt->wasAdded)
            if (FlxState* screen = h->screen()) screen->remove(text, true);
        text->destroy();
    }
    // Runs for a null entry too, so the tag is free in either case.
    h->modchartTexts->remove(tag);
}

namespace {

// Finds texts made by scripts under their exact tag. Game texts such as scoreTxt are not found
// here, so "addLuaText" and "removeLuaText" leave them alone, although the setters can change
// them.
Ref<ModchartText> scriptText(const std::string& tag) {
    ScriptHub* h = hub();
    if (!h || !h->modchartTexts) return nullptr;
    const Ref<ModchartText>* t = h->modchartTexts->find(tag);
    return t ? *t : nullptr;
}

FlxGroup* rootGroup() { return JivvinLua::getInstance().as<FlxGroup>(); }

// Runs fn on the text of the tag, when there is one.
template <class F>
Dynamic withText(const LuaArgs& a, F&& fn) {
    // fn runs before this returns, which is why the callbacks below may capture their arguments by
    // reference. A text that isn't found skips fn, and the script gets null back either way.
    if (Ref<FlxText> t = JivvinLua::getTextObject(a.str(0))) fn(*t);
    return Dynamic();
}

const LuaCallbackTable textCallbacks(
    107, {
             {"makeLuaText",
              [](JivvinLua& lua, const LuaArgs& a) -> Dynamic {
                  ScriptHub* h = hub();
                  if (!h) return Dynamic();
                  // The key loses its dots here, but the other text callbacks use the tag as
                  // given: a text made as "my.label" has to be addressed as "mylabel".
                  std::string tag = withoutDots(a.str(0));
                  lua.resetTextTag(tag);
                  // The script passes its values in another order than the constructor takes them:
                  // arguments 3 and 4 go first, then 1 and 2. Keep the indexes as they are when
                  // touching this line.
                  auto text = make<ModchartText>(a.num(3), a.num(4), a.str(1), a.integer(2));
                  // The text can be changed through its tag from now on, but it isn't drawn until
                  // "addLuaText" is called.
                  h->modchartTexts->set(tag, text);
                  return Dynamic();
              }},
             {"setTextString",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) { t.set_text(a.str(1)); });
              }},
             {"setTextSize",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) { t.set_size(a.integer(1)); });
              }},
             {"setTextWidth",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) { t.set_fieldWidth(a.num(1)); });
              }},
             {"setTextBorder",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) {
                      // Size and colour are set together, so a script that wants to change one has
                      // to pass both.
                      t.set_borderSize(a.integer(1));
                      t.set_borderColor(colorFromText(a.str(2)));
                  });
              }},
             {"setTextColor",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  // Six digits give an opaque colour: "00FF00" is read as 0xff00FF00.
                  return withText(a, [&](FlxText& t) { t.set_color(colorFromText(a.str(1))); });
              }},
             {"setTextFont",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) { t.set_font(Paths::font(a.str(1))); });
              }},
             {"setTextItalic",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) { t.set_italic(a.boolean(1)); });
              }},
             {"setTextAlignment",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  return withText(a, [&](FlxText& t) {
                      // Case and outer spaces don't matter, so " Center " is taken as "center".
                      // Whatever isn't "center" or "right" becomes "left", including "justify" and
                      // misspelt names.
                      std::string align = StringTools::toLowerCase(StringTools::trim(a.str(1, "left")));
                      t.set_alignment(align == "center" || align == "right" ? align : "left");
                  });
              }},
             {"getTextString",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxText> t = JivvinLua::getTextObject(a.str(0));
                  // Null marks a missing text, which lets a script tell it from one whose string
                  // is empty.
                  return t ? Dynamic(t->text) : Dynamic();
              }},
             {"getTextSize",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxText> t = JivvinLua::getTextObject(a.str(0));
                  // -1 stands for a missing text, as no real size is negative.
                  return t ? t->size : -1;
              }},
             {"getTextFont",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxText> t = JivvinLua::getTextObject(a.str(0));
                  return t ? Dynamic(t->font) : Dynamic();
              }},
             {"getTextWidth",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<FlxText> t = JivvinLua::getTextObject(a.str(0));
                  // A missing text gives 0.0 here, not the -1 that "getTextSize" uses.
                  return t ? t->fieldWidth : 0.0;
              }},
             {"addLuaText",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  Ref<ModchartText> t = scriptText(a.str(0));
                  // Adding a text twice would put it into the display list twice, so a repeated
                  // call ends here.
                  if (!t || t->wasAdded) return Dynamic();
                  if (FlxGroup* root = rootGroup()) {
                      root->add(t);
                      // The flag is set only when a group took the text. If there was none, the
                      // script can simply try again later.
                      t->wasAdded = true;
                  }
                  return Dynamic();
              }},
             {"removeLuaText",
              [](JivvinLua&, const LuaArgs& a) -> Dynamic {
                  std::string tag = a.str(0);
                  Ref<ModchartText> t = scriptText(tag);
                  if (!t) return Dynamic();
                  // Texts are destroyed unless the script passes false, which keeps the text and
                  // its tag for a later "addLuaText".
                  bool destroy = a.boolean(1, true);
                  if (destroy) t->kill();
                  if (t->wasAdded) {
                      // The text is taken out of its group before destroy() below, so the group
                      // isn't left with a destroyed member.
                      if (FlxGroup* root = rootGroup()) root->remove(t, true);
                      // Without this a kept text would be refused by "addLuaText".
                      t->wasAdded = false;
                  }
                  if (destroy) {
                      t->destroy();
                      // A kept text stays registered; the entry goes only when the text has been
                      // destroyed.
                      if (ScriptHub* h = hub()) h->modchartTexts->remove(tag);
                  }
                  return Dynamic();
              }},
         });

}  // namespace
