#pragma once
// The editors' hub: one bold row per editor, the mod folder chosen with Left
// and Right (it stays current for every editor opened next), Accept opens the
// selected editor (the running music goes silent, not stopped), Back returns
// to the main menu.
#include "MusicBeatState.h"
#include "core/Reflect.h"
#include "flixel/group/FlxTypedGroup.h"

class Alphabet;
class FlxText;

class MasterEditorMenu : public MusicBeatState {
    REFLECT_CLASS_DECL(MasterEditorMenu)
public:
    MasterEditorMenu();

    Array<std::string> options;
    Ref<FlxTypedGroup<Alphabet>> grpTexts;
    // The mod-folder choices; element 0 (null) stands for no mod folder.
    DynArray directories;
    int curSelected = 0;
    int curDirectory = 0;
    Ref<FlxText> directoryTxt;

    void create() override;
    void update(double elapsed) override;
    void changeSelection(int change = 0);
    void changeDirectory(int change = 0);

    // The entry names, in menu order.
    static const std::vector<std::string>& entries();

private:
    void openSelected();
    bool leaving_ = false;
};
