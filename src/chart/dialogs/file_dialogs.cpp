/*
 * Runs three modal forms through a ChartDialog local to the call, and turns what the user did into
 * a plain answer. A form that fails to open ends the call early with the answer for that case.
 * Fields set before opening feed the form, while button availability and radio choices are set
 * after it. The merge form reacts to events as they come: a picked list entry becomes a table
 * number, and buttons and record count are refreshed from it. The other two read their answer once
 * the run is over.
 */
#include "chart/dialogs/file_dialogs.h"

#include <string>

#include "chart/dialogs/chart_dialog.h"
#include "chart/document/documents.h"
#include "chart/engine/engine_dialogs.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// The texts of the questions ('STR#' 14512).
constexpr int kSaveChangesText = 12;
constexpr int kRecordCountText = 13;
// Where the quote around a document's name sits among the package's characters.
constexpr size_t kQuoteChar = 4;

std::string DialogText(int item) {
    return std::string(toolbox::GetIndexedString(kDialogTexts, item).View());
}

// The quote character comes from the current globals. A plain double quote stands in when there
// are no globals or the character is 0, so the name is quoted either way.
std::string Quoted(const std::string& name) {
    const ChartGlobals* globals = CurrentGlobals();
    const char quote = globals != nullptr ? static_cast<char>(globals->localChars[kQuoteChar]) : 0;
    if (quote == 0) return "\"" + name + "\"";
    return quote + name + quote;
}

// Only the first "^0" is replaced by the count. A text without the mark is returned unchanged.
std::string RecordCountText(int32_t count) {
    std::string text = DialogText(kRecordCountText);
    const size_t at = text.find("^0");
    if (at != std::string::npos) text.replace(at, 2, std::to_string(count));
    return text;
}

// A failed engine call counts as 0 records, which also keeps the sort button disabled.
int32_t RecordsOf(int16_t table) {
    int32_t count = 0;
    if (table < 1 || ChartEpRecordsInSelection(table, count) != kNoError) return 0;
    return count;
}

// The list shows the tables the user may see, by name: hidden ones are left out, so an entry is
// found by its name.
int16_t TableNamed(const std::string& name) {
    int16_t count = 0;
    if (name.empty() || ChartEpCountTables(count) != kNoError) return 0;
    for (int16_t table = 1; table <= count; ++table) {
        uint8_t shown = 0;
        std::string own;
        // A table whose name cannot be read is skipped, and the lowest number wins if two names
        // match. The shown flag is not consulted.
        if (ChartEpGetTableName(table, shown, &own) == kNoError && own == name) return table;
    }
    return 0;
}

// Inverse of TableNamed: with table 2 hidden, table 3 is found at entry 2. The table must be at
// least 1, because an entry whose name matches no table yields 0 and would match a 0 passed in.
int32_t EntryOfTable(const ChartDialog& dialog, int16_t table) {
    const int32_t entries = ChartEpDialogArraySize(dialog.Number(), "vList");
    for (int32_t entry = 1; entry <= entries; ++entry) {
        if (TableNamed(dialog.GetListText("vList", entry)) == table) return entry;
    }
    return 0;
}

// After every step of the merge dialog: its buttons and message follow the chosen table.
void ShowMergeChoice(ChartDialog& dialog, int16_t table) {
    const int32_t count = RecordsOf(table);
    dialog.Change([&] {
        dialog.SetAvailability("vOK", AvailableIf(table >= 1));
        dialog.SetAvailability("vSearch", AvailableIf(table >= 1));
        // Searching stays possible on an empty selection, since it can bring records in; sorting
        // needs at least one.
        dialog.SetAvailability("vSort", AvailableIf(count > 0));
        dialog.SetText("vMessage", RecordCountText(count));
    });
}

struct KeepChoice {
    const char* name;
    int16_t bit;
};
// The order matters: the first button found on decides the answer. The names must stay the same as
// those AutoSaveErrorDialog preselects by.
constexpr KeepChoice kKeepChoices[] = {
    {"vPict", kKeepPicture}, {"vData", kKeepData}, {"vFile", kKeepInFile}};

}  // namespace

std::optional<SaveChangesAnswer> SaveChangesDialog(const ChartDocument& document,
                                                   CancelChoice cancel) {
    ChartDialog dialog;
    dialog.SetText("vMessage",
                   DialogText(kSaveChangesText) + " " + Quoted(document.fileName) + "?");
    if (!dialog.Open("ct_SaveChanges", DialogTitle::None)) return std::nullopt;
    if (cancel == CancelChoice::NotAllowed)
        dialog.SetAvailability("vCancel", Availability::Disabled);
    // Saving and discarding both end the run as accepted, so the last object reported tells them
    // apart. Anything but "vDiscard" means save.
    std::string acted;
    const bool accepted = dialog.Run([&](std::string_view object) { acted = object; });
    if (!accepted) {
        // A dialog that could not be cancelled keeps the work when it is closed all the same.
        return cancel == CancelChoice::Allowed ? SaveChangesAnswer::Cancel
                                               : SaveChangesAnswer::Save;
    }
    return ChartEpNamesEqual(acted, "vDiscard") ? SaveChangesAnswer::DontSave
                                                : SaveChangesAnswer::Save;
}

bool MergeSelectionDialog(ChartDocument&, int16_t& table) {
    ChartDialog dialog;
    ChartEpDialogFillArrayWithTables(dialog.Number(), "vList", 0, StructureKind::Virtual);
    // The list must already be filled here, as EntryOfTable searches its entries.
    dialog.SetLong("vList", table >= 1 ? EntryOfTable(dialog, table) : 0);
    dialog.SetText("vMessage", RecordCountText(0));
    if (!dialog.Open("ct_MergeSelection", DialogTitle::MergeSelection)) return false;
    for (const char* button : {"vOK", "vSearch", "vSort"})
        dialog.SetAvailability(button, Availability::Disabled);
    // Choices are collected in a copy, so cancelling leaves the caller's table number alone.
    int16_t chosen = table;
    const bool accepted = dialog.Run([&](std::string_view object) {
        if (ChartEpNamesEqual(object, "vList")) {
            const int32_t entry = dialog.GetLong("vList");
            // With no entry selected the choice falls back to 0, which disables the buttons and
            // shows a count of 0.
            chosen = entry >= 1 ? TableNamed(dialog.GetListText("vList", entry)) : 0;
        } else if (chosen >= 1 && ChartEpNamesEqual(object, "vSort")) {
            DiscardResult(ChartEpOrderByNoCriteria(chosen), "the count shows what came of it");
        } else if (chosen >= 1 && ChartEpNamesEqual(object, "vSearch")) {
            DiscardResult(ChartEpQueryNoCriteria(chosen), "the count shows what came of it");
        }
        ShowMergeChoice(dialog, chosen);
    });
    if (accepted) table = chosen;
    return accepted;
}

int16_t AutoSaveErrorDialog(ChartDocument&, int16_t disabled) {
    ChartDialog dialog;
    // Picks the first way still open, in the order picture, data, file: disabled 0 gives "vPict",
    // 1 gives "vData", and 3 (picture and data tried) gives "vFile".
    const char* preselected = (disabled & kKeepPicture) == 0 ? "vPict"
                              : (disabled & kKeepData) != 0  ? "vFile"
                                                             : "vData";
    if (!dialog.Open("ct_AutoSaveError", DialogTitle::None)) return 0;
    // The form turns its first radio button on as it opens: the choice is made once it is open.
    dialog.Change([&] {
        for (const KeepChoice& choice : kKeepChoices) {
            dialog.SetLong(choice.name, std::string_view(choice.name) == preselected ? 1 : 0);
            dialog.SetAvailability(choice.name, AvailableIf((disabled & choice.bit) == 0));
        }
    });
    if (!dialog.Run()) return 0;
    for (const KeepChoice& choice : kKeepChoices) {
        if (dialog.GetLong(choice.name) != 0) return choice.bit;
    }
    return 0;
}

}  // namespace kz::chart
