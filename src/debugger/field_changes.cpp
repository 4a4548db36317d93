/*
 * Records which fields changed at which level, as level bits in a word per field, and passes the
 * changes on to field watches and hot links. The words live in a process's debugger record and
 * must be built first, since marks outside their bounds are dropped. Propagating reads the bits
 * without clearing them, so a second call at the same level notifies again unless they were
 * cleared between.
 */
#include "debugger/field_changes.h"

#include <algorithm>

#include "api/field_watch.h"
#include "db/engine/process_state.h"
#include "db/files/opening_hooks.h"
#include "db/files/structure.h"
#include "debugger/call_chain.h"
#include "platform/toolbox/memory.h"
#include "shell/processes/process_record.h"

namespace kz {
namespace {

bool HasTableStates(ProcessRecord& process) {
    const DatabaseProcessState* state = process.database.IfMade();
    return state != nullptr && !state->tableStates.empty();
}

std::vector<TableFieldMap> ChangedFieldMaps(int level) {
    const FieldChangeWords& words = CurrentFieldChangeWords();
    const uint32_t bit = LevelBit(level);
    std::vector<TableFieldMap> maps(words.size(), TableFieldMap{});
    for (size_t table = 0; table < words.size(); ++table) {
        // Field numbers start at 1, so field 3 is read from word 2. Fields numbered kFieldsInMap
        // or higher have no place in the map and are left out.
        for (size_t field = 1; field <= words[table].size() && field < kFieldsInMap; ++field) {
            if ((words[table][field - 1] & bit) != 0) {
                SetFieldBit(maps[table], field);
            }
        }
    }
    return maps;
}

bool SharesAField(const std::vector<TableFieldMap>& watched,
                  const std::vector<TableFieldMap>& changed) {
    // The two lists may cover different numbers of tables; a table present in only one of them
    // cannot match.
    const size_t tables = std::min(watched.size(), changed.size());
    for (size_t table = 0; table < tables; ++table) {
        for (size_t byte = 0; byte < sizeof(TableFieldMap); ++byte) {
            if ((watched[table][byte] & changed[table][byte]) != 0) return true;
        }
    }
    return false;
}

void InvalidateHotLinks(const std::vector<TableFieldMap>& changed) {
    std::vector<HotLinkEntry>& links = HotLinkList();
    std::vector<bool> stale(links.size());
    for (size_t i = 0; i < links.size(); ++i) stale[i] = SharesAField(links[i].fields, changed);
    // A link that depends on a stale one is stale too, however long the chain.
    for (bool grew = true; grew;) {
        // Passes repeat until one adds nothing. If link 1 depends on 2, 2 on 3, and 3 is stale,
        // the first pass marks 2, the second marks 1 and the third ends the loop. Entries are
        // never unmarked, so a cycle ends too.
        grew = false;
        for (size_t i = 0; i < links.size(); ++i) {
            if (stale[i]) continue;
            for (const int16_t other : links[i].dependsOn) {
                if (other >= 1 && static_cast<size_t>(other) <= links.size() && stale[other - 1]) {
                    stale[i] = grew = true;
                    break;
                }
            }
        }
    }
    for (size_t i = 0; i < links.size(); ++i) {
        if (stale[i]) MarkHotLinkStale(links[i]);
    }
}

}  // namespace

uint32_t GlobalFieldChangeMask = 0;

FieldChangeWords& CurrentFieldChangeWords() {
    return CurrentProcess->debugger->fieldChanges;
}

void BuildFieldChangeWords(ProcessRecord& process) {
    if (process.ended || !HasTableStates(process)) return;
    FieldChangeWords& words = process.debugger->fieldChanges;
    // Taken before the resize, to tell new tables from known ones. Growing from 2 tables to 3
    // gives the third kAllLevels in its fields, while fields added to the first two start at 0 and
    // existing words keep their bits.
    const size_t known = words.size();
    words.resize(static_cast<size_t>(TableCount()));
    for (size_t table = 0; table < words.size(); ++table) {
        const auto fields =
            static_cast<size_t>(TableFields(static_cast<int>(table) + 1).FieldCount());
        words[table].resize(fields, table < known ? 0 : kAllLevels);
    }
}

void BuildFieldChangeWordsOfAllProcesses() {
    for (ProcessRecord* process : ProcessList) {
        if (process != nullptr) BuildFieldChangeWords(*process);
    }
}

void RebuildFieldChangeWords() {
    // With no table known, the rebuild starts all fields at kAllLevels. If the process has ended
    // or has no table states, the list stays empty.
    CurrentFieldChangeWords().clear();
    BuildFieldChangeWords(*CurrentProcess);
}

void ResetTableChangeWords(int table) {
    FieldChangeWords& words = CurrentFieldChangeWords();
    if (table >= 1 && static_cast<size_t>(table) <= words.size()) {
        std::ranges::fill(words[static_cast<size_t>(table) - 1], kAllLevels);
    }
    GlobalFieldChangeMask = kAllLevels;
}

void KeepChangeBitsAboveLevel(int level) {
    if (level <= 0 || TableCount() == 0) return;
    // The shift drops the low kChangeLevels - level bits, so a higher level keeps more. The first
    // branch avoids a negative shift count.
    const uint32_t kept =
        level >= kChangeLevels ? kAllLevels : kAllLevels << (kChangeLevels - level);
    for (std::vector<uint32_t>& table : CurrentFieldChangeWords()) {
        for (uint32_t& word : table) word &= kept;
    }
}

void MarkFieldChanged(int table, int field, int level) {
    FieldChangeWords& words = CurrentFieldChangeWords();
    if (table < 1 || static_cast<size_t>(table) > words.size()) return;
    std::vector<uint32_t>& fields = words[static_cast<size_t>(table) - 1];
    if (field < 1 || static_cast<size_t>(field) > fields.size()) return;
    fields[static_cast<size_t>(field) - 1] |= LevelBit(level);
}

void ClearFieldChangesAtLevel(int level) {
    const uint32_t bit = LevelBit(level);
    for (std::vector<uint32_t>& table : CurrentFieldChangeWords()) {
        for (uint32_t& word : table) word &= ~bit;
    }
}

void PropagateFieldChanges(int level) {
    if (FieldWatchList().empty()) return;
    const std::vector<TableFieldMap> changed = ChangedFieldMaps(level);
    bool told = false;
    for (const FieldWatchEntry& entry : FieldWatchList()) {
        if (!SharesAField(entry.fields, changed)) continue;
        FieldWatchChangesPending = HotLinkChangesPending = true;
        ++FieldWatchChangeCount;
        NotifyFieldWatchTarget(entry.target);
        told = true;
    }
    // Runs once after the loop, however many watches matched, and not at all when none did.
    if (told) InvalidateHotLinks(changed);
}

}  // namespace kz
