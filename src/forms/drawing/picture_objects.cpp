#include "forms/drawing/picture_objects.h"

#include "forms/drawing/active_objects.h"
#include "forms/drawing/object_values.h"
#include "forms/drawing/picture_cells.h"
#include "foundation/window/drawing.h"
#include "ui/toolkit/looks/look_message.h"

namespace kz {
namespace {

using namespace active_type;

void DrawPictureObject(ActiveObject& object, const Rect& rect, PictureFormatForm form) {
    const ObjectVariable variable = ReadObjectVariable(object);
    const int number = ValueNumber(*variable.value);
    const PictureFormat format = ParsePictureFormat(object.format, form);
    const int last = format.CellCount();
    if (variable.disabled && format.Has(picture_flag::kDisabledFrame)) {
        DrawPictureCell(format, rect, last, CellDimming::None);
    } else if (format.Has(picture_flag::kRollover) && object.mouseInside == 1 &&
               !variable.disabled) {
        DrawPictureCell(format, rect, format.Has(picture_flag::kDisabledFrame) ? last - 1 : last,
                        CellDimming::None);
    } else {
        const int cell = form == PictureFormatForm::Button ? number + 1 : number;
        DrawPictureCell(format, rect, cell,
                        variable.disabled ? CellDimming::Dimmed : CellDimming::None);
    }
    SetBlackOnWhite();
}

}  // namespace

void DrawPictureButton(ActiveObject& object, const Rect& rect) {
    DrawPictureObject(object, rect, PictureFormatForm::Button);
}

void DrawPictureMenuObject(ActiveObject& object, const Rect& rect) {
    DrawPictureObject(object, rect, PictureFormatForm::PopUpMenu);
}

void DrawCellGridObject(ActiveObject& object, const Rect& rect) {
    const ObjectVariable variable = ReadObjectVariable(object);
    LookMessage message = FillActiveLookMessage(object, LookPart::CellGrid, rect);
    message.flags = variable.disabled ? 0 : look_flag::kEnabled;
    message.value = static_cast<int16_t>(ValueNumber(*variable.value));
    SendLookMessage(message, object.lookDrawer);
}

bool IsButtonLikeObject(const FormObject& object) {
    if (object.kind != FormObjectKind::Active) return false;
    const auto& active = static_cast<const ActiveObject&>(object);
    switch (active.objectType) {
        case kButton:
        case kInvisibleButton:
        case kAreaButton:
        case kBevelButton:
        case kDefaultButton:
        case kSeparatorLine: return true;
        case kPictureButton:
            return ParsePictureFormat(active.format, PictureFormatForm::Button)
                .Has(picture_flag::kSpringBack);
        default: return false;
    }
}

}  // namespace kz
