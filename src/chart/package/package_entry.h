// The chart package's one entry. The engine registers the package at start-up beside the
// loaded packages and reaches it only through ChartPackageEntry, with the packages' calling
// convention (kz/plugin.h); the package reaches the engine only through EntryTrampoline.
//
// States: not started until KZPackInit, which makes the globals and stores them in the data slot;
// ready once the start succeeded (only then are commands run); released by KZPackQuit, after
// which the globals stay in the slot without documents and run nothing until the next start.
//
// On every call the current globals are bound from the data slot, and the caller's port is kept.
// A command may call the engine, which may call the entry again (an area event during a command):
// the nesting count makes the outer call's document current again when the inner one ends.
#pragma once

#include <cstdint>
#include <string_view>

#include "chart/document/chart_globals.h"
#include "platform/result_code.h"

namespace kz::chart {

// The name and numbers under which the package is registered. String n of its declaration list
// declares chart routine n: routine 1 is the area routine, the others are commands.
constexpr std::string_view kChartPackageName = "KZ Chart";
constexpr int16_t kChartPackageId = 14500;
constexpr int16_t kChartDeclarationList = 14500;
// Routine 1 serves the chart's areas; routines from 2 to 32767 are commands.
constexpr int32_t kAreaRoutine = 1;
constexpr int32_t kFirstCommand = 2;
constexpr int32_t kLastCommand = 32767;

// The entry, with the signature of KZPackEntry. Can yield.
void ChartPackageEntry(int32_t selector, uint32_t params, int32_t* data, int32_t* result);

// The start of the package, once the globals exist: the engine's environment, the defaults,
// the off-screen port, the tools and the template document. 0 ready, kEngineTooOld, kHeapTooSmall.
[[nodiscard]] ResultCode InitChartGlobals(ChartGlobals& globals);
// What the package starts from: no documents and none current, an empty chart clipboard that
// remembers the system clipboard's count, and no busy span.
void StartPackageValues(ChartGlobals& globals);
// Disposes of the clipboard, every document and what the globals own; the globals stay.
void ReleaseChartPackage(ChartGlobals& globals);
// Closes every document and empties the list; tells the user when an off-screen document a
// method made was still open.
void CloseAllDocuments(ChartGlobals& globals);

}  // namespace kz::chart
