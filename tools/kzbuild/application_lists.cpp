// The "choice lists" section: each list by name, its items texts or texts with sublists; the
// "constant lists"; the "help messages"; the "style sheets"; and the "picture library".
#include <set>

#include "db/files/stored_choice_list.h"
#include "kzbuild/application_parts.h"
#include "kzbuild/form_source.h"
#include "kzbuild/pixmap.h"
#include "kzbuild/tool_io.h"
#include "language/code/command_syntax.h"
#include "language/code/vocabulary.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/character_sets.h"
#include "shell/constant_lists.h"
#include "shell/menus/help_messages.h"

namespace kz::build {
namespace {

constexpr size_t kMaxItemText = 255;

// What ReadStyleSheets read, current while the forms are compiled.
StyleSheetTable StyleSheets;

// Works by recursion, one call for each level of the list. References count from 1 within their
// own level and start again in a sublist: items A and B, with C under B, get 1, 2 and 1.
std::vector<StoredChoiceItem> ReadItems(const Node& list) {
    std::vector<StoredChoiceItem> items;
    for (const Node& source : list.Items()) {
        // `item` points into `items`, so nothing else may be added to that vector during the pass.
        // The recursive call is no danger, as it fills a vector of its own.
        StoredChoiceItem& item = items.emplace_back();
        const Node& text = source.IsMapping() ? source["text"] : source;
        item.text = text.Text(kMaxItemText);
        item.reference = static_cast<int32_t>(items.size());
        if (!source.IsMapping()) continue;
        source.Keys("choice item");
        if (const Node* sublist = source.Find("items")) {
            // Set apart from the sublist's content, so an `items` key with nothing in it still
            // marks the item as having a sublist.
            item.hasSublist = true;
            item.sublist = ReadItems(*sublist);
        }
    }
    return items;
}

// The entry's "number", 1 to 32767, which no entry before it has.
int16_t ReadNumberOnce(const Node& entry, std::set<int16_t>& numbers, const std::string& what) {
    const Node& number = entry["number"];
    const auto id = number.Integer<int16_t>();
    // Only the lower bound needs a test, since an int16_t holds nothing above 32767.
    if (id < 1) number.Fail("a " + what + "'s number is 1 to 32767");
    if (!numbers.insert(id).second) number.Fail("two " + what + "s have this number");
    return id;
}

}  // namespace

// The directory and the returned vector grow in step: the list with id k has its items at index k
// - 1. The directory is emptied before the test for an absent section, so no names stay behind
// from an earlier read.
std::vector<StoredChoiceList> ReadChoiceLists(const Node* source) {
    ChoiceListDirectory = {};
    std::vector<StoredChoiceList> lists;
    if (!source) return lists;
    for (const Member& member : source->Members()) {
        const PString31 name(member.key.Text(31));
        if (name.empty()) member.key.Fail("a choice list needs a name");
        // Looks through the lists entered so far, so it must come before the push below; after it,
        // each list would find itself and fail.
        if (FindChoiceList(&member.key) != 0) member.key.FailAsDuplicateName("choice lists");
        ChoiceListDirectory.lists.push_back(
            {.name = name, .id = static_cast<int16_t>(ChoiceListDirectory.lists.size() + 1)});
        const Node& value = member.value;
        StoredChoiceList& list = lists.emplace_back();
        // A mapping carries `items` and may set `modifiable`; any other value is itself the list
        // of items.
        if (value.IsMapping()) {
            value.Keys("choice list");
            list.modifiable = value.Get("modifiable", false);
            list.items = ReadItems(value["items"]);
        } else {
            list.items = ReadItems(value);
        }
    }
    return lists;
}

std::vector<std::string> ChoiceListNames() {
    std::vector<std::string> names;
    for (const ChoiceListDirectoryRecord::Entry& entry : ChoiceListDirectory.lists) {
        names.push_back(MacRomanToUtf8(entry.name.ToString()));
    }
    return names;
}

// 0 can stand for "none" because ids start at 1.
int16_t FindChoiceList(const Node* name) {
    if (!name) return 0;
    for (const ChoiceListDirectoryRecord::Entry& entry : ChoiceListDirectory.lists) {
        if (entry.name == name->Text()) return entry.id;
    }
    return 0;
}

HelpMessages ReadHelpMessages(const Node* source) {
    HelpMessages messages;
    if (!source) return messages;
    std::set<int16_t> numbers;
    std::set<std::string> names;
    for (const Node& message : source->Items()) {
        message.Keys("help message");
        const int16_t id = ReadNumberOnce(message, numbers, "help message");
        const std::string name = message.GetText("name", kLongestHelpName);
        // A message without a name gets no index entry and is kept by its number alone.
        if (!name.empty()) {
            if (!names.insert(name).second) message["name"].FailAsDuplicateName("help messages");
            messages.index.push_back({PString<kLongestHelpName>(name), id});
        }
        // A reference names its text, which the message then has none of its own besides.
        if (name.starts_with(':') && !message.Find("text")) continue;
        // A message whose name starts with ':' also comes here if it has a text, and then keeps
        // both its index entry and that text.
        messages.texts[id] = message["text"].Text(kMaxItemText);
    }
    return messages;
}

// The result refers to the one table that FindStyleSheet searches and that is made current below,
// so the next call changes what an earlier result shows.
const StyleSheetTable& ReadStyleSheets(const Node* source) {
    StyleSheetTable& table = StyleSheets;
    table = {};
    if (source) {
        for (const Node& sheet : source->Items()) {
            const Node& name = sheet.Keys("style sheet")["name"];
            StyleSheetEntry& entry = table.entries.emplace_back();
            entry.name = name.Text(31);
            if (entry.name.empty()) name.Fail("a style sheet needs a name");
            // Compares with the entries before the one just added; for the first sheet, 0 + 1 < 1
            // is false and nothing is compared.
            for (size_t e = 0; e + 1 < table.entries.size(); ++e) {
                if (table.entries[e].name == entry.name) name.FailAsDuplicateName("style sheets");
            }
            entry.id = static_cast<int16_t>(table.entries.size());
            FontSpecification font{.name = PString63(sheet.GetText("font", 63))};
            if (font.name.empty()) font.name = PString63("Geneva");
            font.size = sheet.Get<uint8_t>("points", 12);
            if (font.size == 0) sheet["points"].Fail("a style's size is 1 to 255 points");
            font.face = static_cast<TextFace>(ReadStyle(sheet.Find("style")));
            entry.fonts.fill(font);
        }
    }
    // Done without a section too, so that the current table is then the empty one.
    ResolveStyleSheetFonts(table);
    SetStyleSheetTable(&table);
    return table;
}

int16_t FindStyleSheet(const Node& name) {
    std::vector<std::string> names;
    for (const StyleSheetEntry& entry : StyleSheets.entries) {
        if (entry.name == name.Text()) return entry.id;
        names.push_back(MacRomanToUtf8(entry.name.ToString()));
    }
    // Reached only when no entry matched, so `names` holds every sheet by now. No return follows
    // because Fail does not come back.
    name.Fail(NoSuchName("style sheet", name.Source(), names));
}

namespace {

// The library of the application being read, which forms' pictures are looked for in.
PictureIndex& KnownPictures() {
    static PictureIndex pictures;
    return pictures;
}

}  // namespace

void FindLibraryPicture(const Node& object, int16_t number, const PString31& name) {
    // Negative numbers are the program's own pictures, which an application does not list.
    if (number < 0) return;
    std::vector<std::string> names;
    for (const LibraryPicture& picture : KnownPictures()) {
        // Either match is enough: an object with number 5 and name "Logo" is accepted if the
        // library has "Logo" as number 9. An empty name is not compared, so the number alone
        // decides.
        if (picture.id == number || (!name.empty() && picture.name == name)) return;
        names.push_back(std::to_string(picture.id) + " " + MacRomanToUtf8(picture.name.ToString()));
    }
    std::string reason = "the picture library has no picture " + std::to_string(number);
    if (!name.empty()) reason += " and none named " + MacRomanToUtf8(name.ToString());
    if (names.empty()) object.Fail(reason + "; list it under 'picture library'");
    std::string all;
    // Joins the entries with commas, as in "5 Logo, 9 Map".
    for (const std::string& each : names) all.append(all.empty() ? "" : ", ").append(each);
    object.Fail(reason + "; its pictures are " + all);
}

// The index that FindLibraryPicture searches is emptied first and set only once every picture is
// read. Forms must therefore be checked after this call; without a section they find no pictures
// at all.
PictureLibrary ReadPictureLibrary(const Node* source) {
    PictureLibrary library;
    KnownPictures().clear();
    if (!source) return library;
    std::set<int16_t> numbers;
    for (const Node& picture : source->Items()) {
        picture.Keys("picture");
        const int16_t id = ReadNumberOnce(picture, numbers, "picture");
        const PString31 name(picture["name"].Text(31));
        // A form may find a picture by its name alone.
        for (const auto& other : library.index) {
            if (other.name == name) picture["name"].FailAsDuplicateName("pictures");
        }
        library.index.push_back({name, id});
        ByteVector bytes = EncodeImagePicture(ReadColorImage(picture).pixels);
        SwapPictureHeader(bytes);
        library.pictures.emplace_back(id, std::move(bytes));
    }
    // A copy, as the returned library keeps its own index.
    KnownPictures() = library.index;
    return library;
}

std::vector<std::string>& ConstantNames() {
    static std::vector<std::string> names;
    return names;
}

// Each resource is a 16-bit count followed by one Pascal string per constant, written as name,
// value and type letter: "Max:10:l". `names` spans all the lists, so two lists cannot define the
// same constant.
std::vector<ByteVector> ReadConstantLists(const Node* source) {
    std::vector<ByteVector> lists;
    ConstantNames().clear();
    if (!source) return lists;
    std::set<std::string> names;
    std::set<std::string> listNames;
    for (const Node& list : source->Items()) {
        const Node& name = list.Keys("constant list")["name"];
        if (!listNames.insert(name.Text(255)).second) name.FailAsDuplicateName("constant lists");
        // Taken before this list is added, hence the + 1: the first list sees size 0 and gets id
        // 1.
        const auto id = static_cast<int16_t>(lists.size() + 1);
        const std::span<const Member> constants = list["constants"].Members();
        ByteWriter out(kNativeOrder);
        out.I16(static_cast<int16_t>(constants.size()));
        // Restarts with each list; the first constant is defined as number 1.
        int16_t number = 0;
        for (const auto& [key, value] : constants) {
            const std::string name = key.Text(kMaxConstantNameLength);
            // The ':' separates the parts of the stored item, so a name containing one could not
            // be told from its value.
            if (name.empty() || name.find(':') != std::string::npos) {
                key.Fail("a constant's name has 1 to 80 characters and no ':'");
            }
            if (!names.insert(name).second) key.FailAsDuplicateName("constants");
            ConstantNames().push_back(name);
            if (FindCommandByName(name) != 0) {
                key.Fail("a command has this name; give the constant a name of its own");
            }
            // A number without a point is a long integer; with one, a real; anything else a text,
            // fixed up to 80 characters.
            std::string item = name + ":";
            if (value.IsInteger()) {
                item += std::to_string(value.Integer<int32_t>()) + ":l";
            } else if (value.IsNumber()) {
                // The digits go in as written in the source, with no conversion that could round
                // them.
                item += value.Source() + ":r";
            } else {
                // Leaves room for the type suffix within a Pascal string's 255 bytes. With an
                // 80-character name, `item` has 81, the text may have 169, and the suffix brings
                // the total to 252.
                const std::string text = value.Text(250 - item.size());
                item += text + (text.size() <= 80 ? ":s" : ":t");
            }
            out.WritePString(item);
            // Defined from the very string that was stored, so methods compiled next see the same
            // value as the resource holds.
            DefineConstantFromItem(item, id, ++number);
        }
        lists.push_back(out.Take());
    }
    return lists;
}

}  // namespace kz::build
