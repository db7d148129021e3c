/*
 * Checks a shader object built from GLSL text at run time, first through its fields and then by
 * drawing with it. The first tests hand it short sources and look at the parameter table, the
 * trace lines and the final texts that result. The later ones run in a render fixture, where
 * programs are built and pixels of the finished frame are compared. Messages are read through a
 * sink that a local object installs for its lifetime, so that object has to exist before the call
 * whose trace is expected.
 */
#include "core/Trace.h"
#include "flixel/addons/display/FlxRuntimeShader.h"
#include "game/ShaderRenderFixture.h"
#include "openfl/filters/ShaderFilter.h"

namespace {

// Collects trace lines while it lives. The sink holds this object's address, so it must not be
// copied or moved, and nested ones have to end in reverse order for the right sink to come back.
struct Traces {
    std::vector<std::string> lines;
    TraceSink prev;
    // lines is declared before prev, so the vector already exists when the initializer of prev
    // installs the sink that writes to it.
    Traces() : prev(setTraceSink([this](const std::string& l) { lines.push_back(l); })) {}
    ~Traces() { setTraceSink(prev); }
    // Messages without their position.
    std::vector<std::string> messages() const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            // Cuts at the first colon followed by a blank: "Shader:12: Loading" gives "Loading",
            // as the colon before 12 has no blank after it. A message without a position would
            // lose its own start if it held such a pair.
            size_t a = l.find(": ");
            out.push_back(a == std::string::npos ? l : l.substr(a + 2));
        }
        return out;
    }
};

const char* kDeclarations = R"(#pragma header
uniform float uTime;
uniform highp float level;
uniform  float twoBlanks;
uniform float weights[8];
// uniform vec2 inComment;
uniform vec3 gl_Hidden; uniform vec4 afterHidden;
uniform sampler2D extra;
uniform samplerCube cube;
uniform mat3 rot;
uniform uint count;
uniform bvec2 flags;
uniform mystery thing;
uniform float alpha;
void main(void) {
	gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);
}
)";

const char* kTint = R"(#pragma header
uniform vec3 mul;
void main(void) {
	vec4 c = flixel_texture2D(bitmap, openfl_TextureCoordv);
	gl_FragColor = vec4(c.rgb * mul, c.a);
})";

openfl::ShaderParameter* param(FlxRuntimeShader& s, const char* name) {
    return s.data->get(name).as<openfl::ShaderParameter>();
}

TEST(FlxRuntimeShaderTest, DefaultSourcesAreThePassThroughShader) {
    Traces t;
    auto s = make<FlxRuntimeShader>();
    EXPECT_EQ(t.messages(), std::vector<std::string>({"Loading default fragment source..."}));
    EXPECT_EQ(t.lines[0].rfind("source/flixel/addons/display/FlxRuntimeShader:", 0), 0u);
    EXPECT_EQ(s->glFragmentSource.find("#pragma header"), std::string::npos);
    EXPECT_NE(s->glFragmentSource.find("gl_FragColor = flixel_texture2D(bitmap, openfl_TextureCoordv);"),
              std::string::npos);
    EXPECT_NE(s->glVertexSource.find("gl_Position = openfl_Matrix * openfl_Position;"), std::string::npos);
    EXPECT_EQ(s->toString(), "FlxRuntimeShader");
    EXPECT_EQ(s->_glslVersion, 120);
    EXPECT_TRUE(s->__bitmap);
    EXPECT_TRUE(s->__matrix);
    EXPECT_TRUE(s->__hasColorTransform);
    EXPECT_TRUE(s->__textureSize);
    EXPECT_FALSE(param(*s, "alpha")->__isUniform);  // attribute of the default vertex text

    auto fromText = make<FlxRuntimeShader>(Dynamic("void main(void) {}"));
    EXPECT_EQ(t.messages().back(), "Loading fragment source from argument...");
    EXPECT_EQ(fromText->glFragmentSource, "void main(void) {}");
}

TEST(FlxRuntimeShaderTest, DeclarationsFoundAsTheyAreWritten) {
    auto s = make<FlxRuntimeShader>(Dynamic(kDeclarations));
    using T = openfl::ShaderParameterType;
    // length counts the components, and side is 1 except for a matrix: mat3 gives 9 and 3.
    struct Case {
        const char* name;
        const char* kind;  // "float", "int", "bool"
        Dynamic type;      // null: no parameter type
        int length, side;
    };
    // Fixes what the scan makes of these declarations, odd results included. With a precision word
    // in front, the type is taken as the name, so "highp float level" registers "float". The 8 of
    // weights does not enter its length, a commented-out line still counts, and an unknown type
    // ends up as a float of length 1 without a parameter type.
    const Case cases[] = {
        {"uTime", "float", toDynamic(T::FLOAT), 1, 1},
        {"float", "float", nullptr, 1, 1},  // "uniform highp float level"
        {"weights", "float", toDynamic(T::FLOAT), 1, 1},
        {"inComment", "float", toDynamic(T::FLOAT2), 2, 1},
        {"afterHidden", "float", toDynamic(T::FLOAT4), 4, 1},
        {"rot", "float", toDynamic(T::MATRIX3X3), 9, 3},
        {"count", "int", toDynamic(T::INT), 1, 1},
        {"flags", "bool", toDynamic(T::BOOL2), 2, 1},
        {"thing", "float", nullptr, 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dynamic p = Dynamic(s).get("data").get(c.name);
        ASSERT_TRUE(p.as<openfl::ShaderParameter>());
        EXPECT_EQ(p.get("type"), c.type);
        EXPECT_EQ(p.get("__length").asInt(), c.length);
        EXPECT_EQ(p.get("__arrayLength").asInt(), c.side);
        EXPECT_EQ(p.get("__isFloat").asBool(), std::string(c.kind) == "float");
        EXPECT_EQ(p.get("__isInt").asBool(), std::string(c.kind) == "int");
        EXPECT_EQ(p.get("__isBool").asBool(), std::string(c.kind) == "bool");
        EXPECT_TRUE(p.get("__isUniform").asBool());
        EXPECT_TRUE(p.get("value").isNull());
    }
    EXPECT_EQ(param(*s, "rot")->__uniformMatrix->length(), 9);
    // A second blank before the type hides a declaration from the scan, level lost its place to
    // "float", and the gl_ name is passed over without losing what follows on the same line.
    for (const char* absent : {"twoBlanks", "level", "gl_Hidden", "mystery"})
        EXPECT_FALSE(s->data->has(absent)) << absent;
    std::vector<std::string> inputs;
    for (auto& in : s->__inputBitmapData->items) inputs.push_back(in->name);
    EXPECT_EQ(inputs, std::vector<std::string>({"bitmap", "extra", "cube"}));
    EXPECT_TRUE(s->data->get("cube").as<openfl::ShaderInput>());
    // Declared as an attribute first (the default vertex text): that one is kept.
    EXPECT_FALSE(param(*s, "alpha")->__isUniform);
    EXPECT_FALSE(param(*s, "openfl_Alpha")->__isUniform);
    EXPECT_TRUE(param(*s, "hasColorTransform")->__isUniform);

    // New text, new parameters.
    s->set_glFragmentSource("uniform float other;\nvoid main(void) {}");
    // The table is built afresh from the new text, not merged: uTime is gone afterwards, so
    // parameters have to be looked up again.
    s->__initGL();
    EXPECT_TRUE(param(*s, "other"));
    EXPECT_FALSE(param(*s, "uTime"));
}

TEST(FlxRuntimeShaderTest, TypedAccessorsWarnOnMissingOrOtherKinds) {
    auto s = make<FlxRuntimeShader>(Dynamic(kDeclarations));
    // Created after the shader, so that the loading message stays out of the log checked below.
    Traces t;
    s->setFloat("uTime", 2.5);
    EXPECT_EQ(param(*s, "uTime")->value.toString(), "[2.5]");
    EXPECT_DOUBLE_EQ(s->getFloat("uTime").asFloat(), 2.5);
    auto eight = newArray<double>({1, 2, 3, 4, 5, 6, 7, 8});
    s->setFloatArray("weights", Dynamic(eight));
    // Compares addresses: the setter keeps the caller's array itself, so later changes to it show
    // in the parameter.
    EXPECT_EQ(s->getFloatArray("weights").as<ArrayOf<double>>(), eight.get());
    s->setInt("count", 3);
    EXPECT_EQ(s->getInt("count").asInt(), 3);
    s->setBoolArray("flags", Dynamic(newDynArray({true, false})));
    EXPECT_EQ(s->getBoolArray("flags").toString(), "[true,false]");
    EXPECT_TRUE(t.lines.empty());

    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // A parameter of another kind or size is answered like a missing one: afterHidden is a vec4,
    // so the scalar getter gives null and warns, and a setter of the wrong kind stores nothing.
    const Case cases[] = {
        {[&] { EXPECT_TRUE(s->getFloat("afterHidden").isNull()); },
         "[WARN] Shader float property afterHidden not found."},
        {[&] { EXPECT_TRUE(s->getFloat("hasTransform").isNull()); },
         "[WARN] Shader float property hasTransform not found."},
        {[&] { EXPECT_TRUE(s->getFloat("nowhere").isNull()); }, "[WARN] Shader float property nowhere not found."},
        {[&] { EXPECT_TRUE(s->getIntArray("uTime").isNull()); }, "[WARN] Shader int[] property uTime not found."},
        {[&] { EXPECT_TRUE(s->getBool("count").isNull()); }, "[WARN] Shader bool property count not found."},
        {[&] { s->setBool("uTime", true); }, "[WARN] Shader bool property uTime not found."},
        {[&] { s->setInt("uTime", 1); }, "[WARN] Shader int property uTime not found."},
        {[&] { s->setFloatArray("count", Dynamic(newDynArray({1}))); },
         "[WARN] Shader float[] property count not found."},
        {[&] { s->setIntArray("flags", Dynamic(newDynArray({1}))); }, "[WARN] Shader int[] property flags not found."},
        {[&] { EXPECT_TRUE(s->getBoolArray("extra").isNull()); }, "[WARN] Shader bool[] property extra not found."},
    };
    for (const auto& c : cases) {
        t.lines.clear();
        c.call();
        EXPECT_EQ(t.messages(), std::vector<std::string>({c.line}));
    }
    EXPECT_EQ(param(*s, "uTime")->value.toString(), "[2.5]");

    // The same calls by name.
    Dynamic byName(s);
    byName.get("setFloat")({Dynamic("uTime"), Dynamic(0.5)});
    EXPECT_DOUBLE_EQ(byName.get("getFloat")({Dynamic("uTime")}).asFloat(), 0.5);
}

TEST(FlxRuntimeShaderTest, VersionAndPrecisionLines) {
    const std::string full =
        "#ifdef GL_ES\n#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n"
        "#endif\n#endif\n";
    for (int version : {100, 120}) {
        auto s = make<FlxRuntimeShader>(nullptr, nullptr, version);
        std::string line = "#version " + std::to_string(version) + "\n";
        // GLSL wants the version directive ahead of any other code, hence the check at position 0.
        EXPECT_EQ(s->finalFragmentSource().rfind(line, 0), 0u);
        EXPECT_EQ(s->finalVertexSource().rfind(line, 0), 0u);
        EXPECT_NE(s->finalFragmentSource().find(full), std::string::npos);
        EXPECT_EQ(s->finalFragmentSource().find("#pragma"), std::string::npos);
        EXPECT_EQ(s->buildPrecisionHeaders(), full);
    }
    auto fast = make<FlxRuntimeShader>();
    fast->precisionHint = "fast";
    EXPECT_EQ(fast->buildPrecisionHeaders(), "#ifdef GL_ES\nprecision lowp float;\n#endif\n");
    // A text without the pragmas passes unchanged.
    auto bare = make<FlxRuntimeShader>(Dynamic("void main(void) {}"), Dynamic("void main(void) {}"));
    EXPECT_EQ(bare->finalFragmentSource(), "void main(void) {}");
}

TEST(FlxRuntimeShaderTest, StaticsAndFieldsByName) {
    const ClassInfo* cls = Classes::find("flixel.addons.display.FlxRuntimeShader");
    ASSERT_TRUE(cls);
    EXPECT_EQ(cls->getStatic("PRAGMA_HEADER").asString(), "#pragma header");
    // The static is shared by all shaders of the process, so it is put back below. Only EXPECT
    // checks may stand in between, since an ASSERT would return before the restore.
    std::string saved = FlxRuntimeShader::BASE_FRAGMENT_BODY;
    cls->setStatic("BASE_FRAGMENT_BODY", "gl_FragColor = vec4(1.0);");
    auto s = make<FlxRuntimeShader>();
    EXPECT_EQ(s->processFragmentSource("a #pragma body b #pragma body"),
              "a gl_FragColor = vec4(1.0); b gl_FragColor = vec4(1.0);");
    FlxRuntimeShader::BASE_FRAGMENT_BODY = saved;

    Dynamic made = cls->create({});
    ASSERT_TRUE(made.as<FlxRuntimeShader>());
    EXPECT_EQ(made.get("_glslVersion").asInt(), 120);
    EXPECT_TRUE(made.get("thisHasField")({Dynamic("_glslVersion")}).asBool());
    EXPECT_TRUE(made.get("thisHasField")({Dynamic("glFragmentSource")}).asBool());
    EXPECT_FALSE(made.get("thisHasField")({Dynamic("nothing")}).asBool());
    EXPECT_TRUE(made.get("__fieldList").isArray());
}

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FlxRuntimeShaderRender : public ShaderRender {};

TEST_F(FlxRuntimeShaderRender, IdenticalTextsShareOneProgram) {
    auto a = make<FlxRuntimeShader>(Dynamic(kTint));
    auto b = make<FlxRuntimeShader>(Dynamic(kTint));
    auto c = make<FlxRuntimeShader>(Dynamic(kTint), nullptr, 110);
    // program is compared after programFor has run for the three. c differs in its version alone,
    // and that is enough for a program of its own.
    ASSERT_TRUE(gl().programFor(a.get()));
    ASSERT_TRUE(gl().programFor(b.get()));
    ASSERT_TRUE(gl().programFor(c.get()));
    EXPECT_EQ(a->program, b->program);
    EXPECT_NE(a->program, c->program);
}

TEST_F(FlxRuntimeShaderRender, DrawsWithItsUniforms) {
    // The colour is ARGB: red 128, green 64, blue 32. The sprites are 8 wide and stand 20 apart,
    // so the samples at 4, 24 and 44 fall inside them.
    auto bmp = make<openfl::BitmapData>(8, 8, true, 0xFF804020u);
    auto plain = spriteOf(bmp);
    auto passThrough = spriteOf(bmp);
    passThrough->x = 20;
    passThrough->shader = make<FlxRuntimeShader>();
    auto tinted = spriteOf(bmp);
    tinted->x = 40;
    auto tint = make<FlxRuntimeShader>(Dynamic(kTint));
    // 128 * 0.5, 64 * 1.0 and 32 * 2.0 all give 64, hence the grey expected below.
    tint->setFloatArray("mul", Dynamic(newDynArray({0.5, 1.0, 2.0})));
    tinted->shader = tint;
    auto got = render({plain, passThrough, tinted});
    EXPECT_TRUE(near(rgba(*got, 24, 4), rgba(*got, 4, 4)));
    EXPECT_TRUE(near(rgba(*got, 4, 4), {128, 64, 32, 255}));
    EXPECT_TRUE(near(rgba(*got, 44, 4), {64, 64, 64, 255}));
}

TEST_F(FlxRuntimeShaderRender, BrokenTextIsReportedAndSkipped) {
    Traces t;
    auto broken = make<FlxRuntimeShader>(Dynamic("#pragma header\nvoid main(void) { gl_FragColor = nope; }"));
    auto s = spriteOf(make<openfl::BitmapData>(8, 8, true, 0xFF00FF00u));
    // One failing shader is used in two ways, on a sprite and as a camera filter, and both must
    // fall back to drawing without it.
    s->shader = broken;
    auto hud = make<FlxCamera>(0, 0, 100, 100);
    hud->bgColor = 0;
    hud->setFilters(newDynArray({Dynamic(make<openfl::ShaderFilter>(broken))}));
    auto onHud = spriteOf(make<openfl::BitmapData>(8, 8, true, 0xFF0000FFu));
    onHud->x = 50;
    onHud->cameras = newArray<Ref<FlxCamera>>({hud});
    // With false the camera is no default draw target, so the sprite s does not appear on it.
    FlxG::cameras->add(hud, false);
    auto got = render({s, onHud});
    EXPECT_TRUE(near(rgba(*got, 4, 4), {0, 255, 0, 255}));
    EXPECT_TRUE(near(rgba(*got, 54, 4), {0, 0, 255, 255}));
    EXPECT_TRUE(broken->failed);
    bool reported = false;
    // The undeclared name must be in the same line as the failure, so that the report says what
    // was wrong with the text.
    for (const auto& l : t.lines)
        if (l.find("Shader failed to build") != std::string::npos && l.find("nope") != std::string::npos)
            reported = true;
    EXPECT_TRUE(reported);
}

}  // namespace
