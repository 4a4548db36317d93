// The array classes by name, for headers that hand them over without using them.
#pragma once

#include "foundation/classlib/values/value_base.h"

namespace kz {

template <ValueKind Kind>
class ValueArray;

using BoolArray = ValueArray<ValueKind::Boolean>;
using ShortArray = ValueArray<ValueKind::Short>;
using LongArray = ValueArray<ValueKind::Long>;
using RealArray = ValueArray<ValueKind::Real>;
using TimeArray = ValueArray<ValueKind::Time>;
using DateArray = ValueArray<ValueKind::Date>;

class ObjectArray;

}  // namespace kz
