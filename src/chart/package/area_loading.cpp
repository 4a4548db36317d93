// Where an area's chart comes from, and what the application hears of the area's events.
#include <string>

#include "chart/chart_services.h"
#include "chart/document/document_files.h"
#include "chart/document/documents.h"
#include "chart/engine/engine_calls.h"
#include "chart/package/area_events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {
namespace {

// The two field types that ReadBoundField accepts as a chart's source; a field of another type is
// refused even when its name matches.
constexpr int32_t kPictureField = 3;
constexpr int32_t kBlobField = 30;
constexpr std::string_view kBoundFieldSuffix = "_";
constexpr int32_t kEventMethodParameters = 4;
constexpr int32_t kWindowTable = -1;
// The action mask has a bit for each of the first 32 codes.
constexpr uint16_t kLastMaskedAction = 32;

// The field of the table whose name is the area's with the suffix; 0 when there is none.
int16_t FieldNumberByName(int16_t table, const std::string& name) {
    // Field numbers start at 1, which leaves 0 free to mean both that the count failed and that no
    // name matched.
    int32_t count = 0;
    if (ChartEpCountFields(table, count) != kNoError) return 0;
    for (int16_t field = 1; field <= count; ++field) {
        int32_t type = 0;
        int32_t attributes = 0;
        std::string fieldName;
        // A field whose information cannot be read is passed over, so one failure does not end the
        // search for a later match.
        if (ChartEpGetFieldInfo(table, field, type, attributes, &fieldName) != kNoError) continue;
        if (toolbox::EqualText(fieldName, name)) return field;
    }
    return 0;
}

bool ReadBoundField(ChartDocument& document, AreaLoad load) {
    if (document.tableNumber < 1) return false;
    // An area named Sales is bound to the field Sales_. The number is stored before the type and
    // value are checked and stays there when those checks fail; the last branch of
    // LoadAreaDocument depends on that.
    document.fieldNumber =
        FieldNumberByName(document.tableNumber, document.name + std::string(kBoundFieldSuffix));
    if (document.fieldNumber < 1) return false;
    int32_t type = 0;
    if (ChartEpGetFieldType(document.tableNumber, document.fieldNumber, type) != kNoError ||
        (type != kPictureField && type != kBlobField)) {
        return false;
    }
    Handle value = nullptr;
    // An empty value counts as no chart, so the caller goes on to the area's file.
    if (ChartEpGetFieldHandle(document.tableNumber, document.fieldNumber, value) != kNoError ||
        toolbox::GetHandleSize(value) == 0) {
        return false;
    }
    const Reload reload = load == AreaLoad::Reload ? Reload::Yes : Reload::No;
    if (ReadFieldValue(document, reload, HandleBytes(value)) != kNoError) return false;
    document.modified = 1;
    return true;
}

// The table and field that the event method is told: -1 and 0 for a window, 0 and 0 for a
// hidden document.
int32_t TableForMethod(const ChartDocument& document) {
    // The window test comes first, so a document that is both hidden and in a window reports -1,
    // not 0.
    if (document.inWindow != 0) return kWindowTable;
    return document.hidden != 0 ? 0 : document.tableNumber;
}

int32_t FieldForMethod(const ChartDocument& document) {
    return document.inWindow != 0 || document.hidden != 0 ? 0 : document.fieldNumber;
}

void CallEventMethod(const ChartGlobals& globals, const ChartDocument& document, uint32_t bit) {
    // The method is told the event's bit, not its code: code 3 arrives as 4. The bit of code 32
    // arrives as -2147483648, since the parameters are signed.
    const int32_t values[kEventMethodParameters] = {
        ReferenceOfDocument(globals, document), static_cast<int32_t>(bit), TableForMethod(document),
        FieldForMethod(document)};
    CallMethodWithLongs(globals.interfaceVersion, globals.actionMethod, values);
}

}  // namespace

void LoadAreaDocument(ChartGlobals& globals, ChartDocument& document, AreaLoad load) {
    // Each source is tried only when the one before it failed. A first load that finds none ends
    // without creating content here.
    if (ReadBoundField(document, load)) return;
    if (ReadAreaFile(globals, document) == kNoError) return;
    const ChartDocument* templateDocument = globals.templateDocument;
    if (templateDocument != nullptr && templateDocument->writeBackPending != 0) {
        CopyDefaultDocument(document, *templateDocument);
    } else if (load == AreaLoad::Reload && document.tableNumber >= 1 && document.fieldNumber >= 1) {
        NewDocumentContent(globals, document);
    }
}

bool NotifyAreaEvent(ChartGlobals& globals, ChartDocument& document) {
    // Codes outside 1 to 32 have no bit, and shifting a 32-bit value by a count outside 0 to 31 is
    // undefined, so this test must stay ahead of the shift. Code 5 gives 1 << 4, which is 16.
    if (document.lastAction == 0 || document.lastAction > kLastMaskedAction) return false;
    const uint32_t bit = 1u << (document.lastAction - 1);
    if ((document.actionMask & bit) == 0) return false;
    // The answer depends on the mask alone: it is true even when no event method is named and
    // nothing was called here.
    if (!globals.actionMethod.empty()) CallEventMethod(globals, document, bit);
    return true;
}

}  // namespace kz::chart
