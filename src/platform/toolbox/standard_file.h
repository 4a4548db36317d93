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

}  // namespace kz
