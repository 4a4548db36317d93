/*
 * Lets a text pane draw its text-edit record without flicker of a half-drawn state, and answers
 * what typing and the edit menu may do with that record. Drawing borrows the record: its port and
 * rectangles point at an offscreen world while the toolbox draws, then go back, and the finished
 * pixels are copied to the screen port. That world is kept in sharedWorld between draws, so
 * ReleaseTextPaneOffscreen has to run to free it.
 */
#include "ui/classlib/text/text_pane_common.h"

#include <algorithm>

#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/device_context.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/guards.h"
#include "platform/toolbox/drawing/offscreen.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/scrap.h"
#include "ui/classlib/commands/command_table.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/panes/pane.h"
#include "ui/classlib/text/styled_text_pane.h"

namespace kz {

namespace {

GraphicsWorld* sharedWorld = nullptr;

// Commands are numbered from 1, so command 1 takes bit 0 and command 3 gives 1 << 2 = 4. The
// number must lie between 1 and 32.
constexpr uint32_t Enables(int32_t command) {
    return 1u << (command - 1);
}

// Moves the record's three rectangles, as a pair of scoped calls.
void MoveRectangles(TextEditRecord& record, int dh, int dv) {
    record.destRect = record.destRect.Moved(dh, dv);
    record.viewRect = record.viewRect.Moved(dh, dv);
    record.selRect = record.selRect.Moved(dh, dv);
}

}  // namespace

// Rect takes top, left, bottom, right. A pane at h 10, v 20, 100 wide and 50 high gives Rect(21,
// 11, 69, 109).
Rect InsetPaneRect(int32_t absH, int32_t absV, int32_t width, int32_t height) {
    return Rect(absV + 1, absH + 1, absV + height - 1, absH + width - 1);
}

TextAlignment ToTextAlignment(int16_t alignment) {
    switch (alignment) {
        case pane_alignment::kLeft: return TextAlignment::Left;
        case pane_alignment::kCentre: return TextAlignment::Center;
        case pane_alignment::kRight: return TextAlignment::Right;
        default: return static_cast<TextAlignment>(alignment);
    }
}

std::string CharacterBytes(const KeyEvent& key) {
    Text255 text;
    text.SetToWideChar(key.GetCharacter());
    return text.ToBytes(TextEncoding::Mac);
}

bool IsTypedByte(uint8_t byte) {
    return byte == '\t' || byte == '\r' || (byte >= 32 && byte <= 126) || byte >= 128;
}

uint32_t EditCommandStatus(const TextEditRecord& record) {
    if (record.length == 0) return Enables(CommandTable::kPaste);
    uint32_t status = Enables(CommandTable::kPaste) | Enables(CommandTable::kClear);
    const bool wholeText = record.selStart == 0 && record.selEnd >= record.length;
    if (!wholeText) status |= Enables(CommandTable::kSelectAll);
    if (record.selStart != record.selEnd)
        status |= Enables(CommandTable::kCut) | Enables(CommandTable::kCopy);
    return status;
}

bool ClipboardTextFits(const TextEditRecord& record) {
    // With no handle to fill, GetScrap only reports the size of the text; a negative result means
    // there is none and counts as 0.
    const int32_t pasted = std::max(0, toolbox::GetScrap(nullptr, "TEXT"_code));
    // The selection is replaced by the paste: of 100 characters with 20 to 50 selected, 70 are
    // kept.
    const int32_t kept = record.length - (record.selEnd - record.selStart);
    return pasted + kept <= kMaxStyledTextLength;
}

ViewClip::ViewClip(const TextEditRecord& record) : port_(record.port) {
    if (port_ == nullptr) return;
    saved_ = port_->clip;
    port_->clip = Region(record.viewRect);
}

ViewClip::~ViewClip() {
    // The port can be disposed of while the click or key is handled, so the clip goes back only
    // into a port that is still live.
    if (port_ != nullptr && IsLivePort(port_)) port_->clip = saved_;
}

void ActivateInView(TextEditHandle edit, TextActivation activation) {
    if (edit == nullptr) return;
    const ScopedPort inRecord((*edit)->port);
    const ScopedClip inView(Region((*edit)->viewRect));
    if (activation == TextActivation::Active) {
        toolbox::TextEditActivate(edit);
    } else {
        toolbox::TextEditDeactivate(edit);
    }
}

GraphicsWorld* TextPaneOffscreenWorld(int32_t width, int32_t height) {
    // The world is replaced when either side is too small, and the new one has just the requested
    // size. After 200 by 50, a request for 100 by 80 makes a new world, and 200 by 50 then makes
    // another. A pointer from an earlier call is therefore not to be kept.
    if (sharedWorld != nullptr &&
        (sharedWorld->portRect.Width() < width || sharedWorld->portRect.Height() < height)) {
        toolbox::DisposeGraphicsWorld(sharedWorld);
        sharedWorld = nullptr;
    }
    if (sharedWorld == nullptr && width > 0 && height > 0)
        sharedWorld = toolbox::NewGraphicsWorld(kScreenDepth, Rect(0, 0, height, width));
    return sharedWorld;
}

void InitTextPanes() {}

void ReleaseTextPaneOffscreen() {
    if (sharedWorld != nullptr) toolbox::DisposeGraphicsWorld(sharedWorld);
    sharedWorld = nullptr;
}

void DrawTextEditOffscreen(GdiPort& port, const Pane& pane, TextEditHandle edit,
                           const RGBColor& back, int32_t cornerH, int32_t cornerV) {
    DeviceContext* context = port.GetDrawingDc();
    if (edit == nullptr || context == nullptr || !context->HasPixels()) return;
    const int32_t width = pane.GetWidth();
    const int32_t height = pane.GetHeight();
    GraphicsWorld* world = TextPaneOffscreenWorld(width, height);
    if (world == nullptr) return;
    TextEditRecord& record = **edit;
    int32_t absH = 0;
    int32_t absV = 0;
    pane.GetAbsoluteOrigin(absH, absV);
    Port* recordPort = record.port;
    {
        const ScopedPort inWorld(world);
        const Rect area(0, 0, height, width);
        toolbox::ClipRect(area);
        toolbox::SetBackgroundColor(back);
        toolbox::SetClassicForegroundColor(ClassicColor::Black);
        toolbox::EraseRect(area);
        record.port = world;
        // Shifts the pane's corner to the world's origin: with the pane at (30, 40), a view
        // starting at (31, 41) is drawn at (1, 1). The same shift is undone after the update,
        // along with the port, because the record must keep its window coordinates.
        MoveRectangles(record, -absH, -absV);
        toolbox::TextEditUpdate(record.viewRect, edit);
        MoveRectangles(record, absH, absV);
        record.port = recordPort;
    }
    const Rect place(port.DeviceY(cornerV), port.DeviceX(cornerH), port.DeviceY(cornerV) + height,
                     port.DeviceX(cornerH) + width);
    Canvas canvas(context->GetSurface(), context->DrawableArea());
    // The world may be larger than this pane, so only its top left part of the pane's size is
    // copied.
    canvas.Copy(BitsTransfer{world->surface, Rect(0, 0, height, width), place,
                             TransferMode::SourceCopy, nullptr});
}

}  // namespace kz
