/*
 * Loads the network components and passes calls on to them. Each is known by its index from 1, its
 * place in the loaded list; while a package gives the transport, that list is hidden behind a
 * single component. A wrapper fills a NetParamBlock, NetDispatch finds the component, and
 * CallEntry sets its context word and moves to the main stack when another process calls. Reads,
 * writes and closes then stay in AwaitCompletion until the status is final. Timings are gathered
 * along the way in two shared records, one filling and one finished.
 */
#include "web/net/net_components.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/date_time.h"
#include "platform/win32/libraries.h"
#include "shell/processes/process_number.h"
#include "shell/processes/scheduler.h"
#include "shell/processes/scheduler_timing.h"
#include "web/http/http_text.h"
#include "web/net/package_transport.h"
#include "web/server/web_server.h"

namespace kz {
namespace {

constexpr const char* kComponentFolder = "NetWork";
constexpr size_t kMostNameLength = 63;
constexpr uint32_t kTimingPeriodTicks = 180;

struct NetComponent {
    NetEntry* entry = nullptr;
    uint32_t context = 0;
    std::string name;
    int16_t kind = 0;
    win32::Module module = nullptr;
};

// An index given to callers is the place here plus one, so the order must not change while
// components are loaded.
std::vector<NetComponent> Components;

// While a package gives the transport, it is the only component.
const NetComponent& PackageComponent() {
    static const NetComponent component{
        .entry = PackageTransportEntry, .context = 0, .name = "package", .kind = kTcpIpKind};
    return component;
}

size_t ComponentCount() {
    return HasPackageTransport() ? 1 : Components.size();
}

NetTimings CurrentPeriod;
NetTimings LastPeriod;
uint32_t PeriodStart = 0;

// The place of each name is the number of its NetSelector, so both lists have to change together.
constexpr const char* kSelectorNames[kNamedNetSelectors] = {
    "c_Init",    "c_Idle",       "c_DeInit",       "c_Publish",    "c_unPublish",
    "c_Listen",  "c_SelectAddr", "c_FindAddr",     "c_Open",       "c_Close",
    "c_Read",    "c_Write",      "c_SetOption",    "c_GetOption",  "c_AltListen",
    "c_AltIdle", "c_AltClose",   "c_AltRead",      "c_AltWrite",   "somethingToRead",
    "endWrite",  "c_AltPublish", "c_AltUnpublish", "c_WriteBegin", "c_AltOpen",
};

const NetComponent* ComponentAt(int index) {
    // With a package only index 1 passes this test; 0 and everything beyond the count is no
    // component.
    if (index < 1 || static_cast<size_t>(index) > ComponentCount()) return nullptr;
    if (HasPackageTransport()) return &PackageComponent();
    return &Components[static_cast<size_t>(index) - 1];
}

bool IsComponentFile(std::string_view name) {
    const auto endsWith = [&](std::string_view ending) {
        return name.size() > ending.size() &&
               EqualNoCase(name.substr(name.size() - ending.size()), ending);
    };
    // The host's libraries end with .so; .dll is taken too, as a component's name may say.
    return endsWith(".so") || endsWith(".dll");
}

void LoadComponentFile(const std::string& path, std::string_view fileName) {
    const win32::Module module = win32::LoadLibraryA(path);
    if (module == nullptr) return;
    auto* entry = win32::GetProcAddress<NetEntry>(module, kNetEntryName);
    if (entry == nullptr) {
        win32::FreeLibrary(module);
        return;
    }
    // Init is answered in the same block: status 0 accepts, and anything else, even a positive
    // status, unloads the library again.
    NetParamBlock block{};
    block.selector = NetSelector::Init;
    entry(&block);
    if (block.status != 0) {
        win32::FreeLibrary(module);
        return;
    }
    NetComponent component{.entry = entry, .context = block.context, .module = module};
    if (block.option == kNamedComponentAnswer && block.name.Get() != nullptr) {
        const PStringView name = PStringView::At(block.name.Get());
        component.name = std::string(name.substr(0, kMostNameLength));
        component.kind = static_cast<int16_t>(block.optionValue & 0xffff);
    } else {
        component.name = std::string(fileName.substr(0, kMostNameLength));
        component.kind = static_cast<int16_t>(Components.size() + 1);
    }
    Components.push_back(std::move(component));
}

void CountTiming(NetSelector selector, std::chrono::steady_clock::time_point start) {
    if (!CollectTimings) return;
    const auto number = static_cast<int>(selector);
    if (number >= 0 && number < kNamedNetSelectors) {
        const auto elapsed = std::chrono::steady_clock::now() - start;
        CurrentPeriod.microseconds[static_cast<size_t>(number)] +=
            std::chrono::duration_cast<std::chrono::microseconds>(elapsed).count();
        ++CurrentPeriod.calls[static_cast<size_t>(number)];
    }
    const uint32_t now = toolbox::TickCount();
    const uint32_t since = now > PeriodStart ? now - PeriodStart : PeriodStart - now;
    // A period ends with the first counted call after more than 180 ticks, not on a timer.
    // PeriodStart is 0 at first, so the very first call closes a period that holds just itself.
    if (PeriodStart == 0 || since > kTimingPeriodTicks) {
        PeriodStart = now;
        LastPeriod = CurrentPeriod;
        CurrentPeriod = {};
    }
}

void CallEntry(NetParamBlock& block, const NetComponent& component) {
    block.context = component.context;
    if (CurrentProcessNumber == kMainLoop) {
        component.entry(&block);
    } else {
        NetEntry* const entry = component.entry;
        RunOnMainStack([&] { entry(&block); });
    }
}

// A transfer whose process is told to stop is given up: closing its connection makes the
// component forget the block before it leaves this stack. An operation that the component finished
// at once is not waited for: a turn of the main loop between a reply and the close of its
// connection would have the client, which has read the reply meanwhile, woken again for the close.
void AwaitCompletion(NetParamBlock& block, int index) {
    while (block.status > 0) {
        // Where the code cannot yield, the component gets its time from these idle calls, during
        // which it can write the status.
        if (CurrentProcessNumber == kMainLoop || NoProcessSwitch) {
            NetIdleAll();
            continue;
        }
        // The counter points into the caller's block, which is soon out of use, so it is cleared
        // as soon as the process runs again.
        SetProcessWaitCounter(&block.status);
        YieldToScheduler();
        SetProcessWaitCounter(nullptr);
        if (block.status > 0 && IsCurrentProcessStopping()) {
            CloseNetConnectionNow(block.connection, index);
            // After the close the component has forgotten the block and will not write to it, so a
            // status that is still positive is set here to end the loop.
            if (block.status > 0) block.status = kNetClosed;
        }
    }
}

NetParamBlock BlockFor(NetSelector selector) {
    NetParamBlock block{};
    block.selector = selector;
    return block;
}

bool IsTcpIp(int index) {
    const NetComponent* component = ComponentAt(index);
    return component != nullptr && component->kind == kTcpIpKind;
}

int16_t Status16(int32_t status) {
    return static_cast<int16_t>(status);
}

int16_t SendOption(int index, FourCharCode option, int32_t value) {
    NetParamBlock block = BlockFor(NetSelector::SetOption);
    // A component that does not know the option leaves this value, so the caller gets -444 instead
    // of a zero that reads as done.
    block.status = kUnknownNetOption;
    block.option = option;
    block.optionValue = value;
    NetDispatch(block, index);
    return Status16(block.status);
}

int16_t SendName(NetSelector selector, PStringView name, int index) {
    if (index <= 0 || !IsTcpIp(index)) return 0;
    // The view may be part of a longer string, so the copy supplies the length byte that the
    // component reads; one byte counts to 255 at most.
    PString255 copy(name.substr(0, 255));
    NetParamBlock block = BlockFor(selector);
    block.name = copy.Stored();
    NetDispatch(block, index);
    return Status16(block.status);
}

}  // namespace

bool LoadNetComponents() {
    // This forgets the components without DeInit and without freeing their libraries, so a second
    // load needs UnloadNetComponents first.
    Components.clear();
    const std::string folder = host::JoinPath(host::ProgramFolder(), kComponentFolder);
    ResultOr<std::vector<std::string>> names = host::Files().List(folder);
    if (!names.Ok()) return false;
    for (const std::string& name : names.value) {
        const std::string path = host::JoinPath(folder, name);
        if (host::IsFolder(path) || !IsComponentFile(name)) continue;
        LoadComponentFile(path, name);
    }
    return !Components.empty();
}

void UnloadNetComponents() {
    // A package's transport stands in for the components, not in the way of their ending.
    for (const NetComponent& component : Components) {
        // CallEntry is used directly, because NetDispatch would reach the package's component
        // while there is one.
        NetParamBlock block = BlockFor(NetSelector::DeInit);
        CallEntry(block, component);
    }
    // A second loop, so no library goes away before every component has had its DeInit. The entry
    // pointers are dead from here on, and the list is emptied at once.
    for (const NetComponent& component : Components) win32::FreeLibrary(component.module);
    Components.clear();
}

void NetDispatch(NetParamBlock& block, int index) {
    // The switch is read once: turned on during the call, it would otherwise measure from an empty
    // start time.
    const bool timed = CollectTimings;
    const auto start =
        timed ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point{};
    if (const NetComponent* component = ComponentAt(index)) {
        CallEntry(block, *component);
    } else {
        block.status = 0;
    }
    if (timed) CountTiming(block.selector, start);
}

int16_t NetComponentCount() {
    return static_cast<int16_t>(ComponentCount());
}

int16_t NetComponentKind(int index) {
    const NetComponent* component = ComponentAt(index);
    return component != nullptr ? component->kind : 0;
}

std::string NetComponentName(int index) {
    const NetComponent* component = ComponentAt(index);
    return component != nullptr ? component->name : std::string();
}

int16_t FindNetComponentOfKind(int16_t kind) {
    for (int16_t index = 1; index <= NetComponentCount(); ++index) {
        if (ComponentAt(index)->kind == kind) return index;
    }
    return 0;
}

int16_t FirstNetComponentKind() {
    return NetComponentKind(1);
}

int16_t PreferredNetComponentKind(int16_t kind) {
    return FindNetComponentOfKind(kind) != 0 ? kind : FirstNetComponentKind();
}

// These calls give each component a chance to finish operations whose blocks it still holds,
// including those of waiting processes.
void NetIdleAll() {
    for (int index = 1; index <= NetComponentCount(); ++index) {
        NetParamBlock block = BlockFor(NetSelector::Idle);
        NetDispatch(block, index);
    }
}

void NetAltIdleAll() {
    if (!IsWebServerRunning()) return;
    for (int index = 1; index <= NetComponentCount(); ++index) {
        NetParamBlock block = BlockFor(NetSelector::AltIdle);
        NetDispatch(block, index);
    }
}

int16_t NetAltListen(AltListenResult& result, int index) {
    result = {};
    if (!IsTcpIp(index)) return -1;
    NetParamBlock block = BlockFor(NetSelector::AltListen);
    NetDispatch(block, index);
    result.connection = block.connection;
    result.connectionWord = block.connectionWord;
    result.clientAddress = __builtin_bswap32(block.address);
    result.serverAddress = __builtin_bswap32(block.serverAddress);
    return Status16(block.status);
}

int16_t NetAltClose(int32_t connection, int index) {
    NetParamBlock block = BlockFor(NetSelector::AltClose);
    block.connection = connection;
    NetDispatch(block, index);
    // The block lives on this stack, so the function must not return while the component still
    // holds it.
    AwaitCompletion(block, index);
    return Status16(block.status);
}

int16_t NetAltRead(int32_t connection, uint8_t* buffer, int32_t& length, int index) {
    NetParamBlock block = BlockFor(NetSelector::AltRead);
    block.connection = connection;
    block.buffer = buffer;
    block.length = length;
    NetDispatch(block, index);
    AwaitCompletion(block, index);
    // The count is held to the room given: 5000 reported for a room of 4096 gives 4096, and a
    // failed read gives 0. The length passed in must not be negative, or the clamp has no valid
    // range.
    length = block.status == 0 ? std::clamp(block.length, 0, length) : 0;
    return Status16(block.status);
}

int16_t NetAltWrite(int32_t connection, const uint8_t* buffer, int32_t length, int index) {
    NetParamBlock block = BlockFor(NetSelector::AltWrite);
    block.connection = connection;
    // Reads and writes share one buffer field, hence the cast. Just the status comes back, not how
    // many bytes went out.
    block.buffer = const_cast<uint8_t*>(buffer);
    block.length = length;
    NetDispatch(block, index);
    AwaitCompletion(block, index);
    return Status16(block.status);
}

int16_t NetAltPublish(PStringView name, int index) {
    return SendName(NetSelector::AltPublish, name, index);
}

int16_t NetAltUnpublish(PStringView name, int index) {
    return SendName(NetSelector::AltUnpublish, name, index);
}

int16_t NetSetWebPort(uint16_t port) {
    const int16_t index = FindNetComponentOfKind(kTcpIpKind);
    if (index == 0) return -1;
    // Port 0 asks for 80, the usual port of HTTP.
    return SendOption(index, kPortOption, port == 0 ? 80 : port);
}

int16_t NetSetWebAddress(uint32_t value) {
    const int16_t index = FindNetComponentOfKind(kTcpIpKind);
    if (index == 0) return -1;
    return SendOption(index, kListenAddressOption, static_cast<int32_t>(value));
}

int16_t NetSetTimeout(int index, int32_t value) {
    return SendOption(index, kTimeoutOption, value);
}

bool NetCanEncrypt(int index) {
    NetParamBlock block = BlockFor(NetSelector::GetOption);
    // Zero would read as yes, so the preset keeps a component that ignores the option from
    // claiming encryption.
    block.status = kUnknownNetOption;
    block.option = kEncryptionOption;
    NetDispatch(block, index);
    return index > 0 && block.status == 0;
}

int32_t NetGetPicture(int index) {
    NetParamBlock block = BlockFor(NetSelector::GetOption);
    block.status = kUnknownNetOption;
    block.option = kPictureOption;
    NetDispatch(block, index);
    return index > 0 && block.status == 0 ? block.optionValue : 0;
}

const NetTimings& LastNetTimings() {
    return LastPeriod;
}

const char* NetSelectorName(int selector) {
    // The client/server selectors from 25 on, and negative numbers, give an empty name.
    return selector >= 0 && selector < kNamedNetSelectors ? kSelectorNames[selector] : "";
}

void CloseNetConnectionNow(int32_t connection, int index) {
    const NetComponent* component = ComponentAt(index);
    if (component == nullptr || connection == 0) return;
    NetParamBlock block = BlockFor(NetSelector::AltClose);
    block.connection = connection;
    // The entry is called directly, without CallEntry's move to the main stack, without timing and
    // without waiting, so the context has to be copied here.
    block.context = component->context;
    component->entry(&block);
}

}  // namespace kz
