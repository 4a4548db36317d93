// The open and save dialogs in the Toolbox's terms. They behave as win32/file_dialogs.h says.
#pragma once

#include <span>

#include "platform/toolbox/files.h"

namespace kz {

struct StandardFileReply {
    bool good = false;
    FileSpec file;
    FourCharCode type = 0;
};

// The types that the next dialog offers, in place of its own.
void TbSetFileDialogTypes(std::span<const FourCharCode> types);

// The types are looked up in the file-type table; with none, every file is offered.
StandardFileReply TbSFGetFile(PStringView prompt, std::span<const FourCharCode> types = {});
// A name typed without an extension takes the one the file-type table gives the type, so that the
// file is of that type; the question before replacing a file is about that name. A type of the
// table is shown as the dialog's type, and only its files are listed.
StandardFileReply TbSFPutFile(PStringView prompt, PStringView defaultName,
                              FourCharCode type = kUnknownFileType);

// The routines above under whole-word names, which the folders above the platform layer call.
namespace toolbox {

inline void SetFileDialogTypes(std::span<const FourCharCode> types) {
    TbSetFileDialogTypes(types);
}
inline StandardFileReply ChooseFileToOpen(PStringView prompt,
                                          std::span<const FourCharCode> types = {}) {
    return TbSFGetFile(prompt, types);
}
inline StandardFileReply ChooseFileToSave(PStringView prompt, PStringView defaultName,
                                          FourCharCode type = kUnknownFileType) {
    return TbSFPutFile(prompt, defaultName, type);
}

}  // namespace toolbox

}  // namespace kz
