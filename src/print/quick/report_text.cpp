// The quick report as a text file: one line for the titles, for each detail line and for each
// total row, with the columns separated by the process's export delimiters. The file holds what
// the printed report shows, hidden columns and rows aside; a hidden last column still ends its line
// with the record delimiter. The lines are gathered and the file is replaced as a whole, so a
// failure leaves any older file of that name as it was.
#include <optional>
#include <string>

#include "commands/documents/document_access.h"
#include "commands/documents/document_choosers.h"
#include "commands/documents/safe_save.h"
#include "foundation/last_error.h"
#include "language/errors.h"
#include "language/formats/number_formats.h"
#include "language/process_hooks.h"
#include "platform/toolbox/cursors.h"
#include "platform/toolbox/drawing/icons.h"
#include "platform/toolbox/resources.h"
#include "platform/win32/dialogs/file_dialogs.h"
#include "print/print_job.h"
#include "print/quick/report_outputs.h"
#include "shell/processes/process_record.h"
#include "shell/progress.h"

namespace kz {
namespace {

// 'STR#' 91: the text file could not be written.
constexpr RuntimeErrorItem kReportWriteErrorItem = 42;
constexpr FourCharCode kTextType = "TEXT"_code;
constexpr char kTotalSeparator = '\r';

// The save dialog: its prompt, its place and the items added to it, of which two edit fields hold
// the decimal codes of the delimiters.
constexpr int16_t kReportOutputTexts = 138;
constexpr int16_t kTextPromptItem = 6;
constexpr Point kSaveDialogCorner{40, 50};
constexpr int16_t kDelimiterItems = 951;
constexpr int kFieldDelimiterItem = 10;
constexpr int kRecordDelimiterItem = 12;

// The fields start with the process's export delimiters, and whatever is typed into either
// becomes them at once, so that the codes shown are the ones the file is written with.
void DelimiterDialogHook(int item, DialogPtr dialog) {
    if (item == win32::kFileDialogStarts) {
        const Delimiters delimiters = GetImportExportDelimiters();
        toolbox::SetDialogItemText(dialog, kFieldDelimiterItem, std::to_string(delimiters.field));
        toolbox::SetDialogItemText(dialog, kRecordDelimiterItem, std::to_string(delimiters.record));
        return;
    }
    if (item != kFieldDelimiterItem && item != kRecordDelimiterItem) return;
    SetImportExportDelimiters(
        {.field = PStringToLong(toolbox::GetDialogItemText(dialog, kFieldDelimiterItem)),
         .record = PStringToLong(toolbox::GetDialogItemText(dialog, kRecordDelimiterItem))});
}

class ReportTextWriter final {
public:
    explicit ReportTextWriter(QuickReportRun& run)
        : run_(run),
          definition_(run.Definition()),
          outputs_(static_cast<size_t>(run.ColumnCount())) {
        const Delimiters delimiters = GetImportExportDelimiters();
        fieldDelimiter_ = static_cast<char>(delimiters.field & 0xFF);
        recordDelimiter_ = static_cast<char>(delimiters.record & 0xFF);
    }

    const std::string& Text() const { return text_; }

    void WriteTitleLine() {
        for (int column = 0; column < run_.ColumnCount(); ++column)
            run_.SetShowsValue(column, true);
        if (definition_.IsRowHidden(kTitleRow)) return;
        for (int column = 0; column < run_.ColumnCount(); ++column) {
            if (!run_.Column(column).hidden)
                outputs_[column] = run_.Column(column).title.ToString();
        }
        WriteTextLine();
    }

    void WriteDetailLine() {
        if (definition_.IsRowHidden(kDetailRow)) return;
        for (int column = 0; column < run_.ColumnCount(); ++column) {
            const QuickReportValue value = run_.GetColumnValue(column);
            if (!run_.Column(column).hidden && run_.ShowsValue(column))
                outputs_[column] = value.text;
        }
        WriteTextLine();
    }

    // The total rows from the sort count down to `firstLevel`, all of them and the grand total for
    // 0.
    void WriteTotalLines(int16_t firstLevel) {
        for (int16_t level = run_.SortCount(); level >= firstLevel; --level) {
            if (level < run_.TotalRowCount()) {
                WriteTotalLine(static_cast<int16_t>(run_.TotalRowCount() - level));
            }
        }
    }

private:
    void WriteTotalLine(int16_t totalRow) {
        if (definition_.IsRowHidden(LayoutRowOfTotal(totalRow))) return;
        for (int column = 0; column < run_.ColumnCount(); ++column) {
            if (run_.Column(column).hidden) continue;
            const QuickReportTotalCell& cell = run_.Column(column).totals[totalRow - 1];
            if (!cell.label.empty()) {
                outputs_[column] = run_.ExpandedLabel(column, totalRow);
                continue;
            }
            const std::vector<std::string> totals = run_.TotalTexts(column, totalRow);
            std::string joined;
            for (size_t index = 0; index < totals.size(); ++index) {
                if (index > 0) joined += kTotalSeparator;
                joined += totals[index];
            }
            outputs_[column] = std::move(joined);
        }
        WriteTextLine();
    }

    void WriteTextLine() {
        const CharacterMap& map = CurrentProcess->outputMap;
        const int last = run_.ColumnCount() - 1;
        for (int column = 0; column <= last; ++column) {
            if (run_.Column(column).hidden) {
                if (column == last) text_ += recordDelimiter_;
                continue;
            }
            if (std::optional<std::string>& output = outputs_[column]) {
                for (const char byte : *output)
                    text_ += static_cast<char>(map[static_cast<uint8_t>(byte)]);
                output.reset();
            }
            text_ += column == last ? recordDelimiter_ : fieldDelimiter_;
        }
    }

    QuickReportRun& run_;
    const QuickReportDefinition& definition_;
    std::vector<std::optional<std::string>> outputs_;
    char fieldDelimiter_ = '\t';
    char recordDelimiter_ = '\r';
    std::string text_;
};

}  // namespace

bool ExportQuickReportText(QuickReportRun& run) {
    PString255 path;
    const PString255 prompt = toolbox::GetIndexedString(kReportOutputTexts, kTextPromptItem);
    ChooseSaveDocumentIn({.prompt = prompt.View(),
                          .topLeft = kSaveDialogCorner,
                          .itemsId = kDelimiterItems,
                          .hook = DelimiterDialogHook},
                         path, kTextType);
    if (path.empty()) return false;
    ErrorVariable = 0;
    if (const Cursor* watch = toolbox::GetCursor(kWatchCursor)) toolbox::SetCursor(*watch);
    if (!run.SortReportSelection()) return false;
    run.ResetReportTotals();
    PrintJob().aborted = false;
    ReportTextWriter writer(run);
    writer.WriteTitleLine();
    BeginProgressDefault({}, ProgressKind::WritingReport);
    run.WalkRecords({.totalRows = [&](int16_t level) { writer.WriteTotalLines(level); },
                     .detailLine = [&] { writer.WriteDetailLine(); }});
    EndProgress();
    run.DisposeBreakValues();
    const DefaultFolderScope folder(DocumentReply.folder);
    const ResultCode code = SaveDocumentSafely(path, AsBytes(writer.Text()));
    LastError = code;
    if (code != kNoError) {
        RaiseErrorWithText(kReportWriteErrorItem, code, path);
        return false;
    }
    return !PrintJob().aborted;
}

}  // namespace kz
