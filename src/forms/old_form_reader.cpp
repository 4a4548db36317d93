/*
 * Turns the bytes of an old form into a header with one chain of objects for each page.
 * ReadOldForm checks the version and page count, then has UnflattenObjectList read each page's
 * list, where OldRecordReader builds one object per record. A group calls UnflattenObjectList
 * again for its members and splices them into the surrounding chain. One OldFormReadState is
 * passed all the way down and carries the position, the first error, the group depth and the areas
 * being collected. Half-read objects are still chained when an error occurs, so that the caller
 * can free them through the header.
 */
#include "forms/old_form_reader.h"

#include <algorithm>
#include <cstdlib>

#include "forms/text_references.h"
#include "foundation/last_error.h"
#include "foundation/memory/handles.h"
#include "foundation/window/object_extras.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"
#include "ui/toolkit/looks/look_colours.h"

namespace kz {

namespace {

// Deeper groups than this are taken for damage.
constexpr int kDeepestGroup = 16;
// Texts and formats that are references are resolved from this many characters.
constexpr size_t kReferenceLength = 40;

// Holds references to the state and its reader, not copies, so the reader made for a group's list
// continues at the same position and reports into the same error. The state must outlive it.
class OldRecordReader {
public:
    explicit OldRecordReader(OldFormReadState& state) : state_(state), in_(state.reader) {}

    // Null when the record cannot be read; the state's error then says why.
    Handle Read(int kind, ListNesting nesting, FormPage& chain);

private:
    // Keeps the first error, so a later consequence cannot hide the cause. The false result lets
    // callers fail and return in one statement.
    bool Fail(ResultCode error) {
        if (state_.error == kNoError) state_.error = error;
        return false;
    }
    bool Check() { return in_.Ok() || Fail(kUnknownFormFormat); }
    // Passes a new object through, and records an error when there is none: the last error if one
    // is set, otherwise kMemoryFull.
    Handle Made(Handle object) {
        if (object == nullptr) Fail(LastError != kNoError ? LastError : kMemoryFull);
        return object;
    }

    void ReadColours(uint32_t& fore, uint32_t& back) {
        const int16_t foreCode = in_.I16();
        const int16_t backCode = in_.I16();
        const ObjectColourValues colours = GetObjectColorValues(foreCode, backCode);
        fore = static_cast<uint32_t>(colours.foreground);
        back = static_cast<uint32_t>(colours.background);
    }
    Pattern ReadPattern() {
        Pattern pattern;
        const ByteSpan rows = in_.Bytes(8);
        if (!rows.empty()) std::copy(rows.begin(), rows.end(), pattern.rows.begin());
        return pattern;
    }
    void ReadPadded(PString255& text) {
        text = in_.ReadPString();
        SkipOldFormPad(in_, 1 + text.size());
    }
    void Resolve(PString255& text) const {
        // Only text that begins with a colon is taken for a reference; other text keeps its full
        // length. A reference is cut to 40 characters before the lookup, and the result replaces
        // the whole text.
        if (!state_.resolveReferences || !text.View().starts_with(':')) return;
        PString63 reference = text.View().substr(0, kReferenceLength);
        ResolveIndexedStringRef(reference);
        text = reference.View();
    }

    Handle ReadShape(int kind);
    Handle ReadText(int kind);
    Handle ReadField();
    Handle ReadActive(ListNesting nesting);
    Handle ReadPicture();
    Handle ReadIncludedList();
    bool ReadGroup(ListNesting nesting, FormPage& chain);
    // Format, help number and extras.
    bool ReadEntryRules(PString255& format, int16_t& helpId, Handle& extras);

    // Both refer to the caller's state; in_ is the reader inside state_, kept as a short name for
    // it.
    OldFormReadState& state_;
    ByteReader& in_;
};

// Sorts reversed sides so that the object gets an ordinary rectangle. For a line, the reversal is
// the only record of its direction, so it must be noted before the swap.
void ShapeFromOld(ByteReader& in, ShapeObject& shape, bool isLine) {
    Rect rect = in.ReadRect();
    shape.penWidth = in.I16();
    shape.penHeight = in.I16();
    const uint8_t filled = in.U8();
    shape.pictureComment = in.U8();
    const bool flippedVertically = rect.bottom < rect.top;
    const bool flippedHorizontally = rect.right < rect.left;
    if (flippedVertically) std::swap(rect.top, rect.bottom);
    if (flippedHorizontally) std::swap(rect.left, rect.right);
    if (isLine) {
        // For a line, filled holds the direction instead of the stored byte. A rectangle with top
        // 50, bottom 10, left 0, right 80 is reversed one way only, so the line rises and filled
        // is 1. Reversed both ways, it is the same falling line as one not reversed at all.
        shape.filled = flippedVertically != flippedHorizontally;
        // A vertical or horizontal line may be stored with no width or height. The pen's size is
        // added because DrawLineInRect takes it off again: with left and right both 40 and a pen 2
        // wide, right becomes 42 and the line still ends at 40.
        if (rect.left == rect.right) {
            rect.right += shape.penWidth;
        } else if (rect.top == rect.bottom) {
            rect.bottom += shape.penHeight;
        }
    } else {
        shape.filled = filled;
    }
    shape.rect = rect;
}

Handle OldRecordReader::ReadShape(int kind) {
    Handle object = nullptr;
    switch (static_cast<FormObjectKind>(kind)) {
        case FormObjectKind::RoundRect: object = NewRoundRectObject(); break;
        case FormObjectKind::Oval: object = NewOvalObject(); break;
        case FormObjectKind::Line: object = NewLineObject(); break;
        case FormObjectKind::Grid: object = NewGridObject(); break;
        default: object = NewRectObject(); break;
    }
    if (Made(object) == nullptr) return nullptr;
    ShapeObject& shape = ObjectAs<ShapeObject>(object);
    // The order of the calls from here is the order of the record: rectangle to picture comment,
    // two patterns, two colour codes, then a grid's counts. An overrun is not tested here but by
    // UnflattenObjectList once the object is in the chain.
    ShapeFromOld(in_, shape, kind == static_cast<int>(FormObjectKind::Line));
    shape.fillPattern = ReadPattern();
    shape.penPattern = ReadPattern();
    ReadColours(shape.foreColor, shape.backColor);
    if (kind == static_cast<int>(FormObjectKind::Grid)) {
        ObjectAs<GridObject>(object).rows = in_.I16();
        ObjectAs<GridObject>(object).columns = in_.I16();
    }
    return object;
}

// Group boxes and texts share one layout and differ only in the object that is made.
Handle OldRecordReader::ReadText(int kind) {
    const Handle object = Made(
        kind == static_cast<int>(FormObjectKind::GroupBox) ? NewGroupBoxObject() : NewTextObject());
    if (object == nullptr) return nullptr;
    TextObject& text = ObjectAs<TextObject>(object);
    text.rect = in_.ReadRect();
    text.backPattern = ReadPattern();
    text.style = in_.U8();
    in_.Skip(1);
    text.font = in_.I16();
    text.size = in_.I16();
    text.alignment = in_.I16();
    ReadColours(text.foreColor, text.backColor);
    const int16_t length = in_.I16();
    const ByteSpan characters = in_.Bytes(static_cast<size_t>(std::max<int16_t>(length, 0)));
    SkipOldFormPad(in_, characters.size());
    // Check reports an overrun; the Fail below adds the case of a negative length, which was read
    // as no characters. The object is returned even so, because UnflattenObjectList chains what it
    // gets and the caller can free only what is chained.
    if (!Check() || length < 0) {
        Fail(kUnknownFormFormat);
        return object;
    }
    std::string_view shown = AsText(characters);
    // Declared outside the block because shown may point into it until the text has been copied to
    // its handle.
    PString63 reference;
    if (state_.resolveReferences && shown.starts_with(':')) {
        reference = shown.substr(0, kReferenceLength);
        ResolveIndexedStringRef(reference);
        shown = reference.View();
    }
    // The right side of an assignment is evaluated first, so the object is looked up after the
    // allocation. A reference taken earlier would not hold if the allocation moved the object's
    // block.
    ObjectAs<TextObject>(object).text = NewHandleFrom(AsBytes(shown));
    if (ObjectAs<TextObject>(object).text == nullptr) {
        Fail(kMemoryFull);
        return object;
    }
    // Counts the text after resolution, which may differ in length from the characters in the
    // record.
    ObjectAs<TextObject>(object).textLength = static_cast<int16_t>(shown.size());
    return object;
}

// Sets helpId and extras only when the record has them, so callers must initialise both. An
// overrun is tested before the word is used to decide on extras.
bool OldRecordReader::ReadEntryRules(PString255& format, int16_t& helpId, Handle& extras) {
    ReadPadded(format);
    Resolve(format);
    int16_t word = in_.I16();
    if (word == kHelpNumberFollows) {
        helpId = in_.I16();
        word = in_.I16();
    }
    if (!Check()) return false;
    if (word == 0) return true;
    extras = ReadObjectExtras(in_, ExtrasLayout::OldForm);
    if (extras != nullptr) return true;
    // Extras can be missing for two reasons: if the reader is still good the data was there and
    // memory ran out, otherwise the record ended too soon.
    return Fail(in_.Ok() ? kMemoryFull : kUnknownFormFormat);
}

Handle OldRecordReader::ReadField() {
    const Handle object = Made(NewFieldObject());
    if (object == nullptr) return nullptr;
    FieldObject& field = ObjectAs<FieldObject>(object);
    field.rect = in_.ReadRect();
    field.style = in_.U8();
    field.spare = in_.U8();
    field.font = in_.I16();
    field.size = in_.I16();
    field.field = in_.I16();
    field.entryOptions = in_.U8();
    field.table = in_.U8();
    field.attributeChoice = in_.U8();
    field.alignment = in_.U8();
    // Any value other than 0 becomes 0xFF, so a stored 1 and a stored 2 give the same field.
    field.framed = in_.U8() != 0 ? 0xFF : 0;
    field.spare2 = in_.U8();
    ReadColours(field.foreColor, field.backColor);
    field.methodId = in_.I16();
    field.entryFlags[kEntryFlagFocus] = field.entryFlags[kEntryFlagKeyboardStop] = 1;
    field.attributes = GetDefaultObjectAttributes(FormObjectKind::Field, field.attributeChoice);
    PString255 format;
    int16_t helpId = 0;
    Handle extras = nullptr;
    // The result is not needed here: a failure is already in the state, and the field must still
    // be returned to be chained. The object is looked up again afterwards because reading the
    // extras may allocate.
    ReadEntryRules(format, helpId, extras);
    FieldObject& filled = ObjectAs<FieldObject>(object);
    filled.format = format;
    filled.helpId = helpId;
    filled.extras = extras;
    return object;
}

Handle OldRecordReader::ReadActive(ListNesting nesting) {
    const Handle object = Made(NewActiveObject());
    if (object == nullptr) return nullptr;
    ActiveObject& active = ObjectAs<ActiveObject>(object);
    active.rect = in_.ReadRect();
    active.variableName = in_.ReadPStringField(12);
    active.font = in_.I16();
    active.style = in_.U8();
    active.spare = in_.U8();
    const int16_t size = in_.I16();
    active.size = static_cast<int16_t>(std::abs(size));
    // Scope is packed into the sign of the size: -9 gives size 9 and an interprocess variable.
    active.interprocess = size < 0;
    active.entryOptions = in_.U8();
    active.alignment = in_.U8();
    ReadColours(active.foreColor, active.backColor);
    const uint8_t type = in_.U8();
    active.objectType = static_cast<uint8_t>(NormalActiveType(type));
    active.automaticAction = in_.U8();
    active.methodId = in_.I16();
    active.framed = in_.U8();
    active.attributeChoice = in_.U8();
    active.shortcutCharacter = in_.U8();
    active.shortcutKeyCode = in_.U8();
    active.shortcutModifiers = in_.I16();
    // Tests the normalised type, not the stored byte, so it must follow the conversion above.
    if (active.objectType == active_type::kEnterable ||
        active.objectType == active_type::kPluginArea) {
        active.entryFlags[kEntryFlagFocus] = active.entryFlags[kEntryFlagKeyboardStop] = 1;
    }
    // The choice is inverted for active objects: a stored 0 asks for attribute choice 1 and
    // anything else for 0, while fields pass their byte on unchanged.
    active.attributes =
        GetDefaultObjectAttributes(FormObjectKind::Active, active.attributeChoice == 0 ? 1 : 0);
    PString255 format;
    int16_t helpId = 0;
    Handle extras = nullptr;
    ReadEntryRules(format, helpId, extras);
    ActiveObject& filled = ObjectAs<ActiveObject>(object);
    filled.format = format;
    filled.helpId = helpId;
    filled.extras = extras;
    if (filled.objectType == active_type::kHierarchicalList && format.View() == "!") {
        filled.customLookFlag = filled.entryFlags[kEntryFlagFocus];
    }
    // Scrollable areas of a group are pushed onto the front of the state's list, so areas read as
    // A, B, C are linked C, B, A. FinishGroupAreas relies on this order.
    if (nesting == ListNesting::InGroup && filled.objectType == active_type::kScrollableArea) {
        filled.groupLast = 0;
        filled.nextInGroup = state_.groupAreas;
        state_.groupAreas = object;
    }
    return object;
}

Handle OldRecordReader::ReadPicture() {
    const Handle object = Made(NewPictureObject());
    if (object == nullptr) return nullptr;
    ObjectAs<PictureObject>(object).rect = in_.ReadRect();
    const int32_t length = in_.I32();
    const ByteSpan data = in_.Bytes(static_cast<size_t>(std::max(length, 0)));
    SkipOldFormPad(in_, data.size());
    // A negative length was read as no data and is refused here. A length of 0 is valid and leaves
    // the object without a picture.
    if (!Check() || length < 0) {
        Fail(kUnknownFormFormat);
        return object;
    }
    if (length > 0) {
        const Handle picture = NewHandleFrom(data);
        if (picture == nullptr) Fail(kMemoryFull);
        ObjectAs<PictureObject>(object).picture = picture;
    }
    if (state_.numberPictures)
        ObjectAs<PictureObject>(object).webPictureNumber = NewWebPictureNumber();
    return object;
}

Handle OldRecordReader::ReadIncludedList() {
    const Handle object = Made(NewIncludedListObject());
    if (object == nullptr) return nullptr;
    IncludedListObject& list = ObjectAs<IncludedListObject>(object);
    list.rect = in_.ReadRect();
    list.listFlags = in_.I16();
    in_.Skip(2);
    list.table = in_.I16();
    list.detailFormName = in_.ReadPStringField(16);
    list.listFormName = in_.ReadPStringField(16);
    in_.Skip(2);
    return object;
}

// The first area with the tallest lines gives every area of the group its row height and height.
void FinishGroupAreas(Handle areas) {
    if (areas == nullptr) return;
    // The head of the list is the area read last, so this marks the end of the group in reading
    // order.
    ObjectAs<ActiveObject>(areas).groupLast = 1;
    const ScopedTextState keep;
    // With line heights 12, 15, 15 in reading order, the walk visits the third, second and first
    // area. The second replaces the third on the tie, so each area gets line height 15 and the
    // second area's rectangle height.
    int tallest = 0;
    int height = 0;
    for (Handle area = areas; area != nullptr; area = ObjectAs<ActiveObject>(area).nextInGroup) {
        const ActiveObject& object = ObjectAs<ActiveObject>(area);
        toolbox::SetTextFont(object.font);
        toolbox::SetTextSize(object.size);
        toolbox::SetTextFace(object.style);
        const int lines = toolbox::GetFontInfo().LineHeight();
        // The chain runs from the last area read, so a tie goes to the earlier one.
        if (lines >= tallest) {
            tallest = lines;
            height = object.rect.Height();
        }
    }
    // An empty or reversed rectangle gives no usable height, so the areas keep their own.
    if (height <= 0) return;
    for (Handle area = areas; area != nullptr; area = ObjectAs<ActiveObject>(area).nextInGroup) {
        ActiveObject& object = ObjectAs<ActiveObject>(area);
        object.lineHeight = static_cast<int16_t>(tallest);
        object.rect.bottom = static_cast<int16_t>(object.rect.top + height);
    }
}

bool OldRecordReader::ReadGroup(ListNesting nesting, FormPage& chain) {
    in_.Skip(8);  // its rectangle: the group itself does not stay
    if (!Check()) return false;
    // Depths 0 to 15 are accepted, which allows sixteen nested groups; the seventeenth is refused.
    // This bounds the recursion through UnflattenObjectList on damaged data.
    if (state_.depth >= kDeepestGroup) return Fail(kUnknownFormFormat);
    // Only an outermost group starts a new list. Areas of inner groups join the same list and are
    // sized together with those of the outer one.
    if (nesting == ListNesting::Page) state_.groupAreas = nullptr;
    ++state_.depth;
    FormPage members;
    UnflattenObjectList(members, ListNesting::InGroup, state_);
    --state_.depth;
    // The members are spliced in even after an error, since this local chain is otherwise the only
    // way to reach them. An empty group leaves the surrounding chain as it was.
    if (members.first != nullptr) {
        if (chain.first == nullptr) {
            chain.first = members.first;
        } else {
            ObjectOf(chain.last).next = members.first;
        }
        chain.last = members.last;
    }
    // The list is emptied as it is handed over, so that no area of this group is linked to those
    // of the next.
    if (nesting == ListNesting::Page) FinishGroupAreas(std::exchange(state_.groupAreas, nullptr));
    return state_.error == kNoError;
}

Handle OldRecordReader::Read(int kind, ListNesting nesting, FormPage& chain) {
    switch (static_cast<FormObjectKind>(kind)) {
        case FormObjectKind::Rect:
        case FormObjectKind::RoundRect:
        case FormObjectKind::Oval:
        case FormObjectKind::Line:
        case FormObjectKind::Grid: return ReadShape(kind);
        case FormObjectKind::Text:
        case FormObjectKind::GroupBox: return ReadText(kind);
        case FormObjectKind::Field: return ReadField();
        case FormObjectKind::Active: return ReadActive(nesting);
        case FormObjectKind::Picture: return ReadPicture();
        case FormObjectKind::IncludedList: return ReadIncludedList();
        // A group yields no object of its own, so null here does not mean failure;
        // UnflattenObjectList tells the two apart by the state's error.
        case FormObjectKind::Group: ReadGroup(nesting, chain); return nullptr;
        default: Fail(kUnknownFormFormat); return nullptr;
    }
}

}  // namespace

void UnflattenObjectList(FormPage& chain, ListNesting nesting, OldFormReadState& state) {
    OldRecordReader records(state);
    for (;;) {
        state.reader.AlignTo(2);
        const uint8_t kind = state.reader.U8();
        state.reader.Skip(1);
        if (!state.reader.Ok()) {
            if (state.error == kNoError) state.error = kUnknownFormFormat;
            return;
        }
        // Kind 0 ends this list only; after a group's list, the surrounding one goes on from here.
        if (kind == 0 || state.error != kNoError) return;
        const Handle object = records.Read(kind, nesting, chain);
        if (object != nullptr) {
            AppendToChain(chain, object);
            // Catches overruns in records whose readers make no test of their own, such as shapes
            // and included lists. It comes after the append so that the object is not lost.
            if (!state.reader.Ok() && state.error == kNoError) state.error = kUnknownFormFormat;
        }
        if (state.error != kNoError) return;
    }
}

ResultCode ReadOldForm(ByteSpan data, Handle& header) {
    OldFormReadState state(data);
    state.numberPictures = CurrentProcess != nullptr && CurrentProcess->isWebProcess;
    const uint8_t version = state.reader.U8();
    state.reader.Skip(1);
    const int16_t pages = state.reader.I16();
    if (!state.reader.Ok() || version != kOldFormVersion || pages < 0) return kUnknownFormFormat;
    header = NewFormHeader();
    if (header == nullptr) return LastError;
    // The pages must exist before the loop stores into them. From here on header is set, so a
    // failure leaves the caller a header to free.
    if (const ResultCode sized = SetFormLastPage(header, pages); sized != kNoError) return sized;
    for (int16_t page = 1; page <= pages && state.error == kNoError; ++page) {
        FormPage chain;
        UnflattenObjectList(chain, ListNesting::Page, state);
        // Stored before the loop tests the error, so the objects of a page that failed halfway can
        // be reached from the header.
        FormPages(header)[static_cast<size_t>(page)] = chain;
    }
    // The header is linked to the first object of page 1; a form without pages has none.
    ObjectOf(header).next = pages >= 1 ? FormPages(header)[1].first : nullptr;
    return state.error;
}

}  // namespace kz
