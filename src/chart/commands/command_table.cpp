/*
 * Turns a command number into the handler that carries it out, and implements the string and text
 * access of the context that handlers get. The lookup is a binary search over one constant table,
 * which works only while the rows ascend by number, so that order is checked when the file is
 * compiled. The row's kind decides which of two outputs receives the handler, and through it
 * whether the caller treats the command as plain or as a document command. The access methods work
 * straight on the engine's argument slots: reading answers a copy, writing changes the slot's own
 * storage.
 */
#include "chart/commands/command_table.h"

#include <algorithm>
#include <span>

#include "chart/commands/command_handlers.h"
#include "platform/pstring.h"
#include "platform/toolbox/memory.h"

namespace kz::chart {
namespace {

// In ascending order of number.
constexpr CommandRow kCommands[] = {
    {2, CommandKind::Document, commands::LoadDocumentFile},
    {3, CommandKind::Document, commands::SaveDocumentFile},
    {4, CommandKind::Document, commands::NewDocument},
    {5, CommandKind::Document, commands::InsertFieldPicture},
    {6, CommandKind::Plain, commands::CopyDocumentParts},
    {7, CommandKind::Document, commands::InsertPicture},
    {8, CommandKind::Document, commands::StorePictureInFieldCommand},
    {9, CommandKind::Document, commands::GetDocumentPicture},
    {10, CommandKind::Plain, commands::NewOffscreenDocument},
    {11, CommandKind::Plain, commands::DisposeOffscreenDocument},
    {12, CommandKind::Document, commands::GetDocumentBounds},
    {14, CommandKind::Plain, commands::SetErrorMethod},
    {15, CommandKind::Document, commands::SetActionMask},
    {16, CommandKind::Plain, commands::SetActionMethod},
    {17, CommandKind::Document, commands::GetLastAction},
    {18, CommandKind::Document, commands::SetMenuMethod},
    {19, CommandKind::Document, commands::DoMenuCommand},
    {20, CommandKind::Document, commands::GetMenuItemState},
    {21, CommandKind::Document, commands::RestrictMenus},
    {22, CommandKind::Document, commands::EnableMenuItem},
    {23, CommandKind::Document, commands::GetViewOption},
    {24, CommandKind::Document, commands::SetViewOption},
    {25, CommandKind::Document, commands::SetDocumentEventFlags},
    {26, CommandKind::Document, commands::ChartFromFields},
    {27, CommandKind::Document, commands::ChartFromArrays},
    {28, CommandKind::Document, commands::ChartFromCrossTable},
    {29, CommandKind::Document, commands::UpdateGraphFromSource},
    {30, CommandKind::Document, commands::GetAxisLabels},
    {31, CommandKind::Document, commands::SetAxisLabels},
    {32, CommandKind::Document, commands::ShowGrid},
    {33, CommandKind::Document, commands::GetAxisStyle},
    {34, CommandKind::Document, commands::SetAxisStyle},
    {35, CommandKind::Document, commands::SetPartPen},
    {36, CommandKind::Document, commands::SetPartFill},
    {37, CommandKind::Document, commands::SetPartTextStyle},
    {38, CommandKind::Document, commands::GetLegend},
    {39, CommandKind::Document, commands::SetLegend},
    {40, CommandKind::Document, commands::GetValueScale},
    {41, CommandKind::Document, commands::SetValueScale},
    {42, CommandKind::Document, commands::GetDateScale},
    {43, CommandKind::Document, commands::SetDateScale},
    {44, CommandKind::Document, commands::GetAxisTitle},
    {45, CommandKind::Document, commands::SetAxisTitle},
    {46, CommandKind::Document, commands::GetDepthOffsets},
    {47, CommandKind::Document, commands::SetDepthOffsets},
    {48, CommandKind::Document, commands::Get3DView},
    {49, CommandKind::Document, commands::Set3DView},
    {50, CommandKind::Document, commands::GetSelectedPart},
    {51, CommandKind::Document, commands::PublishObjects},
    {52, CommandKind::Document, commands::UnpublishObjects},
    {53, CommandKind::Document, commands::SubscribeLink},
    {54, CommandKind::Document, commands::DeleteLinkedObjects},
    {55, CommandKind::Document, commands::AddObjectsToPublication},
    {56, CommandKind::Document, commands::PrintDocument},
    {57, CommandKind::Document, commands::PrintMerge},
    {58, CommandKind::Document, commands::NewTextObjectAt},
    {59, CommandKind::Document, commands::NewLineAt},
    {60, CommandKind::Document, commands::NewRectangleAt},
    {61, CommandKind::Document, commands::NewOvalAt},
    {62, CommandKind::Document, commands::NewPolygonAt},
    {63, CommandKind::Document, commands::NewPictureAt},
    {64, CommandKind::Document, commands::GroupMemberNumber},
    {65, CommandKind::Document, commands::GetObjectType},
    {66, CommandKind::Document, commands::GetUserValue},
    {67, CommandKind::Document, commands::SetUserValue},
    {68, CommandKind::Document, commands::GetObjectsBounds},
    {69, CommandKind::Document, commands::GetTextAttributes},
    {70, CommandKind::Document, commands::SetTextAttributes},
    {71, CommandKind::Document, commands::GetPenAttributes},
    {72, CommandKind::Document, commands::SetPenAttributes},
    {73, CommandKind::Document, commands::GetFillAttributes},
    {74, CommandKind::Document, commands::SetFillAttributes},
    {75, CommandKind::Document, commands::SelectObjects},
    {76, CommandKind::Document, commands::MoveObjectsTo},
    {77, CommandKind::Document, commands::ResizeObjectsTo},
    {78, CommandKind::Plain, commands::RGBToColour},
    {79, CommandKind::Plain, commands::ColourToRGB},
    {80, CommandKind::Plain, commands::PaletteColour},
    {81, CommandKind::Plain, commands::NearestPaletteIndex},
    {82, CommandKind::Plain, commands::PutPictureOnClipboard},
    {83, CommandKind::Plain, commands::GetClipboardPicture},
    {84, CommandKind::Plain, commands::FontName},
    {85, CommandKind::Plain, commands::FontNumber},
    {86, CommandKind::Document, commands::GetChartOptions},
    {87, CommandKind::Document, commands::SetChartOptions},
    {88, CommandKind::Document, commands::CountObjects},
    {89, CommandKind::Document, commands::GetPartPen},
    {90, CommandKind::Document, commands::GetPartFill},
    {91, CommandKind::Document, commands::GetPartTextStyle},
    {92, CommandKind::Document, commands::GetChartType},
    {93, CommandKind::Document, commands::SetChartType},
    {94, CommandKind::Document, commands::GetLegendItemText},
    {95, CommandKind::Document, commands::SetLegendItemText},
    {96, CommandKind::Document, commands::GetPartPicture},
    {97, CommandKind::Document, commands::SetPartPicture},
    {98, CommandKind::Document, commands::SetPieExplodeCommand},
    {99, CommandKind::Document, commands::AlignObjects},
    {100, CommandKind::Document, commands::GetTextSelection},
    {101, CommandKind::Document, commands::SetTextSelection},
    {102, CommandKind::Document, commands::InsertFieldReferenceAt},
    {103, CommandKind::Document, commands::InsertTextReference},
    {104, CommandKind::Document, commands::GetDocumentOptions},
    {105, CommandKind::Document, commands::SetDocumentOptions},
    {106, CommandKind::Document, commands::GetPageSize},
    {107, CommandKind::Document, commands::SetPageSize},
    {108, CommandKind::Document, commands::GetValueLabels},
    {109, CommandKind::Document, commands::SetValueLabels},
    {110, CommandKind::Document, commands::GetGraphRect},
    {111, CommandKind::Document, commands::SetGraphRect},
    {112, CommandKind::Document, commands::GetXYScale},
    {113, CommandKind::Document, commands::SetXYScale},
    {114, CommandKind::Document, commands::GetXYDateScale},
    {115, CommandKind::Document, commands::SetXYDateScale},
    {116, CommandKind::Document, commands::GetTipSettings},
    {117, CommandKind::Document, commands::SetTipSettings},
    {118, CommandKind::Document, commands::SetPenAttributesFromArrays},
    {119, CommandKind::Document, commands::SetFillAttributesFromArrays},
    {500, CommandKind::Document, commands::NewGraphByDialog},
};

// Compares each row with the one before it. The test is strict, so a repeated number fails as well
// as one out of order, while gaps are allowed: 12 is followed by 14, and 119 by 500.
constexpr bool AscendingWithoutRepeats() {
    // Starts at the second row, since row - 1 must exist.
    for (size_t row = 1; row < std::size(kCommands); ++row) {
        if (kCommands[row - 1].number >= kCommands[row].number) return false;
    }
    return true;
}
// A row added in the wrong place stops the build here. Without this check the binary search in
// LookUpCommand could miss commands that do have a row.
static_assert(AscendingWithoutRepeats());

}  // namespace

// Index counts from 1, the slots from 0. The slot is read without asking whether the argument was
// given, so a handler with an optional string calls HasArgument first.
std::string CommandContext::StringArgument(int index) const {
    return std::string(PStringView::At(static_cast<const uint8_t*>(arguments[index - 1].Get())));
}

// The slot holds the length at offset 0 and the handle's reference right after it at offset 2. The
// two are copied out one by one because the slot need not be aligned and nothing pads the gap
// between them.
std::string CommandContext::TextArgument(int index) const {
    const auto* slot = static_cast<const uint8_t*>(arguments[index - 1].Get());
    int16_t length = 0;
    Ref32<void> characters;
    std::memcpy(&length, slot, sizeof length);
    std::memcpy(&characters, slot + sizeof length, sizeof characters);
    const auto handle = static_cast<Handle>(characters.Get());
    // A text without a block, or with a length of 0 or less, is empty. The sign has to be tested
    // before the cast below: -1 as a size_t would be huge, and the minimum would then take the
    // whole block.
    if (handle == nullptr || length <= 0) return {};
    const std::span<const uint8_t> bytes = HandleBytes(handle);
    // The shorter of the stored length and the block wins, so a length of 10 over a block of 6
    // bytes gives 6 characters, and bytes of the block past the length are left out.
    const size_t count = std::min(bytes.size(), static_cast<size_t>(length));
    return std::string(reinterpret_cast<const char*>(bytes.data()), count);
}

// Goes through the free function, so that code holding just the argument slots writes strings by
// the same rule.
void CommandContext::SetStringArgument(int index, std::string_view text) const {
    WriteStringArgument(arguments, index, text);
}

// The room is taken to be kMaxPStringLength for whatever string the slot designates, so the
// storage behind it must hold that many characters and the length byte.
void WriteStringArgument(const Ref32<void>* arguments, int index, std::string_view text) {
    PStringRef(static_cast<uint8_t*>(arguments[index - 1].Get()), kMaxPStringLength).Assign(text);
}

// Both outputs are cleared before the search, so a caller may pass variables still holding an
// earlier command's handlers and can tell an unknown number by both being null.
void LookUpCommand(int32_t number, CommandHandler& plainHandler, CommandHandler& documentHandler) {
    plainHandler = documentHandler = nullptr;
    // Finds the first row whose number is not below the one asked for, which need not be an equal
    // one: 13 lands on the row of 14, 200 on the row of 500, and 600 on the end of the table.
    const auto row = std::ranges::lower_bound(kCommands, number, {}, &CommandRow::number);
    // The end is tested first, because there is no row to read there. The comparison then turns
    // away numbers that fall into a gap.
    if (row == std::end(kCommands) || row->number != number) return;
    (row->kind == CommandKind::Plain ? plainHandler : documentHandler) = row->handler;
}

}  // namespace kz::chart
