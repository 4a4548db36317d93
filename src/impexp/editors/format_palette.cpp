#include "impexp/editors/format_palette.h"

#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "foundation/classlib/keys/key_tables.h"
#include "impexp/editors/transfer_dialogs.h"
#include "platform/toolbox/drawing/pictures.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/commands/command_target.h"
#include "ui/classlib/commands/key_event.h"
#include "ui/classlib/commands/named_command.h"
#include "ui/classlib/commands/points.h"
#include "ui/classlib/controls/edit_control.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/pictures/picture_shape.h"
#include "ui/classlib/text/key_filters.h"

namespace kz {

namespace {

// A picture of the strip's drawing, as it prints, shown at that place of the pane, so that what a
// test reads of the picture is what the user sees. The picture goes.
void DrawPictureAt(GdiPort& port, Handle picture, int32_t h, int32_t v, const Pane& pane) {
    if (picture == nullptr) return;
    const std::span<uint8_t> bytes = HandleBytes(picture);
    PictureShape shape(bytes.data(), static_cast<int32_t>(bytes.size()), PictureFormat::Pict);
    toolbox::KillPicture(picture);
    shape.MoveTo(h, v);
    shape.SetSize(pane.GetWidth(), pane.GetHeight());
    port.DrawPicture(shape);
}

// A part of the strip in a scrolled pane: the port's origin is the content's corner, so the
// picture goes where the pane shows.
void DrawStripPart(GdiPort& port, ScrollPane& pane, Handle picture) {
    DrawPictureAt(port, picture, pane.GetScrollH(), pane.GetScrollV(), pane);
}

// The field of a header's width takes what was typed when the focus leaves it by any way, the
// form's own objects included, as the form's entries do.
class WidthEntry final : public EditControl {
public:
    WidthEntry(ColumnHeader* header, int32_t command)
        : EditControl(header, nullptr, nullptr, 0, command), header_(*header) {
        // Made without a resource, the field is bound here.
        BindCommand(command);
        SetKeyFilter(MakeKeyFilter(static_cast<int16_t>(KeyFilterKind::UnsignedInteger)));
    }

    // Tab and Shift-Tab go from width to width as from entry to entry; from the last (or the
    // first) they leave the strip for the form's next object.
    bool HandleKey(const KeyEvent& key) override {
        if (key.GetKey() != extended_char::kTab || !IsFocused()) return EditControl::HandleKey(key);
        const bool backward = (key.GetModifiers() & key_modifier::kShift) != 0;
        return header_.TabToNeighbour(backward ? Direction::Backward : Direction::Forward);
    }

    // The first click selects the whole width, so that what is typed replaces it; a click in the
    // field being typed into places the insertion point.
    void Click(const PanePoint& point) override {
        if (IsFocused()) return EditControl::Click(point);
        static_cast<void>(RequestFocus());
    }

    void OnLoseFocus(Pane* newFocus) override {
        static_cast<void>(Commit());
        EditControl::OnLoseFocus(newFocus);
    }

private:
    ColumnHeader& header_;
};

}  // namespace

ColumnHeader::ColumnHeader(ContainerPane* strip, ImportExportDialog& dialog, FormatPalette& view,
                           int header)
    : ContainerPane(strip), dialog_(dialog), view_(view), header_(header) {}

ColumnHeader::~ColumnHeader() {
    RemoveWidthField();
}

void ColumnHeader::Dispose() {
    RemoveWidthField();
    ContainerPane::Dispose();
}

int32_t ColumnHeader::CommandId() const {
    return FormatPalette::kFirstWidthCommand + header_;
}

void ColumnHeader::AttachWidthField(const Rect& place, int characters) {
    if (widthField_ == nullptr) {
        NamedCommand* command = view_.GetCommandAt(CommandId());
        if (command == nullptr) command = view_.AddCommand(CommandId(), Text255("Width"));
        command->SetText(nullptr, Text255(std::to_string(characters).c_str()), Redraw::Later);
        widthField_ = new WidthEntry(this, CommandId());
    } else if (!widthField_->IsFocused()) {
        view_.GetCommandAt(CommandId())
            ->SetText(nullptr, Text255(std::to_string(characters).c_str()), Redraw::Later);
    }
    widthField_->MoveTo(place.left, place.top);
    widthField_->ResizeTo(place.Width(), place.Height());
}

bool ColumnHeader::TabToNeighbour(Direction direction) {
    // The width is taken first: it may add the column that the next field belongs to.
    if (widthField_ == nullptr || !widthField_->Commit()) return true;
    ColumnHeader* neighbour =
        view_.HeaderPane(direction == Direction::Forward ? header_ + 1 : header_ - 1);
    if (neighbour == nullptr || !neighbour->IsShown() || neighbour->WidthField() == nullptr)
        return false;
    static_cast<void>(neighbour->WidthField()->RequestFocus());
    return true;
}

void ColumnHeader::RemoveWidthField() {
    if (widthField_ == nullptr) return;
    delete std::exchange(widthField_, nullptr);
    view_.RemoveCommand(CommandId());
}

Point ColumnHeader::StripPlace(const PanePoint& point) const {
    const ScrollPane& strip = view_.HeaderStrip();
    return {point.GetV() + GetV() - strip.GetScrollV(), point.GetH() + GetH() - strip.GetScrollH()};
}

void ColumnHeader::Draw(GdiPort& port) {
    DrawPictureAt(port, dialog_.HeaderPicture(header_), 0, 0, *this);
}

// A press on the header first takes the focus to the row of headers, which takes a width typed
// into a field as leaving an entry would.
void ColumnHeader::Click(const PanePoint& point) {
    ColumnHeaderStrip& strip = view_.HeaderStrip();
    if (!strip.IsFocused()) strip.RequestFocus();
    dialog_.PressStrip(StripPlace(point), strip.PressModifiers());
}

// The context button arrives as the press with Control, which is what the strip reads as it.
void ColumnHeader::ContextClick(const PanePoint& point) {
    dialog_.PressStrip(StripPlace(point), view_.HeaderStrip().PressModifiers() | kControlKey);
}

bool ColumnHeader::HandleMessage(Pane* sender, int32_t code, MessageData data) {
    if (widthField_ == nullptr || code != CommandId())
        return ContainerPane::HandleMessage(sender, code, data);
    Text255 typed;
    view_.GetCommandAt(CommandId())->GetText(typed);
    const std::string digits = typed.ToBytes();
    int characters = 0;
    const auto [end, failure] =
        std::from_chars(digits.data(), digits.data() + digits.size(), characters);
    if (digits.empty() || failure != std::errc() || end != digits.data() + digits.size())
        characters = -1;
    dialog_.TakeTypedWidth(header_, characters);
    // The field shows the width the column has now, whether it took the one typed or not.
    const ColumnStrip& strip = dialog_.Strip();
    if (header_ < strip.HeaderCount()) {
        const int width = strip.Columns()[static_cast<size_t>(header_)].width;
        view_.GetCommandAt(CommandId())
            ->SetText(nullptr, Text255(std::to_string(width).c_str()), Redraw::Later);
    }
    return true;
}

void ColumnHeader::MouseEntered(const PanePoint& point) {
    dialog_.HoverStrip(StripPlace(point));
}

void ColumnHeader::MouseMoved(const PanePoint& point) {
    dialog_.HoverStrip(StripPlace(point));
}

void ColumnHeader::MouseExited(const PanePoint& /*point*/) {
    dialog_.HoverStrip(std::nullopt);
}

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

// A press beside the headers leaves none selected.
void ColumnHeaderStrip::Click(const PanePoint& point) {
    if (!IsFocused()) RequestFocus();
    dialog_.PressStrip({point.GetV() - GetScrollV(), point.GetH() - GetScrollH()},
                       PressModifiers());
}

bool ColumnHeaderStrip::HandleKey(const KeyEvent& key) {
    if (key.GetKey() != extended_char::kForwardDelete) return false;
    dialog_.DeleteKeyPressed();
    return true;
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
    : ScrollViewPane(palette, ScrollBars::Both, SplitBoxes::None) {}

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
    headerStrip_->ResizeTo(headerStrip_->GetWidth(), dialog.Strip().StripHeight());
    scroller_->SetColumnHeader(headerStrip_);
    headerStrip_->MakeDefaultFocus();
}

FormatPalette::~FormatPalette() {
    dialog_.StripClosed(this);
}

void FormatPalette::Dispose() {
    headers_.clear();
    FloatingPalette::Dispose();
}

ColumnHeader* FormatPalette::HeaderPane(int header) const {
    if (header < 0 || header >= dialog_.Strip().HeaderCount()) return nullptr;
    if (static_cast<size_t>(header) >= headers_.size()) return nullptr;
    return headers_[static_cast<size_t>(header)];
}

void FormatPalette::LayOutHeaders() {
    const ColumnStrip& strip = dialog_.Strip();
    if (headerStrip_->GetHeight() != strip.StripHeight())
        headerStrip_->ResizeTo(headerStrip_->GetWidth(), strip.StripHeight());
    while (headers_.size() < static_cast<size_t>(strip.HeaderCount())) {
        headers_.push_back(
            new ColumnHeader(headerStrip_, dialog_, *this, static_cast<int>(headers_.size())));
    }
    if (!strip.HasWidthFields()) RemoveWidthFields();
    int left = 0;
    for (ColumnHeader* pane : headers_) {
        const int header = pane->Index();
        const bool used = header < strip.HeaderCount();
        if (pane->IsShown() != used) pane->SetShown(used);
        if (!used) continue;
        const int width = strip.Header(header).width;
        pane->MoveTo(left, 0);
        pane->ResizeTo(width, strip.HeaderHeight());
        if (strip.HasWidthFields())
            pane->AttachWidthField(strip.WidthFieldRect(header),
                                   strip.Columns()[static_cast<size_t>(header)].width);
        left += width;
    }
}

void FormatPalette::RemoveWidthFields() {
    for (ColumnHeader* pane : headers_) pane->RemoveWidthField();
}

}  // namespace kz
