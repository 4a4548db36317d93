/*
 * Turns the objects of a form into HTML for the current web connection. RenderFormObject picks a
 * renderer by the object's kind; the renderer finds the field or variable behind the object,
 * decides whether a post may change it, and appends either an input or the plain value to the
 * caller's string. False means that nothing was written, so the caller can leave the object out.
 * CurrentWeb supplies the character map, context number and page counter that go into texts and
 * links. Checked inputs call script functions that WriteEntryCheckScript defines, so a page with
 * such inputs needs that script too.
 */
#include "web/pages/form_objects_html.h"

#include <cstring>

#include "api/plugin_areas.h"
#include "db/engine/records/record_buffer.h"
#include "db/engine/table_state.h"
#include "db/files/structure.h"
#include "editors/users/process_user.h"
#include "forms/drawing/active_objects.h"
#include "forms/drawing/field_values.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/static_objects.h"
#include "forms/form_object.h"
#include "forms/runtime/browser/posted_offers.h"
#include "forms/runtime/objects/object_tests.h"
#include "forms/runtime/windows/form_window.h"
#include "foundation/resources.h"
#include "foundation/window/object_extras.h"
#include "language/formats/number_formats.h"
#include "language/values/arrays.h"
#include "platform/graphics/font.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"
#include "shell/menus/help_messages.h"
#include "shell/processes/process_number.h"
#include "web/files/html_tags.h"
#include "web/http/reply_text.h"
#include "web/http/web_text.h"
#include "web/pages/page_frame.h"
#include "web/pages/picture_urls.h"
#include "web/server/web_connection.h"
#include "web/server/web_contexts.h"
#include "web/server/web_settings.h"

namespace kz {
namespace {

// Numbers of the string lists from which WriteEntryCheckScript takes its messages.
constexpr int16_t kEntryLimitTexts = 122;
constexpr int16_t kMandatoryTexts = 146;
// A plain browser's text area gets its columns by dividing the object's width by this, with no
// font measured: 210 gives 30 columns.
constexpr int kPlainBrowserColumnWidth = 7;
constexpr size_t kMostAltText = 255;
// A variable has no declared length; its input is sized as an alpha field of this many characters.
constexpr int kVariableInputLength = 20;
// Objects whose edges are this close count as aligned in a table cell.
constexpr int kAlignmentTolerance = 2;
// A line object no taller than this is a horizontal rule.
constexpr int kMostRuleHeight = 4;
// Stands on the page where a text object names a file that could not be processed.
constexpr std::string_view kMissingFileText = "------------------------";

// The value goes in as it stands, so the caller passes text that is already escaped: a double
// quote in it would end the attribute early. The leading blank lets attributes be strung together
// behind a tag's name.
std::string Attribute(std::string_view name, std::string_view value) {
    return " " + std::string(name) + "=\"" + std::string(value) + "\"";
}

std::string Escaped(std::string_view text) {
    return HtmlEscape(text, CurrentWeb());
}

// A text for a double-quoted script string: escaped so that it can end neither the string nor
// the script, whatever it holds.
std::string ScriptStringText(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    const WebConnection& web = CurrentWeb();
    std::string out;
    for (const char character : text) {
        // The character is mapped to the connection's character set first, so the test and the
        // escape both work on the byte that is sent. The cast keeps characters above 127 from
        // becoming negative indexes.
        const uint8_t byte = web.outMap[static_cast<uint8_t>(character)];
        const bool plain =
            byte >= 0x20 && byte < 0x7F &&
            std::string_view("\\\"'<>&").find(static_cast<char>(byte)) == std::string_view::npos;
        if (plain) {
            out += static_cast<char>(byte);
        } else {
            // High digit first, then the low one: an apostrophe, byte 0x27, becomes \x27 and "<"
            // becomes \x3C.
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        }
    }
    return out;
}

// A value's lines for a page: joined by "<BR>" (mode 1) or kept apart (mode 4).
std::string ValueLines(std::string_view text, ValueTextMode mode) {
    std::string out;
    AppendValueText(out, text, mode, CurrentWeb(), 0);
    return out;
}

// 0 and the two highest values mean that no colour is set. FontStart and FontEnd both ask this
// about the same value, so an opening tag and its closing one are written together or not at all.
bool IsColour(uint32_t colour) {
    return colour != 0 && colour != static_cast<uint32_t>(-1) &&
           colour != static_cast<uint32_t>(-2);
}

std::string FontStart(uint32_t colour) {
    if (!IsColour(colour)) return {};
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string tag = "<FONT color=\"#";
    // Six hexadecimal digits from bit 20 down to bit 0: 0x00FF8000 gives FF8000. The top byte
    // takes no part.
    for (int shift = 20; shift >= 0; shift -= 4) tag += kHex[(colour >> shift) & 0xF];
    return tag + "\">";
}

std::string FontEnd(uint32_t colour) {
    return IsColour(colour) ? "</FONT>" : "";
}

// A value that is only shown: in its colour and style.
std::string ShownValue(std::string_view html, uint32_t colour, uint8_t style) {
    // Asked once for both ends, so that the opening and the closing TT tag agree.
    const bool typewriter = UsesMonospacedFont();
    std::string out = FontStart(colour);
    if (style & kStyleBold) out += "<B>";
    if (style & kStyleItalic) out += "<I>";
    if (style & kStyleUnderline) out += "<U>";
    if (typewriter) out += "<TT>";
    // Goes in unchanged, so it must be HTML already. The tags behind it close in the reverse order
    // of their opening, which keeps them nested.
    out += html;
    if (typewriter) out += "</TT>";
    if (style & kStyleUnderline) out += "</U>";
    if (style & kStyleItalic) out += "</I>";
    if (style & kStyleBold) out += "</B>";
    return out + FontEnd(colour);
}

int16_t FormsFontNumber() {
    // Looked up at the first call and kept for the rest of the run.
    static const int16_t font = toolbox::GetFontNumber(PString255("Geneva"));
    return font;
}

std::shared_ptr<Font> FontOf(int16_t font, int16_t size) {
    return Font::Get(TextState{.font = font, .size = size});
}

// Characters of the forms' font at 12 points that fit the width; at least 1.
int TextColumns(int width) {
    const std::shared_ptr<Font> font = FontOf(FormsFontNumber(), 12);
    // The mean of a narrow and a wide letter stands for the average character. With advances of 4
    // and 10 it is 7, and a width of 150 holds 21 columns. A mean of 0 is replaced, since the
    // width is divided by it.
    int average = (font->Advance('i') + font->Advance('M')) / 2;
    if (average == 0) average = 7;
    return std::max(width / average, 1);
}

int Width(const Rect& rect) {
    return rect.right - rect.left;
}
int Height(const Rect& rect) {
    return rect.bottom - rect.top;
}

struct InputSize {
    int maxLength = 80;
    int size = 15;
};

// By the value's type: an alpha its length, numbers 80 and 15, texts 32700 and 30, dates and
// times 80 and 10. Except for plain browsers the size follows the object's width.
InputSize DefaultInputSize(ValueType type, int alphaLength, const Rect& rect, int16_t level) {
    // Starts with 80 and 15, which the types that the switch does not name keep.
    InputSize size;
    switch (type) {
        case ValueType::Alpha:
        case ValueType::FixedString: size = {alphaLength, alphaLength}; break;
        case ValueType::Text:
        case ValueType::Undefined: size = {32700, 30}; break;
        case ValueType::Date:
        case ValueType::Time: size = {80, 10}; break;
        default: break;
    }
    // Replaces the visible size and leaves the length limit alone: an alpha of 20 characters in an
    // object 210 wide, at 7 a character, gets a size of 30 and still takes no more than 20.
    if (level != browser_level::kPlain) size.size = TextColumns(Width(rect));
    return size;
}

// What is not named here counts as Real, which makes EntryChecks apply numeric bounds to it.
// Booleans, pictures and subtables do not come this far, because RenderFieldObject deals with them
// before it asks for an input.
ValueType ValueTypeOfField(FieldType type) {
    switch (type) {
        case FieldType::Alpha: return ValueType::Alpha;
        case FieldType::Text: return ValueType::Text;
        case FieldType::Date: return ValueType::Date;
        case FieldType::Time: return ValueType::Time;
        default: return ValueType::Real;
    }
}

// The browser compares an entry with its bounds through parseFloat, so texts, dates and times get
// no check against a minimum or maximum.
bool TakesNumericChecks(ValueType type) {
    return type == ValueType::Real || type == ValueType::Integer || type == ValueType::Longint;
}

// Group 0 restricts nobody; for any other group the user of the current process must belong to it.
bool UserMay(int16_t group) {
    return group == 0 || ProcessUserInGroup(group, CurrentProcessNumber);
}

// Null stands for an object without extras. A block shorter than the structure is treated the same
// way, since reading it as ObjectExtras would run past its end.
const ObjectExtras* ExtrasOf(Handle extras) {
    if (extras == nullptr || toolbox::GetHandleSize(extras) < kEmptyObjectExtrasSize)
        return nullptr;
    return BlockAs<ObjectExtras>(extras);
}

double BoundValue(const EntryBound& bound) {
    double value = 0;
    // Copying the bytes works whatever their alignment, which reading them through a double
    // pointer would not.
    std::memcpy(&value, bound.value, sizeof value);
    return value;
}

// " onBlur=..." that checks the entry in the browser; nothing when the value has no type, no
// check applies, or the checks are off.
std::string EntryChecks(Handle extras, ValueType type, bool fieldMandatory) {
    if (!EntryChecksOn() || type == ValueType::Undefined) return {};
    const ObjectExtras* rules = ExtrasOf(extras);
    const bool hasMinimum = rules != nullptr && rules->minimum.type != ValueType::Undefined;
    const bool hasMaximum = rules != nullptr && rules->maximum.type != ValueType::Undefined;
    // Either source is enough: the object's own rule or the field's definition, which
    // WriteFieldInput passes in.
    const bool mandatory = (rules != nullptr && rules->mandatory != 0) || fieldMandatory;
    if (!hasMinimum && !hasMaximum && !mandatory) return {};
    // The calls are joined in the order minimum, maximum, empty entry, and each gets the input
    // itself as "this". They stand inside a double-quoted attribute, so they must not contain a
    // double quote.
    std::string checks;
    if (TakesNumericChecks(type) && hasMinimum)
        checks += "check_min_num(this," + RealToText(BoundValue(rules->minimum)) + ");";
    if (TakesNumericChecks(type) && hasMaximum)
        checks += " check_max_num(this," + RealToText(BoundValue(rules->maximum)) + ");";
    if (mandatory) checks += " check_null(this);";
    return " onBlur=\"" + checks + "\"";
}

// What an input starts with: its value, nothing (an undefined variable), or nothing behind
// bullets (a secret, which a page never carries).
enum class InputValue { Shown, None, Secret };

InputValue InputValueOf(Handle extras, bool defined) {
    // Tested before anything else, so that a concealed entry counts as a secret whether its
    // variable is defined or not.
    if (ConcealsEntry(extras)) return InputValue::Secret;
    return defined ? InputValue::Shown : InputValue::None;
}

// A secret that is only shown: one bullet a character, as the screen shows it.
std::string ShownSecret(std::string_view text) {
    constexpr char kBullet = '\xA5';
    return std::string(text.size(), kBullet);
}

// A text shown in an object of more than one line becomes an area, anything else a line; a
// secret is always a password line.
void WriteTextInput(std::string& out, const ObjectPage& page, std::string_view name,
                    std::string_view text, ValueType type, int alphaLength, int rows,
                    const Rect& rect, const std::string& checks, InputValue value) {
    // The rows come from the object's height divided by its line height. With lines of 12, a text
    // object 40 high has 3 rows and becomes an area, while one 20 high has 1 and stays a single
    // line. An undefined variable is treated as a text, as it is in DefaultInputSize.
    const bool area = (type == ValueType::Text || type == ValueType::Undefined) && rows > 1 &&
                      value != InputValue::Secret;
    if (area) {
        const int columns = page.browserLevel == browser_level::kPlain
                                ? Width(rect) / kPlainBrowserColumnWidth
                                : TextColumns(Width(rect));
        out += "<TEXTAREA" + Attribute("Name", name) + " rows=" + std::to_string(rows) +
               " cols=" + std::to_string(columns) + checks;
        AppendLine(out, ">");
        out += ValueLines(text, ValueTextMode::HtmlKeepLines);
        AppendLine(out, "</TEXTAREA>");
        return;
    }
    const InputSize size = DefaultInputSize(type, alphaLength, rect, page.browserLevel);
    out += "<INPUT" + Attribute("Type", value == InputValue::Secret ? "password" : "text") +
           Attribute("Name", name);
    // For a secret or an undefined variable the attribute is left out, and the input starts empty.
    if (value == InputValue::Shown)
        out += Attribute("Value", ValueLines(text, ValueTextMode::HtmlKeepLines));
    out += Attribute("Size", std::to_string(size.size)) +
           Attribute("Maxlength", std::to_string(size.maxLength)) + checks;
    AppendLine(out, ">");
}

// The renderable object after `object` in the page's chain, or null.
Handle NextRenderable(const ObjectPage& page, Handle object) {
    // Objects that the page would not show are passed over, so that alignment is measured against
    // a neighbour the reader can see.
    for (Handle next = ObjectOf(object).next; next != nullptr; next = ObjectOf(next).next) {
        if (IsRenderableObject(page, next)) return next;
    }
    return nullptr;
}

// Tops are compared before bottoms. Tops of 10 and 12 give "top"; tops of 10 and 13 with bottoms
// of 30 and 31 give "bottom"; when both pairs differ by more than the tolerance, the answer is
// "middle".
std::string_view AlignWord(int topA, int topB, int bottomA, int bottomB) {
    if (std::abs(topA - topB) <= kAlignmentTolerance) return "top";
    if (std::abs(bottomA - bottomB) <= kAlignmentTolerance) return "bottom";
    return "middle";
}

// The record that a field object shows, with its table's fields.
struct ShownField {
    // A null descriptor means that there is no such field, and the object is then not rendered. A
    // null record means that the field is known but no record is at hand, and it shows its type's
    // empty value. The record is borrowed, not owned.
    const FieldArray* fields = nullptr;
    const FieldDescriptor* descriptor = nullptr;
    RecordBuffer* record = nullptr;
    TableNumber table = 0;
    int16_t field = 0;
};

ShownField FindShownField(const ObjectPage& page, Handle object) {
    ShownField shown;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    // Table 0 in the object stands for the table of the window.
    shown.table = field.table != 0 ? field.table : page.window.tableNumber;
    shown.field = field.field;
    if (!IsTableNumber(shown.table)) return shown;
    shown.descriptor = FindField(shown.table, field.field);
    if (shown.descriptor == nullptr) return shown;
    const FieldArray* fields = nullptr;
    int16_t number = 0;
    RecordBuffer* record = nullptr;
    // The window's own reference comes first; its fields and record are taken over only when the
    // call succeeds.
    if (FormObjectRef(object, &page.window).GetFieldRef(fields, number, record)) {
        shown.fields = fields;
        shown.record = record;
    }
    // A list's rows show the table's current record.
    if (shown.record == nullptr) {
        const TableState& state = TableStateOf(shown.table);
        // Without a loaded table state the record stays null, which the caller has to expect.
        if (state.IsLoaded()) shown.record = state.record.get();
    }
    return shown;
}

std::string PictureSource(const PictureObject& picture, bool withMarker) {
    // A library picture has a fixed path made of its two numbers, such as /KZimg/KZstatic/12.3,
    // with neither context nor marker.
    if (picture.kind == FormObjectKind::LibraryPicture)
        return "/KZimg/KZstatic/" + std::to_string(picture.pictureNumber) + "." +
               std::to_string(picture.webPictureNumber);
    std::string source = LinkStart("KZimg/KZlayout/") + std::to_string(picture.webPictureNumber);
    // With relative links the source ends at the picture's number. Otherwise the context's number
    // follows and, if the caller wants it, the picture's number once more.
    if (!UsesRelativeLinks()) {
        source += std::string(kMarkerSegment) + std::to_string(CurrentWeb().contextId) + ".";
        if (withMarker) source += std::to_string(picture.webPictureNumber);
    }
    return source;
}

// The button whose rectangle meets the picture: an invisible, area or bevel button, or a cell
// grid, which makes the picture a button.
Handle ButtonOverPicture(const ObjectPage& page, const Rect& rect) {
    for (Handle object = page.chain; object != nullptr; object = ObjectOf(object).next) {
        // The kind must be tested before the object is read as an ActiveObject, since other kinds
        // have a different layout.
        if (ObjectOf(object).kind != FormObjectKind::Active) continue;
        const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
        if (type != active_type::kInvisibleButton && type != active_type::kAreaButton &&
            type != active_type::kBevelButton && type != active_type::kCellGrid)
            continue;
        const Rect& other = ObjectOf(object).rect;
        // All four comparisons are strict, so rectangles that merely share an edge do not meet: a
        // button that begins at 100 does not cover a picture that ends at 100. The first match in
        // the chain wins.
        if (other.left < rect.right && rect.left < other.right && other.top < rect.bottom &&
            rect.top < other.bottom)
            return object;
    }
    return nullptr;
}

std::string VariableImage(const ObjectPage& page, const Rect& row, Handle object,
                          const ActiveObject& active) {
    const WebConnection& web = CurrentWeb();
    std::string out = "<IMG Src=\"" + LinkStart("KZimg/") +
                      Escaped(FormatVariableInputName(active.variableName, active.interprocess));
    // The context's number goes into the address only when links are not relative.
    out += UsesRelativeLinks() ? "/"
                               : std::string(kMarkerSegment) + std::to_string(web.contextId) + ".";
    // The two numbers run together without a separator: 41 and 7 give 417. The closing quote
    // belongs to the Src that was opened with the tag.
    out += std::to_string(NextUniqueNumber()) + std::to_string(web.pageCounter) + "\"";
    WriteAlignAttribute(out, page, row, object);
    AppendLine(out, ">");
    return out;
}

// How a plug-in area answers the page's question: its own HTML, a picture, or a picture that takes
// clicks. Asked by event 128; what it handed out goes back to it with event 130.
constexpr int16_t kAreaPageEvent = 128;
constexpr int16_t kAreaReleaseEvent = 130;
enum class AreaShows : int16_t { Html = 1, Picture = 2, ImageMap = 3 };

// The area's picture comes from a request of its own, named by the time so that no cache serves an
// older one.
std::string AreaPictureSource(const std::string& name, uint32_t ticks) {
    const WebConnection& web = CurrentWeb();
    // The result brings its own double quotes, so the caller writes Src= without any.
    return "\"" + LinkStart("KZimg/") + name + "/" + std::to_string(ticks) +
           (UsesRelativeLinks()
                ? std::string()
                : std::string(kMarkerSegment) + std::to_string(web.contextId) + ".") +
           std::to_string(web.pageCounter) + "\"";
}

void WriteAreaPicture(std::string& out, const ObjectPage& page, const Rect& row, Handle object,
                      const std::string& name, AreaShows shows) {
    const WebConnection& web = CurrentWeb();
    // Read once, so that the link around a clickable picture and the picture itself carry the same
    // number.
    const uint32_t ticks = toolbox::TickCount();
    // The link has to enclose the image: with ISMAP the browser follows it and appends the
    // position of the click to its address. The closing tag below depends on the same test.
    if (shows == AreaShows::ImageMap) {
        out += "<A HREF=\"" + LinkStart("KZmap/") + name + "/" + std::to_string(ticks) +
               (UsesRelativeLinks()
                    ? std::string("/")
                    : std::string(kMarkerSegment) + std::to_string(web.contextId) + ".") +
               std::to_string(web.pageCounter) + "/\">";
    }
    out += std::string(shows == AreaShows::ImageMap ? "<IMG ISMAP Src=" : "<IMG Src=") +
           AreaPictureSource(name, ticks) + " ";
    WriteAlignAttribute(out, page, row, object);
    AppendLine(out, ">");
    if (shows == AreaShows::ImageMap) AppendLine(out, "</A>");
}

// A plug-in area shows as the area itself says; one that says nothing known shows nothing.
void RenderPluginArea(std::string& out, const ObjectPage& page, const Rect& row, Handle object,
                      const std::string& name) {
    // CurrentAreaEvent is shared: the question goes out in it and the area writes its answer into
    // it. It is therefore set right before the dispatch and copied right after, before another
    // event can replace it.
    CurrentAreaEvent = AreaEvent{.what = kAreaPageEvent};
    DispatchPluginAreaEvent(object, AreaEventKind::Current);
    const AreaEvent answer = CurrentAreaEvent;
    // In the answer, the modifiers say how the area shows itself, the message refers to its HTML
    // and "when" gives the number of bytes.
    switch (static_cast<AreaShows>(answer.modifiers)) {
        case AreaShows::Html: {
            const auto* bytes =
                static_cast<const char*>(Ref32<void>::FromValue(answer.message).Get());
            // Copied into the page before the release event below, after which the area's bytes
            // must no longer be read. The bytes go in as they are, without escaping.
            if (bytes != nullptr && answer.when > 0) out.append(bytes, size_t(answer.when));
            // The area gets its own answer back with only the event's code changed, so it finds in
            // the message what it handed out. The picture answers send no release event.
            CurrentAreaEvent = answer;
            CurrentAreaEvent.what = kAreaReleaseEvent;
            DispatchPluginAreaEvent(object, AreaEventKind::Current);
            return;
        }
        case AreaShows::Picture:
        case AreaShows::ImageMap:
            return WriteAreaPicture(out, page, row, object, name,
                                    static_cast<AreaShows>(answer.modifiers));
        // An answer outside the three known values leaves the page as it was.
        default: return;
    }
}

void WriteTabStrip(std::string& out, const ActiveObject& object, const ValueCell& value,
                   const FormWindow& window) {
    const std::string name =
        Escaped(FormatVariableInputName(object.variableName, object.interprocess));
    const std::vector<std::string> labels = TabLabels(value, object);
    // Tabs count from 1, like the window's pages, while the labels are indexed from 0. The tab of
    // the current page is plain text; the third of the others links to the name followed by "=3".
    for (size_t i = 1; i <= labels.size(); ++i) {
        const bool current = static_cast<int>(i) == window.currentPage;
        if (!current) {
            out += "<A HREF=\"" + LinkStart("KZTAB/") + name + "=" + std::to_string(i) +
                   MarkerSuffix() + "\">";
        }
        const std::string& label = labels[i - 1];
        // A tab without a label shows its number, since an empty link would give the user nothing
        // to click.
        out += label.empty() ? std::to_string(i) : ValueLines(label, ValueTextMode::HtmlKeepLines);
        out += current ? "  " : "</A>  ";
    }
    out += "<BR><HR><BR>";
}

void WriteSelectionList(std::string& out, const ActiveObject& object, const ValueCell& value,
                        const std::string& disabled) {
    // RenderActiveObject answers with the same test, so the two must stay in step: what is not an
    // array writes nothing and is reported as not rendered.
    if (!value.IsArray()) return;
    const ArrayValue& array = AsArray(value);
    out += "<SELECT" + Attribute("Name", Escaped(FormatVariableInputName(object.variableName,
                                                                         object.interprocess)));
    out += disabled;
    if (object.objectType == active_type::kScrollableArea) {
        // Raised to at least 1, because the height is divided by it.
        const int lineHeight = std::max(LineHeight(object.font, object.size), 1);
        // The number of visible lines, at least 2: an area 50 high with lines of 12 gives 52 / 12,
        // so 4, and one 10 high would give 1 and gets 2. A list with a size of 1 would appear as a
        // pop-up menu in the browser.
        out +=
            Attribute("Size", std::to_string(std::max(2, (Height(object.rect) + 2) / lineHeight)));
    }
    AppendLine(out, ">");
    // Elements 1 to the count are offered and element 0 is not. Each posts its number rather than
    // its text, so equal texts can still be told apart.
    for (int32_t i = 1; i <= array.data.count; ++i) {
        out += i == array.data.current ? "<OPTION Selected Value=" : "<OPTION Value=";
        out += "\"" + std::to_string(i) + "\">";
        AppendLine(out, ValueLines(ValueText(ViewArrayElement(array, i), object.format),
                                   ValueTextMode::HtmlKeepLines));
    }
    AppendLine(out, "</SELECT>");
}

// A control that a post could not change (in a list, or while its variable is disabled) says so.
std::string Disabled(const ObjectPage& page, Handle object) {
    // Uses the test that also decides in IsDisplayOnly, so a control looks disabled exactly where
    // an entry would show as text outside a list cell.
    const bool offered = IsOfferedForEntry(page.window, object) != OfferedInput::None;
    return offered ? "" : " disabled";
}

// A button that cannot do in a browser what it says: it acts on the row chosen in an included
// list, of which a page shows no rows to choose, or it saves a record that another process holds.
bool CannotActInPage(const ObjectPage& page, const ActiveObject& button) {
    const auto action = static_cast<AutomaticAction>(button.automaticAction);
    if (action == AutomaticAction::OpenRow || action == AutomaticAction::DeleteRow) return true;
    // Relies on the order of AutomaticAction: every action from Accept to AcceptAndLast has to be
    // one that saves the record.
    const bool saves =
        action >= AutomaticAction::Accept && action <= AutomaticAction::AcceptAndLast;
    const FormWindow& window = page.window;
    // In a list, in a dialog or without a table there is no record of the window's own to be held
    // elsewhere, so the lock is not looked at.
    return saves && !window.listMode && window.dialogContext == nullptr &&
           IsTableNumber(window.tableNumber) &&
           TableStateOf(static_cast<TableNumber>(window.tableNumber)).lockedElsewhere;
}

// What a click on a box with three states does after the browser's own toggle: from off the
// browser has ticked it; from on it becomes mixed; from mixed it becomes off.
std::string NextCheckStateScript() {
    // The box's value remembers the mixed state, because the browser clears the indeterminate mark
    // itself before the handler runs. From off, the value is "on" and the box is now ticked, so
    // neither branch applies. The script uses single quotes only, since it goes into a
    // double-quoted attribute.
    const std::string mixed(kMixedCheckBoxValue);
    return "if(this.value=='" + mixed + "'){this.value='on';this.checked=false}" +
           "else if(!this.checked){this.value='" + mixed +
           "';this.checked=true;this.indeterminate=true}";
}

// A check box, ticked when it is on. One with three states steps from off to on to mixed and
// round again, as a click on the screen does: the page's script shows the mixed state, which the
// box posts as kMixedCheckBoxValue. Without scripts a mixed box is ticked and posts itself
// unchanged.
std::string CheckBoxInput(std::string_view name, const ActiveObject& box, const ValueCell& value,
                          std::string_view disabled) {
    const int state = CheckBoxState(box, value);
    const bool threeStates = box.threeState != 0;
    const bool mixed = threeStates && state == 2;
    std::string out = "<INPUT" + Attribute("Type", "checkbox") + Attribute("Name", name) +
                      Attribute("Value", mixed ? kMixedCheckBoxValue : "on");
    // State 2 ticks the box as well, which is how a mixed one appears until the script has marked
    // it.
    if (state != 0) out += " checked";
    if (threeStates) out += Attribute("onClick", NextCheckStateScript());
    out += std::string(disabled) + ">";
    // The script must follow the box directly: it finds the box as its previous sibling, and a
    // line end between the two would be a text node in that place. For this reason the tag above
    // is closed without one.
    if (mixed) {
        out += R"(<SCRIPT LANGUAGE="JAVASCRIPT">)"
               "document.currentScript.previousSibling.indeterminate=true</SCRIPT>";
    }
    return out;
}

std::string RadioName(const ActiveObject& object) {
    // Browsers group radio buttons by name, so those whose variables begin with the same letter
    // and have the same scope form one group: the process variables bRed and bBlue both give
    // "kzradio.b". Which one was chosen is told by the value that WriteRadioButton writes.
    std::string name = "kzradio";
    name += object.interprocess ? "-" : ".";
    if (!object.variableName.empty()) name += object.variableName[0];
    return Escaped(name);
}

}  // namespace

// An array in the variable comes first, with elements 1 to its count formatted like the object.
// Otherwise the labels are decoded from the object's value list. With neither, the result is empty
// and the strip has no tabs.
std::vector<std::string> TabLabels(const ValueCell& value, const ActiveObject& object) {
    std::vector<std::string> labels;
    if (value.IsArray()) {
        const ArrayValue& array = AsArray(value);
        for (int32_t i = 1; i <= array.data.count; ++i)
            labels.push_back(ValueText(ViewArrayElement(array, i), object.format));
        return labels;
    }
    if (object.valueList == nullptr) return labels;
    return DecodeValueList(HandleBytes(object.valueList));
}

// Decides by kind alone whether a page has a place for the object; hidden ones are out at once.
// Without a context, texts and non-enterable variables remain, and rectangles where the browser
// level allows them. True does not promise output: RenderFormObject answers false for a rectangle,
// an external area or a bevel button.
bool IsRenderableKind(Handle object, int16_t browserLevel, bool listForm, bool noContextMode) {
    const FormObject& shown = ObjectOf(object);
    if (shown.hidden != 0) return false;
    switch (shown.kind) {
        case FormObjectKind::Text: return true;
        case FormObjectKind::Field:
        case FormObjectKind::Picture:
        case FormObjectKind::GroupBox:
        case FormObjectKind::LibraryPicture: return !noContextMode;
        case FormObjectKind::Rect: return browserLevel == browser_level::kHtml40 && !listForm;
        case FormObjectKind::Line:
            // The same limit as in RenderLineObject, with the height taken without its sign
            // because a line may run upwards. One 4 high becomes a rule; one 5 high is left out.
            return !noContextMode && std::abs(Height(shown.rect)) <= kMostRuleHeight;
        case FormObjectKind::Active: {
            const uint8_t type = ObjectAs<ActiveObject>(object).objectType;
            if (noContextMode) return type == active_type::kNonEnterable;
            switch (type) {
                case active_type::kEnterable:
                case active_type::kNonEnterable:
                case active_type::kButton:
                case active_type::kRadioButton:
                case active_type::kCheckBox:
                case active_type::kPopUpMenu:
                case active_type::kScrollableArea:
                case active_type::kExternalArea:
                case active_type::kPluginArea:
                case active_type::kTabStrip:
                case active_type::kBevelButton:
                case active_type::kDropDownList:
                case active_type::kComboBox:
                case active_type::kLookPopUpMenu:
                case active_type::kDefaultButton: return true;
                default: return false;
            }
        }
        default: return false;
    }
}

bool IsRenderableObject(const ObjectPage& page, Handle object) {
    // Either sign is enough: the window itself is in list mode, or the cell being written belongs
    // to a list.
    const bool listForm = page.window.listMode || page.cell == PageCell::ListCell;
    return IsRenderableKind(object, page.browserLevel, listForm, page.noContextMode);
}

// A tiled picture at the top left corner, exactly at 0,0, serves as the page's background. The
// kind is tested before the object is read as a PictureObject.
bool IsBackgroundPicture(Handle object) {
    const FormObject& shown = ObjectOf(object);
    if (!IsPictureKind(shown.kind) || shown.rect.top != 0 || shown.rect.left != 0) return false;
    return ObjectAs<PictureObject>(object).alignment == PictureObject::kTiled;
}

// Answers the first visible match in the chain, or null when the form has no background.
Handle FindBackgroundPicture(Handle chain) {
    for (Handle object = chain; object != nullptr; object = ObjectOf(object).next) {
        if (ObjectOf(object).hidden == 0 && IsBackgroundPicture(object)) return object;
    }
    return nullptr;
}

bool IsDisplayOnly(const ObjectPage& page, Handle object) {
    // A list's cells show text whatever the object allows, so the question about entry is not even
    // asked.
    if (page.cell == PageCell::ListCell) return true;
    // The test that a post is checked against: what shows as text can never be written back.
    return IsOfferedForEntry(page.window, object) == OfferedInput::None;
}

// An empty answer means that no alignment needs to be written, as for left and system
// justification. A field that is an input gets none either; only its shown text is aligned, by the
// object's setting and the field's type.
std::string_view TextAlignWord(const ObjectPage& page, Handle object) {
    TextJustification justification = TextJustification::System;
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: {
            if (!IsDisplayOnly(page, object)) return {};
            const ShownField shown = FindShownField(page, object);
            if (shown.descriptor == nullptr) return {};
            justification =
                FieldJustification(ObjectAs<FieldObject>(object), shown.descriptor->type);
            break;
        }
        case FormObjectKind::Text:
            justification = JustificationOfAlignment(ObjectAs<TextObject>(object).alignment);
            break;
        default: return {};
    }
    switch (justification) {
        case TextJustification::Right: return "RIGHT";
        case TextJustification::Centre: return "CENTER";
        default: return {};
    }
}

void WriteAlignAttribute(std::string& out, const ObjectPage& page, const Rect& row, Handle object) {
    const Rect& rect = ObjectOf(object).rect;
    std::string_view word;
    // An object that starts below the row cannot be aligned with it and is compared with the next
    // renderable object instead; the last one on the page then gets no attribute. With a row that
    // ends at 40, a top of 41 takes this branch and a top of 40 does not.
    if (rect.top > row.bottom) {
        const Handle next = NextRenderable(page, object);
        if (next == nullptr) return;
        const Rect& other = ObjectOf(next).rect;
        word = AlignWord(rect.top, other.top, rect.bottom, other.bottom);
    } else {
        word = AlignWord(rect.top, row.top, rect.bottom, row.bottom);
    }
    out += Attribute("Align", word);
}

// Callers that divide by the result raise it to at least 1 first.
int LineHeight(int16_t font, int16_t size) {
    return FontOf(font, size)->Info().LineHeight();
}

bool UsesMonospacedFont() {
    // Fixed-width text is considered for character set 0 only.
    if (CurrentWeb().charset != 0) return false;
    const std::shared_ptr<Font> font = FontOf(FormsFontNumber(), 12);
    // A font counts as fixed-width when its widest and narrowest letters advance equally.
    return font->Advance('M') == font->Advance('i');
}

bool EntryChecksOn() {
    return CurrentWebSettings.entryChecks;
}

void WriteBooleanField(std::string& out, std::string_view name, std::string_view format,
                       bool value) {
    // The format chooses the control. "Paid" gives one check box with that label, and "Yes;No"
    // gives two radio buttons that share a name and post "on" or "off".
    const size_t split = format.find(';');
    if (split == std::string_view::npos) {
        // Without a value attribute a ticked box posts "on", the same word as the first radio
        // button.
        out += "<INPUT" + Attribute("Type", "checkbox") + Attribute("Name", name);
        if (value) out += " checked";
        AppendLine(out, ">" + Escaped(format));
        return;
    }
    out +=
        "<INPUT" + Attribute("Type", "radio") + Attribute("Name", name) + Attribute("Value", "on");
    if (value) out += " checked";
    AppendLine(out, ">" + Escaped(format.substr(0, split)));
    out +=
        "<INPUT" + Attribute("Type", "radio") + Attribute("Name", name) + Attribute("Value", "off");
    if (!value) out += " checked";
    AppendLine(out, ">" + Escaped(format.substr(split + 1)));
}

void WriteEntryCheckScript(std::string& out) {
    // The stored text is cut at its first "^", where the script appends the bound itself; a text
    // without one is used whole. It goes through ScriptStringText because it ends up between
    // double quotes in the script.
    const auto message = [](int16_t list, int16_t item) {
        const PString255 text = GetIndStringCached(list, item);
        return ScriptStringText(text.View().substr(0, text.View().find('^')));
    };
    AppendLine(out, R"(<SCRIPT LANGUAGE="JAVASCRIPT">)");
    // One row for each bound function: its head, its test, the message's item and the parameter
    // shown behind the message. The names must match the calls that EntryChecks writes. An empty
    // entry gives NaN in parseFloat, which is neither below nor above a bound, so only check_null
    // objects to it.
    const struct {
        const char* function;
        const char* test;
        int16_t item;
        const char* bound;
    } bounds[] = {{"check_min_num(obj,min)", "if (parseFloat(obj.value) < min)", 3, "min"},
                  {"check_max_num(obj,max)", "if (parseFloat(obj.value) > max)", 2, "max"}};
    for (const auto& check : bounds) {
        AppendLine(out, std::string("function ") + check.function);
        AppendLine(out, "{");
        AppendLine(out, std::string("\t") + check.test);
        AppendLine(out, "\t{");
        out += "\t\talert(\"" + message(kEntryLimitTexts, check.item) + "\"";
        AppendLine(out, std::string(" + String(") + check.bound + "));");
        AppendLine(out, "\t}");
        AppendLine(out, "}");
    }
    AppendLine(out, "function check_null(obj)");
    AppendLine(out, "{");
    AppendLine(out, "\tif (obj.value == \"\")");
    AppendLine(out, "\t{");
    // This message is put together from two items and has no bound behind it.
    out += "\t\talert(\"" + message(kMandatoryTexts, 1) + message(kMandatoryTexts, 5) + "\"";
    AppendLine(out, ");");
    AppendLine(out, "\t}");
    AppendLine(out, "}");
    AppendLine(out, "</SCRIPT>");
}

// The picture comes from its own request, named so that no cache serves an older one.
void WritePictureField(std::string& out, const ObjectPage& page, const Rect& row, Handle object,
                       const ShownField& shown, const std::string& name) {
    out += "<IMG Src=\"" + LinkStart("KZimg/") + name;
    // The field's name is the same in every row of a list, so the record's number is added to tell
    // the rows apart: the name followed by "*17" for record 17.
    if (page.window.listMode || page.cell == PageCell::ListCell)
        out += "*" + std::to_string(TableStateOf(shown.table).recordNumber);
    out += MarkerSuffix() + "/" + std::to_string(NextUniqueNumber()) +
           std::to_string(CurrentWeb().pageCounter) + "\"";
    WriteAlignAttribute(out, page, row, object);
    AppendLine(out, ">");
}

// Shown, the box changes nothing: a post that leaves out an unchecked box is what clears it.
void WriteBooleanFieldObject(std::string& out, const FieldObject& field, const std::string& name,
                             const FieldValue& value, bool displayOnly) {
    // The type is tested first, because std::get would throw on a value that holds no bool.
    const bool on = std::holds_alternative<bool>(value) && std::get<bool>(value);
    if (!displayOnly) return WriteBooleanField(out, name, field.format.View(), on);
    // The format gives the two labels, "true;false"; without them the value shows as 1 or 0.
    const size_t split = field.format.View().find(';');
    // The label is a view into the field's format, or one of two constants, and is used up before
    // this method returns. With "Yes;No", true shows "Yes" and false shows "No".
    std::string_view label = field.format.View();
    if (split != std::string_view::npos)
        label = on ? label.substr(0, split) : label.substr(split + 1);
    else
        label = on ? std::string_view("1") : std::string_view("0");
    out += ShownValue(Escaped(label), field.foreColor, field.style);
}

void WriteFieldInput(std::string& out, const ObjectPage& page, const FieldObject& field,
                     const ShownField& shown, const std::string& name, const std::string& text) {
    const FieldType type = shown.descriptor->type;
    // The line height is raised to at least 1 before the division. An object lower than one line
    // gives 0 rows and so a single-line input.
    const int rows = Height(field.rect) / std::max(LineHeight(field.font, field.size), 1);
    // The definition's mandatory flag is passed on for alpha and number fields only. Other types
    // are checked for an empty entry when the object's own extras ask for it.
    const bool mandatory = shown.descriptor->Has(kFieldMandatory) &&
                           (type == FieldType::Alpha || type == FieldType::Real ||
                            type == FieldType::Integer || type == FieldType::Longint);
    const ValueType valueType = ValueTypeOfField(type);
    WriteTextInput(out, page, name, text, valueType, shown.descriptor->alphaLength, rows,
                   field.rect, EntryChecks(field.extras, valueType, mandatory),
                   InputValueOf(field.extras, true));
}

bool RenderFieldObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object) {
    const ShownField shown = FindShownField(page, object);
    // An unknown table or field ends here; the code below relies on the descriptor.
    if (shown.descriptor == nullptr) return false;
    const TableRow& table = TableRowOf(shown.table);
    // A user outside the table's load group gets nothing at all, not even a disabled input. This
    // has to come before any value is read.
    if (!UserMay(table.access.load)) return false;
    const FieldObject& field = ObjectAs<FieldObject>(object);
    const FieldType type = shown.descriptor->type;
    const std::string name = FormatFieldInputName(shown.table, shown.field);
    // Without a record the field still appears, with the empty value of its type.
    const FieldValue value = shown.record != nullptr
                                 ? GetRecordFieldValue(*shown.record, shown.field)
                                 : EmptyFieldValue(type);
    // A read-only table turns each of its fields into shown text, even where the object itself
    // would take an entry.
    const bool displayOnly = IsDisplayOnly(page, object) || TableStateOf(shown.table).readOnly;

    switch (type) {
        case FieldType::Subtable: return false;
        case FieldType::Picture:
            // A record without a picture leaves the place empty, which saves an image request that
            // has nothing to deliver.
            if (FieldValueText(value).empty()) return false;
            WritePictureField(out, page, row, object, shown, name);
            return true;
        case FieldType::Boolean:
            WriteBooleanFieldObject(out, field, name, value, displayOnly);
            return true;
        default: break;
    }
    const std::string text = FieldValueDisplayText(value, type, field.format);
    if (displayOnly) {
        // Bullets replace a secret before the HTML is made, so its characters do not reach the
        // page. This local hides the ShownField of the same name until the block ends.
        const std::string shown = ConcealsEntry(field.extras) ? ShownSecret(text) : text;
        out +=
            ShownValue(ValueLines(shown, ValueTextMode::HtmlLines), field.foreColor, field.style);
        return true;
    }
    WriteFieldInput(out, page, field, shown, name, text);
    return true;
}

bool RenderTextObject(std::string& out, const ObjectPage& page, Handle object) {
    static_cast<void>(page);
    const TextObject& shown = ObjectAs<TextObject>(object);
    std::string text;
    if (shown.text != nullptr) {
        const std::span<uint8_t> bytes = HandleBytes(shown.text);
        // The stored length is limited on both sides: a negative one counts as 0, and one beyond
        // the block is cut to the block's size. A length of 50 in a block of 30 bytes copies 30.
        text.assign(reinterpret_cast<const char*>(bytes.data()),
                    std::min<size_t>(bytes.size(),
                                     static_cast<size_t>(std::max<int16_t>(shown.textLength, 0))));
    }
    if (!text.empty() && text.front() == '{') {
        // A text that begins with "{" names a file to put in its place: "{menu.htm}" gives
        // menu.htm. What follows the brace is ignored, and without a closing brace the whole rest
        // is the name.
        const std::string file = text.substr(1, text.find('}') - 1);
        // Collected apart from the page, so that whatever a failing call leaves behind is dropped
        // and only the dashes appear.
        std::string included;
        if (ProcessHtmlFile(included, file, HtmlFilePart::Included, nullptr, HtmlTags::Expanded) ==
            0)
            out += included;
        else
            out += kMissingFileText;
        // The text's own font, colour and style are not applied to an included file.
        return true;
    }
    const bool typewriter = UsesMonospacedFont();
    if (shown.style & kStyleUnderline) out += "<U>";
    if (shown.style & kStyleBold) out += "<B>";
    if (shown.style & kStyleItalic) out += "<I>";
    if (typewriter) out += "<TT>";
    out += FontStart(shown.foreColor);
    out += ValueLines(text, ValueTextMode::HtmlLines);
    if (typewriter) out += "</TT>";
    if (shown.style & kStyleItalic) out += "</I>";
    if (shown.style & kStyleBold) out += "</B>";
    if (shown.style & kStyleUnderline) out += "</U>";
    out += FontEnd(shown.foreColor);
    return true;
}

bool RenderLineObject(std::string& out, Handle object) {
    // Repeats the limit of IsRenderableKind, so a steep line writes nothing even when this is
    // called without that question.
    if (std::abs(Height(ObjectOf(object).rect)) > kMostRuleHeight) return false;
    AppendLine(out, "<HR>");
    return true;
}

bool RenderPictureObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object) {
    const PictureObject& picture = ObjectAs<PictureObject>(object);
    // A button that meets the picture decides the tag: with one the picture becomes an image input
    // that submits the form, without one it is a plain image.
    const Handle button = ButtonOverPicture(page, picture.rect);
    if (button != nullptr) {
        // The input is named by the picture's number, and the browser posts the position of the
        // click under that name.
        out += "<INPUT" + Attribute("Type", "image") +
               Attribute("Src", PictureSource(picture, false)) +
               Attribute("Name", std::to_string(picture.webPictureNumber)) +
               Attribute("Border", "0");
    } else {
        out += "<IMG" + Attribute("Src", PictureSource(picture, true));
    }
    // The size is taken from the picture's own frame, not from the object's rectangle, and only
    // when an embedded picture is present. A library picture goes out without a size.
    if (picture.picture != nullptr && picture.kind == FormObjectKind::Picture) {
        const Rect frame = PictureFrame(picture.picture);
        out += Attribute("Width", std::to_string(Width(frame))) +
               Attribute("Height", std::to_string(Height(frame)));
    }
    WriteAlignAttribute(out, page, row, object);
    if (button != nullptr) {
        const ActiveObject& tip = ObjectAs<ActiveObject>(button);
        // The covering button's help text becomes the alternative text, since the picture stands
        // in for the button. When none is found, the attribute is left out.
        PString255 text;
        if (GetHelpText(tip.helpId, tip.helpPart1, tip.helpPart2, page.window.tableFields, text,
                        kMostAltText + 1))
            out += Attribute("ALT", Escaped(text.View()));
    }
    AppendLine(out, ">");
    return true;
}

// An entry area of a variable: its picture, its value shown, or an input.
void WriteVariableEntry(std::string& out, const ObjectPage& page, const Rect& row, Handle object,
                        const ValueCell& value, const std::string& name) {
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    // Comes before the value is turned into text, because a picture is delivered by a request of
    // its own.
    if (value.type == ValueType::Picture) {
        out += VariableImage(page, row, object, active);
        return;
    }
    const std::string text = ValueText(value, active.format);
    if (IsDisplayOnly(page, object)) {
        const std::string shown = ConcealsEntry(active.extras) ? ShownSecret(text) : text;
        out +=
            ShownValue(ValueLines(shown, ValueTextMode::HtmlLines), active.foreColor, active.style);
        return;
    }
    const int rows = Height(active.rect) / std::max(LineHeight(active.font, active.size), 1);
    // Both string types are treated as an alpha, whose input is limited to kVariableInputLength
    // characters.
    const ValueType type = value.type == ValueType::FixedString ? ValueType::Alpha : value.type;
    // Only enterable areas get browser checks. A variable has no field definition, so the
    // mandatory rule can come from the object's extras alone.
    WriteTextInput(out, page, name, text, type, kVariableInputLength, rows, active.rect,
                   active.objectType == active_type::kEnterable
                       ? EntryChecks(active.extras, value.type, false)
                       : std::string(),
                   InputValueOf(active.extras, !value.IsUndefined()));
}

void WriteRadioButton(std::string& out, const ObjectPage& page, Handle object,
                      const ValueCell& value) {
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    // The value is the variable's name: the buttons of a group share theirs, so the posted value
    // is what tells which was chosen. The label follows the tag, inside the same colour.
    out += FontStart(active.foreColor) + "<INPUT" + Attribute("Type", "radio") +
           Attribute("Name", RadioName(active)) +
           Attribute("Value", Escaped(active.variableName.View()));
    if (ValueIsOn(value)) out += " checked";
    out += Disabled(page, object);
    AppendLine(out, ">" + Escaped(active.format.View()) + FontEnd(active.foreColor));
}

bool RenderActiveObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object) {
    const ActiveObject& active = ObjectAs<ActiveObject>(object);
    const ObjectVariable variable = ReadObjectVariable(active);
    const ValueCell& value = *variable.value;
    const std::string name =
        Escaped(FormatVariableInputName(active.variableName, active.interprocess));
    switch (active.objectType) {
        case active_type::kEnterable:
        case active_type::kNonEnterable:
            WriteVariableEntry(out, page, row, object, value, name);
            return true;
        case active_type::kButton:
        case active_type::kDefaultButton:
            out +=
                FontStart(active.foreColor) + "<INPUT" + Attribute("Type", "submit") +
                Attribute("Name", name) + Attribute("Value", Escaped(active.format.View())) +
                (CannotActInPage(page, active) ? std::string(" disabled") : Disabled(page, object));
            AppendLine(out, ">" + FontEnd(active.foreColor));
            return true;
        case active_type::kRadioButton: WriteRadioButton(out, page, object, value); return true;
        case active_type::kCheckBox:
            out += FontStart(active.foreColor) +
                   CheckBoxInput(name, active, value, Disabled(page, object));
            AppendLine(out, Escaped(active.format.View()) + FontEnd(active.foreColor));
            return true;
        case active_type::kPopUpMenu:
        case active_type::kScrollableArea:
        case active_type::kDropDownList:
        case active_type::kComboBox:
        case active_type::kLookPopUpMenu:
            WriteSelectionList(out, active, value, Disabled(page, object));
            // Matches the early return of WriteSelectionList, which writes nothing unless the
            // variable holds an array.
            return value.IsArray();
        case active_type::kTabStrip: WriteTabStrip(out, active, value, page.window); return true;
        // Counts as rendered even when the area gave no usable answer and nothing was written.
        case active_type::kPluginArea: RenderPluginArea(out, page, row, object, name); return true;
        // Bevel buttons and external areas end here. A bevel button can still have its effect
        // through a picture that it meets, which RenderPictureObject makes clickable.
        default: return false;
    }
}

// The kind decides as which structure each renderer reads the object, so a new kind must be sent
// to one whose layout it has. A group box is read as a text object and shows its title in the same
// way.
bool RenderFormObject(std::string& out, const ObjectPage& page, const Rect& row, Handle object) {
    switch (ObjectOf(object).kind) {
        case FormObjectKind::Field: return RenderFieldObject(out, page, row, object);
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: return RenderTextObject(out, page, object);
        case FormObjectKind::Active: return RenderActiveObject(out, page, row, object);
        case FormObjectKind::Picture:
        case FormObjectKind::LibraryPicture: return RenderPictureObject(out, page, row, object);
        case FormObjectKind::Line: return RenderLineObject(out, object);
        default: return false;
    }
}

}  // namespace kz
