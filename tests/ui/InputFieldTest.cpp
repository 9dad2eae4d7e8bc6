/*
 * Checks what an input field keeps of typed text and when it tells its listeners. The table cases
 * call the filter directly and need no scene. The later tests drive one field in a started scene,
 * by the player's path (userEdit) or by code (setText), and compare the stored text with the
 * strings a listener collected in order.
 */
#include "platform/ui/InputField.h"

#include <ostream>
#include <string>
#include <vector>

#include "tests/media/MediaFixture.h"

namespace bd::test {
namespace {

using Strings = std::vector<std::string>;
using Type = InputField::ContentType;

struct FilterCase {
    const char* name;
    Type type;
    std::string typed;
    std::string kept;
};

// GoogleTest prints a failing parameter through this operator, so the case shows by its name.
std::ostream& operator<<(std::ostream& os, const FilterCase& c) {
    return os << c.name;
}

class InputFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(InputFilter, KeepsWhatTheContentTypeAllows) {
    // With 0 as the third argument nothing is cut for length: all 13 characters of
    // StandardKeepsAll come back.
    EXPECT_EQ(InputField::filtered(GetParam().typed, GetParam().type, 0), GetParam().kept);
}

constexpr Type kInteger = Type::IntegerNumber;

// A minus stays only while nothing has been kept before it: in "a-5b" the dropped letter does not
// count, so "-5" remains, while "5-3" becomes "53". The closing lambda puts each name into the
// test's own name, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputFilter,
    ::testing::Values(FilterCase{"LeadingZeros", kInteger, "0042", "0042"},
                      FilterCase{"Negative", kInteger, "-5", "-5"},
                      FilterCase{"LettersAroundAMinus", kInteger, "a-5b", "-5"},
                      FilterCase{"MinusInside", kInteger, "5-3", "53"},
                      FilterCase{"TwoMinuses", kInteger, "--7", "-7"},
                      FilterCase{"PlusSpaceAndPoint", kInteger, "+12 3.5", "1235"},
                      FilterCase{"LoneMinus", kInteger, "-", "-"},
                      FilterCase{"DigitOutsideAscii", kInteger, "\xd9\xa3x", ""},
                      FilterCase{"StandardKeepsAll", Type::Standard, " Ann-Marie 3 ",
                                 " Ann-Marie 3 "}),
    [](const auto& each) { return std::string(each.param.name); });

class InputFieldTest : public MediaFixture {
  protected:
    void SetUp() override {
        start([](Scene& s) { s.createRoot("Age").addComponent<InputField>(); });
        field = object("Age").getComponent<InputField>();
        field->addOnValueChanged([this](const std::string& t) { heard.push_back(t); });
    }

    InputField* field = nullptr;
    Strings heard;
};

TEST_F(InputFieldTest, AnEditIsFilteredBeforeTheListenersHearIt) {
    field->setContentType(Type::IntegerNumber);
    field->userEdit("4a2");
    field->userEdit("42");  // the same text: no change to hear
    // The letter is filtered away, and the empty string left over differs from "42", so it is
    // heard as a change.
    field->userEdit("x");
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(heard, (Strings{"42", ""}));
}

TEST_F(InputFieldTest, TextSetByCodeIsHeardUnlessSetQuietly) {
    field->setText("Sam");
    field->setTextWithoutNotify("Kim");
    // The quiet call already stored this text, so nothing changes and nothing is heard.
    field->setText("Kim");
    EXPECT_EQ(field->text(), "Kim");
    EXPECT_EQ(heard, Strings{"Sam"});
}

TEST_F(InputFieldTest, ChangingTheContentTypeLeavesThePresentText) {
    field->setText("12 years");
    field->setContentType(Type::IntegerNumber);
    EXPECT_EQ(field->text(), "12 years");
    // The new type takes hold at the next edit: the space, the letters and the mark go.
    field->userEdit("12 years!");
    EXPECT_EQ(field->text(), "12");
}

TEST_F(InputFieldTest, TheCharacterLimitCutsLongText) {
    field->characterLimit = 3;
    field->userEdit("abcdef");
    EXPECT_EQ(field->text(), "abc");
}

TEST_F(InputFieldTest, AFieldThatIsNotInteractableIgnoresThePlayer) {
    field->interactable = false;
    field->userEdit("7");
    EXPECT_EQ(field->text(), "");
    EXPECT_TRUE(heard.empty());
}

TEST_F(InputFieldTest, AListenerAddedWhileListeningHearsTheNextChange) {
    Strings late;
    // The listener added during "a" must not hear "a". If this one runs first at "b", late is
    // still empty and one more joins, which must miss "b" too.
    field->addOnValueChanged([&](const std::string&) {
        if (late.empty())
            field->addOnValueChanged([&](const std::string& u) { late.push_back(u); });
    });
    field->setText("a");
    field->setText("b");
    EXPECT_EQ(late, Strings{"b"});
}

}  // namespace
}  // namespace bd::test
