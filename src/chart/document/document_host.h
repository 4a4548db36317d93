// What chart documents need of the parts around them: the user (dialogs and alerts), the view
// (layout and titles) and the engine (files, fields, hot links, formulas). The package installs
// the host that reaches them; until it does, each answer is what is true without them: no dialog
// can be shown and no service reached (kNotAvailable, or "not found" for a search), and a notice
// goes to nobody. Every call may yield inside the host.
#pragma once

#include <string>
#include <vector>

#include "chart/document/chart_document.h"
#include "platform/byte_io.h"
#include "platform/four_char_code.h"
#include "platform/result_or.h"

namespace kz::chart {

// The answers of the question before closing, by their button numbers, and whether it may offer
// to cancel the closing.
enum class SaveChangesAnswer : int16_t { Save = 1, Cancel = 2, DontSave = 3 };
enum class CancelChoice : uint8_t { NotAllowed, Allowed };

// Which alert shows an error: the file alert, or the one for a chart read from a field.
enum class ErrorAlert : uint8_t { File, FieldValue };

// A field whose changes the document must hear of; a formula is the two pairs (-3, 0), (-2, 0).
struct FieldDependency {
    int16_t table = 0;
    int16_t field = 0;
    friend bool operator==(const FieldDependency&, const FieldDependency&) = default;
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // The put-file and get-file dialogs: the chosen path, or kCancelled.
    virtual ResultOr<std::string> AskPutFile(const std::string& prompt, FourCharCode type,
                                             const std::string& proposedName);
    virtual ResultOr<std::string> AskGetFile(FourCharCode type);
    // The "ct_SaveChanges" form dialog about the document.
    virtual SaveChangesAnswer AskSaveChanges(const ChartDocument& document, CancelChoice cancel);
    // Whether an existing file of that name may be replaced (the yes/no alert).
    virtual bool AskReplaceFile(const std::string& name);
    // Never asked to show kCancelled.
    virtual void ShowError(ResultCode code, ErrorAlert alert);

    // The document's content changed as a whole: its view, rulers and display options are laid
    // out again and it is redrawn.
    virtual void ContentReplaced(ChartDocument& document);
    // The window title follows `fileName` (an empty one is the next untitled title); a window
    // document also tells the engine.
    virtual void TitleChanged(ChartDocument& document);
    // The engine is told which fields the document follows.
    virtual void RegisterFields(ChartDocument& document,
                                const std::vector<FieldDependency>& fields);
    // Hot links. The subscriptions renewed with the engine; one publication published (table
    // -32000 with field 0: its objects changed; `label`, when given, names its source file);
    // the engine told that a link changed; the document listening to a link or not; a link
    // withdrawn. The engine's errors come back unchanged.
    virtual void Resubscribe(ChartDocument& document);
    struct Publication {
        HotLinkRecord key;
        int16_t table = 0;
        int16_t field = 0;
        int32_t value = 0;
        const std::string* label = nullptr;
        std::vector<FieldDependency> fields;     // of the published objects' linked content
        std::vector<HotLinkRecord> subscribers;  // the published objects' own subscriptions
    };
    [[nodiscard]] virtual ResultCode PublishLink(ChartDocument& document,
                                                 const Publication& publication);
    virtual void NotifyLink(const HotLinkRecord& key);
    enum class Listening : uint8_t { Stop, Start };
    virtual void ListenToLink(ChartDocument& document, const HotLinkRecord& key,
                              Listening listening);
    virtual void UnpublishLink(const HotLinkRecord& key);
    // What a link publishes now: its stamp and data; a link that is gone answers an error.
    struct LinkData {
        int32_t stamp = 0;
        ByteVector data;
    };
    virtual ResultOr<LinkData> GetLinkData(const HotLinkRecord& key);
    // The objects drawn into a picture file of type 'PICT'.
    [[nodiscard]] virtual ResultCode ExportPicture(ChartDocument& document,
                                                   const ChartObjectList& objects,
                                                   const std::string& path);
    // The engine's file service, which keeps files of its own for an area.
    virtual ResultOr<ByteVector> ReadEngineFile(const std::string& name);
    virtual bool EngineFileExists(const std::string& name);
    [[nodiscard]] virtual ResultCode WriteEngineFile(const std::string& name, ByteSpan bytes);
    // The picture field the chart is bound to, in the current record: its value, and a new one
    // stored. The question after a failed automatic save answers the mode of the next attempt,
    // or 0 to give up.
    virtual ResultOr<ByteVector> ReadFieldPicture(ChartDocument& document, int16_t table,
                                                  int16_t field);
    [[nodiscard]] virtual ResultCode StoreFieldPicture(ChartDocument& document, int16_t table,
                                                       int16_t field, ByteSpan picture);
    virtual int16_t AskAutoSaveError(ChartDocument& document, int16_t value);
    // Field references. The names of a table and a field, a field found by its names, a formula
    // compiled to the engine's tokens and back to its text, and a reference's value in the
    // current record as the reference's format shows it.
    virtual ResultOr<std::string> TableName(int16_t table);
    virtual ResultOr<std::string> FieldName(int16_t table, int16_t field);
    virtual ResultOr<FieldDependency> FindField(const std::string& table, const std::string& field);
    virtual ResultOr<std::string> CompileFormula(const std::string& text);
    virtual ResultOr<std::string> FormulaText(const std::string& tokens);
    virtual ResultOr<std::string> ReferenceValueText(const FieldReference& reference);
    // Page set-up and printing of all objects, with or without a merge selection.
    [[nodiscard]] virtual ResultCode PageSetUp(ChartDocument& document);
    enum class Merge : uint8_t { None, AskForSelection };
    [[nodiscard]] virtual ResultCode Print(ChartDocument& document, Merge merge);
};

// The host the commands use; a host that answers as if nothing were there until one is set.
DocumentHost& ChartHost();
// The package's host, or null for that default. Not owned: it must outlive every document, since
// closing one may still withdraw its hot links.
void SetChartHost(DocumentHost* host);

}  // namespace kz::chart
