// The commands on the properties of drawing objects: their type, user value, bounds, pen and
// fill, one object, a set or the document's defaults for new objects (object number -2).
// Queries over several objects answer the common value, and -32000 where the objects differ.
#include <cmath>
#include <vector>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/commands/data_charts.h"
#include "chart/commands/pattern_codes.h"
#include "chart/document/documents.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/draw/view.h"
#include "chart/edit/attribute_queries.h"
#include "chart/edit/attributes.h"
#include "chart/objects/objects.h"

namespace kz::chart {
namespace {

constexpr int32_t kDefaults = -2;
constexpr ResultCode kMixedOrNone = 36;
constexpr ResultCode kNoSuchAttribute = 52;
constexpr ResultCode kArrayWithoutData = -109;
// Cannot be mistaken for a real width: PenWidthFromPoints gives none for negative points, so the
// widths it makes start at 0.
constexpr int16_t kUnchangedWidth = -1;
// The width answered when the objects were found but share no single width. The preset
// kNoRealAnswer stays only when the command fails before its queries.
constexpr double kDifferingWidth = -1.0;

// The positions after the set of objects, or the arrays of sets and their values: a pen's
// pattern, colour and width; a fill has no width.
struct PaintParameter {
    enum : int { kPattern = 3, kColour = 4, kWidth = 5 };
};
struct UserValueParameter {
    enum : int { kValue = 3 };
};

// The objects of a set, groups searched.
ResultOr<ChartObjectList> ObjectsOf(CommandContext& command) {
    // The queries and the user value use this search into groups. The pen and fill setters and the
    // bounds query pass SearchGroups::No instead, so there a group stands in the list as itself.
    return GetCommandObjects(command.document, SearchGroups::Yes,
                             command.Argument<int32_t>(DocumentParameter::kObject));
}

template <typename Value>
bool IsSame(const QueryResult<Value>& result) {
    return result.answer == QueryAnswer::Same;
}

// The area the objects take, to be drawn again with the new one after a change.
void InvalidateList(ChartDocument& document, const ChartObjectList& list) {
    InvalObjects(&document, list);
}

// One requested change to a pen or fill. A pattern code outside 1 to 36 and a negative colour both
// mean "leave as it is"; PenFlags and FillFlags turn these conventions into change flags, and no
// flag at all means there is nothing to do.
struct PaintSettings {
    int16_t patternCode;
    int32_t colour;
    std::optional<int16_t> width;  // document units; none leaves it
};

// The flags of what a pen or fill change gives.
uint32_t PenFlags(const PaintSettings& settings) {
    uint32_t flags = 0;
    // Code 1, no paint, is a pattern code but not a shade code, so it travels under the pattern
    // flag. For example code 3 with colour -1 and no width gives kPenShade alone, while code 1
    // with colour 0 gives kPenPattern and kPenColour.
    if (IsPatternCode(settings.patternCode)) {
        flags |= IsShadeCode(settings.patternCode) ? change::kPenShade : change::kPenPattern;
    }
    if (settings.colour >= 0) flags |= change::kPenColour;
    if (settings.width) flags |= change::kPenWidth;
    return flags;
}

uint32_t FillFlags(const PaintSettings& settings) {
    uint32_t flags = 0;
    // The same choice as in PenFlags, with the fill's own flags. The width of the settings is not
    // looked at, since a fill has none.
    if (IsPatternCode(settings.patternCode)) {
        flags |= IsShadeCode(settings.patternCode) ? change::kFillShade : change::kFillPattern;
    }
    if (settings.colour >= 0) flags |= change::kFillColour;
    return flags;
}

ChartPaint PaintOf(const PaintSettings& settings, const PatternTable& patterns) {
    // The range test has to come first, because PaintFromPatternCode uses the code as an index.
    // Parts that the settings do not give keep the values of a fresh ChartPaint; they mean nothing
    // by themselves, and the flags passed along with the paint tell which parts count.
    ChartPaint paint = IsPatternCode(settings.patternCode)
                           ? PaintFromPatternCode(settings.patternCode, patterns)
                           : ChartPaint{};
    if (settings.colour >= 0) paint.colour = ColourFromLanguage(settings.colour);
    return paint;
}

// Applies what the settings give to a paint kept by itself: the document's default fill, or the
// paint of its default pen.
void ApplyToPaint(const PaintSettings& settings, const PatternTable& patterns, ChartPaint& target) {
    const ChartPaint paint = PaintOf(settings, patterns);
    // The kind and the pattern change together and the colour separately, so a command that gives
    // only a colour keeps the default's pattern, and one that gives only a pattern keeps its
    // colour.
    if (IsPatternCode(settings.patternCode)) {
        target.paintKind = paint.paintKind;
        target.pattern = paint.pattern;
    }
    if (settings.colour >= 0) target.colour = paint.colour;
}

void ApplyToPen(const PaintSettings& settings, const PatternTable& patterns, ChartPen& pen) {
    ApplyToPaint(settings, patterns, pen.paint);
    if (settings.width) pen.penWidth = *settings.width;
}

PaintSettings PenSettings(int16_t code, int32_t colour, double width) {
    // A width outside 0 to 16 points becomes none here, so -1 leaves the width alone and is not an
    // error. A width of 0 is a real width and is set.
    return {code, colour, PenWidthFromPoints(width)};
}

// A change of pen or fill that gives something (`flags`), to the document's defaults for new
// objects or to the objects the number names.
template <typename ToDefaults, typename ToObjects>
ResultCode ChangePaint(CommandContext& command, int32_t objects, uint32_t flags,
                       ToDefaults toDefaults, ToObjects toObjects) {
    // Tested before the objects are looked up, so a command that gives nothing to change answers
    // kNothingToChange even when its object number is wrong.
    if (flags == 0) return kNothingToChange;
    ChartDocument& document = command.document;
    if (objects == kDefaults) {
        toDefaults(document.settings);
        return kNoError;
    }
    // Only this branch resolves object numbers; the defaults have no objects behind them. When the
    // lookup fails nothing has been changed or marked yet.
    auto [code, list] = GetCommandObjects(document, SearchGroups::No, objects);
    if (code != kNoError) return code;
    toObjects(document, list);
    return kNoError;
}

ResultCode SetPen(CommandContext& command, int32_t objects, const PaintSettings& settings) {
    return ChangePaint(
        command, objects, PenFlags(settings),
        [&](ChartSettings& defaults) {
            ApplyToPen(settings, defaults.penPatterns, defaults.defaultPen);
        },
        [&](ChartDocument& document, ChartObjectList& list) {
            // The optional width becomes the -1 convention of ApplyPenToObjects, which takes a
            // plain number.
            ApplyPenToObjects(document, settings.patternCode, settings.colour,
                              settings.width.value_or(kUnchangedWidth), list);
        });
}

ResultCode SetFill(CommandContext& command, int32_t objects, const PaintSettings& settings) {
    return ChangePaint(
        command, objects, FillFlags(settings),
        [&](ChartSettings& defaults) {
            ApplyToPaint(settings, defaults.fillPatterns, defaults.defaultFill);
        },
        [&](ChartDocument& document, ChartObjectList& list) {
            ApplyFillToObjects(document, settings.patternCode, settings.colour, list);
        });
}

// Arrays of commands 118 and 119: the kinds each may be, and that all have data and the count of
// the objects' array.
ResultCode CheckArrays(std::initializer_list<std::pair<const KZValueCell*, bool>> arrays) {
    // The first entry has to be the objects' array, since its count is the one that the others are
    // measured against. The list must therefore not be empty.
    const KZValueCell& objects = *arrays.begin()->first;
    const int32_t count = objects.value.array.count;
    // Kinds 14 and 16 fit each array, and kind 15 only those whose entry allows it. All kinds are
    // checked before any data, so a wrong kind in the last array is reported ahead of missing data
    // in the first.
    for (const auto& [array, integersAllowed] : arrays) {
        const uint8_t kind = array->type;
        const bool fits = kind == 14 || kind == 16 || (integersAllowed && kind == 15);
        if (!fits) return kBadArrayKind;
    }
    for (const auto& [array, integersAllowed] : arrays) {
        if (array->value.array.elements.Value() == 0) return kArrayWithoutData;
        // The counts must be equal because the loops of the callers read every array with the same
        // index. Three objects with two pattern codes answer kBadArrayKind, the same code as for a
        // wrong kind.
        const int32_t arrayCount = array->value.array.count;
        if (arrayCount != count) return kBadArrayKind;
    }
    return kNoError;
}

int32_t ElementAsLong(int32_t index, const KZValueCell& array) {
    // Truncates towards zero: an element of 7.9 reads as 7, and -2.0 reads as -2, which lets a row
    // of the arrays address the document's defaults.
    return static_cast<int32_t>(std::trunc(ArrayElementAsNumber(index, array)));
}

}  // namespace

// Applies a pen to a list that the caller has already resolved. The width is in document units,
// not points, and -1 leaves it; the pattern code and colour follow the same "leave" rules as in
// the commands.
void ApplyPenToObjects(ChartDocument& document, int16_t patternCode, int32_t colour, int32_t width,
                       ChartObjectList& objects) {
    // The list is invalidated before and after the change. The first call covers the area with the
    // old pen, the second the area with the new one; with only one of them, a change to a thinner
    // or wider pen could leave part of the drawing stale.
    InvalidateList(document, objects);
    MarkModified(document);
    // The settings carry no width, so PenFlags cannot raise kPenWidth; the flag and the value are
    // added below from the separate argument.
    const PaintSettings settings{patternCode, colour, std::nullopt};
    ChartPen pen;
    pen.paint = PaintOf(settings, document.settings.penPatterns);
    uint32_t flags = PenFlags(settings);
    if (width != kUnchangedWidth) {
        pen.penWidth = static_cast<int16_t>(width);
        flags |= change::kPenWidth;
    }
    // The flags that come back are added to those already gathered in the document, so earlier
    // changes are kept.
    document.changeFlags |= ApplyPenToList(document, flags, pen, objects);
    InvalidateList(document, objects);
}

void ApplyFillToObjects(ChartDocument& document, int16_t patternCode, int32_t colour,
                        ChartObjectList& objects) {
    // The same order as for the pen: invalidate, mark, apply, invalidate. The paint is built from
    // the fill patterns, so one code can stand for different patterns in a pen and in a fill.
    InvalidateList(document, objects);
    MarkModified(document);
    const PaintSettings settings{patternCode, colour, std::nullopt};
    document.changeFlags |= ApplyPaintToList(
        document, FillFlags(settings), PaintOf(settings, document.settings.fillPatterns), objects);
    InvalidateList(document, objects);
}

}  // namespace kz::chart

namespace kz::chart::commands {

ResultCode GetObjectType(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, list] = ObjectsOf(command);
    if (code != kNoError) return code;
    const QueryResult<int16_t> type = TypeCodeQuery(list);
    // Objects of different types and an answer of Absent both end here with one code, and the
    // result stays at the preset kNoAnswer.
    if (!IsSame(type)) return kMixedOrNone;
    *command.result = type.value;
    return kNoError;
}

ResultCode GetUserValue(CommandContext& command) {
    *command.result = kNoAnswer;
    // The defaults are answered before ObjectsOf is called, because -2 stands for settings of the
    // document and not for a set of objects.
    if (command.Argument<int32_t>(DocumentParameter::kObject) == kDefaults) {
        *command.result = command.document.settings.defaultUserValue;
        return kNoError;
    }
    const auto [code, list] = ObjectsOf(command);
    if (code != kNoError) return code;
    const QueryResult<int32_t> value = UserValueQuery(list);
    if (!IsSame(value)) return kMixedOrNone;
    *command.result = value.value;
    return kNoError;
}

ResultCode SetUserValue(CommandContext& command) {
    const int32_t value = command.Argument<int32_t>(UserValueParameter::kValue);
    // -32000 is also what GetUserValue answers for a mixed set, so writing that answer back
    // changes nothing. It follows that -32000 cannot be stored as a user value through this
    // command.
    if (value == kNoAnswer) return kNothingToChange;
    ChartDocument& document = command.document;
    if (command.Argument<int32_t>(DocumentParameter::kObject) == kDefaults) {
        document.settings.defaultUserValue = value;
        return kNoError;
    }
    auto [code, list] = ObjectsOf(command);
    if (code != kNoError) return code;
    // Marked only once the objects are found, so a failed lookup leaves the document's modified
    // state alone.
    MarkModified(document);
    SetListUserValue(list, value);
    return kNoError;
}

ResultCode GetObjectsBounds(CommandContext& command) {
    // Presets the four answers, which relies on the positions from kLeft to kBottom being
    // consecutive. They keep kNoRealAnswer if the lookup fails.
    for (int index = BoundsParameter::kLeft; index <= BoundsParameter::kBottom; ++index) {
        command.SetArgument(index, kNoRealAnswer);
    }
    const ChartDocument& document = command.document;
    const auto [code, list] = GetCommandObjects(
        document, SearchGroups::No, command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    const DocumentRect bounds = ListBounds(list);
    // The answers are measured from the ruler's origin, and the vertical ones are subtracted the
    // other way round so that they grow upwards. With the origin 10 points down, a top at 4 points
    // and a bottom at 9 answer 6 and 1.
    const DocumentPoint origin = RulerOrigin(document);
    // Dividing by a double keeps fractions of a point, which a division of whole units would drop.
    const auto points = [](DocumentUnit units) { return units / double{kUnitsPerPoint}; };
    command.SetArgument(BoundsParameter::kLeft, points(bounds.left - origin.h));
    command.SetArgument(BoundsParameter::kTop, points(origin.v - bounds.top));
    command.SetArgument(BoundsParameter::kRight, points(bounds.right - origin.h));
    command.SetArgument(BoundsParameter::kBottom, points(origin.v - bounds.bottom));
    return kNoError;
}

ResultCode GetPenAttributes(CommandContext& command) {
    // All three answers are preset so that every early return leaves defined values. The colour's
    // type is spelled out because a colour is answered as a 32-bit value.
    command.SetArgument(PaintParameter::kPattern, kNoAnswer);
    command.SetArgument<int32_t>(PaintParameter::kColour, kNoAnswer);
    command.SetArgument(PaintParameter::kWidth, kNoRealAnswer);
    const ChartDocument& document = command.document;
    const PatternTable& patterns = document.settings.penPatterns;
    if (command.Argument<int32_t>(DocumentParameter::kObject) == kDefaults) {
        const ChartPen& pen = document.settings.defaultPen;
        command.SetArgument(PaintParameter::kPattern, PaintToPatternCode(pen.paint, patterns));
        command.SetArgument(PaintParameter::kColour, ColourToLanguage(pen.paint.colour));
        command.SetArgument(PaintParameter::kWidth, pen.penWidth / double{kUnitsPerPoint});
        return kNoError;
    }
    const auto [code, list] = ObjectsOf(command);
    if (code != kNoError) return code;
    // Pattern, colour and width are asked separately, since objects may share one and differ in
    // another. Two pens with one colour but different patterns answer that colour, and -32000 for
    // the pattern.
    const QueryResult<ChartPaint> paint = PenQuery(list);
    const QueryResult<int32_t> colour = PenColourQuery(list);
    const QueryResult<int16_t> width = PenWidthQuery(list);
    if (IsSame(paint))
        command.SetArgument(PaintParameter::kPattern, PaintToPatternCode(paint.value, patterns));
    if (IsSame(colour))
        command.SetArgument(PaintParameter::kColour, ColourToLanguage(colour.value));
    command.SetArgument(PaintParameter::kWidth,
                        IsSame(width) ? width.value / double{kUnitsPerPoint} : kDifferingWidth);
    // One common attribute is enough for success, so a caller has to look at each answer and not
    // only at the code.
    if (IsSame(paint) || IsSame(colour) || IsSame(width)) return kNoError;
    // Reached when nothing is common. A single Differ gives kMixedOrNone, even beside attributes
    // that are absent; kNoSuchAttribute is left for the case where none of the three differs.
    const bool differ = paint.answer == QueryAnswer::Differ ||
                        colour.answer == QueryAnswer::Differ || width.answer == QueryAnswer::Differ;
    return differ ? kMixedOrNone : kNoSuchAttribute;
}

ResultCode SetPenAttributes(CommandContext& command) {
    // Each argument can be left out by itself: code 0, colour 255 and width -1 change only the
    // colour. Code 0, colour -1 and width -1 together answer kNothingToChange.
    return SetPen(command, command.Argument<int32_t>(DocumentParameter::kObject),
                  PenSettings(command.Argument<int16_t>(PaintParameter::kPattern),
                              command.Argument<int32_t>(PaintParameter::kColour),
                              command.Argument<double>(PaintParameter::kWidth)));
}

ResultCode GetFillAttributes(CommandContext& command) {
    command.SetArgument(PaintParameter::kPattern, kNoAnswer);
    command.SetArgument<int32_t>(PaintParameter::kColour, kNoAnswer);
    const ChartDocument& document = command.document;
    const PatternTable& patterns = document.settings.fillPatterns;
    if (command.Argument<int32_t>(DocumentParameter::kObject) == kDefaults) {
        const ChartPaint& fill = document.settings.defaultFill;
        command.SetArgument(PaintParameter::kPattern, PaintToPatternCode(fill, patterns));
        command.SetArgument(PaintParameter::kColour, ColourToLanguage(fill.colour));
        return kNoError;
    }
    const auto [code, list] = ObjectsOf(command);
    if (code != kNoError) return code;
    const QueryResult<ChartPaint> paint = FillQuery(list);
    const QueryResult<int32_t> colour = FillColourQuery(list);
    // As with the pen, each attribute is answered by itself. There is no counterpart to the pen's
    // -1, so a fill attribute without a common value stays at -32000.
    if (IsSame(paint))
        command.SetArgument(PaintParameter::kPattern, PaintToPatternCode(paint.value, patterns));
    if (IsSame(colour))
        command.SetArgument(PaintParameter::kColour, ColourToLanguage(colour.value));
    if (IsSame(paint) || IsSame(colour)) return kNoError;
    const bool differ = paint.answer == QueryAnswer::Differ || colour.answer == QueryAnswer::Differ;
    return differ ? kMixedOrNone : kNoSuchAttribute;
}

ResultCode SetFillAttributes(CommandContext& command) {
    return SetFill(command, command.Argument<int32_t>(DocumentParameter::kObject),
                   {command.Argument<int16_t>(PaintParameter::kPattern),
                    command.Argument<int32_t>(PaintParameter::kColour), std::nullopt});
}

ResultCode SetPenAttributesFromArrays(CommandContext& command) {
    const KZValueCell& objects = command.ArrayArgument(DocumentParameter::kObject);
    const KZValueCell& codes = command.ArrayArgument(PaintParameter::kPattern);
    const KZValueCell& colours = command.ArrayArgument(PaintParameter::kColour);
    const KZValueCell& widths = command.ArrayArgument(PaintParameter::kWidth);
    // All arrays are checked before the first row is applied, so arrays that do not fit together
    // change nothing.
    if (const ResultCode code =
            CheckArrays({{&objects, false}, {&codes, true}, {&colours, false}, {&widths, true}});
        code != kNoError) {
        return code;
    }
    ResultCode last = kNoError;
    const int32_t count = objects.value.array.count;
    // Elements are numbered from 1. Each row goes through SetPen like a single command, so rows
    // may address objects and the defaults in turn, and a later row can change an object that an
    // earlier one has already changed.
    for (int32_t index = 1; index <= count; ++index) {
        // A row that fails does not stop the loop, and the command answers the code of the last
        // row alone: if row 2 of 3 names no object and row 3 succeeds, the answer is kNoError and
        // rows 1 and 3 are applied.
        last =
            SetPen(command, ElementAsLong(index, objects),
                   PenSettings(static_cast<int16_t>(ElementAsLong(index, codes)),
                               ElementAsLong(index, colours), ArrayElementAsNumber(index, widths)));
    }
    return last;
}

ResultCode SetFillAttributesFromArrays(CommandContext& command) {
    const KZValueCell& objects = command.ArrayArgument(DocumentParameter::kObject);
    const KZValueCell& codes = command.ArrayArgument(PaintParameter::kPattern);
    const KZValueCell& colours = command.ArrayArgument(PaintParameter::kColour);
    // The objects' array goes first because CheckArrays takes the count from it. Codes may also be
    // of kind 15; objects and colours may not.
    if (const ResultCode code = CheckArrays({{&objects, false}, {&codes, true}, {&colours, false}});
        code != kNoError) {
        return code;
    }
    ResultCode last = kNoError;
    const int32_t count = objects.value.array.count;
    for (int32_t index = 1; index <= count; ++index) {
        // Works by row like the pen's loop, again answering the code of the last row only.
        last = SetFill(command, ElementAsLong(index, objects),
                       {static_cast<int16_t>(ElementAsLong(index, codes)),
                        ElementAsLong(index, colours), std::nullopt});
    }
    return last;
}

}  // namespace kz::chart::commands
