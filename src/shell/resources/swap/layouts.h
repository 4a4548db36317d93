// The resource layouts that need code to convert their byte order. Each serves both directions.
#pragma once

#include "platform/byte_swapper.h"

namespace kz {

// Exactly `size` bytes by a template, whatever the template makes of them.
void SwapRecord(ByteSwapper& data, int templateNumber, size_t size);

// 'FOKZ' in the flattened form; an interchange form is left alone.
void SwapFormResource(ByteSwapper& form);
// 'CCKZ'
void SwapFormCodeList(ByteSwapper& code);
// 'Styl', 'Stl#'
void SwapStyleList(ByteSwapper& styles);
// 'PAKZ', which stays scrambled.
void SwapUserResource(ByteSwapper& users);
// The 'HE' family.
void SwapHelpResource(ByteSwapper& help);
// 'NAM#'
void SwapNameList(ByteSwapper& names);
// 'PIC#'
void SwapPictureIndex(ByteSwapper& index);
// 'FON#' of a structure.
void SwapFontList(ByteSwapper& fonts);
// 'SYNT'
void SwapCommandSyntax(ByteSwapper& syntax);
// 'KBNX', 'KBND'
void SwapKbnxResource(ByteSwapper& bundle);
// 'MITM'
void SwapMitmResource(ByteSwapper& item);
// 'MMBR'
void SwapMmbrResource(ByteSwapper& bar);

}  // namespace kz
