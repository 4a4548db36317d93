// The three looks of the class library's standard parts: the grey-ramp look with its blue accent
// (CopLook), the flat grey look with drawn check boxes (MacLook) and the look of the system's own
// colours, fonts and sizes (WinLook). Check boxes, radio buttons and arrows come from colour icons
// of the program's resources, loaded the first time a part needs one and kept.
#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "ui/classlib/looks/control_look.h"

namespace kz {

class IconShape;

// The icons of one set of states, loaded by name when first drawn.
class LookIcons {
public:
    // `names` must outlive the set.
    explicit LookIcons(std::span<const char* const> names);
    ~LookIcons();
    LookIcons(const LookIcons&) = delete;
    LookIcons& operator=(const LookIcons&) = delete;

    // The icon of the name at `index`; an icon whose resource is missing is empty.
    IconShape& Get(size_t index);

private:
    std::span<const char* const> names_;
    std::vector<std::unique_ptr<IconShape>> icons_;
};

class CopLook final : public ControlLook {
public:
    CopLook();
    ~CopLook() override;
    bool DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                  int32_t width, int32_t height, const String* title) override;
    WindowsColor GetColor(int16_t role) override;
    bool GetFont(DeviceContext* context, int16_t role, String& faceName, int16_t& pointSize,
                 uint8_t& bold, uint8_t& italic) override;
    int32_t GetMetric(int16_t metric) override;

private:
    LookIcons checkBoxes_;
    LookIcons radioButtons_;
    LookIcons arrow_;
};

class MacLook final : public ControlLook {
public:
    MacLook();
    ~MacLook() override;
    bool DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                  int32_t width, int32_t height, const String* title) override;
    WindowsColor GetColor(int16_t role) override;
    bool GetFont(DeviceContext* context, int16_t role, String& faceName, int16_t& pointSize,
                 uint8_t& bold, uint8_t& italic) override;
    int32_t GetMetric(int16_t metric) override;

private:
    LookIcons arrows_;
};

class WinLook : public ControlLook {
public:
    WinLook();
    ~WinLook() override;
    bool DrawPart(GdiPort& port, int16_t part, LookState state, int32_t left, int32_t top,
                  int32_t width, int32_t height, const String* title) override;
    WindowsColor GetColor(int16_t role) override;
    bool GetFont(DeviceContext* context, int16_t role, String& faceName, int16_t& pointSize,
                 uint8_t& bold, uint8_t& italic) override;
    int32_t GetMetric(int16_t metric) override;
    // The parts 1001 to 1999 of looks built on this one; draws nothing here.
    virtual void DrawCustomPart(GdiPort& port, int16_t part, LookState state, int32_t left,
                                int32_t top, int32_t width, int32_t height, const String* title);

private:
    LookIcons arrows_;
    LookIcons checkBoxes_;
    LookIcons radioButtons_;
};

}  // namespace kz
