/*
 * Shows a video as a sprite by polling the decoder once per update. playVideo sets up a black
 * camera and opens the file; each update then takes a new picture, checks the skip keys and looks
 * for failure, the end or a stalled start. Every way of ending goes through finish, which stops
 * the decoder, removes the camera and then runs the callback; destroy does the same clean-up
 * without it.
 */
#include "video/VideoPlayer.h"

#include "core/Reflect.h"
#include "core/Trace.h"
#include "flixel/FlxCamera.h"
#include "flixel/FlxG.h"
#include "flixel/graphics/FlxGraphic.h"
#include "flixel/graphics/frames/FlxFramesCollection.h"
#include "flixel/input/FlxInputState.h"
#include "flixel/input/keyboard/FlxKey.h"
#include "flixel/input/keyboard/FlxKeyboard.h"
#include "flixel/system/frontEnds/CameraFrontEnd.h"
#include "openfl/display/BitmapData.h"
#include "video/VideoDecoder.h"

#include <algorithm>
#include <chrono>

namespace video {

namespace {

// Seconds of wall time a video may take to start decoding.
constexpr double kStartLimit = 10;

// Only differences between two readings mean anything; the steady clock is not moved by changes to
// the system time.
double wallSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

VideoPlayer::VideoPlayer() : decoder_(std::make_unique<VideoDecoder>()) {
    scrollFactor->set(0, 0);
    antialiasing = true;
}

// Defined here because unique_ptr needs the complete VideoDecoder type to delete it, and the
// header only declares it.
VideoPlayer::~VideoPlayer() = default;

bool VideoPlayer::playVideo(const std::string& path, bool repeat) {
    path_ = path;
    repeat_ = repeat;
    finished_ = false;
    finishPending_ = false;
    framesShown = 0;
    soundFrames = 0;
    camera_ = make<FlxCamera>();
    camera_->bgColor = FlxColor(0xFF000000u);
    if (FlxG::cameras) FlxG::cameras->add(camera_, false);
    set_cameras(newArray<Ref<FlxCamera>>({camera_}));
    waiting_ = wallSeconds();
    if (!decoder_->open(path)) {
        TRACE(path, ": the video cannot be played (", decoder_->error(), ")");
        // Left to the next update, so the callback does not run inside playVideo and the caller
        // can still set it afterwards.
        finishPending_ = true;
        return false;
    }
    return true;
}

void VideoPlayer::skip() {
    Ref<VideoPlayer> keep(this);  // the callback may let go of the player
    if (!finished_) finish();
}

void VideoPlayer::fitPicture() {
    if (!bitmap_ || bitmap_->width <= 0 || bitmap_->height <= 0) return;
    auto g = make<FlxGraphic>("video:" + path_, bitmap_);
    g->unique = true;
    auto c = make<FlxFramesCollection>(g, FlxFrameCollectionType::IMAGE);
    c->addAtlasFrame(0, 0, bitmap_->width, bitmap_->height, bitmap_->width, bitmap_->height, 0, 0, "");
    set_frames(c);
    // The smaller ratio makes both sides fit: on a 1280 x 720 screen a 640 x 480 picture gets
    // min(2, 1.5) = 1.5 and becomes 960 x 720.
    double k = std::min(static_cast<double>(FlxG::width) / bitmap_->width,
                        static_cast<double>(FlxG::height) / bitmap_->height);
    setGraphicSize(bitmap_->width * k, bitmap_->height * k);
    updateHitbox();
    screenCenter();
}

void VideoPlayer::update(double elapsed) {
    Ref<VideoPlayer> keep(this);  // the callback may let go of the player
    FlxSprite::update(elapsed);
    if (finished_) return;
    if (finishPending_) {
        finish();
        return;
    }
    if (Ref<openfl::BitmapData> b = decoder_->takeFrame(bitmap_)) {
        // The same bitmap back means it was refilled in place; a different one, as for the first
        // picture, needs new frames and a new fit.
        bool resized = b != bitmap_;
        bitmap_ = b;
        if (resized) fitPicture();
        ++framesShown;
    }
    soundFrames = decoder_->soundFrames();
    if (canSkip && FlxG::keys &&
        (FlxG::keys->checkStatus(FlxKey::ENTER, FlxInputState::JUST_PRESSED) ||
         FlxG::keys->checkStatus(FlxKey::SPACE, FlxInputState::JUST_PRESSED))) {
        finish();
        return;
    }
    if (decoder_->failed()) {
        TRACE(path_, ": the video could not be decoded");
        finish();
        return;
    }
    if (decoder_->ended()) {
        // Checked before repeat_, so a file that yields neither picture nor sound is not restarted
        // over and over.
        if (decoder_->framesDecoded() == 0 && framesShown == 0 && decoder_->soundFrames() == 0) {
            TRACE(path_, ": the video could not be decoded");
            finish();
        } else if (repeat_) {
            decoder_->restart();
        } else {
            finish();
        }
        return;
    }
    // waiting_ holds the clock reading taken in playVideo; 0 turns the start limit off once
    // decoding has begun.
    if (decoder_->framesDecoded() > 0 || decoder_->playing()) {
        waiting_ = 0;
    } else if (waiting_ > 0 && wallSeconds() - waiting_ > kStartLimit) {
        TRACE(path_, ": the video did not start");
        finish();
    }
}

void VideoPlayer::finish() {
    if (finished_) return;
    finished_ = true;
    finishPending_ = false;
    if (decoder_->isOpen()) soundFrames = decoder_->soundFrames();
    decoder_->stop();
    if (camera_ && FlxG::cameras) FlxG::cameras->remove(camera_, true);
    camera_ = nullptr;
    set_visible(false);
    // finished_ is already set, so a skip() from the callback does nothing. The local copy keeps
    // the function alive while it runs, even if the player's own field is reassigned.
    if (auto done = std::move(finishCallback)) {
        finishCallback = nullptr;
        done();
    }
}

void VideoPlayer::destroy() {
    finished_ = true;
    finishCallback = nullptr;
    decoder_->stop();
    if (camera_ && FlxG::cameras) FlxG::cameras->remove(camera_, true);
    camera_ = nullptr;
    bitmap_ = nullptr;
    FlxSprite::destroy();
}

REFLECT_CLASS(VideoPlayer, FlxSprite, "video.VideoPlayer") {
    c.field("canSkip", &VideoPlayer::canSkip);
    c.field("finishCallback", &VideoPlayer::finishCallback);
    c.readOnly("framesShown", &VideoPlayer::framesShown);
    c.method("playVideo", &VideoPlayer::playVideo, {false});
    c.contentPaths("playVideo", {0});
    c.method("skip", &VideoPlayer::skip);
    c.getter("finished", &VideoPlayer::isFinished);
    c.ctor<>();
}

}  // namespace video
