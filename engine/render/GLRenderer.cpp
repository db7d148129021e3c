/*
 * Draws a frame in three stages: the cameras' quad lists go into an offscreen game texture,
 * directly or through per-camera textures when a camera is rotated, faded or filtered, and the
 * game texture is then scaled into the window. renderFrame drives this, and init must have
 * succeeded first because it creates the buffers, the white texture and the default program.
 * Textures and shader programs are made lazily while drawing and are stored on the bitmaps and
 * shaders themselves, tagged with a context number so that state from another renderer is
 * recognised and rebuilt. Offscreen targets keep the top row first, and only the final blit flips
 * y.
 */
#include "render/GLRenderer.h"

#include "core/Heap.h"
#include "core/Trace.h"
#include "openfl/display/BitmapData.h"
#include "render/PngWriter.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace render {

namespace {

// Number of the context whose GL names may be deleted, 0 when there is none. Numbering starts at
// 1, so a slot with context 0 never matches a live renderer.
uint64_t liveContext = 0;
uint64_t nextContext = 1;

// Fixed attribute locations. build binds them before linking, so one vertex layout fits each
// program and switching programs needs no new attribute pointers.
enum Attr : GLuint { A_POS = 0, A_UV, A_ALPHA, A_MUL, A_OFF, A_OALPHA, A_OMUL, A_OOFF };

// Seconds on a steady clock; only differences mean anything, and a change of the system time does
// not disturb them.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Column-major 4x4 from a 2D affine map (x' = a x + c y + tx, y' = b x + d y + ty).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    // Order matters: translate(-50, 0).then(scale(2)) takes x = 60 to 10 and then 20, while the
    // reverse order would give 120 - 50 = 70.
    Affine then(const Affine& o) const {  // o after this
        return {o.a * a + o.c * b, o.b * a + o.d * b,          o.a * c + o.c * d,
                o.b * c + o.d * d, o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
    }
    static Affine translate(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(double s) { return {s, 0, 0, s, 0, 0}; }
    void toMat4(float* m) const {
        std::fill(m, m + 16, 0.f);
        m[0] = static_cast<float>(a);
        m[1] = static_cast<float>(b);
        m[4] = static_cast<float>(c);
        m[5] = static_cast<float>(d);
        m[10] = 1;
        m[12] = static_cast<float>(tx);
        m[13] = static_cast<float>(ty);
        m[15] = 1;
    }
};

// Pixel space (y down) to clip space for a target stored top row first.
Affine offscreenOrtho(int w, int h) { return {2.0 / w, 0, 0, 2.0 / h, -1, -1}; }
// Pixel space (y down) to clip space for the window.
Affine windowOrtho(int w, int h) { return {2.0 / w, 0, 0, -2.0 / h, -1, 1}; }

// The GL side of a bitmap, kept in the bitmap's texture slot. It may outlive the renderer that
// made it, hence the context number.
struct GLTexture : openfl::BitmapData::TextureSlot {
    GLuint id = 0;
    // The bitmap version last uploaded; textureFor uploads again when the bitmap's own version
    // differs.
    uint64_t version = 0;
    uint64_t context = 0;
    // Size of the bitmap at the last upload, which for a solid bitmap is not the size of the
    // texture.
    int w = 0, h = 0;
    // The size of the texture itself: 1 x 1 for a solid bitmap.
    int texW = 0, texH = 0;
    ~GLTexture() override {
        // GL names are small integers reused by each context, so deleting one after its context is
        // gone could destroy an unrelated texture of a newer renderer.
        if (id && context == liveContext) glDeleteTextures(1, &id);
    }
};

}  // namespace

// A linked program and the locations of the uniforms the renderer sets itself. A location stays -1
// when the shader lacks that uniform, and GL ignores writes to -1, so callers set them without
// checking.
struct Program {
    GLuint id = 0;
    GLint uMatrix = -1, uTexSize = -1, uHasCT = -1, uHasTransform = -1, uHasColorTransform = -1, uBitmap = -1;
};

namespace {
// Links a shader to its built program. The pointer is borrowed from the renderer's programs_ map,
// so it may be used only while the context number matches that renderer.
struct ShaderGL : openfl::Shader::GLState {
    Program* program = nullptr;
    uint64_t context = 0;
};

bool isStandardName(const std::string& n) { return openfl::Shader::isStandardParameter(n); }

// Finds the locations of a shader's own parameters in a program.
void locateParameters(openfl::Shader& s, GLuint program) {
    // The locations are written into the shader object, not the program, so instances that share a
    // program each need their own call. A parameter the linker dropped gets -1, which setUniforms
    // skips.
    for (auto* list : {&s.__paramBool, &s.__paramFloat, &s.__paramInt})
        for (auto& prm : (*list)->items)
            if (prm)
                prm->index = prm->__isUniform ? glGetUniformLocation(program, prm->name.c_str())
                                              : glGetAttribLocation(program, prm->name.c_str());
    for (auto& in : s.__inputBitmapData->items)
        if (in) in->index = glGetUniformLocation(program, in->name.c_str());
}
}  // namespace

namespace {
// A static inside the function is constructed on first use, so the callback can be set even during
// static initialisation of other code.
ShaderFill& fillSlot() {
    static ShaderFill f;
    return f;
}
}  // namespace

// Set this before init: the default program is built there once, and a callback set later reaches
// only shaders built afterwards.
void setShaderFill(ShaderFill fill) { fillSlot() = std::move(fill); }

// Adds the amount the bitmap reports as released; endFrame compares the running sum with its
// threshold.
void UploadedPixels::uploaded(openfl::BitmapData& bmp) { released_ += bmp.releasePixels(); }

// Works in two steps over different frames. Once enough has been released the heap release becomes
// due, and it runs at the end of a later frame in which no frees are pending. While frees are
// pending it stays due and is tried again each frame.
void UploadedPixels::endFrame() {
    if (due_ && heap::pendingFrees() == 0) {
        due_ = false;
        heap::releaseFree();
    } else if (released_ >= kGiveBackBytes) {
        released_ = 0;
        due_ = true;
    }
}

const ShaderFill& shaderFill() { return fillSlot(); }

GLRenderer::GLRenderer() = default;

GLRenderer::~GLRenderer() {
    // If a newer renderer has called init, the names held here belong to a context that is no
    // longer the live one, so nothing is deleted.
    if (contextId_ && contextId_ == liveContext) {
        for (auto& [k, p] : programs_)
            if (p && p->id) glDeleteProgram(p->id);
        destroyTarget(game_);
        for (auto& [cam, t] : cameraTargets_) {
            destroyTarget(t.first);
            destroyTarget(t.second);
        }
        if (vbo_) glDeleteBuffers(1, &vbo_);
        for (auto& b : listBuffers_)
            if (b.id) glDeleteBuffers(1, &b.id);
        if (ibo_) glDeleteBuffers(1, &ibo_);
        if (white_) glDeleteTextures(1, &white_);
        // Comes last: bitmaps destroyed from now on see no live context and leave their texture
        // names alone.
        liveContext = 0;
    }
}

bool GLRenderer::init() {
    // A fresh number per init makes all slots left on bitmaps and shaders by earlier renderers
    // stale, so they are created anew on first use.
    contextId_ = nextContext++;
    liveContext = contextId_;
    GLint maxTex = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTex);
    // Falls back to 4096 if the query leaves nothing usable.
    maxTextureSize_ = maxTex > 0 ? maxTex : 4096;
    const char* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    version_ = v ? v : "";
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // One opaque white texel, bound for untextured quads and for shader inputs without a picture,
    // so that a sampler reads a defined value.
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t px[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::string err;
    // A plain Shader object supplies the default sources. It is needed only for this build; the
    // program itself stays in programs_.
    openfl::Shader standard;
    if (shaderFill()) shaderFill()(standard);
    default_ = build(standard.finalVertexSource(), standard.finalFragmentSource(), err);
    if (!default_) {
        TRACE("The default shader does not build: ", err);
        return false;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Blending stays on for the renderer's whole life, apart from the final blit; applyBlend
    // changes only equations and factors.
    glEnable(GL_BLEND);
    return true;
}

// Compiles and links a pair of sources, or returns the earlier result for the same pair. Failures
// are cached as null too, so a broken shader costs one compile rather than one per frame. The
// returned pointer is owned by programs_.
Program* GLRenderer::build(const std::string& vs, const std::string& fs, std::string& error) {
    std::string key = vs + "\n//--\n" + fs;
    if (auto it = programs_.find(key); it != programs_.end()) {
        if (!it->second) error = "previous build failed";
        return it->second.get();
    }
    auto compile = [&](GLenum type, const std::string& src) -> GLuint {
        GLuint sh = glCreateShader(type);
        const char* s = src.c_str();
        glShaderSource(sh, 1, &s, nullptr);
        glCompileShader(sh);
        GLint ok = 0;
        glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            glGetShaderInfoLog(sh, sizeof log - 1, nullptr, log);
            // Appended, not assigned: both stages are compiled before either result is checked, so
            // one message can report errors in both.
            error += std::string(type == GL_VERTEX_SHADER ? "vertex: " : "fragment: ") + log;
            glDeleteShader(sh);
            return 0;
        }
        return sh;
    };
    GLuint v = compile(GL_VERTEX_SHADER, vs), f = compile(GL_FRAGMENT_SHADER, fs);
    std::unique_ptr<Program> prog;
    if (v && f) {
        GLuint id = glCreateProgram();
        glAttachShader(id, v);
        glAttachShader(id, f);
        const std::pair<GLuint, const char*> attrs[] = {
            {A_POS, "openfl_Position"},         {A_UV, "openfl_TextureCoord"}, {A_ALPHA, "alpha"},
            {A_MUL, "colorMultiplier"},         {A_OFF, "colorOffset"},        {A_OALPHA, "openfl_Alpha"},
            {A_OMUL, "openfl_ColorMultiplier"}, {A_OOFF, "openfl_ColorOffset"}};
        // Bindings take effect only at link time, so this has to precede glLinkProgram. Names the
        // shader does not use are harmless.
        for (auto& [loc, name] : attrs) glBindAttribLocation(id, loc, name);
        glLinkProgram(id);
        GLint ok = 0;
        glGetProgramiv(id, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {0};
            glGetProgramInfoLog(id, sizeof log - 1, nullptr, log);
            error += std::string("link: ") + log;
            glDeleteProgram(id);
        } else {
            prog = std::make_unique<Program>();
            prog->id = id;
            prog->uMatrix = glGetUniformLocation(id, "openfl_Matrix");
            prog->uTexSize = glGetUniformLocation(id, "openfl_TextureSize");
            prog->uHasCT = glGetUniformLocation(id, "openfl_HasColorTransform");
            prog->uHasTransform = glGetUniformLocation(id, "hasTransform");
            prog->uHasColorTransform = glGetUniformLocation(id, "hasColorTransform");
            prog->uBitmap = glGetUniformLocation(id, "bitmap");
        }
    }
    // GL keeps an attached shader alive until its program is deleted, so the program still works.
    // On a failed build this frees whichever stage did compile.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    Program* raw = prog.get();
    // Also reached with a null prog, which records the failure under this key.
    programs_[key] = std::move(prog);
    return raw;
}

// Finds the program for a shader, building it if needed. Null asks for the default program; a null
// result means the build failed, and callers then fall back to default_ or skip the pass.
Program* GLRenderer::programFor(openfl::Shader* s) {
    if (!s) return default_;
    if (s->__template) {
        // An instance draws with its template's program and its own values.
        Program* p = programFor(s->__template.get());
        if (!p) return nullptr;
        auto* st = dynamic_cast<ShaderGL*>(s->gl.get());
        // Rebuilt when the template has been given another program, for example after its source
        // changed, because the old parameter locations would then be wrong.
        if (!st || st->context != contextId_ || st->program != p) {
            auto fresh = std::make_shared<ShaderGL>();
            fresh->program = p;
            fresh->context = contextId_;
            s->gl = fresh;
            s->program = static_cast<int>(p->id);
            locateParameters(*s, p->id);
        }
        return p;
    }
    // Changed source earns a failed shader one more try; otherwise the failure sticks and is not
    // logged again.
    if (s->__glSourceDirty) s->failed = false;
    if (s->failed) return nullptr;
    if (auto* st = dynamic_cast<ShaderGL*>(s->gl.get()); st && st->context == contextId_ && !s->__glSourceDirty)
        return st->program;
    // The callback runs before the sources are read, so whatever it fills in is part of the text
    // that is compiled and of the cache key.
    if (shaderFill()) shaderFill()(*s);
    s->__initGL();
    std::string err;
    Program* p = build(s->finalVertexSource(), s->finalFragmentSource(), err);
    if (!p) {
        s->failed = true;
        s->lastError = err;
        TRACE("Shader failed to build, drawing with the default shader: ", err);
        return nullptr;
    }
    auto st = std::make_shared<ShaderGL>();
    st->program = p;
    st->context = contextId_;
    s->gl = st;
    s->program = static_cast<int>(p->id);
    locateParameters(*s, p->id);
    return p;
}

// Sends a shader's own values to the program, which must already be current because glUniform
// calls act on the program in use. Sampler inputs take texture units from unitBase upwards; both
// callers pass 1, leaving unit 0 for the main bitmap.
void GLRenderer::setUniforms(Program&, openfl::Shader* s, int unitBase) {
    if (!s) return;
    // Flattens a value to floats: an array gives one float per element, a number or bool gives
    // one, and anything else leaves the vector empty so the parameter is skipped.
    auto values = [](const Dynamic& v, std::vector<float>& out) {
        out.clear();
        if (auto* a = v.asArray()) {
            for (int i = 0; i < a->length(); ++i) {
                Dynamic e = a->getDyn(i);
                out.push_back(e.isBool() ? (e.asBool() ? 1.f : 0.f) : static_cast<float>(e.asFloat()));
            }
        } else if (v.isNumber() || v.isBool()) {
            out.push_back(static_cast<float>(v.isBool() ? (v.asBool() ? 1 : 0) : v.asFloat()));
        }
    };
    std::vector<float> f;
    std::vector<GLint> iv;
    for (auto* list : {&s->__paramBool, &s->__paramFloat, &s->__paramInt})
        for (auto& p : (*list)->items) {
            // Leaves out attributes, parameters absent from the program, unset values and standard
            // names.
            if (!p || !p->__isUniform || p->index < 0 || p->value.isNull() || isStandardName(p->name)) continue;
            values(p->value, f);
            if (f.empty()) continue;
            using T = openfl::ShaderParameterType;
            int comps = std::max(1, p->__length);
            // Extra values become array elements: 6 floats at 2 components give a count of 3. Too
            // few are padded with zeros: 3 floats at 4 components give a count of 1 and a fourth
            // value of 0, so GL never reads past the vector.
            GLsizei count = static_cast<GLsizei>(std::max<size_t>(1, f.size() / static_cast<size_t>(comps)));
            if (f.size() < static_cast<size_t>(comps)) f.resize(static_cast<size_t>(comps), 0.f);
            GLint loc = p->index;
            switch (p->type) {
            case T::MATRIX2X2: glUniformMatrix2fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX3X3: glUniformMatrix3fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX4X4: glUniformMatrix4fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX2X3: glUniformMatrix2x3fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX2X4: glUniformMatrix2x4fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX3X2: glUniformMatrix3x2fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX3X4: glUniformMatrix3x4fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX4X2: glUniformMatrix4x2fv(loc, count, GL_FALSE, f.data()); continue;
            case T::MATRIX4X3: glUniformMatrix4x3fv(loc, count, GL_FALSE, f.data()); continue;
            default: break;
            }
            if (p->__isFloat) {
                if (comps == 1) glUniform1fv(loc, count, f.data());
                else if (comps == 2) glUniform2fv(loc, count, f.data());
                else if (comps == 3) glUniform3fv(loc, count, f.data());
                else glUniform4fv(loc, count, f.data());
            } else {
                // Bools and ints need the integer calls, since GL rejects float calls on an int
                // uniform.
                iv.assign(f.begin(), f.end());
                if (comps == 1) glUniform1iv(loc, count, iv.data());
                else if (comps == 2) glUniform2iv(loc, count, iv.data());
                else if (comps == 3) glUniform3iv(loc, count, iv.data());
                else glUniform4iv(loc, count, iv.data());
            }
        }
    int unit = unitBase;
    for (auto& in : s->__inputBitmapData->items) {
        // The input named "bitmap" is the picture being drawn, which the caller has already bound
        // to unit 0.
        if (!in || in->name == "bitmap" || in->index < 0) continue;
        // The unit is selected before textureFor runs, because that function binds, and may
        // upload, on whichever unit is active.
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D,
                      in->input && in->input->width > 0 ? textureFor(in->input.get(), in->filter) : white_);
        glUniform1i(in->index, unit);
        ++unit;
    }
    // Callers and textureFor's other users expect unit 0 to be active again.
    glActiveTexture(GL_TEXTURE0);
}

// Returns the GL texture for a bitmap, uploading it first if its version or size changed. On the
// normal path the texture is left bound to the active unit. An empty bitmap gives the white texel,
// and 0 means it cannot be drawn.
unsigned GLRenderer::textureFor(openfl::BitmapData* bmp, bool smooth) {
    if (!bmp || bmp->width <= 0 || bmp->height <= 0) return white_;
    if (bmp->width > maxTextureSize_ || bmp->height > maxTextureSize_) {
        // Too large for this GPU: drawn as nothing, reported once per bitmap.
        if (!bmp->texture) {
            TRACE("Bitmap of ", bmp->width, "x", bmp->height, " exceeds the texture limit ", maxTextureSize_);
            // An empty slot marks the bitmap as reported. Its context of 0 matches no renderer, so
            // a real texture is still made if the bitmap later fits.
            bmp->texture = std::make_shared<GLTexture>();
        }
        return 0;
    }
    auto* slot = dynamic_cast<GLTexture*>(bmp->texture.get());
    if (!slot || slot->context != contextId_) {
        auto t = std::make_shared<GLTexture>();
        t->context = contextId_;
        glGenTextures(1, &t->id);
        bmp->texture = t;
        slot = t.get();
    }
    glBindTexture(GL_TEXTURE_2D, slot->id);
    if (slot->version != bmp->version || slot->w != bmp->width || slot->h != bmp->height) {
        double t0 = now();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        // Every texel of a solid bitmap is the same, so one texel sampled with
        // clamping draws the same picture at any filter.
        const bool solid = bmp->isSolid();
        const int tw = solid ? 1 : bmp->width, th = solid ? 1 : bmp->height;
        const uint8_t* px = solid ? bmp->solidPixel() : bmp->data().data();
        // Storage is reused when the texel size is unchanged. A 512 x 512 bitmap that was solid
        // has a 1 x 1 texture, so once it holds a real picture new storage is allocated although
        // the bitmap's size is the same.
        if (slot->texW == tw && slot->texH == th)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, tw, th, GL_RGBA, GL_UNSIGNED_BYTE, px);
        else glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, tw, th, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
        slot->texW = tw;
        slot->texH = th;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        slot->version = bmp->version;
        slot->w = bmp->width;
        slot->h = bmp->height;
        // The texture is the picture's copy now; a decoded file's pixels
        // come back from its bytes if anything reads them.
        uploaded_.uploaded(*bmp);
        uploadSeconds_ += now() - t0;
    }
    // Filtering belongs to the texture object, so it is set on each call; the same bitmap may be
    // drawn smooth in one batch and sharp in the next.
    GLint f = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    return slot->id;
}

// Sets the blend state for a mode, skipping the GL calls if it is already in force. The base
// factors, ONE and ONE_MINUS_SRC_ALPHA, suit colours already multiplied by their alpha, and each
// case changes only what differs.
void GLRenderer::applyBlend(BlendMode b) {
    if (blendSet_ && lastBlend_ == b) return;
    blendSet_ = true;
    lastBlend_ = b;
    GLenum eq = GL_FUNC_ADD, src = GL_ONE, dst = GL_ONE_MINUS_SRC_ALPHA;
    switch (b) {
    case BlendMode::ADD: dst = GL_ONE; break;
    case BlendMode::MULTIPLY: src = GL_DST_COLOR; break;
    case BlendMode::SCREEN: dst = GL_ONE_MINUS_SRC_COLOR; break;
    case BlendMode::SUBTRACT:
        // Reverse subtract computes destination minus source; the plain form would subtract the
        // picture from the quad.
        eq = GL_FUNC_REVERSE_SUBTRACT;
        dst = GL_ONE;
        break;
    case BlendMode::LIGHTEN:
        // GL ignores the blend factors for MAX and MIN, here and in DARKEN.
        eq = GL_MAX;
        dst = GL_ONE;
        break;
    case BlendMode::DARKEN:
        eq = GL_MIN;
        dst = GL_ONE;
        break;
    case BlendMode::ERASE: src = GL_ZERO; break;
    // Keeps the destination in proportion to the source's alpha: at alpha 0.25 a quarter of what
    // was there remains. ERASE is the complement and keeps three quarters.
    case BlendMode::ALPHA:
        src = GL_ZERO;
        dst = GL_SRC_ALPHA;
        break;
    case BlendMode::INVERT:
    case BlendMode::DIFFERENCE:
        // Gives s(1 - d) + d(1 - s), so a white source turns d into 1 - d and a black one leaves
        // it unchanged.
        src = GL_ONE_MINUS_DST_COLOR;
        dst = GL_ONE_MINUS_SRC_COLOR;
        break;
    default: break;
    }
    // Coverage (alpha) composes normally except for the modes that cut it.
    bool cutsAlpha = b == BlendMode::ERASE || b == BlendMode::ALPHA;
    // Alpha is always added, so SUBTRACT, LIGHTEN and DARKEN affect colour only.
    glBlendEquationSeparate(eq, GL_FUNC_ADD);
    glBlendFuncSeparate(src, dst, cutsAlpha ? src : GL_ONE, cutsAlpha ? dst : GL_ONE_MINUS_SRC_ALPHA);
}

// Makes the target a texture of exactly w x h with a framebuffer around it. The new framebuffer is
// left bound only when one is created, so callers bind it themselves afterwards.
void GLRenderer::ensureTarget(Target& t, int w, int h) {
    if (t.fbo && t.w == w && t.h == h) return;
    destroyTarget(t);
    glGenTextures(1, &t.tex);
    glBindTexture(GL_TEXTURE_2D, t.tex);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tex, 0);
    t.w = w;
    t.h = h;
}

void GLRenderer::destroyTarget(Target& t) {
    if (t.fbo) glDeleteFramebuffers(1, &t.fbo);
    if (t.tex) glDeleteTextures(1, &t.tex);
    // Resetting the struct also clears lastUsed, which is why renderCamera stamps the frame after
    // ensureTarget.
    t = Target{};
}

namespace {
// Points the attributes at vertices of the given kind starting at byte `base`
// of the bound buffer. Plain vertices carry no colour change: the multiplier
// and offset attributes are then the constants 1 and 0.
void setVertexLayout(bool plain, size_t base) {
    // With a buffer bound, the pointer argument of glVertexAttribPointer is a byte offset into
    // that buffer.
    auto at = [base](size_t field) { return reinterpret_cast<void*>(base + field); };
    const GLsizei stride = plain ? sizeof(PlainVertex) : sizeof(Vertex);
    glEnableVertexAttribArray(A_POS);
    glVertexAttribPointer(A_POS, 2, GL_FLOAT, GL_FALSE, stride,
                          at(plain ? offsetof(PlainVertex, x) : offsetof(Vertex, x)));
    glEnableVertexAttribArray(A_UV);
    glVertexAttribPointer(A_UV, 2, GL_FLOAT, GL_FALSE, stride,
                          at(plain ? offsetof(PlainVertex, u) : offsetof(Vertex, u)));
    glEnableVertexAttribArray(A_ALPHA);
    glVertexAttribPointer(A_ALPHA, 1, GL_FLOAT, GL_FALSE, stride,
                          at(plain ? offsetof(PlainVertex, alpha) : offsetof(Vertex, alpha)));
    if (plain) {
        // The array must be off for the constant to be used; an enabled array takes precedence
        // over glVertexAttrib.
        glDisableVertexAttribArray(A_MUL);
        glDisableVertexAttribArray(A_OFF);
        glVertexAttrib4f(A_MUL, 1, 1, 1, 1);
        glVertexAttrib4f(A_OFF, 0, 0, 0, 0);
    } else {
        glEnableVertexAttribArray(A_MUL);
        glVertexAttribPointer(A_MUL, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, mul)));
        glEnableVertexAttribArray(A_OFF);
        glVertexAttribPointer(A_OFF, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(Vertex, off)));
    }
    // The openfl_ variants are never fed from vertices; they stay neutral while the shader takes
    // its values from the other three attributes.
    glDisableVertexAttribArray(A_OALPHA);
    glDisableVertexAttribArray(A_OMUL);
    glDisableVertexAttribArray(A_OOFF);
    glVertexAttrib1f(A_OALPHA, 1);
    glVertexAttrib4f(A_OMUL, 1, 1, 1, 1);
    glVertexAttrib4f(A_OOFF, 0, 0, 0, 0);
}
}  // namespace

// Uploads a list and draws it batch by batch into the bound framebuffer. The caller chooses
// framebuffer, viewport and scissor; matrix maps the list's coordinates to clip space.
void GLRenderer::drawList(const DrawList& list, const float* matrix) {
    if (list.empty()) return;
    double t0 = now();
    // Each list drawn in a frame gets its own buffer, so no buffer is overwritten while earlier
    // draws of that frame may still read it. The pool grows to the largest number of lists seen
    // and is reused from the start next frame.
    if (listsThisFrame_ == listBuffers_.size()) {
        ListBuffer b;
        glGenBuffers(1, &b.id);
        listBuffers_.push_back(b);
    }
    ListBuffer& buffer = listBuffers_[listsThisFrame_++];
    // Full vertices first, then the plain ones.
    const size_t fullBytes = list.vertices.size() * sizeof(Vertex);
    const size_t plainBytes = list.plainVertices.size() * sizeof(PlainVertex);
    const size_t bytes = fullBytes + plainBytes;
    glBindBuffer(GL_ARRAY_BUFFER, buffer.id);
    if (bytes > buffer.bytes) {
        // Grows by at least half: a buffer of 1000 bytes asked for 1100 becomes 1500, so a slowly
        // growing list does not reallocate each frame.
        buffer.bytes = std::max(bytes, buffer.bytes + buffer.bytes / 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(buffer.bytes), nullptr, GL_STREAM_DRAW);
    }
    if (fullBytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(fullBytes), list.vertices.data());
    if (plainBytes)
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(fullBytes), static_cast<GLsizeiptr>(plainBytes),
                        list.plainVertices.data());
    // Indices count from the start of each kind's vertices.
    size_t quads = std::max(list.vertices.size(), list.plainVertices.size()) / 4;
    // The index pattern is the same for all lists, so one shared buffer serves them and only ever
    // grows, at least doubling. Quad 1 gets 4, 5, 6, 4, 6, 7: two triangles sharing the TL-BR
    // diagonal.
    if (quads > iboQuads_) {
        size_t n = std::max(quads, iboQuads_ * 2);
        std::vector<uint32_t> idx(n * 6);
        for (size_t q = 0; q < n; ++q) {
            uint32_t b = static_cast<uint32_t>(q * 4);
            uint32_t* o = &idx[q * 6];
            o[0] = b, o[1] = b + 1, o[2] = b + 2, o[3] = b, o[4] = b + 2, o[5] = b + 3;
        }
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * 4), idx.data(), GL_STATIC_DRAW);
        iboQuads_ = n;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    uploadSeconds_ += now() - t0;
    int layout = -1;  // the kind the attributes point at: 1 plain, 0 full
    for (const Batch& b : list.batches) {
        // Pointers are set again only when the vertex kind changes. Starting at -1 forces it for
        // the first batch, since the attributes still point into the previously drawn buffer.
        if (layout != (b.plain ? 1 : 0)) {
            layout = b.plain ? 1 : 0;
            setVertexLayout(b.plain, b.plain ? fullBytes : 0);
        }
        Program* p = b.shader ? programFor(b.shader.get()) : default_;
        // Null when the shader failed to build, so its values are not sent to the default program
        // that replaces it.
        openfl::Shader* custom = p && b.shader ? b.shader.get() : nullptr;
        if (!p) p = default_;
        glUseProgram(p->id);
        glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, matrix);
        glActiveTexture(GL_TEXTURE0);
        unsigned tex = b.texture ? textureFor(b.texture.get(), b.smooth) : white_;
        // The bitmap is too large for the GPU, so the batch is skipped and not counted.
        if (tex == 0) continue;
        if (!b.texture) glBindTexture(GL_TEXTURE_2D, white_);
        glUniform1i(p->uBitmap, 0);
        // The bitmap's size, not the texture's: a solid bitmap is stored as one texel, but its
        // shader should still see the full width and height.
        glUniform2f(p->uTexSize, b.texture ? static_cast<float>(b.texture->width) : 1.f,
                    b.texture ? static_cast<float>(b.texture->height) : 1.f);
        glUniform1i(p->uHasTransform, 1);
        glUniform1i(p->uHasColorTransform, b.colorTransform ? 1 : 0);
        glUniform1i(p->uHasCT, 0);
        if (custom) setUniforms(*p, custom, 1);
        applyBlend(b.blend);
        // Converts vertices to indices, six per four. A batch with firstVertex 8 and vertexCount
        // 12 starts at index 12, byte 48, and draws 18 indices.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.vertexCount / 4 * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(b.firstVertex / 4 * 6 * sizeof(uint32_t)));
        ++drawCalls_;
        quads_ += b.vertexCount / 4;
    }
}

// Draws one whole texture onto four corners given as x, y pairs in the order TL, TR, BR, BL. Used
// for filter passes, for placing a camera and for the final blit; it leaves the target and the
// texture's filtering to the caller.
void GLRenderer::drawTexturedQuad(unsigned tex, int texW, int texH, const float c[8], float alpha, const float* matrix,
                                  openfl::Shader* shader, BlendMode blend) {
    Vertex v[4];
    const float uv[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    for (int i = 0; i < 4; ++i)
        v[i] = Vertex{c[i * 2], c[i * 2 + 1], uv[i * 2], uv[i * 2 + 1], alpha, {1, 1, 1, 1}, {0, 0, 0, 0}};
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof v, v, GL_STREAM_DRAW);
    // Only needed if no list has been drawn yet; a larger index buffer begins with these same six
    // indices.
    if (iboQuads_ < 1) {
        const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof idx, idx, GL_STATIC_DRAW);
        iboQuads_ = 1;
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    // Points the attributes at vbo_, which must be bound by now because the pointer calls capture
    // the current array buffer.
    setVertexLayout(false, 0);
    Program* p = shader ? programFor(shader) : default_;
    openfl::Shader* custom = p && shader ? shader : nullptr;
    if (!p) p = default_;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->uMatrix, 1, GL_FALSE, matrix);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    glUniform1i(p->uBitmap, 0);
    glUniform2f(p->uTexSize, static_cast<float>(texW), static_cast<float>(texH));
    glUniform1i(p->uHasTransform, 1);
    glUniform1i(p->uHasColorTransform, 0);
    glUniform1i(p->uHasCT, 0);
    if (custom) setUniforms(*p, custom, 1);
    applyBlend(blend);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
}

// Draws one camera into the game target. The short path draws straight into it; the long path
// draws into a texture of the camera's size, runs the filters and places the result.
void GLRenderer::renderCamera(const CameraView& cam, int frame) {
    const int w = cam.width, h = cam.height;
    // Background and effect overlays over the visible view.
    float vw = static_cast<float>(cam.viewWidth), vh = static_cast<float>(cam.viewHeight);
    // Centres the visible area in the unzoomed camera. With a width of 1280, zoom 2 and a view
    // width of 640, l is 320, which the zoom about the centre moves to exactly 0.
    float l = (w - vw) / 2, t = (h - vh) / 2;
    auto fill = [&](DrawList& list, uint32_t argb) {
        // Fully transparent fills add no quad, so drawList returns at once for that list.
        if ((argb >> 24) == 0) return;
        Quad q;
        float xs[4] = {l, l + vw, l + vw, l}, ys[4] = {t, t, t + vh, t + vh};
        for (int i = 0; i < 4; ++i) q.x[i] = xs[i], q.y[i] = ys[i], q.u[i] = q.v[i] = 0;
        q.alpha = static_cast<float>((argb >> 24) & 0xFF) / 255.f;
        q.mul[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.f;
        q.mul[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.f;
        q.mul[2] = static_cast<float>(argb & 0xFF) / 255.f;
        list.add(nullptr, nullptr, BlendMode::NORMAL, false, true, q);
    };
    DrawList bg, fx;
    fill(bg, cam.bgColor);
    fill(fx, cam.flashColor);
    // Added after the flash, so the fade covers it.
    fill(fx, cam.fadeColor);
    static const DrawList empty;
    const DrawList& quads = cam.drawList ? *cam.drawList : empty;

    const std::vector<openfl::Shader*>& passes = cam.filters;
    double cx = w * 0.5, cy = h * 0.5;
    // Scales about the camera's centre: at width 100 and zoom 2, x = 60 goes to 10, 20 and finally
    // 70, while x = 50 stays put.
    Affine zoom = Affine::translate(-cx, -cy).then(Affine::scale(cam.zoom)).then(Affine::translate(cx, cy));
    double ox = cam.x, oy = cam.y;
    float m[16];
    // A translucent camera needs the texture as well: fading each quad on its own would let
    // overlapped ones show through.
    bool direct = passes.empty() && cam.angle == 0 && cam.alpha >= 1;
    if (direct) {
        zoom.then(Affine::translate(ox, oy)).then(offscreenOrtho(game_.w, game_.h)).toMat4(m);
        glBindFramebuffer(GL_FRAMEBUFFER, game_.fbo);
        glViewport(0, 0, game_.w, game_.h);
        glEnable(GL_SCISSOR_TEST);
        // Clips to the camera's rectangle, which the long path gets for free from its texture's
        // size. No y flip is needed because game_ is stored top row first.
        glScissor(static_cast<GLint>(std::floor(ox)), static_cast<GLint>(std::floor(oy)), w, h);
        drawList(bg, m);
        drawList(quads, m);
        drawList(fx, m);
        // Must be off again, since the scissor would also cut later clears and the other cameras.
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    auto& targets = cameraTargets_[cam.key];
    ensureTarget(targets.first, w, h);
    // Only first.lastUsed decides when the pair is dropped; ensureTarget may still reset the
    // second target's stamp below.
    targets.first.lastUsed = targets.second.lastUsed = frame;
    glBindFramebuffer(GL_FRAMEBUFFER, targets.first.fbo);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    // No camera position here; it is applied once, when the finished texture is placed.
    zoom.then(offscreenOrtho(w, h)).toMat4(m);
    drawList(bg, m);
    drawList(quads, m);
    drawList(fx, m);
    Target* src = &targets.first;
    Target* dst = &targets.second;
    float full[8] = {
        0, 0, static_cast<float>(w), 0, static_cast<float>(w), static_cast<float>(h), 0, static_cast<float>(h)};
    // The two targets alternate as source and destination, since a texture must not be sampled
    // while it is being drawn to. A filter that does not build is passed over without a swap, so
    // src always holds the latest picture.
    for (auto* sh : passes) {
        if (!programFor(sh)) continue;
        ensureTarget(*dst, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, dst->fbo);
        glViewport(0, 0, w, h);
        // Uses the transparent clear colour set above. Without it the pass would blend over the
        // remains of an earlier one.
        glClear(GL_COLOR_BUFFER_BIT);
        glBindTexture(GL_TEXTURE_2D, src->tex);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        Affine().then(offscreenOrtho(w, h)).toMat4(m);
        drawTexturedQuad(src->tex, w, h, full, 1, m, sh, BlendMode::NORMAL);
        std::swap(src, dst);
    }
    // Place the result: rotated about the camera centre, faded by its alpha.
    glBindFramebuffer(GL_FRAMEBUFFER, game_.fbo);
    glViewport(0, 0, game_.w, game_.h);
    double rad = cam.angle * M_PI / 180.0, cs = std::cos(rad), sn = std::sin(rad);
    float corners[8];
    const double lx[4] = {0, 1.0 * w, 1.0 * w, 0}, ly[4] = {0, 0, 1.0 * h, 1.0 * h};
    for (int i = 0; i < 4; ++i) {
        double px = lx[i] - cx, py = ly[i] - cy;
        // With y pointing down, positive angles turn clockwise: for a 100 x 50 camera at 90
        // degrees, the top left corner goes from (0, 0) to (75, -25) before ox and oy are added.
        corners[i * 2] = static_cast<float>(px * cs - py * sn + cx + ox);
        corners[i * 2 + 1] = static_cast<float>(px * sn + py * cs + cy + oy);
    }
    glBindTexture(GL_TEXTURE_2D, src->tex);
    // Unrotated texels can be copied one to one; rotated ones fall between pixels and need
    // smoothing.
    GLint f = cam.angle != 0 ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    Affine().then(offscreenOrtho(game_.w, game_.h)).toMat4(m);
    drawTexturedQuad(src->tex, w, h, corners, static_cast<float>(cam.alpha), m, nullptr, BlendMode::NORMAL);
}

// Shows the game texture in the window as large as fits, centred, with black bars. A window
// without area, such as a minimised one, is skipped.
void GLRenderer::blitToOutput(int ww, int wh) {
    if (ww <= 0 || wh <= 0) return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, ww, wh);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // The smaller ratio wins: a 1280 x 720 game in a 1920 x 1200 window gets s = 1.5, is drawn
    // 1920 x 1080 and has bars of 60 pixels above and below.
    double s = std::min(static_cast<double>(ww) / game_.w, static_cast<double>(wh) / game_.h);
    float dw = static_cast<float>(game_.w * s), dh = static_cast<float>(game_.h * s);
    float x0 = (ww - dw) / 2, y0 = (wh - dh) / 2;
    float corners[8] = {x0, y0, x0 + dw, y0, x0 + dw, y0 + dh, x0, y0 + dh};
    glBindTexture(GL_TEXTURE_2D, game_.tex);
    GLint f = s == 1.0 ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    float m[16];
    windowOrtho(ww, wh).toMat4(m);
    // The game picture replaces the cleared window outright, whatever alpha it holds. Blending
    // must be enabled again for the next frame.
    glDisable(GL_BLEND);
    drawTexturedQuad(game_.tex, game_.w, game_.h, corners, 1, m, nullptr, BlendMode::NORMAL);
    glEnable(GL_BLEND);
}

// Cameras are drawn in the order given, so later views cover earlier ones. The counters cover this
// frame only.
void GLRenderer::renderFrame(const FrameSize& size, const std::vector<CameraView>& views) {
    ++frame_;
    // Starts the buffer pool over; without this each frame would add new vertex buffers.
    listsThisFrame_ = 0;
    drawCalls_ = 0;
    quads_ = 0;
    uploadSeconds_ = 0;
    // Forgets the cached mode, so the frame's first draw sets the blend state in full.
    blendSet_ = false;
    // At least 1 x 1, which keeps the framebuffer valid and the divisions by its size in the
    // matrices and the blit defined.
    ensureTarget(game_, std::max(1, size.gameWidth), std::max(1, size.gameHeight));
    glBindFramebuffer(GL_FRAMEBUFFER, game_.fbo);
    glViewport(0, 0, game_.w, game_.h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const CameraView& view : views)
        if (view.alpha > 0 && view.width > 0 && view.height > 0) renderCamera(view, frame_);
    blitToOutput(size.outputWidth, size.outputHeight);
    uploaded_.endFrame();
    // Drop the textures of cameras that stopped drawing through them.
    for (auto it = cameraTargets_.begin(); it != cameraTargets_.end();) {
        // A target last used in frame 100 is freed at the end of frame 161; a camera that pauses
        // for less than that keeps its textures.
        if (frame_ - it->second.first.lastUsed > 60) {
            destroyTarget(it->second.first);
            destroyTarget(it->second.second);
            it = cameraTargets_.erase(it);
        } else {
            ++it;
        }
    }
}

// Copies the last drawn game picture at game size, without the window's scaling or bars. Before
// the first frame there is no target, and the result is a 0 x 0 bitmap.
Ref<openfl::BitmapData> GLRenderer::readPixels() {
    if (!game_.fbo) return make<openfl::BitmapData>(0, 0);
    std::vector<uint8_t> px(static_cast<size_t>(game_.w) * static_cast<size_t>(game_.h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, game_.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // glReadPixels starts at row 0, which offscreenOrtho made the top row, so the rows need no
    // flipping.
    glReadPixels(0, 0, game_.w, game_.h, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
    return openfl::BitmapData::fromPremultipliedRGBA(game_.w, game_.h, std::move(px));
}

bool GLRenderer::savePng(const std::string& path) { return writePng(*readPixels(), path); }

}  // namespace render
