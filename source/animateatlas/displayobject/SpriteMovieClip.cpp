/*
 * Plays one symbol by turning elapsed milliseconds into whole frame steps. update adds the time to
 * frameElapsed and calls nextFrame or prevFrame on the symbol once per frame length passed,
 * carrying the remainder to the next call. The other methods pass through to the symbol, which
 * does the wrapping, clamping and validation itself.
 */
#include "animateatlas/displayobject/SpriteMovieClip.h"

#include "animateatlas/displayobject/SpriteAnimationLibrary.h"
#include "core/Reflect.h"

namespace animateatlas {

REFLECT_CLASS(SpriteMovieClip, openfl::Sprite, "animateatlas.displayobject.SpriteMovieClip") {
    c.field("symbol", &SpriteMovieClip::symbol);
    c.field("frameElapsed", &SpriteMovieClip::frameElapsed);
    // Null while no rate has been set on the clip, which tells an own rate from the library's one
    // that "framerate" would report.
    c.getter("_framerate", [](SpriteMovieClip& m) { return m._framerate ? Dynamic(*m._framerate) : Dynamic(); });
    c.computed("framerate", &SpriteMovieClip::get_framerate, &SpriteMovieClip::set_framerate);
    c.computed("currentLabel", &SpriteMovieClip::get_currentLabel, &SpriteMovieClip::set_currentLabel);
    c.computed("currentFrame", &SpriteMovieClip::get_currentFrame, &SpriteMovieClip::set_currentFrame);
    c.computed("type", &SpriteMovieClip::get_type, &SpriteMovieClip::set_type);
    c.computed("loopMode", &SpriteMovieClip::get_loopMode, &SpriteMovieClip::set_loopMode);
    c.getter("symbolName", &SpriteMovieClip::get_symbolName);
    c.getter("numLayers", &SpriteMovieClip::get_numLayers);
    c.getter("numFrames", &SpriteMovieClip::get_numFrames);
    c.getter("layers", &SpriteMovieClip::get_layers);
    c.method("update", &SpriteMovieClip::update);
    c.method("getFrame", &SpriteMovieClip::getFrame);
    c.method("getFrameLabels", &SpriteMovieClip::getFrameLabels);
    c.method("get_framerate", &SpriteMovieClip::get_framerate);
    c.method("get_currentLabel", &SpriteMovieClip::get_currentLabel);
    c.method("get_currentFrame", &SpriteMovieClip::get_currentFrame);
    c.method("get_type", &SpriteMovieClip::get_type);
    c.method("get_loopMode", &SpriteMovieClip::get_loopMode);
    c.method("get_symbolName", &SpriteMovieClip::get_symbolName);
    c.method("get_numLayers", &SpriteMovieClip::get_numLayers);
    c.method("get_numFrames", &SpriteMovieClip::get_numFrames);
    c.method("get_layers", &SpriteMovieClip::get_layers);
    c.method("set_framerate", &SpriteMovieClip::set_framerate);
    c.method("set_currentLabel", &SpriteMovieClip::set_currentLabel);
    c.method("set_currentFrame", &SpriteMovieClip::set_currentFrame);
    c.method("set_type", &SpriteMovieClip::set_type);
    c.method("set_loopMode", &SpriteMovieClip::set_loopMode);
}

SpriteMovieClip::SpriteMovieClip(const Ref<SpriteSymbol>& s) : symbol(s) {
    frameElapsed = 0;
    if (symbol) addChild(symbol);
}

void SpriteMovieClip::update(int elapsed) {
    double rate = get_framerate();
    // Written as a negated comparison so that NaN returns here as well, before the division below.
    if (!(rate > 0)) return;  // no frame length to step by
    frameElapsed += elapsed;
    const double duration = 1000 / rate;
    // At 24 frames a second a frame lasts about 41.67 ms, so an update of 100 from zero steps
    // twice and leaves about 16.67. The comparison is strict: time equal to exactly one frame
    // waits for the next call.
    while (frameElapsed > duration) {
        frameElapsed -= duration;
        symbol->nextFrame();
    }
    // Negative elapsed time plays backwards by the same rule.
    while (frameElapsed < -duration) {
        frameElapsed += duration;
        symbol->prevFrame();
    }
}

double SpriteMovieClip::get_framerate() const {
    // The clip's own rate wins over the library's, even when it is 0 or negative, which pauses the
    // clip.
    if (_framerate) return *_framerate;
    return symbol && symbol->_library ? symbol->_library->frameRate : 24;
}

double SpriteMovieClip::set_framerate(double value) {
    _framerate = value;
    return *_framerate;
}

std::string SpriteMovieClip::set_currentLabel(const std::string& value) {
    symbol->set_currentFrame(symbol->getFrame(value));
    return value;
}

int SpriteMovieClip::set_currentFrame(int value) {
    symbol->set_currentFrame(value);
    // Returns the value as given, not the frame the symbol settled on after wrapping or clamping.
    return value;
}

std::string SpriteMovieClip::set_type(const std::string& value) {
    // The symbol raises RuntimeError for an unknown type and keeps the old one.
    symbol->set_type(value);
    return value;
}

std::string SpriteMovieClip::set_loopMode(const std::string& value) {
    symbol->set_loopMode(value);
    return value;
}

}  // namespace animateatlas
