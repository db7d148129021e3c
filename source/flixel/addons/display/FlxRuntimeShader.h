#pragma once
// A shader whose GLSL text arrives at run time (mods' shaders/<name>.frag and
// .vert). "#pragma header" / "#pragma body" pull in the standard declarations
// and main-body code; "#pragma precision" and "#pragma version" become the
// precision block and the version line when the program is built. Every
// uniform and attribute of the completed texts becomes a parameter of `data`
// (first declaration of a name wins; samplers become bitmap inputs), and the
// typed accessors warn with a trace line instead of failing on a name that is
// missing or of another kind.
//
// A text that does not compile or link is reported by the renderer (trace
// line with the driver's log); whatever draws with it draws with the default
// program, and the game goes on.
//
// Discovered names are assigned to members of the shader only when the shader
// class has such a member outside the engine's own bookkeeping (sources,
// `data`, the parameter lists and slots), and only when that member accepts a
// write.
#include "core/Reflect.h"
#include "flixel/graphics/tile/FlxGraphicsShader.h"

class FlxRuntimeShader : public FlxGraphicsShader {
    REFLECT_CLASS_DECL(FlxRuntimeShader)
public:
    static std::string BASE_VERTEX_HEADER;
    static std::string BASE_VERTEX_BODY;
    static std::string BASE_FRAGMENT_HEADER;
    static std::string BASE_FRAGMENT_BODY;
    static std::string DEFAULT_FRAGMENT_SOURCE;
    static std::string DEFAULT_VERTEX_SOURCE;
    static std::string PRAGMA_HEADER;
    static std::string PRAGMA_BODY;
    static std::string PRAGMA_PRECISION;
    static std::string PRAGMA_VERSION;

    explicit FlxRuntimeShader(const Dynamic& fragmentSource = Dynamic(), const Dynamic& vertexSource = Dynamic(),
                              int glslVersion = 120);

    int _glslVersion = 120;
    Array<std::string> __fieldList;  // null until thisHasField builds it

    std::string processFragmentSource(const std::string& input) const;
    std::string processVertexSource(const std::string& input) const;
    std::string buildPrecisionHeaders() const;
    bool thisHasField(const std::string& name);
    std::string toString() override { return "FlxRuntimeShader"; }

    void __processGLData(const std::string& source, const std::string& storageType) override;
    void __initGL() override;
    // The texts handed to GL: precision and version pragmas replaced.
    std::string finalVertexSource() const override;
    std::string finalFragmentSource() const override;

    Dynamic getFloat(const std::string& name);
    Dynamic getFloatArray(const std::string& name);
    Dynamic getInt(const std::string& name);
    Dynamic getIntArray(const std::string& name);
    Dynamic getBool(const std::string& name);
    Dynamic getBoolArray(const std::string& name);
    void setFloat(const std::string& name, double value);
    void setFloatArray(const std::string& name, const Dynamic& value);
    void setInt(const std::string& name, int value);
    void setIntArray(const std::string& name, const Dynamic& value);
    void setBool(const std::string& name, bool value);
    void setBoolArray(const std::string& name, const Dynamic& value);

private:
    enum class Kind { Float, Int, Bool };
    // The parameter of that name and kind, or null after the warning line.
    openfl::ShaderParameter* typed(const std::string& name, Kind kind, bool list);
    std::string finalize(std::string text) const;
};
