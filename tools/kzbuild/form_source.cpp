/*
 * Compiles one form, given as a tree of source nodes, into the bytes of an IFF form with its
 * bands, markers and method id. CompileFormSource reads the form's own settings, then has a
 * FormBuilder turn the object lists into node lists, where list 0 is the background and list 1 the
 * first page. A Flow made for each list hands out rectangles in reading order, so an object's
 * place depends on those read before it. ReadObject picks the reader for an object by the key that
 * says its kind. Checks for unread keys run once the readers are done with a node, and
 * WriteIffForm comes last.
 */
#include "kzbuild/form_source.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <tuple>
#include <vector>

#include "db/files/fields.h"
#include "db/files/structure.h"
#include "forms/form_object.h"
#include "forms/iff/iff_form.h"
#include "forms/nodes/form_nodes.h"
#include "forms/runtime/events/form_event.h"
#include "foundation/window/object_extras.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/form_values.h"
#include "kzbuild/pixmap.h"
#include "kzbuild/tool_io.h"
#include "language/code/token.h"
#include "language/code/tokenizer.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/resources/string_list.h"

namespace kz::build {
namespace {

// Also serves, negated, as the window size of a form that gives none; see ReadWindowSize.
constexpr int kMargin = 20;
// The gap between objects, between a label and its object, and between buttons; a row of buttons
// keeps twice this from what is above it.
constexpr int kSpacing = 8;
// The band under a text area that holds its scroll bar.
constexpr int kScrollBarBand = 16;
// How much taller than its text a one-line object (an entry, a button) is.
constexpr int kSingleLineInset = 6;

// Places objects that give no rectangle: each below the last, or beside it, at an even margin
// from the left and from `top`; objects with labels start after the widest label of their page.
class Flow {
public:
    // `labelWidth` is the widest label of the list, or 0 where there are no labels. The current
    // row starts out empty, at `top`.
    explicit Flow(int labelWidth, int top = kMargin)
        : labelWidth_(labelWidth), top_(top), rowTop_(top), rowBottom_(top) {}

    // Tries the forms of placement in order: `rect`, `at`, `beside`, and otherwise a new row
    // below. The width and height passed in are defaults that the source may override, except
    // under `rect`, which gives the rectangle whole.
    Rect Place(const Node& source, int width, int height, bool labelled) {
        width = source.Get<int>("width", width);
        height = source.Get<int>("height", height);
        Rect rect;
        if (const Node* given = source.Find("rect")) {
            rect = given->AsRect();
        } else if (const Node* at = source.Find("at")) {
            // Gives the top left corner only; the size still comes from the source or the caller.
            const Point corner = at->AsPoint();
            rect = Rect(corner.v, corner.h, corner.v + height, corner.h + width);
        } else if (source.Get("beside", false) && placed_) {
            rect = Rect(rowTop_, lastRight_ + kSpacing, rowTop_ + height,
                        lastRight_ + kSpacing + width);
        } else {
            const int top = placed_ ? rowBottom_ + kSpacing : top_;
            // With a widest label of 60, a labelled object starts at 20 + 60 + 8 = 88 and an
            // unlabelled one at 20.
            const int left = kMargin + (labelled ? labelWidth_ + kSpacing : 0);
            rect = Rect(top, left, top + height, left + width);
            // The row starts anew with no height; the maximum taken below then raises its bottom
            // to that of the object.
            rowTop_ = top;
            rowBottom_ = top;
        }
        // Only an object with a `rect` or `at` of its own can differ here. It begins a row, so
        // that what follows is placed below or beside it and not by the row before.
        if (rect.top != rowTop_) {
            rowTop_ = rect.top;
            rowBottom_ = rect.bottom;
        }
        // The tallest object of a row decides where the next row starts: with one from 20 to 40
        // and one beside it from 20 to 70, the next top is 78.
        rowBottom_ = std::max<int>(rowBottom_, rect.bottom);
        lastRight_ = rect.right;
        bottom_ = std::max<int>(bottom_, rect.bottom);
        right_ = std::max<int>(right_, rect.right);
        placed_ = true;
        return rect;
    }

    // Room under the last object, which it draws below its rectangle.
    void ReserveBelow(int pixels) {
        // Counted from the bottom of the row, so it must be called right after Place, before
        // another row begins.
        rowBottom_ += pixels;
        bottom_ = std::max(bottom_, rowBottom_);
    }

    // With nothing placed it answers one spacing above the top, as though an object had ended
    // there, so that callers can add their gap without a special case.
    int Bottom() const { return placed_ ? bottom_ : top_ - kSpacing; }
    int Right() const { return right_; }

private:
    int labelWidth_;
    int top_;
    // Tells an empty flow from one whose last object merely ended at the margin.
    bool placed_ = false;
    int rowTop_;
    int rowBottom_;
    int lastRight_ = kMargin;
    // The lowest edge of the whole list, where rowBottom_ is that of the current row. The two part
    // when an object with its own position sits above earlier ones.
    int bottom_ = 0;
    int right_ = 0;
};

// Turns source nodes into form nodes and appends them to the caller's lists. It holds only the
// context and the form's text settings; positions live in the Flow passed along, so one builder
// serves the background and the pages.
class FormBuilder {
public:
    FormBuilder(const FormSourceContext& context, TextSettings text)
        : context_(context), text_(text) {}

    // The objects of one list, appended to `list` (a page or a group's children).
    void ReadObjects(const Node& objects, FormNodeList& list, Flow& flow);
    // The buttons of a dialog, in a row at the bottom right, the last one rightmost.
    void ReadButtons(const Node& buttons, FormNodeList& list, const Flow& flow);
    static int LabelWidth(const Node* objects, const TextSettings& text);

private:
    void ReadObject(const Node& source, FormNodeList& list, Flow& flow);
    void ReadCommon(const Node& source, FormObjectNode& node);
    void ReadActive(const Node& source, FormActiveNode& node, const TextSettings& text);
    OwnedHandle ReadEntryRules(const Node& rules);
    std::unique_ptr<FormObjectNode> ReadVariable(const Node& source, const Node& name,
                                                 uint32_t type, Flow& flow, bool labelled,
                                                 const TextSettings& text);
    std::unique_ptr<FormObjectNode> ReadField(const Node& source, const Node& name, Flow& flow,
                                              bool labelled, const TextSettings& text);
    std::unique_ptr<FormObjectNode> ReadText(const Node& source, const Node& text, bool groupBox,
                                             Flow& flow, const TextSettings& settings);
    std::unique_ptr<FormObjectNode> ReadShape(const Node& source, std::string_view kind,
                                              Flow& flow);

    // A reference, so the context has to outlive the builder.
    const FormSourceContext& context_;
    // The form's own settings, which an object starts from before its source changes them.
    TextSettings text_;
};

// A framed field or area that names no border of its own gets the plain one, so that it shows
// where it is.
void FrameByDefault(const Node& source, bool framed, FormObjectNode& node) {
    constexpr int16_t kPlainBorder = 1;
    // An explicit `border: 0` counts as a border named, so it keeps the object plain. Called after
    // ReadCommon, which has then stored the border that the source gives.
    if (framed && source.Find("border") == nullptr) node.borderStyle = kPlainBorder;
}

void FormBuilder::ReadCommon(const Node& source, FormObjectNode& node) {
    // A node named beforehand, as variables and fields are after themselves, keeps that name
    // unless the source gives another.
    if (const Node* name = source.Find("name")) node.name = name->Text(31);
    if (const Node* color = source.Find("color")) node.foreColor = ReadColorValue(*color);
    if (const Node* back = source.Find("background")) {
        // The word "none" leaves the node's own back colour in place; ReadActive and ReadText look
        // at the word again to switch off painting.
        if (back->Source() != "none") node.backColor = ReadColorValue(*back);
    }
    node.look = source.Get<int16_t>("look", 0);
    if (node.look < 0 || node.look > 4) source["look"].Fail("a look is 1 to 4, or 0 for none");
    // The default is the border the node already has, so leaving the key out changes nothing,
    // whatever the kind of node.
    node.borderStyle = source.Get<int16_t>("border", node.borderStyle);
    if (node.borderStyle < 0 || node.borderStyle > 5) source["border"].Fail("a border is 0 to 5");
    node.resizeFlags = ReadResize(source.Find("resize"));
}

OwnedHandle FormBuilder::ReadEntryRules(const Node& rules) {
    rules.Keys("entry");
    OwnedHandle extras(NewObjectExtrasHandle());
    // A reference into the handle's block, good only until the handle is resized further down.
    ObjectExtras& record = *BlockAs<ObjectExtras>(extras.get());
    // A missing key gives kNoList, while a key that names an unknown list stops the build, so a
    // misspelling does not pass as "no list".
    const auto list = [&](std::string_view key) -> int16_t {
        const Node* name = rules.Find(key);
        if (!name) return ObjectExtras::kNoList;
        const int16_t id = FindChoiceList(name);
        if (id == 0) name->Fail(NoSuchName("choice list", name->Source(), ChoiceListNames()));
        return id;
    };
    record.choiceList = list("choices");
    record.choiceListFlag = record.choiceList != ObjectExtras::kNoList;
    record.requiredList = list("required");
    record.excludedList = list("excluded");
    record.mandatory = rules.Get("mandatory", false);
    record.scrollBar = rules.Get("scroll bar", false);
    record.enterable = rules.Get("enterable", true);
    if (rules.Get("secret", false)) record.displayOption |= kConcealedEntry;
    const auto bound = [&](std::string_view key, EntryBound& into) {
        // Without the key the bound stays as NewObjectExtrasHandle made it. The number goes in
        // byte by byte because the record keeps it as raw storage and not as a double.
        const Node* value = rules.Find(key);
        if (!value) return;
        const double number = value->Real();
        into.type = ValueType::Real;
        std::memcpy(into.value, &number, sizeof number);
    };
    bound("minimum", record.minimum);
    bound("maximum", record.maximum);
    record.defaultText = rules.GetText("default", 31);
    const std::string filter = rules.GetText("filter");
    record.filterLength = static_cast<uint8_t>(filter.size());
    // The filter's text is stored behind the fixed part of the record, so the block grows by its
    // length. Resizing can move the block: `record` must not be used from here on, and the copy
    // below dereferences the handle afresh.
    if (toolbox::SetHandleSize(extras.get(), kEmptyObjectExtrasSize +
                                                 static_cast<int32_t>(filter.size())) != kNoError) {
        rules.Fail("out of memory");
    }
    std::copy(filter.begin(), filter.end(), *extras + kEmptyObjectExtrasSize);
    // Comes last, when the keys of the rules have been asked for.
    rules.RefuseUnreadKeys();
    return extras;
}

// Fills in what variables and fields share. It assigns the event mask, the format and the extras
// outright, so callers make their own changes to these only after it.
void FormBuilder::ReadActive(const Node& source, FormActiveNode& node, const TextSettings& text) {
    ReadCommon(source, node);
    node.font = text.font;
    node.size = text.points;
    node.style = text.style;
    node.styleSheet = text.styleSheet;
    if (const Node* align = source.Find("align")) node.alignment = ReadAlignment(*align);
    if (const Node* format = source.Find("format")) node.format = format->Text(255);
    node.helpId = source.Get<int16_t>("help", 0);
    if (const Node* tip = source.Find("tip")) {
        // An empty callback marks a form of the program's own, where tips are refused rather than
        // dropped silently.
        if (!context_.addTip) tip->Fail("the program's own forms have no tips");
        // The help number is read first and handed over, and the number that comes back replaces
        // it.
        node.helpId = context_.addTip(*tip, node.helpId);
    }
    node.eventMask = ReadEvents(source.Find("events"), 0);
    // Here "none" means that no background is painted, which differs from leaving the key out.
    node.noBackground = source.Find("background") && source["background"].Source() == "none";
    // Only a flag here; ReadVariable and ReadField reserve the room for the bar once the object
    // has its rectangle.
    node.bottomBand = source.Get("scroll bar", false);
    node.entryFlags[kEntryFlagKeyboardStop] = source.Get("keyboard", true);
    node.entryFlags[kEntryFlagDraggable] = source.Get("draggable", false);
    node.entryFlags[kEntryFlagDroppable] = source.Get("droppable", false);
    if (const Node* method = source.Find("method")) {
        if (!context_.compileMethod) method->Fail("the program's own forms have no methods");
        node.methodId = context_.compileMethod(*method);
    }
    // Has to precede the three-state setting in ReadVariable, which adds to these extras if there
    // are any.
    if (const Node* rules = source.Find("entry")) node.SetExtras(ReadEntryRules(*rules));
}

std::unique_ptr<FormObjectNode> FormBuilder::ReadVariable(const Node& source, const Node& name,
                                                          uint32_t type, Flow& flow, bool labelled,
                                                          const TextSettings& text) {
    auto variable = std::make_unique<FormVariableNode>(nullptr);
    // A `type` in the source overrides the one implied by the key. Settled first, because the
    // usual events, the focus, the frame and the default size below depend on it.
    if (const Node* given = source.Find("type")) type = Named(*given, kVariableTypes);
    CheckVariableName(name);
    variable->variableName = name.Text(31);
    // Set before ReadActive, so that a `name` in the source still wins over the variable's name.
    variable->name = variable->variableName;
    variable->objectType = type;
    ReadActive(source, *variable, text);
    // Follows ReadActive, which assigns the event mask and would wipe out anything given earlier.
    GiveUsualEvents(source, *variable, UsualVariableEvents(type));
    const std::string title = source.GetText("title");
    // The title is kept in the format, so it replaces a `format` that the source gives as well; an
    // empty title leaves that format alone.
    if (!title.empty()) variable->format = title;
    if (const Node* action = source.Find("action")) {
        variable->automaticAction = Named(*action, kActions);
    }
    variable->interprocess = source.Get("interprocess", false);
    if (const Node* options = source.Find("entry options")) {
        if (type != active_type::kExternalArea && type != active_type::kPluginArea) {
            options->Fail("only a plug-in or external area has entry options");
        }
        variable->entryOptions = static_cast<uint8_t>(options->Integer(0, UINT8_MAX));
    }
    if (source.Get("three states", false)) {
        if (type != active_type::kCheckBox) {
            source["three states"].Fail("only a check box has three states");
        }
        // Extras may exist already from the entry rules. New ones are made only if not, and the
        // option is added as a bit, so a concealed entry stays concealed.
        if (!variable->extras) variable->SetExtras(OwnedHandle(NewObjectExtrasHandle()));
        BlockAs<ObjectExtras>(variable->extras.get())->displayOption |= kThreeStateBox;
    }
    variable->entryOption2 = source.Get("framed", type <= 1);
    // Other types get no default border here, even when the source says `framed: true`.
    if (type <= 1) FrameByDefault(source, variable->entryOption2 != 0, *variable);
    variable->entryFlags[kEntryFlagFocus] =
        source.Get("takes focus", type == 0 || type == 21 || type == 23 || type == 25);
    if (const Node* key = source.Find("shortcut")) {
        const std::string character = key->Text();
        // A result of 0 means that the text names no function key; it is then taken as a single
        // character.
        if (const int function = FunctionKeyNumber(character); function != 0) {
            // A function key is pressed alone unless its keys say otherwise.
            variable->shortcutCharacter = key::kFunction;
            variable->shortcutKeyCode = FunctionKeyCode(function);
            variable->shortcutModifiers = 0;
        } else if (character.size() == 1) {
            // The length is that of the converted text, so an accented letter that takes one byte
            // there is accepted. A plain character is pressed with Command unless `shortcut keys`
            // says otherwise.
            variable->shortcutCharacter = static_cast<uint8_t>(character[0]);
            variable->shortcutModifiers = kCommandKey;
        } else {
            key->Fail("expected one character, or a function key from F1 to F15");
        }
        if (const Node* keys = source.Find("shortcut keys")) {
            // Keys that are listed replace the default and are not added to it: `shortcut keys:
            // shift` on a letter means Shift without Command.
            variable->shortcutModifiers = 0;
            for (const Node& held : keys->OneOrMore()) {
                variable->shortcutModifiers |= held.Choice<int16_t>({{"command", kCommandKey},
                                                                     {"shift", kShiftKey},
                                                                     {"option", kOptionKey},
                                                                     {"control", kControlKey}});
            }
        }
    }
    // Builds the object's initial list of values; without the key it has none from here.
    if (const Node* items = source.Find("items")) {
        std::vector<std::string> texts;
        for (const Node& item : items->Items()) texts.push_back(item.Text(kMaxPStringLength));
        variable->valueList.reset(NewHandleFrom(EncodeValueList(texts)));
    }
    // Default sizes follow from the text size, so an object with larger text also gets a taller
    // box. Width and height in the source still override them in Place.
    const int line = LineHeight(text.points);
    int width = 160;
    // A box of entry or display is one line high; a pop-up and the like keep room for their frame.
    int height = type <= 1 ? line : line + 4;
    switch (type) {
        // The types that ReadButtons gives to a button and a default button. A title 40 wide gets
        // the minimum of 80, one 100 wide gets 124.
        case 2:
        case 28:
            width = std::max(80, TextWidth(title, text.points) + 24);
            height = line + 6;
            break;
        case 3:
        case 4:
            width = TextWidth(title, text.points) + 24;
            height = line + 2;
            break;
        case 6:
        case 23:
            width = 200;
            height = line * 6;
            break;
        case 29:
            width = 200;
            height = 2;
            break;
        default: break;
    }
    variable->rect = flow.Place(source, width, height, labelled);
    // The bar is drawn below the rectangle, so the next row has to start lower by its band.
    if (variable->bottomBand != 0) flow.ReserveBelow(kScrollBarBand);
    return variable;
}

std::unique_ptr<FormObjectNode> FormBuilder::ReadField(const Node& source, const Node& name,
                                                       Flow& flow, bool labelled,
                                                       const TextSettings& text) {
    auto field = std::make_unique<FormFieldNode>(nullptr);
    const FieldArray* table = context_.table;
    // The field belongs to the form's table unless the source names another; the node then records
    // that table's number, and 0 stands for the form's own.
    if (const Node* other = source.Find("table")) {
        const TableNumber number = FindTableNamed(*other);
        table = &TableFields(number);
        field->table = number;
    }
    if (table == nullptr) name.Fail("a form of the program's own has no table");
    if (field->table != 0 && !LoadedAsOne(*context_.table, field->table)) {
        const Node& named = source["table"];
        // Both branches refuse the field. This test only chooses the advice: an included list
        // where the records are many, a relation where there is none.
        if (SelectedAsMany(*context_.table, field->table)) {
            named.Fail("many records of " + named.Source() +
                       " relate to one of the form's table, so none of them is the form's; show "
                       "them in an included list: {table: " +
                       named.Source() + ", list form: ...}");
        }
        named.Fail("the form's table has no relation to " + named.Source() +
                   "; relate a field of one table to the other, or show the field in a form of "
                   "its own table");
    }
    for (FieldNumber f = 1; f <= table->FieldCount(); ++f) {
        if (table->Field(f).name == name.Text()) field->field = f;
    }
    // Field numbers start at 1, so 0 means that the loop found no match.
    if (field->field == 0) {
        name.Fail(NoSuchName(table->parent ? "field of the subtable" : "field of the table",
                             name.Source(), FieldNames(*table)));
    }
    const FieldDescriptor& descriptor = table->Field(field->field);
    // Named after the field first, so that a `name` read by ReadActive can replace it.
    field->name = name.Text(31);
    ReadActive(source, *field, text);
    field->entryFlags[kEntryFlagFocus] = source.Get("takes focus", true);
    GiveUsualEvents(source, *field, UsualFieldEvents(descriptor.type));
    const bool large = IsLargeFieldType(descriptor.type);
    // A boolean field shows no frame by default, and so gets no plain border either; the other
    // types do.
    field->entryOption2 = source.Get("framed", descriptor.type != FieldType::Boolean);
    FrameByDefault(source, field->entryOption2 != 0, *field);
    const int line = LineHeight(text.points);
    // A field of a large type is four lines high by default, others one. `lines` sets the number
    // for either.
    const int lines = source.Get<int>("lines", large ? 4 : 1);
    const int width =
        descriptor.type == FieldType::Alpha
            ? std::clamp(TextWidth(std::string(descriptor.alphaLength, 'n'), text.points), 60, 300)
            : 160;
    field->rect = flow.Place(source, width, line * lines, labelled);
    if (field->bottomBand != 0) flow.ReserveBelow(kScrollBarBand);
    return field;
}

std::unique_ptr<FormObjectNode> FormBuilder::ReadText(const Node& source, const Node& text,
                                                      bool groupBox, Flow& flow,
                                                      const TextSettings& settings) {
    // A group box is a text node too, its title being the text, so both take the same path and
    // differ only in the class made here and in the pattern check below.
    std::unique_ptr<FormTextNode> node = groupBox ? std::make_unique<FormGroupBoxNode>(nullptr)
                                                  : std::make_unique<FormTextNode>(nullptr);
    ReadCommon(source, *node);
    node->font = settings.font;
    node->size = settings.points;
    node->style = settings.style;
    node->styleSheet = settings.styleSheet;
    if (const Node* align = source.Find("align")) node->alignment = ReadAlignment(*align);
    const std::string characters = text.Text();
    if (node->SetText(characters) != kNoError) text.Fail("out of memory");
    node->filled = source.Find("background") != nullptr && source["background"].Source() != "none";
    // Four bytes of ones paint the background colour; any other pattern paints itself.
    std::fill(node->backPattern.rows.begin(), node->backPattern.rows.begin() + 4, 0xFF);
    if (const Node* pattern = source.Find("background pattern")) {
        if (groupBox) pattern->Fail("a group box has no background; draw a rectangle under it");
        node->backPattern = ReadPattern(*pattern);
        // A pattern is painted even without a background colour, so it turns filling on by itself.
        node->filled = 1;
    }
    // Lines are separated by carriage returns: "Name\rAddress" has one, hence two lines.
    const int lines = static_cast<int>(std::count(characters.begin(), characters.end(), '\r')) + 1;
    size_t longest = 0;
    size_t start = 0;
    // Runs one step past the last character so that the final line is measured too. For
    // "Name\rAddress" the longest is 7, and the width is that of seven letters n. The end test
    // must come before the index, which would otherwise reach past the text.
    for (size_t end = 0; end <= characters.size(); ++end) {
        if (end == characters.size() || characters[end] == '\r') {
            longest = std::max(longest, end - start);
            start = end + 1;
        }
    }
    const int width = TextWidth(std::string(longest, 'n'), settings.points);
    node->rect = flow.Place(source, width, LineHeight(settings.points) * lines, false);
    return node;
}

// `kind` must be one of the five words tested below, as ReadObject passes them; another would
// leave no shape to fill in.
std::unique_ptr<FormObjectNode> FormBuilder::ReadShape(const Node& source, std::string_view kind,
                                                       Flow& flow) {
    std::unique_ptr<FormShapeNode> shape;
    if (kind == "rectangle") shape = std::make_unique<FormRectNode>(nullptr);
    if (kind == "round rectangle") shape = std::make_unique<FormRoundRectNode>(nullptr);
    if (kind == "oval") shape = std::make_unique<FormOvalNode>(nullptr);
    if (kind == "line") shape = std::make_unique<FormLineNode>(nullptr);
    if (kind == "grid") {
        auto grid = std::make_unique<FormGridNode>(nullptr);
        grid->rows = source.Get<int16_t>("rows", 2);
        grid->columns = source.Get<int16_t>("columns", 2);
        shape = std::move(grid);
    }
    ReadCommon(source, *shape);
    // A shape without a colour of its own is drawn in colour 0 whatever default the node came
    // with.
    shape->foreColor = source.Find("color") ? shape->foreColor : 0;
    shape->framed = source.Get("framed", true);
    const bool line = kind == "line";
    // Refused with a hint, since a line has no inside and the writer may have meant the diagonal.
    if (line && source.Find("filled") != nullptr) {
        source["filled"].Fail(
            "a line is not filled; 'reverse diagonal: true' draws it from the "
            "bottom left to the top right");
    }
    if (!line && source.Find("reverse diagonal") != nullptr) {
        source["reverse diagonal"].Fail("only a line has a reverse diagonal");
    }
    if (!line) shape->filled = source.Get("filled", false);
    shape->pictureComment = source.Get("picture comments", false);
    shape->penWidth = source.Get<int16_t>("pen", 1);
    // One number gives a square pen: `pen: 3` draws 3 by 3, unless `pen height` says otherwise.
    shape->penHeight = source.Get<int16_t>("pen height", shape->penWidth);
    if (const Node* frame = source.Find("special frame")) {
        // Takes over the pen's two sizes to hold the special frame, so it comes after them and
        // overrides `pen` and `pen height`.
        shape->penWidth = ReadSpecialFrame(*frame, kind);
        shape->penHeight = 1;
    }
    const Node* pen = source.Find("pen pattern");
    shape->penPattern = pen ? ReadPattern(*pen) : kBlackPattern;
    const Node* fill = source.Find("fill pattern");
    shape->fillPattern = fill ? ReadPattern(*fill) : kBlackPattern;
    // A line is by default 100 wide with no height, that is, horizontal; other shapes are 100 by
    // 40.
    shape->rect = flow.Place(source, 100, line ? 0 : 40, false);
    // A line whose rectangle is written upside down runs across it the other way.
    if (line && source.Get("reverse diagonal", false)) {
        // A horizontal or vertical line looks the same either way. Since the default height is 0,
        // the source must give a height or a rectangle for this key.
        if (shape->rect.Height() == 0 || shape->rect.Width() == 0) {
            source["reverse diagonal"].Fail(
                "only a slanting line, with a width and a height, "
                "has a reverse diagonal");
        }
        // Done after Place, so that the flow has worked with an upright rectangle and later
        // objects are placed from its true bottom.
        std::swap(shape->rect.top, shape->rect.bottom);
    }
    return shape;
}

// Reads one object, with its label if it has one. The label goes into the list ahead of the
// object, but gets its rectangle only at the end, when the object's own is known.
void FormBuilder::ReadObject(const Node& source, FormNodeList& list, Flow& flow) {
    if (context_.table != nullptr) source.Keys("object");
    const TextSettings text = ReadTextSettings(source, text_);
    const Node* label = source.Find("label");
    if (label) {
        auto labelNode = std::make_unique<FormTextNode>(nullptr);
        labelNode->font = text.font;
        labelNode->size = text.points;
        if (labelNode->SetText(label->Text()) != kNoError) label->Fail("out of memory");
        list.Append(std::move(labelNode));
    }
    // A labelled object starts after the labels, whatever it is, and leaves its label the room.
    FormObjectNode* labelNode = label ? list.Last() : nullptr;
    // Stays null until a key that says the kind of object is found; the test after the kinds
    // refuses a source without one.
    std::unique_ptr<FormObjectNode> node;
    for (const auto& [key, type] : kVariableKeys) {
        if (const Node* name = source.Find(key))
            node = ReadVariable(source, *name, type, flow, label, text);
    }
    if (const Node* name = source.Find("field")) node = ReadField(source, *name, flow, label, text);
    if (const Node* characters = source.Find("text")) {
        node = ReadText(source, *characters, false, flow, text);
    }
    if (const Node* title = source.Find("group box")) {
        node = ReadText(source, *title, true, flow, text);
    }
    for (const std::string_view shape : {"rectangle", "round rectangle", "oval", "line", "grid"}) {
        if (const Node* name = source.Find(shape)) {
            node = ReadShape(source, shape, flow);
            // The shape's key carries its name, set after ReadCommon and so in place of a `name`
            // key.
            node->name = name->Text(31);
        }
    }
    if (const Node* picture = source.Find("picture")) {
        auto node_ = std::make_unique<FormPictureNode>(nullptr);
        ReadCommon(source, *node_);
        const ColorIcon image = ReadColorImage(*picture);
        ByteVector bytes = EncodeImagePicture(image.pixels);
        // Changes the header's byte order in place, so it has to happen before the bytes are
        // copied into the handle.
        SwapPictureHeader(bytes);
        node_->picture.reset(NewHandleFrom(bytes));
        ReadPictureDisplay(source, *node_, PictureObject::kCentred);
        node_->rect =
            flow.Place(source, image.Bounds().Width(), image.Bounds().Height(), label != nullptr);
        node = std::move(node_);
    }
    if (const Node* library = source.Find("library picture")) {
        auto node_ = std::make_unique<FormStaticPictureNode>(nullptr);
        ReadCommon(source, *node_);
        library->Keys("library picture");
        node_->pictureNumber = (*library)["number"].Integer<int16_t>();
        node_->pictureName = library->GetText("name", 31);
        ReadPictureDisplay(source, *node_, PictureObject::kScaled);
        library->RefuseUnreadKeys();
        // The program's own dialogs show its pictures, which no library of theirs lists.
        if (context_.table != nullptr) {
            FindLibraryPicture(*library, node_->pictureNumber, node_->pictureName);
        }
        // The picture's size is not consulted here, so without a width and height in the source
        // the object is 32 by 32.
        node_->rect = flow.Place(source, 32, 32, label != nullptr);
        node = std::move(node_);
    }
    if (const Node* included = source.Find("included list")) {
        auto node_ = std::make_unique<FormMultiNode>(nullptr);
        ReadCommon(source, *node_);
        included->Keys("included list");
        const FieldArray* rows = nullptr;
        if (const Node* subtable = included->Find("subtable")) {
            // One member tells two cases apart by its sign: a subtable is stored as its positive
            // field number, 5 for field 5, and a table as its negated number, -3 for table 3.
            node_->table = FindSubtableFieldNamed(context_.table, *subtable);
            rows = context_.table->Field(node_->table).subtable.get();
        } else {
            const Node& named = (*included)["table"];
            const TableNumber table = FindTableNamed(named);
            if (context_.table != nullptr) CheckListedTable(*context_.table, table, named);
            node_->table = static_cast<int16_t>(-table);
            rows = &TableFields(table);
        }
        const Node& listForm = (*included)["list form"];
        node_->listFormName = listForm.Text(31);
        node_->detailFormName = included->GetText("detail form", 31);
        if (context_.listForms != nullptr) {
            // The form names are not looked up here. They are noted with the fields they must
            // show, for the caller to deal with, and a form without this list skips the step.
            context_.listForms->emplace_back(rows, listForm);
            if (const Node* detail = included->Find("detail form"))
                context_.listForms->emplace_back(rows, *detail);
        }
        node_->autoSize = included->Get("fit", false);
        if (const Node* rows = included->Find("rows")) {
            node_->listFlags = static_cast<int16_t>(Named(*rows, kListRows));
        }
        // Adds its bit to the flags, so it must follow the assignment from `rows`, which would
        // overwrite it.
        if (included->Get("double click opens", false)) node_->listFlags |= 4096;
        included->RefuseUnreadKeys();
        node_->rect = flow.Place(source, 300, 120, label != nullptr);
        node = std::move(node_);
    }
    if (const Node* members = source.Find("group")) {
        auto group = std::make_unique<FormGroupNode>(nullptr);
        ReadCommon(source, *group);
        // Works on a copy that starts where the page has got to, so the members stand in page
        // coordinates and go on from the objects before the group.
        Flow inner = flow;
        ReadObjects(*members, group->children, inner);
        Rect bounds;
        bool any = false;
        for (FormObjectNode* child = group->children.First(); child; child = child->next) {
            const Rect r = child->rect;
            // The group's rectangle is the smallest that holds its children, their labels
            // included. The first child starts it, since an empty rectangle would pull the corner
            // to the origin.
            bounds = any ? Rect(std::min(bounds.top, r.top), std::min(bounds.left, r.left),
                                std::max(bounds.bottom, r.bottom), std::max(bounds.right, r.right))
                         : r;
            any = true;
        }
        group->rect = bounds;
        // Hands the position back, so that objects after the group are placed below or beside its
        // members.
        flow = inner;
        node = std::move(group);
    }
    if (!node) source.Fail("an object says what it is: text, field, variable, button and so on");
    if (labelNode != nullptr) {
        // Beside a one-line object the label is centred; beside a taller one it faces the first
        // line.
        const int height = LineHeight(text.points);
        // The inset is half the extra height, with at most kSingleLineInset counted. For text 16
        // high, an object of 22 gives 3, one of 16 or less gives 0, and one of 96 gives 3 too,
        // which keeps the label by the first line.
        const int inset = std::clamp(node->rect.Height() - height, 0, kSingleLineInset) / 2;
        const int top = node->rect.top + inset;
        labelNode->rect = Rect(top, kMargin, top + height, node->rect.left - kSpacing);
        // An object placed at the margin would leave its label no width at all, and it would
        // never show.
        if (labelNode->rect.Width() <= 0) {
            // The suggestion uses the same sum as Flow: a label 60 wide needs the object at 20 +
            // 60 + 8 = 88.
            const int left = kMargin + TextWidth(label->Text(), text.points) + kSpacing;
            label->Fail(
                "the label has no room to the left of its object; place the object at "
                "a left of about " +
                std::to_string(left) + ", or leave the label out");
        }
    }
    // Only now, since the kinds of object read different keys, and some are read after the object
    // has been placed.
    source.RefuseUnreadKeys();
    list.Append(std::move(node));
}

void FormBuilder::ReadObjects(const Node& objects, FormNodeList& list, Flow& flow) {
    for (const Node& object : objects.Items()) ReadObject(object, list, flow);
}

// Reads the buttons first to learn their sizes, then sets them in a row below what `flow` has
// placed. `flow` itself is not advanced.
void FormBuilder::ReadButtons(const Node& buttons, FormNodeList& list, const Flow& flow) {
    // The number of nodes before the buttons, which the second pass uses to tell the new ones from
    // the page's objects.
    const size_t first = [&] {
        size_t count = 0;
        for (FormObjectNode* node = list.First(); node; node = node->next) ++count;
        return count;
    }();
    // A scratch flow: only the widths and heights it gives survive, so a position written for a
    // button has no effect.
    Flow row(0);
    for (const Node& button : buttons.Items()) {
        if (context_.table != nullptr) button.Keys("object");
        const Node* name = button.Find("button");
        const Node* defaultName = button.Find("default button");
        if (!name && !defaultName) button.Fail("expected a button or a default button");
        list.Append(
            ReadVariable(button, name ? *name : *defaultName, name ? 2 : 28, row, false, text_));
        button.RefuseUnreadKeys();
    }
    // Right-aligned under the other objects, with the same margins.
    int width = 0;
    size_t index = 0;
    std::vector<FormObjectNode*> placed;
    for (FormObjectNode* node = list.First(); node; node = node->next, ++index) {
        if (index >= first) placed.push_back(node);
    }
    for (FormObjectNode* node : placed) width += node->rect.Width();
    width += kSpacing * static_cast<int>(placed.size() - 1);
    // With objects reaching 300 and buttons 80 and 100 wide, the row is 80 + 8 + 100 = 188 wide
    // and starts at 112. If the objects reach only 100, the row starts at the margin and ends at
    // 208.
    const int right = std::max(flow.Right(), kMargin + width);
    int left = right - width;
    const int top = flow.Bottom() + kSpacing * 2;
    for (FormObjectNode* node : placed) {
        const int w = node->rect.Width();
        const int h = node->rect.Height();
        node->rect = Rect(top, left, top + h, left + w);
        left += w + kSpacing;
    }
}

// Measures in the form's own text size and looks at the objects of the list itself: labels inside
// a group are not counted. No list, or one without labels, gives 0.
int FormBuilder::LabelWidth(const Node* objects, const TextSettings& text) {
    int widest = 0;
    if (!objects) return widest;
    for (const Node& object : objects->Items()) {
        if (const Node* label = object.Find("label")) {
            widest = std::max(widest, TextWidth(label->Text(), text.points));
        }
    }
    return widest;
}

}  // namespace

// Adds the bits of one style or of a list; no key means plain text, 0.
int16_t ReadStyle(const Node* styles) {
    int16_t bits = 0;
    if (!styles) return bits;
    for (const Node& style : styles->OneOrMore()) {
        bits |= style.Choice<int16_t>({{"bold", kStyleBold},
                                       {"italic", kStyleItalic},
                                       {"underline", kStyleUnderline},
                                       {"outline", kStyleOutline},
                                       {"shadow", kStyleShadow},
                                       {"condensed", kStyleCondensed},
                                       {"extended", kStyleExtended}});
    }
    return bits;
}

namespace {

// Markers in order, from `low` to `high`; none without the key.
std::vector<int16_t> ReadMarkers(const Node* markers, int16_t low, int16_t high) {
    std::vector<int16_t> ends;
    if (markers == nullptr) return ends;
    for (const Node& item : markers->Items()) {
        const auto end = item.Integer<int16_t>();
        // A marker may equal the one before it or either limit. From 20 to 100, the markers 40,
        // 40, 100 pass, while 40, 30 is refused at the 30.
        if (end < (ends.empty() ? low : ends.back()) || end > high) {
            item.Fail("markers in order, between " + std::to_string(low) + " and " +
                      std::to_string(high));
        }
        ends.push_back(end);
    }
    return ends;
}

// A width and a height, each at least `least`.
std::pair<int16_t, int16_t> ReadSides(const Node& value, int16_t least) {
    // Asks for two items, which the indexes below rely on.
    const std::span<const Node> sides = value.Items(2);
    const std::string reason = "a width and a height of " + std::to_string(least) + " or more";
    if (sides[0].Integer<int16_t>() < least) sides[0].Fail(reason);
    if (sides[1].Integer<int16_t>() < least) sides[1].Fail(reason);
    return {sides[0].Integer<int16_t>(), sides[1].Integer<int16_t>()};
}

// The size of the form's window, and for a resizable one how far users may resize it. The window
// is as large as the form's `size`, reaches to the right and bottom of its sizing object, or holds
// its objects with a margin.
void ReadWindowSize(const Node& form, FormProperties& properties) {
    properties.resizable = form.Get("resizable", false);
    // A negative size stands for the objects' extent plus that margin. It remains only when the
    // form gives neither a `size` nor a sizing object.
    properties.width = -kMargin;
    properties.height = -kMargin;
    if (const Node* size = form.Find("size")) {
        std::tie(properties.width, properties.height) = ReadSides(*size, 1);
    }
    if (const Node* sizing = form.Find("sizing object")) {
        if (form.Find("size") != nullptr) {
            sizing->Fail("a form's window takes its size or its sizing object, not both");
        }
        properties.sizingObject = sizing->Text(31);
        // Both sizes become 0, so that the window ends exactly at the sizing object, with no
        // margin.
        properties.width = properties.height = 0;
    }
    // Fetches a key and refuses it on a form that is not resizable, even where its value would
    // change nothing, such as `fixed width: true`. Returns null when the key is absent.
    const auto resizableOnly = [&](std::string_view key) {
        const Node* given = form.Find(key);
        if (given != nullptr && !properties.resizable) {
            given->Fail("only a resizable form has a " + std::string(key) +
                        "; add 'resizable: true'");
        }
        return given;
    };
    if (const Node* least = resizableOnly("minimum size")) {
        std::tie(properties.minimumWidth, properties.minimumHeight) = ReadSides(*least, 0);
    }
    if (const Node* most = resizableOnly("maximum size")) {
        std::tie(properties.maximumWidth, properties.maximumHeight) = ReadSides(*most, 0);
        // Needs the minimum read beforehand. Equal sizes are allowed and leave no room to resize
        // in that direction.
        if (properties.maximumWidth < properties.minimumWidth ||
            properties.maximumHeight < properties.minimumHeight) {
            most->Fail("a maximum size no smaller than the minimum size");
        }
    }
    // A window that is not resizable is fixed both ways, a resizable one free both ways, until the
    // two keys below fix one direction.
    properties.fixedWidth = !properties.resizable;
    properties.fixedHeight = !properties.resizable;
    if (resizableOnly("fixed width")) properties.fixedWidth = form.Get("fixed width", false);
    if (resizableOnly("fixed height")) properties.fixedHeight = form.Get("fixed height", false);
}

// The engine looks for the sizing object among the objects of the first page and of the
// background, outside groups, and sizes the window by the objects when none has its name.
void CheckSizingObject(const Node& form, std::span<const FormNodeList> pages,
                       const FormProperties& properties) {
    if (properties.sizingObject.empty()) return;
    std::vector<std::string> names;
    // The first page is searched before the background. Both lists exist even for a form without
    // objects, because CompileFormSource makes at least two.
    for (const size_t page : {size_t{1}, size_t{0}}) {
        for (const FormObjectNode* node = pages[page].First(); node; node = node->next) {
            if (node->name.View() == properties.sizingObject.View()) return;
            // Gathered along the way for the suggestion in the error; objects without a name have
            // nothing to offer.
            if (!node->name.empty()) names.push_back(MacRomanToUtf8(node->name.ToString()));
        }
    }
    form["sizing object"].Fail(
        NoSuchName("object of the first page", form["sizing object"].Source(), names));
}

}  // namespace

// The order matters in places: text settings come before the builder, the bands before the markers
// and the page flow, and the objects before the sizing object is checked. Any failure ends the
// compilation, so a form is returned whole or not at all.
CompiledForm CompileFormSource(const Node& form, const FormSourceContext& context) {
    CompiledForm compiled;
    if (context.table != nullptr) form.Keys("form");
    compiled.name = form["name"].Text(31);
    if (compiled.name.empty()) form["name"].Fail("a form needs a name");
    TextSettings text{.font = toolbox::GetFontNumber(kDefaultFont)};
    // The default font is only the starting point; what the form says about its text replaces it,
    // and objects in turn start from the result.
    text = ReadTextSettings(form, text);
    FormBuilder builder(context, text);

    FormProperties properties;
    properties.title = form.GetText("title", 31);
    // A form without a title shows its name in the window.
    if (properties.title.empty()) properties.title = compiled.name;
    properties.look = form.Get<int32_t>("look", 0);
    properties.flags = ReadEvents(form.Find("events"), properties.flags);
    properties.keepOrder = true;
    ReadWindowSize(form, properties);
    if (const Node* bands = form.Find("bands")) {
        const std::span<const Node> ends = bands->Items(3);
        compiled.headerBottom = ends[0].Integer<int16_t>();
        compiled.detailBottom = ends[1].Integer<int16_t>();
        compiled.lowerBottom = ends[2].Integer<int16_t>();
        // Equal ends are allowed and make an empty band: 20, 40, 40 has nothing below the detail.
        if (compiled.headerBottom < 0 || compiled.detailBottom < compiled.headerBottom ||
            compiled.lowerBottom < compiled.detailBottom) {
            bands->Fail("bands end in order: header, detail, below");
        }
    }
    // Break headers must end between the header and the detail, breaks between the detail and the
    // lower end, so the bands have to be known first.
    compiled.breakHeaders =
        ReadMarkers(form.Find("break headers"), compiled.headerBottom, compiled.detailBottom);
    compiled.breaks = ReadMarkers(form.Find("breaks"), compiled.detailBottom, compiled.lowerBottom);
    // Without a `footer` key the footer ends where the bands do and so has no height.
    compiled.footerBottom = compiled.lowerBottom;
    if (const Node* footer = form.Find("footer")) {
        compiled.footerBottom = footer->Integer<int16_t>();
        if (compiled.footerBottom < compiled.lowerBottom) footer->Fail("a footer below the bands");
    }
    if (const Node* method = form.Find("method")) {
        if (!context.compileMethod) method->Fail("the program's own forms have no methods");
        compiled.formMethod = context.compileMethod(*method);
    }

    // Pointers into the form's tree, one for each page. A form with `objects` has a single page,
    // and one with neither key leaves this empty.
    std::vector<const Node*> pageSources;
    if (const Node* objects = form.Find("objects")) pageSources.push_back(objects);
    if (const Node* pages = form.Find("pages")) {
        if (!pageSources.empty()) pages->Fail("a form has objects or pages, not both");
        for (const Node& page : pages->Items()) pageSources.push_back(&page);
    }
    // One list more than there are pages, for the background at index 0, and at least one page
    // even without objects: no page gives 2 lists, three pages give 4.
    std::vector<FormNodeList> pages(std::max<size_t>(pageSources.size(), 1) + 1);
    if (const Node* background = form.Find("background")) {
        // The background has a flow of its own that starts at the margin, so its objects do not
        // push those of the pages down.
        Flow flow(FormBuilder::LabelWidth(background, text));
        builder.ReadObjects(*background, pages[0], flow);
    }
    // A list form's objects are a row of the list, so they go into its detail band.
    const int flowTop = form.Find("bands") ? compiled.headerBottom : kMargin;
    for (size_t page = 0; page < pageSources.size(); ++page) {
        // A new flow for each page, since pages lie over one another and each has its own widest
        // label.
        Flow flow(FormBuilder::LabelWidth(pageSources[page], text), flowTop);
        builder.ReadObjects(*pageSources[page], pages[page + 1], flow);
        // Buttons go on the first page only. They are read inside the loop because they need the
        // extent of that page's flow.
        if (const Node* buttons = form.Find("buttons"); buttons && page == 0) {
            builder.ReadButtons(*buttons, pages[1], flow);
        }
    }
    if (pageSources.empty()) {
        if (const Node* buttons = form.Find("buttons"))
            builder.ReadButtons(*buttons, pages[1], Flow(0));
    }
    // Possible only now, when the lists hold the nodes to search.
    CheckSizingObject(form, pages, properties);
    form.RefuseUnreadKeys();

    // Starts empty; WriteIffForm fills it. The bytes are copied out below because the handle is
    // released on return.
    OwnedHandle data(toolbox::NewHandle(0));
    if (!WriteIffForm(pages, data.get(), properties)) form.Fail("the form cannot be written");
    const std::span<const uint8_t> bytes = HandleBytes(data.get());
    compiled.data.assign(bytes.begin(), bytes.end());
    return compiled;
}

}  // namespace kz::build
