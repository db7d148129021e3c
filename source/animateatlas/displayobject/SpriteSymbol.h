#pragma once
// Plays one symbol of an Animate atlas: one container per timeline layer,
// holding one child symbol instance per element of the keyframe at the
// current frame. Writing currentFrame (wrapped, or clamped in "playonce")
// composes that frame unless it is already composed; nested "graphic"
// instances follow their parent's frame, "movieclip" instances are stepped by
// moveMovieclip_MovieClips. The piece-holder symbol shows one rectangle cut
// from the spritemap. Rules in SpriteAnimationLibrary.h and below.
//
// Composition deeper than MAX_DEPTH (a symbol that contains itself) stops
// there with a trace line.
#include "core/Array.h"
#include "openfl/display/Bitmap.h"
#include "openfl/display/FrameLabel.h"
#include "openfl/display/Sprite.h"
#include "openfl/geom/ColorTransform.h"
#include "openfl/geom/Matrix.h"
#include "openfl/geom/Point.h"
#include "openfl/geom/Rectangle.h"

#include <string>

namespace animateatlas {

class SpriteAnimationLibrary;

class SpriteSymbol : public openfl::Sprite {
    REFLECT_CLASS_DECL(SpriteSymbol)
public:
    static constexpr int MAX_DEPTH = 32;
    static Ref<openfl::Matrix> sMatrix;

    SpriteSymbol(const Dynamic& data, SpriteAnimationLibrary* library, const Ref<openfl::BitmapData>& texture);

    Dynamic _data;
    SpriteAnimationLibrary* _library = nullptr;  // the library outlives its symbols
    std::string _symbolName;
    std::string _type = "graphic";
    std::string _loopMode = "loop";
    int _currentFrame = 0;
    int _composedFrame = -1;
    Ref<openfl::Bitmap> _bitmap;
    int _numFrames = 1;
    int _numLayers = 0;
    Array<Ref<openfl::FrameLabel>> _frameLabels;
    Ref<openfl::ColorTransform> _colorTransform;  // declared, never used
    // One container per layer; a single null entry stands for the symbol
    // itself when it has fewer than 2 layers (getLayer gives the symbol).
    Array<Ref<openfl::Sprite>> _layers;
    Ref<openfl::BitmapData> _texture;
    Ref<openfl::Rectangle> _tempRect = make<openfl::Rectangle>(0, 0, 0, 0);
    Ref<openfl::Point> _zeroPoint = make<openfl::Point>(0, 0);
    Ref<openfl::BitmapData> filterHelper;  // declared, never used
    bool smoothing = true;

    void reset();
    void update();
    void updateLayer(int layerIndex);
    void nextFrame();
    void prevFrame();
    void moveMovieclip_MovieClips(int direction = 1);
    int getFrame(const std::string& label) const;
    Array<std::string> getFrameLabels() const;
    // "" when the symbol has no labels (null by name).
    std::string getNextLabel(const Dynamic& fromLabel = nullptr) const;
    Ref<openfl::Sprite> getLayer(int index) const;
    Dynamic getLayerData(int index) const;
    Dynamic getFrameData(int layerIndex, int frameIndex) const;
    Ref<openfl::BitmapData> getTexture() const { return _texture; }

    void setTransformationMatrix(const Dynamic& data);
    void setColor(const Dynamic& data);
    void setFilterData(const Dynamic& data);
    void setBitmap(const Dynamic& data);
    void setLoop(const Dynamic& data);
    void setType(const Dynamic& data);

    void createLayers();
    int getNumFrames() const;
    Array<Ref<openfl::FrameLabel>> _getFrameLabels() const;
    static int sortLabels(const Ref<openfl::FrameLabel>& a, const Ref<openfl::FrameLabel>& b);

    // "" when the symbol has no labels (null by name).
    std::string get_currentLabel() const;
    int get_currentFrame() const { return _currentFrame; }
    void set_currentFrame(int value);
    const std::string& get_type() const { return _type; }
    void set_type(const std::string& value);
    const std::string& get_loopMode() const { return _loopMode; }
    void set_loopMode(const std::string& value);
    const std::string& get_symbolName() const { return _symbolName; }
    int get_numLayers() const { return _numLayers; }
    int get_numFrames() const { return _numFrames; }

private:
    void buildFrameMaps();
    Ref<openfl::Sprite> container(int index) const;
};

}  // namespace animateatlas
