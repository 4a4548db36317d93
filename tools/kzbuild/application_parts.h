// The parts of "kzbuild application" that read one section of application.yaml each. They fill the
// engine's own tables (TableDirectory, StructureHeader, ProjectMethodTable and the rest), which the
// engine's writers then store.
#pragma once

#include <map>
#include <span>
#include <string>
#include <vector>

#include "editors/pictures/library_index.h"
#include "kzbuild/node.h"
#include "language/code/method_code.h"
#include "platform/byte_io.h"
#include "shell/menus/help_messages.h"
#include "ui/toolkit/text/style_sheets.h"

namespace kz {
struct FieldArray;
struct StoredChoiceList;
struct TableRow;
}  // namespace kz

namespace kz::build {

// The names that sections refer to, which the user and group section gives numbers.
struct NamedGroups {
    // Group k of the designer's table is access group k, as tables and menu items keep it.
    std::map<std::string, int16_t> groups;

    // 0 for a node that is absent.
    int16_t Find(const Node* name) const;
};

// The choice lists, into ChoiceListDirectory with ids from 1; gives their items in that order.
std::vector<StoredChoiceList> ReadChoiceLists(const Node* lists);
// The id of the list of that name; 0 for none or for a node that is absent.
int16_t FindChoiceList(const Node* name);

// The constant lists, each as its 'KZK#' resource, with ids from 1 in the order written. Their
// constants are defined at once, so that the methods compiled next read them as constants.
std::vector<ByteVector> ReadConstantLists(const Node* lists);
// The names of the constants that the lists last read define, in Mac Roman.
std::vector<std::string>& ConstantNames();

// The "help messages": their texts by number, and the index entries of those that have names.
struct HelpMessages {
    std::map<int16_t, std::string> texts;
    std::vector<HelpIndexEntry> index;
};
HelpMessages ReadHelpMessages(const Node* messages);

// The "style sheets", with ids from 1 in the order written; the table is made current, so that
// forms are laid out in its styles.
const StyleSheetTable& ReadStyleSheets(const Node* sheets);
// The id of the style sheet of that name; fails at the name when there is none.
int16_t FindStyleSheet(const Node& name);

// The "picture library": its list of names, and each picture as its 'PICT' resource by number.
struct PictureLibrary {
    PictureIndex index;
    std::vector<std::pair<int16_t, ByteVector>> pictures;
};
PictureLibrary ReadPictureLibrary(const Node* pictures);
// Fails at `object` when the library last read holds no picture of that number, nor of that name
// when one is given, as the engine looks for it; the program's own pictures, numbered below 0, are
// left to the engine.
void FindLibraryPicture(const Node& object, int16_t number, const PString31& name);

// The names that a mistake may be told the right one among, in UTF-8.
std::vector<std::string> TableNames();
std::vector<std::string> FieldNames(const FieldArray& fields);
std::vector<std::string> ChoiceListNames();
std::vector<std::string> MethodNames();

// Tables and their fields; relations are resolved once every table is known.
void ReadTables(const Node& tables, const NamedGroups& groups);

// Stops, naming the structure file, when the tables that it had before it is replaced hold a table
// or a field that the tables read lack at its number: the data file keeps the records by number,
// so they would be lost, or taken by whatever is written there later. The reason shows what to
// write to keep each.
void RefuseLosingStoredTables(const std::string& structure, std::span<const TableRow> replaced);

// The users and groups, into UserTables. Gives the groups' numbers.
NamedGroups ReadUsersAndGroups(const Node* users, const Node* groups);
// The number of the user of that name, in Mac Roman, in either table of UserTables; 0 for none.
int16_t FindUserNumber(const std::string& name);

// The names of the users of both tables, in UTF-8, for the reason of a misspelt one.
std::vector<std::string> UserNames();

// A method's text, tokenized, or a stop at its first mistake. The fields of `table` need no table
// name.
CodeList TokenizeMethodFile(const std::string& path, const FieldArray* table = nullptr);

}  // namespace kz::build
