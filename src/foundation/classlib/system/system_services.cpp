// Time, input, the screen, fonts and the other services of SystemServices.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/resource_files/resource_file.h"
#include "foundation/classlib/system/engine_link.h"
#include "foundation/classlib/system/system_services.h"
#include "foundation/classlib/text/strings.h"
#include "platform/graphics/font_names.h"
#include "platform/toolbox/date_time.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/drawing/text.h"
#include "platform/toolbox/events.h"
#include "platform/toolbox/layer.h"
#include "platform/toolbox/script.h"
#include "platform/win32/keyboard.h"
#include "platform/win32/system.h"
#include "platform/win32/windows.h"

namespace kz {
namespace {

constexpr int16_t kSameClickDistance = 2;
constexpr int16_t kMessageList = 9003;
constexpr int32_t kUnchosenLayout = -2;
constexpr FourCharCode kFileMapResource = "FMAP"_code;
constexpr size_t kFileMapRowSize = 14;

struct KeyRange {
    int first;
    int last;
};
// Without the modifiers: shift, control, alt, pause, caps lock, the menu keys, num lock and the
// left and right modifier keys.
constexpr KeyRange kKeysWithoutModifiers[] = {{3, 3},   {8, 9},   {12, 13},  {19, 19},  {27, 27},
                                              {32, 57}, {65, 90}, {96, 135}, {145, 145}};
constexpr KeyRange kAllKeys[] = {{3, 3},   {8, 9},   {12, 13},  {16, 20},   {27, 27},
                                 {32, 57}, {65, 93}, {96, 135}, {144, 145}, {160, 165}};

bool IsLetter(uint8_t character) {
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool IsDigit(uint8_t character) {
    return character >= '0' && character <= '9';
}

// The kinds that a family and its major version number make; Win32s is one kind whatever its
// version.
struct OsKindRow {
    win32::WindowsFamily family;
    uint32_t major;
    int32_t kind;
};
constexpr OsKindRow kOsKinds[] = {
    {win32::WindowsFamily::Windows95, 3, os_kind::kWindows95v3},
    {win32::WindowsFamily::Windows95, 4, os_kind::kWindows95v4},
    {win32::WindowsFamily::Nt, 3, os_kind::kNt3},
    {win32::WindowsFamily::Nt, 4, os_kind::kNt4},
    {win32::WindowsFamily::Nt, 5, os_kind::kNt5},
};

// 0 for a version the table does not know.
int32_t OsKindOf(const win32::SystemVersion& version) {
    if (version.family == win32::WindowsFamily::Win32s) return os_kind::kWin32s;
    for (const OsKindRow& row : kOsKinds) {
        if (row.family == version.family && row.major == version.major) return row.kind;
    }
    return 0;
}

}  // namespace

// The colour dialog's custom colours at the start.
constexpr std::array<Color, 16> kInitialCustomColors = {
    MakeColor(0, 0, 0),          MakeColor(0xFF, 0xFF, 0xFF), MakeColor(0xFF, 0, 0),
    MakeColor(0, 0xFF, 0),       MakeColor(0, 0, 0xFF),       MakeColor(0xFF, 0xFF, 0),
    MakeColor(0, 0xFF, 0xFF),    MakeColor(0xFF, 0, 0xFF),    MakeColor(0x88, 0x88, 0x88),
    MakeColor(0x88, 0, 0),       MakeColor(0, 0x88, 0),       MakeColor(0, 0, 0x88),
    MakeColor(0x88, 0x88, 0),    MakeColor(0, 0x88, 0x88),    MakeColor(0x88, 0, 0x88),
    MakeColor(0xCC, 0xCC, 0xCC),
};

SystemServices::SystemServices()
    : customColors_(kInitialCustomColors),
      lastClickTicks_(GetTicks()),
      osKind_(OsKindOf(win32::GetVersionExA())) {}

SystemServices::~SystemServices() = default;

int32_t SystemServices::GetRandom(int32_t low, int32_t high) {
    const int64_t spread = std::llabs(static_cast<int64_t>(high) - low);
    return static_cast<int32_t>(low + (((toolbox::Random() + 32768) * spread) >> 16));
}

uint32_t SystemServices::GetTicks() {
    return static_cast<uint32_t>(uint64_t{win32::GetTickCount()} * 6 / 100);
}

SystemServices::LocalDateTime SystemServices::GetLocalDateTime() {
    const win32::SystemTime now = win32::GetLocalTime();
    const CalendarTime& calendar = now.calendar;
    return {calendar.year, calendar.month,  calendar.day,    calendar.dayOfWeek,
            calendar.hour, calendar.minute, calendar.second, now.millisecond};
}

int32_t SystemServices::GetDoubleClickTime() {
    return static_cast<int32_t>(toolbox::GetDoubleClickTime());
}

int32_t SystemServices::GetCaretTime() {
    return static_cast<int32_t>(toolbox::GetCaretTime());
}

bool SystemServices::IsShiftDown() {
    return win32::GetAsyncKeyState(VirtualKey::Shift);
}

bool SystemServices::IsControlDown() {
    return win32::GetAsyncKeyState(VirtualKey::Control);
}

bool SystemServices::IsAltDown() {
    return win32::GetAsyncKeyState(VirtualKey::Alt);
}

bool SystemServices::IsLeftButtonDown() {
    return win32::GetAsyncKeyState(VirtualKey::LeftButton);
}

bool SystemServices::IsRightButtonDown() {
    return win32::GetAsyncKeyState(VirtualKey::RightButton);
}

bool SystemServices::IsMouseButtonDown() {
    return IsLeftButtonDown() || IsRightButtonDown();
}

Point SystemServices::GetCursorPosition() {
    return win32::GetCursorPos();
}

bool SystemServices::IsCapsLockOn() {
    return win32::GetKeyState(VirtualKey::CapsLock).toggled;
}

bool SystemServices::IsNumLockOn() {
    return win32::GetKeyState(VirtualKey::NumLock).toggled;
}

bool SystemServices::IsAnyKeyDown(Modifiers modifiers) {
    const std::span<const KeyRange> ranges = modifiers == Modifiers::Ignore
                                                 ? std::span<const KeyRange>(kKeysWithoutModifiers)
                                                 : std::span<const KeyRange>(kAllKeys);
    for (const KeyRange& range : ranges) {
        for (int key = range.first; key <= range.last; ++key) {
            if (win32::GetKeyState(static_cast<VirtualKey>(key)).down) return true;
        }
    }
    return false;
}

void SystemServices::Beep() {
    toolbox::SystemBeep(0);
}

bool SystemServices::IsSameClick(Point where, uint32_t ticks) const {
    return std::abs(where.h - lastClick_.h) <= kSameClickDistance &&
           std::abs(where.v - lastClick_.v) <= kSameClickDistance &&
           ticks - lastClickTicks_ < static_cast<uint32_t>(GetDoubleClickTime());
}

void SystemServices::RecordClick(Point where, uint32_t ticks) {
    clickCount_ = IsSameClick(where, ticks) ? clickCount_ + 1 : 0;
    lastClick_ = where;
    lastClickTicks_ = ticks;
}

bool SystemServices::IsDoubleClick(Point where, uint32_t ticks) const {
    return IsSameClick(where, ticks) && clickCount_ > 0;
}

bool SystemServices::IsTripleClick(Point where, uint32_t ticks) const {
    return IsSameClick(where, ticks) && clickCount_ > 1;
}

bool SystemServices::IsQuadrupleClick(Point where, uint32_t ticks) const {
    return IsSameClick(where, ticks) && clickCount_ > 2;
}

int32_t SystemServices::GetClickCount(Point where, uint32_t ticks) const {
    return IsSameClick(where, ticks) ? clickCount_ : 0;
}

win32::Window* SystemServices::GetMainWindow() {
    if (const auto* record = reinterpret_cast<const StartupRecord*>(
            toolbox::LayerOption(OptionAccess::Get, kMainWindowOption))) {
        if (record->frame != nullptr) return record->frame;
    }
    win32::Window* window = win32::GetForegroundWindow();
    while (window != nullptr && win32::GetParent(window) != nullptr) {
        window = win32::GetParent(window);
    }
    return window;
}

win32::Window* SystemServices::GetMainWindowValue() {
    const auto* record = reinterpret_cast<const StartupRecord*>(
        toolbox::LayerOption(OptionAccess::Get, kMainWindowOption));
    return record != nullptr ? record->client : nullptr;
}

int32_t SystemServices::GetMenuBarHeight() {
    return win32::GetSystemMetrics(win32::SystemMetric::MenuBarHeight);
}

Rect SystemServices::GetMainClientArea() {
    win32::Window* main = GetMainWindow();
    if (main == nullptr) return {};
    const Rect client = win32::GetClientRect(main);
    const Point origin = win32::ClientToScreen(main, {client.top, client.left});
    return {origin.v, origin.h, origin.v + client.Height(), origin.h + client.Width()};
}

Rect SystemServices::GetScreenRectAt(const Point* where) {
    if (where == nullptr) {
        const Port* desktop = toolbox::GetDesktopPort();
        return desktop != nullptr ? desktop->portRect : Rect();
    }
    for (const ScreenDevice* device = toolbox::GetDeviceList(); device != nullptr;
         device = toolbox::GetNextDevice(device)) {
        if (device->bounds.Contains(*where)) return device->bounds;
    }
    return {};
}

int32_t SystemServices::ScreenWidthAt(const Point* where) {
    return GetScreenRectAt(where).Width();
}

int32_t SystemServices::ScreenHeightAt(const Point* where) {
    return GetScreenRectAt(where).Height();
}

void SystemServices::EnumerateFonts() {
    std::vector<std::string> names = FontFamilyNames();
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    allFonts_.RemoveElements(1, allFonts_.GetCount());
    scalableFonts_.RemoveElements(1, scalableFonts_.GetCount());
    for (const std::string& name : names) {
        for (ObjectArray* list : {&allFonts_, &scalableFonts_}) {
            auto text = std::make_unique<WideText63>(name, TextEncoding::Mac);
            if (text != nullptr) list->AppendObject(std::move(text));
        }
    }
}

const ObjectArray& SystemServices::GetFontNameList(FontList list) const {
    return list == FontList::All ? allFonts_ : scalableFonts_;
}

int16_t SystemServices::FontNumberOfName(const String& name) {
    return FontNumberOf(name.ToBytes(TextEncoding::Mac)).value_or(0);
}

void SystemServices::FontNameOfNumber(int16_t number, String& name) {
    name.SetText(TextRun(FontNameOf(number), TextEncoding::Mac));
}

char SystemServices::GetDecimalPoint() {
    const char point = toolbox::GetInternationalFormats().decimalPoint;
    return point != 0 ? point : '.';
}

char SystemServices::GetThousandsSeparator() {
    const char separator = toolbox::GetInternationalFormats().thousandsSeparator;
    return separator != 0 ? separator : ',';
}

bool SystemServices::IsCharOfClass(uint8_t character, int32_t characterClass) {
    switch (characterClass) {
        case kPrintableText:
            return character == '\t' || character == '\r' ||
                   (character >= 32 && character <= 126) || character >= 128;
        case kNameCharacter: return IsDigit(character) || IsCharOfClass(character, kNameLetter);
        case kNameLetter:
            return IsLetter(character) || (character >= 128 && character <= 159) ||
                   character == 95 || character == 174 || character == 190 ||
                   (character >= 203 && character <= 207);
        case kIdentifierCharacter:
            return IsDigit(character) || IsCharOfClass(character, kIdentifierLetter);
        case kIdentifierLetter: return IsLetter(character) || character == '_';
        case kDigitCharacter: return IsDigit(character);
        default: return false;
    }
}

void SystemServices::GetMessageText(ResourceFile& file, String& text, bool truth) {
    file.GetStringListItem(text, kMessageList, truth ? 2 : 1);
}

void SystemServices::ShowMessage(const String& text) {
    AlertThroughEngine(text);
}

void SystemServices::ShowListMessage(ResourceFile& file, int16_t listId, int16_t index) {
    AlertResourceTextThroughEngine(file, listId, index);
}

void SystemServices::SetKeyboardLayout(int32_t layout) {
    if (layout == 0 || layout == kUnchosenLayout) return;
    char name[9];
    std::snprintf(name, sizeof name, "%08X", static_cast<uint32_t>(layout));
    constexpr uint32_t kActivateSubstituteReplace = 19;
    if (!win32::LoadKeyboardLayoutA(name, kActivateSubstituteReplace)) return;
    constexpr uint32_t kNativeFullShape = 9;
    win32::ImmSetConversionMode(win32::GetForegroundWindow(), kNativeFullShape);
}

void SystemServices::LoadFileMaps(ResourceFile& file) {
    LoadFileMapResources(file);
    AddEngineDocumentTypes();
}

void SystemServices::LoadFileMapResources(ResourceFile& file) {
    const auto ids = file.GetResourceIds(kFileMapResource);
    if (ids == nullptr) return;
    for (int32_t index = 1; index <= ids->GetCount(); ++index) {
        const int16_t id = ids->GetShort(index);
        const ResourceHandle resource = file.GetResource(kFileMapResource, id, nullptr);
        if (resource == nullptr) continue;
        const auto* data = reinterpret_cast<const uint8_t*>(file.LockResource(resource));
        const size_t size = static_cast<size_t>(std::max(file.GetResourceSize(resource), 0));
        if (data != nullptr && size >= sizeof(int16_t)) {
            int16_t count = 0;
            std::memcpy(&count, data, sizeof count);
            for (size_t row = 0; row < static_cast<size_t>(std::max<int16_t>(count, 0)); ++row) {
                const size_t at = 2 + row * kFileMapRowSize;
                if (at + kFileMapRowSize > size) break;
                FourCharCode fields[3];
                std::memcpy(fields, data + at, sizeof fields);
                AddFileMapRow(fields[0], fields[1], fields[2], (data[at + 12] & 0x80) != 0);
            }
        }
        file.UnlockResource(resource);
        file.ReleaseResource(resource);
    }
}

}  // namespace kz
