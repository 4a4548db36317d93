// What the dialog selectors share: the dialog a block names, and the package's event procedure
// offered each form event of a dialog that it runs.
#pragma once

#include "api/entry_block.h"
#include "forms/runtime/events/form_event.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;

// The dialog at 272 when it is one that was handed out in the running process and not closed;
// otherwise null, with the result set to -1.
DialogContext* BlockDialog(EntryParamBlock& block);

// The package's procedure of the innermost run of the dialog in the running process, which is
// the process that runs it. Answers whether the procedure kept the event from the dialog. May
// yield.
bool OfferEventToPackage(DialogContext& dialog, EventRecord& event, PStringView object,
                         FormEvent formEvent, int32_t extra);

}  // namespace kz
