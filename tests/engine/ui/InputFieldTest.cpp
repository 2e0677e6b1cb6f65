/*
 * Checks the life of an edit in a text field: what starts it, how typed characters change the
 * text, what ends it and which events are raised on the way. The fixture joins a field to a label
 * and a hint image, collects the texts of its three events in lists, and puts a button below for
 * the selection to move to. Typed characters are queued in Input and read in the next frame, with
 * backspace and return among them as \b and \n. A test compares the field's text with the
 * collected lists to tell a silent change from a raised one.
 */
#include "engine/ui/InputField.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "support/EngineTest.h"
#include "support/UiDriver.h"

namespace engine::ui {
namespace {

class InputFieldTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<testing::UiDriver>([this] { StepFrames(1); });
        canvas_ = testing::UiDriver::MakeCanvas();
        SetMouse({1270, 710});
        GameObject* object = testing::UiDriver::MakeImage("Field", canvas_, {400, 400}, {300, 50});
        GameObject* label = GameObject::Create("Label", object->transform());
        label_ = label->AddComponent<Text>();
        GameObject* hint = testing::UiDriver::MakeImage("Hint", object, {400, 400}, {300, 50});
        field_ = object->AddComponent<InputField>();
        field_->textComponent = label_;
        // The hint is an Image and not a Text; hiding it comes down to its enabled flag, which
        // HintShown reads.
        field_->placeholder = hint->GetComponent<Image>();
        other_ = testing::UiDriver::MakeImage("Other", canvas_, {400, 200}, {300, 50});
        other_->AddComponent<Button>();
        field_->onValueChanged.Add([this](const std::string& text) { changes_.push_back(text); });
        field_->onEndEdit.Add([this](const std::string& text) { ends_.push_back(text); });
        field_->onSubmit.Add([this](const std::string& text) { submits_.push_back(text); });
        StepFrames(1);
    }
    void Type(std::string_view typed) {
        Input::AddInputString(typed);
        StepFrames(1);
    }
    RectTransform& Rect() { return *field_->GetComponent<RectTransform>(); }
    bool HintShown() { return field_->placeholder.Get()->enabled(); }

    std::unique_ptr<testing::UiDriver> driver_;
    GameObject* canvas_ = nullptr;
    GameObject* other_ = nullptr;
    Text* label_ = nullptr;
    InputField* field_ = nullptr;
    std::vector<std::string> changes_, ends_, submits_;
};

TEST_F(InputFieldTest, AClickStartsAnEditThatTypesDeletesAndEndsOnReturn) {
    // No edit runs yet, so these characters are dropped and not saved up for later.
    Type("ignored");
    EXPECT_EQ(field_->text(), "");
    EXPECT_TRUE(HintShown());
    driver_->Click(Rect());
    EXPECT_TRUE(field_->isFocused());
    EXPECT_EQ(driver_->SelectedName(), "Field");
    Type("Ca");
    Type("t\x01 <b>");
    // The control character \x01 is filtered out. The tag is kept as plain text, and the label's
    // rich text is off so that it shows as typed.
    EXPECT_EQ(field_->text(), "Cat <b>");
    EXPECT_EQ(label_->text, "Cat <b>");
    EXPECT_FALSE(label_->richText);
    EXPECT_FALSE(HintShown());
    // Four backspaces take off " <b>", a space and three characters. The last one removes 本 whole,
    // although it takes three bytes in UTF-8.
    Type("\b\b\b\b日本\b");
    EXPECT_EQ(field_->text(), "Cat日");
    // What follows the return in the same frame is not typed.
    Type("!\nmore");
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(field_->text(), "Cat日!");
    // One change is raised per frame of typing, with the final text of that frame: the steps
    // between "Cat <b>" and "Cat日" do not appear.
    EXPECT_EQ(changes_, (std::vector<std::string>{"Ca", "Cat <b>", "Cat日", "Cat日!"}));
    EXPECT_EQ(ends_, (std::vector<std::string>{"Cat日!"}));
    EXPECT_EQ(submits_, (std::vector<std::string>{"Cat日!"}));
    // After the return the field is still selected but no longer focused, so typing has no effect.
    Type("x");
    EXPECT_EQ(field_->text(), "Cat日!");
    EXPECT_EQ(driver_->SelectedName(), "Field");
}

TEST_F(InputFieldTest, ACaretBlinksAfterTheTextOnlyWhileAnEditRuns) {
    // Looks the caret up afresh on every call; a missing child and an inactive one both count as
    // no caret.
    auto caret = [&]() -> GameObject* {
        Transform* found = label_->transform()->Find("Caret");
        return found && found->gameObject()->activeSelf() ? found->gameObject() : nullptr;
    };
    EXPECT_EQ(caret(), nullptr);
    label_->alignment = TextAnchor::MiddleLeft;
    driver_->Click(Rect());
    Type("Cat");
    // Lit for half of every second, dark for the other half.
    int lit = 0;
    float at = 0;
    for (int frame = 0; frame < 64; ++frame) {
        StepFrames(1);
        if (GameObject* shown = caret()) {
            ++lit;
            // Keeps the caret's x from the last lit frame; it must lie past the end of the text by
            // less than 4 px.
            at = shown->GetComponent<RectTransform>()->anchoredPosition.x;
        }
    }
    EXPECT_EQ(lit, 32);
    EXPECT_GT(at, label_->preferredWidth());
    EXPECT_LT(at, label_->preferredWidth() + 4);
    Type("\n");
    // As many frames as the count above, so a caret still blinking would be caught in a lit phase.
    for (int frame = 0; frame < 64; ++frame) {
        StepFrames(1);
        ASSERT_EQ(caret(), nullptr) << frame;
    }
}

TEST_F(InputFieldTest, SubmitStartsAnEditWithoutTypingItsOwnReturnAndCancelPutsTheTextBack) {
    // Updates the label but raises nothing, so "Old" is not the first entry in changes_.
    field_->SetTextWithoutNotify("Old");
    EXPECT_EQ(label_->text, "Old");
    // Selecting starts no edit by itself; it makes the field the target of the Submit below.
    field_->Select();
    // The return that submits is also typed in that frame; it must not end the edit it began.
    Input::AddInputString("\n");
    driver_->Press("UI Submit");
    EXPECT_TRUE(field_->isFocused());
    Type("ers");
    // The keyboard's cancel key is backspace: it deletes and the edit goes on.
    driver_->Press("UI Cancel");
    EXPECT_TRUE(field_->isFocused());
    EXPECT_EQ(field_->text(), "Older");
    // A cancel without a backspace (a pad's) puts back the text the edit began with.
    BaseEventData cancel;
    // Called directly, so no backspace is typed along with it.
    field_->OnCancel(cancel);
    EXPECT_FALSE(field_->isFocused());
    EXPECT_EQ(field_->text(), "Old");
    // Putting the old text back is raised as a change and ends the edit, but it is not a submit.
    EXPECT_EQ(changes_, (std::vector<std::string>{"Olders", "Older", "Old"}));
    EXPECT_EQ(ends_, (std::vector<std::string>{"Old"}));
    EXPECT_TRUE(submits_.empty());
}

TEST_F(InputFieldTest, LosingTheSelectionKeepsTheTextAndLeftRightStayInTheField) {
    driver_->Click(Rect());
    Type("abc");
    driver_->Press("UI Move Right");
    EXPECT_EQ(driver_->SelectedName(), "Field");
    // Down leaves the field, unlike right. Losing the selection ends the edit and keeps "abc",
    // with an end event and no submit.
    driver_->Press("UI Move Down");
    EXPECT_EQ(driver_->SelectedName(), "Other");
    EXPECT_FALSE(field_->isFocused());
    Type("d");
    EXPECT_EQ(field_->text(), "abc");
    EXPECT_EQ(ends_, (std::vector<std::string>{"abc"}));
    EXPECT_TRUE(submits_.empty());
}

TEST_F(InputFieldTest, TheLimitCountsCodePointsAndANonInteractableFieldTakesNoEdit) {
    field_->navigation.mode = Navigation::Mode::None;
    field_->characterLimit = 3;
    // The byte \xff is not valid UTF-8 and turns into U+FFFD, the bytes EF BF BD, which counts as
    // one code point. With a and b that fills the limit of 3, so c and d are cut. The literal is
    // split because the hex escape would otherwise swallow "cd".
    field_->SetText("ab\xff"
                    "cd");
    EXPECT_EQ(field_->text(), "ab\xEF\xBF\xBD");
    driver_->Click(Rect());
    // The backspace removes the U+FFFD and frees one place: 日 fits, the other two are dropped.
    Type("\b日本語");
    EXPECT_EQ(field_->text(), "ab日");
    // Ends the running edit first, so the focus checked below could only come from the new click.
    field_->DeactivateInputField();
    field_->interactable = false;
    driver_->Click(Rect());
    EXPECT_FALSE(field_->isFocused());
    // Without an edit, a backspace deletes nothing either.
    Type("\b");
    EXPECT_EQ(field_->text(), "ab日");
}

} // namespace
} // namespace engine::ui
