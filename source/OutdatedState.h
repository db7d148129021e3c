#pragma once
// The update notice: a centred text on black naming this engine version and
// TitleState::updateVersion. Accept opens the release page (`releasesUrl`, the
// CMake setting JIVVIN_RELEASES_URL; empty: nothing opens), back skips it;
// either fades the text out over 1 s and then opens the main menu. Once
// answered (`leftState`, for the whole run) the notice ignores both keys.
#include "MusicBeatState.h"

#include "core/Reflect.h"

class FlxText;

class OutdatedState : public MusicBeatState {
    REFLECT_CLASS_DECL(OutdatedState)
public:
    OutdatedState();

    static bool leftState;
    static std::string releasesUrl;
    Ref<FlxText> warnText;

    void update(double elapsed) override;
    void create() override;
};
