// What the two editors share: the controls bound to the session, the delimiter choosers, the
// lists of tables and fields, and the column strip's mouse.
#include <algorithm>

#include "db/files/structure.h"
#include "db/files/virtual_structure.h"
#include "foundation/resources.h"
#include "impexp/editors/chooser_texts.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/byte_io.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources.h"

namespace kz {
namespace {

constexpr int16_t kFormatNames = 431;
constexpr int16_t kNotations = 434;
constexpr int16_t kPlatforms = 438;
constexpr int16_t kColumnSources = 433;
constexpr int16_t kSyntaxTexts = 104;
constexpr int16_t kListSeparatorItem = 19;
constexpr int16_t kTransferAlerts = 441;
constexpr int16_t kSettingsNotSavedItem = 2;
constexpr FourCharCode kPresetType = "dLST"_code;
// Each preset has a field of this fixed size for its characters, however few of them it uses.
constexpr size_t kGroupBytes = 4;
constexpr int16_t kPageTitleLength = 31;
constexpr int16_t kFieldNameLength = 31;

struct Preset {
    std::string name;
    std::string characters;
};

// The presets of a chooser: a count byte, then for each a length-prefixed name and four bytes of
// characters ended by zeros. A damaged resource gives the presets before the damage.
std::vector<Preset> ReadPresets(int16_t id) {
    std::vector<Preset> presets;
    // The handle belongs to the resource file and isn't disposed of here. The presets are read
    // again at each use, so no copy of them has to be kept.
    Handle resource = toolbox::GetResource(kPresetType, id);
    if (resource == nullptr) return presets;
    const std::span<uint8_t> stored = HandleBytes(resource);
    ByteReader reader(ByteSpan(stored.data(), stored.size()));
    const uint8_t count = reader.U8();
    for (uint8_t index = 0; index < count; ++index) {
        const uint8_t length = reader.U8();
        const ByteSpan name = reader.Bytes(length);
        const ByteSpan group = reader.Bytes(kGroupBytes);
        // One check covers all three reads, so a preset cut off in the middle is dropped whole.
        if (!reader.Ok()) break;
        std::string characters(group.begin(), group.end());
        // Cuts the group at its first zero: 13, 10, 0, 0 gives two characters, while a group
        // without a zero keeps all four.
        characters.resize(characters.find('\0') == std::string::npos ? characters.size()
                                                                     : characters.find('\0'));
        presets.push_back({std::string(name.begin(), name.end()), std::move(characters)});
    }
    return presets;
}

// The choosers reach their characters through functions like this one, because a single pointer to
// a member of the session couldn't reach the two fields that lie inside its delimiters. The
// reference leads into the session itself, so assigning to it changes the settings.
std::string& FieldDelimiter(ImportExportSession& session) {
    return session.delimiters.field;
}
std::string& RecordDelimiter(ImportExportSession& session) {
    return session.delimiters.record;
}
std::string& EndOfFile(ImportExportSession& session) {
    return session.endOfFileText;
}
std::string& AlphaPad(ImportExportSession& session) {
    return session.alphaPad;
}
std::string& NumberPad(ImportExportSession& session) {
    return session.numberPad;
}
std::string& DatePad(ImportExportSession& session) {
    return session.datePad;
}

}  // namespace

// The session keeps its texts as bytes in the Mac encoding, while the form's objects take strings.
// MacBytes is the way back, and the two must use the same encoding.
Text255 MacText(std::string_view text) {
    Text255 result;
    result.SetBytes(text.data(), 0, static_cast<int32_t>(text.size()), TextEncoding::Mac);
    return result;
}

std::string MacBytes(const String& text) {
    return text.ToBytes(TextEncoding::Mac);
}

// One of the six choosers: a pop-up of presets beside an entry of the characters.
struct ImportExportDialog::Chooser {
    const char* popUp;
    const char* entry;
    // The id of the resource that ReadPresets reads.
    int16_t presets;
    // The limit of characters handed to ParseDelimiterText for a typed entry.
    size_t most;
    std::string& (*group)(ImportExportSession&);
    // A change splits an import's file anew.
    bool splitsFile;
};

const std::vector<ImportExportDialog::Chooser>& ImportExportDialog::Choosers() {
    // These ids belong to resources of the type kPresetType. Some equal the ids of string lists
    // above, such as 431 and 433, but a resource is found by its type and id together, so they
    // don't collide.
    static const std::vector<Chooser> choosers = {
        {"a_EndField", "v_EndField", 431, 3, FieldDelimiter, true},
        {"a_EndRec", "v_EndRec", 432, 3, RecordDelimiter, true},
        {"a_EndFile", "v_EndFile", 433, 2, EndOfFile, false},
        {"a_PadAlpha", "v_PadAlpha", 434, 1, AlphaPad, true},
        {"a_PadNum", "v_PadNum", 435, 1, NumberPad, true},
        {"a_PadDate", "v_PadDate", 436, 1, DatePad, true},
    };
    return choosers;
}

ImportExportDialog::ImportExportDialog(ImportExportSession& session, TransferDirection direction,
                                       const char* form, const char* title)
    : FormController(nullptr, form),
      transfer_(session),
      direction_(direction),
      strip_(session, direction),
      stripName_(form) {
    SetTitle(Text255(title));
    InitHierList(&pageList_, PresetSelection::Yes, kPageTitleLength);
    InitHierList(&fieldList_, PresetSelection::Yes, kFieldNameLength);
    // Needed before any delimiter is shown or parsed, as both directions of the conversion take
    // it.
    separator_ = GetIndStringCached(kSyntaxTexts, kListSeparatorItem).ToString();
}

// Only fills the lists here. Their chosen rows and the other values follow in OnLoadDone, once the
// objects can be set.
bool ImportExportDialog::OnLoad() {
    SetAreaProcedure(stripName_, nullptr);
    FillFormats();
    FillArrayFromResource("a_Platform", "STR#"_code, kPlatforms);
    FillArrayFromResource("a_FormDel", "STR#"_code, kNotations);
    FillArrayFromResource("a_FormPad", "STR#"_code, kNotations);
    FillArrayFromResource("t_Mode", "STR#"_code, kColumnSources);
    for (const Chooser& chooser : Choosers()) FillDelimiterPresets(chooser);
    FillFormatPopUps();
    FillTableList();
    return true;
}

// Keeps tableRows_ in step with the pop-up: row n shows the table in tableRows_[n - 1]. The
// titles, where there are some, decide which tables appear, in what order and under what names;
// otherwise the tables come in the order of their numbers.
void ImportExportDialog::FillTableList() {
    tableRows_.clear();
    std::vector<Text255> names;
    const std::span<const TableTitle> titles = TableTitles();
    // A table number and its name are added together or not at all, which is what keeps the two
    // lists in step.
    const auto offer = [&](TableNumber table, PStringView name) {
        if (!IsTableNumber(table) || TableRowOf(table).invisible) return;
        tableRows_.push_back(table);
        names.push_back(MacText(name));
    };
    if (!titles.empty()) {
        for (const TableTitle& title : titles) {
            // Checked here as well as in offer, because TableName is called for the argument
            // before offer can turn the number down.
            if (!IsTableNumber(title.table)) continue;
            offer(title.table, title.title.empty() ? TableName(title.table) : title.title.View());
        }
    } else {
        for (TableNumber table = 1; table <= TableCount(); ++table) offer(table, TableName(table));
    }
    // The pointers are taken only when names is complete: a vector that grows moves its elements,
    // and earlier pointers would then lead nowhere.
    std::vector<const String*> texts;
    for (const Text255& name : names) texts.push_back(&name);
    SetStringArrayFromList("a_Table", texts);
}

// Rows count from 1; 0 means no table.
TableNumber ImportExportDialog::TableAtRow(int32_t row) const {
    if (row < 1 || static_cast<size_t>(row) > tableRows_.size()) return 0;
    return tableRows_[static_cast<size_t>(row) - 1];
}

// Gives 0 only when no table is offered, and row 1 for a table that isn't in the list. With tables
// 2, 5 and 7, table 5 is row 2 and table 9 gives row 1.
int32_t ImportExportDialog::RowOfTable(TableNumber table) const {
    if (tableRows_.empty()) return 0;
    const auto found = std::ranges::find(tableRows_, table);
    return found == tableRows_.end() ? 1 : static_cast<int32_t>(found - tableRows_.begin()) + 1;
}

// The objects are shown, enabled and set once the window holds them.
bool ImportExportDialog::OnLoadDone() {
    LoadControls();
    RefreshStrip();
    return true;
}

// Runs on opening and again after settings are loaded, so it has to set every control for both of
// its states and can't rely on what the form showed before.
void ImportExportDialog::LoadControls() {
    SuspendRedraw();
    ShowAdvancedPages();
    ShowFormatControls();
    SetLong("a_Platform", static_cast<int32_t>(transfer_.platform));
    SetLong("a_FormDel", static_cast<int32_t>(transfer_.delimiterNotation));
    SetLong("a_FormPad", static_cast<int32_t>(transfer_.delimiterNotation));
    ShowAllDelimiters();
    SetLong("ck_ColumnTitle", transfer_.columnTitles ? 1 : 0);
    SetLong("v_FirstLine", transfer_.firstLine);
    SetLong("ck_LineNumber", transfer_.lineNumbers ? 1 : 0);
    SetLong("ck_Title", transfer_.writeTitle ? 1 : 0);
    // With the title switched off the entry is shown empty, but titleText keeps its words in the
    // session.
    SetString("v_Title", MacText(transfer_.writeTitle ? transfer_.titleText : std::string()));
    EnableObject("v_Title", AvailableIf(transfer_.writeTitle));
    SetLong("r_All", transfer_.allRecords ? 1 : 0);
    SetLong("r_Select", transfer_.allRecords ? 0 : 1);
    const auto mode = static_cast<int16_t>(transfer_.importMode);
    SetLong("rb_Create", mode == 0 ? 1 : 0);
    SetLong("rb_Replace", mode == 1 ? 1 : 0);
    SetLong("rb_Update", mode == 2 ? 1 : 0);
    // A table that is not offered gives way to the first one that is.
    const int32_t tableRow = RowOfTable(transfer_.tableNumber);
    SetLong("a_Table", tableRow);
    // Must come before FillFieldList, which lists the fields of the session's table.
    if (tableRow > 0) transfer_.tableNumber = TableAtRow(tableRow);
    FillFieldList();
    FillFormList();
    ShowMode();
    ShowFileName();
    RebuildColumns();
    LoadDirectionControls();
    ShowSelectedFormats();
    UpdateOkButton();
}

void ImportExportDialog::ShowFormatControls() {
    const bool text = transfer_.formatKind == FormatKind::FormatTextDelimited ||
                      transfer_.formatKind == FormatKind::FormatTextFixed;
    // An import chooses between the two layouts of text; a file of another format is what it is.
    const bool chosen = direction_ == TransferDirection::Export || text;
    ShowByName("a_Format", chosen);
    ShowByName("v_Format", !chosen);
    if (chosen) {
        // Kinds count from 0, rows of the pop-up and items of the string list from 1.
        SetLong("a_Format", static_cast<int32_t>(transfer_.formatKind) + 1);
    } else {
        SetString(
            "v_Format",
            MacText(GetIndStringCached(kFormatNames, static_cast<int16_t>(transfer_.formatKind) + 1)
                        .ToString()));
    }
    ShowByName("a_Platform", transfer_.formatKind != FormatKind::FormatDbase);
}

void ImportExportDialog::ShowPlatform() {
    SetLong("a_Platform", static_cast<int32_t>(transfer_.platform));
    ShowAllDelimiters();
}

// The choosers ----------------------------------------------------------------------------------

void ImportExportDialog::FillDelimiterPresets(const Chooser& chooser) {
    const std::vector<Preset> presets = ReadPresets(chooser.presets);
    std::vector<Text255> names;
    for (const Preset& preset : presets) names.push_back(MacText(preset.name));
    // Filled in a second pass for the same reason as in FillTableList: names must no longer grow.
    std::vector<const String*> texts;
    for (const Text255& name : names) texts.push_back(&name);
    SetStringArrayFromList(chooser.popUp, texts);
}

// The first preset of the same characters is chosen; the last preset, the user's own, otherwise.
void ImportExportDialog::ShowDelimiter(const Chooser& chooser) {
    const std::vector<Preset> presets = ReadPresets(chooser.presets);
    const std::string& group = chooser.group(transfer_);
    // The last preset is assumed and left out of the search. With four presets the first three are
    // compared, and if none matches the row is 4. Writing the test as index + 1 also copes with an
    // empty list, where size() - 1 would wrap round.
    int32_t chosen = static_cast<int32_t>(presets.size());
    for (size_t index = 0; index + 1 < presets.size(); ++index) {
        if (presets[index].characters == group) {
            chosen = static_cast<int32_t>(index) + 1;
            break;
        }
    }
    SetLong(chooser.popUp, chosen);
    SetString(chooser.entry,
              MacText(FormatDelimiterText(group, transfer_.delimiterNotation, separator_)));
}

void ImportExportDialog::ShowAllDelimiters() {
    for (const Chooser& chooser : Choosers()) ShowDelimiter(chooser);
}

bool ImportExportDialog::DelimiterTextChanged(const Chooser& chooser) {
    Text255 typed;
    GetString(chooser.entry, typed);
    const std::string text = MacBytes(typed);
    std::string& group = chooser.group(transfer_);
    // The typed text is compared with the text that the current characters would show, so an entry
    // that was merely visited isn't parsed again.
    const bool changed =
        text != FormatDelimiterText(group, transfer_.delimiterNotation, separator_);
    if (changed)
        group = ParseDelimiterText(text, transfer_.delimiterNotation, separator_, chooser.most);
    // Done even without a change: it moves the pop-up to the matching preset and writes the
    // characters back in the chosen notation.
    ShowDelimiter(chooser);
    return changed;
}

void ImportExportDialog::DelimiterPresetChosen(const Chooser& chooser) {
    const std::vector<Preset> presets = ReadPresets(chooser.presets);
    const int32_t chosen = GetLong(chooser.popUp);
    // The last preset has no characters of its own to give and sends the user to the entry
    // instead. With four presets, rows 1 to 3 are applied and row 4 goes to the entry.
    if (chosen >= 1 && static_cast<size_t>(chosen) < presets.size()) {
        chooser.group(transfer_) = presets[static_cast<size_t>(chosen) - 1].characters;
        ShowDelimiter(chooser);
        return;
    }
    GotoObject(chooser.entry);
}

// Returns whether the object belongs to a chooser, not whether something changed.
bool ImportExportDialog::HandleChooser(const std::string& object) {
    for (const Chooser& chooser : Choosers()) {
        const bool entry = object == chooser.entry;
        if (!entry && object != chooser.popUp) continue;
        // A copy, because the calls below change the session's characters through a reference.
        const std::string before = chooser.group(transfer_);
        if (entry) {
            if (!DelimiterTextChanged(chooser)) return true;
        } else {
            DelimiterPresetChosen(chooser);
        }
        // A different spelling can stand for the same characters, and then there is no need to
        // rebuild the columns.
        if (chooser.group(transfer_) != before) RebuildColumns();
        return true;
    }
    return false;
}

// Lists
// --------------------------------------------------------------------------------------------

void ImportExportDialog::FillFieldList() {
    ClearFieldList();
    if (IsTableNumber(transfer_.tableNumber)) {
        Text255 shown;
        // The table's row takes its name from the pop-up, so that both show the same title.
        // FillTableList must have run before.
        GetArrayText("a_Table", RowOfTable(transfer_.tableNumber), shown);
        const std::string tableName = MacBytes(shown);
        HierListItem* last = nullptr;
        HierListItem* table = AppendHierListItem(
            &fieldList_, {.text = tableName, .textFace = kBoldFace}, fieldList_.firstItem, last);
        const FieldArray& fields = TableFields(transfer_.tableNumber);
        HierListItem* lastField = nullptr;
        for (FieldNumber field = 1; table != nullptr && field <= fields.FieldCount(); ++field) {
            // Fields that can't be transferred are skipped, so a place in fieldRows_ isn't a field
            // number: if field 2 of three is skipped, fieldRows_ holds 1 and 3.
            if (!IsTransferableFieldType(fields.Field(field).type)) continue;
            HierListItem* row =
                AppendHierListItem(&fieldList_, {.text = fields.Field(field).name.View()},
                                   table->firstChild, lastField);
            // Stops with the rows made so far, and fieldRows_ still matches them because the
            // number is added only after the row exists.
            if (row == nullptr) break;
            row->reference = field;
            fieldRows_.push_back(field);
        }
        // While the table's row is closed, its fields don't count as rows and row 2 couldn't be
        // selected below.
        if (table != nullptr) table->expanded = true;
    }
    ShowFieldList();
    // The first field, below the table's row.
    SelectFieldRow(fieldRows_.empty() ? 0 : 2);
}

void ImportExportDialog::ClearFieldList() {
    fieldRows_.clear();
    ClearHierList(&fieldList_);
    fieldList_.editOnDoubleClick = false;
}

void ImportExportDialog::ShowFieldList() {
    // The rows are counted anew before the form's object gets the list, so that it draws the
    // present content.
    MarkHierListChanged(&fieldList_);
    UpdateHierListRows(&fieldList_);
    SetLong("l_Fields", HierListReference(&fieldList_));
    InvalidateObject("l_Fields");
}

TransferColumn ImportExportDialog::FieldColumn(size_t index) const {
    TransferColumn column;
    // An index past the end gives an empty column, which is bound to no field.
    if (index >= fieldRows_.size()) return column;
    column.table = transfer_.tableNumber;
    column.fieldNumber = fieldRows_[index];
    column.type = TableFields(column.table).Field(column.fieldNumber).type;
    return column;
}

// Row 1 is the table itself; its fields' rows carry their numbers.
TransferColumn ImportExportDialog::SelectedFieldColumn() {
    const HierListItem* item = GetSelectedHierListItem(&fieldList_);
    // The table's own row has no parent and gives an empty column, as does an empty selection.
    if (item == nullptr || item->parent == nullptr) return {};
    const auto found = std::ranges::find(fieldRows_, static_cast<FieldNumber>(item->reference));
    if (found == fieldRows_.end()) return {};
    return FieldColumn(static_cast<size_t>(found - fieldRows_.begin()));
}

void ImportExportDialog::SelectFieldRow(int32_t row) {
    // Brings rowCount up to date before the row is tested against it. A row out of range, such as
    // 0, clears the selection.
    UpdateHierListRows(&fieldList_);
    HierListItem* item =
        row >= 1 && row <= fieldList_.rowCount ? HierListRowItem(&fieldList_, row) : nullptr;
    if (item != nullptr) {
        SelectHierListItem(&fieldList_, item, ExpandSelected::No, kAlwaysScroll);
    } else {
        fieldList_.selectedRow = 0;
    }
    InvalidateObject("l_Fields");
}

void ImportExportDialog::MoveFieldSelection() {
    const int32_t row = fieldList_.selectedRow;
    // With five rows, row 4 leads to 5 and row 5 to no selection; without a selection it stays
    // that way.
    SelectFieldRow(row >= 1 && row < fieldList_.rowCount ? row + 1 : 0);
}

// The path in the font the form shows it in, shortened to the object's width less its insets.
void ImportExportDialog::ShowFileName() {
    constexpr int16_t kFormPoints = 12;
    constexpr int kTextInsets = 4;
    int32_t left = 0, top = 0, width = 0, height = 0;
    GetObjectRect("v_FileName", left, top, width, height);
    std::string shown = transfer_.fileName;
    // Without a width from the form the path is shown whole. The shortening affects only the text
    // shown and leaves the session's file name as it is.
    if (width > 0) {
        // Puts back the port's text settings at the end of the block, since measuring needs the
        // font and size set here.
        const ScopedTextState text;
        toolbox::SetTextFont(toolbox::GetFontNumber(PString31("Geneva")));
        toolbox::SetTextSize(kFormPoints);
        shown = ShortenPath(shown, width - kTextInsets,
                            [](std::string_view s) { return toolbox::TextWidth(s); });
    }
    SetString("v_FileName", MacText(shown));
}

// Events ------------------------------------------------------------------------------------------

void ImportExportDialog::UpdateOkButton() {
    EnableObject("b_OK", AvailableIf(CanRun()));
}

bool ImportExportDialog::HandleEngineEvent(Pane*, int32_t code, intptr_t data) {
    // Other events are reported as not handled, for the caller to deal with.
    if (code != kEnableCancelEvent) return false;
    EnableObject("b_Cancel", AvailableIf(data != 0));
    return true;
}

void ImportExportDialog::RemoveSelectedColumns() {
    strip_.DeleteSelectedColumns();
}

// The dialog ends accepted only with settings that can run, whatever the OK button showed.
bool ImportExportDialog::ValidateObjectB(const String&, int16_t) {
    FieldRowsEdited();
    Text255 title;
    GetString("v_Title", title);
    // The entry is read only while the title is switched on. Otherwise LoadControls has left it
    // empty, and taking it over would erase the words kept in the session.
    if (transfer_.writeTitle) transfer_.titleText = MacBytes(title);
    return CanRun();
}

ResultCode ImportExportDialog::SaveSettingsTo(PStringView path) {
    // The entry may hold words that the session doesn't have yet, so they are fetched before the
    // settings are written.
    Text255 title;
    GetString("v_Title", title);
    if (transfer_.writeTitle) transfer_.titleText = MacBytes(title);
    return SaveSettingsDocument(transfer_, direction_, path);
}

ResultCode ImportExportDialog::LoadSettingsFrom(PStringView path) {
    const ResultCode code = LoadSettingsDocument(transfer_, direction_, path);
    // After a failed load the controls aren't touched and the caller gets the code.
    if (code != kNoError) return code;
    SuspendRedraw();
    LoadControls();
    RefreshStrip();
    return kNoError;
}

}  // namespace kz
