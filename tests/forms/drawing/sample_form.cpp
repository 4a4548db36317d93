/*
 * Builds a form in memory, with a one-record table and process variables behind it, and draws it.
 * The constructor works in a fixed order: field descriptors, record layout, record values, cell
 * picture, variables, and last the chain of form objects. Builder links the objects in the order
 * they are added, and SampleForm then puts a header in front of the chain and enters it as page 1.
 * Objects refer to their data by field number or variable name, so the numbers and names used in
 * the building code must match those that are filled in.
 */
#include "sample_form.h"

#include "forms/drawing/active_objects.h"
#include "forms/drawing/form_drawing.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"

namespace kz::test {
namespace {

using namespace active_type;

// A picture of 2 x 2 cells, each a different colour with a black frame.
Handle MakeCellPicture() {
    // The caller owns the returned handle. Cells run red, green, blue, yellow by rows: index 3
    // gives row 3 / 2 = 1 and column 3 % 2 = 1, so yellow fills {16, 16, 32, 32}.
    const Handle picture = toolbox::OpenPicture({0, 0, 32, 32});
    const ClassicColor colours[] = {ClassicColor::Red, ClassicColor::Green, ClassicColor::Blue,
                                    ClassicColor::Yellow};
    for (int cell = 0; cell < 4; ++cell) {
        const Rect rect{static_cast<int16_t>(cell / 2 * 16), static_cast<int16_t>(cell % 2 * 16),
                        static_cast<int16_t>(cell / 2 * 16 + 16),
                        static_cast<int16_t>(cell % 2 * 16 + 16)};
        toolbox::SetClassicForegroundColor(colours[cell]);
        toolbox::PaintRect(rect);
        // Needed for the frame, and as the last colour set in each round it also leaves the port
        // drawing in black.
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        toolbox::FrameRect(rect);
    }
    toolbox::ClosePicture();
    return picture;
}

void SetText(std::string_view name, std::string_view text) {
    SetProcessVariableValue(PString31(name), OwnedValue::OfText(text));
}

void SetNumber(std::string_view name, double number) {
    // Numbers are stored as reals throughout, also those that serve as a cell or frame number.
    SetProcessVariableValue(PString31(name), OwnedValue::OfReal(number));
}

// Appends objects to a chain.
class Builder {
public:
    // Adds the object at the end of the chain and returns the same handle, so that a call can be
    // wrapped directly in ObjectAs. The first object has no predecessor to point to it and is
    // remembered in first_ instead.
    Handle Link(Handle object, const Rect& rect) {
        ObjectOf(object).rect = rect;
        if (last_ == nullptr) {
            first_ = object;
        } else {
            ObjectOf(last_).next = object;
        }
        last_ = object;
        return object;
    }

    // `field` counts from 1 in the order in which the SampleForm constructor adds its descriptors,
    // so 1 is Customer and 6 is Photo.
    void Field(int field, const Rect& rect, std::string_view format = "") {
        const Handle object = Link(NewFieldObject(), rect);
        auto& record = ObjectAs<FieldObject>(object);
        record.field = static_cast<int16_t>(field);
        record.font = 1;
        record.size = 12;
        record.borderStyle = 1;
        record.foreColor = 0x000000;
        record.backColor = 0xFFFFFF;
        record.entryFlags[kEntryFlagFocus] = 1;
        record.format.Assign(format);
    }

    // Gives the shape a one-pixel black pen and a light grey fill pattern. The reference is
    // returned so that Build can switch on the fill or replace the pen width of that one shape.
    ShapeObject& Shape(Handle object, const Rect& rect) {
        auto& shape = ObjectAs<ShapeObject>(Link(object, rect));
        shape.penWidth = 1;
        shape.penHeight = 1;
        shape.penPattern = kBlackPattern;
        shape.fillPattern = kLightGrayPattern;
        shape.foreColor = 0x000000;
        shape.backColor = 0xFFFFFF;
        return shape;
    }

    TextObject& Text(Handle object, const Rect& rect, std::string_view text) {
        auto& record = ObjectAs<TextObject>(Link(object, rect));
        record.font = 1;
        record.size = 12;
        record.foreColor = 0x000000;
        record.backColor = 0xFFFFFF;
        // The handle has exactly the size of the text, without a terminator, so textLength has to
        // carry the length. It is 16 bits wide, which limits a text to 32767 bytes.
        record.text = toolbox::NewHandle(static_cast<int32_t>(text.size()));
        std::copy(text.begin(), text.end(), HandleBytes(record.text).begin());
        record.textLength = static_cast<int16_t>(text.size());
        // last_ is the object just linked, so this looks it up again by its handle.
        return ObjectAs<TextObject>(last_);
    }

    ActiveObject& Active(uint8_t type, const Rect& rect, std::string_view variable,
                         std::string_view format = "") {
        auto& object = ObjectAs<ActiveObject>(Link(NewActiveObject(), rect));
        object.objectType = type;
        object.font = 1;
        object.size = 12;
        // Unlike the fields, shapes and texts, which are fixed to black on white, active objects
        // take the automatic colours.
        object.foreColor = static_cast<uint32_t>(kAutomaticForeground);
        object.backColor = static_cast<uint32_t>(kAutomaticBackground);
        object.variableName.Assign(variable);
        object.format.Assign(format);
        return object;
    }

    // Lays the objects out in columns that begin at 10, 190, 360 and 560, with the tab strips at
    // the lower left. The lowest object ends at 590 and the rightmost at 740, inside the 600 x 760
    // of SampleForm::kBounds. A new object needs a free place within those bounds. cellPicture_
    // must be set before the call, because the picture object copies it.
    void Build() {
        // Fields of every type, framed.
        Field(1, {10, 10, 30, 170});
        Field(2, {40, 10, 60, 170}, "###,##0.00");
        Field(3, {70, 10, 90, 170});
        Field(4, {100, 10, 120, 170}, "Paid;Open");
        Field(5, {130, 10, 180, 170});
        Field(6, {190, 10, 240, 90}, std::string(1, '\x06'));

        // Shapes, the special frames, a grid.
        Shape(NewRectObject(), {10, 190, 50, 260}).filled = 1;
        Shape(NewRoundRectObject(), {10, 270, 50, 340}).filled = 1;
        Shape(NewOvalObject(), {60, 190, 100, 260}).filled = 1;
        Shape(NewLineObject(), {60, 270, 100, 340});
        // Pen widths of -1, -2 and -3 are not sizes but choose the special frames.
        Shape(NewRectObject(), {110, 190, 150, 260}).penWidth = -1;
        Shape(NewRectObject(), {110, 270, 150, 340}).penWidth = -2;
        Shape(NewRectObject(), {160, 190, 200, 260}).penWidth = -3;
        // Top and bottom are both 180, which makes this a horizontal line.
        Shape(NewLineObject(), {180, 270, 180, 340}).penWidth = -1;
        auto& grid = ObjectAs<GridObject>(Link(NewGridObject(), {210, 190, 250, 340}));
        // Linked without Shape, because a grid is an object type of its own here, so the pen has
        // to be set by hand.
        grid.penWidth = 1;
        grid.penHeight = 1;
        grid.penPattern = kBlackPattern;
        grid.columns = 3;
        grid.rows = 2;

        // Texts, a group box around a group, pictures, an included list.
        Text(NewTextObject(), {260, 10, 280, 170}, "Orders of the week").filled = 0;
        Text(NewGroupBoxObject(), {290, 10, 360, 170}, "Delivery");
        auto& group = ObjectAs<GroupObject>(Link(NewGroupObject(), {310, 20, 350, 160}));
        group.borderStyle = 1;
        auto& picture = ObjectAs<PictureObject>(Link(NewPictureObject(), {190, 100, 240, 170}));
        // A copy, so that the object list and SampleForm can each dispose of their own picture.
        picture.picture = toolbox::CopyHandle(cellPicture_);
        // The object starts as an ordinary picture and is turned into a library picture by its
        // kind. No picture handle is given to it.
        ObjectAs<PictureObject>(Link(NewPictureObject(), {370, 10, 410, 80})).kind =
            FormObjectKind::LibraryPicture;
        auto& list =
            ObjectAs<IncludedListObject>(Link(NewIncludedListObject(), {370, 90, 410, 170}));
        list.table = -1;

        // Active objects of every display type.
        Active(kEnterable, {10, 360, 30, 540}, "vName").borderStyle = 4;
        Active(kNonEnterable, {40, 360, 60, 540}, "vCount", "##0").borderStyle = 1;
        Active(kButton, {70, 360, 92, 440}, "bOK", "OK");
        Active(kDefaultButton, {70, 460, 92, 540}, "bCancel", "Cancel");
        Active(kRadioButton, {100, 360, 120, 450}, "rbOn", "Radio");
        // vOn is shared with the inverting button and the bevel check box below, so changing its
        // value changes all three. vScale, vCell and atChoices also serve several objects.
        Active(kCheckBox, {100, 460, 120, 540}, "vOn", "Check");
        Active(kPopUpMenu, {130, 360, 150, 540}, "atChoices");
        Active(kScrollableArea, {160, 360, 230, 540}, "atChoices").borderStyle = 1;
        // The border makes this button visible in the sample. Without it, ShouldShow would answer
        // false for it.
        Active(kInvisibleButton, {240, 360, 260, 440}, "bHidden").borderStyle = 2;
        Active(kAreaButton, {240, 460, 260, 540}, "bArea").borderStyle = 1;
        Active(kInvertingButton, {270, 360, 290, 440}, "vOn").borderStyle = 1;
        Active(kExternalArea, {270, 460, 290, 540}, "vArea").borderStyle = 1;
        Active(kPluginArea, {300, 360, 320, 440}, "vPlugin").borderStyle = 1;
        Active(kThermometer, {300, 460, 320, 540}, "vScale", "0;100;10;0;0");
        Active(kRuler, {330, 360, 370, 540}, "vScale", "0;100;10;5;18");
        Active(kDial, {380, 360, 440, 420}, "vScale", "0;100;10;0;0");
        Active(kCellGrid, {380, 430, 440, 540}, "vCell", "3;2");
        // Two strips with different loads: nine labels over a width of 360 here, three over 240 in
        // the next.
        Active(kTabStrip, {450, 10, 520, 370}, "atTabs");
        Active(kTabStrip, {530, 10, 590, 250}, "atShort");
        // vCell is 2, which has to be a valid cell in this grid of four as well as in the 3 x 2
        // cell grid above.
        Active(kPicturePopUpMenu, {450, 390, 482, 422}, "vCell", "2;2;vPicture");
        Active(kPictureButton, {450, 430, 482, 462}, "vFrame", "2;2;vPicture;0;0");
        Active(kBevelButton, {450, 470, 474, 540}, "vOff", "Bevel");
        Active(kBevelCheckBox, {490, 390, 514, 460}, "vOn", "Bold");
        Active(kBevelRadioButton, {490, 470, 514, 540}, "rbA", "Left");
        Active(kDropDownList, {530, 270, 552, 400}, "atChoices");
        Active(kComboBox, {530, 410, 552, 540}, "atChoices").borderStyle = 1;
        Active(kHierarchicalList, {560, 270, 590, 400}, "vList").borderStyle = 1;
        Active(kHierarchicalPopUp, {560, 410, 580, 540}, "vList");
        Active(kLookPopUpMenu, {10, 560, 32, 740}, "atChoices");
        Active(kSeparatorLine, {50, 560, 52, 740}, "vLine");
    }

    // Builder has no destructor and frees nothing: SampleForm takes over the finished chain
    // through first_ and last_.
    Handle first_ = nullptr;
    Handle last_ = nullptr;
    Handle cellPicture_ = nullptr;
};

// Sets name and type only. An alpha field also needs its length, which the caller has to add
// before the record layout is computed.
FieldDescriptor Describe(const char* name, FieldType type) {
    FieldDescriptor field;
    field.name.Assign(name);
    field.type = type;
    return field;
}

}  // namespace

// Builds the whole array first and stores it in the variable at the end. If the array cannot be
// created, the variable keeps the value it had.
void SetTextArrayVariable(std::string_view name, std::initializer_list<std::string_view> texts,
                          int selected) {
    OwnedValue array;
    if (CreateArrayValue(*array, ValueType::TextArray, static_cast<int32_t>(texts.size())) !=
        kNoError) {
        return;
    }
    // Elements count from 1, and `selected` uses the same numbering: 2 in Apples, Pears, Plums,
    // Cherries selects Pears.
    int index = 1;
    for (const std::string_view text : texts) {
        static_cast<void>(SetArrayElement(AsArray(*array), index++, *OwnedValue::OfText(text)));
    }
    AsArray(*array).data.current = static_cast<int16_t>(selected);
    // The array is moved, as it is not needed here any more, so nothing may use it after this
    // line.
    SetProcessVariableValue(PString31(name), std::move(array));
}

SampleForm::SampleForm() {
    fields_.descriptors.push_back(Describe("Customer", FieldType::Alpha));
    fields_.descriptors.push_back(Describe("Amount", FieldType::Real));
    fields_.descriptors.push_back(Describe("Day", FieldType::Date));
    fields_.descriptors.push_back(Describe("Paid", FieldType::Boolean));
    fields_.descriptors.push_back(Describe("Notes", FieldType::Text));
    fields_.descriptors.push_back(Describe("Photo", FieldType::Picture));
    // The list of descriptors counts from 0 while record fields count from 1, so this is field 1.
    // The length must be known before ComputeRecordLayout, and the layout before a record buffer
    // is made from it.
    fields_.descriptors[0].alphaLength = 40;
    ComputeRecordLayout(fields_);
    record_ = NewRecordBuffer(fields_);
    static_cast<void>(SetRecordFieldValue(*record_, 1, PString80("Ada Lovelace")));
    static_cast<void>(SetRecordFieldValue(*record_, 2, 1234.5));
    // Day, month, year.
    static_cast<void>(SetRecordFieldValue(*record_, 3, Date{28, 12, 2026}));
    static_cast<void>(SetRecordFieldValue(*record_, 4, true));
    const std::string notes = "Deliver to the back door, ring twice.";
    // Text goes in as bytes with an explicit length, without a terminator.
    static_cast<void>(SetRecordFieldValue(
        *record_, 5, ByteSpan(reinterpret_cast<const uint8_t*>(notes.data()), notes.size())));
    // Must come before SetVariables and BuildForm, which both copy this picture.
    cellPicture_ = MakeCellPicture();
    // The record takes over the handle it is given, so it gets a copy and cellPicture_ stays with
    // this object.
    AdoptRecordFieldHandle(*record_, 6, toolbox::CopyHandle(cellPicture_));
    SetVariables();
    BuildForm();
}

SampleForm::~SampleForm() {
    // The list is disposed from the header, whose next pointer leads to all the other objects. The
    // process variables are not reset and keep their values after the form is gone.
    DisposeFormObjectList(header_);
    toolbox::DisposeHandle(cellPicture_);
}

// Gives values to the variables that the objects name. Some names in the form, such as bOK, rbA
// and vList, are not set here.
void SampleForm::SetVariables() {
    SetText("vName", "Grace Hopper");
    SetNumber("vCount", 42);
    SetNumber("vOn", 1);
    SetNumber("vOff", 0);
    // The thermometer, ruler and dial all have a format beginning with 0;100, so 65 lies inside
    // their scale.
    SetNumber("vScale", 65);
    SetNumber("vCell", 2);
    // Frames count from 0, so this is the second of the four cells, unlike vCell, which counts
    // from 1.
    SetNumber("vFrame", 1);
    SetTextArrayVariable("atChoices", {"Apples", "Pears", "Plums", "Cherries"}, 2);
    SetTextArrayVariable("atTabs",
                         {"General", "Address", "Billing", "Shipping", "Notes", "History", "Totals",
                          "Extras", "More"},
                         3);
    SetTextArrayVariable("atShort", {"One", "Two", "Three"}, 1);
    SetProcessVariableValue(PString31("vPicture"),
                            OwnedValue::OfPicture(toolbox::CopyHandle(cellPicture_)));
}

void SampleForm::BuildForm() {
    Builder builder;
    builder.cellPicture_ = cellPicture_;
    builder.Build();
    first_ = builder.first_;
    last_ = builder.last_;
    header_ = NewFormHeader();
    // The header is not part of the page but has to point to its first object, or disposing of the
    // list from the header would miss the chain.
    ObjectOf(header_).next = first_;
    // Pages are indexed by number, so the form's one page goes into entry 1. Draw fetches its
    // objects from there.
    FormPages(header_)[1] = {first_, last_};
}

void SampleForm::Draw() const {
    // The record supplies the fields, while active objects find their values in the process
    // variables set by the constructor.
    DrawFormObjects(&fields_, record_.get(), GetPageObjects(header_, 1), FormValues::Shown,
                    ListPlaceholders::Shown, nullptr, ExternalAreas::Drawn);
}

// Tells a test whether the object should leave ink in the given look. The order of the checks
// matters: a border always shows, whatever the type, so it is tested before the two types that may
// draw nothing. The hierarchical pop-up in the sample has no border and therefore counts from look
// 3 upwards only.
bool SampleForm::ShouldShow(const FormObject& object, int look) {
    if (object.kind != FormObjectKind::Active) return true;
    // The cast is valid only because every other kind has already returned.
    const auto& active = static_cast<const ActiveObject&>(object);
    if (active.borderStyle != 0) return true;
    if (active.objectType == kHierarchicalPopUp) return look >= 3;
    return active.objectType != kInvisibleButton;
}

}  // namespace kz::test
