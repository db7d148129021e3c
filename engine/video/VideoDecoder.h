#pragma once
// One video file decoded by libvlc on its own threads.
//
// Pictures: libvlc's video thread writes each picture into one of two
// buffers (BGRX, 4 bytes a pixel); the finished one becomes the front buffer
// the game thread copies from (takeFrame), while the next is written into the
// other. Sound: decoded to 16-bit stereo at the mixer's rate and pushed into a
// mixer stream, so it plays under the engine's volume and mute. The end of the
// file and decoding errors are flags the game thread polls.
//
// Only a regular local file is opened (libvlc_media_new_path), and libvlc is
// given no options from content. The picture is the file's own size, scaled
// down to fit 1920 x 1080 when larger.
//
// stop() (and the destructor) stops libvlc's threads before returning, so no
// callback runs afterwards. Not copyable; game thread only, apart from the
// callbacks.
#include "core/Object.h"

#include <memory>
#include <string>

namespace openfl {
class BitmapData;
}

namespace video {

class VideoDecoder {
public:
    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Starts playing `path`; false (with `error()` saying why) when the file
    // is not a readable regular file or libvlc cannot start.
    bool open(const std::string& path);
    // From the start again (after the end).
    void restart();
    void stop();

    // The newest picture, when one arrived since the last call: written into
    // `into` when it has the picture's size, else into a new bitmap; null when
    // there is nothing new.
    Ref<openfl::BitmapData> takeFrame(const Ref<openfl::BitmapData>& into);

    bool isOpen() const;
    // The file played to its end / libvlc reported an error.
    bool ended() const;
    bool failed() const;
    // libvlc has the file open and is decoding (not opening or buffering).
    bool playing() const;
    // Pictures decoded so far, and sound frames handed to the mixer.
    long framesDecoded() const;
    long soundFrames() const;
    const std::string& error() const { return error_; }

    struct Shared;

private:
    std::unique_ptr<Shared> shared_;
    std::string error_;
};

}  // namespace video
