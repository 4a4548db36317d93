// The external users-and-passwords module. It is a shared library with the entry PassMain, which
// takes one 20-byte block and answers 0 for success. While it is active it decides who logs in and
// who belongs to which group; the structure only records which module it was made with.
#include <cstring>
#include <string>

#include "db/files/structure_file.h"
#include "db/files/structure_storage.h"
#include "editors/users/login.h"
#include "foundation/last_error.h"
#include "platform/host/file_system.h"
#include "platform/host/shared_library.h"
#include "platform/host/system_info.h"
#include "platform/ref32.h"

namespace kz {

// True only between a successful Open command and the next Unload. The other calls test it before
// they send anything.
bool PassModuleActive = false;

namespace {

constexpr char kModuleFileName[] = "PassCode.386";
constexpr char kModuleEntry[] = "PassMain";
// The registered module's identifier is stored as two bytes, high byte first.
constexpr size_t kRegisteredModuleSize = 2;

enum class ModuleCommand : int16_t {
    Open = 1,
    Close = 2,
    Login = 3,
    Membership = 4,
    Count = 5,
    Name = 6,
    Privileged = 7,
};

#pragma pack(push, 1)
// The layout is shared with the module and may not change: command at 0, subject at 2, two spare
// bytes at 6, identifier at 8, name at 12 and value at 16. Packing keeps the 4-byte count at
// offset 2, where alignment would otherwise move it. Both references take 4 bytes whatever the
// size of a pointer in the program.
struct PassModuleBlock {
    int16_t command;
    union {
        struct {
            int16_t user;
            int16_t group;
        } who;
        // Shares its bytes with `who`, so a block carries either a user and group or a count,
        // depending on the command.
        int32_t count;
    } subject;
    uint8_t unused[2];
    int32_t identifier;
    Ref32<uint8_t> name;
    Ref32<int16_t> value;
};
#pragma pack(pop)
static_assert(sizeof(PassModuleBlock) == 20);
static_assert(offsetof(PassModuleBlock, identifier) == 8);
static_assert(offsetof(PassModuleBlock, name) == 12 && offsetof(PassModuleBlock, value) == 16);

using PassMainEntry = int16_t (*)(PassModuleBlock* block);

host::SharedLibrary* ModuleLibrary = nullptr;
PassMainEntry ModuleEntry = nullptr;

// Clears the whole block, so that fields a command does not set reach the module as 0.
PassModuleBlock NewBlock(ModuleCommand command) {
    PassModuleBlock block;
    std::memset(&block, 0, sizeof block);
    block.command = static_cast<int16_t>(command);
    return block;
}

// Without an entry the answer is -1, which callers take as a refusal, as they do any answer but 0.
int16_t Send(PassModuleBlock& block) {
    return ModuleEntry != nullptr ? ModuleEntry(&block) : int16_t{-1};
}

// The program's folder first, then the structure's.
std::string FindModuleFile() {
    std::string beside = host::ProgramFolder() + "/" + kModuleFileName;
    if (host::Exists(beside)) return beside;
    const auto [code, path] = HostPathFromStructure(kModuleFileName);
    if (code == kNoError && host::Exists(path)) return path;
    return {};
}

// 0 stands for no registered module, and is also the answer when the resource cannot be read or is
// too short. The bytes 0x12 0x34 give 0x1234.
int16_t RegisteredModule() {
    const auto [code, bytes] = ReadOwnResource(StructureResourceFile, kPasswordModuleType, 0);
    if (code != kNoError || bytes.size() < kRegisteredModuleSize) return 0;
    return static_cast<int16_t>(bytes[0] << 8 | bytes[1]);
}

void RegisterModule(int32_t identifier) {
    const uint8_t stored[kRegisteredModuleSize] = {static_cast<uint8_t>(identifier >> 8),
                                                   static_cast<uint8_t>(identifier)};
    if (WriteOwnResource(StructureResourceFile, kPasswordModuleType, 0, stored) == kNoError) {
        DiscardResult(ResFileUpdateFile(StructureResourceFile),
                      "the update is tried again when the structure closes");
    }
}

// Can be called in any state, also when nothing is loaded. The entry is cleared along with the
// library, since it points into it.
void Unload() {
    if (ModuleLibrary != nullptr) host::UnloadSharedLibrary(ModuleLibrary);
    ModuleLibrary = nullptr;
    ModuleEntry = nullptr;
    PassModuleActive = false;
}

}  // namespace

// Loads the module and sends Open, and keeps it only if it answers 0 and fits the registered
// identifier. With 5 registered, a module that answers 7 is unloaded again and the result is
// kWrongPasswordModule, as it is when no module is found. With nothing registered, any module that
// opens is taken, and a missing one is no error.
ResultCode PasswordModule(ModuleRegistration registration) {
    Unload();
    const int16_t registered =
        registration == ModuleRegistration::Register ? RegisteredModule() : int16_t{0};
    ResultCode result = registered != 0 ? kWrongPasswordModule : kNoError;
    if (const std::string file = FindModuleFile(); !file.empty()) {
        ModuleLibrary = host::LoadSharedLibrary(file);
        if (ModuleLibrary != nullptr) {
            ModuleEntry =
                reinterpret_cast<PassMainEntry>(host::FindSymbol(ModuleLibrary, kModuleEntry));
        }
        PassModuleBlock block = NewBlock(ModuleCommand::Open);
        if (ModuleEntry != nullptr && Send(block) == 0) {
            // Only the low 16 bits count, as only two bytes are stored. Both sides of the
            // comparison are int16_t, so identifiers above 0x7FFF, negative on both sides, still
            // match.
            const auto identifier = static_cast<int16_t>(block.identifier);
            if (registered == 0 || identifier == registered) {
                PassModuleActive = true;
                result = kNoError;
                // The first module that a structure is used with becomes the one it needs from
                // then on.
                if (registered == 0 && registration == ModuleRegistration::Register)
                    RegisterModule(identifier);
            }
        }
        if (!PassModuleActive) Unload();
    }
    // The outcome is in the result alone; whatever the search and the resource calls left in
    // LastError is dropped.
    LastError = kNoError;
    return result;
}

void PassModuleClose() {
    if (!PassModuleActive) return Unload();
    PassModuleBlock block = NewBlock(ModuleCommand::Close);
    // Sent while the library is still loaded, since the command runs code in it. The answer does
    // not matter, as the module is unloaded either way.
    Send(block);
    Unload();
}

PString80 PassModuleGetUserName(int16_t index) {
    if (!PassModuleActive) return {};
    uint8_t name[256] = {};
    int16_t value = 0;
    PassModuleBlock block = NewBlock(ModuleCommand::Name);
    block.subject.who.user = index;
    // The module writes through these references into locals, so they hold only for the length of
    // this call.
    block.name = name;
    block.value = &value;
    if (Send(block) != 0) return {};
    return PString80(PStringView::At(name));
}

bool PassModuleGrantsEverything(int16_t user) {
    PassModuleBlock block = NewBlock(ModuleCommand::Privileged);
    block.subject.who.user = user;
    return PassModuleActive && Send(block) == 0;
}

bool PassModuleUserInGroup(int16_t user, int32_t group) {
    PassModuleBlock block = NewBlock(ModuleCommand::Membership);
    block.subject.who.user = user;
    block.subject.who.group = static_cast<int16_t>(group);
    // The block is sent only while the module is active; otherwise the answer is no.
    return PassModuleActive && Send(block) == 0;
}

int32_t PassModuleUserCount() {
    PassModuleBlock block = NewBlock(ModuleCommand::Count);
    if (!PassModuleActive || Send(block) != 0) return 0;
    return block.subject.count;
}

std::optional<int16_t> PassModuleLogin() {
    PassModuleBlock block = NewBlock(ModuleCommand::Login);
    if (!PassModuleActive || Send(block) != 0) return std::nullopt;
    return block.subject.who.user;
}

}  // namespace kz
