/*
 * Answers each question by asking the C library, the environment or /proc at the moment of the
 * call, so a changed variable or working folder shows in the next answer. Only the lower-case
 * locale and the list of launched programs outlive a call. Folders named by the environment are
 * made absolute against the working folder.
 */
#include "platform/host/system_info.h"

#include <langinfo.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <vector>

#include "platform/host/file_system.h"

namespace kz::host {
namespace {

std::string EnvironmentVariable(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string AbsoluteFolder(const std::string& path) {
    // An absolute path replaces the starting folder. The empty last part leaves a closing slash
    // for parent_path to strip: in /home/u, work/../data becomes /home/u/data/ and then
    // /home/u/data.
    const auto folder = (std::filesystem::path(StartingFolder()) / path / "").lexically_normal();
    return folder.parent_path();
}

std::string ChosenHomeFolder() {
    if (std::string home = EnvironmentVariable("KZ_HOME"); !home.empty()) return home;
    if (const std::string config = EnvironmentVariable("XDG_CONFIG_HOME"); !config.empty()) {
        return JoinPath(config, "kz");
    }
    std::string user = EnvironmentVariable("HOME");
    // The account database is asked only when HOME is unset or empty; without an entry there, user
    // stays empty.
    if (const passwd* account = user.empty() ? getpwuid(getuid()) : nullptr) user = account->pw_dir;
    return JoinPath(user, ".config/kz");
}

}  // namespace

std::string HomeFolder() {
    const std::string folder = AbsoluteFolder(ChosenHomeFolder());
    // Whoever goes on to write there hears of a failure.
    DiscardResult(MakeFolders(folder),
                  "a folder that cannot be made fails the first file written in it");
    return folder;
}

std::string TemporaryFolder() {
    const std::string chosen = EnvironmentVariable("TMPDIR");
    return chosen.empty() ? "/tmp" : AbsoluteFolder(chosen);
}

std::string ProgramFile() {
    // Given an error code, read_symlink returns an empty path on failure instead of throwing.
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored);
}

std::string ProgramFolder() {
    return ParentFolder(ProgramFile());
}

// The layer keeps its own default folder and never changes the host's.
std::string StartingFolder() {
    char folder[PATH_MAX];
    return getcwd(folder, sizeof folder) != nullptr ? folder : "/";
}

std::string MachineName() {
    char name[HOST_NAME_MAX + 1] = {};
    // The last byte is held back and stays zero, so a name cut to fit still ends.
    gethostname(name, sizeof name - 1);
    return name;
}

std::string UserName() {
    const passwd* account = getpwuid(getuid());
    return account != nullptr ? account->pw_name : EnvironmentVariable("USER");
}

uint32_t ProgramId() {
    return static_cast<uint32_t>(getpid());
}

size_t PageSize() {
    return static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

uint64_t MachineMemoryBytes() {
    const auto pages = sysconf(_SC_PHYS_PAGES);
    const auto pageBytes = sysconf(_SC_PAGESIZE);
    // sysconf gives -1 for what it cannot tell. Widening comes before the product: 4194304 pages
    // of 4096 bytes make 17179869184.
    return pages > 0 && pageBytes > 0 ? static_cast<uint64_t>(pages) * pageBytes : 0;
}

LocaleFormats UserLocaleFormats() {
    const locale_t locale = newlocale(LC_NUMERIC_MASK | LC_TIME_MASK, "", nullptr);
    if (locale == nullptr) return {};
    // The texts are copied before freelocale, which ends the life of the storage they come from.
    LocaleFormats formats{.decimalPoint = nl_langinfo_l(RADIXCHAR, locale),
                          .thousandsSeparator = nl_langinfo_l(THOUSEP, locale),
                          .dateFormat = nl_langinfo_l(D_FMT, locale),
                          .timeFormat = nl_langinfo_l(T_FMT, locale)};
    freelocale(locale);
    return formats;
}

char32_t LowerCaseOf(char32_t character) {
    // Made on the first call and kept; without this locale the program's current one decides.
    static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    return unicode != nullptr ? towlower_l(character, unicode) : towlower(character);
}

bool OpenWithDesktop(const std::string& target) {
    static std::vector<pid_t> launchers;
    // waitpid gives 0 for a launcher still running, which stays listed. Collecting the others
    // keeps ended children from piling up as zombies.
    std::erase_if(launchers, [](pid_t id) { return waitpid(id, nullptr, WNOHANG) != 0; });

    const bool hasDesktop =
        !EnvironmentVariable("DISPLAY").empty() || !EnvironmentVariable("WAYLAND_DISPLAY").empty();
    // The launcher would read a leading dash as an option.
    if (!hasDesktop || target.empty() || target.starts_with('-')) return false;
    std::string program = "xdg-open";
    std::string argument = target;
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    pid_t id = 0;
    if (posix_spawnp(&id, program.c_str(), nullptr, nullptr, arguments, environ) != 0) return false;
    launchers.push_back(id);
    return true;
}

void WriteDiagnostic(std::string_view text) {
    std::string line(text);
    // Taken as unsigned, the bytes of UTF-8 sequences are 128 or more and pass unchanged; as
    // signed characters they would count as below a space.
    std::replace_if(
        line.begin(), line.end(), [](uint8_t byte) { return byte < ' '; }, ' ');
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace kz::host
