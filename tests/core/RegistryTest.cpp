/*
 * Checks that operations and fields of a behaviour can be reached by name and that field values
 * pass through text and back, then checks the random source. The fixture builds a scene with
 * objects to refer to and a behaviour that registers its members in typeInfo. Its set and get look
 * a field up there and convert the text, using the context to turn object names into pointers. The
 * random tests need no engine.
 */
#include <gtest/gtest.h>

#include "tests/core/CoreFixture.h"

namespace bd::test {
namespace {

class Panelled : public Behaviour {
  public:
    int count = 0;
    float share = 0.5f;
    bool shown = false;
    std::string title = "x";
    SceneObject* panel = nullptr;
    std::vector<SceneObject*> levels;
    std::vector<int> codes;
    int lastArgument = -1;

    void Show() { shown = true; }
    void Pick(int i) { lastArgument = i; }

    const TypeInfo& typeInfo() const override {
        static const TypeInfo info = TypeBuilder<Panelled>("Panelled")
                                         .op("Show", &Panelled::Show)
                                         .op("Pick", &Panelled::Pick)
                                         .field("count", &Panelled::count)
                                         .field("share", &Panelled::share)
                                         .field("shown", &Panelled::shown)
                                         .field("title", &Panelled::title)
                                         .field("panel", &Panelled::panel)
                                         .field("levels", &Panelled::levels)
                                         .field("codes", &Panelled::codes)
                                         .build();
        return info;
    }
};

class RegistryTest : public ::testing::Test, public CoreFixture {
  protected:
    RegistryTest() {
        addScene("A", [&](Scene& s) {
            s.createRoot("one");
            s.createRoot("two");
            behaviour = &s.createRoot("holder").addComponent<Panelled>();
        });
        engine.start();
        // Fields that point to objects are written as names, and this lookup finds the object. It
        // refers to the fixture's engine, so the context must not outlive it.
        context.findObject = [this](std::string_view name) { return engine.find(name); };
    }
    bool set(const char* field, const char* text) {
        // The result of findField is used unchecked, so the name must be one registered in
        // typeInfo.
        return behaviour->typeInfo().findField(field)->set(*behaviour, text, context);
    }
    std::string get(const char* field) {
        return behaviour->typeInfo().findField(field)->get(*behaviour);
    }
    Panelled* behaviour = nullptr;
    FieldContext context;
};

TEST_F(RegistryTest, OperationsAreCalledByName) {
    EXPECT_TRUE(behaviour->callOperation("Show"));
    EXPECT_TRUE(behaviour->callOperation("Pick", 3));
    EXPECT_TRUE(behaviour->shown);
    EXPECT_EQ(behaviour->lastArgument, 3);
    EXPECT_TRUE(behaviour->typeInfo().findOperation("Pick")->takesInt);
    EXPECT_FALSE(behaviour->typeInfo().findOperation("Show")->takesInt);
    EXPECT_FALSE(behaviour->callOperation("show"));  // names are case-sensitive
}

TEST_F(RegistryTest, FieldsRoundTripAsText) {
    struct Case {
        const char* field;
        const char* text;
        const char* readBack;
    };
    // Text need not come back as it was written: "+7" reads back as "7". A null object pointer is
    // written as "none", and an empty list as empty text.
    for (const Case& c : {Case{"count", "-12", "-12"}, Case{"count", "+7", "7"},
                          Case{"share", "0.1", "0.1"}, Case{"shown", "true", "true"},
                          Case{"title", "two words", "two words"}, Case{"panel", "two", "two"},
                          Case{"panel", "none", "none"}, Case{"levels", "one,two", "one,two"},
                          Case{"codes", "1,2,3", "1,2,3"}, Case{"codes", "", ""}}) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        EXPECT_TRUE(set(c.field, c.text));
        EXPECT_EQ(get(c.field), c.readBack);
    }
}

TEST_F(RegistryTest, MalformedTextIsRefusedAndLeavesTheField) {
    // Known values go in first, so the checks at the end can tell a refused text from one that was
    // stored in part.
    ASSERT_TRUE(set("count", "5"));
    ASSERT_TRUE(set("levels", "one"));
    struct Case {
        const char* field;
        const char* text;
    };
    // The numbers lie just past their types: 4294967296 is 2^32 and would wrap to 0 in 32 bits,
    // -2147483649 is one below the smallest int, and 1e39 exceeds the largest float, about 3.4e38.
    for (const Case& c :
         {Case{"count", "5x"}, Case{"count", ""}, Case{"count", "1.5"}, Case{"share", "abc"},
          Case{"share", "nan"}, Case{"shown", "yes"}, Case{"panel", "nobody"},
          Case{"levels", "one,nobody"}, Case{"codes", "1,,2"}, Case{"count", "4294967296"},
          Case{"count", "-2147483649"}, Case{"codes", "1,99999999999"}, Case{"share", "1e39"},
          Case{"share", "-1e39"}}) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.text);
        EXPECT_FALSE(set(c.field, c.text));
    }
    EXPECT_EQ(get("count"), "5");
    // "one,nobody" fails at its second name, yet the list still holds what it held before.
    EXPECT_EQ(get("levels"), "one");
}

TEST(RandomTest, ForcedValuesDecideTheNextDrawsThenTheSeedTakesOver) {
    // b has the same seed but is given no forced values, so it shows what a would draw without
    // them.
    Random a(1), b(1);
    a.forceNext(0.0);
    a.forceNext(0.999);
    a.forceNext(0.5);
    EXPECT_EQ(a.range(0, 10), 0);
    // 0.999 of 10 is 9.99, cut down to 9: for whole numbers the upper end is not included.
    EXPECT_EQ(a.range(0, 10), 9);
    // Halfway between 2 and 4 is 3.
    EXPECT_FLOAT_EQ(a.range(2.0f, 4.0f), 3.0f);
    EXPECT_EQ(a.value(), b.value());  // forced draws do not consume the seeded sequence
    // An empty range gives back its lower end.
    EXPECT_EQ(a.range(5, 5), 5);
    // Taken as it stands, 1.0 would give 4, which is outside the range.
    a.forceNext(1.0);  // clamped below 1: still inside the range
    EXPECT_EQ(a.range(0, 4), 3);
}

TEST(RandomTest, SameSeedSameDraws) {
    Random a(42), b(42), c(43);
    bool differs = false;
    for (int i = 0; i < 20; ++i) {
        const double x = a.value();
        EXPECT_EQ(x, b.value());
        // Single draws of two seeds might coincide, so one difference in 20 is enough.
        differs |= x != c.value();
        EXPECT_GE(x, 0.0);
        EXPECT_LT(x, 1.0);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace bd::test
