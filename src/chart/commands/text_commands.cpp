// The commands on the texts of a chart: the text attributes of objects, of the document's defaults
// for new objects (object number -2) or of the text being edited in place (-3), the selection
// inside a text object, and the references to fields and formulas put into a text.
//
// Justification travels as 0 left, 1 centre, 2 right; texts keep right as -1.
#include <cstdint>

#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/commands/pattern_codes.h"
#include "chart/document/documents.h"
#include "chart/document/field_references.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/text_records.h"
#include "chart/edit/attribute_queries.h"
#include "chart/edit/attributes.h"
#include "chart/editor/tools.h"
#include "chart/engine/engine_calls.h"
#include "chart/graph/graph_record.h"
#include "chart/objects/chart_paint.h"
#include "chart/objects/objects.h"
#include "chart/support/chart_platform.h"
#include "chart/text/text_editing.h"
#include "chart/text/text_objects.h"
#include "chart/text/text_references.h"

namespace kz::chart {
namespace {

constexpr int32_t kDefaults = -2;
constexpr int32_t kEditedText = -3;
constexpr ResultCode kMixedOrNone = 36;
constexpr ResultCode kNoSuchAttribute = 52;
constexpr ResultCode kBadTextRange = 58;
constexpr int16_t kLanguageRight = 2;
constexpr int16_t kStoredRight = -1;
constexpr int16_t kLargestFace = 31;
constexpr int16_t kSmallestSize = 4;
// Fields whose values no text can show.
constexpr int32_t kPictureField = 3;
constexpr int32_t kBlobField = 30;

// The arguments of the text attributes, from argument 3 on.
enum TextArgument : int { kFont = 3, kSize, kStyle, kColour, kJustification };
// A text object and a range in it, then what the range takes.
struct TextRangeParameter {
    // Shared by the commands that put a reference into a text and by the one that sets the
    // selection. The inserted reference's own arguments therefore start at position 5.
    enum : int { kStart = 3, kEnd = 4 };
};
struct FieldReferenceParameter {
    enum : int { kTable = 5, kField = 6, kFormat = 7 };
};
struct TextReferenceParameter {
    enum : int { kText = 5, kFormat = 6 };
};
// The range selected in the text being edited.
struct TextSelectionParameter {
    enum : int { kStart = 2, kEnd = 3 };
};

// Any number but 0, 1 and 2 gives none, which the command takes as leaving the justification
// alone.
std::optional<int16_t> JustificationFromLanguage(int16_t justification) {
    if (justification == 0 || justification == 1) return justification;
    if (justification == kLanguageRight) return kStoredRight;
    return std::nullopt;
}

int16_t JustificationToLanguage(int16_t stored) {
    if (stored == 0 || stored == 1) return stored;
    // A stored value other than 0, 1 and -1 answers -32000.
    return stored == kStoredRight ? kLanguageRight : kNoAnswer;
}

// What command 70 changes: the style attributes its mode names, and the justification.
struct TextChanges {
    // Tells which fields of the style are meaningful. A field whose bit is not set was not given
    // by the command and must not be read.
    StyleMode mode = 0;
    kz::TextStyle style;
    std::optional<int16_t> justification;
    bool None() const { return mode == 0 && !justification; }
};

// An argument out of its range is not an error but leaves its attribute alone. Font 0, size 12,
// style -1, colour -1 and justification 5 give kStyleSize alone. A size below 4 or a face above 31
// is passed over in the same way.
TextChanges TextChangesOf(const CommandContext& command) {
    TextChanges changes;
    if (const int16_t font = command.Argument<int16_t>(kFont); font >= 1) {
        changes.mode |= kStyleFont;
        changes.style.font = font;
    }
    if (const int16_t size = command.Argument<int16_t>(kSize); size >= kSmallestSize) {
        changes.mode |= kStyleSize;
        changes.style.size = size;
    }
    if (const int16_t face = command.Argument<int16_t>(kStyle); face >= 0 && face <= kLargestFace) {
        changes.mode |= kStyleFace;
        changes.style.face = static_cast<TextFace>(face);
    }
    if (const int32_t colour = command.Argument<int32_t>(kColour); colour >= 0) {
        changes.mode |= kStyleColor;
        // The bytes are first put in the document's order and then unpacked, because the style
        // takes a colour by components. ApplyToDefaults packs it again, as the settings keep it in
        // one number.
        ColourFromPacked(ColourFromLanguage(colour), changes.style.color);
    }
    changes.justification = JustificationFromLanguage(command.Argument<int16_t>(kJustification));
    return changes;
}

void ApplyToDefaults(const TextChanges& changes, ChartSettings& settings) {
    TextFormat& format = settings.textFormat;
    if ((changes.mode & kStyleFont) != 0) format.font = changes.style.font;
    if ((changes.mode & kStyleSize) != 0) format.size = changes.style.size;
    if ((changes.mode & kStyleFace) != 0) format.face = changes.style.face;
    if ((changes.mode & kStyleColor) != 0) format.colour = PackedFromColour(changes.style.color);
    // The setting is an unsigned byte, so right, which is -1, is kept as 255. StoredJustification
    // turns it back when it is read.
    if (changes.justification)
        settings.justification = static_cast<uint8_t>(*changes.justification);
}

// Needs a text in edit; the command checks editObject before it calls this.
void ApplyToEditedText(ChartDocument& document, const TextChanges& changes) {
    ChartObject& object = *document.editObject;
    // Invalidated here and again at the end, because the fitting below can change the object's
    // height and both areas have to be drawn.
    InvalObject(&document, object);
    if (document.editRecord != nullptr) {
        if (changes.mode != 0) {
            SetStyle(changes.mode, changes.style, TextShown::Hidden, document.editRecord);
        }
        if (changes.justification) {
            SetTextAlignment(*changes.justification, TextShown::Hidden, document.editRecord);
        }
        // The changes were made in the edit record, so they are stored in the object before its
        // height is fitted, which is given the object and not the record.
        StoreTextRecord(document.editRecord, object);
    }
    FitTextObjectHeight(document, object);
    InvalObject(&document, object);
}

void ApplyToObjects(ChartDocument& document, const TextChanges& changes, ChartObjectList& list) {
    InvalObjects(&document, list);
    // Gathers what both steps report before it is added to the document's flags. Either step is
    // skipped when the command did not give its part.
    uint32_t changed = 0;
    if (changes.mode != 0) changed |= ApplyTextToList(document, changes.mode, changes.style, list);
    if (changes.justification) {
        changed |= ApplyJustificationToList(document, *changes.justification, list);
    }
    document.changeFlags |= changed;
    InvalObjects(&document, list);
}

// The answers of command 69, with -32000 where the texts differ.
void AnswerTextFormat(CommandContext& command, const TextFormat& format, int16_t justification) {
    // A format over several texts carries a marker in each field where they differ. Each field is
    // tested against its own marker, so a common font is still answered when the sizes differ.
    const auto unless = [](int32_t value, int32_t differs) {
        return value == differs ? int32_t{kNoAnswer} : value;
    };
    command.SetArgument<int16_t>(kFont, static_cast<int16_t>(unless(format.font, kFormatDiffers)));
    command.SetArgument<int16_t>(kSize, static_cast<int16_t>(unless(format.size, kFormatDiffers)));
    command.SetArgument<int16_t>(kStyle, static_cast<int16_t>(unless(format.face, kFaceDiffers)));
    // Compared before the conversion, since reversing the bytes would change the marker and it
    // would no longer be recognised.
    command.SetArgument<int32_t>(kColour, format.colour == kColourDiffers
                                              ? int32_t{kNoAnswer}
                                              : ColourToLanguage(format.colour));
    command.SetArgument<int16_t>(kJustification, JustificationToLanguage(justification));
}

int16_t StoredJustification(uint8_t justification) {
    // Reads the byte as signed: 255 becomes -1, which JustificationToLanguage answers as 2.
    return static_cast<int8_t>(justification);
}

// The text object a command names: -3 the one being edited, else one object of kind text.
ResultOr<ChartObject*> CommandTextObject(ChartDocument& document, int32_t id) {
    // Any id but -3 goes through the lookup that accepts text objects only, so callers may treat
    // the result as a text.
    if (id != kEditedText) return FindCommandObject(document, ChartObjectKind::Text, id);
    if (document.editObject == nullptr) return Failure{kNoTextEdited};
    return document.editObject;
}

// Editing moves to the object, which becomes the only one selected, with the text tool current.
void StartEditingOf(ChartDocument& document, ChartObject& object) {
    // A text already in edit is left as it is: its editing is not restarted, and no undo step is
    // committed.
    if (document.editObject == &object) return;
    // The order matters. The undo is committed before anything changes, the old selection is
    // cleared before the new object gets its flag, which would otherwise be cleared too, and the
    // selection is rebuilt last so that it takes in that flag.
    CommitUndo(document);
    DeselectAll(document);
    SelectTool(document, Tool::Text);
    object.Set(ObjectFlag::Selected, true);
    BeginTextEditing(document, object);
    RebuildSelection(document);
}

// The text object and the range that the command names, the object then edited and the range
// selected in it (widened to whole references).
ResultOr<ChartObject*> EditedRange(CommandContext& command) {
    ChartDocument& document = command.document;
    const auto [code, object] =
        CommandTextObject(document, command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return Failure{code};
    const int16_t start = command.Argument<int16_t>(TextRangeParameter::kStart);
    const int16_t end = command.Argument<int16_t>(TextRangeParameter::kEnd);
    // Tested before editing moves, so a bad range leaves the current editing and selection alone.
    // Start 5 with end 3 is refused; an equal start and end is an empty range and is accepted. The
    // text's length is not compared here.
    if (start < 0 || end < start) return Failure{kBadTextRange};
    StartEditingOf(document, *object);
    SelectTextRange(document, start, end);
    return object;
}

// The reference takes the format argument, and its run replaces the range.
ResultCode InsertWithFormat(CommandContext& command, FieldReference reference,
                            std::string_view format, ChartObject& object) {
    // The range to be replaced is not an argument: it is the selection that EditedRange has just
    // made, so that call has to come first.
    ChartDocument& document = command.document;
    MarkModified(document);
    const NumberFormat parsed = ParseFormatArgument(format);
    reference.formatKind = parsed.dateFormat;
    reference.format = parsed.timeFormat;
    // The view borrows the bytes of parsed.text, so parsed must stay alive during the call. A
    // format without such text passes an empty view.
    SetRefFormat(reference,
                 parsed.text ? std::string_view(reinterpret_cast<const char*>(parsed.text->data()),
                                                parsed.text->size())
                             : std::string_view());
    const ChartGlobals* globals = CurrentGlobals();
    if (globals == nullptr) return kNotAvailable;
    // The text is worked out before the reference is moved into the insertion below. The
    // document's setting decides whether it is the reference's value or its written form.
    const std::string shown = document.settings.showValues != 0
                                  ? ReferenceValue(reference)
                                  : ReferenceText(*globals, reference);
    if (InsertReference(document, std::move(reference), shown, object) == TextChange::Refused) {
        return kTextTooLong;
    }
    return kNoError;
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode InsertFieldReferenceAt(CommandContext& command) {
    const int16_t table = command.Argument<int16_t>(FieldReferenceParameter::kTable);
    const int16_t field = command.Argument<int16_t>(FieldReferenceParameter::kField);
    // Table, field and field type are all checked before EditedRange, which can end the editing of
    // another text and change the selection. A refused field therefore disturbs nothing. The lower
    // bounds are tested here, and the engine's answer covers the rest.
    if (table < 1) return kBadTable;
    if (field < 1) return kBadField;
    int32_t type = 0;
    if (const ResultCode code = ChartEpGetFieldType(table, field, type); code != kNoError) {
        return code;
    }
    if (type == kPictureField || type == kBlobField) return kNotAPictureField;
    const auto [code, object] = EditedRange(command);
    if (code != kNoError) return code;
    return InsertWithFormat(command, NewFieldReference(table, field, 0, 0),
                            command.StringArgument(FieldReferenceParameter::kFormat), *object);
}

ResultCode InsertTextReference(CommandContext& command) {
    const ChartGlobals* globals = CurrentGlobals();
    // Asked for ahead of EditedRange, so that without the globals the command fails before editing
    // has moved.
    if (globals == nullptr) return kNotAvailable;
    const auto [code, object] = EditedRange(command);
    if (code != kNoError) return code;
    return InsertWithFormat(
        command,
        NewReferenceFromText(*globals, command.StringArgument(TextReferenceParameter::kText)),
        command.StringArgument(TextReferenceParameter::kFormat), *object);
}

ResultCode GetTextAttributes(CommandContext& command) {
    // Relies on the positions from kFont to kJustification being consecutive. The colour is preset
    // as a 32-bit value and the others as 16-bit ones, matching what AnswerTextFormat writes.
    for (int index = kFont; index <= kJustification; ++index) {
        if (index == kColour) {
            command.SetArgument<int32_t>(index, kNoAnswer);
        } else {
            command.SetArgument<int16_t>(index, kNoAnswer);
        }
    }
    ChartDocument& document = command.document;
    const int32_t objects = command.Argument<int32_t>(DocumentParameter::kObject);
    if (objects == kEditedText) {
        if (document.editObject == nullptr) return kNoTextEdited;
        const ChartObject& edited = *document.editObject;
        // The format is taken over the selection inside the edited text, but the justification
        // belongs to the whole text block.
        AnswerTextFormat(command, TextContinuousFormat(document, FormatOver::Selection, edited),
                         StoredJustification(edited.As<TextContent>().textBlock.justification));
        return kNoError;
    }
    if (objects == kDefaults) {
        AnswerTextFormat(command, document.settings.textFormat,
                         StoredJustification(document.settings.justification));
        return kNoError;
    }
    auto [code, list] = GetCommandObjects(document, SearchGroups::Yes, objects);
    if (code != kNoError) return code;
    const QueryResult<TextFormat> format = TextFormatQuery(document, list);
    // Returns before anything is answered, so all five arguments keep -32000.
    if (format.answer == QueryAnswer::Absent) return kNoSuchAttribute;
    const QueryResult<int16_t> justification = TextJustificationQuery(list);
    AnswerTextFormat(command, format.value, justification.value);
    // The answers are written even when the formats differ, so a caller given kMixedOrNone can
    // still use the attributes that are common. The justification query has no say in the code.
    return format.answer == QueryAnswer::Same ? kNoError : kMixedOrNone;
}

ResultCode SetTextAttributes(CommandContext& command) {
    const TextChanges changes = TextChangesOf(command);
    // Comes before the target is looked at, so a command with nothing to set answers
    // kNothingToChange even when no text is being edited or the object number is wrong.
    if (changes.None()) return kNothingToChange;
    ChartDocument& document = command.document;
    const int32_t objects = command.Argument<int32_t>(DocumentParameter::kObject);
    if (objects == kEditedText) {
        if (document.editObject == nullptr) return kNoTextEdited;
        // Each branch marks the document only when its target is known to exist, so a command that
        // fails leaves it unmarked.
        MarkModified(document);
        ApplyToEditedText(document, changes);
    } else if (objects == kDefaults) {
        MarkModified(document);
        ApplyToDefaults(changes, document.settings);
    } else {
        // Groups are searched here, unlike in the pen and fill setters, so the texts inside a
        // group are reached through the group's number.
        auto [code, list] = GetCommandObjects(document, SearchGroups::Yes, objects);
        if (code != kNoError) return code;
        MarkModified(document);
        ApplyToObjects(document, changes, list);
    }
    // Reached by all three branches after a change, and by none of the failures.
    document.menusDirty = 1;
    return kNoError;
}

ResultCode GetTextSelection(CommandContext& command) {
    // Preset so that both ends answer -32000 when no text is being edited.
    command.SetArgument<int16_t>(TextSelectionParameter::kStart, kNoAnswer);
    command.SetArgument<int16_t>(TextSelectionParameter::kEnd, kNoAnswer);
    if (command.document.editObject == nullptr) return kNoTextEdited;
    const TextRange range = EditedSelection(command.document);
    command.SetArgument<int16_t>(TextSelectionParameter::kStart, range.start);
    command.SetArgument<int16_t>(TextSelectionParameter::kEnd, range.end);
    return kNoError;
}

ResultCode SetTextSelection(CommandContext& command) {
    // EditedRange does all the work, so setting a selection in a text that is not being edited
    // also moves the editing there and makes that text the only selected object. The document is
    // not marked as modified here.
    return EditedRange(command).code;
}

}  // namespace kz::chart::commands
