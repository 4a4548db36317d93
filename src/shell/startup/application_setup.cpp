#include "shell/startup/application_setup.h"

#include "db/files/close_database.h"
#include "db/files/structure_file.h"
#include "foundation/last_error.h"
#include "foundation/resources.h"
#include "foundation/text/characters.h"
#include "language/text/collation.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/files.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/resources.h"
#include "platform/toolbox/script.h"
#include "shell/event_log.h"
#include "shell/interface_fonts.h"
#include "shell/memory/grow_zone.h"
#include "shell/preferences.h"
#include "shell/resources/companion_files.h"
#include "shell/resources/semaphores.h"
#include "shell/shell_services.h"
#include "shell/shims/printing.h"
#include "shell/startup/main_routine.h"
#include "shell/startup/menu_bars.h"
#include "shell/window_titles.h"
#include "ui/toolkit/hier/item_icons.h"
#include "ui/toolkit/kit/item_registry.h"
#include "ui/toolkit/services/small_services.h"

namespace kz {
namespace {

constexpr int16_t kFileNames = 2;
constexpr int kPreferenceFileName = 1;
constexpr int kSecondResourceFileName = 2;
constexpr ResourceId kScriptSettings = 128;
constexpr std::string_view kEventMessageLibrary = "DOVIZ.DLL";

// Once it is open it stands for the program's resources, in front of the program's own file.
void OpenSecondResourceFile() {
    const PString255 name = GetIndStringCached(kFileNames, kSecondResourceFileName);
    if (name.View().empty()) return;
    ResourceFileRef opened =
        toolbox::OpenResourceFileWithPermission(name, PreferenceFile.folder, FilePermission::Read);
    if (opened == kNoResourceFile)
        opened =
            toolbox::OpenResourceFileWithPermission(name, kDefaultVolume, FilePermission::Read);
    if (opened != kNoResourceFile) ApplicationResourceFile = opened;
}

}  // namespace

int16_t MainResourceFile() {
    return ApplicationResourceFile;
}

void InstallStartupHooks() {
    InstallTrackControlThrottle();
}

void ReadScriptSettings() {
    TwoByteScript = toolbox::GetScriptVariable(ScriptVariable::ScriptCount) > 1 &&
                    toolbox::GetScriptVariable(ScriptVariable::SystemScript) != kRomanScript;
    if (const Handle setting = toolbox::GetResource("Scrp"_code, kScriptSettings);
        setting != nullptr && HandleBytes(setting).size() == 1) {
        TwoByteScript = HandleBytes(setting)[0] != 0;
    }
    if (!TwoByteScript) TwoByteTables = false;
}

void InitPreferencesAndFolders() {
    PreferenceFile.name = GetIndStringCached(kFileNames, kPreferenceFileName);
    const auto [code, folder] = WorkingDirectoryOf(host::HomeFolder());
    PreferenceFile.folder = code == kNoError ? folder : kDefaultVolume;
    if (PreferenceFile.name.View().empty()) return OpenSecondResourceFile();

    const std::string usual = DefaultFolder();
    if (SetDefaultFolder(host::HomeFolder()) == kNoError) {
        CreateRsrResourceFile(PreferenceFile.name);
        DiscardResult(SetDefaultFolder(usual), "the folder was the default a moment ago");
    }
    OpenSecondResourceFile();
}

void InitApplication() {
    BuildEnvironmentMenuBars();
    ReadScriptSettings();
    InterfaceFonts = NormaliseFontSettings(FontSettingsFromIntk(HandleBytes(IntkSettings)),
                                           FontSizeUnit::Points);
    if (TwoByteScript) toolbox::SetKeyboardScript(toolbox::FontToScript(InterfaceFonts.mainFont));
    InitSemaphores();
    toolbox::SetGrowZone(EngineGrowZone);
    StructureOpen = false;
    PrintRecord = toolbox::NewHandleClear(kPrintRecordSize);
    if (PrintRecord != nullptr) toolbox::SynchronizePrintRecord(PrintRecord);
    InitKitRegistries();
    // List rows, triangles and tools take their icons from it; without it they have no size and
    // draw nothing.
    static_cast<void>(GetItemIconCache());
    // Again, now that the second resource file may stand in front of the program's own.
    ReadQueryWildcard();
    StartEventLog(GetIndStringCached(kWindowTitlesListId, kApplicationNameItem),
                  kEventMessageLibrary);
    LastError = kNoError;
}

// Every sync of a volume syncs every file that the program has open or has written, so the
// volumes of the log and the data segments need no flush of their own.
void FlushAllVolumes() {
    LastError = toolbox::FlushVolume(kDefaultVolume);
    if (StructureOpen) LastError = toolbox::FlushVolume(StructureFolder);
}

}  // namespace kz
