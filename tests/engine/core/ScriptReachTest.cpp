// Script rules on the by-name tables: refused and checked members, statics
// and creation, seen through every by-name route (reads, writes, calls,
// bound method values, the interpreter), while C++ calls stay unchecked.
#include "core/Reflect.h"
#include "core/ScriptReach.h"
#include "hscript/Error.h"
#include "hscript/Interp.h"
#include "hscript/Parser.h"

#include <gtest/gtest.h>

namespace {

// The probe leaves marks of what reached its C++ bodies: launch() adds 1 to launches, and open()
// stores path and key joined by "|" in opened. A test can thus tell a use refused before the body
// ran from one that ran and then failed.
class ReachProbe : public Object {
    REFLECT_CLASS_DECL(ReachProbe)
public:
    ReachProbe() = default;
    explicit ReachProbe(const std::string& from) : opened(from) {}
    std::string opened;
    std::string target;
    int launches = 0;
    virtual void launch() { ++launches; }
    void open(const std::string& path, const std::string& key) { opened = path + "|" + key; }
    // Shared by every test in the process and not reset by the fixture. The tests expect it to
    // stay "kept", so a write that got through in one of them would also spoil the others.
    static std::string secret;
    static std::string get_secret() { return secret; }
    static void set_secret(const std::string& v) { secret = v; }
};
std::string ReachProbe::secret = "kept";

// The override adds 10 where the base adds 1, so the count shows which of the two bodies ran.
class ReachProbeChild : public ReachProbe {
    REFLECT_CLASS_DECL(ReachProbeChild)
public:
    void launch() override { launches += 10; }
};

}  // namespace

REFLECT_CLASS(ReachProbe, Object, "test.ReachProbe") {
    c.field("opened", &ReachProbe::opened);
    c.field("target", &ReachProbe::target);
    c.field("launches", &ReachProbe::launches);
    c.method("launch", &ReachProbe::launch);
    // The {""} fills in the trailing key when a caller leaves it out: p.open('content/a') in a
    // script leaves "content/a|" in opened.
    c.method("open", &ReachProbe::open, {""});
    c.staticComputed("secret", &ReachProbe::get_secret, &ReachProbe::set_secret);
    // This refuses the member whatever its arguments are. The Reach value picks the reason in the
    // message: Programs gives "it starts a program", Clipboard gives "it uses the system
    // clipboard".
    c.notForScripts("launch", Reach::Programs);
    c.notForScripts("secret", Reach::Clipboard);
    // The numbers are argument positions. Position 0 (path) goes through the content rule, while
    // position 1 (key) may hold any text, even one that looks like a path.
    c.contentPaths("open", {0});
    // A check receives the value being written as a[0] and refuses by throwing through
    // ScriptReach::refuse; returning normally lets the write go on. Reading target does not run
    // it.
    c.scriptCheck("target", [](const std::string& what, Object*, const Args& a) {
        if (a[0].asString() == "far") ScriptReach::refuse(what, Reach::Addresses);
    });
    c.ctor<std::string>({""});
    // The same path rule for creation by name. Its message begins with "new test.ReachProbe"
    // because there is no member name to show.
    c.newContentPaths({0});
}

REFLECT_CLASS(ReachProbeChild, ReachProbe, "test.ReachProbeChild") {
    c.method("launch", &ReachProbeChild::launch);  // a replacement keeps the base's rule
}

namespace {

// GoogleTest builds a new fixture for each test, so probe, parser and interpreter start fresh and
// launches starts at 0. The content rule and ReachProbe::secret are global and do not.
class ScriptReachTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The rule is one global function, so the earlier one is kept for TearDown. It is a plain
        // prefix test: "../content/a.png" fails because the prefix is not at the start. The empty
        // path would fail it as well, yet the tests expect that path to pass, so this rule does
        // not decide it.
        previousRule = ScriptReach::setContentRule([](std::string_view p) { return p.starts_with("content/"); });
    }
    // Runs after a failed assertion too, and also puts the rule back after the test that sets it
    // to nullptr.
    void TearDown() override { ScriptReach::setContentRule(previousRule); }

    // The refusal text of a by-name use, or "<none>".
    template <class F>
    static std::string refusal(F&& use) {
        // Only ScriptRefusal becomes text. Another exception type leaves this helper and fails the
        // test, so it can't be mistaken for a refusal.
        try {
            use();
        } catch (const ScriptRefusal& e) {
            return e.what();
        }
        return "<none>";
    }
    std::string hscriptError(const std::string& code) {
        // All three names are bound again on every call, so a script that assigned to one of them
        // does not affect the next. Changes to the probe itself do carry over, since each run gets
        // the same object.
        interp->variables()->set("p", Dynamic(probe));
        interp->variables()->set("Probe", Dynamic(&ReachProbe::staticClass()));
        interp->variables()->set("Child", Dynamic(&ReachProbeChild::staticClass()));
        try {
            // One parser serves many scripts. Setting the line here makes the "hscript:N:" in the
            // expected texts count from the start of this code.
            parser->line = 1;
            // Parsing happens inside the try as well, so a syntax error comes back as text and
            // shows up as a mismatch with the expected message.
            interp->execute(parser->parseString(code));
        } catch (const hscript::Error& e) {
            return e.what();
        }
        return "<none>";
    }

    ScriptReach::ContentRule previousRule;
    Ref<ReachProbe> probe = make<ReachProbe>();
    Ref<hscript::Parser> parser = make<hscript::Parser>();
    Ref<hscript::Interp> interp = make<hscript::Interp>();
};

TEST_F(ScriptReachTest, RefusedMembersRefuseEveryByNameUse) {
    const std::string launch = "test.ReachProbe.launch is not available to scripts (it starts a program)";
    const std::string secret = "test.ReachProbe.secret is not available to scripts (it uses the system clipboard)";
    Dynamic p(probe);
    const ClassInfo& cls = ReachProbe::staticClass();
    EXPECT_EQ(refusal([&] { p.get("launch")({}); }), launch);  // a bound method value
    EXPECT_EQ(refusal([&] { cls.findMember("launch")->call(*probe, Args()); }), launch);
    EXPECT_EQ(refusal([&] { cls.getStatic("secret"); }), secret);
    EXPECT_EQ(refusal([&] { cls.setStatic("secret", Dynamic("stolen")); }), secret);
    // Access::Field is tried besides the default access, so that neither way of writing gets past
    // the rule on a computed static.
    EXPECT_EQ(refusal([&] { cls.setStatic("secret", Dynamic("stolen"), Access::Field); }), secret);
    // The refusals must come before the body or the setter runs; the message alone would not show
    // that.
    EXPECT_EQ(probe->launches, 0);
    EXPECT_EQ(ReachProbe::secret, "kept");
    // The members are still there, and C++ calls them as before.
    EXPECT_TRUE(p.has("launch"));
    // A direct C++ call does not go through the member table, so no rule applies and the count
    // goes from 0 to 1.
    probe->launch();
    EXPECT_EQ(probe->launches, 1);
    // A subclass's replacement is refused too.
    Dynamic child(make<ReachProbeChild>());
    // The child's table registers launch with no rule of its own, so the refusal comes from the
    // base's rule, while the message names the child class.
    EXPECT_EQ(refusal([&] { child.get("launch")({}); }),
              "test.ReachProbeChild.launch is not available to scripts (it starts a program)");
    // The override would have left 10 here. Reading launches by name works because that field has
    // no rule.
    EXPECT_EQ(child.get("launches").asInt(), 0);
}

TEST_F(ScriptReachTest, CheckedMembersRunTheirCheckBeforeCallsAndWrites) {
    Dynamic p(probe);
    struct Case {
        const char* path;
        bool allowed;
    };
    const Case cases[] = {
        {"content/a.png", true}, {"", true}, {"/etc/passwd", false}, {"../content/a.png", false}, {"mods", false},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the empty text expected after a refusal can't be hidden
        // by a path stored in an earlier round.
        probe->opened.clear();
        std::string why = refusal([&] { p.get("open")({Dynamic(c.path), Dynamic("k")}); });
        if (c.allowed) {
            EXPECT_EQ(why, "<none>") << c.path;
            EXPECT_EQ(probe->opened, std::string(c.path) + "|k");
        } else {
            EXPECT_EQ(why, std::string("test.ReachProbe.open: file path \"") + c.path +
                               "\" refused (scripts read files only under mods/ and assets/)");
            EXPECT_EQ(probe->opened, "");
        }
    }
    // Only the marked arguments are paths; other values pass.
    EXPECT_EQ(refusal([&] { p.get("open")({Dynamic(3), Dynamic("/etc/passwd")}); }), "<none>");
    // A write runs the check with the value.
    EXPECT_EQ(refusal([&] { p.set("target", Dynamic("near")); }), "<none>");
    // The check applies with Access::Field too. The refused "far" must leave the "near" of the
    // write before it in place.
    EXPECT_EQ(refusal([&] { p.set("target", Dynamic("far"), Access::Field); }),
              "test.ReachProbe.target is not available to scripts (it opens an address or a socket)");
    EXPECT_EQ(probe->target, "near");
    EXPECT_EQ(p.get("target"), Dynamic("near"));  // reads are not checked
    // Creation by name.
    EXPECT_EQ(ReachProbe::staticClass().create({Dynamic("content/x")}).as<ReachProbe>()->opened, "content/x");
    EXPECT_EQ(refusal([&] { ReachProbe::staticClass().create({Dynamic("/tmp/x")}); }),
              "new test.ReachProbe: file path \"/tmp/x\" refused (scripts read files only under mods/ and assets/)");
    // Without a content rule every path is refused.
    ScriptReach::setContentRule(nullptr);
    EXPECT_NE(refusal([&] { p.get("open")({Dynamic("content/a.png")}); }), "<none>");
}

TEST_F(ScriptReachTest, TheInterpreterReportsRefusalsAsItsErrors) {
    struct Case {
        const char* code;
        const char* error;
    };
    const Case cases[] = {
        {"p.launch()", "hscript:1: test.ReachProbe.launch is not available to scripts (it starts a program)"},
        {"var f = p.launch;\nf()",
         "hscript:2: test.ReachProbe.launch is not available to scripts (it starts a program)"},
        {"new Child().launch()",
         "hscript:1: test.ReachProbeChild.launch is not available to scripts (it starts a program)"},
        {"Probe.secret",
         "hscript:1: test.ReachProbe.secret is not available to scripts (it uses the system clipboard)"},
        {"Probe.secret = 'x'",
         "hscript:1: test.ReachProbe.secret is not available to scripts (it uses the system clipboard)"},
        {"p.open('/etc/passwd')",
         "hscript:1: test.ReachProbe.open: file path \"/etc/passwd\" refused (scripts read files only under mods/ and "
         "assets/)"},
        {"new Probe('/etc/passwd')",
         "hscript:1: new test.ReachProbe: file path \"/etc/passwd\" refused (scripts read files only under mods/ and "
         "assets/)"},
        {"new test.ReachProbe('/etc/passwd')",
         "hscript:1: new test.ReachProbe: file path \"/etc/passwd\" refused (scripts read files only under mods/ and "
         "assets/)"},
        {"p.target = 'far'",
         "hscript:1: test.ReachProbe.target is not available to scripts (it opens an address or a socket)"},
        {"p.open('content/a'); p.target = 'near'; var r = 'caught:'; try { p.launch(); } catch (e:Dynamic) { r += e; } "
         "throw r",
         "hscript:1: caught:hscript:1: test.ReachProbe.launch is not available to scripts (it starts a program)"},
    };
    // The cases run in order on one probe, so the checks after the loop see their combined effect.
    // Only the last case makes allowed uses, which leave "content/a|" and "near".
    for (const Case& c : cases) EXPECT_EQ(hscriptError(c.code), c.error) << c.code;
    EXPECT_EQ(probe->launches, 0);
    EXPECT_EQ(probe->opened, "content/a|");
    EXPECT_EQ(probe->target, "near");
    EXPECT_EQ(ReachProbe::secret, "kept");
}

TEST_F(ScriptReachTest, ThePlayerSaveFolderIgnoresCaseAndBlanks) {
    // The setter returns the folder it replaces; the last line of the test uses that to restore
    // the global setting.
    std::string previous = ScriptReach::setPlayerSaveFolder("MyGame");
    EXPECT_TRUE(ScriptReach::isPlayerSaveFolder("mygame"));
    EXPECT_TRUE(ScriptReach::isPlayerSaveFolder(" MYGAME\t"));
    // The whole name must match: a folder that merely begins with the save folder's name is a
    // different one.
    EXPECT_FALSE(ScriptReach::isPlayerSaveFolder("mygame2"));
    EXPECT_FALSE(ScriptReach::isPlayerSaveFolder(""));
    // With no folder set, a plain comparison would find "" equal to "". The empty name must still
    // not count as the save folder.
    ScriptReach::setPlayerSaveFolder("");
    EXPECT_FALSE(ScriptReach::isPlayerSaveFolder(""));
    ScriptReach::setPlayerSaveFolder(previous);
}

}  // namespace
