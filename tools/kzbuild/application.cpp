/*
 * Turns a source folder, with application.yaml at its root, into one resource file that holds a
 * whole structure, and copies the web folder beside it when the settings name one.
 * BuildApplication runs the readers in a fixed order, because later ones look up what earlier ones
 * found: groups before settings, method names before menus, menu bars before forms. Part of the
 * result is passed on as values; the rest waits in global tables, such as ProjectMethodTable, Web
 * and PreferenceNumbers, until WriteStructure encodes it. A mistake in the sources ends the build
 * through Stop or Fail, and the code after such a call relies on its not returning.
 */
#include "kzbuild/application.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>

#include "db/files/form_list.h"
#include "db/files/log/log_file.h"
#include "db/files/menu_bars.h"
#include "db/files/stored_choice_list.h"
#include "db/files/structure.h"
#include "db/files/structure_file.h"
#include "db/files/structure_format.h"
#include "db/files/structure_storage.h"
#include "db/files/user_records.h"
#include "editors/pictures/picture_library_store.h"
#include "forms/runtime/drawing/offscreen_nest.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/form_source.h"
#include "kzbuild/method_check.h"
#include "kzbuild/package_routines.h"
#include "kzbuild/page_setup.h"
#include "kzbuild/tool_io.h"
#include "language/code/tokenizer.h"
#include "language/code/vocabulary.h"
#include "language/runtime/methods.h"
#include "language/text/collation.h"
#include "platform/host/file_system.h"
#include "platform/host/system_info.h"
#include "platform/toolbox/character_sets.h"
#include "platform/toolbox/paths.h"
#include "platform/toolbox/printing.h"
#include "platform/toolbox/resources.h"
#include "shell/menus/help_menu.h"
#include "shell/menus/help_messages.h"
#include "shell/resources/res_file.h"

namespace kz::build {
namespace {

namespace fs = std::filesystem;

constexpr FourCharCode kCreator = "KZ06"_code;
constexpr FourCharCode kFormType = "FOKZ"_code;
constexpr FourCharCode kConstantListType = "KZK#"_code;
constexpr const char* kSourceName = "application.yaml";

// The database methods' files in the folder "database".
constexpr struct {
    // Without folder or extension: CompileMethods makes "web connection" into "database/web
    // connection.txt".
    const char* file;
    DatabaseMethod method;
} kDatabaseMethods[] = {{"startup", DatabaseMethod::Startup},
                        {"exit", DatabaseMethod::Exit},
                        {"web connection", DatabaseMethod::WebConnection},
                        {"web authentication", DatabaseMethod::WebAuthentication}};

// One method ready to be written. The id is both the number of its resource and the number by
// which tables, forms and the database method table refer to it, so it must be unique among all
// the methods.
struct CompiledMethod {
    int16_t codeId;
    CodeList code;
};

// Drops the folder and the last extension only, so "methods/Do.it.txt" gives "Do.it".
std::string Stem(const std::string& path) {
    return fs::path(path).stem().string();
}

// Project methods are named after their files in "methods", and numbered in name order.
std::vector<std::string> ReadProjectMethods(const std::string& folder, const Node* settings,
                                            const NamedGroups& groups) {
    // Stays empty when there is no "methods" folder: an application without project methods is
    // allowed.
    std::vector<std::string> paths;
    if (fs::is_directory(folder)) paths = FindSourceFiles(folder, ".txt");
    for (const std::string& path : paths) {
        const std::optional<std::string> name = Utf8ToMacRomanExactly(Stem(path));
        // The length is counted after the conversion, at one byte a character: "Café" counts as 4
        // although its UTF-8 form takes 5 bytes. The empty optional has to be tested before the
        // name is looked at.
        if (!name || name->empty() || name->size() > 31) {
            Stop(path, "a method's name has 1 to 31 characters of Mac Roman");
        }
        ProjectMethod& method = ProjectMethodTable.emplace_back();
        method.name = *name;
        // The size is taken after the method was added, so the first file gets 1, the second 2.
        // CompileMethods numbers the same list again by its position, and the two counts must stay
        // in step.
        method.codeId = static_cast<int16_t>(ProjectMethodTable.size());
    }
    if (!settings) return paths;
    for (const Member& member : settings->Members()) {
        const int number = FindMethodByName(member.key.Text());
        // The settings can only add to a method that has a file; a key that matches none stops the
        // build instead of declaring a method without code.
        if (number == 0) {
            member.key.Fail(NoSuchName("method file", member.key.Source(), MethodNames()));
        }
        // Numbers start at 1 and the vector at 0. The check above has ruled out 0, which would
        // otherwise wrap round to a huge index.
        ProjectMethod& method = ProjectMethodTable[static_cast<size_t>(number - 1)];
        member.value.Keys("method");
        method.hidden = member.value.Get("hidden", false);
        method.accessGroup = groups.Find(member.value.Find("group"));
    }
    // The paths are in the order of the table's entries, so paths[0] is the source of method 1.
    // CompileMethods depends on this.
    return paths;
}

}  // namespace

// The names in UTF-8, as the sources write them, for messages that list what could have been
// meant. The table itself keeps them in Mac Roman.
std::vector<std::string> MethodNames() {
    std::vector<std::string> names;
    for (const ProjectMethod& method : ProjectMethodTable) {
        names.push_back(MacRomanToUtf8(method.name.ToString()));
    }
    return names;
}

namespace {

// The user let in without a dialog, when their password is empty; 0 for none.
int32_t DefaultUser = 0;
constexpr FourCharCode kDefaultUserPreference = "dusr"_code;
constexpr ResourceId kStructurePreferenceId = -1;

// Users are read before the methods are known, so their start-up methods are looked up here.
void RefuseUnknownStartupMethods(const Node* users) {
    if (!users) return;
    for (const Node& user : users->Items()) {
        const Node* method = user.Find("startup method");
        if (method && FindMethodByName(method->Text()) == 0) {
            method->Fail(NoSuchName("method file", method->Source(), MethodNames()));
        }
    }
}

// Looks a user up by name and gives 0 when the setting is left out, while a name that matches
// nobody fails. The users must have been read before, which is why BuildApplication reads them
// ahead of the settings. The web context user is found in the same way.
int32_t ReadDefaultUser(const Node* name) {
    if (!name) return 0;
    const int16_t user = FindUserNumber(name->Text());
    if (user == 0) name->Fail(NoSuchName("user", name->Source(), UserNames()));
    return user;
}

// Settings of the web server that the engine keeps as numbers among the structure's preferences:
// yes/no as 1 or 0, or a number from `lowest` to `highest`.
struct NumberSetting {
    std::string_view key;
    FourCharCode type;
    ResourceId id;
    // An entry that leaves out both bounds has the range 0 to 1, and that range is what marks it
    // as yes/no for ReadWebNumbers.
    int32_t lowest = 0;
    int32_t highest = 1;
};
// For a second number under a type that is already used with the first id: "wpas" and "wprs" each
// hold two settings, told apart by -1 and -2. Two entries with the same type and id would be
// written as the same resource.
constexpr ResourceId kSecondStructurePreferenceId = -2;
constexpr NumberSetting kWebNumberSettings[] = {
    {"web page cache bytes", "wpgc"_code, kStructurePreferenceId, 0, INT32_MAX},
    {"web comment tags", "wvar"_code, kStructurePreferenceId},
    {"web base element", "cook"_code, kStructurePreferenceId},
    {"web checks passwords", "wpas"_code, kStructurePreferenceId},
    {"web asks for passwords", "wpas"_code, kSecondStructurePreferenceId},
    {"web entry checks", "wjsc"_code, kStructurePreferenceId},
    {"web without contexts", "wcgi"_code, kStructurePreferenceId},
    {"web log", "wlog"_code, kStructurePreferenceId},
    {"web pool size", "wprs"_code, kStructurePreferenceId, 0, 32767},
    {"web most idle processes", "wprs"_code, kSecondStructurePreferenceId, 0, 32767},
    {"web character set", "cset"_code, kStructurePreferenceId, 0, 254},
    {"web extended characters", "xchr"_code, kStructurePreferenceId},
};
constexpr FourCharCode kWebHomePagePreference = "hmpg"_code;
// The group whose users quit as usual; anyone else's quit stops every process.
constexpr FourCharCode kQuitGroupPreference = "umod"_code;
// How forms are drawn off the screen before they are shown, as the form runtime's modes say.
constexpr FourCharCode kOffscreenPreference = "offs"_code;
constexpr FourCharCode kWebContextUserPreference = "wgen"_code;

// A preference on its way from ReadSettings to WriteStructure, which writes the value as a
// resource of this type and id.
struct StoredNumber {
    FourCharCode type;
    ResourceId id;
    int32_t value;
};

// The server reads whole maps of the browser's bytes only for the set without a name and for those
// above the ones it knows; each set has a pair of its own.
constexpr FourCharCode kWebMapPreference = "Webf"_code;
constexpr int32_t kUnnamedCharacterSet = 4;
constexpr int32_t kLastKnownCharacterSet = 11;
constexpr int kMapSize = 256;
struct WebMap {
    std::string_view key;
    int idBase;  // The map of set n has the id -(2n + idBase).
};
// Set 4 has its maps at -(8 + 8) = -16 and -(8 + 9) = -17, set 12 at -32 and -33. The bases differ
// by one and the sets by two, so no two maps meet on one id.
constexpr WebMap kWebMaps[] = {{"web map from browser", 8}, {"web map to browser", 9}};

// Where the web server listens, when the settings name an address, and the folder of the
// application that it serves, which is copied beside the structure under the same name.
struct WebPlace {
    std::optional<std::array<uint8_t, 4>> address;
    std::string folder;
    // How long a browser's context waits for its next request, in ticks; 0 for the default.
    int32_t contextTicks = 0;
    std::string homePage;
    // The 'Webf' maps, each of kMapSize bytes, by id.
    std::vector<std::pair<ResourceId, ByteVector>> maps;
};
// Filled by ReadSettings and read by WriteStructure and CopyWebFolder. Empty or zero members mean
// that the setting was not given and that nothing is written for it.
WebPlace Web;
// The numbers of the settings given that the engine reads as preferences of the structure.
std::vector<StoredNumber> PreferenceNumbers;
// The engine's heap, which holds the data file's cache, in bytes; 0 leaves it to the engine.
int32_t HeapBytes = 0;
constexpr FourCharCode kMemoryPreference = "mem!"_code;
constexpr ResourceId kHeapSizePreferenceId = -2;
constexpr FourCharCode kWebAddressPreference = "webl"_code;
constexpr FourCharCode kWebFolderPreference = "path"_code;
constexpr FourCharCode kWebContextTimeoutPreference = "tim!"_code;
constexpr int32_t kTicksPerSecond = 60;

std::array<uint8_t, 4> ReadWebAddress(const Node& source) {
    std::array<uint8_t, 4> address{};
    std::string_view text = source.Source();
    for (size_t part = 0; part < address.size(); ++part) {
        // Without a further dot, find gives npos, which the minimum turns into the end of the
        // text.
        const size_t end = std::min(text.find('.'), text.size());
        const std::string_view digits = text.substr(0, end);
        int value = 0;
        const auto [rest, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // The last number must reach the end of the text and the others must be followed by a dot.
        // So "1.2.3" fails at its third number, and "1.2.3.4.5" at its fourth, where ".5" is left
        // over.
        const bool last = part + 1 == address.size();
        if (digits.empty() || error != std::errc() || rest != digits.data() + digits.size() ||
            value > 255 || (last ? end != text.size() : end == text.size())) {
            source.Fail("expected an address of four numbers, such as 127.0.0.1");
        }
        address[part] = static_cast<uint8_t>(value);
        // After the last number there is no dot to skip, and end + 1 would lie beyond the text,
        // which remove_prefix does not allow.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return address;
}

// The name is joined to the source folder and to the structure's folder, so it has to be a single
// name: a separator, a colon or ".." would lead out of both. The limit of 31 also keeps its length
// within the one byte that WriteStructure puts before it.
std::string ReadWebFolder(const Node& source, const std::string& sourceFolder) {
    const std::string name = source.Text(31);
    if (name.empty() || name == "." || name == ".." ||
        name.find_first_of("/\\:") != std::string::npos) {
        source.Fail("a folder of the application, named without a path");
    }
    if (!fs::is_directory(fs::path(sourceFolder) / name))
        source.Fail("the application has no such folder");
    return name;
}

void ReadWebNumbers(const Node& source) {
    for (const NumberSetting& setting : kWebNumberSettings) {
        const Node* value = source.Find(setting.key);
        // A setting that is left out records nothing, so the structure gets no preference for it,
        // which differs from one that holds 0.
        if (value == nullptr) continue;
        // Decides from the range alone. A number that may only be 0 or 1 could not be added to the
        // table as a number: it would be read as yes or no.
        const bool yesNo = setting.lowest == 0 && setting.highest == 1;
        const int32_t number =
            yesNo ? int32_t{value->Bool()}
                  : static_cast<int32_t>(value->Integer(setting.lowest, setting.highest));
        PreferenceNumbers.push_back({setting.type, setting.id, number});
    }
    if (const Node* user = source.Find("web context user")) {
        PreferenceNumbers.push_back(
            {kWebContextUserPreference, kStructurePreferenceId, ReadDefaultUser(user)});
    }
    // At most 255 characters, because the page's name is stored behind a length of one byte.
    if (const Node* page = source.Find("web home page")) Web.homePage = page->Text(255);
}

// A map lists the bytes that change; the others stay themselves.
ByteVector ReadWebMap(const Node& source) {
    ByteVector map(kMapSize);
    // Needed beside the map, which cannot show whether a byte was given: one mapped to itself,
    // such as 65 to 65, looks just like one that was left alone.
    std::vector<bool> given(kMapSize);
    // Starts with every byte standing for itself. A source that lists only 128: 65 then changes
    // entry 128 and leaves the other 255 as they are.
    for (int byte = 0; byte < kMapSize; ++byte)
        map[static_cast<size_t>(byte)] = static_cast<uint8_t>(byte);
    for (const Member& member : source.Members()) {
        const auto from = static_cast<size_t>(member.key.Integer(0, kMapSize - 1));
        if (given[from]) member.key.Fail("this byte is mapped already; give each byte once");
        given[from] = true;
        map[from] = static_cast<uint8_t>(member.value.Integer(0, kMapSize - 1));
    }
    return map;
}

// Refuses a map that the server would not read. Without a character set the number counts as 0, so
// a map given alone fails as well; with set 4, or with 12 and above, it is kept under the id made
// from the set.
void ReadWebMaps(const Node& source) {
    const Node* setNode = source.Find("web character set");
    // ReadWebNumbers reads the same key to store it as a preference, so the range here has to
    // match the one in kWebNumberSettings.
    const int32_t set = setNode ? static_cast<int32_t>(setNode->Integer(0, 254)) : 0;
    for (const WebMap& kind : kWebMaps) {
        const Node* map = source.Find(kind.key);
        if (map == nullptr) continue;
        if (set != kUnnamedCharacterSet && set <= kLastKnownCharacterSet) {
            map->Fail(
                "the server reads maps only for web character set 4 or one above 11, and "
                "this one is " +
                std::to_string(set) + "; write the set or leave the map out");
        }
        const auto id = static_cast<ResourceId>(-(2 * set + kind.idBase));
        Web.maps.emplace_back(id, ReadWebMap(*map));
    }
}

// Reads the "settings" section into the globals that WriteStructure takes up later. Names of users
// and groups are looked up at once, so both must be known by now.
void ReadSettings(const Node* source, const NamedGroups& groups, const std::string& sourceFolder) {
    // Everything is reset before the section is looked at, so that an application without settings
    // gets the defaults and not what an earlier build in the same process left behind.
    StructureHeader = {};
    StructureSettings = {};
    DefaultUser = 0;
    Web = {};
    PreferenceNumbers.clear();
    HeapBytes = 0;
    if (!source) return;
    source->Keys("settings");
    // Shifting by 20 turns megabytes into bytes. The highest value, 1024, becomes 1073741824,
    // which an int32_t still holds; 2048 would not fit.
    if (const Node* cache = source->Find("cache megabytes"))
        HeapBytes = static_cast<int32_t>(cache->Integer(1, 1024)) << 20;
    DefaultUser = ReadDefaultUser(source->Find("default user"));
    if (const Node* address = source->Find("web address")) Web.address = ReadWebAddress(*address);
    if (const Node* folder = source->Find("web folder"))
        Web.folder = ReadWebFolder(*folder, sourceFolder);
    // The unit changes here from seconds to ticks: 600 seconds become 36000. The longest time,
    // 86400 seconds, gives 5184000 and is far from overflowing.
    if (const Node* seconds = source->Find("web session seconds"))
        Web.contextTicks = static_cast<int32_t>(seconds->Integer(1, 86400)) * kTicksPerSecond;
    ReadWebNumbers(*source);
    ReadWebMaps(*source);
    StructureHeaderRecord& header = StructureHeader;
    header.automaticTransactions = source->Get("automatic transactions", false);
    header.transactionPerEntry = source->Get("transaction per entry", false);
    // The value the header has after its reset serves as the default, so leaving the key out
    // changes nothing. The port below works alike.
    header.flushPeriodMinutes = source->Get<int16_t>("flush minutes", header.flushPeriodMinutes);
    header.webServerPort = source->Get<uint16_t>("web server port", header.webServerPort);
    header.startWebServer = source->Get("start web server", false);
    header.typedNameLogin = source->Get("typed name login", false);
    header.sortedUserList = source->Get("sorted user list", false);
    header.designAccessGroup = groups.Find(source->Find("design group"));
    if (const Node* group = source->Find("quit group")) {
        PreferenceNumbers.push_back(
            {kQuitGroupPreference, kStructurePreferenceId, groups.Find(group)});
    }
    // "off" is recorded like the other modes, so writing it out is not the same as leaving the key
    // out, which stores no preference at all.
    if (const Node* mode = source->Find("offscreen drawing")) {
        PreferenceNumbers.push_back({kOffscreenPreference, kStructurePreferenceId,
                                     mode->Choice<int32_t>({{"off", kOffscreenOff},
                                                            {"screen", kOffscreenScreenWorld},
                                                            {"kept", kOffscreenKeptWorld},
                                                            {"each time", kOffscreenPerNest}})});
    }
    StructureSettings.exclusiveTransactions = source->Get("exclusive transactions", false);
    StructureSettings.sharedSemaphores = source->Get("shared semaphores", false);
    StructureSettings.windowPerForm = source->Get("window per form", false);
    StructureSettings.designerOnlyDesignAccess = source->Get("designer-only design access", false);
    if (const Node* marks = source->Find("drop highlight")) {
        // The marks are bits that add up: "frame" and "fill" together give 1 | 2 = 3.
        for (const Node& mark : marks->OneOrMore()) {
            header.dropHighlightStyle |= mark.Choice<uint8_t>({{"frame", 1}, {"fill", 2}});
        }
    }
}

// Combines the styles into flag bits; no style gives 0. Naming one style twice changes nothing, as
// its bit is already set.
uint16_t ReadMenuStyle(const Node* styles) {
    uint16_t bits = 0;
    if (!styles) return bits;
    for (const Node& style : styles->OneOrMore()) {
        bits |= style.Choice<uint16_t>({{"bold", kMenuItemBold},
                                        {"italic", kMenuItemItalic},
                                        {"underline", kMenuItemUnderline},
                                        {"outline", kMenuItemOutline},
                                        {"shadow", kMenuItemShadow}});
    }
    return bits;
}

// An item is either the bare text "-", which is a separator line, or a mapping with a text and
// what it runs. Methods are looked up by name here, so ReadProjectMethods must have run; an item
// without a method keeps the definition's default.
MenuItemDefinition ReadMenuItem(const Node& source, const NamedGroups& groups) {
    MenuItemDefinition item;
    const Node& text = source.IsMapping() ? source["text"] : source;
    item.text = text.Text(63);
    if (item.text == "-") {
        // Assigned, not added, so the separator loses the flags that a new item starts with. Its
        // other keys are not looked at.
        item.flags = kMenuItemSeparator;
        return item;
    }
    // The bare text of an ordinary item has nowhere to say which method it runs, so it is refused.
    if (!source.IsMapping()) text.Fail("an item that is not a line says what it runs");
    source.Keys("menu item");
    // Here a flag is taken away, while the settings below add theirs: an item is enabled unless
    // the source says otherwise.
    if (!source.Get("enabled", true)) item.flags &= static_cast<uint16_t>(~kMenuItemEnabled);
    if (source.Get("checked", false)) item.flags |= kMenuItemChecked;
    item.flags |= ReadMenuStyle(source.Find("style"));
    if (const Node* key = source.Find("key")) {
        // The size counts bytes of the converted text, one for each character, so the single byte
        // taken below is the whole character.
        if (key->Text().size() != 1) key->Fail("expected one character");
        item.key = static_cast<uint8_t>(key->Text().front());
        item.flags |= kMenuItemHasKey;
    }
    if (const Node* mark = source.Find("mark")) {
        if (mark->Text().size() != 1) mark->Fail("expected one character");
        item.mark = static_cast<uint8_t>(mark->Text().front());
    }
    item.icon = source.Get<int16_t>("icon", 0);
    item.accessGroup = groups.Find(source.Find("group"));
    item.startsProcess = source.Get("new process", false);
    if (const Node* method = source.Find("method")) {
        item.method = FindMethodByName(method->Text());
        if (item.method == 0) {
            method->Fail(NoSuchName("method file", method->Source(), MethodNames()));
        }
    }
    return item;
}

// Bars refer to menus by number, which is the position in `menus` plus 1, and WriteStructure uses
// the same numbers as resource ids. Menus may therefore be added at the end but not removed or put
// in another order.
struct CompiledMenus {
    std::vector<MenuBarDefinition> bars;
    std::vector<MenuDefinition> menus;
};

// A bar shares a menu of an earlier bar by naming its title: both then show one menu, whose
// changes while the program runs show in both.
// `earlier` is the number of menus that the earlier bars wrote.
int16_t SharedMenu(const Node& title, const CompiledMenus& compiled, size_t earlier) {
    const std::string text = title.Text(15);
    int16_t found = 0;
    std::vector<std::string> titles;
    // Stops at `earlier` so that menus already written for the present bar are not candidates. The
    // search goes on after a match, to notice a second menu with the same title, which would leave
    // the choice open.
    for (size_t m = 0; m < earlier; ++m) {
        const PString<15>& other = compiled.menus[m].title;
        titles.push_back(MacRomanToUtf8(other.ToString()));
        if (other.View() != text) continue;
        if (found != 0) {
            title.Fail("two menus before this bar are titled " + title.Source() +
                       "; give the one to share a title of its own");
        }
        found = static_cast<int16_t>(m + 1);
    }
    // With no titles to choose from, the message explains how to write a menu instead of offering
    // an empty list of names.
    if (found == 0 && titles.empty()) {
        title.Fail("no earlier bar has a menu to share; write the menu with its title and items");
    }
    if (found == 0) {
        title.Fail(NoSuchName("menu of an earlier bar", title.Source(), titles) +
                   "; a bar shares a menu written before it by the menu's title");
    }
    return found;
}

// The reason for a menu bar number beyond the `bars` that the application has.
std::string MenuBarsThereAre(size_t bars) {
    if (bars == 0) return "the application has no menu bars";
    return "the menu bars are numbered 1 to " + std::to_string(bars);
}

// Once every method is checked: the menu bars that they name by number.
void RefuseUnknownMenuBars(size_t bars) {
    for (const MenuBarNamedInMethod& named : MenuBarsNamedInMethods()) {
        // The first test catches 0, which the comparison with the number of bars would let
        // through.
        if (named.number < 1 || static_cast<size_t>(named.number) > bars) {
            Stop(named.place, MenuBarsThereAre(bars));
        }
    }
}

CompiledMenus ReadMenuBars(const Node* source, const NamedGroups& groups) {
    CompiledMenus compiled;
    if (!source) return compiled;
    for (const Node& bar : source->Items()) {
        MenuBarDefinition& definition = compiled.bars.emplace_back();
        // Bars are numbered from 1 in the order of the source, the numbering that forms and
        // methods use when they name a bar.
        definition.resourceId = static_cast<int16_t>(compiled.bars.size());
        // Taken before this bar's menus are read, since `compiled.menus` grows in the loop below.
        // It is the limit up to which SharedMenu searches.
        const size_t earlierMenus = compiled.menus.size();
        for (const Node& menu : bar.Items()) {
            // A bare text names a menu to share; a mapping writes a new one.
            if (menu.IsScalar()) {
                const int16_t shared = SharedMenu(menu, compiled, earlierMenus);
                // Two texts of one bar may lead to the same menu, which a bar can show once only.
                if (std::ranges::find(definition.menuIds, shared) != definition.menuIds.end()) {
                    menu.Fail("this bar shows the menu " + menu.Source() + " already");
                }
                definition.menuIds.push_back(shared);
                continue;
            }
            MenuDefinition& read = compiled.menus.emplace_back();
            read.title = menu.Keys("menu")["title"].Text(15);
            for (const Node& item : menu["items"].Items()) {
                read.items.push_back(ReadMenuItem(item, groups));
            }
            // The menu just added is the last, so the size is its number, and numbers run on from
            // bar to bar.
            definition.menuIds.push_back(static_cast<int16_t>(compiled.menus.size()));
        }
    }
    return compiled;
}

// A trigger is found by its table's name as written, so a file that names no table would never
// run: it stops the build rather than being left out unseen.
void RefuseStrayTriggers(const std::string& folder) {
    if (!fs::is_directory(folder)) return;
    const std::vector<std::string> tables = TableNames();
    for (const std::string& path : FindSourceFiles(folder, ".txt")) {
        const std::string table = fs::path(path).stem().string();
        // Compares the spelling exactly. On a file system that ignores case, "customers.txt" would
        // be found for a table "Customers" when the triggers are compiled, but it is refused here
        // first.
        if (std::find(tables.begin(), tables.end(), table) != tables.end()) continue;
        Stop(path + ":1:1", NoSuchName("table", table, tables) +
                                "; a trigger's file is named as its table, as triggers/TABLE.txt");
    }
}

// Trigger and database methods take the ids after the project methods'.
std::vector<CompiledMethod> CompileMethods(const std::string& folder,
                                           const std::vector<std::string>& projectFiles) {
    std::vector<CompiledMethod> methods;
    for (size_t m = 0; m < projectFiles.size(); ++m) {
        // Project methods belong to no table, hence the null pointer. The id repeats the codeId
        // that ReadProjectMethods gave to the same file.
        methods.push_back(
            {static_cast<int16_t>(m + 1), TokenizeMethodFile(projectFiles[m], nullptr)});
    }
    // With three project methods, a start-up method and one trigger, the project methods have 1 to
    // 3, the start-up method 4 and the trigger 5. Missing files use up no number.
    auto nextId = static_cast<int16_t>(projectFiles.size() + 1);
    // -1 stands for a database method without a file, and also clears the ids of an earlier build.
    DatabaseMethodTable.fill(-1);
    for (const auto& [file, method] : kDatabaseMethods) {
        const std::string path = folder + "/database/" + file + ".txt";
        if (!fs::exists(path)) continue;
        // The values of DatabaseMethod count from 1, the table from 0.
        DatabaseMethodTable[static_cast<size_t>(method) - 1] = nextId;
        methods.push_back({nextId++, TokenizeMethodFile(path, nullptr)});
    }
    RefuseStrayTriggers(folder + "/triggers");
    for (TableNumber t = 1; t <= TableCount(); ++t) {
        const std::string path = folder + "/triggers/" + MacRomanToUtf8(TableName(t)) + ".txt";
        if (!fs::exists(path)) continue;
        // Ties the trigger to its table. The id has to be stored before nextId moves on in the
        // next line.
        TableFields(t).codeResourceId = nextId;
        methods.push_back({nextId++, TokenizeMethodFile(path, &TableFields(t))});
    }
    return methods;
}

struct CompiledForms {
    std::vector<std::pair<int16_t, ByteVector>> resources;  // by 'FOKZ' number
    std::map<int16_t, std::string> helpMessages;  // the texts of help messages and tips, by number
};

// The number of the form that `name` gives among the forms of `fields`; 0 when no name is given.
int FindFormNumber(const FieldArray& fields, const Node* name) {
    if (!name) return 0;
    const TableFormList& list = *fields.formList;
    for (size_t f = 0; f < list.forms.size(); ++f) {
        if (list.forms[f].name == name->Text()) return static_cast<int>(f + 1);
    }
    if (list.forms.empty()) name->Fail("the table has no forms; list them under 'forms'");
    std::vector<std::string> names;
    for (const FormListEntry& form : list.forms) {
        names.push_back(MacRomanToUtf8(form.name.ToString()));
    }
    name->Fail(NoSuchName(fields.parent ? "form of the subtable" : "form of the table",
                          name->Source(), names));
}

// The forms of tables and of subtables, numbered across the structure from 1; their methods take
// the ids after every other method's, and are named relative to the form's source.
class FormCompiler {
public:
    FormCompiler(std::vector<CompiledMethod>& methods, const NamedGroups& groups, size_t menuBars)
        : methods_(methods), groups_(groups), menuBars_(menuBars) {
        // Starts after the highest id in use and not merely after the number of methods, so a gap
        // in the ids cannot lead to one being given twice. Without methods the first id is 1.
        nextCode_ = static_cast<int16_t>(methods.size() + 1);
        for (const CompiledMethod& method : methods) {
            nextCode_ = std::max<int16_t>(nextCode_, static_cast<int16_t>(method.codeId + 1));
        }
    }

    // `source` is a table, or a subtable field, with its "fields".
    void CompileFormsOf(const Node& source, FieldArray& fields) {
        // Made even when the table has no forms, because FindFormNumber and CheckNamedForms use
        // the list without testing for it.
        if (!fields.formList) fields.formList = std::make_shared<TableFormList>();
        if (const Node* forms = source.Find("forms")) {
            for (const Node& entry : forms->Items()) CompileForm(entry, fields);
        }
        // The defaults are looked up after the table's forms were compiled, as they name forms of
        // this same list.
        fields.formList->defaultInputForm =
            static_cast<int16_t>(FindFormNumber(fields, source.Find("input form")));
        fields.formList->defaultOutputForm =
            static_cast<int16_t>(FindFormNumber(fields, source.Find("output form")));
        const Node* subfields = source.Find("fields");
        if (subfields == nullptr) return;
        for (FieldNumber f = 1; f <= fields.FieldCount(); ++f) {
            FieldDescriptor& field = fields.Field(f);
            // The source's fields and the field descriptors are matched by position: field 3 is
            // item 2 of the list. This holds while the fields have been read in the order of the
            // source, without leaving any out.
            if (field.subtable) CompileFormsOf(subfields->Items()[f - 1], *field.subtable);
        }
    }

    // Once every form is known: the forms that included lists and methods name.
    void CheckNamedForms() const {
        // Called for its failure alone; the number is not used. The check waits until now because
        // a form may include a list of a table whose forms come later.
        for (const auto& [fields, name] : listForms_) FindFormNumber(*fields, &name);
        for (const FormNamedInMethod& named : FormsNamedInMethods()) {
            // A number beyond the last table has no form list to search, so such a mention is
            // passed over here.
            if (named.table > TableCount()) continue;
            const TableFormList& list = *TableFields(named.table).formList;
            std::vector<std::string> names;
            bool found = false;
            for (const FormListEntry& form : list.forms) {
                // Names from methods are compared with SameText, while those from the YAML sources
                // go through FindFormNumber, which compares with ==. The loop runs to the end so
                // that the message can list all the forms.
                found = found || SameText(std::string_view(form.name), named.name);
                names.push_back(MacRomanToUtf8(form.name.ToString()));
            }
            if (found) continue;
            Stop(named.place,
                 NoSuchName("form of " + MacRomanToUtf8(std::string(TableName(named.table))),
                            MacRomanToUtf8(named.name), names));
        }
    }

    CompiledForms compiled;

private:
    // Compiles one form and enters it in its table's list. The entry is either the form itself or
    // the name of a file that holds it.
    void CompileForm(const Node& entry, FieldArray& fields) {
        // Declared outside the branch because `form` below refers to it until the end of the
        // method.
        Node file;
        if (entry.IsScalar()) {
            RequireFile(entry);
            file = Node::Load(entry.NamedPath());
        }
        const Node& form = entry.IsScalar() ? file : entry;
        FormSourceContext context{.table = &fields, .listForms = &listForms_};
        // CompileFormSource calls this for the methods that the form names. Each file is tokenized
        // with the form's table at hand and gets the next free id, which is returned for the form
        // to keep.
        context.compileMethod = [&](const Node& file) {
            RequireFile(file);
            methods_.push_back({nextCode_, TokenizeMethodFile(file.NamedPath(), &fields)});
            // The number is raised only after the method was added under it, so the returned id is
            // the one stored.
            return nextCode_++;
        };
        // Passes tips on to the compiler's single set of help messages, which all the forms share;
        // otherwise two forms could give different texts to one number.
        context.addTip = [this](const Node& tip, int16_t help) { return AddTip(tip, help); };
        const int16_t group = groups_.Find(form.Find("group"));
        const auto menuBar = form.Get<int16_t>("menu bar", 0);
        // 0 means no menu bar and passes even when the application has none. The failure below can
        // therefore count on the key being there.
        if (menuBar < 0 || static_cast<size_t>(menuBar) > menuBars_) {
            form["menu bar"].Fail(MenuBarsThereAre(menuBars_));
        }
        // Stays all zero when the form has no "page setup".
        std::array<uint8_t, kPrintRecordSize> printSettings{};
        if (const Node* setup = form.Find("page setup")) printSettings = ReadPageSetup(*setup);
        const CompiledForm built = CompileFormSource(form, context);
        // Names must differ within one table or subtable only, so two tables may each have a form
        // "Input".
        for (const FormListEntry& other : fields.formList->forms) {
            if (other.name == built.name) form["name"].FailAsDuplicateName("forms of the table");
        }
        FormListEntry& listed = fields.formList->forms.emplace_back();
        listed.name = built.name;
        // One more than the forms compiled so far in the whole structure. It matches as long as
        // each form adds one entry to `compiled.resources`, at the end of this method.
        listed.formId = static_cast<int16_t>(compiled.resources.size() + 1);
        listed.codeId = built.formMethod;
        listed.accessGroup = group;
        listed.menuBar = menuBar;
        listed.printSettings = printSettings;
        listed.markers.headerBottom = built.headerBottom;
        listed.markers.detailBottom = built.detailBottom;
        listed.markers.breakBottom = built.lowerBottom;
        listed.markers.breakHeaders = built.breakHeaders;
        listed.markers.breaks = built.breaks;
        // Makes the list of breaks end at the lower edge of the break area. Breaks at 100 and 120
        // with an edge at 140 become 100, 120 and 140; if the last is at 140 already, nothing is
        // added, and a form without breaks keeps an empty list.
        if (!built.breaks.empty() && built.breaks.back() < built.lowerBottom) {
            listed.markers.breaks.push_back(built.lowerBottom);
        }
        listed.markers.footerBottom = built.footerBottom;
        compiled.resources.emplace_back(listed.formId, built.data);
    }

    // A tip is the help message of its object's help number; an object without one is given a
    // number of its own, counting down from the highest.
    int16_t AddTip(const Node& tip, int16_t help) {
        // The limit lets the length fit the single byte that WriteStructure puts before the text.
        const std::string text = tip.Text(kMaxPStringLength);
        if (help == 0) {
            while (compiled.helpMessages.contains(nextTipNumber_)) --nextTipNumber_;
            // Numbers go down from 32767. If the help messages use 32766, the first two tips
            // without a number get 32767 and 32765. Lowering the counter here spares the next
            // search the number just given.
            help = nextTipNumber_--;
        }
        // An existing entry is kept, not overwritten. Several objects may share a number as long
        // as their tips agree, and a tip may repeat the text of a message in the "help messages"
        // section; a differing text fails.
        const auto [entry, added] = compiled.helpMessages.try_emplace(help, text);
        if (!added && entry->second != text) {
            tip.Fail("help message " + std::to_string(help) + " has another tip already");
        }
        return help;
    }

    static void RequireFile(const Node& name) {
        if (!fs::is_regular_file(name.NamedPath())) {
            name.Fail("there is no file " + name.Source() + " beside this one");
        }
    }

    // The caller's list, which grows with each form method. It and the groups are held by
    // reference and must outlive the compiler.
    std::vector<CompiledMethod>& methods_;
    const NamedGroups& groups_;
    size_t menuBars_;
    int16_t nextCode_ = 1;
    int16_t nextTipNumber_ = INT16_MAX;
    // The forms that included lists name, gathered while forms are compiled and checked in
    // CheckNamedForms. The node is held by value because the one loaded in CompileForm ends with
    // that method.
    std::vector<std::pair<const FieldArray*, Node>> listForms_;
};

// Compiles the forms table by table and adds their methods to `methods`. Without tables the result
// still carries the texts of the help messages, which WriteStructure takes from here and not from
// `help`.
CompiledForms CompileTableForms(const Node* tables, std::vector<CompiledMethod>& methods,
                                const NamedGroups& groups, size_t menuBars,
                                const HelpMessages& help) {
    FormCompiler compiler(methods, groups, menuBars);
    // Put in before any form is compiled, so that numbers made up for tips keep clear of those
    // that the messages use.
    compiler.compiled.helpMessages = help.texts;
    if (!tables) return std::move(compiler.compiled);
    TableNumber table = 0;
    // Tables are numbered by their order in the source, so this counts on ReadTables having
    // declared them in the same order.
    for (const Node& source : tables->Items())
        compiler.CompileFormsOf(source, TableFields(++table));
    compiler.CheckNamedForms();
    // The result is a member of a local object, which a plain return would copy, so it is moved
    // explicitly.
    return std::move(compiler.compiled);
}

// Stops with the file and the step that failed; a code of kNoError passes.
void Check(ResultCode code, const std::string& output, const char* what) {
    if (code != kNoError)
        Stop(output, std::string(what) + " failed with error " + std::to_string(code));
}

// What the structure being replaced holds that the new one keeps. A file that is not a structure,
// or is damaged, holds nothing.
struct ReplacedStructure {
    std::string logName;
    std::vector<TableRow> tables;
};

// Looks at the structure already at the output path, if there is one, and closes it again before
// anything is written. A file that cannot be opened gives an empty result, except when it is open
// elsewhere, which ends the build.
ReplacedStructure ReadReplacedStructure(const std::string& output) {
    ReplacedStructure replaced;
    const ResFileRef old =
        ResFileOpen(EnginePathOf(output), kDefaultVolume, ResFileSharing::Shared);
    // The program writes into its structure while it runs, into a file that would no longer be
    // the structure once this one replaced it.
    if (old == kNoResFile && ResFileLastError == kFileAlreadyOpen) {
        Stop(output, "is open in another program; quit it and build again");
    }
    if (old == kNoResFile) return replaced;
    // StoredLogName is not handed a file, so the global is set to the old structure for the time
    // of this reading.
    StructureResourceFile = old;
    replaced.logName = StoredLogName();
    StructureImage image;
    const ResultCode error = ReadStructureImage(old, image);
    // Cleared before the file is closed, so that the global does not go on naming a closed file.
    StructureResourceFile = kNoResFile;
    static_cast<void>(ResFileCloseFile(old));
    // A missing resource or a damaged file counts as holding no tables. Any other error stops the
    // build, since going on would mean replacing tables that could not be compared.
    if (error != kResFileResourceNotFound && error != kResFileDamaged) {
        Check(error, output, "reading its tables");
    }
    if (!error) replaced.tables = std::move(image.tables);
    return replaced;
}

// Writes the structure to a file beside the output and puts it in place at the very end. A step
// that fails stops the build before the rename, so the structure already there remains as it was.
void WriteStructure(const std::string& output, const std::vector<CompiledMethod>& methods,
                    const CompiledMenus& menus, const std::vector<StoredChoiceList>& choiceLists,
                    const std::vector<ByteVector>& constantLists, const CompiledForms& forms,
                    const HelpMessages& help, const StyleSheetTable& styles,
                    const PictureLibrary& library) {
    ResFileInit();
    const ReplacedStructure replaced = ReadReplacedStructure(output);
    // Stands ahead of the first change on disk, so that a refusal leaves nothing behind.
    RefuseLosingStoredTables(output, replaced.tables);
    const std::string& logName = replaced.logName;
    const std::string aside = output + ".new";
    Check(host::MakeFolders(host::ParentFolder(aside)), output, "making its folder");
    // Clears away what an interrupted build may have left. The result is ignored because usually
    // there is no such file; if one cannot be removed, creating the new file has to report it.
    static_cast<void>(host::Files().Remove(aside));
    const ResFileRef file =
        ResFileCreate(EnginePathOf(aside), kDefaultVolume, kCreator, kStructureFileType);
    if (file == kNoResFile) Check(ResFileLastError, aside, "creating the file");
    // WriteStructureHeader and StoreLogName are not given the file, so the global names the new
    // one until it is closed.
    StructureResourceFile = file;
    Check(WriteStructureHeader(), aside, "writing the tables");
    for (const CompiledMethod& method : methods) {
        Check(WriteOwnResource(file, kMethodCodeType, method.codeId, EncodeCodeList(method.code)),
              aside, "writing a method");
    }
    for (const auto& [id, data] : forms.resources) {
        Check(WriteOwnResource(file, kFormType, id, data), aside, "writing a form");
    }
    for (const auto& [id, text] : forms.helpMessages) {
        // Stored as a length byte and then the characters: "Save" becomes 4 followed by its four
        // letters. The home page and the web folder are stored in the same form below.
        ByteVector bytes{static_cast<uint8_t>(text.size())};
        bytes.insert(bytes.end(), text.begin(), text.end());
        Check(WriteOwnResource(file, kHelpTextType, id, bytes), aside, "writing a help message");
    }
    for (const auto& [id, bytes] : library.pictures) {
        Check(WriteOwnResource(file, kLibraryPictureType, id, bytes), aside, "writing a picture");
    }
    if (!library.index.empty()) {
        Check(WriteOwnResource(file, kPictureIndexType, kPictureIndexId,
                               EncodePictureIndex(library.index)),
              aside, "writing the picture library");
    }
    if (!styles.entries.empty()) {
        Check(WriteOwnResource(file, kStyleSheetType, kStructureStyleSheets,
                               EncodeStyleSheets(styles)),
              aside, "writing the style sheets");
    }
    if (!help.index.empty()) {
        Check(WriteOwnResource(file, kHelpIndexType, 0, EncodeHelpIndex(help.index)), aside,
              "writing the help messages' names");
    }
    Check(WriteOwnResource(file, kProjectMethodsType, 0, EncodeProjectMethods(ProjectMethodTable)),
          aside, "writing the method list");
    Check(
        WriteOwnResource(file, kDatabaseMethodsType, 0, EncodeDatabaseMethods(DatabaseMethodTable)),
        aside, "writing the database methods");
    Check(WriteOwnResource(file, kStructureSettingsType, 0,
                           EncodeStructureSettings(StructureSettings)),
          aside, "writing the settings");
    if (!menus.bars.empty()) {
        Check(WriteOwnResource(file, kMenuBarListType, 0, EncodeMenuBarList(menus.bars)), aside,
              "writing the menu bars");
    }
    for (const MenuBarDefinition& bar : menus.bars) {
        Check(WriteOwnResource(file, kMenuBarType, bar.resourceId, EncodeMenuBar(bar)), aside,
              "writing a menu bar");
    }
    // The ids are the numbers that the bars keep in `menuIds`: the first menu is 1.
    for (size_t m = 0; m < menus.menus.size(); ++m) {
        Check(WriteOwnResource(file, kMenuType, static_cast<ResourceId>(m + 1),
                               EncodeMenuDefinition(menus.menus[m])),
              aside, "writing a menu");
    }
    if (!choiceLists.empty()) {
        Check(WriteOwnResource(file, kChoiceListDirectoryType, 0,
                               EncodeChoiceListDirectory(ChoiceListDirectory)),
              aside, "writing the choice lists");
    }
    for (size_t l = 0; l < choiceLists.size(); ++l) {
        // The directory and `choiceLists` run in parallel, so list l must be entry l of the
        // directory, whose id it is stored under.
        Check(WriteOwnResource(file, kChoiceListType, ChoiceListDirectory.lists[l].id,
                               EncodeChoiceList(choiceLists[l])),
              aside, "writing a choice list");
    }
    for (size_t l = 0; l < constantLists.size(); ++l) {
        Check(WriteOwnResource(file, kConstantListType, static_cast<ResourceId>(l + 1),
                               constantLists[l]),
              aside, "writing a constant list");
    }
    const auto holdsSomeone = [](const UserTable& table) {
        return !table.users.empty() || !table.groups.empty();
    };
    // The two user tables are written together or not at all: a user or group in either is enough
    // for both, even if the other is empty.
    if (std::ranges::any_of(UserTables, holdsSomeone)) {
        for (ResourceId id = 0; id < 2; ++id) {
            Check(WriteOwnResource(file, kUserTableType, id,
                                   EncodeUserTable(UserTables[static_cast<size_t>(id)])),
                  aside, "writing the users");
        }
    }
    if (DefaultUser != 0) {
        // As the engine's preferences keep a number: in the host's order.
        uint8_t bytes[sizeof DefaultUser];
        // Copies the number's bytes as they lie in memory, without turning them into a fixed
        // order. The other numeric preferences below do the same.
        std::memcpy(bytes, &DefaultUser, sizeof bytes);
        Check(WriteOwnResource(file, kDefaultUserPreference, kStructurePreferenceId, bytes), aside,
              "writing the settings");
    }
    if (HeapBytes != 0) {
        uint8_t bytes[sizeof HeapBytes];
        std::memcpy(bytes, &HeapBytes, sizeof bytes);
        Check(WriteOwnResource(file, kMemoryPreference, kHeapSizePreferenceId, bytes), aside,
              "writing the settings");
    }
    if (Web.address) {
        Check(WriteOwnResource(file, kWebAddressPreference, kStructurePreferenceId, *Web.address),
              aside, "writing the settings");
    }
    if (!Web.folder.empty()) {
        std::vector<uint8_t> name{static_cast<uint8_t>(Web.folder.size())};
        name.insert(name.end(), Web.folder.begin(), Web.folder.end());
        Check(WriteOwnResource(file, kWebFolderPreference, kStructurePreferenceId, name), aside,
              "writing the settings");
    }
    // Values of 0 are written too, since an entry exists only where the source gave the setting.
    for (const StoredNumber& number : PreferenceNumbers) {
        uint8_t bytes[sizeof number.value];
        std::memcpy(bytes, &number.value, sizeof bytes);
        Check(WriteOwnResource(file, number.type, number.id, bytes), aside, "writing the settings");
    }
    if (!Web.homePage.empty()) {
        std::vector<uint8_t> text{static_cast<uint8_t>(Web.homePage.size())};
        text.insert(text.end(), Web.homePage.begin(), Web.homePage.end());
        Check(WriteOwnResource(file, kWebHomePagePreference, kStructurePreferenceId, text), aside,
              "writing the settings");
    }
    for (const auto& [id, map] : Web.maps) {
        Check(WriteOwnResource(file, kWebMapPreference, id, map), aside, "writing the settings");
    }
    if (Web.contextTicks != 0) {
        uint8_t bytes[sizeof Web.contextTicks];
        std::memcpy(bytes, &Web.contextTicks, sizeof bytes);
        Check(WriteOwnResource(file, kWebContextTimeoutPreference, kStructurePreferenceId, bytes),
              aside, "writing the settings");
    }
    // Without it the program opens the database and runs nothing.
    const uint8_t custom[2] = {};
    Check(WriteOwnResource(file, kCustomEnvironmentType, 0, custom), aside, "writing the file");
    const uint8_t look[1] = {0xFF};
    Check(WriteOwnResource(file, kLookType, kLookId, look), aside, "writing the file");
    // The name from the replaced structure is carried over, so that building again does not cut
    // the link to the log. It must happen while the file is still open.
    if (!logName.empty()) Check(StoreLogName(logName), aside, "keeping the log's name");
    // Checked like the writes: if closing fails, the new file may be incomplete and must not take
    // the old one's place.
    Check(ResFileCloseFile(file), aside, "closing the file");
    StructureResourceFile = kNoResFile;
    // Puts the finished file in place of the old one. The file was closed before, as some systems
    // refuse to rename one that is open.
    Check(host::Files().Rename(aside, output, host::IfTargetExists::Replace), output,
          "replacing the file");
}

// The pages go beside the structure, where the server looks for the folder that the settings
// name. A file of the same name is replaced; other files there are left alone.
void CopyWebFolder(const std::string& sourceFolder, const std::string& output) {
    const fs::path from = fs::path(sourceFolder) / Web.folder;
    // Made absolute first, because a bare file name such as "app" has an empty parent path.
    const fs::path to = fs::absolute(output).parent_path() / Web.folder;
    std::error_code error;
    // When the structure is built into the source folder, both paths are the same folder and there
    // is nothing to copy. If the target does not exist yet, the comparison gives false and the
    // copy goes on; its own call sets `error` afresh.
    if (fs::equivalent(from, to, error)) return;
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) Stop(to.string(), "copying the web folder failed: " + error.message());
}

}  // namespace

// Reads one method file and gives its code. `table` is the table whose trigger or form method this
// is, or null for project and database methods. The text is converted to Mac Roman before it is
// tokenized, so a character outside that set stops the build here.
CodeList TokenizeMethodFile(const std::string& path, const FieldArray* table) {
    const std::optional<std::string> text = ReadSourceFile(path);
    if (!text) Stop(path, "cannot be read");
    const std::optional<std::string> engineText = Utf8ToMacRomanExactly(*text);
    if (!engineText) Stop(path, "holds a character that Mac Roman lacks");
    TokenizedMethod method = TokenizeMethod(*engineText, table);
    // Needs the tokenized method whole, so the check comes before its code is moved out.
    CheckMethodText(path, *engineText, method, table);
    return std::move(method.code);
}

// The package folders that the application's methods may call into, in the engine's order: the
// one beside the structure, then the one beside kzbuild, which the program shares, so that a name
// that two packages declare is checked against the package that the engine will call. The
// sources' own folder comes last, for packages that are put beside the structure later.
std::vector<std::string> PackageFolders(const std::string& sourceFolder,
                                        const std::string& output) {
    const std::string name(PluginFolderName().View());
    std::vector<std::string> folders;
    for (const fs::path& folder :
         {fs::absolute(output).parent_path() / name, fs::path(host::ProgramFolder()) / name,
          fs::absolute(sourceFolder) / name}) {
        // The paths are normalized so that two spellings of one folder, such as "out/../src" and
        // "src", compare equal.
        const std::string path = folder.lexically_normal().string();
        // A folder that comes up twice keeps its first place, which preserves the order of search.
        // This happens, for instance, when the structure is built into the source folder.
        if (std::ranges::find(folders, path) == folders.end()) folders.push_back(path);
    }
    return folders;
}

// Runs the whole build. Reading and checking come first and writing last, so that a mistake in the
// sources is reported before the output is touched.
void BuildApplication(const std::string& sourceFolder, const std::string& output) {
    const std::string sourcePath = sourceFolder + "/" + kSourceName;
    if (!fs::exists(sourcePath)) Stop(sourcePath, "is missing");
    if (const ResultCode error = OpenProgramResourceFile()) {
        Stop(kProgramResourceFileName,
             "cannot be opened beside kzbuild (" + std::to_string(error) + ")");
    }
    // Comes ahead of the readers and of the first method to be tokenized, and after the program's
    // resource file has been opened.
    LoadLanguageResources();

    const Node source = Node::Load(sourcePath);
    // A file without a section makes a structure without tables.
    const bool isEmpty = !source.IsMapping() && !source.IsList() && !source.IsScalar();
    if (source.IsMapping()) source.Keys("application");
    // Gives null for a section of an empty file, and the readers take null as a section left out.
    // It refers to `source`, so it can be used within this function only.
    const auto section = [&](std::string_view key) { return isEmpty ? nullptr : source.Find(key); };
    // Read first because settings, methods, tables, menus and forms all name groups.
    const NamedGroups groups = ReadUsersAndGroups(section("users"), section("groups"));
    ReadSettings(section("settings"), groups, sourceFolder);
    const std::vector<StoredChoiceList> choiceLists = ReadChoiceLists(section("choice lists"));
    const std::vector<ByteVector> constantLists = ReadConstantLists(section("constant lists"));
    const HelpMessages help = ReadHelpMessages(section("help messages"));
    const StyleSheetTable& styles = ReadStyleSheets(section("style sheets"));
    const PictureLibrary library = ReadPictureLibrary(section("picture library"));
    // Ahead of the menus and the check of start-up methods, which look methods up by name.
    const std::vector<std::string> methodFiles =
        ReadProjectMethods(sourceFolder + "/methods", section("methods"), groups);
    if (const Node* tables = section("tables")) ReadTables(*tables, groups);
    const CompiledMenus menus = ReadMenuBars(section("menu bars"), groups);
    RefuseUnknownStartupMethods(section("users"));
    // Must precede the compiling of methods, which are checked against the declared routines.
    DeclarePackageRoutines(PackageFolders(sourceFolder, output));
    // Not const, because the forms add their own methods to the list in the next step.
    std::vector<CompiledMethod> methods = CompileMethods(sourceFolder, methodFiles);
    const CompiledForms forms =
        CompileTableForms(section("tables"), methods, groups, menus.bars.size(), help);
    // Waits for the forms, whose methods may name menu bars as well.
    RefuseUnknownMenuBars(menus.bars.size());
    // Comes after the last reader, since a key counts as unread until its reader has asked for it,
    // and before writing, so that a misspelt key does not replace the structure.
    source.RefuseUnreadKeys();
    WriteStructure(output, methods, menus, choiceLists, constantLists, forms, help, styles,
                   library);
    // Follows WriteStructure, which has made the output's folder by then, and is skipped when that
    // step stops the build.
    if (!Web.folder.empty()) CopyWebFolder(sourceFolder, output);
}

}  // namespace kz::build
