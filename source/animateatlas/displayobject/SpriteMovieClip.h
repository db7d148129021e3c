#pragma once
// The playable handle on one top-level symbol: forwards the timeline's
// properties and steps the symbol by elapsed milliseconds at `framerate`
// (its own when set, else the library's). A frame rate of 0 or less steps
// nothing.
#include "animateatlas/displayobject/SpriteSymbol.h"

#include <optional>

namespace animateatlas {

class SpriteMovieClip : public openfl::Sprite {
    REFLECT_CLASS_DECL(SpriteMovieClip)
public:
    explicit SpriteMovieClip(const Ref<SpriteSymbol>& symbol);

    Ref<SpriteSymbol> symbol;
    std::optional<double> _framerate;
    double frameElapsed = 0;

    void update(int elapsed);
    int getFrame(const std::string& label) const { return symbol->getFrame(label); }
    Array<std::string> getFrameLabels() const { return symbol->getFrameLabels(); }

    double get_framerate() const;
    double set_framerate(double value);
    std::string get_currentLabel() const { return symbol->get_currentLabel(); }
    std::string set_currentLabel(const std::string& value);
    int get_currentFrame() const { return symbol->get_currentFrame(); }
    int set_currentFrame(int value);
    std::string get_type() const { return symbol->get_type(); }
    std::string set_type(const std::string& value);
    std::string get_loopMode() const { return symbol->get_loopMode(); }
    std::string set_loopMode(const std::string& value);
    std::string get_symbolName() const { return symbol->get_symbolName(); }
    int get_numLayers() const { return symbol->get_numLayers(); }
    int get_numFrames() const { return symbol->get_numFrames(); }
    Array<Ref<openfl::Sprite>> get_layers() const { return symbol->_layers; }

    // The library the symbol belongs to, kept alive while the clip lives.
    Ref<Object> library;
};

}  // namespace animateatlas
