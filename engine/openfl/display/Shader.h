#pragma once
// A GLSL program description: the two source texts, the parameters found in
// them, and the GL program once built (render/ShaderProgram builds it).
//
// Parameters: every "uniform <type> <name>" and "attribute <type> <name>" in the
// sources (in that order, vertex source first) becomes a field of `data`:
// samplers are ShaderInput (a bound bitmap), the rest ShaderParameter whose
// `value` is always a list, also for a single value. Changing a source marks
// the shader dirty; the parameters are found again at the next build.
//
// Sources may hold "#pragma header" and "#pragma body", replaced by
// glFragmentHeader/glFragmentBody (glVertexHeader/glVertexBody). Without a
// #version line, "#version 120" and the GL ES precision block are put first.
// A compile or link error is traced and the shader marked failed: whatever
// draws with it then draws with the default program.
//
// Sharing: many shaders of one text (one per note, say) can be instances of a
// template (`shareTemplate`): an instance keeps no texts of its own and the
// renderer builds and keeps the program on the template; the instance holds
// only its own parameters (the uniforms and samplers that are not the
// engine's standard ones, see isStandardParameter), with their own values.
// By name an instance reads as a whole shader: its texts are the template's,
// and reading `data` or a parameter list first completes it with copies of the
// template's other parameters. Writing a text by name (or set_gl*Source)
// makes it a shader of its own again, keeping the values set so far.
#include "core/Anon.h"
#include "core/Reflect.h"
#include "core/Array.h"
#include "openfl/display/BitmapData.h"

#include <string>

namespace openfl {

enum class ShaderParameterType : int {
    BOOL,
    BOOL2,
    BOOL3,
    BOOL4,
    FLOAT,
    FLOAT2,
    FLOAT3,
    FLOAT4,
    INT,
    INT2,
    INT3,
    INT4,
    MATRIX2X2,
    MATRIX2X3,
    MATRIX2X4,
    MATRIX3X2,
    MATRIX3X3,
    MATRIX3X4,
    MATRIX4X2,
    MATRIX4X3,
    MATRIX4X4,
};
}  // namespace openfl
REFLECT_ENUM_DECL(openfl::ShaderParameterType)
namespace openfl {

class ShaderParameter : public Object {
    REFLECT_CLASS_DECL(ShaderParameter)
public:
    std::string name;
    ShaderParameterType type = ShaderParameterType::FLOAT;
    // False when the declared type word names no parameter type (`type` reads null).
    bool hasType = true;
    int index = -1;  // uniform or attribute location, -1 when unused
    int __arrayLength = 0;
    int __length = 1;
    bool __isUniform = true;
    bool __isBool = false, __isInt = false, __isFloat = true;
    Array<double> __uniformMatrix;
    // The value list (null until set).
    Dynamic value;
};

class ShaderInput : public Object {
    REFLECT_CLASS_DECL(ShaderInput)
public:
    std::string name;
    int index = -1;
    int __textureUnit = 0;
    bool __isUniform = true;
    Ref<BitmapData> input;
    bool filter = true;  // linear sampling
};

// One "uniform"/"attribute" declaration found in a source text.
struct ShaderDeclaration {
    std::string type, name;
    int arrayLength = 0;  // from "name[n]", 0 when none
};

class Shader : public Object {
    REFLECT_CLASS_DECL(Shader)
public:
    Shader();
    ~Shader() override;

    std::string glFragmentSource;
    std::string glVertexSource;
    std::string glFragmentHeader, glFragmentBody, glVertexHeader, glVertexBody;
    std::string precisionHint = "full";
    int glVersion = 120;

    // Parameters by name (ShaderParameter / ShaderInput).
    Ref<Anon> data = newAnon();
    Array<Ref<ShaderInput>> __inputBitmapData = newArray<Ref<ShaderInput>>();
    Array<Ref<ShaderParameter>> __paramBool = newArray<Ref<ShaderParameter>>();
    Array<Ref<ShaderParameter>> __paramFloat = newArray<Ref<ShaderParameter>>();
    Array<Ref<ShaderParameter>> __paramInt = newArray<Ref<ShaderParameter>>();
    // Standard slots (filled when the sources declare them).
    Ref<ShaderInput> __bitmap;
    Ref<ShaderParameter> __alpha, __colorMultiplier, __colorOffset, __matrix, __position, __textureCoord, __textureSize,
        __hasColorTransform;
    bool __glSourceDirty = true;
    bool __isGenerated = false;
    // The linked program name (0 when not built or failed).
    int program = 0;
    // Set when the last build failed (the default program draws instead).
    bool failed = false;
    // Text of the last compile or link error.
    std::string lastError;

    void set_glFragmentSource(const std::string& s);
    void set_glVertexSource(const std::string& s);
    // The texts handed to GL, with pragmas and version applied.
    virtual std::string finalVertexSource() const;
    virtual std::string finalFragmentSource() const;

    // Finds the parameters when the sources changed (called before each build
    // and by code that reads `data` before the first draw).
    virtual void __initGL();
    // Scans one source text for "uniform"/"attribute" declarations.
    virtual void __processGLData(const std::string& source, const std::string& storageType);

    // The declarations of one kind in a text, in order (scanned once per text).
    static const std::vector<ShaderDeclaration>& declarations(const std::string& source,
                                                              const std::string& storageType);

    // Looks up a parameter (null when absent).
    ShaderParameter* param(const std::string& name) const;
    ShaderInput* input(const std::string& name) const;
    // Value helpers for C++ callers (lists as the scripts see them).
    void setFloat(const std::string& name, double v);
    void setFloatList(const std::string& name, std::vector<double> v);
    void setInt(const std::string& name, int v);
    void setBool(const std::string& name, bool v);
    void setSampler(const std::string& name, const Ref<BitmapData>& bmp);

    // The template this shader is an instance of (null: a shader of its own).
    Ref<Shader> __template;
    // Becomes an instance of `templ` (built with __initGL): the own parameters
    // are copied from it, without values.
    void shareTemplate(const Ref<Shader>& templ);
    // Back to a shader of its own: the template's texts and every parameter
    // are copied, values kept; found again at the next build.
    void detachTemplate();
    // An instance: adds copies of the template's remaining parameters, in the
    // template's order (once).
    void completeParameters();
    // Effective texts (the template's for an instance).
    const std::string& fragmentSourceText() const;
    const std::string& vertexSourceText() const;
    // Names the engine fills itself (attributes and uniforms "openfl_*",
    // hasTransform, hasColorTransform, alpha, colorMultiplier, colorOffset and
    // the sampler "bitmap").
    static bool isStandardParameter(const std::string& name);

    // Renderer-owned state (program handle, locations).
    struct GLState {
        virtual ~GLState() = default;
    };
    std::shared_ptr<GLState> gl;

protected:
    void clearParameters();
    // Adds a copy (without value) of one of another shader's parameters.
    void copyParameter(const std::string& name, const Dynamic& value, const Shader& from);
    bool complete_ = true;
};

}  // namespace openfl
