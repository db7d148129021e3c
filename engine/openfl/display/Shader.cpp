/*
 * Turns GLSL text into tables of parameters and samplers that are set by name, and lets many
 * shaders share one text. __initGL scans the final sources and fills `data`, the typed lists and
 * the shortcuts to well-known names. A shader linked by shareTemplate skips that scan: it copies
 * the template's custom parameters at once, the standard ones in completeParameters, and the texts
 * only when detachTemplate makes it independent. The setters run __initGL first, so a source
 * marked dirty is rescanned before a value is stored.
 */
#include "openfl/display/Shader.h"

#include "core/Reflect.h"

#include <regex>
#include <unordered_map>

REFLECT_ENUM(openfl::ShaderParameterType, "openfl.display.ShaderParameterType") {
    for (const char* n : {"BOOL",      "BOOL2",     "BOOL3",     "BOOL4",     "FLOAT",     "FLOAT2",    "FLOAT3",
                          "FLOAT4",    "INT",       "INT2",      "INT3",      "INT4",      "MATRIX2X2", "MATRIX2X3",
                          "MATRIX2X4", "MATRIX3X2", "MATRIX3X3", "MATRIX3X4", "MATRIX4X2", "MATRIX4X3", "MATRIX4X4"})
        c.value(n);
}

namespace openfl {

REFLECT_CLASS(ShaderParameter, Object, "openfl.display.ShaderParameter") {
    c.field("name", &ShaderParameter::name);
    // Null stands for "no type": it is what a read gives while hasType is false, and writing it
    // clears the flag but leaves the old type in place.
    c.computed(
        "type", [](ShaderParameter& p) { return p.hasType ? toDynamic(p.type) : Dynamic(); },
        [](ShaderParameter& p, const Dynamic& v) {
            p.hasType = !v.isNull();
            if (p.hasType) p.type = fromDynamic<ShaderParameterType>(v);
        });
    c.field("index", &ShaderParameter::index);
    c.field("__arrayLength", &ShaderParameter::__arrayLength);
    c.field("__length", &ShaderParameter::__length);
    c.field("__isUniform", &ShaderParameter::__isUniform);
    c.field("__isBool", &ShaderParameter::__isBool);
    c.field("__isInt", &ShaderParameter::__isInt);
    c.field("__isFloat", &ShaderParameter::__isFloat);
    c.field("__uniformMatrix", &ShaderParameter::__uniformMatrix);
    c.field("value", &ShaderParameter::value);
}

REFLECT_CLASS(ShaderInput, Object, "openfl.display.ShaderInput") {
    c.field("name", &ShaderInput::name);
    c.field("index", &ShaderInput::index);
    c.field("__isUniform", &ShaderInput::__isUniform);
    c.field("input", &ShaderInput::input);
    c.field("filter", &ShaderInput::filter);
}

namespace {
// By-name access to a text: an instance shows its template's; a write makes
// the shader one of its own first.
template <std::string Shader::*Field>
void textMember(ClassBuilder<Shader>& c, const char* name) {
    // An empty text counts as not set, which is why an instance shows its template's. The member
    // pointer is a template argument, so the lambdas need no capture.
    c.computed(
        name, [](Shader& s) { return s.__template && (s.*Field).empty() ? (*s.__template).*Field : s.*Field; },
        [](Shader& s, const std::string& v) {
            // While a template is linked the final sources are built from it alone, so a text
            // written without detaching would have no effect on them.
            if (s.__template) s.detachTemplate();
            s.*Field = v;
        });
}
// By-name access to the parameter tables completes an instance first.
template <class T, T Shader::*Field>
void tableMember(ClassBuilder<Shader>& c, const char* name) {
    // An instance starts without the standard parameters, so even a plain read has to complete the
    // tables or it would miss them.
    c.computed(
        name,
        [](Shader& s) {
            s.completeParameters();
            return s.*Field;
        },
        [](Shader& s, const T& v) {
            // Completing first also means that no later completion rebuilds the tables over the
            // value written here.
            s.completeParameters();
            s.*Field = v;
        });
}
}  // namespace

REFLECT_CLASS(Shader, Object, "openfl.display.Shader") {
    c.computed(
        "glFragmentSource", [](Shader& s) { return s.fragmentSourceText(); },
        [](Shader& s, const std::string& v) { s.set_glFragmentSource(v); });
    c.computed(
        "glVertexSource", [](Shader& s) { return s.vertexSourceText(); },
        [](Shader& s, const std::string& v) { s.set_glVertexSource(v); });
    textMember<&Shader::glFragmentHeader>(c, "glFragmentHeader");
    textMember<&Shader::glFragmentBody>(c, "glFragmentBody");
    textMember<&Shader::glVertexHeader>(c, "glVertexHeader");
    textMember<&Shader::glVertexBody>(c, "glVertexBody");
    c.field("precisionHint", &Shader::precisionHint);
    tableMember<Ref<Anon>, &Shader::data>(c, "data");
    tableMember<Array<Ref<ShaderInput>>, &Shader::__inputBitmapData>(c, "__inputBitmapData");
    tableMember<Array<Ref<ShaderParameter>>, &Shader::__paramBool>(c, "__paramBool");
    tableMember<Array<Ref<ShaderParameter>>, &Shader::__paramFloat>(c, "__paramFloat");
    tableMember<Array<Ref<ShaderParameter>>, &Shader::__paramInt>(c, "__paramInt");
    tableMember<Ref<ShaderInput>, &Shader::__bitmap>(c, "__bitmap");
    tableMember<Ref<ShaderParameter>, &Shader::__alpha>(c, "__alpha");
    tableMember<Ref<ShaderParameter>, &Shader::__colorMultiplier>(c, "__colorMultiplier");
    tableMember<Ref<ShaderParameter>, &Shader::__colorOffset>(c, "__colorOffset");
    tableMember<Ref<ShaderParameter>, &Shader::__matrix>(c, "__matrix");
    tableMember<Ref<ShaderParameter>, &Shader::__position>(c, "__position");
    tableMember<Ref<ShaderParameter>, &Shader::__textureCoord>(c, "__textureCoord");
    tableMember<Ref<ShaderParameter>, &Shader::__textureSize>(c, "__textureSize");
    tableMember<Ref<ShaderParameter>, &Shader::__hasColorTransform>(c, "__hasColorTransform");
    c.field("__glSourceDirty", &Shader::__glSourceDirty);
    c.field("__isGenerated", &Shader::__isGenerated);
    c.readOnly("program", &Shader::program);
    c.method("__initGL", &Shader::__initGL);
    c.method("__processGLData", &Shader::__processGLData);
}

Shader::Shader() = default;
Shader::~Shader() = default;

// Writing the same text again leaves the flag alone and so causes no rescan. On an instance the
// detach has already set it, whatever the text.
void Shader::set_glFragmentSource(const std::string& s) {
    if (__template) detachTemplate();
    if (s != glFragmentSource) __glSourceDirty = true;
    glFragmentSource = s;
}

void Shader::set_glVertexSource(const std::string& s) {
    if (__template) detachTemplate();
    if (s != glVertexSource) __glSourceDirty = true;
    glVertexSource = s;
}

namespace {
// `from` must not be empty, or the search would match forever. Skipping past the inserted text
// means that a replacement containing `from` is not expanded again.
void replaceAll(std::string& s, const std::string& from, const std::string& to) {
    size_t pos = 0;
    while ((pos = s.find(from, pos)) != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos += to.size();
    }
}

// The body marker is replaced after the header, so one that stands inside the header text is
// expanded too. A source that brings its own #version gets neither a version line nor a precision
// block.
std::string finalize(std::string src, const std::string& header, const std::string& body, int version,
                     const std::string& precision, bool fragment) {
    replaceAll(src, "#pragma header", header);
    replaceAll(src, "#pragma body", body);
    if (src.find("#version") == std::string::npos) {
        // GLSL wants #version ahead of all other code, hence the prefix. A version of 0 or less
        // falls back to 120.
        std::string pre = "#version " + std::to_string(version > 0 ? version : 120) + "\n";
        // GLSL ES has no default float precision in fragment shaders, so one is declared there.
        // "fast" asks for mediump; any other hint takes highp where the device offers it.
        if (fragment)
            pre += precision == "fast" ? "#ifdef GL_ES\nprecision mediump float;\n#endif\n"
                                       : "#ifdef GL_ES\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n"
                                         "#else\nprecision mediump float;\n#endif\n#endif\n";
        src = pre + src;
    }
    return src;
}

// Matches the whole type name; short and long matrix names such as mat3 and mat3x3 give the same
// type. For an unknown name the returned FLOAT means nothing, so callers must test `known` first.
ShaderParameterType typeOf(const std::string& t, bool& known) {
    static const std::pair<const char*, ShaderParameterType> table[] = {
        {"bool", ShaderParameterType::BOOL},        {"bvec2", ShaderParameterType::BOOL2},
        {"bvec3", ShaderParameterType::BOOL3},      {"bvec4", ShaderParameterType::BOOL4},
        {"float", ShaderParameterType::FLOAT},      {"vec2", ShaderParameterType::FLOAT2},
        {"vec3", ShaderParameterType::FLOAT3},      {"vec4", ShaderParameterType::FLOAT4},
        {"int", ShaderParameterType::INT},          {"ivec2", ShaderParameterType::INT2},
        {"ivec3", ShaderParameterType::INT3},       {"ivec4", ShaderParameterType::INT4},
        {"mat2", ShaderParameterType::MATRIX2X2},   {"mat2x2", ShaderParameterType::MATRIX2X2},
        {"mat2x3", ShaderParameterType::MATRIX2X3}, {"mat2x4", ShaderParameterType::MATRIX2X4},
        {"mat3x2", ShaderParameterType::MATRIX3X2}, {"mat3", ShaderParameterType::MATRIX3X3},
        {"mat3x3", ShaderParameterType::MATRIX3X3}, {"mat3x4", ShaderParameterType::MATRIX3X4},
        {"mat4x2", ShaderParameterType::MATRIX4X2}, {"mat4x3", ShaderParameterType::MATRIX4X3},
        {"mat4", ShaderParameterType::MATRIX4X4},   {"mat4x4", ShaderParameterType::MATRIX4X4},
    };
    for (auto& [n, ty] : table)
        if (t == n) {
            known = true;
            return ty;
        }
    known = false;
    return ShaderParameterType::FLOAT;
}

// Counts the scalars in one element, not in a whole array: a vec3 gives 3, and a 3 by 4 matrix
// gives 12.
int componentCount(ShaderParameterType t) {
    switch (t) {
    case ShaderParameterType::BOOL:
    case ShaderParameterType::FLOAT:
    case ShaderParameterType::INT: return 1;
    case ShaderParameterType::BOOL2:
    case ShaderParameterType::FLOAT2:
    case ShaderParameterType::INT2: return 2;
    case ShaderParameterType::BOOL3:
    case ShaderParameterType::FLOAT3:
    case ShaderParameterType::INT3: return 3;
    case ShaderParameterType::BOOL4:
    case ShaderParameterType::FLOAT4:
    case ShaderParameterType::INT4:
    case ShaderParameterType::MATRIX2X2: return 4;
    case ShaderParameterType::MATRIX2X3:
    case ShaderParameterType::MATRIX3X2: return 6;
    case ShaderParameterType::MATRIX2X4:
    case ShaderParameterType::MATRIX4X2: return 8;
    case ShaderParameterType::MATRIX3X3: return 9;
    case ShaderParameterType::MATRIX3X4:
    case ShaderParameterType::MATRIX4X3: return 12;
    case ShaderParameterType::MATRIX4X4: return 16;
    }
    return 1;
}
}  // namespace

// An instance passes the question on, so the template's texts, version and precision hint apply,
// not its own.
std::string Shader::finalVertexSource() const {
    if (__template) return __template->finalVertexSource();
    return finalize(glVertexSource, glVertexHeader, glVertexBody, glVersion, precisionHint, false);
}

std::string Shader::finalFragmentSource() const {
    if (__template) return __template->finalFragmentSource();
    return finalize(glFragmentSource, glFragmentHeader, glFragmentBody, glVersion, precisionHint, true);
}

// `data` is replaced by a new object rather than emptied, because __initGL and completeParameters
// still read the old one afterwards. The lists are emptied in place.
void Shader::clearParameters() {
    data = newAnon();
    __inputBitmapData->clear();
    __paramBool->clear();
    __paramFloat->clear();
    __paramInt->clear();
    __bitmap = nullptr;
    __alpha = __colorMultiplier = __colorOffset = __matrix = __position = __textureCoord = __textureSize =
        __hasColorTransform = nullptr;
}

void Shader::__initGL() {
    // An instance has no text of its own to scan. Otherwise the scan runs once and again only
    // after the sources are marked dirty, which makes this cheap enough to call from each setter.
    if (__template || (!__glSourceDirty && __isGenerated)) return;
    // Keep values already set on parameters that survive the rescan.
    Ref<Anon> old = data;
    // Must come before the scan, which skips names already present in `data` and would otherwise
    // keep stale entries.
    clearParameters();
    // The order decides which declaration wins: a uniform named in both stages is taken from the
    // vertex text, and the fragment pass skips it. Attributes are looked for in the vertex text
    // only.
    __processGLData(finalVertexSource(), "attribute");
    __processGLData(finalVertexSource(), "uniform");
    __processGLData(finalFragmentSource(), "uniform");
    // Values are carried over by name, and only between entries of the same kind: a parameter that
    // has become a sampler loses its value. The value itself is not converted to a new type.
    if (old)
        for (auto& [name, v] : old->fields()) {
            if (auto* p = v.as<ShaderParameter>())
                if (auto* np = param(name)) np->value = p->value;
            if (auto* in = v.as<ShaderInput>())
                if (auto* ni = input(name)) ni->input = in->input, ni->filter = in->filter;
        }
    __glSourceDirty = false;
    __isGenerated = true;
    failed = false;
    // The old program belongs to the old text, so it is forgotten here along with the renderer's
    // state.
    program = 0;
    gl.reset();
}

// The returned reference stays good: entries are not erased, and an unordered_map does not move
// its elements when it grows.
const std::vector<ShaderDeclaration>& Shader::declarations(const std::string& source, const std::string& storageType) {
    // Scanning is a pure function of the text; many shaders share a few texts.
    static auto* cache = new std::unordered_map<std::string, std::vector<ShaderDeclaration>>();
    // The storage type is part of the key because the same vertex text is scanned twice, once for
    // attributes and once for uniforms.
    std::string key = storageType + '\n' + source;
    if (auto it = cache->find(key); it != cache->end()) return it->second;
    static const std::regex uniformRe("uniform ([A-Za-z0-9]+) ([A-Za-z0-9_]+)");
    static const std::regex attributeRe("attribute ([A-Za-z0-9]+) ([A-Za-z0-9_]+)");
    const std::regex& re = storageType == "uniform" ? uniformRe : attributeRe;
    std::vector<ShaderDeclaration> out;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), re); it != std::sregex_iterator(); ++it) {
        ShaderDeclaration d;
        d.type = (*it)[1];
        d.name = (*it)[2];
        size_t after = static_cast<size_t>(it->position(2) + it->length(2));
        // atoi stops at the closing bracket: "uniform float uList[4];" gives type float, name
        // uList and length 4. A length written as a constant's name reads as 0, and the parameter
        // is then treated as no array.
        if (after < source.size() && source[after] == '[') d.arrayLength = std::atoi(source.c_str() + after + 1);
        out.push_back(std::move(d));
    }
    return cache->emplace(std::move(key), std::move(out)).first->second;
}

// Adds the declarations of one source to the tables without clearing them, so that several calls
// can build up one set.
void Shader::__processGLData(const std::string& source, const std::string& storageType) {
    bool isUniform = storageType == "uniform";
    // Numbering goes on from the samplers found by earlier calls: with one from the vertex text,
    // the first new one in the fragment text gets unit 1.
    int textureUnit = __inputBitmapData->length();
    for (const auto& decl : declarations(source, storageType)) {
        const std::string &type = decl.type, &name = decl.name;
        if (data->has(name)) continue;
        // A prefix test, so sampler2D and samplerCube both count. Samplers become inputs and do
        // not appear in the typed parameter lists.
        if (type.rfind("sampler", 0) == 0) {
            auto in = make<ShaderInput>();
            in->name = name;
            in->__isUniform = true;
            in->__textureUnit = textureUnit++;
            __inputBitmapData->push(in);
            data->set(name, Dynamic(in));
            if (name == "bitmap") __bitmap = in;
            continue;
        }
        bool known = false;
        auto ty = typeOf(type, known);
        // Types missing from the table, such as structs, are left out and cannot be set by name.
        if (!known) continue;
        auto p = make<ShaderParameter>();
        p->name = name;
        p->type = ty;
        p->__isUniform = isUniform;
        p->__length = componentCount(ty);
        p->__isBool = type == "bool" || type.rfind("bvec", 0) == 0;
        p->__isInt = type == "int" || type.rfind("ivec", 0) == 0;
        // Whatever is neither bool nor int counts as float, which puts vectors like vec2 and all
        // matrices in __paramFloat.
        p->__isFloat = !p->__isBool && !p->__isInt;
        // The buffer has 16 slots for every matrix size, while __length keeps the real count, 4
        // for a mat2.
        if (type.rfind("mat", 0) == 0) p->__uniformMatrix = newArray<double>(std::vector<double>(16, 0.0));
        // Array uniforms: "name[8]" follows the name.
        if (decl.arrayLength > 0) p->__arrayLength = decl.arrayLength;
        if (p->__isBool) __paramBool->push(p);
        else if (p->__isInt) __paramInt->push(p);
        else __paramFloat->push(p);
        data->set(name, Dynamic(p));
        // Shortcuts to the standard parameters, so that they can be reached without a lookup by
        // name. They must point at the same objects as `data`.
        if (name == "openfl_Alpha") __alpha = p;
        else if (name == "openfl_ColorMultiplier") __colorMultiplier = p;
        else if (name == "openfl_ColorOffset") __colorOffset = p;
        else if (name == "openfl_Matrix") __matrix = p;
        else if (name == "openfl_Position") __position = p;
        else if (name == "openfl_TextureCoord") __textureCoord = p;
        else if (name == "openfl_TextureSize") __textureSize = p;
        else if (name == "openfl_HasColorTransform") __hasColorTransform = p;
    }
}

// Decides what shareTemplate puts off until completeParameters. Names with the openfl_ prefix all
// count; the others must match exactly, so "alphaScale" is a custom parameter.
bool Shader::isStandardParameter(const std::string& n) {
    return n.rfind("openfl_", 0) == 0 || n == "hasTransform" || n == "hasColorTransform" || n == "bitmap" ||
           n == "alpha" || n == "colorMultiplier" || n == "colorOffset";
}

const std::string& Shader::fragmentSourceText() const {
    return __template && glFragmentSource.empty() ? __template->glFragmentSource : glFragmentSource;
}

const std::string& Shader::vertexSourceText() const {
    return __template && glVertexSource.empty() ? __template->glVertexSource : glVertexSource;
}

// Makes a separate object, so that a value set on an instance does not show in the template or its
// other instances. The template's value or input bitmap is not copied; a sampler's filter is.
void Shader::copyParameter(const std::string& name, const Dynamic& value, const Shader& from) {
    if (auto* p = value.as<ShaderParameter>()) {
        auto q = make<ShaderParameter>();
        q->name = p->name;
        q->type = p->type;
        q->hasType = p->hasType;
        q->__arrayLength = p->__arrayLength;
        q->__length = p->__length;
        q->__isUniform = p->__isUniform;
        q->__isBool = p->__isBool;
        q->__isInt = p->__isInt;
        q->__isFloat = p->__isFloat;
        if (p->__uniformMatrix) q->__uniformMatrix = p->__uniformMatrix->copy();
        (q->__isBool ? __paramBool : q->__isInt ? __paramInt : __paramFloat)->push(q);
        // Comparing addresses with the template's shortcuts shows which role this parameter has,
        // and the copy takes the same one here.
        if (p == from.__alpha.get()) __alpha = q;
        if (p == from.__colorMultiplier.get()) __colorMultiplier = q;
        if (p == from.__colorOffset.get()) __colorOffset = q;
        if (p == from.__matrix.get()) __matrix = q;
        if (p == from.__position.get()) __position = q;
        if (p == from.__textureCoord.get()) __textureCoord = q;
        if (p == from.__textureSize.get()) __textureSize = q;
        if (p == from.__hasColorTransform.get()) __hasColorTransform = q;
        // Callers start from an empty table and names are unique in the template's, so no name can
        // be added twice.
        data->appendUnchecked(name, Dynamic(q));
    } else if (auto* in = value.as<ShaderInput>()) {
        auto j = make<ShaderInput>();
        j->name = in->name;
        j->__textureUnit = in->__textureUnit;
        j->__isUniform = in->__isUniform;
        j->filter = in->filter;
        __inputBitmapData->push(j);
        if (in == from.__bitmap.get()) __bitmap = j;
        data->appendUnchecked(name, Dynamic(j));
    }
}

// The template must have been scanned already, since its table is copied as it stands. A null
// template or the shader itself is ignored.
void Shader::shareTemplate(const Ref<Shader>& templ) {
    if (!templ || templ.get() == this) return;
    if (data->size() > 0 || __inputBitmapData->length() > 0) clearParameters();
    // Links to the template's own template if it has one, so that lookups need to go only one
    // step.
    __template = templ->__template ? templ->__template : templ;
    const Shader& from = *__template;
    // With openfl_Matrix, bitmap and uTime in the template, only uTime is copied now; the other
    // two wait until the tables are asked for.
    for (const auto& [name, value] : from.data->fields())
        if (!isStandardParameter(name)) copyParameter(name, value, from);
    complete_ = false;
    // Marked clean and generated although nothing was scanned here: the tables come from the
    // template.
    __glSourceDirty = false;
    __isGenerated = true;
    failed = false;
    program = 0;
    gl.reset();
}

// Does nothing without a template or on a second call. It rebuilds the tables in the template's
// order: own uTime with template openfl_Matrix, uTime ends as openfl_Matrix, uTime.
void Shader::completeParameters() {
    if (complete_ || !__template) return;
    complete_ = true;
    // Own parameters keep their objects (and values); the template's order is kept.
    Ref<Anon> own = data;
    clearParameters();
    const Shader& from = *__template;
    for (const auto& [name, value] : from.data->fields()) {
        // Null means that the name was held back as standard, or is new in the template since
        // sharing, so it is copied now.
        Dynamic mine = own->get(name);
        if (mine.isNull()) {
            copyParameter(name, value, from);
            continue;
        }
        // The same object goes back in, so references held elsewhere keep working. The typed lists
        // were emptied above and need it again as well.
        data->appendUnchecked(name, mine);
        if (auto* in = mine.as<ShaderInput>()) __inputBitmapData->push(Ref<ShaderInput>(in));
        if (auto* p = mine.as<ShaderParameter>())
            (p->__isBool ? __paramBool : p->__isInt ? __paramInt : __paramFloat)->push(Ref<ShaderParameter>(p));
    }
    gl.reset();  // the renderer finds the locations of the new ones
}

// Turns an instance into a shader with its own texts, keeping the parameter values set so far.
void Shader::detachTemplate() {
    if (!__template) return;
    // Has to run while the link still exists, because completeParameters returns at once without a
    // template.
    completeParameters();
    const Shader& from = *__template;
    // Only empty texts are filled, so a text this shader already has is kept.
    for (auto [mine, theirs] : {std::pair{&glFragmentSource, &from.glFragmentSource},
                                {&glVertexSource, &from.glVertexSource},
                                {&glFragmentHeader, &from.glFragmentHeader},
                                {&glFragmentBody, &from.glFragmentBody},
                                {&glVertexHeader, &from.glVertexHeader},
                                {&glVertexBody, &from.glVertexBody}})
        if (mine->empty()) *mine = *theirs;
    // Unlike the texts, these two are overwritten even if they were set on the instance.
    precisionHint = from.precisionHint;
    glVersion = from.glVersion;
    // Cleared only after the last use of `from`, which refers into the template and might not
    // outlive this link.
    __template = nullptr;
    // The next __initGL scans the shader's own text and carries the values over by name.
    __glSourceDirty = true;
    gl.reset();
    program = 0;
}

// The pointer is borrowed from `data` and is null for an unknown name or a sampler. Look it up
// again after __initGL, since a rescan makes new objects.
ShaderParameter* Shader::param(const std::string& name) const {
    return data ? data->get(name).as<ShaderParameter>() : nullptr;
}
ShaderInput* Shader::input(const std::string& name) const { return data ? data->get(name).as<ShaderInput>() : nullptr; }

void Shader::setFloat(const std::string& name, double v) { setFloatList(name, {v}); }

// The scan comes before the lookup, or the value could land on an object that the scan then
// replaces. An unknown name is ignored, and the list's length is not compared with __length.
void Shader::setFloatList(const std::string& name, std::vector<double> v) {
    __initGL();
    auto* p = param(name);
    if (!p) return;
    auto list = newDynArray();
    for (double d : v) list->push(d);
    p->value = Dynamic(list);
}

// A single number is stored as a list of one, the same form that setFloatList uses.
void Shader::setInt(const std::string& name, int v) {
    __initGL();
    if (auto* p = param(name)) p->value = Dynamic(newDynArray({v}));
}

void Shader::setBool(const std::string& name, bool v) {
    __initGL();
    if (auto* p = param(name)) p->value = Dynamic(newDynArray({v}));
}

// Changes only the bitmap; the sampler keeps its filter and texture unit.
void Shader::setSampler(const std::string& name, const Ref<BitmapData>& bmp) {
    __initGL();
    if (auto* in = input(name)) in->input = bmp;
}

}  // namespace openfl
