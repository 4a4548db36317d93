// Walks an index as the running process sees it, its own transaction's changes included.
#pragma once

#include <memory>

#include "db/engine/indexes/index_key.h"
#include "platform/result_code.h"

namespace kz {

enum class SortDirection { Ascending, Descending };

// Gives records in the order of their keys, and those with equal keys in the order of their
// numbers. The index of a subtable's field gives a record once for each distinct key in it.
//
// The index must be complete (see BeginIndexAccess). A cursor never yields and holds on to
// nothing, so it may be kept while the process yields or the index changes.
class IndexCursor {
public:
    explicit IndexCursor(IndexNumber index, const KeyRange& range = {},
                         SortDirection direction = SortDirection::Ascending);
    ~IndexCursor();

    // kNoRecord at the end, or after a failure.
    RecordNumber Next();

    // The key of the record just given.
    std::string_view Key() const;

    // The first failure. It has not been reported.
    [[nodiscard]] ResultCode Error() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace kz
