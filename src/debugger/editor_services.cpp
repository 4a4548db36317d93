/*
 * Lets a user edit a formula that a cancel puts back, brings a window's frame into view, and
 * checks for or stores a table's forms. The functions do not call one another. A form lives in two
 * places, as a resource that holds its data and as an entry in its table's form list; AddTableForm
 * writes the resource first and the list after it.
 */
#include "debugger/editor_services.h"

#include <algorithm>

#include "db/files/form_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "editors/formula_editor.h"
#include "foundation/resources.h"
#include "foundation/window/windows.h"
#include "language/alerts.h"
#include "language/code/method_code.h"
#include "platform/toolbox/memory.h"
#include "shell/win32/frame_area.h"

namespace kz {
namespace {

constexpr int16_t kFormulaMode = 0;
constexpr int16_t kEngineMessages = 91;
constexpr int16_t kNoSuchForm = 114;
constexpr Rect kDefaultFrame{0, 0, 200, 200};
constexpr FourCharCode kFormLayoutPictureType = "LAYc"_code;

// Gives the handle back the bytes it had.
void Restore(Handle formula, const OwnedHandle& copy) {
    const std::span<const uint8_t> bytes = HandleBytes(copy.get());
    if (toolbox::SetHandleSize(formula, static_cast<int32_t>(bytes.size())) != kNoError) return;
    std::ranges::copy(bytes, *formula);
}

}  // namespace

bool EditFormula(int table, Handle& formula, int16_t mode) {
    const bool made = formula == nullptr;
    if (made) formula = NewHandleFrom(MethodCode().ToBlock());
    // Taken before the editor runs, since the editor may change the handle's bytes. Without a copy
    // the editor is not started, as a cancel could not be undone.
    const OwnedHandle copy(formula != nullptr ? toolbox::CopyHandle(formula) : nullptr);
    const bool confirmed =
        copy != nullptr &&
        RunFormulaEditor(IsTableNumber(table) ? &TableFields(table) : nullptr, formula, mode,
                         kFormulaMode, FormulaFiles::LoadAndSave, "TFRM"_code);
    if (confirmed) return true;
    if (made) {
        toolbox::DisposeHandle(formula);
        formula = nullptr;
    } else if (copy != nullptr) {
        Restore(formula, copy);
    }
    return false;
}

void FitWindowFrame(Rect& frame) {
    if (frame.IsEmpty()) frame = kDefaultFrame;
    const Rect content = GetFrameContentRect();
    const int titleBar = GetTitleBarHeight();
    const Rect window(frame.top - titleBar, frame.left, frame.bottom, frame.right);
    // Any overlap leaves the frame where it is, even when most of the window is out of view.
    if (!window.Intersection(content).IsEmpty()) return;
    const int top = content.top + GetDesktopMenuBarHeight() + titleBar;
    // Moving by the difference keeps the size. With content that starts at 0, 0, a menu bar of 20
    // and a title bar of 20, the frame's top lands at 40.
    frame = frame.Moved(content.left - frame.left, top - frame.top);
}

bool RequireForm(int table, PStringView formName) {
    const TableFormList* forms = IsTableNumber(table) ? TableFields(table).formList.get() : nullptr;
    const bool found = forms != nullptr && FindIncludedFormByName(formName, 0, *forms) != 0;
    if (!found) ShowAttentionAlert(GetIndStringCached(kEngineMessages, kNoSuchForm));
    return found;
}

ResultCode AddTableForm(FieldArray& table, ByteSpan form, int16_t& formId,
                        const FormListEntry& entry) {
    if (StructureResourceFile == kNoResFile) return kResFileNotOpen;
    const bool isNew = formId == 0;
    const ResourceId id = isNew ? FreeResourceId(StructureResourceFile, kFormType) : formId;
    if (const ResultCode error = WriteOwnResource(StructureResourceFile, kFormType, id, form)) {
        return error;
    }
    {
        // The deletion works on the current resource file, so the structure's file is made current
        // for just this block.
        const CurrentResFileScope current(StructureResourceFile);
        ResFileDeleteResource(kFormLayoutPictureType, id);
    }
    if (!isNew) return ResFileUpdateFile(StructureResourceFile);

    if (!table.formList) table.formList = std::make_shared<TableFormList>();
    std::vector<FormListEntry>& forms = table.formList->forms;
    forms.push_back(entry);
    // The id in the caller's entry gives way to the one the resource was stored under.
    forms.back().formId = id;
    const ResultCode error = WriteTableDefinition(table);
    if (error) {
        // Takes the entry out again, so that the list does not name a form the definition lacks.
        // The caller's formId is still 0 here, because it is set after the definition is written.
        forms.pop_back();
        return error;
    }
    formId = id;
    return kNoError;
}

}  // namespace kz
