// Chart documents for the tests: one of every kind of object, with values in every field that a
// stream carries, so that a field lost or turned on the way shows.
#pragma once

#include <initializer_list>
#include <memory>

#include "chart/document/chart_globals.h"
#include "chart/graph/graph_record.h"

namespace kz::chart::test {

// A column chart with a real and an integer series, text categories and fixed-text series names,
// its 2D part and its own block filled.
GraphPointer SampleGraphRecord();

// Text, picture, graph, bitmap, rectangle, polygon, arc, line and a group holding a group; some
// objects selected, marked or edited (which a save drops), one published, one subscribed.
void FillSampleDocument(ChartDocument& document);

// Clears the flags that a save drops, at every depth, as a read gives them back.
void DropMomentaryFlags(ChartObjectList& list);

// Starts the package on a current engine and makes one document, which it answers.
ChartDocument* StartWithDocument(ChartGlobals& globals);

// Selects the objects (with those already selected) and makes the selection again.
void SelectObjects(ChartDocument& document, std::initializer_list<ChartObject*> objects);

// The bytes of a small picture: its size, its frame and an end.
ByteVector SamplePicture();

}  // namespace kz::chart::test
