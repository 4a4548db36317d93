// The program with the labels editor on a display, for a test to work it as a user: the editor
// opens on a new label document for the customers of a small application; once it is accepted the
// document is saved, loaded back, and its labels are printed to a PDF file.
//
// It tells what happens on standard output, points in global coordinates:
//   item NAME H V          a place of the editor: the top left of the design area, of the
//                          field list, of the page preview and of its tabs, the centre of a
//                          button or an entry
//   editor Labels_Editor   the editor's window is in front
//   file dialog N          the Nth open or save dialog is in front and takes the input from now on
//   label TOP LEFT         the label's corner in the design area, at each drawing that moved it
//   accepted N             1 when the editor was accepted
//   margins T L B R        the document's margins then
//   form NUMBER NAME       the form printed in each label, -1 for none
//   element KIND T L B R TEXT   each element of the document, as it was saved and loaded back
//   look P C F B W         and its look: pen colour, text colour, frame and fill background,
//                          pen width
//   text S F J FORMAT      and its text's: style bits, size, justification, display format
//   sheet A D MODE         the labels across and down, and the size mode
//   start N                the label printed first
//   pdf PATH               the labels, printed
//   printed OK
// It ends with 0.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "db/files/structure.h"
#include "forms/dialogs/form_dialogs.h"
#include "forms/runtime/windows/form_window.h"
#include "language/runtime/methods.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/dialogs.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/traps.h"
#include "platform/toolbox/windows.h"
#include "print/labels/label_editor.h"
#include "print/labels/label_file.h"
#include "shell/processes/process_record.h"
#include "shell/processes/scheduler.h"
#include "shell/startup/program.h"
#include "shell/startup/user_process.h"

namespace kz {
namespace {

namespace fs = std::filesystem;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

std::string Place(Point global) {
    return std::to_string(global.h) + " " + std::to_string(global.v);
}

fs::path Folder() {
    const char* home = std::getenv("KZ_HOME");
    return fs::path(home != nullptr ? home : fs::temp_directory_path().c_str()) /
           ("labels_trial_" + std::to_string(getpid()));
}

decltype(&toolbox::WaitNextEvent) Wrapped = nullptr;
std::map<std::string, std::string> Shown;
bool Announced = false;
Rect LastLabel;

void AnnounceEditor(DialogContext& dialog) {
    WindowRecord* window = dialog.formWindow->window;
    const ScopedPort port(window);
    const auto tell = [&](const std::string& item, const Rect& rect, bool centre) {
        const std::string place =
            Place(toolbox::LocalToGlobal(centre ? rect.Center() : rect.TopLeft()));
        if (Shown[item] == place) return;
        Shown[item] = place;
        Say("item " + item + " " + place);
    };
    tell("area", GetDialogVariableObjectRect(dialog, "ext_EtikArea"), false);
    tell("fields", GetDialogVariableObjectRect(dialog, "hl_FilesFields"), false);
    tell("preview", GetDialogVariableObjectRect(dialog, "ext_LabelArea1"), false);
    tell("tabs", GetDialogVariableObjectRect(dialog, "tab_Label_Pages"), false);
    for (const char* object :
         {"b_AddField",        "b_CopyText",        "v_Static_Text",  "b_LabelsPrint",
          "bg_Tool",           "v_Lab_Accross",     "b_PageSetup",    "dd_LayoutLab",
          "pp_PicPop_ForeCol", "pp_PicPop_BackCol", "pp_PicPop_Fill", "pp_PicPop_Frame",
          "pp_PicPop_Thick",   "b_DefaultLook",     "b_Accross_Up",   "b_Down_Down",
          "jrb_PageSize",      "dd_FontJust",       "dd_FormatStr",   "chk_Bold",
          "chk_Underline",     "b_LabelsSave",      "b_LabelsLoad",   "dd_StandardCode"}) {
        tell(object, GetDialogVariableObjectRect(dialog, object), true);
    }
    if (const LabelDocument* document = CurrentLabelDocument();
        document != nullptr && document->labelRect != LastLabel && !document->labelRect.IsEmpty()) {
        LastLabel = document->labelRect;
        Say("label " + Place(toolbox::LocalToGlobal(LastLabel.TopLeft())));
    }
    if (!Announced) Say("editor Labels_Editor");
    Announced = true;
}

bool WatchForEditor(EventMask mask, EventRecord& event, uint32_t sleepTicks) {
    const bool got = Wrapped(mask, event, sleepTicks);
    if (DialogContext* dialog = DialogOfWindow(toolbox::FrontWindow())) {
        if (dialog->dialogName.View() == "Labels_Editor") AnnounceEditor(*dialog);
    }
    return got;
}

// The file dialogs run a loop of their own, which hears nothing of the patched event calls; the
// dialog of the layer's own comes to the front just before that loop starts.
decltype(&toolbox::SelectWindow) WrappedSelect = nullptr;
int FileDialogs = 0;

void WatchForFileDialog(WindowPtr window) {
    WrappedSelect(window);
    if (toolbox::DialogFromWindow(window) != nullptr && DialogOfWindow(window) == nullptr)
        Say("file dialog " + std::to_string(++FileDialogs));
}

void TellElements(const LabelDocument& document) {
    for (int index = 1; index <= document.ElementCount(); ++index) {
        const LabelElement& element = document.elements[static_cast<size_t>(index)];
        const Rect& r = element.rect.Moved(-document.labelRect.left, -document.labelRect.top);
        std::string text = element.text;
        for (char& c : text) {
            if (c == '\r') c = '/';
        }
        Say("element " + std::to_string(static_cast<int>(element.kind)) + " " +
            std::to_string(r.top) + " " + std::to_string(r.left) + " " + std::to_string(r.bottom) +
            " " + std::to_string(r.right) + " " + text);
        Say("look " + std::to_string(element.penColour) + " " + std::to_string(element.colour) +
            " " + std::to_string(element.frameBackground) + " " +
            std::to_string(element.fillBackground) + " " + std::to_string(element.penWidth));
        Say("text " + std::to_string(element.style) + " " + std::to_string(element.fontSize) + " " +
            std::to_string(element.justification) + " " + element.format);
    }
}

void UserBody() {
    OpenStartupStructure();
    CurrentProcess->startupPending = false;
    if (!RunProjectMethodByName("Fill")) ExitProgram(4);
    Wrapped = WaitNextEventTrap.Installed();
    WrappedSelect = SelectWindowTrap.Installed();
    const bool accepted = [&] {
        const ScopedTrapPatch watch(WaitNextEventTrap, WatchForEditor);
        const ScopedTrapPatch watchDialogs(SelectWindowTrap, WatchForFileDialog);
        return RunLabelsEditor(1);
    }();
    Say("accepted " + std::to_string(accepted ? 1 : 0));
    const LabelDocument& designed = *CurrentLabelDocument();
    Say("margins " + std::to_string(designed.topMargin) + " " +
        std::to_string(designed.leftMargin) + " " + std::to_string(designed.bottomMargin) + " " +
        std::to_string(designed.rightMargin));
    Say("form " + std::to_string(designed.layoutForm) + " " + designed.layoutFormName);
    Say("sheet " + std::to_string(designed.labelsAcross) + " " +
        std::to_string(designed.labelsDown) + " " +
        std::to_string(static_cast<int>(designed.sizeMode)));
    Say("start " + std::to_string(designed.startLabel));

    const fs::path file = Folder() / "customers.lbl";
    const ByteVector bytes = EncodeLabelDocument(*CurrentLabelDocument());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::ssize(bytes));
    const ResultOr<LabelDocument> loaded = DecodeLabelDocument(bytes);
    if (!loaded.Ok()) ExitProgram(5);
    TellElements(loaded.value);

    const fs::path pdf = Folder() / "labels.pdf";
    toolbox::SetPrintDestination(pdf.string());
    SetProcessVariableValue("vPath", OwnedValue::OfText("C:" + file.string()));
    if (!RunProjectMethodByName("PrintDesigned")) ExitProgram(6);
    toolbox::SetPrintDestination({});
    Say("pdf " + pdf.string());
    Say("printed " + std::to_string(GetValueCellLong(GetProcessVariableValue("vDone"))));
    ExitProgram(0);
}

}  // namespace
}  // namespace kz

// As the other trials: what the host's libraries keep at exit is not this driver's business.
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}

// Each run opens a copy of its own, so that runs side by side do not share a data file.
int main() {
    const kz::fs::path folder = kz::Folder();
    const kz::fs::path built(KZ_LABELS_TRIAL_STRUCTURE);
    std::error_code failed;
    kz::fs::create_directories(folder, failed);
    for (const char* extension : {".KZB", ".KZD"}) {
        const kz::fs::path file = kz::fs::path(built).replace_extension(extension);
        if (!kz::fs::exists(file)) continue;
        kz::fs::copy_file(file, folder / file.filename(), kz::fs::copy_options::overwrite_existing,
                          failed);
        if (failed) return 6;
    }
    std::string program = "labels_trial";
    std::string structure = (folder / built.filename()).string();
    char* arguments[] = {program.data(), structure.data()};
    return kz::RunProgram(arguments, kz::UserBody);
}
