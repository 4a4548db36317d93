// The commands of methods on hot links, colours, fonts and pictures on the clipboard. The link
// commands act on an area through the same operations as the editor's links menu; a name left
// empty lets the user choose in the same dialogs. The others are plain commands.
#include <array>

#include "chart/chart_results.h"
#include "chart/commands/command_handlers.h"
#include "chart/commands/pattern_codes.h"
#include "chart/dialogs/hot_link_dialogs.h"
#include "chart/document/clipboard.h"
#include "chart/document/documents.h"
#include "chart/document/publications.h"
#include "chart/engine/engine_calls.h"
#include "chart/support/chart_platform.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/text_utilities.h"

namespace kz::chart {
namespace {

// Names longer than 31 bytes are cut rather than refused, so two long names that agree in their
// first 31 bytes mean the same link here.
constexpr size_t kLongestLinkName = 31;
constexpr int32_t kLargestComponent = 65535;
// Widens an 8-bit component to 16 bits so that both ends of the range meet: 0 stays 0 and 255 x
// 257 = 65535.
constexpr int kComponentScale = 257;
// Pictures handed to methods end with a trailer, which the clipboard does not take; a picture no
// longer than that and its header holds no drawing.
constexpr size_t kPictureTrailer = 6;
// The test against this is inclusive: a 16-byte handle puts its first 10 bytes on the clipboard, a
// 15-byte one puts nothing.
constexpr size_t kShortestClipboardPicture = 16;
constexpr FourCharCode kPictureScrapType = "PICT"_code;
constexpr int16_t kSystemFont = 0;
// Negative on purpose, so that the test for a negative number in FontNumber catches it together
// with a negative answer from the toolbox.
constexpr int16_t kUnknownFont = -1;

// The order is the preference: PublishedLinkNamed takes the first kind whose name is in use, so a
// name published both ways is followed as a picture.
constexpr std::array<FourCharCode, 2> kFollowedKinds{kPictureLinkKind, kTextLinkKind};

// The positions after the area: the name of a link, or a set of objects and the name of the
// publication it goes to. The colour, clipboard and font commands take no area.
struct LinkNameParameter {
    enum : int { kName = 2 };
};
struct PublicationParameter {
    enum : int { kName = 3 };
};
// Red, green and blue, one after another.
struct RGBParameter {
    // Green and blue have no names of their own; RGBToColour reaches them at 2 and 3 by adding its
    // loop index.
    enum : int { kRed = 1 };
};
struct ColourParameter {
    // The colour comes in at 1; red, green and blue are written back at 2, 3 and 4.
    enum : int { kColour = 1, kRed = 2 };
};
struct ClipboardParameter {
    enum : int { kPicture = 1 };
};
struct FontNameParameter {
    enum : int { kFont = 1 };
};
struct FontNumberParameter {
    enum : int { kName = 1 };
};

std::string LinkNameArgument(const CommandContext& command, int index) {
    return command.StringArgument(index).substr(0, kLongestLinkName);
}

// The publication a command names: its argument, or the one the user picks of the document's.
ResultOr<HotLinkRecord> NamedPublication(CommandContext& command, int index, LinkChoice choice) {
    // A name given by the method is not looked up here: it becomes a picture link record as it
    // stands. An empty one opens the dialog for the given choice, whose failure is handed on to
    // the caller.
    const std::string name = LinkNameArgument(command, index);
    if (name.empty()) return ChooseDocumentLink(command.document, choice);
    return MakeHotLinkRecord(kPictureLinkKind, name);
}

// A link published under the name: as a picture when there is one, else as a text table.
ResultOr<HotLinkRecord> PublishedLinkNamed(const std::string& name) {
    for (const FourCharCode kind : kFollowedKinds) {
        const HotLinkRecord link = MakeHotLinkRecord(kind, name);
        if (LinkNameInUse(link)) return link;
    }
    return {Failure{kNoSuchLink}};
}

// Unlike NamedPublication, this looks a given name up and fails with kNoSuchLink when neither kind
// has it. When the user is asked instead, each answer of the chooser other than kNoError is
// reported as kCancelled.
ResultOr<HotLinkRecord> LinkToFollow(const std::string& name) {
    if (!name.empty()) return PublishedLinkNamed(name);
    HotLinkRecord link;
    if (ChartEpChooseHotLinkOfKinds(kFollowedKinds, link) != kNoError) {
        return {Failure{kCancelled}};
    }
    return link;
}

// The result is treated as an argument list of one slot, so the text goes out through the same
// writer as a string argument. The value already in *command.result is read as the reference to
// write through, so a command that uses this must not store a number there first.
void WriteStringResult(const CommandContext& command, std::string_view text) {
    const Ref32<void> slots[] = {Ref32<void>::FromValue(*command.result)};
    WriteStringArgument(slots, 1, text);
}

// The shift picks the byte: for 0x80FF0000, shift 24 gives 0x80 = 128, widened to 32896, and shift
// 16 gives 255, widened to 65535.
int32_t ComponentOf(PackedColour packed, int shift) {
    return static_cast<int32_t>((packed >> shift) & 0xFF) * kComponentScale;
}

}  // namespace
}  // namespace kz::chart

namespace kz::chart::commands {

// The objects are gathered before the name is settled, so an object argument that fails ends the
// command without the user being shown a dialog.
ResultCode PublishObjects(CommandContext& command) {
    ChartDocument& document = command.document;
    const auto [code, objects] = GetCommandObjects(
        document, SearchGroups::Yes, command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    std::string name = LinkNameArgument(command, PublicationParameter::kName);
    if (name.empty()) {
        ResultOr<std::string> asked = RunHotLinkPublishDialog(document);
        if (!asked.Ok()) return asked.code;
        name = std::move(asked.value);
    }
    return PublishNew(document, MakeHotLinkRecord(kPictureLinkKind, name), objects);
}

ResultCode UnpublishObjects(CommandContext& command) {
    const ResultOr<HotLinkRecord> link =
        NamedPublication(command, LinkNameParameter::kName, LinkChoice::Withdraw);
    if (!link.Ok()) return link.code;
    return CancelPublication(command.document, link.value);
}

// The result is set to no answer first, so each failing exit leaves it that way. Success without a
// new object does too, since the id is stored only when one was made.
ResultCode SubscribeLink(CommandContext& command) {
    *command.result = kNoAnswer;
    const ResultOr<HotLinkRecord> link =
        LinkToFollow(LinkNameArgument(command, LinkNameParameter::kName));
    if (!link.Ok()) return link.code;
    ChartObject* made = nullptr;
    const ResultCode code = SubscribeToLink(command.document, link.value, made);
    if (code == kNoError && made != nullptr) *command.result = made->id;
    return code;
}

// Objects are matched by the name alone; the kind of a link chosen in the dialog is dropped. Once
// a name is known the command answers kNoError, with no word on whether the document held such
// objects.
ResultCode DeleteLinkedObjects(CommandContext& command) {
    std::string name = LinkNameArgument(command, LinkNameParameter::kName);
    if (name.empty()) {
        const ResultOr<HotLinkRecord> chosen = ChooseSubscribedLink(command.document);
        if (!chosen.Ok()) return chosen.code;
        name = chosen.value.Name();
    }
    RemoveLinkedObjects(command.document, name);
    return kNoError;
}

// Differs from PublishObjects in what an empty name leads to: the user picks an existing
// publication instead of naming a new one. Here too the objects must be found before the dialog
// opens.
ResultCode AddObjectsToPublication(CommandContext& command) {
    ChartDocument& document = command.document;
    const auto [code, objects] = GetCommandObjects(
        document, SearchGroups::Yes, command.Argument<int32_t>(DocumentParameter::kObject));
    if (code != kNoError) return code;
    const ResultOr<HotLinkRecord> link =
        NamedPublication(command, PublicationParameter::kName, LinkChoice::AddTo);
    if (!link.Ok()) return link.code;
    return AddToPublication(document, objects, link.value);
}

ResultCode RGBToColour(CommandContext& command) {
    *command.result = kNoAnswer;
    RGBColor colour;
    uint16_t* const components[] = {&colour.red, &colour.green, &colour.blue};
    // The range is tested on the 32-bit value before it is narrowed, since 65536 would otherwise
    // wrap to 0 and pass for black. The first component out of range ends the command with the
    // result still at no answer.
    for (int index = 0; index < std::ssize(components); ++index) {
        const int32_t component = command.Argument<int32_t>(RGBParameter::kRed + index);
        if (component < 0 || component > kLargestComponent) return kColourOutOfRange;
        *components[index] = static_cast<uint16_t>(component);
    }
    *command.result = ColourToLanguage(static_cast<int32_t>(PackedFromColour(colour)));
    return kNoError;
}

ResultCode ColourToRGB(CommandContext& command) {
    const int32_t colour = command.Argument<int32_t>(ColourParameter::kColour);
    // The lowest byte of the packed value is not read: red, green and blue sit above it, at shifts
    // 24, 16 and 8.
    const auto packed = static_cast<PackedColour>(ColourFromLanguage(colour));
    constexpr int kShifts[] = {24, 16, 8};
    // A negative colour still writes the three arguments, as no answer, so the method does not go
    // on with old values. The sign is tested on the number the method gave, not on the converted
    // one.
    for (int index = 0; index < std::ssize(kShifts); ++index) {
        command.SetArgument<int32_t>(ColourParameter::kRed + index,
                                     colour < 0 ? kNoAnswer : ComponentOf(packed, kShifts[index]));
    }
    return colour < 0 ? kNegativeColour : kNoError;
}

ResultCode PutPictureOnClipboard(CommandContext& command) {
    ChartGlobals& globals = *CurrentGlobals();
    // Clearing comes before the picture is looked at, so a null handle or a picture that is too
    // short leaves the clipboard empty and still counts as success.
    DiscardResult(toolbox::ClearScrap(), "an empty clipboard is what is asked for");
    ClearChartClipboard(globals);
    const Handle picture =
        LiveHandleFromValue(command.Argument<Ref32<void>>(ClipboardParameter::kPicture).Value());
    if (picture != nullptr) {
        const std::span<uint8_t> bytes = HandleBytes(picture);
        if (bytes.size() >= kShortestClipboardPicture) {
            // The trailer is left off the span, not cut from the handle, so the method's own
            // picture keeps its size: of 106 bytes, the first 100 are put.
            DiscardResult(
                toolbox::PutScrap(kPictureScrapType, bytes.first(bytes.size() - kPictureTrailer)),
                "a clipboard that refuses the picture stays empty");
        }
    }
    // Read last, after both the clearing and the putting, so that the remembered count already
    // takes in the changes made by this command.
    globals.scrapCount = toolbox::GetScrapInfo().count;
    return kNoError;
}

ResultCode GetClipboardPicture(CommandContext& command) {
    *command.result = 0;
    // Starts empty because GetScrap sizes the handle to the data it copies in.
    OwnedHandle picture(toolbox::NewHandle(0));
    if (picture == nullptr) return kMemoryFull;
    const int32_t length = toolbox::GetScrap(picture.get(), kPictureScrapType);
    // An empty picture and a missing one get the same answer. The missing type is singled out
    // before the general test, which passes other negative lengths on as toolbox errors.
    if (length == 0 || length == kNoSuchScrapType) return kNoClipboardPicture;
    if (length < 0) return static_cast<ResultCode>(length);
    const auto size = static_cast<int32_t>(HandleBytes(picture.get()).size());
    if (toolbox::SetHandleSize(picture.get(), size + static_cast<int32_t>(kPictureTrailer)) !=
        kNoError) {
        return kMemoryFull;
    }
    // The span is taken after the handle has grown, because resizing may move the block and would
    // leave an earlier span pointing at the old place.
    std::span<uint8_t> bytes = HandleBytes(picture.get());
    // Puts back, as zeros, the trailer that PutPictureOnClipboard leaves off: 100 bytes from the
    // clipboard become a handle of 106.
    std::fill(bytes.end() - kPictureTrailer, bytes.end(), 0);
    *command.result = Ref32<void>(static_cast<void*>(picture.release())).Value();
    return kNoError;
}

// A negative number is not passed to the toolbox but treated as a font without a name. The text is
// written before the outcome is decided, so on kNoSuchFont the method receives an empty string.
ResultCode FontName(CommandContext& command) {
    const int16_t font = command.Argument<int16_t>(FontNameParameter::kFont);
    const std::string name =
        font < 0 ? std::string() : std::string(toolbox::GetFontName(font).View());
    WriteStringResult(command, name);
    return name.empty() ? kNoSuchFont : kNoError;
}

ResultCode FontNumber(CommandContext& command) {
    *command.result = kNoAnswer;
    const std::string name = command.StringArgument(FontNumberParameter::kName);
    int16_t font = toolbox::GetFontNumber(PStringView(name));
    // The toolbox answers 0 both for the system font and for a name it does not know. Comparing
    // the name with that of font 0, without regard to case or accents, tells the two apart.
    if (font == kSystemFont && !toolbox::EqualString(name, toolbox::GetFontName(kSystemFont).View(),
                                                     LetterCase::Ignore, Diacritics::Ignore)) {
        font = kUnknownFont;
    }
    if (font < 0) return kNoSuchFont;
    *command.result = font;
    return kNoError;
}

}  // namespace kz::chart::commands
