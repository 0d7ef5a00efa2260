// Script bindings: calls with typed arguments and overloads, fields by name, enums by name or
// number, and the instance rules (static single instance, or exactly one live behaviour).
#include "engine/bindings.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"

namespace rs {
namespace {

// Registers two small behaviours with ClassDB and drives them by text alone, checking both the
// BindResult and what changed in the object. Lamp publishes a static Ref as its instance, while
// Switch has none and must be found among the live behaviours. SetUp registers both, makes one
// Lamp and points the static at it; tests then empty that Ref or add Switches to reach the
// refusals. Colour is the enum that a field takes by name or by number.
enum class Colour { Red = 0, Green = 1, Blue = 2 };
// Names stand in enumerator order, so "Blue" at index 2 is Colour::Blue. The unnamed argument only
// selects the overload for this enum type.
constexpr std::array<std::string_view, 3> enumNames(Colour) { return {"Red", "Green", "Blue"}; }

class Lamp : public Behaviour {
public:
    static Ref<Lamp> instance;
    static bool powered;
    int level = 0;
    float brightness = 0.f;
    std::string label;
    Colour colour = Colour::Red;
    void Set(int l, float b) {
        level = l;
        brightness = b;
    }
    // With two overloads, &Lamp::Name alone would be ambiguous, so bind wraps each one in its own
    // lambda.
    void Name(std::string s) { label = s; }
    void Name(std::string a, std::string b) { label = a + b; }
    bool IsOn() { return level > 0; }
    static void bind(ClassBinder<Lamp>& b) {
        // The address of the Ref is bound, not its value: SetUp registers the class before it
        // fills the Ref, and one test empties it afterwards.
        b.instance(&instance)
            .op("Set", &Lamp::Set)
            .op("IsOn", &Lamp::IsOn)
            .op("Name", [](Lamp& l, std::string s) { l.Name(s); })
            .op("Name", [](Lamp& l, std::string a, std::string c) { l.Name(a, c); })
            .field("level", &Lamp::level)
            .field("colour", &Lamp::colour)
            .staticField("powered", &powered);
    }
};
Ref<Lamp> Lamp::instance;
bool Lamp::powered = false;

// No static: found among the live behaviours.
class Switch : public Behaviour {
public:
    bool on = false;
    void Flip() { on = !on; }
    static void bind(ClassBinder<Switch>& b) { b.op("Flip", &Switch::Flip).field("on", &Switch::on); }
};

class BindingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClassDB::add<Lamp>("Lamp");
        ClassDB::add<Switch>("Switch");
        lamp = engine.scenes().active().createObject("Lamp")->addComponent<Lamp>();
        Lamp::instance = lamp;
    }
    // The static outlives the fixture, so it is emptied here, while the engine that owns the Lamp
    // still exists.
    void TearDown() override { Lamp::instance.reset(); }
    BindResult call(const std::string& name, BindArgs args) {
        return ClassDB::call(engine.scenes(), name, args, result);
    }
    Engine engine;
    Lamp* lamp = nullptr;
    std::optional<std::string> result;
};

TEST_F(BindingsTest, CallsParseEachArgumentByItsType) {
    EXPECT_EQ(call("Lamp.Set", {"3", "0.5"}), BindResult::Ok);
    EXPECT_EQ(lamp->level, 3);
    EXPECT_FLOAT_EQ(lamp->brightness, 0.5f);
    EXPECT_EQ(call("Lamp.IsOn", {}), BindResult::Ok);
    EXPECT_EQ(result, "true");
    EXPECT_EQ(call("Lamp.Name", {"a"}), BindResult::Ok);
    EXPECT_EQ(lamp->label, "a");
    EXPECT_EQ(call("Lamp.Name", {"a", "b"}), BindResult::Ok);
    EXPECT_EQ(lamp->label, "ab");
}

TEST_F(BindingsTest, RefusesWhatDoesNotFit) {
    // The numeric rows go past what the parameter types hold: 99999999999 is above the 32-bit int
    // limit of 2147483647, and 1e300 is above the float limit of about 3.4e38.
    struct Case {
        const char* name;
        BindArgs args;
        BindResult want;
    } cases[] = {
        {"Lamp.Set", {"3"}, BindResult::BadArguments},
        {"Lamp.Set", {"x", "1"}, BindResult::BadArguments},
        {"Lamp.Set", {"99999999999", "1"}, BindResult::BadArguments},
        {"Lamp.Set", {"1", "nan"}, BindResult::BadArguments},
        {"Lamp.Set", {"1", "1e300"}, BindResult::BadArguments},
        {"Lamp.Nothing", {}, BindResult::NoSuchMember},
        {"Lamp", {}, BindResult::NoSuchMember},
        {"Nobody.Set", {}, BindResult::NoSuchClass},
    };
    for (const auto& c : cases) EXPECT_EQ(call(c.name, c.args), c.want) << c.name;
    // In the "nan" and "1e300" rows the first argument is a good 1, so a level still at 0 shows
    // that Set does not run unless every argument parses.
    EXPECT_EQ(lamp->level, 0);
}

TEST_F(BindingsTest, FieldsTakeNumbersBoolsAndEnumNames) {
    auto& sm = engine.scenes();
    EXPECT_EQ(ClassDB::set(sm, "Lamp.level", "7"), BindResult::Ok);
    EXPECT_EQ(ClassDB::set(sm, "Lamp.colour", "Blue"), BindResult::Ok);
    EXPECT_EQ(lamp->colour, Colour::Blue);
    EXPECT_EQ(ClassDB::set(sm, "Lamp.colour", "1"), BindResult::Ok);
    EXPECT_EQ(lamp->colour, Colour::Green);
    EXPECT_EQ(ClassDB::set(sm, "Lamp.colour", "Purple"), BindResult::BadArguments);
    EXPECT_EQ(ClassDB::set(sm, "Lamp.powered", "true"), BindResult::Ok);
    EXPECT_TRUE(Lamp::powered);
    // The refused "Purple" must have left the colour at Green, which is why the JSON shows 1.
    auto json = ClassDB::fieldsJson(sm, "Lamp");
    EXPECT_EQ(json["level"], 7);
    EXPECT_EQ(json["colour"], 1);  // enums as numbers
    EXPECT_EQ(json["powered"], true);
}

TEST_F(BindingsTest, StaticFieldsNeedNoInstanceButMembersDo) {
    Lamp::instance.reset();
    EXPECT_EQ(call("Lamp.IsOn", {}), BindResult::NoInstance);
    EXPECT_EQ(ClassDB::set(engine.scenes(), "Lamp.level", "1"), BindResult::NoInstance);
    EXPECT_EQ(ClassDB::set(engine.scenes(), "Lamp.powered", "false"), BindResult::Ok);
    auto json = ClassDB::fieldsJson(engine.scenes(), "Lamp");
    EXPECT_FALSE(json.contains("level"));
    EXPECT_TRUE(json.contains("powered"));
}

TEST_F(BindingsTest, WithoutAStaticExactlyOneLiveBehaviourAnswers) {
    Scene& scene = engine.scenes().active();
    EXPECT_EQ(call("Switch.Flip", {}), BindResult::NoInstance);
    auto* first = scene.createObject("A")->addComponent<Switch>();
    EXPECT_EQ(call("Switch.Flip", {}), BindResult::Ok);
    EXPECT_TRUE(first->on);
    GameObject* second = scene.createObject("B");
    second->addComponent<Switch>();
    EXPECT_EQ(call("Switch.Flip", {}), BindResult::MoreThanOne);
    scene.destroy(second);  // marked: no longer live
    EXPECT_EQ(call("Switch.Flip", {}), BindResult::Ok);
    // Two accepted flips bring the switch back to false; had the refused call flipped it as well,
    // it would be true here.
    EXPECT_FALSE(first->on);
}

}  // namespace
}  // namespace rs
