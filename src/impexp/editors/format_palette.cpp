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

ColumnStripPane::ColumnStripPane(ContainerPane* palette, ImportExportDialog& dialog,
                                 const ColumnStrip& strip)
    : Pane(palette, nullptr), dialog_(dialog), strip_(strip) {}

// The strip is drawn the way it prints into a picture, so that what a test reads of the picture
// is what the user sees.
void ColumnStripPane::Draw(GdiPort& port) {
    Handle picture = dialog_.StripPicture(GetWidth(), GetHeight());
    if (picture == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(picture);
    PictureShape shape(bytes.data(), static_cast<int32_t>(bytes.size()), PictureFormat::Pict);
    TbKillPicture(picture);
    shape.MoveTo(0, 0);
    shape.SetSize(GetWidth(), GetHeight());
    port.DrawPicture(shape);
}

uint16_t ColumnStripPane::PressModifiers() const {
    for (const ContainerPane* parent = GetParent(); parent != nullptr;
         parent = parent->GetParent()) {
        if (const auto* palette = dynamic_cast<const FloatingPalette*>(parent))
            return palette->GetMouseModifiers();
    }
    return 0;
}

void ColumnStripPane::Click(const PanePoint& point) {
    if (!IsFocused()) RequestFocus();
    dialog_.PressStrip(Point(point.GetV(), point.GetH()), PressModifiers());
}

// The context button arrives as the press with Control, which is what the strip reads as it.
void ColumnStripPane::ContextClick(const PanePoint& point) {
    dialog_.PressStrip(Point(point.GetV(), point.GetH()), PressModifiers() | kControlKey);
}

bool ColumnStripPane::HandleKey(const KeyEvent& key) {
    if (dialog_.TakeWidthKey(static_cast<uint8_t>(key.GetCharacter()))) return true;
    if (key.GetKey() != extended_char::kForwardDelete) return false;
    dialog_.DeleteKeyPressed();
    return true;
}

void ColumnStripPane::OnLoseFocus(Pane* newFocus) {
    Pane::OnLoseFocus(newFocus);
    dialog_.StripLeft();
}

void ColumnStripPane::MouseEntered(const PanePoint& point) {
    dialog_.HoverStrip(Point(point.GetV(), point.GetH()));
}

void ColumnStripPane::MouseMoved(const PanePoint& point) {
    dialog_.HoverStrip(Point(point.GetV(), point.GetH()));
}

void ColumnStripPane::MouseExited(const PanePoint& /*point*/) {
    dialog_.HoverStrip(std::nullopt);
}

FormatPalette::FormatPalette(ImportExportDialog& dialog, const String& area,
                             PaletteAreaEvent& record)
    : FloatingPalette(&dialog, area, &record), dialog_(dialog) {
    // A palette is active from its making, or it would refuse the focus that the form offers.
    SetActive(true);
    strip_ = new ColumnStripPane(this, dialog, dialog.Strip());
    SetContent(strip_);
    strip_->MakeDefaultFocus();
}

FormatPalette::~FormatPalette() {
    dialog_.StripClosed(this);
}

}  // namespace kz
