/*
 * Holds the table of the keys that sources may use, and makes from it both the error texts for
 * misplaced or misspelled keys and the key reference in the guide. Each row belongs to a place,
 * such as a form or a menu item, and the places have an order and a heading of their own. The
 * error functions look rows up by place and compose a sentence; KeyReference prints the rows as
 * Markdown tables, and WriteKeyReference puts that text between two marker lines of an existing
 * guide. The tables are constant, so calls share no changing state and may come in any order.
 */
#include "kzbuild/keys.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "kzbuild/tool_io.h"

namespace kz::build {
namespace {

// The places, in the order the reference lists them, with the heading it gives each.
constexpr std::pair<std::string_view, std::string_view> kPlaces[] = {
    {"application", "application.yaml"},
    {"settings", "settings"},
    {"user", "a user"},
    {"group", "a group"},
    {"table", "a table"},
    {"access", "a table's access"},
    {"field", "a field"},
    {"relation", "a field's relation"},
    {"choice list", "a choice list written as keys"},
    {"choice item", "an item of a choice list written as keys"},
    {"constant list", "a constant list"},
    {"help message", "a help message"},
    {"style sheet", "a style sheet"},
    {"picture", "a picture of the picture library"},
    {"method", "a method's settings"},
    {"menu", "a menu"},
    {"menu item", "a menu item"},
    {"form", "a form"},
    {"page setup", "a form's page setup"},
    {"object", "a form object"},
    {"entry", "an object's rules of entry"},
    {"included list", "an included list"},
    {"library picture", "a picture of the library"},
};

// The columns are the place, the key, the kind of value, the default and the meaning. A place must
// be spelled as in kPlaces, or KeyReference leaves its rows out. Within a place, the order here is
// the order in the guide and in error texts. An empty default is printed as "-". The wording of a
// meaning counts too: where a key applies to one kind only, the text opens with "of a" or "of an",
// the kind, and then a colon or a comma, because OtherKindKeyReason cuts the kind out of it.
constexpr KeyRow kKeys[] = {
    {"application", "settings", "keys", "", "the settings of the structure"},
    {"application", "users", "list of users", "", "the users; the first is the designer"},
    {"application", "groups", "list of groups", "", "the groups of users"},
    {"application", "tables", "list of tables", "", "the tables, numbered from 1 in this order"},
    {"application", "choice lists", "keys: name and list", "",
     "the choice lists by name, each a list of items or keys"},
    {"application", "constant lists", "list of constant lists", "",
     "named constants that methods may use"},
    {"application", "style sheets", "list of style sheets", "",
     "named text styles that forms and their objects may be drawn in"},
    {"application", "picture library", "list of pictures", "",
     "pictures that forms show by number and name, and methods fetch"},
    {"application", "help messages", "list of help messages", "",
     "the texts of the help of form objects, by number"},
    {"application", "methods", "keys: name and settings", "",
     "settings of the methods in the folder methods"},
    {"application", "menu bars", "list of lists of menus", "",
     "the menu bars, numbered from 1; a bar shares a menu of an earlier bar by naming its title"},

    {"settings", "automatic transactions", "yes/no", "false",
     "included lists and linked records are entered inside a transaction"},
    {"settings", "transaction per entry", "yes/no", "false",
     "each entry of a record runs inside a transaction"},
    {"settings", "exclusive transactions", "yes/no", "false",
     "a transaction that a method starts waits for all others"},
    {"settings", "shared semaphores", "yes/no", "false",
     "semaphores are shared with the other copies that use the data"},
    {"settings", "window per form", "yes/no", "false",
     "each form opens in a window of its own size, and a menu item's process is named after it"},
    {"settings", "flush minutes", "number", "15", "minutes between two flushes; 0 for none"},
    {"settings", "cache megabytes", "number", "the engine's choice",
     "the engine's memory, most of which caches the data file, 1 to 1024"},
    {"settings", "web server port", "number", "80", "the port of the web server"},
    {"settings", "start web server", "yes/no", "false", "the server starts with the database"},
    {"settings", "web address", "address", "every address",
     "the one address the server listens on, such as 127.0.0.1"},
    {"settings", "web folder", "folder name", "the structure's folder",
     "a folder of the application that the server serves, copied beside the structure"},
    {"settings", "web session seconds", "number", "300",
     "how long a browser's session waits for its next request before it ends, 1 to 86400"},
    {"settings", "web home page", "file", "none",
     "the page of the web folder that a browser is sent to first, up to 255 characters"},
    {"settings", "web without contexts", "yes/no", "false",
     "plain addresses are served without a process that keeps the browser's context"},
    {"settings", "web base element", "yes/no", "false",
     "pages carry the browser's context in a BASE element and link relatively"},
    {"settings", "web comment tags", "yes/no", "false",
     "the tags of pages are written inside comments rather than in brackets"},
    {"settings", "web page cache bytes", "number", "0",
     "the size of the cache of pages; 0 for none"},
    {"settings", "web checks passwords", "yes/no", "true",
     "a browser's name and password are those of a user of the application"},
    {"settings", "web asks for passwords", "yes/no", "true",
     "browsers are asked for a name and a password at all"},
    {"settings", "web context user", "user", "the designer",
     "the user whose rights a browser has when its password is not checked"},
    {"settings", "web entry checks", "yes/no", "false",
     "the pages of forms check what is typed before they are sent"},
    {"settings", "web log", "yes/no", "false", "the server writes a log of its requests"},
    {"settings", "web character set", "number", "0",
     "the character set of the pages, 0 to 254: 0 Western, 1 to 3 sets of two bytes passed as "
     "they are, 4 one named nowhere, the others through the maps"},
    {"settings", "web extended characters", "yes/no", "true above set 0",
     "characters above 126 go to browsers as characters through the map, not as references"},
    {"settings", "web map from browser", "keys: byte and byte", "each byte itself",
     "of character set 4 or one above 11: what each byte that a browser sends becomes"},
    {"settings", "web map to browser", "keys: byte and byte", "each byte itself",
     "of character set 4 or one above 11: what each byte of the engine is sent as"},
    {"settings", "web pool size", "number", "0",
     "connection processes kept waiting for the next connection, 0 to 32767"},
    {"settings", "web most idle processes", "number", "10",
     "the most connection processes that stay idle, 0 to 32767"},
    {"settings", "design group", "group", "none",
     "the group whose users have design access, once the designer has a password (until then "
     "everyone has it)"},
    {"settings", "designer-only design access", "yes/no", "false",
     "while there is no design group, the designer alone has design access"},
    {"settings", "drop highlight", "frame, fill or both", "frame",
     "how the row, or the object, that something is dragged over shows that it takes the drop"},
    {"settings", "quit group", "group", "everyone",
     "the group whose users quit as usual; when anyone else quits, every process is stopped"},
    {"settings", "offscreen drawing", "off, screen, kept or each time", "screen",
     "how forms are drawn aside before they are shown: not at all, in a picture as large as the "
     "screen that is kept, in one kept only while a drawing asks, or in one made each time"},
    {"settings", "typed name login", "yes/no", "false", "the log-in asks for a typed name"},
    {"settings", "sorted user list", "yes/no", "false", "the log-in lists the users sorted"},
    {"settings", "default user", "user", "none",
     "the user let in without asking while their password is empty"},

    {"user", "name", "text", "", "up to 31 characters; required"},
    {"user", "startup method", "method", "none", "runs when the user logs in"},
    {"user", "default group", "group", "none", "the group of the records the user makes"},
    {"user", "password variable", "text", "no password",
     "the environment variable that holds the password while kzbuild runs"},
    {"user", "made by others", "yes/no", "false",
     "kept with the users that users other than the designer make, numbered from -11 down"},

    {"group", "name", "text", "", "up to 15 characters; required"},
    {"group", "members", "users and groups", "none", "in any order"},
    {"group", "owner", "user", "the designer", "the user who may change the group"},
    {"group", "made by others", "yes/no", "false",
     "kept with the groups that users other than the designer make, access groups -1, -2 and on"},

    {"table", "name", "text", "", "up to 31 characters; required"},
    {"table", "fields", "list of fields", "", "required"},
    {"table", "invisible", "yes/no", "false", "left out of the lists that users choose from"},
    {"table", "access", "keys", "everyone", "the groups that may load, save, add and remove"},
    {"table", "trigger on", "events", "none",
     "save new, save existing, delete, load: when triggers/TABLE.txt runs"},
    {"table", "forms", "list of files or forms", "none", "the table's forms"},
    {"table", "input form", "form", "none", "the form that enters a record"},
    {"table", "output form", "form", "none", "the form that lists records"},

    {"access", "load", "group", "everyone", "may load records"},
    {"access", "save", "group", "everyone", "may save changed records"},
    {"access", "add", "group", "everyone", "may add records"},
    {"access", "remove", "group", "everyone", "may delete records"},

    {"field", "name", "text", "", "up to 31 characters; required"},
    {"field", "type", "field type", "",
     "alpha, real, text, picture, date, boolean, integer, longint, time, eight-byte, blob or "
     "subtable; required"},
    {"field", "length", "number", "20", "of an alpha field, 1 to 80"},
    {"field", "indexed", "yes/no", "false", "the field has an index"},
    {"field", "unique", "yes/no", "false", "no two records hold the same value; indexes it"},
    {"field", "mandatory", "yes/no", "false", "a record is not saved while the field is empty"},
    {"field", "invisible", "yes/no", "false", "left out of the lists that users choose from"},
    {"field", "enterable", "yes/no", "true", "users may type into it"},
    {"field", "modifiable", "yes/no", "true", "users may change it once it is saved"},
    {"field", "choices", "choice list", "none", "the list that entry offers"},
    {"field", "relation", "keys", "none", "the field that its values refer to"},
    {"field", "fields", "list of fields", "", "of a subtable: its subfields"},
    {"field", "forms", "list of files or forms", "none",
     "of a subtable: the forms of its subrecords, for included lists"},
    {"field", "input form", "form", "none", "of a subtable: the form that enters a subrecord"},
    {"field", "output form", "form", "none", "of a subtable: the form that lists subrecords"},

    {"relation", "table", "table", "", "required"},
    {"relation", "field", "field", "",
     "of that table, of the same type, or Subtable.Subfield for one of its subrecords; required"},
    {"relation", "automatic", "one, many or both", "none",
     "which way the related records are loaded without a command"},
    {"relation", "copies value", "yes/no", "false", "entry copies the related value"},
    {"relation", "wildcard lookup", "yes/no", "false",
     "a value that ends in @ lists the related records that begin so"},
    {"relation", "creates linked records", "yes/no", "true",
     "entry of a value that nothing holds offers to add the related record"},
    {"relation", "shown field", "field", "none",
     "the related field listed beside the candidates of a wildcard lookup"},

    {"choice list", "items", "list of items", "", "required"},
    {"choice list", "modifiable", "yes/no", "false", "users may change it while choosing"},
    {"choice item", "text", "text", "", "up to 255 characters; required"},
    {"choice item", "items", "list of items", "", "a list under this item"},

    {"picture", "number", "number", "", "1 to 32767; required"},
    {"picture", "name", "text", "", "up to 31 characters; required"},
    {"picture", "pixels", "rows of characters", "", "one character a pixel, a row to a line"},
    {"picture", "colors", "keys: character and color", "# black, . white",
     "the color of each other character; _ is clear"},
    {"picture", "scale", "number", "1", "how many pixels across and down each character takes"},
    {"style sheet", "name", "text", "", "up to 31 characters; required"},
    {"style sheet", "font", "font name", "Geneva", "the font of the style"},
    {"style sheet", "points", "number", "12", "the size of its font"},
    {"style sheet", "style", "styles", "plain", "bold, italic, underline and the others"},
    {"help message", "number", "number", "", "1 to 32767, which an object's help names; required"},
    {"help message", "name", "text", "none",
     "up to 15 characters; :LIST,ITEM makes the message that item of a string list"},
    {"help message", "text", "text", "",
     "up to 255 characters; required unless the name is a reference"},
    {"constant list", "name", "text", "", "the list's name"},
    {"constant list", "constants", "keys: name and value", "",
     "each a number or a text (quoted); required"},

    {"method", "group", "group", "everyone", "the group that may run it"},
    {"method", "hidden", "yes/no", "false", "left out of the lists that users choose from"},

    {"menu", "title", "text", "", "up to 15 characters; required"},
    {"menu", "items", "list of items", "", "\"-\" for a line; required"},

    {"menu item", "text", "text", "", "up to 63 characters; required"},
    {"menu item", "method", "method", "quits", "the method that the item runs"},
    {"menu item", "key", "character", "none", "pressed with the command key"},
    {"menu item", "group", "group", "everyone", "the group that may choose it"},
    {"menu item", "new process", "yes/no", "false", "runs the method in a process of its own"},
    {"menu item", "enabled", "yes/no", "true", "the item may be chosen"},
    {"menu item", "checked", "yes/no", "false", "the item has a check mark"},
    {"menu item", "mark", "character", "none",
     "a character shown before its text, as a check mark is"},
    {"menu item", "icon", "number", "0", "the number of an icon shown beside its text; 0 for none"},
    {"menu item", "style", "styles", "plain", "bold, italic, underline, outline, shadow"},

    {"form", "name", "text", "", "up to 31 characters; required"},
    {"form", "title", "text", "the name",
     "of the window that OpenFormWindow opens for it, of its page in a browser, and of a new "
     "process's window that nothing has titled when EditInDialog shows it there, where a title "
     "that comes out empty gives the table's name; :LIST,ITEM for a text of the resources"},
    {"form", "look", "number", "0", "1 to 4; 0 for the program's"},
    {"form", "font", "font", "Geneva", "a name or a number, for every object"},
    {"form", "points", "number", "12", "the size of the font"},
    {"form", "style", "styles", "plain", "the style of the objects' text"},
    {"form", "style sheet", "style sheet", "none",
     "the style sheet of its objects' text, in place of font, points and style"},
    {"form", "resizable", "yes/no", "false", "users may resize its window"},
    {"form", "size", "[width, height]", "its objects (and 20 pixels in its process's window)",
     "the size of its window"},
    {"form", "sizing object", "object", "none",
     "an object of the first page or the background, outside groups, at whose right and bottom "
     "edges the window ends; in place of size"},
    {"form", "minimum size", "[width, height]", "[0, 0]",
     "of a resizable form: how small users may make its window"},
    {"form", "maximum size", "[width, height]", "[32767, 32767]",
     "of a resizable form: how large users may make its window"},
    {"form", "fixed width", "yes/no", "false",
     "of a resizable form: its window keeps its width; only its height changes"},
    {"form", "fixed height", "yes/no", "false",
     "of a resizable form: its window keeps its height; only its width changes"},
    {"form", "bands", "[header, detail, below]", "none",
     "where the bands of a list form end, from its top, each at or below the one before"},
    {"form", "break headers", "list of numbers", "none",
     "for printing: where the headers of the break levels end, from level 1, between the header "
     "and the detail"},
    {"form", "breaks", "list of numbers", "none",
     "for printing: where the break areas end below the detail, the deepest level's first; the "
     "band below is the last, of the grand totals"},
    {"form", "footer", "number", "the band below",
     "for printing: where the footer ends, printed at the foot of every page"},
    {"form", "method", "file", "none", "the form method, beside the form"},
    {"form", "group", "group", "everyone", "the group that may use the form"},
    {"form", "events", "events", "those the table of events marks",
     "the events for which the form method runs, as for objects"},
    {"form", "menu bar", "number", "none", "the menu bar shown while the form is open"},
    {"form", "page setup", "keys", "none",
     "the paper, orientation, margins and copies of printing through the form"},
    {"form", "objects", "list of objects", "", "the objects of a form of one page"},
    {"form", "pages", "list of lists of objects", "", "the objects, page by page"},
    {"form", "background", "list of objects", "none", "objects shown on every page"},
    {"form", "buttons", "list of buttons", "none", "a row at the bottom right of the first page"},

    {"page setup", "paper", "letter, legal, A3, A4, A5 or [width, height]", "letter",
     "the sheet; its size in points, 72 to an inch"},
    {"page setup", "orientation", "portrait or landscape", "portrait",
     "landscape turns the sheet on its side"},
    {"page setup", "margins", "number or [top, left, bottom, right]", "18",
     "in points, between the sheet's edges and what is printed"},
    {"page setup", "copies", "number", "1", "how many of each page are printed, 1 to 9999"},

    {"object", "field", "field", "", "a field of the form's table, or of the table named"},
    {"object", "variable", "variable", "", "a variable, shown as its type says"},
    {"object", "display only", "variable", "", "a variable that users may not type into"},
    {"object", "button", "variable", "", "a button"},
    {"object", "default button", "variable", "", "the button that Enter presses"},
    {"object", "check box", "variable", "", "a check box, on when the variable is 1"},
    {"object", "radio button", "variable", "", "a radio button"},
    {"object", "pop-up", "variable", "", "a pop-up of the items, the variable their array"},
    {"object", "list", "variable", "", "a scrollable list of an array"},
    {"object", "thermometer", "variable", "", "a bar that shows a number"},
    {"object", "tab strip", "variable", "", "tabs of the items"},
    {"object", "hierarchical list", "variable", "", "a list of items under items"},
    {"object", "separator", "variable", "", "a line between parts of a form"},
    {"object", "text", "text", "", "static text; lines break at line breaks"},
    {"object", "group box", "text", "", "a frame with that title"},
    {"object", "rectangle", "name", "", "a shape"},
    {"object", "round rectangle", "name", "", "a shape"},
    {"object", "oval", "name", "", "a shape"},
    {"object", "line", "name", "", "a shape"},
    {"object", "grid", "name", "", "a shape of rows and columns"},
    {"object", "picture", "picture", "", "pixels, colors and scale, as for pictures"},
    {"object", "library picture", "keys", "", "a picture of the picture library"},
    {"object", "included list", "keys", "", "the related records or subrecords, a row each"},
    {"object", "group", "list of objects", "", "objects that belong together"},
    {"object", "name", "text", "the name it shows", "the object's name, for the commands"},
    {"object", "table", "table", "the form's", "of a field: the related table it belongs to"},
    {"object", "type", "variable type", "the key's",
     "of a variable: enterable, display only, button, check box and the others listed below"},
    {"object", "rect", "[top, left, bottom, right]", "placed after the last",
     "where the object is"},
    {"object", "at", "[top, left]", "placed after the last", "its top left corner"},
    {"object", "beside", "yes/no", "false", "beside the last object rather than below it"},
    {"object", "width", "number", "fits its content", "its width"},
    {"object", "height", "number", "fits its content", "its height"},
    {"object", "label", "text", "none", "a text to its left, the labels of a page in a column"},
    {"object", "color", "#RRGGBB", "black", "its foreground"},
    {"object", "background", "#RRGGBB or none", "white", "its background; none for clear"},
    {"object", "look", "number", "0", "1 to 4; 0 for the form's"},
    {"object", "border", "number", "0", "0 to 5; 1 for framed fields"},
    {"object", "resize", "list", "none",
     "move right, widen, move down, heighten: how it follows a growing window"},
    {"object", "font", "font", "the form's", "a name or a number"},
    {"object", "points", "number", "the form's", "the size of its font"},
    {"object", "style sheet", "style sheet", "the form's",
     "the style sheet of its text, in place of font, points and style"},
    {"object", "style", "styles", "the form's",
     "bold, italic, underline, outline, shadow, condensed, extended"},
    {"object", "align", "left, center or right", "default", "of its text"},
    {"object", "format", "text", "none", "the display format of a field or a variable"},
    {"object", "help", "number", "none", "the help message and the help page's topic"},
    {"object", "tip", "text", "none",
     "shown when the mouse rests on it: the text of its help message"},
    {"object", "method", "file", "none", "the object method, beside the form"},
    {"object", "events", "events", "the kind's usual ones",
     "the events for which its method runs: names from the table of events, or a number whose "
     "bit N stands for event N"},
    {"object", "framed", "yes/no", "true for entry", "drawn with a frame"},
    {"object", "lines", "number", "1, 4 for text", "the height of a field in lines"},
    {"object", "scroll bar", "yes/no", "false", "a scroll bar in a band under it"},
    {"object", "keyboard", "yes/no", "true", "the Tab key stops at it"},
    {"object", "takes focus", "yes/no",
     "true for fields, enterable areas, drop-down and hierarchical lists and combo boxes",
     "it may hold the focus, so that the keys act on it: a button, a box or a plug-in area too, "
     "and a boolean field that the Tab key reaches"},
    {"object", "draggable", "yes/no", "false", "users may drag from it"},
    {"object", "droppable", "yes/no", "false", "users may drop onto it"},
    {"object", "entry", "keys", "none", "the rules of entry"},
    {"object", "title", "text", "none", "of a button or a box"},
    {"object", "items", "list of texts", "none", "the values of a pop-up"},
    {"object", "action", "action", "none",
     "cancel, accept, accept and next, accept and previous, accept and first, accept and last, "
     "delete, next page, previous page, first page, last page, open row, delete row, add row, "
     "go to page (the page its value or chosen item numbers), splitter"},
    {"object", "shortcut", "character or F1 to F15", "none",
     "a key that presses the button; a function key is pressed alone unless its shortcut keys "
     "say otherwise"},
    {"object", "shortcut keys", "list", "[command]",
     "command, shift, option, control: the keys held with the shortcut"},
    {"object", "interprocess", "yes/no", "false", "the variable is an interprocess one"},
    {"object", "entry options", "number", "0",
     "of a plug-in or external area: a byte, 0 to 255, that its package is given when the area "
     "starts"},
    {"object", "three states", "yes/no", "false",
     "of a check box: a third, mixed state between off (0) and on (1), stored as 2"},
    {"object", "pen", "number", "1", "of a shape: the width of its line"},
    {"object", "pen height", "number", "its pen", "of a shape: the height of its line"},
    {"object", "pen pattern", "pattern", "black",
     "of a shape: how its line is drawn: black, dark gray, gray, light gray, white, or eight rows "
     "of pixels from the top, each a number from 0 to 255 whose highest bit is the leftmost "
     "pixel"},
    {"object", "fill pattern", "pattern", "black",
     "of a shape: how it is filled, as a pen pattern"},
    {"object", "filled", "yes/no", "false",
     "of a shape other than a line: filled with its fill pattern"},
    {"object", "reverse diagonal", "yes/no", "false",
     "of a line: drawn from the bottom left of its rectangle to the top right"},
    {"object", "special frame", "etched, raised panel or panel edges", "none",
     "of a rectangle, in place of its pen: an etched frame, a raised panel, or a panel's edges "
     "without its fill; of a line: etched"},
    {"object", "picture comments", "yes/no", "false",
     "of a shape: its drawing carries the comments with which a printer draws its line a quarter "
     "as wide"},
    {"object", "background pattern", "pattern", "its background color",
     "of a text: the pattern its background is painted with, as a pen pattern"},
    {"object", "display", "scaled, centered or tiled", "centered; scaled for a library picture",
     "of a picture: how it fills its rectangle"},
    {"object", "transparent", "yes/no", "false",
     "of a picture: its white lets what lies under it show"},
    {"object", "rows", "number", "2", "of a grid"},
    {"object", "columns", "number", "2", "of a grid"},

    {"entry", "choices", "choice list", "none", "the list that entry offers"},
    {"entry", "required", "choice list", "none", "the only values allowed"},
    {"entry", "excluded", "choice list", "none", "values not allowed"},
    {"entry", "minimum", "number", "none", "the lowest value allowed"},
    {"entry", "maximum", "number", "none", "the highest value allowed"},
    {"entry", "mandatory", "yes/no", "false", "the entry may not be left empty"},
    {"entry", "default", "text", "none", "the value of a new record; #D, #H, #N for today"},
    {"entry", "filter", "text", "none", "the characters that may be typed"},
    {"entry", "enterable", "yes/no", "true", "users may type into it"},
    {"entry", "scroll bar", "yes/no", "false", "a text shows a scroll bar"},
    {"entry", "secret", "yes/no", "false", "a password: each character shows as a bullet"},

    {"included list", "table", "table", "", "a table related to the form's; or a subtable"},
    {"included list", "subtable", "field", "", "a subtable field of the form's table"},
    {"included list", "list form", "form", "", "the form of one row; required"},
    {"included list", "detail form", "form", "the list form", "the form of a row opened"},
    {"included list", "fit", "yes/no", "false", "the list grows with its rows"},
    {"included list", "rows", "shown, picked or entered", "shown",
     "how users use the rows; entered for typing in place"},
    {"included list", "double click opens", "yes/no", "false", "a double click opens a row"},

    {"library picture", "number", "number", "", "its number in the library; required"},
    {"library picture", "name", "text", "none", "its name in the library"},
};

}  // namespace

// The span points into the constant table itself, so it stays valid for the whole run and nothing
// is copied. Callers see the rows in the order written above, which is not quite the order of
// places that KeyReference prints.
std::span<const KeyRow> KeyTable() {
    return kKeys;
}

// Both parts must match exactly, case included. The place is needed because the same key stands in
// several places with different meanings: "group" is a group of users in a menu item but a list of
// objects in a form object.
const KeyRow* FindKey(std::string_view place, std::string_view key) {
    for (const KeyRow& row : kKeys) {
        // The loop variable is a reference, so this is the address of the row in the constant
        // table, valid for the whole run and not to be freed. If a pair of place and key were
        // entered twice, the earlier row would be found and the later one would only show up in
        // the guide.
        if (row.place == place && row.key == key) return &row;
    }
    // Null means that the place has no such key, or that the place itself has no rows; callers
    // must test for it before they read the row.
    return nullptr;
}

// Explains a key that its place knows but that the object at hand does not take. For "three
// states" in the place "object" the result is "'three states' has no meaning on this kind of
// object, only of a check box". The last part comes from the opening of the key's meaning in the
// table, so rewording a meaning there changes this message as well.
std::string OtherKindKeyReason(std::string_view place, std::string_view key) {
    // Uses the bare name of the place, since "this kind of" needs a noun without an article;
    // UnknownKeyReason uses the heading instead, as in "a form object".
    std::string reason =
        "'" + std::string(key) + "' has no meaning on this kind of " + std::string(place);
    const KeyRow* row = FindKey(place, key);
    // Without a row there is no meaning to take the kind from, so the sentence ends after its
    // first part.
    if (row == nullptr) return reason;
    // A meaning that opens with the kind it applies to: "of a check box: ...".
    const std::string_view meaning = row->meaning;
    // The space at the end of each prefix is part of the test. It keeps "of a " from matching "of
    // an alpha field", which the second prefix catches, and both pass over meanings such as "of
    // its text" or "of that table", which name no kind that the key is limited to.
    if (!meaning.starts_with("of a ") && !meaning.starts_with("of an ")) return reason;
    // Cuts at whichever comes first, a colon or a comma: "of an alpha field, 1 to 80" gives "of an
    // alpha field". A meaning with neither, such as "of a grid", is used whole, because
    // find_first_of then gives npos and substr takes everything up to the end.
    return reason + ", only " + std::string(meaning.substr(0, meaning.find_first_of(":,")));
}

// Explains a key that its place does not know. One pass over the table both looks for the closest
// key of that place and collects all its keys; the message then offers the closest one if it is
// close enough, and otherwise the whole list.
std::string UnknownKeyReason(std::string_view place, std::string_view key) {
    // The lambda is called on the spot to choose the words for the place, so that the text reads
    // "in a menu item" or "in a method's settings". Both of its returns build a std::string, as
    // the deduced return type has to be the same for each.
    std::string reason = "'" + std::string(key) + "' has no meaning in " + [&] {
        for (const auto& [name, heading] : kPlaces) {
            if (name == place) return std::string(heading);
        }
        // A place without a heading is named by its own key, so the message still says where the
        // fault lies.
        return std::string(place);
    }();
    const KeyRow* nearest = nullptr;
    // The first distance that is too large. The comparison below is strict, so the 1 added here
    // lets a distance of 2, or of a quarter of the key's length if that is more, still count. A
    // key of 6 letters gives min(2 + 1, 6) = 3 and accepts up to 2; one of 20 gives 6 and accepts
    // up to 5. The distance must also stay below the key's length: 2 letters accept only 1, and an
    // empty key gets no suggestion, as no distance is below 0.
    size_t best = std::min(std::max<size_t>(2, key.size() / 4) + 1, key.size());
    // Filled during the same pass although it is used only when no key is close, which saves a
    // second walk over the table.
    std::string keys;
    for (const KeyRow& row : kKeys) {
        // Skipping the rows of other places before the distance is taken means that a suggestion
        // is a key that this place really has, however well a key from elsewhere would fit.
        if (row.place != place) continue;
        // The separator goes in front of every key but the first, so the list neither starts nor
        // ends with a comma.
        keys.append(keys.empty() ? "" : ", ").append(row.key);
        const size_t distance = NameDistance(key, row.key);
        // Each hit lowers the limit, so later rows must be strictly closer. Of two keys at the
        // same distance the one earlier in the table wins, which makes the order of the rows part
        // of the result.
        if (distance < best) {
            best = distance;
            // Points at the row in the constant table, because the loop binds a reference. With a
            // copy as loop variable this pointer would dangle once the loop moves on, and it is
            // read after the loop.
            nearest = &row;
        }
    }
    // One suggestion replaces the list: if "color" is the closest key to "colour", the text is
    // "'colour' has no meaning in a form object; write 'color'".
    if (nearest != nullptr) return reason + "; write '" + std::string(nearest->key) + "'";
    // Nothing was close, so all keys of the place follow in table order. For the settings of a
    // method the message ends with "its keys are group, hidden".
    return reason + "; its keys are " + keys;
}

// Builds the complete section of the guide, both marker lines included, with one Markdown table
// for each place. The text depends on nothing but the constant tables, so it comes out the same on
// every call.
std::string KeyReference() {
    // The section opens with the very marker that WriteKeyReference searches for. Leaving it out
    // would make the next update of the guide fail, as the old section could no longer be found.
    std::string text = std::string(kKeyReferenceBegin) + "\n";
    // The outer loop goes by kPlaces, so that list decides the order of the sections and the rows
    // of a place need not stand together in kKeys. Style sheets, for example, come before pictures
    // in the guide, although their rows stand after those of pictures.
    for (const auto& [place, heading] : kPlaces) {
        // The empty line after the bold heading is needed: without it Markdown would take the
        // header row as a continuation of the heading's paragraph. The line break in front
        // separates this place from the table before it.
        text += "\n**" + std::string(heading) + "**\n\n| key | value | default | meaning |\n";
        // Markdown recognizes a table by this line, and it must have as many cells as the header.
        // A new column therefore needs a change in three spots: the header, this line and the row
        // built below.
        text += "|---|---|---|---|\n";
        for (const KeyRow& row : kKeys) {
            if (row.place != place) continue;
            // The texts go in as they are, without escaping, so a type, a default or a meaning
            // must contain neither a vertical bar, which would split the cell, nor a line break,
            // which would end the row. The key "copies" of a page setup, for instance, becomes a
            // row with the cells `copies`, number, 1 and its meaning.
            text += "| `" + std::string(row.key) + "` | " + std::string(row.type) + " | " +
                    std::string(row.fallback.empty() ? "-" : row.fallback) + " | " +
                    std::string(row.meaning) + " |\n";
        }
    }
    // Ends with the closing marker and a line break. WriteKeyReference counts on that break, since
    // it drops the one that followed the old marker.
    return text + "\n" + std::string(kKeyReferenceEnd) + "\n";
}

// Replaces the section between the markers in the guide and keeps the text before and after it.
// Running it again on its own output gives the same file, because the new section carries the
// markers too. False means that the guide could not be read or lacks the markers, and then nothing
// is written.
bool WriteKeyReference(const std::string& guide) {
    const std::optional<std::string> text = ReadSourceFile(guide);
    // A guide that could not be read is given npos here and below, so it takes the same way out as
    // one without markers and shares its message.
    const size_t begin = text ? text->find(kKeyReferenceBegin) : std::string::npos;
    // This search also starts at the top of the file, not at the opening marker, so it finds the
    // first closing marker even if that stands too early; the comparison of the two positions
    // below is there for that case.
    const size_t end = text ? text->find(kKeyReferenceEnd) : std::string::npos;
    // With the markers in reverse order, the text kept before the one and the text kept after the
    // other would overlap, and the part between them would be written twice around the new
    // section. Such a guide is refused and left as it was.
    if (begin == std::string::npos || end == std::string::npos || end < begin) {
        // The markers are copied into std::string because %s needs text that ends in a null
        // character. The temporary strings live until the whole call is done, so their pointers
        // hold while it prints.
        std::fprintf(stderr, "%s: has no lines '%s' and '%s'\n", guide.c_str(),
                     std::string(kKeyReferenceBegin).c_str(),
                     std::string(kKeyReferenceEnd).c_str());
        return false;
    }
    // Looks for the end of the line that holds the closing marker, so anything behind the marker
    // on that same line is replaced along with the section.
    const size_t after = text->find('\n', end);
    // Joins the text before the opening marker, the new section and the text from the line after
    // the closing marker. With BEGIN and END as markers, "A\nBEGIN\nold\nEND\nZ\n" has begin 2,
    // end 12 and after 15: "A\n" is kept, and "Z\n" follows from position 16. If the closing
    // marker stands on a last line without a line break, after is npos and nothing follows; this
    // case is tested first because npos + 1 wraps to 0, which would append the entire old guide.
    const std::string written = text->substr(0, begin) + KeyReference() +
                                (after == std::string::npos ? "" : text->substr(after + 1));
    // Hands over the bytes of the string with their exact count. They belong to `written`, which
    // lives until the function returns, so the view is valid throughout the call.
    WriteOutputFile(guide, {reinterpret_cast<const uint8_t*>(written.data()), written.size()});
    return true;
}

}  // namespace kz::build
