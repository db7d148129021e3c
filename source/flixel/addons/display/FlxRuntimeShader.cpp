#include "flixel/addons/display/FlxRuntimeShader.h"

#include "core/Trace.h"


std::string FlxRuntimeShader::BASE_VERTEX_HEADER = R"(#pragma version
#pragma precision
attribute float openfl_Alpha;
attribute vec4 openfl_ColorMultiplier;
attribute vec4 openfl_ColorOffset;
attribute vec4 openfl_Position;
attribute vec2 openfl_TextureCoord;

varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform mat4 openfl_Matrix;
uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
)";

// Expanded inside main, so it holds statements only. Colour offsets arrive on a 0 to 255 scale and
// are divided down to the 0 to 1 scale of GLSL colours: an offset of 51 becomes 0.2. Without a
// colour transform the two colour varyings are left unwritten, and the fragment code must not read
// them in that case.
std::string FlxRuntimeShader::BASE_VERTEX_BODY = R"(openfl_Alphav = openfl_Alpha;
	openfl_TextureCoordv = openfl_TextureCoord;

	if (openfl_HasColorTransform) {
		openfl_ColorMultiplierv = openfl_ColorMultiplier;
		openfl_ColorOffsetv = openfl_ColorOffset / 255.0;
	}

	gl_Position = openfl_Matrix * openfl_Position;
)";

// Besides the declarations this supplies flixel_texture2D, which samples a texture with
// premultiplied alpha. The colour is divided by alpha before the transform and multiplied back
// after it, since an offset added to premultiplied values would come out too strong in translucent
// pixels. With red 0.25 and alpha 0.5, the plain red is 0.5; an offset of 0.2 makes it 0.7, and it
// is written as 0.35. The test for zero alpha comes first to avoid dividing by zero.
std::string FlxRuntimeShader::BASE_FRAGMENT_HEADER = R"(#pragma version
#pragma precision
varying float openfl_Alphav;
varying vec4 openfl_ColorMultiplierv;
varying vec4 openfl_ColorOffsetv;
varying vec2 openfl_TextureCoordv;

uniform bool openfl_HasColorTransform;
uniform vec2 openfl_TextureSize;
uniform sampler2D bitmap;

uniform bool hasTransform;
uniform bool hasColorTransform;

vec4 flixel_texture2D(sampler2D bitmap, vec2 coord) {
	vec4 color = texture2D(bitmap, coord);
	if (!hasTransform) {
		return color;
	}
	if (color.a == 0.0) {
		return vec4(0.0, 0.0, 0.0, 0.0);
	}
	if (!hasColorTransform) {
		return color * openfl_Alphav;
	}
	color = vec4(color.rgb / color.a, color.a);
	color = clamp(openfl_ColorOffsetv + (color * openfl_ColorMultiplierv), 0.0, 1.0);
	if (color.a > 0.0) {
		return vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
	}
	return vec4(0.0, 0.0, 0.0, 0.0);
}
)";

// Does the same unpremultiply, transform and premultiply steps inline, but is switched by
// openfl_HasColorTransform instead of the hasTransform pair. The multiplier matrix has 1.0 in its
// alpha place, so the alpha multiplier has no effect here, while the alpha offset is still added.
std::string FlxRuntimeShader::BASE_FRAGMENT_BODY = R"(vec4 color = texture2D(bitmap, openfl_TextureCoordv);

	if (color.a == 0.0) {
		gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
	} else if (openfl_HasColorTransform) {
		color = vec4(color.rgb / color.a, color.a);
		mat4 colorMultiplier = mat4(0);
		colorMultiplier[0][0] = openfl_ColorMultiplierv.x;
		colorMultiplier[1][1] = openfl_ColorMultiplierv.y;
		colorMultiplier[2][2] = openfl_ColorMultiplierv.z;
		colorMultiplier[3][3] = 1.0;
		color = clamp(openfl_ColorOffsetv + (color * colorMultiplier), 0.0, 1.0);
		if (color.a > 0.0) {
			gl_FragColor = vec4(color.rgb * color.a * openfl_Alphav, color.a * openfl_Alphav);
		} else {
			gl_FragColor = vec4(0.0, 0.0, 0.0, 0.0);
		}
	} else {
		gl_FragColor = color * openfl_Alphav;
	}
)";

std::string FlxRuntimeShader::DEFAULT_FRAGMENT_SOURCE = R"(#pragma header

void main(void) {
	gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);
}
)";

std::string FlxRuntimeShader::DEFAULT_VERTEX_SOURCE = R"(#pragma header

attribute float alpha;
attribute vec4 colorMultiplier;
attribute vec4 colorOffset;
uniform bool hasColorTransform;

void main(void) {
	#pragma body

	openfl_Alphav = openfl_Alpha * alpha;

	if (hasColorTransform) {
		openfl_ColorOffsetv = colorOffset / 255.0;
		openfl_ColorMultiplierv = colorMultiplier;
	}
}
)";

// These four are matched as plain text, so spacing and case must agree exactly, and a match inside
// a GLSL comment is expanded as well.
std::string FlxRuntimeShader::PRAGMA_HEADER = "#pragma header";
std::string FlxRuntimeShader::PRAGMA_BODY = "#pragma body";
std::string FlxRuntimeShader::PRAGMA_PRECISION = "#pragma precision";
std::string FlxRuntimeShader::PRAGMA_VERSION = "#pragma version";

// The strings are the names that callers using reflection see, so they have to follow any rename
// of a member. The helpers typed and finalize, and the two final source methods, are not
// registered.
REFLECT_CLASS(FlxRuntimeShader, FlxGraphicsShader, "flixel.addons.display.FlxRuntimeShader") {
    c.staticField("BASE_VERTEX_HEADER", &FlxRuntimeShader::BASE_VERTEX_HEADER);
    c.staticField("BASE_VERTEX_BODY", &FlxRuntimeShader::BASE_VERTEX_BODY);
    c.staticField("BASE_FRAGMENT_HEADER", &FlxRuntimeShader::BASE_FRAGMENT_HEADER);
    c.staticField("BASE_FRAGMENT_BODY", &FlxRuntimeShader::BASE_FRAGMENT_BODY);
    c.staticField("DEFAULT_FRAGMENT_SOURCE", &FlxRuntimeShader::DEFAULT_FRAGMENT_SOURCE);
    c.staticField("DEFAULT_VERTEX_SOURCE", &FlxRuntimeShader::DEFAULT_VERTEX_SOURCE);
    c.staticField("PRAGMA_HEADER", &FlxRuntimeShader::PRAGMA_HEADER);
    c.staticField("PRAGMA_BODY", &FlxRuntimeShader::PRAGMA_BODY);
    c.staticField("PRAGMA_PRECISION", &FlxRuntimeShader::PRAGMA_PRECISION);
    c.staticField("PRAGMA_VERSION", &FlxRuntimeShader::PRAGMA_VERSION);
    c.field("_glslVersion", &FlxRuntimeShader::_glslVersion);
    c.field("__fieldList", &FlxRuntimeShader::__fieldList);
    c.method("processFragmentSource", &FlxRuntimeShader::processFragmentSource);
    c.method("processVertexSource", &FlxRuntimeShader::processVertexSource);
    c.method("buildPrecisionHeaders", &FlxRuntimeShader::buildPrecisionHeaders);
    c.method("thisHasField", &FlxRuntimeShader::thisHasField);
    c.method("toString", &FlxRuntimeShader::toString);
    c.method("__processGLData", &FlxRuntimeShader::__processGLData);
    c.method("__initGL", &FlxRuntimeShader::__initGL);
    c.method("getFloat", &FlxRuntimeShader::getFloat);
    c.method("getFloatArray", &FlxRuntimeShader::getFloatArray);
    c.method("getInt", &FlxRuntimeShader::getInt);
    c.method("getIntArray", &FlxRuntimeShader::getIntArray);
    c.method("getBool", &FlxRuntimeShader::getBool);
    c.method("getBoolArray", &FlxRuntimeShader::getBoolArray);
    c.method("setFloat", &FlxRuntimeShader::setFloat);
    c.method("setFloatArray", &FlxRuntimeShader::setFloatArray);
    c.method("setInt", &FlxRuntimeShader::setInt);
    c.method("setIntArray", &FlxRuntimeShader::setIntArray);
    c.method("setBool", &FlxRuntimeShader::setBool);
    c.method("setBoolArray", &FlxRuntimeShader::setBoolArray);
    // Repeats the default arguments of the constructor's declaration; change both together.
    c.ctor<Dynamic, Dynamic, int>({nullptr, nullptr, 120});
}

namespace {
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    // An empty pattern matches at every position, so the loop below would never end.
    if (from.empty()) return;
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        // Continues behind the inserted text, so a replacement that contains the pattern itself is
        // not expanded again and cannot loop forever.
        pos += to.size();
    }
}

// What discovery needs to know about one GLSL type word. `length` is the number of components and
// `side` the edge of a square matrix, with 1 for scalars and vectors: vec3 has length 3 and side
// 1, mat3 has length 9 and side 3. `known` is false only for the fallback of typeOf.
struct TypeInfo {
    bool known;
    openfl::ShaderParameterType type;
    int kind;  // 0 Bool, 1 Int, 2 Float
    int length;
    int side;
};

// Looks for an exact match, so the order of the table does not matter. Double and unsigned words
// share the entries of their float and int forms. A word not in the table, such as the name of a
// struct, is filed as a single float with `known` false, which ends up in the parameter's hasType.
TypeInfo typeOf(const std::string& t) {
    using T = openfl::ShaderParameterType;
    static const std::pair<const char*, TypeInfo> table[] = {
        {"bool", {true, T::BOOL, 0, 1, 1}},        {"bvec2", {true, T::BOOL2, 0, 2, 1}},
        {"bvec3", {true, T::BOOL3, 0, 3, 1}},      {"bvec4", {true, T::BOOL4, 0, 4, 1}},
        {"float", {true, T::FLOAT, 2, 1, 1}},      {"double", {true, T::FLOAT, 2, 1, 1}},
        {"vec2", {true, T::FLOAT2, 2, 2, 1}},      {"dvec2", {true, T::FLOAT2, 2, 2, 1}},
        {"vec3", {true, T::FLOAT3, 2, 3, 1}},      {"dvec3", {true, T::FLOAT3, 2, 3, 1}},
        {"vec4", {true, T::FLOAT4, 2, 4, 1}},      {"dvec4", {true, T::FLOAT4, 2, 4, 1}},
        {"int", {true, T::INT, 1, 1, 1}},          {"uint", {true, T::INT, 1, 1, 1}},
        {"ivec2", {true, T::INT2, 1, 2, 1}},       {"uvec2", {true, T::INT2, 1, 2, 1}},
        {"ivec3", {true, T::INT3, 1, 3, 1}},       {"uvec3", {true, T::INT3, 1, 3, 1}},
        {"ivec4", {true, T::INT4, 1, 4, 1}},       {"uvec4", {true, T::INT4, 1, 4, 1}},
        {"mat2", {true, T::MATRIX2X2, 2, 4, 2}},   {"mat2x2", {true, T::MATRIX2X2, 2, 4, 2}},
        {"mat3", {true, T::MATRIX3X3, 2, 9, 3}},   {"mat3x3", {true, T::MATRIX3X3, 2, 9, 3}},
        {"mat4", {true, T::MATRIX4X4, 2, 16, 4}},  {"mat4x4", {true, T::MATRIX4X4, 2, 16, 4}},
        {"mat2x3", {true, T::MATRIX2X3, 2, 1, 1}}, {"mat2x4", {true, T::MATRIX2X4, 2, 1, 1}},
        {"mat3x2", {true, T::MATRIX3X2, 2, 1, 1}}, {"mat3x4", {true, T::MATRIX3X4, 2, 1, 1}},
        {"mat4x2", {true, T::MATRIX4X2, 2, 1, 1}}, {"mat4x3", {true, T::MATRIX4X3, 2, 1, 1}},
    };
    for (const auto& [word, info] : table)
        if (t == word) return info;
    return {false, T::FLOAT, 2, 1, 1};
}

// Members of the engine's shader classes that discovery never overwrites.
bool isEngineMember(const std::string& name) {
    // Asks the base openfl::Shader class rather than this one, so members added by classes further
    // down can still receive a discovered parameter.
    const Member* m = openfl::Shader::staticClass().findMember(name);
    return m != nullptr;
}
}  // namespace

FlxRuntimeShader::FlxRuntimeShader(const Dynamic& fragmentSource, const Dynamic& vertexSource, int glslVersion) {
    __fieldList = nullptr;
    _glslVersion = glslVersion;
    std::string fragment;
    // Only null selects the default text; any other argument is used as the source, and the same
    // holds for the vertex text below.
    if (fragmentSource.isNull()) {
        TRACE("Loading default fragment source...");
        fragment = DEFAULT_FRAGMENT_SOURCE;
    } else {
        TRACE("Loading fragment source from argument...");
        fragment = fragmentSource.asString();
    }
    set_glFragmentSource(processFragmentSource(fragment));
    set_glVertexSource(processVertexSource(vertexSource.isNull() ? DEFAULT_VERTEX_SOURCE : vertexSource.asString()));
    // Both flags must be set before __initGL runs. The dirty flag gets it past its early return,
    // and without __isGenerated no discovered parameter would be assigned to a member of the
    // shader.
    __glSourceDirty = true;
    __isGenerated = true;
    __initGL();
}

std::string FlxRuntimeShader::processFragmentSource(const std::string& input) const {
    std::string s = input;
    replaceAll(s, PRAGMA_HEADER, BASE_FRAGMENT_HEADER);
    replaceAll(s, PRAGMA_BODY, BASE_FRAGMENT_BODY);
    return s;
}

std::string FlxRuntimeShader::processVertexSource(const std::string& input) const {
    std::string s = input;
    replaceAll(s, PRAGMA_HEADER, BASE_VERTEX_HEADER);
    replaceAll(s, PRAGMA_BODY, BASE_VERTEX_BODY);
    return s;
}

// The block is guarded by GL_ES, so it is empty on desktop GL. A precisionHint of "full" asks for
// highp and falls back to mediump where the device lacks highp in fragment shaders; any other hint
// gives lowp.
std::string FlxRuntimeShader::buildPrecisionHeaders() const {
    std::string s = "#ifdef GL_ES\n";
    if (precisionHint == "full")
        s += "#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n";
    else s += "precision lowp float;\n";
    s += "#endif\n";
    return s;
}

std::string FlxRuntimeShader::finalize(std::string text) const {
    replaceAll(text, PRAGMA_PRECISION, buildPrecisionHeaders());
    replaceAll(text, PRAGMA_VERSION, "#version " + std::to_string(_glslVersion) + "\n");
    return text;
}

std::string FlxRuntimeShader::finalVertexSource() const { return finalize(glVertexSource); }
std::string FlxRuntimeShader::finalFragmentSource() const { return finalize(glFragmentSource); }

// Merges the object's own field names with those its class declares. The list is built on the
// first question and then reused, because discovery asks once for nearly every declaration.
bool FlxRuntimeShader::thisHasField(const std::string& name) {
    if (!__fieldList) {
        __fieldList = newArray<std::string>(fieldNames());
        for (auto& n : getClass()->instanceFieldNames()) __fieldList->push(n);
    }
    return __fieldList->contains(name);
}

void FlxRuntimeShader::__initGL() {
    // Repeated calls cost nothing until a source is marked dirty again; the second condition still
    // lets the very first call through.
    if (!__glSourceDirty && __paramBool) return;
    __glSourceDirty = false;
    // Drops the program and the failure mark of the previous texts, so neither is carried over to
    // the new ones.
    program = 0;
    gl.reset();
    failed = false;
    if (!__paramBool) __paramBool = newArray<Ref<openfl::ShaderParameter>>();
    if (!__paramInt) __paramInt = newArray<Ref<openfl::ShaderParameter>>();
    if (!__paramFloat) __paramFloat = newArray<Ref<openfl::ShaderParameter>>();
    if (!__inputBitmapData) __inputBitmapData = newArray<Ref<openfl::ShaderInput>>();
    clearParameters();
    // The order decides which declaration creates a shared parameter. openfl_TextureSize stands in
    // both standard headers: the vertex scan makes it, and the fragment scan finds it in `data`
    // and skips it.
    __processGLData(glVertexSource, "attribute");
    __processGLData(glVertexSource, "uniform");
    __processGLData(glFragmentSource, "uniform");
}

void FlxRuntimeShader::__processGLData(const std::string& source, const std::string& storageType) {
    // Matches of "uniform|attribute ([A-Za-z0-9]+) ([A-Za-z0-9_]+)", each search
    // starting where the previous match ended.
    bool isUniform = storageType == "uniform";
    auto assignMember = [this](const std::string& name, const Dynamic& value) {
        if (!__isGenerated || isEngineMember(name) || !thisHasField(name)) return;
        // A member that refuses the write is passed over; the parameter can still be reached
        // through `data`.
        try {
            setField(name, value, Access::Property);
        } catch (const RuntimeError&) {
        }
    };
    for (const auto& decl : declarations(source, storageType)) {
        const std::string &type = decl.type, &name = decl.name;
        // Names starting with gl_ are reserved for GLSL's built-ins and get no parameter.
        if (name.rfind("gl_", 0) == 0) continue;
        if (type.rfind("sampler", 0) == 0) {
            auto in = make<openfl::ShaderInput>();
            in->name = name;
            in->__isUniform = isUniform;
            // Read before the push, so units count up from 0 in the order the samplers are found:
            // the first gets 0, the second 1.
            in->__textureUnit = __inputBitmapData->length();
            __inputBitmapData->push(in);
            if (name == "bitmap") __bitmap = in;
            data->set(name, Dynamic(in));
            assignMember(name, Dynamic(in));
            continue;
        }
        if (!data->get(name).isNull()) continue;
        TypeInfo info = typeOf(type);
        auto p = make<openfl::ShaderParameter>();
        p->name = name;
        p->type = info.type;
        p->hasType = info.known;
        p->__arrayLength = info.side;
        p->__length = info.length;
        p->__isUniform = isUniform;
        p->__isBool = info.kind == 0;
        p->__isInt = info.kind == 1;
        p->__isFloat = info.kind == 2;
        // Each float kind gets a zeroed buffer of side times side numbers: 16 for a mat4, 9 for a
        // mat3 and 1 for a float or a vector.
        if (p->__isFloat)
            p->__uniformMatrix = newArray<double>(std::vector<double>(static_cast<size_t>(info.side * info.side), 0.0));
        if (p->__isBool) {
            // A parameter goes into the list of its kind, and the names the engine itself feeds
            // are also kept in their own slots. Such a name fills its slot only if it was declared
            // with the expected kind; an openfl_Alpha declared as int would leave __alpha alone.
            __paramBool->push(p);
            if (name == "openfl_HasColorTransform") __hasColorTransform = p;
        } else if (p->__isInt) {
            __paramInt->push(p);
        } else {
            __paramFloat->push(p);
            if (name == "openfl_Alpha") __alpha = p;
            else if (name == "openfl_ColorMultiplier") __colorMultiplier = p;
            else if (name == "openfl_ColorOffset") __colorOffset = p;
            else if (name == "openfl_Matrix") __matrix = p;
            else if (name == "openfl_Position") __position = p;
            else if (name == "openfl_TextureCoord") __textureCoord = p;
            else if (name == "openfl_TextureSize") __textureSize = p;
        }
        data->set(name, Dynamic(p));
        assignMember(name, Dynamic(p));
    }
}

// Checks the kind only, not the number of components, so a vec3 or a mat4 passes as Float. `list`
// changes nothing but the wording of the warning. Callers must handle the null result.
openfl::ShaderParameter* FlxRuntimeShader::typed(const std::string& name, Kind kind, bool list) {
    auto* p = data ? data->get(name).as<openfl::ShaderParameter>() : nullptr;
    bool ok = p && (kind == Kind::Float ? p->__isFloat : kind == Kind::Int ? p->__isInt : p->__isBool);
    if (!ok) {
        const char* word = kind == Kind::Float ? "float" : kind == Kind::Int ? "int" : "bool";
        TRACE("[WARN] Shader ", word, list ? "[]" : "", " property ", name, " not found.");
        return nullptr;
    }
    return p;
}

namespace {
// Gives null when the value is not a list or is empty, which includes a parameter that has not
// been given a value.
Dynamic first(openfl::ShaderParameter* p) {
    auto* list = p->value.asArray();
    return list && list->length() > 0 ? list->getDyn(0) : Dynamic();
}
}  // namespace

// The single getters return the first element of the stored list, so a vec3 holding 1, 2, 3 reads
// as 1. A parameter that exists but holds no value gives null with the same "not found" warning as
// an unknown name.
#define SINGLE_GETTER(Fn, K, Word)                                                      \
    Dynamic FlxRuntimeShader::Fn(const std::string& name) {                             \
        auto* p = typed(name, Kind::K, false);                                          \
        if (!p) return Dynamic();                                                       \
        Dynamic v = first(p);                                                           \
        if (v.isNull()) TRACE("[WARN] Shader " Word " property ", name, " not found."); \
        return v;                                                                       \
    }
SINGLE_GETTER(getFloat, Float, "float")
SINGLE_GETTER(getInt, Int, "int")
SINGLE_GETTER(getBool, Bool, "bool")
#undef SINGLE_GETTER

Dynamic FlxRuntimeShader::getFloatArray(const std::string& name) {
    // Hands back the whole stored value. Unlike the single getter, it gives no warning when the
    // parameter exists but its value is still null.
    auto* p = typed(name, Kind::Float, true);
    return p ? p->value : Dynamic();
}
Dynamic FlxRuntimeShader::getIntArray(const std::string& name) {
    auto* p = typed(name, Kind::Int, true);
    return p ? p->value : Dynamic();
}
Dynamic FlxRuntimeShader::getBoolArray(const std::string& name) {
    auto* p = typed(name, Kind::Bool, true);
    return p ? p->value : Dynamic();
}

// Parameter values are held as lists even for one number, so the scalar is wrapped: 1.5 is stored
// as a list with the one element 1.5, which getFloat unwraps again.
void FlxRuntimeShader::setFloat(const std::string& name, double value) {
    if (auto* p = typed(name, Kind::Float, false)) p->value = Dynamic(newDynArray({value}));
}
void FlxRuntimeShader::setInt(const std::string& name, int value) {
    if (auto* p = typed(name, Kind::Int, false)) p->value = Dynamic(newDynArray({value}));
}
void FlxRuntimeShader::setBool(const std::string& name, bool value) {
    if (auto* p = typed(name, Kind::Bool, false)) p->value = Dynamic(newDynArray({value}));
}
// Stores the value as given, without checking its length or element types against the GLSL
// declaration; that is up to the caller.
void FlxRuntimeShader::setFloatArray(const std::string& name, const Dynamic& value) {
    if (auto* p = typed(name, Kind::Float, true)) p->value = value;
}
void FlxRuntimeShader::setIntArray(const std::string& name, const Dynamic& value) {
    if (auto* p = typed(name, Kind::Int, true)) p->value = value;
}
void FlxRuntimeShader::setBoolArray(const std::string& name, const Dynamic& value) {
    if (auto* p = typed(name, Kind::Bool, true)) p->value = value;
}
