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
StandardFileReply TbSFPutFile(PStringView prompt, PStringView defaultName);

}  // namespace kz
