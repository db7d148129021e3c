#pragma once
// The OpenGL renderer: turns each camera view's collected quads into batched draw
// calls, into an offscreen picture of the logical game size, which is then
// scaled into the output size each frame gives (the window's drawable; aspect
// kept, black bars).
//
//  - Textures hold premultiplied pixels; blending is premultiplied
//    (ONE, ONE_MINUS_SRC_ALPHA for NORMAL). Wrap mode clamp.
//  - Cameras draw in list order. A camera without filters, angle or alpha
//    draws straight into the game picture (clipped to its rectangle); one with
//    filters, an angle or an alpha below 1 draws into its own texture, which
//    goes through each ShaderFilter in turn and is then placed, rotated about
//    its centre and faded.
//  - Offscreen pictures are stored top row first, so textures made from
//    bitmaps and camera textures share one orientation (uv (0, 0) = top-left).
//  - A picture decoded from a file frees its pixels once uploaded (see
//    UploadedPixels); anything that reads them later decodes them again.
//  - Programs are cached by their final vertex + fragment text. A compile or
//    link failure is traced once, the shader is marked failed, and its quads
//    draw with the default program.
// Blend modes: NORMAL, ADD, MULTIPLY, SCREEN, SUBTRACT, LIGHTEN (max), DARKEN
// (min), ERASE, ALPHA and INVERT map to GL blend functions; DIFFERENCE draws as
// an inverting blend; LAYER, SHADER, OVERLAY and HARDLIGHT draw as NORMAL.
#include "render/DrawList.h"
#include "render/Renderer.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace render {

struct Program;

class GLRenderer : public Renderer {
public:
    GLRenderer();
    ~GLRenderer() override;
    bool init();

    void renderFrame(const FrameSize& size, const std::vector<CameraView>& views) override;

    // The last rendered game picture (logical size, unmultiplied colours read
    // through getPixel32).
    Ref<openfl::BitmapData> readPixels();
    // Writes the last picture as a PNG file.
    bool savePng(const std::string& path);

    // Statistics of the last frame.
    int drawCalls() const { return drawCalls_; }
    size_t quadsDrawn() const { return quads_; }
    // Seconds spent on vertex and texture uploads in the last frame.
    double uploadSeconds() const { return uploadSeconds_; }
    const std::string& versionString() const { return version_; }

    // The program for a shader (null: the default); null when it failed.
    Program* programFor(openfl::Shader* shader);

private:
    struct Target {
        unsigned fbo = 0, tex = 0;
        int w = 0, h = 0;
        int lastUsed = 0;
    };
    void ensureTarget(Target& t, int w, int h);
    void destroyTarget(Target& t);
    unsigned textureFor(openfl::BitmapData* bmp, bool smooth);
    void drawList(const DrawList& list, const float* matrix);
    void drawTexturedQuad(unsigned tex, int texW, int texH, const float corners[8], float alpha, const float* matrix,
                          openfl::Shader* shader, BlendMode blend);
    void applyBlend(BlendMode b);
    void renderCamera(const CameraView& cam, int frame);
    void blitToOutput(int width, int height);
    Program* build(const std::string& vs, const std::string& fs, std::string& error);
    void setUniforms(Program& p, openfl::Shader* shader, int texUnitBase);

    std::string version_;
    unsigned vbo_ = 0, ibo_ = 0, white_ = 0;
    // One vertex buffer per draw list of a frame, kept at its largest size
    // and refilled in place, so the driver does not make new storage (fresh
    // pages) for every list of every frame.
    struct ListBuffer {
        unsigned id = 0;
        size_t bytes = 0;
    };
    std::vector<ListBuffer> listBuffers_;
    size_t listsThisFrame_ = 0;
    size_t iboQuads_ = 0;
    Program* default_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<Program>> programs_;
    Target game_;
    std::unordered_map<const void*, std::pair<Target, Target>> cameraTargets_;
    int frame_ = 0;
    int drawCalls_ = 0;
    size_t quads_ = 0;
    double uploadSeconds_ = 0;
    UploadedPixels uploaded_;
    uint64_t contextId_ = 0;
    int maxTextureSize_ = 4096;
    BlendMode lastBlend_ = BlendMode::NORMAL;
    bool blendSet_ = false;
};

}  // namespace render
