// Choosing the documents that the engine reads and writes. Every place that lets the user name a
// document goes through these: they decide whether the user must be asked, show the system's open
// or save dialog filtered by type, turn the answer into a full path and remember the folder used.
//
// A path is an engine path of at most 255 characters; an empty one means that the document is not
// named yet, and after a chooser that the user cancelled. The choosers run in the calling process
// and yield only inside their modal dialog.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/four_char_code.h"
#include "platform/geometry.h"
#include "platform/pstring.h"
#include "platform/toolbox/paths.h"

namespace kz {

struct DialogRecord;

// The answer of the last chooser call, shared by the whole engine.
struct DocumentReplyRecord {
    bool good = false;  // A document was chosen or named.
    FourCharCode type = 0;
    VolumeRef folder = kDefaultVolume;  // Of a document chosen through a dialog; else the default.
    PString63 name;
};
inline DocumentReplyRecord DocumentReply;

// The folder of the last document chosen through a dialog; the default folder at first.
inline VolumeRef CurrentDocumentFolder = kDefaultVolume;

// The creator given to every document the engine makes.
constexpr FourCharCode kDocumentCreator = "KZrt"_code;

// Type codes that stand for a family of types when the user is asked.
namespace document_types {
constexpr FourCharCode kAnyFile = 0;
constexpr FourCharCode kStructures = "!!!!"_code;
constexpr FourCharCode kDataFiles = "$$$$"_code;
constexpr FourCharCode kApplicationTypes = "***+"_code;  // The four of 'KZTY' 0.
constexpr FourCharCode kReports = "----"_code;
constexpr FourCharCode kDataFilesOrData = "////"_code;
constexpr FourCharCode kAnyType = "@@@@"_code;
}  // namespace document_types

enum class Question : uint8_t { IfUnnamed, Always };
enum class DocumentVariable : uint8_t { Leave, Set };

// A type of 0 means 'TEXT'. A named path without an extension after its last folder gets the
// type's. With DocumentVariable::Set the process variable DOCUMENT receives the path.
void ChooseSaveDocument(PString255& path, std::string_view proposedName, Question question,
                        FourCharCode type, DocumentVariable variable);
inline void ChooseSaveDocumentIfUnnamed(PString255& path, FourCharCode type) {
    ChooseSaveDocument(path, {}, Question::IfUnnamed, type, DocumentVariable::Set);
}
inline void ChooseSaveDocumentAlways(PString255& path, FourCharCode type) {
    ChooseSaveDocument(path, {}, Question::Always, type, DocumentVariable::Set);
}

// A save dialog laid out by its caller: the prompt is its title, its content's top left corner
// stands at `topLeft`, the items of the 'DITL' `itemsId` come below the dialog's own, numbered from
// the first added item of the file dialogs (win32/dialogs/file_dialogs.h), and `hook` hears them.
// No name is proposed. Without that 'DITL' the dialog has no items of its own.
struct CustomSaveDialog {
    std::string_view prompt;
    Point topLeft;
    int16_t itemsId = 0;
    std::function<void(int item, DialogRecord* dialog)> hook;
};
// Always asks; the answer goes where ChooseSaveDocumentAlways leaves it.
void ChooseSaveDocumentIn(const CustomSaveDialog& layout, PString255& path, FourCharCode type);

// Asks only when the path is empty. A named path of a document that does not exist gets the
// type's extension. Answers the index of the filter that was chosen, from 1; 0 without a dialog.
int16_t ChooseOpenDocument(PString255& path, FourCharCode type, DocumentVariable variable);

// The extension that documents of the type get: the file-type table's, else the type's first
// three characters.
std::string DefaultExtensionOf(FourCharCode type);

}  // namespace kz
