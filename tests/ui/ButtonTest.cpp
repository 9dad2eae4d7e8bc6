/*
 * Presses a Button and compares the calls it makes with a journal. SetUp builds a scene with the
 * button on Play, under Panel, and a Counter on both A and B. The two Counters append to one
 * shared list, so it shows which operations ran and in what order across targets. The tests bind
 * operations by name, change the state of the button or a target, press, and then compare the
 * whole journal.
 */
#include "platform/ui/Button.h"

#include <string>
#include <vector>

#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

using Strings = std::vector<std::string>;

// A target with one operation of each shape, writing each call to a shared journal.
class Counter : public Behaviour {
  public:
    explicit Counter(Strings& journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Ping() { journal_.push_back(name_ + ".Ping"); }
    void Add(int n) { journal_.push_back(name_ + ".Add " + std::to_string(n)); }
    const TypeInfo& typeInfo() const override {
        // Built once, on the first call, and shared by all Counters. The strings given here are
        // the names that addOnClick refers to.
        static const TypeInfo info = TypeBuilder<Counter>("Counter")
                                         .op("Ping", &Counter::Ping)
                                         .op("Add", &Counter::Add)
                                         .build();
        return info;
    }

  private:
    Strings& journal_;
    std::string name_;
};

class ButtonTest : public MediaFixture {
  protected:
    void SetUp() override {
        start([this](Scene& s) {
            // Play sits under Panel so that a test can switch off the parent alone; the path
            // Panel/Play also appears in the expected log lines.
            s.createRoot("Panel").addChild("Play").addComponent<Button>();
            s.createRoot("A").addComponent<Counter>(journal, "A");
            s.createRoot("B").addComponent<Counter>(journal, "B");
        });
        button = object("Play").getComponent<Button>();
        a = object("A").getComponent<Counter>();
        b = object("B").getComponent<Counter>();
    }

    Strings journal;
    Button* button = nullptr;
    Counter* a = nullptr;
    Counter* b = nullptr;
};

TEST_F(ButtonTest, APressCallsEveryBoundOperationInOrder) {
    button->addOnClick(*b, "Add", 3);
    button->addOnClick(*a, "Ping");
    button->addOnClick(*b, "Ping");
    button->press();
    button->press();
    // Calls follow the order of binding and are not grouped by target. The second press repeats
    // them, since bindings stay after a press.
    EXPECT_EQ(journal, (Strings{"B.Add 3", "A.Ping", "B.Ping", "B.Add 3", "A.Ping", "B.Ping"}));
}

TEST_F(ButtonTest, NothingHappensUnlessThePlayerCouldPressIt) {
    button->addOnClick(*a, "Ping");
    button->interactable = false;
    button->press();
    button->interactable = true;
    SceneObject& panel = object("Panel");
    // Play's own state is untouched; an inactive parent is enough to block the press.
    panel.setActive(false);
    EXPECT_FALSE(button->pressable());
    button->press();
    EXPECT_TRUE(journal.empty());
    panel.setActive(true);
    button->press();
    EXPECT_EQ(journal, Strings{"A.Ping"});
}

TEST_F(ButtonTest, ADestroyedTargetIsSkipped) {
    button->addOnClick(*a, "Ping");
    button->addOnClick(*b, "Ping");
    object("A").destroy();
    // A frame passes between destroy and press, so the button meets a target that is gone. The
    // pointer a must not be used from here on.
    host.runFrames(1);
    button->press();
    EXPECT_EQ(journal, Strings{"B.Ping"});
}

TEST_F(ButtonTest, ADisabledTargetIsStillCalled) {
    button->addOnClick(*a, "Add", 1);
    a->setEnabled(false);
    button->press();
    EXPECT_EQ(journal, Strings{"A.Add 1"});
}

TEST_F(ButtonTest, AnOperationMayRebindTheButtonItIsCalledFrom) {
    struct Rebinder : Behaviour {
        // Both pointers must be set before Rebind runs, as it follows them unchecked.
        Button* button = nullptr;
        Behaviour* next = nullptr;
        void Rebind() {
            button->removeAllOnClick();
            button->addOnClick(*next, "Ping");
        }
        const TypeInfo& typeInfo() const override {
            static const TypeInfo info =
                TypeBuilder<Rebinder>("Rebinder").op("Rebind", &Rebinder::Rebind).build();
            return info;
        }
    };
    auto& rebinder = object("A").addComponent<Rebinder>();
    rebinder.button = button;
    rebinder.next = b;
    button->addOnClick(rebinder, "Rebind");
    button->addOnClick(*a, "Ping");
    // Rebind empties the list in the middle of this press, yet A.Ping still runs; the second press
    // finds just B.Ping.
    button->press();  // runs the bindings it had when pressed
    button->press();
    EXPECT_EQ(journal, (Strings{"A.Ping", "B.Ping"}));
}

TEST_F(ButtonTest, ABindingThatCannotWorkIsReportedWhenMade) {
    button->addOnClick(*a, "Jump");
    button->addOnClick(*a, "Add");
    button->addOnClick(*a, "Ping", 4);
    EXPECT_TRUE(
        logs->contains(LogLevel::Warning, "Button Panel/Play: Counter has no operation Jump"));
    EXPECT_TRUE(logs->contains(LogLevel::Warning,
                               "Button Panel/Play: Add takes an integer; 0 will be passed"));
    EXPECT_TRUE(logs->contains(LogLevel::Warning,
                               "Button Panel/Play: Ping takes no argument; it is ignored"));
    button->press();
    EXPECT_EQ(journal, (Strings{"A.Add 0", "A.Ping"}));
    // The unknown operation ends in an error at the press, and the two bindings after it still
    // run.
    EXPECT_TRUE(logs->contains(LogLevel::Error, "Counter has no operation Jump"));
}

}  // namespace
}  // namespace bd::test
