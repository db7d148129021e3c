#pragma once
// The play screen's cameras and how they move: the game, HUD and overlay
// cameras, the follow point, the zoom on beats and the singers' camera
// offsets. The play state holds one; by name they are its own fields.
#include "core/Array.h"

#include "flixel/FlxCamera.h"
#include "flixel/FlxObject.h"
#include "flixel/math/FlxPoint.h"
#include "flixel/tweens/FlxTween.h"

struct PlayCameras {
    bool isCameraOnForcedPos = false;
    Ref<FlxPoint> camFollow;
    Ref<FlxObject> camFollowPos;
    bool camZooming = false;
    double camZoomingMult = 1;
    double camZoomingDecay = 1;
    int camModulo = 16;
    Ref<FlxCamera> camHUD;
    Ref<FlxCamera> camGame;
    Ref<FlxCamera> camOther;
    double cameraSpeed = 1;
    double defaultCamZoom = 1.05;
    Array<double> boyfriendCameraOffset;
    Array<double> opponentCameraOffset;
    Array<double> girlfriendCameraOffset;
    Ref<FlxTween> cameraTwn;
};
