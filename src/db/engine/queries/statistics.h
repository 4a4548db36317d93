// Sums, averages and extremes of a numeric field over a table's current selection.
#pragma once

#include "db/engine/numbers.h"

namespace kz {

enum class Statistic { Sum = 1, Average = 2, Maximum = 3, Minimum = 4 };

// The current record counts with its unsaved value. Reads the field's index instead of the records
// when more than a twentieth of them are selected. 0 for an empty selection, when it was stopped,
// or after raising an error. Can yield.
double ComputeSelectionStatistic(Statistic statistic, TableNumber table, FieldNumber field);

// The same read from the field's index, whatever the share of the records selected; the caller
// makes sure that it is complete (BeginIndexAccess). Raises kFieldNotIndexed, and answers 0, for a
// field without an index of numbers. Can yield.
double ComputeIndexStatistic(Statistic statistic, TableNumber table, FieldNumber field);

}  // namespace kz
