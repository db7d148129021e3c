// One settings row: the default chosen for an omitted one, the set-up of
// percent and choice rows, the kind read from the stored type text, and the
// value text with and without an attached text.
#include "game/MenuFixture.h"

#include "GameplayChangersSubstate.h"
#include "options/Option.h"

#include "core/Reflect.h"

namespace {

class OptionRowTest : public MenuTest {};

// Each registered member of a row in order: its name, kind and (for the
// readable ones) what it reads on the row.
std::vector<std::string> byName(const Dynamic& row) {
    std::vector<std::string> out;
    const ClassInfo* cls = row.asObject()->getClass();
    for (const std::string& n : cls->ownMemberNames()) {
        const Member* m = cls->findMember(n);
        const char* kinds[] = {"field", "property", "computed", "method"};
        std::string line = n + " " + kinds[static_cast<int>(m->kind)];
        if (m->kind != Member::Kind::Method) line += " = " + row.get(n).toString();
        out.push_back(line);
    }
    return out;
}

TEST_F(OptionRowTest, BothRowClassesKeepTheirByNameMembers) {
    const std::vector<std::string> shared = {
        "child field = null",          "text computed = null",    "onChange field = null",    "type computed = percent",
        "showBoyfriend field = false", "scrollSpeed field = 0.5", "variable field = %s",      "defaultValue field = 1",
        "curOption field = 0",         "options field = null",    "changeValue field = 0.01", "minValue field = 0",
        "maxValue field = 1",          "decimals field = 2",      "displayFormat field = %v%"};
    auto expected = [&](const char* variable, std::vector<std::string> own) {
        std::vector<std::string> out = shared;
        for (std::string& line : out)
            if (auto at = line.find("%s"); at != std::string::npos) line.replace(at, 2, variable);
        out.insert(out.end(), own.begin(), own.end());
        for (const char* m : {"getValue method", "setValue method", "change method", "setChild method"})
            out.push_back(m);
        return out;
    };
    Dynamic option(make<Option>("Alpha", "How opaque", "healthBarAlpha", "percent"));
    EXPECT_EQ(byName(option), expected("healthBarAlpha", {"description field = How opaque", "name field = Alpha"}));
    Dynamic modifier(make<GameplayOption>("Gain", "healthgain", "percent"));
    EXPECT_EQ(byName(modifier), expected("healthgain", {"name field = Gain"}));
    EXPECT_EQ(Option::staticClass().super(), &Object::staticClass());
    EXPECT_EQ(GameplayOption::staticClass().super(), &Object::staticClass());
}

TEST_F(OptionRowTest, OmittedDefaultsFollowTheTypeAsPassed) {
    struct Case {
        const char* variable;
        const char* type;
        Array<std::string> choices;
        const char* expected;
    };
    const Case cases[] = {
        {"hideHud", "bool", nullptr, "false"},
        {"framerate", "int", nullptr, "0"},
        {"safeFrames", "float", nullptr, "0"},
        {"healthBarAlpha", "percent", nullptr, "1"},
        {"timeBarType", "string", newArray<std::string>({"Song Name", "Disabled"}), "Song Name"},
        {"pauseMusic", "string", newArray<std::string>(), ""},
        // An alias or another case matches none of the types: the marker stays.
        {"framerate", "integer", nullptr, "null variable value"},
        {"hideHud", "Bool", nullptr, "null variable value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.variable) + " " + c.type);
        auto row = make<Option>("Row", "", c.variable, c.type, Option::NO_DEFAULT, c.choices);
        EXPECT_EQ(row->defaultValue.toString(), c.expected);
    }
    // The setting already has a value, so none of that was written into it.
    EXPECT_EQ(ClientPrefs::framerate, 60);
    EXPECT_EQ(ClientPrefs::timeBarType, "Time Left");
}

TEST_F(OptionRowTest, PercentAndChoiceRowsSetThemselvesUp) {
    auto percent = make<Option>("Alpha", "", "healthBarAlpha", "percent");
    EXPECT_EQ(percent->displayFormat, "%v%");
    EXPECT_DOUBLE_EQ(percent->changeValue.asFloat(), 0.01);
    EXPECT_EQ(percent->minValue.toString(), "0");
    EXPECT_EQ(percent->maxValue.toString(), "1");
    EXPECT_DOUBLE_EQ(percent->scrollSpeed, 0.5);
    EXPECT_EQ(percent->decimals, 2);

    auto plain = make<Option>("Hud", "", "hideHud");
    EXPECT_EQ(plain->get_type(), "bool");
    EXPECT_EQ(plain->displayFormat, "%v");
    EXPECT_TRUE(plain->minValue.isNull());
    EXPECT_DOUBLE_EQ(plain->scrollSpeed, 50);
    EXPECT_EQ(plain->decimals, 1);

    auto choices = newArray<std::string>({"None", "Breakfast", "Tea Time"});
    EXPECT_EQ(make<Option>("Pause", "", "pauseMusic", "string", "Tea Time", choices)->curOption, 2);
    ClientPrefs::pauseMusic = "Elevator";  // not a choice: the first, the setting untouched
    EXPECT_EQ(make<Option>("Pause", "", "pauseMusic", "string", "Tea Time", choices)->curOption, 0);
    EXPECT_EQ(ClientPrefs::pauseMusic, "Elevator");
}

TEST_F(OptionRowTest, TypeTextReadsBackNormalised) {
    struct Case {
        const char* stored;
        const char* read;
    };
    const Case cases[] = {{"Integer ", "int"},    {"fl", "float"},      {" STR", "string"}, {"Float", "Float"},
                          {"percent", "percent"}, {"checkbox", "bool"}, {"", "bool"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        auto row = make<Option>("Row", "", "noteOffset", "int", 0);
        row->set_type(c.stored);
        EXPECT_EQ(row->get_type(), c.read);
        EXPECT_EQ(row->get_type(), c.read);  // stored back: the second read agrees
        EXPECT_EQ(row->type, c.read);
    }
}

TEST_F(OptionRowTest, ValuesAndTextGoThroughTheSettingByName) {
    auto row = make<Option>("Offset", "Desc", "noteOffset", "int", 0);
    EXPECT_EQ(row->getValue().asInt(), 0);
    row->setValue(37);
    EXPECT_EQ(ClientPrefs::noteOffset, 37);
    EXPECT_TRUE(row->get_text().isNull());  // no value text attached
    row->set_text("ignored");
    EXPECT_TRUE(row->get_text().isNull());

    auto text = make<AttachedText>("x");
    row->setChild(text);
    row->set_text("12 ms");
    EXPECT_EQ(row->get_text().asString(), "12 ms");
    row->set_text(Dynamic());
    EXPECT_EQ(text->text, "");

    int calls = 0;
    row->onChange = [&calls] { ++calls; };
    row->change();
    EXPECT_EQ(calls, 1);

    // By name, as scripts and lists reach it.
    Dynamic d(row);
    EXPECT_EQ(d.get("type").asString(), "int");
    EXPECT_EQ(d.get("description").asString(), "Desc");
    d.set("type", "checkbox");
    EXPECT_EQ(d.get("type").asString(), "bool");
    Dynamic made = Option::staticClass().create(Args{Dynamic("Made"), Dynamic(), Dynamic("lowQuality")});
    EXPECT_EQ(made.get("description").asString(), "");
    EXPECT_EQ(made.get("defaultValue").asBool(), false);
    // A name that is not a setting reads as null and takes no write.
    auto unknown = make<Option>("Nothing", "", "noSuchSetting", "int", 3);
    EXPECT_TRUE(unknown->getValue().isNull());
}

}  // namespace
