// The clipboard commands: data of any type as BLOBs, and pictures and texts. A type is named by a
// text whose first four characters are its code; a shorter text names none and the command does
// nothing. A picture value carries a trailer after the picture that the clipboard never holds.
#include <algorithm>
#include <optional>

#include "commands/command_handlers.h"
#include "language/values/value_cell.h"
#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/scrap.h"
#include "platform/toolbox/standard_types.h"

namespace kz {
namespace {

using Frame = const CommandFrame&;

constexpr int32_t kLongestClipboardText = 32000;

std::optional<FourCharCode> TypeParam(Frame frame, int index) {
    const std::string_view text = GetParamText(frame, index);
    if (text.size() < sizeof(FourCharCode)) return std::nullopt;
    return MakeFourCharCode(text.substr(0, sizeof(FourCharCode)));
}

int32_t ScrapSize(FourCharCode type) {
    return toolbox::GetScrap(nullptr, type);
}

// A new handle with the scrap's data of that type, `extra` zero bytes after it; empty when there
// is none. Null without memory.
OwnedHandle ScrapData(FourCharCode type, int32_t extra = 0) {
    OwnedHandle data(toolbox::NewHandleClear(0));
    if (data == nullptr) return data;
    if (ScrapSize(type) <= 0 || toolbox::GetScrap(data.get(), type) <= 0) {
        DiscardResult(toolbox::SetHandleSize(data.get(), 0), "emptying a block cannot fail");
        return data;
    }
    const int32_t size = toolbox::GetHandleSize(data.get());
    if (toolbox::SetHandleSize(data.get(), size + extra) != kNoError) return nullptr;
    std::fill_n(HandleBytes(data.get()).begin() + size, extra, 0);
    return data;
}

struct ClipboardDataSizeParameter {
    enum : int { kType = 1 };
};

void ClipboardDataSizeCommand(Frame frame) {
    const std::optional<FourCharCode> type = TypeParam(frame, ClipboardDataSizeParameter::kType);
    SetResultLong(frame, type ? ScrapSize(*type) : 0);
}

struct GetClipboardDataParameter {
    enum : int { kType = 1, kData = 2 };
};

void GetClipboardDataCommand(Frame frame) {
    SetOKVariable(false);
    const std::optional<FourCharCode> type = TypeParam(frame, GetClipboardDataParameter::kType);
    if (!type) return;
    OwnedHandle data = ScrapData(*type);
    if (data == nullptr) return RaiseRuntimeError(kValueErrorItem, kMemoryFull);
    const bool found = toolbox::GetHandleSize(data.get()) > 0;
    if (StoreBlobInParam(frame, GetClipboardDataParameter::kData, std::move(data)) && found)
        SetOKVariable(true);
}

void ClearClipboardCommand(Frame) {
    DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
}

struct AppendClipboardDataParameter {
    enum : int { kType = 1, kData = 2 };
};

// Data of a type already there replaces everything, as a new copy does.
void AppendClipboardDataCommand(Frame frame) {
    SetOKVariable(false);
    const std::optional<FourCharCode> type = TypeParam(frame, AppendClipboardDataParameter::kType);
    if (!type) return;
    if (ScrapSize(*type) > 0)
        DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
    SetOKVariable(
        toolbox::PutScrap(*type, GetParamBytes(frame, AppendClipboardDataParameter::kData)) ==
        kNoError);
}

struct SetClipboardPictureParameter {
    enum : int { kPicture = 1 };
};

void SetClipboardPictureCommand(Frame frame) {
    SetOKVariable(false);
    DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
    const ByteSpan picture = GetParamBytes(frame, SetClipboardPictureParameter::kPicture);
    if (picture.size() <= kPictureTrailerSize) return;
    const ByteSpan drawn = picture.first(picture.size() - kPictureTrailerSize);
    SetOKVariable(toolbox::PutScrap(kPictureType, drawn) == kNoError);
}

struct GetClipboardPictureParameter {
    enum : int { kPicture = 1 };
};

void GetClipboardPictureCommand(Frame frame) {
    SetOKVariable(false);
    OwnedHandle picture = ScrapData(kPictureType, kPictureTrailerSize);
    if (picture == nullptr) return RaiseRuntimeError(kValueErrorItem, kMemoryFull);
    // Without a picture the variable is emptied.
    const bool found = toolbox::GetHandleSize(picture.get()) > 0;
    if (!found)
        DiscardResult(toolbox::SetHandleSize(picture.get(), 0), "emptying a block cannot fail");
    if (StorePictureInParam(frame, GetClipboardPictureParameter::kPicture, std::move(picture)) &&
        found)
        SetOKVariable(true);
}

struct SetClipboardTextParameter {
    enum : int { kText = 1 };
};

void SetClipboardTextCommand(Frame frame) {
    SetOKVariable(false);
    DiscardResult(toolbox::ClearScrap(), "emptying the clipboard cannot fail");
    const std::string_view text = GetParamText(frame, SetClipboardTextParameter::kText);
    SetOKVariable(
        toolbox::PutScrap(kTextType, ByteSpan(reinterpret_cast<const uint8_t*>(text.data()),
                                              text.size())) == kNoError);
}

// A text longer than a text value holds is not taken at all.
void GetClipboardTextCommand(Frame frame) {
    SetOKVariable(false);
    const int32_t size = ScrapSize(kTextType);
    if (size < 1 || size > kLongestClipboardText) return SetResultText(frame, {});
    OwnedHandle text = ScrapData(kTextType);
    if (text == nullptr) return RaiseRuntimeError(kValueErrorItem, kMemoryFull);
    const ByteSpan bytes = HandleBytes(text.get());
    SetResultText(frame, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                          std::min<size_t>(bytes.size(), kLongestClipboardText)));
    SetOKVariable(true);
}

constexpr CommandHandlerEntry kHandlers[] = {
    {Command::ClipboardDataSize, ClipboardDataSizeCommand},
    {Command::GetClipboardData, GetClipboardDataCommand},
    {Command::ClearClipboard, ClearClipboardCommand},
    {Command::AppendClipboardData, AppendClipboardDataCommand},
    {Command::SetClipboardPicture, SetClipboardPictureCommand},
    {Command::GetClipboardPicture, GetClipboardPictureCommand},
    {Command::SetClipboardText, SetClipboardTextCommand},
    {Command::GetClipboardText, GetClipboardTextCommand},
};

}  // namespace

std::span<const CommandHandlerEntry> ClipboardCommandHandlers() {
    return kHandlers;
}

}  // namespace kz
