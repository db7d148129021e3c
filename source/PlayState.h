#pragma once
// The play state: for now the members and statics that the song data, the
// clock and the grades read; the screen itself comes with gameplay.
#include "Rating.h"
#include "core/Reflect.h"
#include "flixel/util/FlxColor.h"

class PlayState : public Object {
    REFLECT_CLASS_DECL(PlayState)
public:
    static Dynamic SONG;  // the chart record (untyped), null while none is loaded
    static Ref<PlayState> instance;
    static bool isPixelStage;
    static bool isStoryMode;
    static int storyWeek;
    static int storyDifficulty;
    static std::string curStage;
    static double daPixelZoom;
    static int STRUM_X;
    static int STRUM_X_MIDDLESCROLL;

    Array<Ref<Rating>> ratingsData = newArray<Ref<Rating>>();
    double defaultCamZoom = 1.05;
    double songSpeed = 1;
    double BF_X = 770;
    double BF_Y = 100;
    double GF_X = 400;
    double GF_Y = 130;
    double DAD_X = 100;
    double DAD_Y = 100;
    double cameraSpeed = 1;
    Array<double> boyfriendCameraOffset = newArray<double>({0, 0});
    Array<double> opponentCameraOffset = newArray<double>({0, 0});
    Array<double> girlfriendCameraOffset = newArray<double>({0, 0});
    int sicks = 0;
    int goods = 0;
    int bads = 0;
    int shits = 0;

    // A line on the on-screen script debug text (the stub only records it).
    void addTextToDebug(const std::string& text, FlxColor color);
    Array<std::string> debugLines = newArray<std::string>();
};
