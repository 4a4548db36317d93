// The commands that count and select objects, and find the members of groups.
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

// The positions after the set of objects.
struct MemberParameter {
    enum : int { kIndex = 3 };
};
struct SelectParameter {
    enum : int { kState = 3 };
};

constexpr ResultCode kIndexOutOfRange = 14;
// The object references that stand for sets: every object, and the selected ones.
constexpr int32_t kAllObjects = -1;
constexpr int32_t kSelectedObjects = 0;

enum class SelectState : int16_t { Deselect = 0, Select = 1, Toggle = 2 };

// The member list of the group with that id, looked for at any depth.
ResultOr<const ChartObjectList*> GroupMembers(const ChartDocument& document, int32_t id) {
    const ChartObject* found = FindObjectById(document.objectList, id, SearchGroups::Yes);
    if (found == nullptr) return Failure{kNoSuchObject};
    if (found->kind != ChartObjectKind::Group) return Failure{kWrongObjectKind};
    // Points into the document's own group and copies nothing, so the list is usable only while
    // that group exists unchanged.
    return &found->As<GroupContent>().members;
}

// Whether the object's selected flag changed.
bool ApplySelectState(ChartObject& object, SelectState state) {
    const bool selected = object.Has(ObjectFlag::Selected);
    // A state other than 1 or 2 acts as Deselect, because only those two can make the wanted flag
    // true. Toggle on a selected object wants it off.
    const bool wanted = state == SelectState::Toggle ? !selected : state == SelectState::Select;
    if (wanted == selected) return false;
    object.Set(ObjectFlag::Selected, wanted);
    return true;
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode GroupMemberNumber(CommandContext& command) {
    *command.result = kNoAnswer;
    const ChartDocument& document = command.document;
    const int32_t set = command.Argument<int32_t>(DocumentParameter::kObject);
    const int16_t index = command.Argument<int16_t>(MemberParameter::kIndex);
    // A positive number is an object's id and has to name a group, whose members are then counted
    // through. Zero and negative numbers stand for sets and are resolved below by
    // GetCommandObjects.
    if (set > 0) {
        const auto [code, members] = GroupMembers(document, set);
        if (code != kNoError) return code;
        // Indexes start at 1, so a group of three accepts 1 to 3 and index 3 reads entry 2. The
        // check also keeps the subtraction below from going under 0.
        if (index < 1 || index > members->Count()) return kIndexOutOfRange;
        *command.result = members->entries[static_cast<size_t>(index - 1)]->id;
        return kNoError;
    }
    const auto [code, list] = GetCommandObjects(document, SearchGroups::No, set);
    if (code != kNoError) return code;
    if (index < 1 || index > list.Count()) return kIndexOutOfRange;
    *command.result = list.entries[static_cast<size_t>(index - 1)]->id;
    return kNoError;
}

ResultCode SelectObjects(CommandContext& command) {
    ChartDocument& document = command.document;
    const auto [code, list] = GetCommandObjects(
        document, SearchGroups::No, command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    const auto state = static_cast<SelectState>(command.Argument<int16_t>(SelectParameter::kState));
    // Done after the lookup, so a bad reference does not interrupt the editing, and before any
    // flag changes, so that the new selection is made with no text in edit.
    if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
    bool changed = false;
    for (ChartObject* object : list.entries) {
        // Objects already in the wanted state are skipped: they are not drawn again, and if all
        // are skipped the selection is not rebuilt.
        if (!ApplySelectState(*object, state)) continue;
        changed = true;
        InvalObject(&document, *object);
    }
    // Once after the loop, when all flags have their final values.
    if (changed) RebuildSelection(document);
    return kNoError;
}

ResultCode CountObjects(CommandContext& command) {
    *command.result = kNoAnswer;
    const ChartDocument& document = command.document;
    const int32_t set = command.Argument<int32_t>(DocumentParameter::kObject);
    if (set == kAllObjects) {
        *command.result = document.objectList.Count();
    } else if (set == kSelectedObjects) {
        *command.result = SelectionMembers(document).Count();
    } else if (set > 0) {
        // Found at any depth. A group answers the number of its direct members, so one holding two
        // lines and a group of five answers 3; any other object answers 1.
        const ChartObject* found = FindObjectById(document.objectList, set, SearchGroups::Yes);
        if (found == nullptr) return kNoSuchObject;
        *command.result =
            found->kind == ChartObjectKind::Group ? found->As<GroupContent>().members.Count() : 1;
    } else {
        // Negative numbers other than -1 end here, including -2, which other commands take for the
        // defaults. The result keeps its preset kNoAnswer.
        return kBadObjectReference;
    }
    return kNoError;
}

}  // namespace kz::chart::commands
