// The tip of the day: a small dialog on the form "TipOfTheDay" that shows one tip of a tips file, a
// picture and a styled text, chosen at random. The user can step to another tip, go back through
// those seen, and say whether the tips show at start-up.
//
// A tips file is a resource file whose 'TIPS' 128 lists the tips, in the machine's byte order:
//
//   i16 n, then n times: i16 'PICT' id, i16 styled text id ('TEXT' with its 'styl')
//
// The choice to show tips at start-up is 'STIP' 128 of the preference file, one byte; a missing
// value counts as 1, show them.
#include <optional>
#include <string>
#include <vector>

#include "api/bridge/controller/form_controller.h"
#include "api/engine_bridge.h"
#include "editors/tips.h"
#include "forms/dialogs/form_dialogs.h"
#include "foundation/classlib/resource_files/toolbox_resource_file.h"
#include "foundation/resources.h"
#include "platform/byte_io.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"
#include "shell/preferences.h"
#include "shell/processes/process_creation.h"
#include "shell/processes/process_record.h"
#include "ui/classlib/scroll/scroll_view_pane.h"
#include "ui/classlib/text/styled_text_pane.h"
#include "ui/classlib/toolbars/floating_palette.h"

namespace kz {
namespace {

constexpr const char* kTipForm = "TipOfTheDay";
constexpr const char* kPicture = "vPict";
constexpr const char* kTextArea = "vText";
constexpr const char* kPreviousButton = "bPrevious";
constexpr const char* kNextButton = "bNext";
constexpr const char* kShowCheckBox = "chkShow";

constexpr FourCharCode kTipListType = "TIPS"_code;
constexpr int16_t kTipListId = 128;
constexpr FourCharCode kShowTipsType = "STIP"_code;
constexpr int16_t kShowTipsId = 128;
constexpr FourCharCode kStyledTextType = "styl"_code;

constexpr int16_t kTipTexts = 6990;
constexpr int16_t kTipsProcessItem = 1;
constexpr int kStartWithoutWaiting = -1;

struct Tip {
    int16_t picture = 0;
    int16_t text = 0;
};

// Empty when the file has no list, or one cut short.
std::vector<Tip> ReadTipList(ResourceFile& file) {
    std::vector<Tip> tips;
    const ResourceHandle list = file.GetResource(kTipListType, kTipListId, nullptr);
    if (list == nullptr) return tips;
    ByteReader reader(HandleBytes(list), kNativeOrder);
    const int count = reader.I16();
    for (int index = 0; index < count; ++index) {
        const Tip tip{reader.I16(), reader.I16()};
        if (!reader.Ok()) break;
        tips.push_back(tip);
    }
    file.ReleaseResource(list);
    return tips;
}

bool ShowsTipsAtStartUp() {
    uint8_t show = 1;
    if (GetPreferenceData(kShowTipsType, kShowTipsId, {&show, 1},
                          PreferenceStore::PreferenceFile) != kNoError) {
        return true;
    }
    return show != 0;
}

// A tip from 1 to `count`, each as likely; the random number runs from -32768 to 32767.
int RandomTip(int count) {
    constexpr int kRandomRange = 65536;
    constexpr int kRandomOffset = 32768;
    return 1 + (toolbox::Random() + kRandomOffset) * count / kRandomRange;
}

class TipOfTheDayDialog final : public FormController {
public:
    explicit TipOfTheDayDialog(ResourceFile& file)
        : FormController(nullptr, kTipForm), file_(file) {}

    FloatingPalette* CreateAreaPane(const String& area, PaletteAreaEvent& record) override {
        if (!area.EqualsCString(kTextArea)) return nullptr;
        auto* palette = new FloatingPalette(this, area, &record);
        palette->SetActive(true);
        auto* scroller = new ScrollViewPane(palette, ScrollBars::Vertical, SplitBoxes::None);
        palette->SetContent(scroller);
        text_ = new StyledTextPane(scroller, StyledTextFlags{});
        scroller->SetContent(text_);
        if (shown_ != 0) LoadTipText();
        return palette;
    }

    // The dialog opens only on a file that lists tips.
    bool OnLoad() override {
        SetAreaProcedure(kTextArea, nullptr);
        tips_ = ReadTipList(file_);
        return !tips_.empty();
    }

    bool OnLoadDone() override {
        SetLong(kShowCheckBox, ShowsTipsAtStartUp() ? 1 : 0);
        ShowTip(RandomTip(static_cast<int>(tips_.size())));
        EnableObject(kPreviousButton, Availability::Disabled);
        return true;
    }

    void OnObjectChanged(const String& object, int16_t /*page*/) override {
        if (object.EqualsCString(kNextButton)) {
            history_.push_back(shown_);
            ShowTip(RandomTip(static_cast<int>(tips_.size())));
            EnableObject(kPreviousButton, Availability::Enabled);
        } else if (object.EqualsCString(kPreviousButton)) {
            if (history_.empty()) return;
            ShowTip(history_.back());
            history_.pop_back();
            EnableObject(kPreviousButton, AvailableIf(!history_.empty()));
        } else if (object.EqualsCString(kShowCheckBox)) {
            // A choice the preferences file refuses would be lost at the next start-up, so the
            // box goes back to what that start-up will do.
            const uint8_t show = GetLong(kShowCheckBox) != 0 ? 1 : 0;
            if (SetPreferenceData(kShowTipsType, kShowTipsId, {&show, 1},
                                  PreferenceStore::PreferenceFile) != kNoError) {
                SetLong(kShowCheckBox, ShowsTipsAtStartUp() ? 1 : 0);
            }
        }
    }

    int ShownTip() const { return shown_; }

private:
    void ShowTip(int tip) {
        shown_ = tip;
        SetPictureVariable(kPicture, &file_, tips_[static_cast<size_t>(tip - 1)].picture);
        LoadTipText();
    }

    void LoadTipText() {
        if (text_ == nullptr) return;
        text_->LoadText(file_, kStyledTextType, tips_[static_cast<size_t>(shown_ - 1)].text,
                        nullptr);
    }

    ResourceFile& file_;
    std::vector<Tip> tips_;
    // The tips shown before, the last on top.
    std::vector<int> history_;
    StyledTextPane* text_ = nullptr;
    int shown_ = 0;
};

void RunTipOfTheDay(const std::string& path) {
    const ResourceFileRef opened =
        path.empty() ? kNoResourceFile : toolbox::OpenResourceFile(PString255(path));
    if (!path.empty() && opened == kNoResourceFile) return;
    {
        ToolboxResourceFile file(opened != kNoResourceFile ? opened : ApplicationResourceFile);
        TipOfTheDayDialog dialog(file);
        static_cast<void>(dialog.DoModal(0));
    }
    if (opened != kNoResourceFile) toolbox::CloseResourceFile(opened);
}

bool TipOfTheDayIsShown() {
    const PString31 name(GetIndStringCached(kTipTexts, kTipsProcessItem));
    for (ProcessNumber number = 1; number <= ProcessCount; ++number) {
        const ProcessRecord* process = FindLiveProcess(number);
        if (process != nullptr && process->name == name) return true;
    }
    return false;
}

}  // namespace

void ShowTipOfTheDay(std::string_view path, bool byUser) {
    if (TheBridge == nullptr) return;
    if (!byUser) {
        if (ShowsTipsAtStartUp() && DialogCanBeAnswered()) RunTipOfTheDay(std::string(path));
        return;
    }
    // Asked for from the Help menu, which the frame's window procedure serves: the dialog runs in
    // a process of its own, once.
    if (TipOfTheDayIsShown()) return;
    static_cast<void>(NewProcess([file = std::string(path)] { RunTipOfTheDay(file); },
                                 kStartWithoutWaiting, kDefaultStackSize,
                                 GetIndStringCached(kTipTexts, kTipsProcessItem)));
}

}  // namespace kz
