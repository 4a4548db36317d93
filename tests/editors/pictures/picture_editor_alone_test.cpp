// A package hands a picture to the stand-alone picture editor through the entry point and gets
// back what the user made of it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "api/bridge/bridge_call.h"
#include "api/engine_bridge.h"
#include "api/entry_point.h"
#include "editors/pictures/window/picture_editor_alone.h"
#include "forms/dialogs/dialog_user.h"
#include "picture_canvas_samples.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/windows.h"
#include "shell/preferences.h"
#include "support/desktop_fixture.h"
#include "support/engine_fixture.h"
#include "support/program_resources.h"

namespace kz::test {
namespace {

constexpr int kGivenWidth = 24;
constexpr int kGivenHeight = 16;
// More than the digits of any size typed.
constexpr int kLongestTyped = 6;

class EditorThroughEntryPoint : public EngineTest {
protected:
    EditorThroughEntryPoint() {
        UseProgramResources();
        ApplicationResourceFile = toolbox::CurrentResourceFile();
        StartClassLibrary(EntryPointDispatcher);
    }
    ~EditorThroughEntryPoint() override {
        StopClassLibrary();
        ApplicationResourceFile = kNoResourceFile;
    }

    // Runs the editor on `picture` of `kind` as a package does and answers the block's result.
    void* EditAsPackage(void* picture, FourCharCode kind) {
        int32_t result = -1;
        RunInProcess([&] {
            BridgeCall call;
            call.PutName(Text255("Logo"));
            call->reference = Ref32<void>(picture);
            call->number4 = static_cast<int32_t>(kind);
            call.Send(KZEpRunFormController);
            EXPECT_EQ(call.Result(), 0);
            result = call->number1;
        });
        return Ref32<void>::FromValue(result).Get();
    }
};

// Once the alert in front asks, answers it with its default button (Return) or the other (Escape).
void AnswerAlert(VirtualKey key) {
    user::Then([key] { user::HitKey(key); });
}

// Types a number in place of what the front dialog's field shows.
void TypeIntoDialog(const char* variable, const std::string& text) {
    user::Then([variable, text] {
        user::Click(CentreOfDialogObject(variable));
        for (int erased = 0; erased < kLongestTyped; ++erased) user::HitKey(VirtualKey::Backspace);
        user::Type(text);
    });
}

// Once the window in front has the title, goes on with the script that `next` writes. A button's
// click is taken inside its tracking loop, before the dialog it opens is up.
void WhenInFront(std::string title, std::function<void()> next) {
    user::Then([title, next] {
        if (toolbox::FrontWindow() != nullptr &&
            toolbox::GetWindowTitle(toolbox::FrontWindow()).View() == title) {
            next();
        } else {
            WhenInFront(title, next);
        }
    });
}

// The size of the picture data in a handle, as the editor reads it again.
std::pair<int, int> SizeOf(Handle data) {
    const std::span<uint8_t> bytes = HandleBytes(data);
    PictureEditDocument document(ByteVector(bytes.begin(), bytes.end()), Acceptance::Accepted);
    return {document.GetWidth(), document.GetHeight()};
}

TEST_F(EditorThroughEntryPoint, ASizeTypedInTheSizeDialogIsThePictureHandedBack) {
    Handle given = NewHandleFrom(PictureOf(kGivenWidth, kGivenHeight));
    ClickDialogObjectWhenShown("bResize");
    WhenInFront("Picture Size", [] {
        TypeIntoDialog("sizeH", "40");
        TypeIntoDialog("sizeV", "30");
        ClickDialogObjectWhenShown("bOK");
        WhenInFront("Picture", [] {
            ClickDialogObjectWhenShown("bOK");
            AnswerAlert(VirtualKey::Return);
        });
    });
    auto* edited = static_cast<Handle>(EditAsPackage(given, kEditorPictData));
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(edited, given);
    ASSERT_TRUE(IsLiveHandle(edited));
    EXPECT_EQ(SizeOf(edited), std::make_pair(40, 30));
    EXPECT_EQ(SizeOf(given), std::make_pair(kGivenWidth, kGivenHeight));
    toolbox::DisposeHandle(edited);
    toolbox::DisposeHandle(given);
}

// Cancelled, the caller keeps its own picture; declined, there is none; a PICT handle that the
// memory manager does not know is never read, and comes back as it went.
TEST_F(EditorThroughEntryPoint, AnswersTheCallersPictureOrNoneAsTheUserLeavesIt) {
    Handle given = NewHandleFrom(PictureOf(kGivenWidth, kGivenHeight));
    ClickDialogObjectWhenShown("bCancel");
    EXPECT_EQ(EditAsPackage(given, kEditorPictData), given);

    ClickDialogObjectWhenShown("bOK");
    AnswerAlert(VirtualKey::Escape);
    EXPECT_EQ(EditAsPackage(given, kEditorPictData), nullptr);

    int unknown = 0;
    ClickDialogObjectWhenShown("bOK");
    EXPECT_EQ(EditAsPackage(&unknown, kEditorPictData), &unknown);
    EXPECT_EQ(SizeOf(given), std::make_pair(kGivenWidth, kGivenHeight));
    toolbox::DisposeHandle(given);
}

// A picture value comes back as a new value of the same picture when the user keeps it.
TEST_F(EditorThroughEntryPoint, APictureValueKeptIsANewValue) {
    const ByteVector bytes = PictureOf(kGivenWidth, kGivenHeight);
    PictureValue given(bytes.data(), static_cast<int32_t>(bytes.size()));
    ClickDialogObjectWhenShown("bOK");
    AnswerAlert(VirtualKey::Return);
    std::unique_ptr<PictureValue> edited(
        static_cast<PictureValue*>(EditAsPackage(&given, kEditorPictureValue)));
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(edited.get(), &given);
    EXPECT_EQ(SizeOf(edited->GetHandle()), std::make_pair(kGivenWidth, kGivenHeight));
}

}  // namespace
}  // namespace kz::test
