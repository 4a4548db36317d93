/*
 * Wraps the engine's dialog calls in one object and translates between the codes, formats and day
 * numbers a chart stores and the items, texts and dates a form shows. A ChartDialog begins inside
 * a new variable context, so callers can fill fields before the form exists; Open hands that
 * context to the form, and Run passes events to the caller until the form is finished. After
 * acceptance a graph dialog calls BeginGraphChange, writes its fields and ends with
 * RedrawChangedGraph, which closes the form before redrawing.
 */
#include "chart/dialogs/chart_dialog.h"

#include <algorithm>
#include <cctype>

#include "chart/commands/command_operations.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/engine/engine_dialogs.h"
#include "chart/graph/graph_objects.h"
#include "chart/graph/value_scale.h"
#include "chart/objects/objects.h"
#include "platform/four_char_code.h"
#include "platform/toolbox/resources.h"

namespace kz::chart {
namespace {

// In these tables a pair is a stored code and its menu item. Items count from 1, which leaves 0
// free to mean that no item fits.
constexpr CodeItem kTickMarks[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}};
constexpr CodeItem kDateUnits[] = {{2, 1}, {3, 2}, {4, 3}, {5, 4}};
// Codes 2 and 3 stand in reverse order in the menu, as items 4 and 3, so an item cannot be
// computed as the code plus 1.
constexpr CodeItem kSixOrientations[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {5, 6}};
constexpr CodeItem kFourOrientations[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}};
constexpr CodeItem kPositions[] = {{0, 1}, {1, 2}, {2, 3}};

// How the form opens: a modal window at the form's own place, made visible.
constexpr int32_t kOwnPlace = 0;
constexpr int16_t kModalWindowKind = 5;
constexpr uint8_t kShowWindow = 1;
// SetArrayText at this index appends.
constexpr int32_t kAppendIndex = 1000;
constexpr int32_t kWholePercent = 100;

std::string PredefinedFormat(int item) {
    return std::string(toolbox::GetIndexedString(kNumberFormats, item).View());
}

}  // namespace

const ChoiceTable kTickMarkChoices{kTickMarks};
const ChoiceTable kDateUnitChoices{kDateUnits};
const ChoiceTable kLabelOrientations{kSixOrientations};
const ChoiceTable kTextOrientations{kFourOrientations};
const ChoiceTable kPositionChoices{kPositions};

// Returns 0 for a code the table lacks. CodeOfItem finds no code for item 0 and so keeps the
// current one, which lets an unknown code pass through a dialog unchanged.
int16_t ItemOfCode(ChoiceTable table, int code) {
    const auto found = std::ranges::find(table, code, &CodeItem::code);
    return found != table.end() ? found->item : 0;
}

int CodeOfItem(ChoiceTable table, int16_t item, int current) {
    const auto found = std::ranges::find(table, item, &CodeItem::item);
    return found != table.end() ? found->code : current;
}

std::string TextOfHandle(const StoredHandle& handle) {
    if (!handle.has_value()) return {};
    return {handle->begin(), handle->end()};
}

// Empty text becomes no handle at all, so a handle that is present but empty does not survive a
// round trip through TextOfHandle.
StoredHandle HandleOfText(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return ByteVector(text.begin(), text.end());
}

std::string FormatText(const NumberFormat& format) {
    return TextOfHandle(format.text);
}

// Looks at just the one character after the stem: with stem "vBox", "vBox3" gives 3 and "vBox12"
// gives 1. A name that ends with the stem, or goes on with something else, gives -1.
int DigitAfter(std::string_view object, std::string_view stem) {
    if (object.size() <= stem.size() || object.substr(0, stem.size()) != stem) return -1;
    const unsigned char digit = static_cast<unsigned char>(object[stem.size()]);
    return std::isdigit(digit) != 0 ? digit - '0' : -1;
}

// Here the whole rest of the name must be digits: with stem "vRow", "vRow12" goes 1, then 1 * 10 +
// 2 = 12, while "vRow12a" gives -1. The limit of four digits keeps the number at 9999 or below, so
// it cannot overflow.
int NumberAfter(std::string_view object, std::string_view stem) {
    constexpr size_t kMostDigits = 4;
    if (!object.starts_with(stem)) return -1;
    const std::string_view digits = object.substr(stem.size());
    if (digits.empty() || digits.size() > kMostDigits) return -1;
    int number = 0;
    for (const char digit : digits) {
        if (std::isdigit(static_cast<unsigned char>(digit)) == 0) return -1;
        number = number * 10 + (digit - '0');
    }
    return number;
}

void BeginGraphChange(ChartDocument& document, ChartObject& object) {
    MarkModified(document);
    CommitUndo(document);
    TouchObject(document, object);
}

void RedrawChangedGraph(ChartDialog& dialog, ChartDocument& document, ChartObject& object) {
    dialog.Close();
    // Invalidated once before and once after the refresh, because the refresh may change the area
    // the object covers; both the old and the new one need drawing.
    InvalObject(&document, object);
    RefreshGraphObject(document, object);
    InvalObject(&document, object);
}

// Keeps what entering the context returned, since leaving it needs that value again.
ChartDialog::ChartDialog() : context_(ChartEpDialogNew()) {
    entered_ = ChartEpDialogEnterContext(context_);
    inContext_ = true;
}

ChartDialog::~ChartDialog() {
    Close();
}

// Can be called repeatedly: the flag and the form number are reset, so the destructor does nothing
// more after an explicit Close. It also covers a dialog that was never opened and is still in its
// context.
void ChartDialog::Close() {
    if (inContext_) ChartEpDialogLeaveContext(context_, entered_);
    inContext_ = false;
    if (open_ != 0) ChartEpDialogClose(open_);
    open_ = 0;
    port_.reset();
}

bool ChartDialog::Open(std::string_view form, DialogTitle title, TitleVariable titleVariable) {
    const std::string titleText =
        title == DialogTitle::None
            ? std::string()
            : std::string(toolbox::GetIndexedString(kDialogTitles, static_cast<int>(title)).View());
    // Written while the context is still entered, so that the variable is in place when the form
    // opens.
    if (titleVariable == TitleVariable::Set) SetText("vTitle", titleText);
    // The context is left before the form takes it over; clearing the flag keeps Close from
    // leaving it a second time.
    if (inContext_) ChartEpDialogLeaveContext(context_, entered_);
    inContext_ = false;
    open_ =
        ChartEpDialogOpen(form, &titleText, kOwnPlace, kModalWindowKind, kShowWindow, 0, context_);
    return open_ != 0;
}

// Returns true only when the form finishes without being cancelled; a form that did not open
// counts as not accepted.
bool ChartDialog::Run(const Reaction& react, DialogFilter filter) {
    if (open_ == 0) return false;
    for (;;) {
        const DialogRunResult round =
            filter != 0 ? ChartEpDialogRunFiltered(open_, filter) : ChartEpDialogRun(open_);
        // The reaction runs before the finish test, so an event that also ends the dialog is still
        // handled. A cancelled round skips it.
        if (!round.cancelled && react && !round.objectName.empty()) react(round.objectName);
        if (round.finished) return !round.cancelled;
    }
}

// Brackets changes to the variables of an open form between the engine's redraw and entry
// validation calls. Values set before Open do not need it.
void ChartDialog::Change(const std::function<void()>& change) {
    ChartEpDialogRedraw(Number());
    change();
    ChartEpDialogValidateEntry(Number());
}

void ChartDialog::SetLong(std::string_view name, int32_t value) {
    ChartEpDialogSetLong(Number(), name, value);
}

int32_t ChartDialog::GetLong(std::string_view name) const {
    return ChartEpDialogGetLong(Number(), name);
}

bool ChartDialog::IsChecked(std::string_view name) const {
    return GetLong(name) != 0;
}

// Clamped to 0 through 100 before narrowing: 150 gives 100 and -5 gives 0.
int16_t ChartDialog::GetPercent(std::string_view name) const {
    return static_cast<int16_t>(std::clamp(GetLong(name), int32_t{0}, kWholePercent));
}

void ChartDialog::SetReal(std::string_view name, double value) {
    ChartEpDialogSetReal(Number(), name, value);
}

double ChartDialog::GetReal(std::string_view name) const {
    return ChartEpDialogGetReal(Number(), name);
}

void ChartDialog::SetDate(std::string_view name, int32_t dayNumber) {
    const CalendarDate date = DayNumberToDate(dayNumber);
    ChartEpDialogSetDate(Number(), name, KZDate{date.day, date.month, date.year});
}

int32_t ChartDialog::GetDate(std::string_view name) const {
    const KZDate date = ChartEpDialogGetDate(Number(), name);
    return DateToDayNumber(date.day, date.month, date.year);
}

void ChartDialog::SetText(std::string_view name, std::string_view text) {
    ChartEpDialogSetText(Number(), name, text);
}

std::string ChartDialog::GetText(std::string_view name) const {
    return ChartEpDialogGetText(Number(), name);
}

void ChartDialog::SetPicture(std::string_view name, int16_t pictureId) {
    ChartEpDialogSetPictureResource(Number(), name, pictureId);
}

void ChartDialog::SetAvailability(std::string_view name, Availability availability) {
    ChartEpDialogEnableButton(Number(), name, availability == Availability::Enabled);
}

void ChartDialog::SetTitle(std::string_view name, std::string_view title) {
    ChartEpDialogSetObjectTitle(Number(), name, title);
}

void ChartDialog::SetEnterable(std::string_view name, bool enterable) {
    ChartEpDialogSetEnterable(Number(), name, enterable);
}

// Fills the list and then stores the chosen item under the same name, where GetLong finds it
// later.
void ChartDialog::SetChoice(std::string_view name, int16_t menu, int16_t item) {
    ChartEpDialogFillArrayFromResource(Number(), name, "MENU"_code, menu);
    SetLong(name, item);
}

void ChartDialog::SetTextList(std::string_view name, std::span<const std::string> texts) {
    ChartEpDialogNewStringArray(Number(), name);
    for (const std::string& text : texts)
        ChartEpDialogSetArrayText(Number(), name, kAppendIndex, text);
}

std::string ChartDialog::GetListText(std::string_view name, int32_t index) const {
    return ChartEpDialogGetArrayText(Number(), name, index);
}

void ChartDialog::SetListText(std::string_view name, int32_t index, std::string_view text) {
    ChartEpDialogSetArrayText(Number(), name, index, text);
}

// Entry 1 stands for no format, which moves the predefined formats down by one: item 3 is entry 4,
// hence the + 1 below. The text is also set separately, so a format outside the list is still
// shown and kept.
void ChartDialog::SetFormatList(std::string_view list, std::string_view textName,
                                const NumberFormat& format) {
    std::vector<std::string> entries{
        std::string(toolbox::GetIndexedString(kDialogTexts, kNoFormatItem).View())};
    for (int item = 1; item <= kNumberFormatCount; ++item)
        entries.push_back(PredefinedFormat(item));
    SetTextList(list, entries);
    const std::string text = FormatText(format);
    SetLong(list, FormatItemNamed(text) + 1);
    SetText(textName, text);
}

void ChartDialog::PickFormat(std::string_view list, std::string_view textName) {
    const int32_t entry = GetLong(list);
    // Below 1 no entry is chosen, and the text stays as it is.
    if (entry < 1) return;
    // Entry 1 carries a label, not a format, so it is turned into empty text instead of being
    // copied.
    Change([&] { SetText(textName, entry == 1 ? std::string() : GetListText(list, entry)); });
}

}  // namespace kz::chart
