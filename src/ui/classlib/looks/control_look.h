// A control look decides how the standard parts are painted, which colour stands behind each
// colour role, which font behind each font role, and a few sizes. Panes ask their port to draw a
// part or use a role, and the port forwards the request to its look. One look object serves every
// port and pane at once; it loads its colour icons on first use and keeps them.
//
// Colours are 0x00BBGGRR, kNoLookColor for a role without one. The look registry holds four looks
// by index (0 the flat grey look, 1 and 2 the system look, 3 the grey-ramp look); a port accepts
// only indexes 2 and 3.
#pragma once

#include <cstdint>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/standard_colors.h"

namespace kz {

class DeviceContext;
class GdiPort;
class String;

constexpr WindowsColor kNoLookColor = 0xFFFFFFFF;

// The state a part is drawn in; any other value is drawn as Normal unless a part says otherwise.
// Controls hold these as the numbers of their commands' values.
namespace look_state {
constexpr int16_t kNormal = 0;
constexpr int16_t kOn = 1;
constexpr int16_t kMixed = 2;
constexpr int16_t kPressed = -100;
constexpr int16_t kPressedOn = -99;
constexpr int16_t kPressedMixed = -98;
constexpr int16_t kDisabled = -97;
constexpr int16_t kDisabledOn = -96;
constexpr int16_t kDisabledMixed = -95;
constexpr int16_t kInactive = -94;  // a further state that only the grey-ramp look tells apart
}  // namespace look_state
using LookState = int16_t;

// The standard parts.
namespace look_part {
constexpr int16_t kBackground = 0;
constexpr int16_t kSeparator = 1;
constexpr int16_t kGroupBox = 2;
constexpr int16_t kListRow = 3;
constexpr int16_t kEditFrame = 4;
constexpr int16_t kMenuItem = 5;
constexpr int16_t kMenuItemSmall = 6;
constexpr int16_t kMenuSeparator = 7;
constexpr int16_t kMenuButton = 8;
constexpr int16_t kPushButton = 9;
constexpr int16_t kButtonTitle = 10;
constexpr int16_t kRadioButton = 11;
constexpr int16_t kCheckBox = 12;
constexpr int16_t kGrip = 13;
constexpr int16_t kRaisedFrame = 14;
constexpr int16_t kSunkenFrame = 15;
constexpr int16_t kEtchedFrame = 16;
constexpr int16_t kHorizontalTrack = 17;
constexpr int16_t kVerticalTrack = 18;
constexpr int16_t kHorizontalThumb = 19;
constexpr int16_t kVerticalThumb = 20;
constexpr int16_t kScrollBarFrame = 21;
constexpr int16_t kHorizontalSplitter = 22;
constexpr int16_t kVerticalSplitter = 23;
constexpr int16_t kArrowLeft = 24;
constexpr int16_t kArrowRight = 25;
constexpr int16_t kArrowUp = 26;
constexpr int16_t kArrowDown = 27;
constexpr int16_t kDropDownArrow = 28;
constexpr int16_t kProgressFill = 29;
// Parts for subclasses of the system look; it draws none of them itself.
constexpr int16_t kFirstCustom = 1001;
constexpr int16_t kLastCustom = 1999;
}  // namespace look_part

// Colour roles. 0 to 10 are greys from white (0) to black (10), 11 to 16 full colours; the
// grey-ramp look alone has a ramp of greys from 37 and a ramp of blues from 49. The others:
namespace color_role {
constexpr int16_t kWhite = 0;
constexpr int16_t kBlack = 10;
constexpr int16_t kRed = 11;
constexpr int16_t kGreen = 12;
constexpr int16_t kBlue = 13;
constexpr int16_t kYellow = 14;
constexpr int16_t kMagenta = 15;
constexpr int16_t kCyan = 16;
constexpr int16_t kFace = 17;
constexpr int16_t kButtonFace = 18;
constexpr int16_t kLight = 19;
constexpr int16_t kBevelLight = 20;
constexpr int16_t kShadow = 21;
constexpr int16_t kDarkShadow = 22;
constexpr int16_t kScrollTrack = 23;
constexpr int16_t kCaptionText = 24;
constexpr int16_t kText = 25;
constexpr int16_t kButtonText = 26;
constexpr int16_t kWindow = 27;
constexpr int16_t kSelectedText = 28;
constexpr int16_t kGreyText = 29;
constexpr int16_t kSelection = 30;
constexpr int16_t kMenuText = 31;
constexpr int16_t kSelectedMenuText = 32;
constexpr int16_t kMenu = 33;
constexpr int16_t kSelectedMenu = 34;
constexpr int16_t kTipText = 35;
constexpr int16_t kTipBackground = 36;
constexpr int16_t kFirstRampGrey = 37;
constexpr int16_t kFirstRampBlue = 49;
}  // namespace color_role

// Metric numbers of GetMetric.
namespace look_metric {
// 1 when the thumb's length follows the share of the content in view.
constexpr int16_t kProportionalThumb = 0;
constexpr int16_t kArrowSize = 1;
constexpr int16_t kScrollBarThickness = 2;
constexpr int16_t kThumbSize = 3;
}  // namespace look_metric

// Font roles of GetFont and GdiPort::UseLookFont: what the text is, each look choosing its face.
namespace font_role {
constexpr int16_t kMenu = 0;
constexpr int16_t kLabel = 1;
constexpr int16_t kTitle = 2;
constexpr int16_t kBoldTitle = 3;
constexpr int16_t kIconTitle = 4;
constexpr int16_t kField = 5;
// A serif face in every look.
constexpr int16_t kSerif = 6;
}  // namespace font_role

// The look indexes of the registry.
namespace look_index {
constexpr int16_t kFlat = 0;
constexpr int16_t kSystem = 2;
constexpr int16_t kGreyRamp = 3;
}  // namespace look_index

class ControlLook : public BaseObject {
public:
    // Draws in the port's coordinates. False tells the caller to draw its own default. Every
    // look first sets solid fill and pen patterns, pen width 1 and the copy mode.
    virtual bool DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                          int32_t width, int32_t height, const String* title) = 0;
    virtual WindowsColor GetColor(int16_t role) = 0;
    // False: no font for the role. `context` serves only to turn pixel heights into points.
    virtual bool GetFont(DeviceContext* context, int16_t role, String& faceName, int16_t& pointSize,
                         uint8_t& bold, uint8_t& italic) = 0;
    // Pixels; 0 for any other number.
    virtual int32_t GetMetric(int16_t metric) = 0;
};

// The look object of an index (0 to 3; any other is taken as 2). Never null once the registry is
// up; null before InitLookRegistry and after ShutdownLookRegistry.
ControlLook* GetLookObject(int16_t index);
// The look of the engine's current interface look.
ControlLook* GetCurrentLookObject();
// Made at the class library's start-up, deleted at its shutdown.
void InitLookRegistry();
void ShutdownLookRegistry();
// The library's current look index, which the engine's interface look sets.
int16_t GetCurrentLookIndex();
void SetCurrentLookIndex(int16_t index);

}  // namespace kz
