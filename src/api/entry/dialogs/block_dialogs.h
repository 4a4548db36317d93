// What the dialog selectors share: the dialog a block names, the name of its variable or object,
// and the package's event procedure offered each form event of a dialog that it runs.
#pragma once

#include "api/entry/selector_table.h"
#include "api/entry_block.h"
#include "forms/runtime/events/form_event.h"
#include "platform/pstring.h"

namespace kz {

struct DialogContext;

// The dialog at 272 when it is one that was handed out in the running process and not closed;
// otherwise null, with the result set to -1.
DialogContext* BlockDialog(EntryParamBlock& block);

// The dialog's variable or object named at 310.
inline PString31 ObjectName(EntryParamBlock& block) {
    return PString31(BlockAlpha(block).View());
}

// Runs the operation on the block's dialog, when it is one, with the name at 310.
template <typename Operation>
void WithDialog(EntryParamBlock& block, Operation operation) {
    if (DialogContext* dialog = BlockDialog(block)) operation(*dialog, ObjectName(block));
}

// The package's procedure of the innermost run of the dialog in the running process, which is
// the process that runs it. Answers whether the procedure kept the event from the dialog. May
// yield.
bool OfferEventToPackage(DialogContext& dialog, EventRecord& event, PStringView object,
                         FormEvent formEvent, int32_t extra);

}  // namespace kz
