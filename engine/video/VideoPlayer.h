#pragma once
// A video played full screen over the game ("video.VideoPlayer").
//
// The player is a sprite drawn on a camera of its own, added above every
// other camera while the video plays, with an opaque black background: the
// picture is fitted inside the screen, keeping its proportions, and the rest
// is black. The game goes on updating underneath. The owner adds the player
// to its state (so it updates and draws) and removes it when it is done.
//
// Rules:
//  - playVideo(path) opens a regular local file through VideoDecoder; a file
//    that cannot be opened is traced and the player finishes on its next
//    update, as does a video that libvlc fails to decode or that ends without
//    a single picture (traced too), and one whose opening stalls for 10 s.
//  - Each update takes the newest decoded picture (the two-buffer hand-over
//    is VideoDecoder's) into the sprite's own bitmap, which the renderer then
//    uploads once.
//  - ENTER or SPACE, just pressed while canSkip is true, ends the video.
//  - finishCallback runs exactly once: when the video ends (not repeating),
//    fails, or is skipped. The decoder is stopped and the camera removed
//    before it runs. A player destroyed before its end never calls it.
//  - The sound plays through the mixer, so it follows the engine's volume
//    and mute like every other sound.
#include "flixel/FlxSprite.h"

#include <functional>
#include <memory>
#include <string>

class FlxCamera;

namespace video {

class VideoDecoder;

class VideoPlayer : public FlxSprite {
    REFLECT_CLASS_DECL(VideoPlayer)
public:
    VideoPlayer();
    ~VideoPlayer() override;

    bool canSkip = true;
    std::function<void()> finishCallback;
    // Pictures shown so far, and sound frames handed to the mixer (tests).
    int framesShown = 0;
    long soundFrames = 0;

    // False when the file cannot be played (the player then finishes on its
    // next update).
    bool playVideo(const std::string& path, bool repeat = false);
    // Ends the video now, as ENTER and SPACE do.
    void skip();
    bool isFinished() const { return finished_; }
    const std::string& path() const { return path_; }
    // The camera the video draws on (null once finished).
    const Ref<FlxCamera>& videoCamera() const { return camera_; }

    void update(double elapsed) override;
    void destroy() override;

private:
    void finish();
    void fitPicture();
    std::unique_ptr<VideoDecoder> decoder_;
    Ref<FlxCamera> camera_;
    Ref<openfl::BitmapData> bitmap_;
    std::string path_;
    bool repeat_ = false;
    bool finished_ = false;
    bool finishPending_ = false;
    double waiting_ = 0;  // seconds without decoding since the start
};

}  // namespace video
