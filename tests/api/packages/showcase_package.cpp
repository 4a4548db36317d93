// A package as a plug-in writer builds one: a shared object that exports KZPack, written against
// the published header, with its declarations in the resource file beside it. The same source
// makes two packages, told apart by PACKAGE_NAME: Showcase, whose routines take every kind of
// parameter, and Relay. Each notes the host selectors it receives, one line each, in the file
// that the environment variable KZ_PACKAGE_JOURNAL names.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kz/plugin.h"
// The drawing calls come from the program's one platform layer, which it exports.
#include "platform/geometry.h"
#include "platform/graphics/color.h"
#include "platform/toolbox/drawing/figures.h"
#include "platform/toolbox/drawing/pen.h"
#include "platform/toolbox/drawing/port.h"
#include "platform/toolbox/drawing/text.h"

namespace {

KZEntryPoint Engine = nullptr;

constexpr bool kRelay = std::string_view(PACKAGE_NAME) == "Relay";
constexpr int32_t kRelayPing = 7;
// What each package keeps in its data slot, which the engine hands to every call and reports.
constexpr int32_t kOwnData = kRelay ? 1002 : 1001;
// What a package says it freed when memory runs short.
constexpr int32_t kGivenBack = 4096;

// Relay's routines, by their numbers, and the link that it publishes and Showcase's areas follow.
enum RelayRoutine { kRelayPackageKey = 2, kRelayPublish, kRelayLinkExists, kRelayNotify };
constexpr uint32_t kLinkKind = 0x54455854;  // 'TEXT'
constexpr const char* kLinkName = "People names";
// The field of the test applications that the link depends on: the first of the first table.
constexpr int16_t kLinkTable = 1;
constexpr int16_t kLinkField = 1;

void Note(const std::string& line) {
    const char* path = std::getenv("KZ_PACKAGE_JOURNAL");
    if (path == nullptr) return;
    if (FILE* journal = std::fopen(path, "a")) {
        std::fprintf(journal, "%s %s\n", PACKAGE_NAME, line.c_str());
        std::fclose(journal);
    }
}

// Arguments lie inside the engine's value cells, which are packed: they are copied, never
// referenced in place.
void* ArgumentAddress(uint32_t params, int index) {
    uint32_t slot = 0;
    std::memcpy(&slot, static_cast<const uint8_t*>(KZSlotToAddress(params)) + 4 * index, 4);
    return KZSlotToAddress(slot);
}

template <typename T>
T Read(const void* place) {
    T value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

template <typename T>
void Write(void* place, const T& value) {
    std::memcpy(place, &value, sizeof value);
}

template <typename T>
T Argument(uint32_t params, int index) {
    return Read<T>(ArgumentAddress(params, index));
}

void* ResultAddress(const int32_t* result) {
    return KZSlotToAddress(static_cast<uint32_t>(*result));
}

struct TextArgument {
    int16_t length;
    uint32_t handle;
} __attribute__((packed));

std::string TextOf(const TextArgument& text) {
    const auto* const* master = static_cast<const char* const*>(KZSlotToAddress(text.handle));
    if (master == nullptr || *master == nullptr) return {};
    return std::string(*master, static_cast<size_t>(KZGetHandleSize(text.handle)));
}

TextArgument NewText(const std::string& value) {
    const uint32_t handle = KZNewHandle(static_cast<int32_t>(value.size()));
    if (handle != 0) {
        std::memcpy(*static_cast<char**>(KZSlotToAddress(handle)), value.data(), value.size());
    }
    return {static_cast<int16_t>(handle != 0 ? value.size() : 0), handle};
}

int32_t BlockSize(uint32_t handle) {
    return handle != 0 ? KZGetHandleSize(handle) : -1;
}

// The routines, by their numbers in the declaration list.
enum Routine {
    kInteger = 1,
    kLongint,
    kString,
    kText,
    kDate,
    kReal,
    kTime,
    kPicture,
    kBlob,
    kVariable,
    kGap,  // an empty declaration
    kAfterGap,
    kInPlace,
    kNumber,
    kArea,
    kPackageKey,
    kTool,  // an item of the package menu
    kTallArea,
    kPrintProgress,
};

KZEntryParamBlock LinkBlock(const uint8_t* name, size_t length) {
    KZEntryParamBlock block;
    std::memset(&block, 0, sizeof block);
    length = length < 255 ? length : 255;
    block.name.text[0] = static_cast<uint8_t>(length);
    std::memcpy(block.name.text + 1, name, length);
    block.number1 = static_cast<int32_t>(kLinkKind);
    return block;
}

// The hot link named by the routine's string argument: published with a dependency on the
// field, asked whether it exists, or told that it changed.
int32_t CallLinkSelector(int32_t routine, uint32_t params) {
    const auto* given = static_cast<const uint8_t*>(ArgumentAddress(params, 0));
    KZEntryParamBlock block = LinkBlock(given + 1, given[0]);
    if (routine == kRelayPublish) {
        const int16_t pair[2] = {kLinkTable, kLinkField};
        const uint32_t fields = KZNewHandle(sizeof pair);
        std::memcpy(*static_cast<void**>(KZSlotToAddress(fields)), pair, sizeof pair);
        block.reference = static_cast<uint32_t>(KZHotLinkNoChange);
        block.number4 = static_cast<int32_t>(fields);
    }
    const int32_t selector = routine == kRelayPublish      ? KZEpPublishHotLink
                             : routine == kRelayLinkExists ? KZEpHotLinkExists
                                                           : KZEpNotifyHotLink;
    Engine(selector, &block);
    return block.result;
}

// Relay's data for the link: a handle of the link's name.
int32_t LinkData() {
    const size_t length = std::strlen(kLinkName);
    const uint32_t handle = KZNewHandle(static_cast<int32_t>(length));
    if (handle != 0) std::memcpy(*static_cast<void**>(KZSlotToAddress(handle)), kLinkName, length);
    return static_cast<int32_t>(handle);
}

// The field's value becomes the link's data as it is.
int32_t KeepFieldLinkData(uint32_t value, uint32_t request) {
    const auto* asked = static_cast<const KZHotLinkRequest*>(KZSlotToAddress(request));
    Note("gives " + std::to_string(KZGetHandleSize(value)) + " bytes of the field for " +
         std::string(reinterpret_cast<const char*>(asked->name + 1), asked->name[0]));
    return static_cast<int32_t>(value);
}

// The key that the engine names the running package by.
int32_t CurrentPackageKey() {
    KZEntryParamBlock block;
    std::memset(&block, 0, sizeof block);
    Engine(KZEpGetCurrentPackage, &block);
    return block.number1;
}

// What an area keeps between events; its reference is the slot of this.
struct AreaState {
    int clicks = 0;
    std::string typed;
    bool selected = false;
    bool followsLink = false;
    int32_t linkVersion = 0;  // of the link's data last drawn
    bool isWindow = false;
    bool drawn = false;
    bool keepsEntry = false;  // toggled by the key '!'
};

// Every area follows Relay's link when it is published.
bool FollowLink(uint32_t reference) {
    KZEntryParamBlock block =
        LinkBlock(reinterpret_cast<const uint8_t*>(kLinkName), std::strlen(kLinkName));
    block.number3 = static_cast<int32_t>(reference);
    Engine(KZEpHotLinkExists, &block);
    if (block.result != KZResultOk) return false;
    Engine(KZEpChooseHotLink, &block);
    Engine(KZEpSubscribeHotLink, &block);
    return block.result == KZResultOk;
}

// The version of the link's data, noted when it is new to the area.
void DrawLinkData(AreaState& state) {
    KZEntryParamBlock block =
        LinkBlock(reinterpret_cast<const uint8_t*>(kLinkName), std::strlen(kLinkName));
    Engine(KZEpGetHotLinkData, &block);
    if (block.result != KZResultOk || block.number2 == state.linkVersion) return;
    state.linkVersion = block.number2;
    Note("area draws version " + std::to_string(block.number2) + " of " +
         std::to_string(KZGetHandleSize(static_cast<uint32_t>(block.reference))) + " bytes");
}

void Draw(const KZRect& bounds, const AreaState& state) {
    const kz::Rect rect(bounds.top, bounds.left, bounds.bottom, bounds.right);
    kz::toolbox::SetForegroundColor(state.selected ? kz::RGBColor{0x2000, 0x6000, 0xC000}
                                                   : kz::RGBColor{0xA000, 0xA000, 0xA000});
    kz::toolbox::PaintRect(rect);
    kz::toolbox::SetForegroundColor(kz::RGBColor{0, 0, 0});
    kz::toolbox::FrameRect(rect);
    kz::toolbox::SetForegroundColor(kz::RGBColor{0xFFFF, 0xFFFF, 0xFFFF});
    kz::toolbox::MoveTo(bounds.left + 8, bounds.top + 20);
    kz::toolbox::DrawText("clicks " + std::to_string(state.clicks) + " keys " + state.typed);
}

// The area routine: journals what it is told, draws its state, takes clicks and keys.
void AreaEventReceived(uint32_t params) {
    auto* event = static_cast<KZAreaEvent*>(ArgumentAddress(params, 0));
    const auto bounds = Argument<KZRect>(params, 1);
    void* referencePlace = ArgumentAddress(params, 3);
    auto* state = static_cast<AreaState*>(KZSlotToAddress(Read<uint32_t>(referencePlace)));
    const int16_t what = Read<int16_t>(&event->what);
    if (what == KZAreaStart) {
        const auto start = Read<KZAreaStartRecord>(
            KZSlotToAddress(static_cast<uint32_t>(Read<int32_t>(&event->message))));
        Note("area starts with entry options " + std::to_string(start.entryOptions));
        return;
    }
    if (what == KZAreaInitialise) {
        // A few areas at a time; the states are the package's for its whole life.
        static AreaState states[8];
        static unsigned next = 0;
        state = &states[next++ % 8];
        *state = AreaState{};
        state->isWindow = Read<int32_t>(&event->when) == -1;
        Write(referencePlace, KZAddressToSlot(state));
        // A plug-in window's initialisation comes at the time -1.
        Note(Read<int32_t>(&event->when) == -1 ? "window load" : "area load");
        return;
    }
    if (state == nullptr) return;
    switch (what) {
        case KZAreaLoaded:
            // A window asks to be drawn offscreen.
            Write(&event->message, int32_t{KZAreaTakesEvents} | (state->isWindow ? 0x100 : 0));
            state->followsLink = FollowLink(Read<uint32_t>(referencePlace));
            if (state->followsLink) Note("area follows the link");
            break;
        case KZAreaUpdate:
            // The update's message is the window: drawing elsewhere is drawing offscreen.
            if (state->isWindow && !state->drawn) {
                const bool onWindow =
                    KZSlotToAddress(static_cast<uint32_t>(Read<int32_t>(&event->message))) ==
                    static_cast<void*>(kz::toolbox::GetPort());
                Note(onWindow ? "window drawn on screen" : "window drawn offscreen");
            }
            state->drawn = true;
            Draw(bounds, *state);
            if (state->followsLink) DrawLinkData(*state);
            break;
        case KZAreaMouseDown:
            ++state->clicks;
            Note("area click " + std::to_string(Read<int16_t>(&event->whereH) - bounds.left) + "," +
                 std::to_string(Read<int16_t>(&event->whereV) - bounds.top));
            Draw(bounds, *state);
            break;
        case KZAreaKeyDown:
        case KZAreaAutoKey: {
            const char typed = static_cast<char>(Read<int32_t>(&event->message) & 0xFF);
            if (typed == '\t') {
                Write(&event->message, int32_t{KZAreaKeyNotHandled});
                break;
            }
            if (typed == '!') state->keepsEntry = !state->keepsEntry;
            state->typed += typed;
            Note(std::string("area key ") + typed);
            Write(&event->message, int32_t{0});
            Draw(bounds, *state);
            break;
        }
        case KZAreaDeselect:
            if (state->keepsEntry) {
                constexpr int32_t kKeepsEntry = 103;
                Write(&event->message, kKeepsEntry);
                Note("area keeps the entry");
                break;
            }
            [[fallthrough]];
        case KZAreaSelect:
            state->selected = what == KZAreaSelect;
            Note(state->selected ? "area selected" : "area deselected");
            Draw(bounds, *state);
            break;
        case KZAreaUndo:
        case KZAreaCut:
        case KZAreaCopy:
        case KZAreaPaste:
        case KZAreaClear:
        case KZAreaSelectAll: Note("area edit " + std::to_string(what)); break;
        case KZAreaMenuCommand:
            Note("area command " + std::to_string(Read<int32_t>(&event->message) & 0xFFFF));
            break;
        case KZAreaRelease:
            Note("area release");
            Write(referencePlace, uint32_t{0});
            break;
        default: break;
    }
}

// An area that prints taller than it is: a numbered row of 16 units for each of its lines, more
// than a page holds, as many at a time as the engine gives it room for.
constexpr int kTallRows = 60;
constexpr int kTallRowHeight = 16;

void TallAreaEventReceived(uint32_t params) {
    static int printedRows = 0;
    auto* event = static_cast<KZAreaEvent*>(ArgumentAddress(params, 0));
    const auto bounds = Argument<KZRect>(params, 1);
    switch (Read<int16_t>(&event->what)) {
        case KZAreaPrintLoaded: Write(&event->message, int32_t{KZAreaGrows}); break;
        case KZAreaPrintHeight: {
            const int32_t left = (kTallRows - printedRows) * kTallRowHeight;
            // Once it is all printed, the next record begins again from its first row.
            if (left == 0) printedRows = 0;
            Write(&event->message, left);
            break;
        }
        case KZAreaPrint: {
            const int rows = (bounds.bottom - bounds.top + kTallRowHeight - 1) / kTallRowHeight;
            for (int row = 0; row < rows && printedRows < kTallRows; ++row) {
                kz::toolbox::MoveTo(bounds.left + 4, bounds.top + row * kTallRowHeight + 12);
                kz::toolbox::DrawText("row " + std::to_string(++printedRows));
            }
            Note("tall area prints " + std::to_string(rows) + " rows");
            break;
        }
        default: break;
    }
}

// Shows the progress of print jobs in place of the engine's window: 1 installs the procedure, 2
// installs one that cancels the job at its first progress, 0 gives the display back.
bool CancelsPrinting = false;

void KZ_CALL PrintProgressReceived(KZEventRecord* event, uint32_t*, uint8_t*, uint32_t record,
                                   int32_t page, int32_t, int32_t, int32_t, int32_t* value) {
    const int16_t what = Read<int16_t>(&event->what);
    Note("print " + std::to_string(what) + " page " + std::to_string(page) + " record " +
         std::to_string(record != 0) + " calls " + std::to_string((*value)++));
    if (what == KZPrintProgress && CancelsPrinting) Write(&event->what, int16_t{0});
}

int16_t InstallPrintProgress(int32_t choice) {
    CancelsPrinting = choice == 2;
    KZEntryParamBlock block;
    std::memset(&block, 0, sizeof block);
    block.number1 = 2;
    block.number2 =
        choice != 0
            ? static_cast<int32_t>(KZAddressToSlot(reinterpret_cast<void*>(&PrintProgressReceived)))
            : 0;
    Engine(KZEpSetProgressProc, &block);
    return block.result;
}

void CallRoutine(int32_t routine, uint32_t params, int32_t* result) {
    switch (routine) {
        case kInteger: *result = Argument<int16_t>(params, 0) * 3; break;
        case kLongint: *result = Argument<int32_t>(params, 0) + 1; break;
        case kString: {
            const auto* given = static_cast<const uint8_t*>(ArgumentAddress(params, 0));
            auto* answer = static_cast<uint8_t*>(ResultAddress(result));
            const uint8_t length = given[0] < 253 ? given[0] : 253;
            answer[0] = static_cast<uint8_t>(length + 2);
            answer[1] = '<';
            std::memcpy(answer + 2, given + 1, length);
            answer[length + 2] = '>';
            break;
        }
        case kText: {
            const std::string text = TextOf(Argument<TextArgument>(params, 0));
            Write(ResultAddress(result), NewText(std::string(text.rbegin(), text.rend())));
            break;
        }
        case kDate: {
            KZDate date = Argument<KZDate>(params, 0);
            ++date.year;
            Write(ResultAddress(result), date);
            break;
        }
        case kReal: Write(ResultAddress(result), Argument<double>(params, 0) / 4); break;
        case kTime: *result = Argument<int32_t>(params, 0) + 3600; break;
        case kPicture:
        case kBlob: *result = BlockSize(Argument<uint32_t>(params, 0)); break;
        case kVariable: {
            const auto cell = Argument<KZValueCell>(params, 0);
            *result = cell.type == KZValueLongintArray ? cell.value.array.count : -cell.type;
            break;
        }
        case kAfterGap: *result = kAfterGap; break;
        case kInPlace: {
            Write(ArgumentAddress(params, 0), Argument<int32_t>(params, 0) * 2);
            std::string upper = TextOf(Argument<TextArgument>(params, 1));
            for (char& character : upper) {
                if (character >= 'a' && character <= 'z') character = character - 'a' + 'A';
            }
            Write(ArgumentAddress(params, 1), NewText(upper));
            break;
        }
        case kNumber: Write(ResultAddress(result), Argument<double>(params, 0) + 0.5); break;
        case kArea: AreaEventReceived(params); break;
        case kPackageKey: *result = CurrentPackageKey(); break;
        case kTool: Note("tool chosen"); break;
        case kTallArea: TallAreaEventReceived(params); break;
        case kPrintProgress: *result = InstallPrintProgress(Argument<int32_t>(params, 0)); break;
        default: break;
    }
}

void Initialise(uint32_t params, int32_t* result) {
    auto* record = static_cast<KZPackInitRecord*>(KZSlotToAddress(params));
    Engine = reinterpret_cast<KZEntryPoint>(KZSlotToAddress(record->entryPoint));
    record->interfaceVersion = KZInterfaceVersion65;
    Note("init " + std::to_string(record->engineVersion == KZEngineVersion && Engine != nullptr));
    // The relay asks to hear when memory runs short.
    *result = kRelay ? KZPackWantsMemoryCalls : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void KZPack(int32_t selector, uint32_t params,
                                                              int32_t* data, int32_t* result) {
    switch (selector) {
        case KZPackInit:
            *data = kOwnData;
            Initialise(params, result);
            break;
        case KZPackQuit: Note("quit"); break;
        case KZPackProcessStarted: Note("started"); break;
        case KZPackProcessEnded:
            // The same selector asks for a field link's data, with the slot of the request in the
            // result word, which is never negative.
            if (*result == -1) {
                Note("ended");
            } else {
                *result = KeepFieldLinkData(params, static_cast<uint32_t>(*result));
            }
            break;
        case KZPackSubscriberLinkData: *result = LinkData(); break;
        case KZPackLowMemory:
            Note("memory");
            *result = kGivenBack;
            break;
        default:
            if (selector == kRelayPackageKey && kRelay) {
                *result = CurrentPackageKey();
            } else if (selector >= kRelayPublish && selector <= kRelayNotify && kRelay) {
                *result = CallLinkSelector(selector, params);
            } else if (selector > 0 && kRelay) {
                *result = kRelayPing;
            } else if (selector > 0) {
                CallRoutine(selector, params, result);
            }
            break;
    }
}
