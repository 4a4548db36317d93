#include "impexp/editors/format_palette.h"

#include <optional>
#include <span>

#include "foundation/classlib/keys/key_tables.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/pictures/picture_shape.h"

namespace kz {

namespace {

// A part of the strip drawn as it prints into a picture, so that what a test reads of the
// picture is what the user sees. The port's origin is the content's corner: the picture goes
// where the pane shows.
void DrawStripPart(GdiPort& port, ScrollPane& pane, Handle picture) {
    if (picture == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(picture);
    PictureShape shape(bytes.data(), static_cast<int32_t>(bytes.size()), PictureFormat::Pict);
    TbKillPicture(picture);
    shape.MoveTo(pane.GetScrollH(), pane.GetScrollV());
    shape.SetSize(pane.GetWidth(), pane.GetHeight());
    port.DrawPicture(shape);
}

}  // namespace

ColumnHeaderStrip::ColumnHeaderStrip(ContainerPane* scroller, ImportExportDialog& dialog,
                                     const ColumnStrip& strip)
    : ScrollPane(scroller), dialog_(dialog), strip_(strip) {}

void ColumnHeaderStrip::Draw(GdiPort& port) {
    DrawStripPart(port, *this,
                  dialog_.StripPicture(StripPart::Headers, GetWidth(), GetHeight(),
                                       Point(GetScrollV(), GetScrollH())));
}

uint16_t ColumnHeaderStrip::PressModifiers() const {
    for (const ContainerPane* parent = GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        if (const auto* palette = dynamic_cast<const FloatingPalette*>(parent))
            return palette->GetMouseModifiers();
    }
    return 0;
}

Point ColumnHeaderStrip::PanePlace(const PanePoint& point) const {
    return {point.GetV() - GetScrollV(), point.GetH() - GetScrollH()};
}

void ColumnHeaderStrip::Click(const PanePoint& point) {
    if (!IsFocused()) RequestFocus();
    dialog_.PressStrip(PanePlace(point), PressModifiers());
}

// The context button arrives as the press with Control, which is what the strip reads as it.
void ColumnHeaderStrip::ContextClick(const PanePoint& point) {
    dialog_.PressStrip(PanePlace(point), PressModifiers() | kControlKey);
}

bool ColumnHeaderStrip::HandleKey(const KeyEvent& key) {
    if (dialog_.TakeWidthKey(static_cast<uint8_t>(key.GetCharacter()))) return true;
    if (key.GetKey() != extended_char::kForwardDelete) return false;
    dialog_.DeleteKeyPressed();
    return true;
}

void ColumnHeaderStrip::OnLoseFocus(Pane* newFocus) {
    ScrollPane::OnLoseFocus(newFocus);
    dialog_.StripLeft();
}

void ColumnHeaderStrip::MouseEntered(const PanePoint& point) {
    dialog_.HoverStrip(PanePlace(point));
}

void ColumnHeaderStrip::MouseMoved(const PanePoint& point) {
    dialog_.HoverStrip(PanePlace(point));
}

void ColumnHeaderStrip::MouseExited(const PanePoint& /*point*/) {
    dialog_.HoverStrip(std::nullopt);
}

SamplePreviewPane::SamplePreviewPane(ContainerPane* scroller, ImportExportDialog& dialog,
                                     const ColumnStrip& strip)
    : ScrollPane(scroller), dialog_(dialog), strip_(strip) {}

void SamplePreviewPane::Draw(GdiPort& port) {
    DrawStripPart(port, *this,
                  dialog_.StripPicture(StripPart::Preview, GetWidth(), GetHeight(),
                                       Point(GetScrollV(), GetScrollH())));
}

void SamplePreviewPane::Click(const PanePoint& /*point*/) {
    dialog_.PressPreview();
}

ColumnScroller::ColumnScroller(ContainerPane* palette)
    : ScrollViewPane(palette, ScrollBars::Both, false, false) {}

FormatPalette::FormatPalette(ImportExportDialog& dialog, const String& area,
                             PaletteAreaEvent& record)
    : FloatingPalette(&dialog, area, &record), dialog_(dialog) {
    // A palette is active from its making, or it would refuse the focus that the form offers.
    SetActive(true);
    scroller_ = new ColumnScroller(this);
    SetContent(scroller_);
    preview_ = new SamplePreviewPane(scroller_, dialog, dialog.Strip());
    scroller_->SetContent(preview_);
    headerStrip_ = new ColumnHeaderStrip(scroller_, dialog, dialog.Strip());
    headerStrip_->ResizeTo(headerStrip_->GetWidth(), ColumnStrip::kHeaderHeight);
    scroller_->SetColumnHeader(headerStrip_);
    headerStrip_->MakeDefaultFocus();
}

FormatPalette::~FormatPalette() {
    dialog_.StripClosed(this);
}

}  // namespace kz
