// The commands on a graph's type, its options list, its value labels and its legend texts. What
// a part accepts and what the options mean is the chart type's handler's to decide: these go
// through the graph messages.
#include <cmath>
#include <limits>
#include <vector>

#include "api/entry_block.h"
#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/command_operations.h"
#include "chart/commands/data_charts.h"
#include "chart/commands/pattern_codes.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/document/graph_creation.h"
#include "chart/document/selection.h"
#include "chart/draw/areas.h"
#include "chart/graph/graph_messages.h"
#include "chart/objects/document_units.h"
#include "chart/objects/objects.h"
#include "chart/types/pie_chart.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// The array kinds that carry an options list: reals, integers and long integers.
constexpr uint8_t kFirstOptionsKind = 14;
constexpr uint8_t kLastOptionsKind = 16;

// The positions after the area and the graph.
struct OptionsParameter {
    enum : int { kOptions = 3 };
};
struct ChartTypeParameter {
    enum : int { kChartType = 3 };
};
struct LegendItemParameter {
    enum : int { kItem = 3, kText = 4 };
};
// Placement, content and option must keep consecutive positions, because GetValueLabels clears
// them in one loop from the first to the last.
struct ValueLabelsParameter {
    enum : int { kPlacement = 3, kContent = 4, kOption = 5, kFormat = 6 };
};
// After the part: a pen's pattern, colour and width; a fill has no width.
struct PartPaintParameter {
    enum : int { kPattern = 5, kColour = 6, kWidth = 7 };
};
// Font, size and style are consecutive so that GetPartTextStyle can clear them in a loop; the
// colour is a 32-bit argument and is cleared separately.
struct PartTextParameter {
    enum : int { kFont = 5, kSize = 6, kStyle = 7, kColour = 8 };
};
struct PartPictureParameter {
    enum : int { kPicture = 5 };
};
struct UpdateParameter {
    enum : int { kAskFirst = 3 };
};
struct PieExplodeParameter {
    enum : int { kSlice = 3, kPercent = 4 };
};

bool IsOptionsArray(const KZValueCell& array) {
    return array.type >= kFirstOptionsKind && array.type <= kLastOptionsKind;
}

// The two halves of one target: the graph messages work on the graph, while invalidating and
// recalculating need the object that holds it. Both pointers are borrowed, and the object's
// content owns the graph.
struct GraphTarget {
    ChartObject* object = nullptr;
    Graph* graph = nullptr;
};

// The graph object that the command names.
ResultOr<GraphTarget> CommandGraph(CommandContext& command) {
    const auto [code, object] =
        FindCommandObject(command.document, ChartObjectKind::Graph,
                          command.Argument<int32_t>(DocumentParameter::kObject));
    // The lookup's own code is passed on, so each command can return it unchanged.
    if (code != kNoError) return Failure{code};
    Graph* graph = object->As<GraphContent>().graph.get();
    // A graph object can exist without a graph behind it. It is refused here, so the commands can
    // use the graph pointer without testing it.
    if (graph == nullptr) return Failure{kWrongObjectKind};
    return GraphTarget{object, graph};
}

// An element that fits 16 bits, truncated; none for one that does not.
std::optional<int16_t> OptionElement(int32_t index, const KZValueCell& array) {
    // Truncating comes before the range test, so 32767.9 is accepted as 32767 while 32768 gives
    // none.
    const double number = std::trunc(ArrayElementAsNumber(index, array));
    if (number < std::numeric_limits<int16_t>::min() ||
        number > std::numeric_limits<int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<int16_t>(number);
}

// The part that the command names by its kind and index.
struct PartArguments {
    GraphPartKind kind;
    int32_t index;
};
// Reads the part without checking it; whether the graph has such a part is left to the graph
// message that receives it.
PartArguments PartOf(CommandContext& command) {
    return {static_cast<GraphPartKind>(command.Argument<int16_t>(GraphPartParameter::kPartKind)),
            command.Argument<int32_t>(GraphPartParameter::kPartIndex)};
}

// A pen or fill to set from a pattern code, a colour and, for pens, a width; the flags of what
// is given.
struct PartPaint {
    // Zero means that no usable value was given, which the setting commands answer with
    // kNothingToChange.
    int16_t flags = 0;
    ChartPen pen;
};

// Collects only the values that are usable. An unknown pattern code, a negative colour or a width
// that cannot be converted sets no flag, so that property of the part stays as it is.
PartPaint PaintChangeOf(int16_t code, int32_t colour, std::optional<double> width,
                        const PatternTable& patterns) {
    PartPaint change;
    if (IsPatternCode(code)) {
        // This replaces the whole paint, so it has to come before the colour below; in the other
        // order the pattern would overwrite the colour that was given.
        change.pen.paint = PaintFromPatternCode(code, patterns);
        // Shades and patterns share one argument and are told apart by the code, and each has its
        // own flag.
        change.flags |= IsShadeCode(code) ? kChangeShade : kChangePattern;
    }
    if (colour >= 0) {
        change.pen.paint.colour = ColourFromLanguage(colour);
        change.flags |= kChangeColour;
    }
    // Fills pass no width at all, which differs from a pen's width that PenWidthFromPoints
    // rejects; in both cases the width flag stays clear.
    if (width) {
        if (const auto units = PenWidthFromPoints(*width)) {
            change.pen.penWidth = *units;
            change.flags |= kChangeWidth;
        }
    }
    return change;
}

// Spreads the three upper bytes of a packed colour to 16 bits each and ignores the lowest byte.
// Multiplying by 257 repeats the byte, so 0xFF becomes 0xFFFF and 0x80 becomes 0x8080, and the
// full range is reached.
std::array<uint16_t, 3> RgbOf(int32_t packed) {
    const auto bits = static_cast<uint32_t>(packed);
    const auto component = [bits](int shift) {
        return static_cast<uint16_t>(((bits >> shift) & 0xFF) * 257);
    };
    return {component(24), component(16), component(8)};
}

// The reverse of RgbOf: it keeps the high byte of each component and leaves the lowest byte zero,
// so 0x8080 goes back to 0x80. The values are widened to unsigned before the shift by 24, which
// could overflow a signed integer.
int32_t PackedOf(const std::array<uint16_t, 3>& rgb) {
    return static_cast<int32_t>(static_cast<uint32_t>(rgb[0] >> 8) << 24 |
                                static_cast<uint32_t>(rgb[1] >> 8) << 16 |
                                static_cast<uint32_t>(rgb[2] >> 8) << 8);
}

// After a part of the graph took a change.
void PartChanged(ChartDocument& document, ChartObject& object, int16_t applied) {
    // Zero means that the part took none of the changes, so the document is neither marked as
    // modified nor laid out again.
    if (applied == 0) return;
    RecalcGraph(document, object);
}

// In bytes: the three zero words that GetPartPicture appends.
constexpr size_t kPictureTrailerSize = 6;
// The style is a set of bits, and a value from 0 to 31 uses only the lowest five. Anything else
// leaves the style unchanged.
constexpr int16_t kLastStyleBits = 31;
// A smaller size is not an error; it means that the size is to stay as it is.
constexpr int16_t kSmallestTextSize = 4;
constexpr int16_t kPieType = 6;

}  // namespace

// The common last step after a graph's data or settings change: it marks the document and the
// object as changed, lays the graph out again and has it redrawn.
void RecalcGraph(ChartDocument& document, ChartObject& graphObject) {
    MarkModified(document);
    // Invalidated both before and after the new layout, since the graph may cover a different area
    // afterwards; without the first call the old area could keep stale drawing.
    InvalObject(&document, graphObject);
    TouchObject(document, graphObject);
    // An object without a graph is still marked and redrawn, only the layout is skipped.
    if (Graph* graph = graphObject.As<GraphContent>().graph.get()) RelayoutGraph(&document, *graph);
    InvalObject(&document, graphObject);
}

}  // namespace kz::chart

namespace kz::chart::commands {

// Writes the current options into the caller's array, after checking that the array is of a kind
// that can hold numbers.
ResultCode GetChartOptions(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    // The argument is read through a const accessor, but here the array is the output and has to
    // be writable.
    auto& array = const_cast<KZValueCell&>(command.ArrayArgument(OptionsParameter::kOptions));
    if (!IsOptionsArray(array)) return kBadArrayKind;
    GraphOptions options;
    // A type without options answers an empty list.
    GetGraphOptions(&command.document, options, *target.graph);
    return StoreNumbersInArray(options, array);
}

// Reads the current options, overwrites those that the array gives and sends the whole list back.
// The list therefore keeps the length that the chart type gave it, whatever the length of the
// array.
ResultCode SetChartOptions(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const KZValueCell& array = command.ArrayArgument(OptionsParameter::kOptions);
    if (!IsOptionsArray(array)) return kBadArrayKind;
    ChartDocument& document = command.document;
    GraphOptions options;
    // A type without options has none to change.
    GetGraphOptions(&document, options, *target.graph);
    const int32_t given = array.value.array.count;
    // A shorter array leaves the remaining options alone, and extra elements are ignored: with
    // four options and an array of two, options 3 and 4 keep their values.
    const auto count = std::min<int32_t>(given, static_cast<int32_t>(options.size()));
    for (int32_t index = 1; index <= count; ++index) {
        // An element that does not fit 16 bits is skipped, and the option at that position keeps
        // its present value.
        if (const auto option = OptionElement(index, array)) {
            // The array counts from 1 and the options from 0.
            options[static_cast<size_t>(index - 1)] = *option;
        }
    }
    MarkModified(document);
    InvalObject(&document, *target.object);
    const ResultCode set = SetGraphOptions(&document, options, *target.graph);
    // The graph is recalculated whatever the message answered, and that answer is then returned to
    // the caller.
    RecalcGraph(document, *target.object);
    return set;
}

ResultCode GetChartType(CommandContext& command) {
    *command.result = kNoAnswer;
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    *command.result = target.graph->chartType;
    return kNoError;
}

// Changes the type only within the graph's own family: a 2D graph takes the flat types, another
// graph takes types that are not flat and can be created. A type from the wrong side is refused
// with kBadChartType before anything changes.
ResultCode SetChartType(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const int16_t chartType = command.Argument<int16_t>(ChartTypeParameter::kChartType);
    // The XY type against categories is named separately so that a 2D graph accepts it even where
    // IsFlatChartType does not count it as flat.
    const bool flatType = IsFlatChartType(chartType) ||
                          chartType == static_cast<int16_t>(ChartType::XYAgainstCategories);
    const bool allowed = target.graph->is2D == 1
                             ? flatType
                             : !IsFlatChartType(chartType) && IsCreatableChartType(chartType);
    if (!allowed) return kBadChartType;
    return ChangeChartTypeOfObject(command.document, chartType, *target.object);
}

ResultCode GetLegendItemText(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    // The text is cleared before the error is looked at, so a failed command does not leave the
    // caller's old string standing as if it were the answer.
    command.SetStringArgument(LegendItemParameter::kText, {});
    if (code != kNoError) return code;
    const LegendItemList& items = target.graph->legend.items;
    const int16_t index = command.Argument<int16_t>(LegendItemParameter::kItem);
    // Items count from 1. An index outside the list is no error: the answer is simply the empty
    // text set above.
    if (index < 1 || index > std::ssize(items)) return kNoError;
    const StoredHandle& text = items[static_cast<size_t>(index - 1)].text;
    // An item may have no stored text, and then the empty answer stands.
    if (text) {
        command.SetStringArgument(
            LegendItemParameter::kText,
            std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
    }
    return kNoError;
}

// Replaces the text of one legend item and recalculates the graph, because the legend's layout can
// depend on its texts. An index outside the list changes nothing and is no error.
ResultCode SetLegendItemText(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    LegendItemList& items = target.graph->legend.items;
    const int16_t index = command.Argument<int16_t>(LegendItemParameter::kItem);
    if (index < 1 || index > std::ssize(items)) return kNoError;
    const std::string text = command.TextArgument(LegendItemParameter::kText);
    // The characters are stored as plain bytes with their length and no terminator, which is how
    // GetLegendItemText reads them back.
    items[static_cast<size_t>(index - 1)].text = ByteVector(text.begin(), text.end());
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

// Sets all its outputs to their no-answer values before it looks for the graph, and overwrites
// them only after the graph message succeeds. The format is optional and is touched only when the
// caller passed that argument.
ResultCode GetValueLabels(CommandContext& command) {
    const bool wantsFormat = command.HasArgument(ValueLabelsParameter::kFormat);
    if (wantsFormat) command.SetStringArgument(ValueLabelsParameter::kFormat, GetTemplateString());
    for (int index = ValueLabelsParameter::kPlacement; index <= ValueLabelsParameter::kOption;
         ++index) {
        command.SetArgument<int16_t>(index, kNoAnswer);
    }
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ValueLabelsBlock block;
    // The format is filled with an empty value before the message goes out, which marks it as
    // wanted; without the argument it stays absent.
    if (wantsFormat) block.format.emplace();
    const ResultCode got = GetGraphValueLabels(&command.document, block, *target.graph);
    if (got != kNoError) return got;
    command.SetArgument(ValueLabelsParameter::kPlacement, block.placement);
    command.SetArgument(ValueLabelsParameter::kContent, block.content);
    command.SetArgument(ValueLabelsParameter::kOption, block.option);
    if (wantsFormat && block.format)
        command.SetStringArgument(ValueLabelsParameter::kFormat, *block.format);
    return kNoError;
}

// Sends placement, content and option together. If the format argument is left out, the block's
// format stays absent, which keeps it distinct from an empty format that was given on purpose.
ResultCode SetValueLabels(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ValueLabelsBlock block{.placement = command.Argument<int16_t>(ValueLabelsParameter::kPlacement),
                           .content = command.Argument<int16_t>(ValueLabelsParameter::kContent),
                           .option = command.Argument<int16_t>(ValueLabelsParameter::kOption),
                           .format = std::nullopt};
    if (command.HasArgument(ValueLabelsParameter::kFormat))
        block.format = command.StringArgument(ValueLabelsParameter::kFormat);
    ChartDocument& document = command.document;
    InvalObject(&document, *target.object);
    const ResultCode set = SetGraphValueLabels(&document, block, *target.graph);
    // On failure the document is not marked as modified and the graph is not laid out again.
    if (set != kNoError) return set;
    RecalcGraph(document, *target.object);
    return kNoError;
}

// Sets whichever of pattern, colour and width are usable on one part of the graph. The values are
// converted with the document's pen patterns, where SetPartFill uses its fill patterns.
ResultCode SetPartPen(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ChartDocument& document = command.document;
    const PartPaint change = PaintChangeOf(command.Argument<int16_t>(PartPaintParameter::kPattern),
                                           command.Argument<int32_t>(PartPaintParameter::kColour),
                                           command.Argument<double>(PartPaintParameter::kWidth),
                                           document.settings.penPatterns);
    // Tested before the object is invalidated, so a call that gives nothing usable causes no
    // redrawing.
    if (change.flags == 0) return kNothingToChange;
    const PartArguments part = PartOf(command);
    InvalObject(&document, *target.object);
    // The setter runs first, as an argument of this call, and its result tells PartChanged whether
    // anything was applied. A part that takes nothing is therefore no error for the caller.
    PartChanged(
        document, *target.object,
        SetGraphPartPen(&document, part.kind, part.index, change.flags, change.pen, *target.graph));
    return kNoError;
}

// Works as SetPartPen does, but passes no width, so the width flag cannot be set.
ResultCode SetPartFill(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ChartDocument& document = command.document;
    const PartPaint change = PaintChangeOf(command.Argument<int16_t>(PartPaintParameter::kPattern),
                                           command.Argument<int32_t>(PartPaintParameter::kColour),
                                           std::nullopt, document.settings.fillPatterns);
    if (change.flags == 0) return kNothingToChange;
    const PartArguments part = PartOf(command);
    InvalObject(&document, *target.object);
    PartChanged(document, *target.object,
                SetGraphPartPaint(&document, part.kind, part.index, change.flags, change.pen.paint,
                                  *target.graph));
    return kNoError;
}

// Each property is taken only when its value is in range, and the flags tell the message which
// ones to use. Font 0, size 12, style -1 and colour -1 change the size alone.
ResultCode SetPartTextStyle(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    TextStyle style;
    int16_t flags = 0;
    const int16_t font = command.Argument<int16_t>(PartTextParameter::kFont);
    const int16_t size = command.Argument<int16_t>(PartTextParameter::kSize);
    const int16_t bits = command.Argument<int16_t>(PartTextParameter::kStyle);
    const int32_t colour = command.Argument<int32_t>(PartTextParameter::kColour);
    if (font >= 1) style.font = font, flags |= kChangeFont;
    if (size >= kSmallestTextSize) style.size = size, flags |= kChangeSize;
    if (bits >= 0 && bits <= kLastStyleBits) style.style = bits, flags |= kChangeStyle;
    // The colour goes through the packed form first, and RgbOf then gives the text style its three
    // 16-bit components.
    if (colour >= 0) style.rgb = RgbOf(ColourFromLanguage(colour)), flags |= kChangeTextColour;
    if (flags == 0) return kNothingToChange;
    ChartDocument& document = command.document;
    const PartArguments part = PartOf(command);
    InvalObject(&document, *target.object);
    PartChanged(document, *target.object,
                SetGraphPartText(&document, part.kind, part.index, flags, style, *target.graph));
    return kNoError;
}

// Sets the no-answer values first, so an unknown graph or a part without a pen leaves them in
// place. A missing pen is not an error, and the caller recognises it by these values.
ResultCode GetPartPen(CommandContext& command) {
    command.SetArgument(PartPaintParameter::kPattern, kNoAnswer);
    // The type is stated because the colour argument is 32 bits wide.
    command.SetArgument<int32_t>(PartPaintParameter::kColour, kNoAnswer);
    command.SetArgument(PartPaintParameter::kWidth, kNoRealAnswer);
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const PartArguments part = PartOf(command);
    ChartPen pen;
    if (!GetGraphPartPen(&command.document, part.kind, part.index, pen, *target.graph)) {
        return kNoError;
    }
    command.SetArgument(PartPaintParameter::kPattern,
                        PaintToPatternCode(pen.paint, command.document.settings.penPatterns));
    command.SetArgument(PartPaintParameter::kColour, ColourToLanguage(pen.paint.colour));
    // Converts units back to points. The divisor is a real number so that fractions survive: 512
    // units answer 0.5, where an integer division would give 0.
    command.SetArgument(PartPaintParameter::kWidth, pen.penWidth / double{kUnitsPerPoint});
    return kNoError;
}

ResultCode GetPartFill(CommandContext& command) {
    command.SetArgument(PartPaintParameter::kPattern, kNoAnswer);
    command.SetArgument<int32_t>(PartPaintParameter::kColour, kNoAnswer);
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const PartArguments part = PartOf(command);
    ChartPaint paint;
    // As with the pen, a part without a fill returns no error and leaves the no-answer values in
    // the arguments.
    if (!GetGraphPartPaint(&command.document, part.kind, part.index, paint, *target.graph)) {
        return kNoError;
    }
    command.SetArgument(PartPaintParameter::kPattern,
                        PaintToPatternCode(paint, command.document.settings.fillPatterns));
    command.SetArgument(PartPaintParameter::kColour, ColourToLanguage(paint.colour));
    return kNoError;
}

// Gives back the properties that SetPartTextStyle sets, with the colour packed again before it is
// converted to the language's form.
ResultCode GetPartTextStyle(CommandContext& command) {
    for (int index = PartTextParameter::kFont; index <= PartTextParameter::kStyle; ++index) {
        command.SetArgument(index, kNoAnswer);
    }
    command.SetArgument<int32_t>(PartTextParameter::kColour, kNoAnswer);
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const PartArguments part = PartOf(command);
    TextStyle style;
    if (!GetGraphPartText(&command.document, part.kind, part.index, style, *target.graph)) {
        return kNoError;
    }
    command.SetArgument(PartTextParameter::kFont, style.font);
    command.SetArgument(PartTextParameter::kSize, style.size);
    // Only the low byte of the style is reported.
    command.SetArgument(PartTextParameter::kStyle, static_cast<int16_t>(style.style & 0xFF));
    command.SetArgument(PartTextParameter::kColour, ColourToLanguage(PackedOf(style.rgb)));
    return kNoError;
}

ResultCode GetSelectedPart(CommandContext& command) {
    command.SetArgument(GraphPartParameter::kPartKind, kNoAnswer);
    command.SetArgument(GraphPartParameter::kPartIndex, kNoAnswer);
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    // Starting values for the two outputs, which GetGraphSelection takes by reference.
    GraphPartKind kind = GraphPartKind::None;
    int32_t index = 0;
    GetGraphSelection(&command.document, kind, index, *target.graph);
    command.SetArgument(GraphPartParameter::kPartKind, static_cast<int16_t>(kind));
    command.SetArgument(GraphPartParameter::kPartIndex, static_cast<int16_t>(index));
    return kNoError;
}

// Reloads the graph's data, asking first when the argument is not 0, and answers with the result
// of the reload.
ResultCode UpdateGraphFromSource(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    ChartDocument& document = command.document;
    // Text that is being edited has to be finished first, so that the reload does not run while an
    // editing session is still open in the document.
    if (document.editObject != nullptr) EndTextEditing(document, *document.editObject);
    const AskFirst ask =
        command.Argument<int16_t>(UpdateParameter::kAskFirst) != 0 ? AskFirst::Yes : AskFirst::No;
    return ReloadGraphData(document, ask, *target.object);
}

ResultCode SetPieExplodeCommand(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    // Exploding applies to pies only; another chart type is refused before anything is redrawn or
    // changed.
    if (target.graph->chartType != kPieType) return kGraphNotHandled;
    ChartDocument& document = command.document;
    InvalObject(&document, *target.object);
    const ResultCode set =
        SetPieExplode(&document, command.Argument<int16_t>(PieExplodeParameter::kSlice),
                      command.Argument<int16_t>(PieExplodeParameter::kPercent), *target.graph);
    // If the slice or percentage is not accepted, the message's own code is returned and the graph
    // is not recalculated.
    if (set != kNoError) return set;
    RecalcGraph(document, *target.object);
    return kNoError;
}

ResultCode GetGraphRect(CommandContext& command) {
    // The four sides are consecutive arguments and are cleared to 0, not to the no-answer value,
    // so a failed command answers an empty rectangle.
    for (int index = BoundsParameter::kLeft; index <= BoundsParameter::kBottom; ++index) {
        command.SetArgument<int16_t>(index, 0);
    }
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const Rect& bounds = target.graph->bounds;
    command.SetArgument(BoundsParameter::kLeft, bounds.left);
    command.SetArgument(BoundsParameter::kTop, bounds.top);
    command.SetArgument(BoundsParameter::kRight, bounds.right);
    command.SetArgument(BoundsParameter::kBottom, bounds.bottom);
    return kNoError;
}

// Writes the four sides straight into the graph's bounds, in the same order as GetGraphRect reads
// them, and then lays the graph out again to fit.
ResultCode SetGraphRect(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    Rect& bounds = target.graph->bounds;
    bounds.left = command.Argument<int16_t>(BoundsParameter::kLeft);
    bounds.top = command.Argument<int16_t>(BoundsParameter::kTop);
    bounds.right = command.Argument<int16_t>(BoundsParameter::kRight);
    bounds.bottom = command.Argument<int16_t>(BoundsParameter::kBottom);
    RecalcGraph(command.document, *target.object);
    return kNoError;
}

// Returns a new handle with a copy of the part's picture, packed into a 32-bit value. The result
// starts at 0 and stays 0 if the graph is not found, the message fails or the part has no picture.
ResultCode GetPartPicture(CommandContext& command) {
    *command.result = 0;
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const PartArguments part = PartOf(command);
    PictureBlock block{.picture = {}, .mode = 0, .part = {.kind = part.kind, .index = part.index}};
    const ResultCode got = GetGraphPicture(&command.document, block, *target.graph);
    if (got != kNoError) return got;
    // Has to come before the trailer is added; afterwards an empty picture would no longer be
    // empty and would be returned as six zero bytes.
    if (block.picture.empty()) return kNoError;
    // Pictures handed to methods end with a trailer of three zero words.
    block.picture.resize(block.picture.size() + kPictureTrailerSize, 0);
    const Handle handle = NewHandleFrom(block.picture);
    // If no handle could be made, the result remains 0 while the command still returns no error,
    // so the caller has to test the result itself.
    if (handle != nullptr) *command.result = Ref32<void>(static_cast<void*>(handle)).Value();
    return kNoError;
}

// The counterpart of GetPartPicture: it copies the bytes behind the caller's handle without the
// trailer and gives the copy to the graph. The caller's handle is only read and is not kept.
ResultCode SetPartPicture(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const auto handle = static_cast<Handle>(
        Ref32<void>::FromValue(command.Argument<int32_t>(PartPictureParameter::kPicture)).Get());
    if (handle == nullptr) return kNoPicture;
    auto [copied, picture] = CopyPictureWithoutTrailer(HandleBytes(handle));
    if (copied != kNoError) return copied;
    const PartArguments part = PartOf(command);
    // The picture is moved into the block, so the local copy is empty from here on.
    PictureBlock block{
        .picture = std::move(picture), .mode = 0, .part = {.kind = part.kind, .index = part.index}};
    ChartDocument& document = command.document;
    InvalObject(&document, *target.object);
    const ResultCode set = SetGraphPicture(&document, block, *target.graph);
    if (set != kNoError) return set;
    RecalcGraph(document, *target.object);
    return kNoError;
}

// The tip settings: contents, the second byte, mode and value mode travel as s16 arguments 3 to 6;
// then three strings: the value format's text, the second format's text and the tip method's name.
constexpr int kFirstTipByte = 3;
// Follows directly on the four bytes, which take arguments 3 to 6; changing the number of bytes
// would shift all the string positions.
constexpr int kTipValueFormat = 7;
constexpr int kTipSecondFormat = 8;
constexpr int kTipMethod = 9;

// Clears the three strings before it looks for the graph, then fills all seven arguments once the
// message has succeeded. The four number arguments are not cleared and keep the caller's values on
// failure.
ResultCode GetTipSettings(CommandContext& command) {
    command.SetStringArgument(kTipValueFormat, GetTemplateString());
    command.SetStringArgument(kTipSecondFormat, GetTemplateString());
    command.SetStringArgument(kTipMethod, "");
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    TipSettingsBlock block;
    const ResultCode got = GraphDispatch(&command.document, GraphMsgGetTipSettings,
                                         GraphArgument{&block}, nullptr, *target.graph);
    if (got != kNoError) return got;
    // The order of this list is the order of the arguments, and SetTipSettings has to read them in
    // the same one.
    const uint8_t bytes[] = {block.contents, block.inTB, block.mode, block.valueMode};
    for (int at = 0; at < static_cast<int>(std::size(bytes)); ++at) {
        // Each byte is widened to a 16-bit argument without a sign, so a byte of 200 answers 200.
        command.SetArgument<int16_t>(kFirstTipByte + at, bytes[at]);
    }
    command.SetStringArgument(kTipValueFormat, block.valueFormat);
    command.SetStringArgument(kTipSecondFormat, block.secondFormat);
    command.SetStringArgument(kTipMethod, block.methodName);
    return kNoError;
}

// Builds a whole settings block from the arguments and sends it in one message, so every setting
// is replaced at once and none can be left out to keep its old value.
ResultCode SetTipSettings(CommandContext& command) {
    const auto [code, target] = CommandGraph(command);
    if (code != kNoError) return code;
    const auto byte = [&command](int index) {
        // Only the low byte of the argument is kept, so 300 would be stored as 44.
        return static_cast<uint8_t>(command.Argument<int16_t>(index));
    };
    TipSettingsBlock block{.contents = byte(kFirstTipByte),
                           .inTB = byte(kFirstTipByte + 1),
                           .mode = byte(kFirstTipByte + 2),
                           .valueMode = byte(kFirstTipByte + 3),
                           .valueFormat = command.StringArgument(kTipValueFormat),
                           .secondFormat = command.StringArgument(kTipSecondFormat),
                           .methodName = command.StringArgument(kTipMethod)};
    const ResultCode set = GraphDispatch(&command.document, GraphMsgSetTipSettings,
                                         GraphArgument{&block}, nullptr, *target.graph);
    if (set != kNoError) return set;
    // The document and the object are marked as changed, but unlike the other setting commands
    // this one neither lays the graph out again nor invalidates it.
    MarkModified(command.document);
    TouchObject(command.document, *target.object);
    return kNoError;
}

}  // namespace kz::chart::commands
