/*
 * Converts the document's settings to and from their packed 762-byte stored form, field by field,
 * so that neither struct padding nor the machine's byte order reaches the data. Writing and
 * reading run through the same four stages in the same order: view, flag bytes, tools, rulers,
 * followed by a short tail. No field carries a tag, so its place in the sequence is its offset,
 * and each write helper has a read twin that must change with it. The reader first copies the
 * stored bytes into a zeroed full-size block and parses that, which is how shorter blocks are
 * accepted.
 */
#include "chart/document/chart_settings.h"

#include <algorithm>
#include <cassert>

#include "platform/byte_io.h"

namespace kz::chart {

namespace {

// The seven option bytes from offset 85 and the fifteen display bytes from offset 92, in order.
template <typename Settings>
auto FlagBytes(Settings& settings) {
    // One table serves both directions: const settings give pointers to read from, others give
    // pointers to fill. An entry's position is its offset less 85, so entry 7 (toolStripShown) is
    // byte 92 and entry 21 (gridSnap) is byte 106, with gridStep following at 107. Moving or
    // adding an entry shifts what later bytes mean. The pointers hold good while `settings` lives.
    return std::array{&settings.unused85,           &settings.editingAllowed,
                      &settings.scrollBarsEnabled,  &settings.rulerOriginLocked,
                      &settings.confirmTypeChange,  &settings.printOrder,
                      &settings.frameAround,        &settings.toolStripShown,
                      &settings.scrollBarsShown[0], &settings.scrollBarsShown[1],
                      &settings.viewFlag2,          &settings.viewFlag3,
                      &settings.rulersShown[0],     &settings.rulersShown[1],
                      &settings.pageFrameShown,     &settings.pageShadowShown,
                      &settings.zoomBoxShown,       &settings.showValues,
                      &settings.zoomedToFit,        &settings.currentTool,
                      &settings.keepTool,           &settings.gridSnap};
}

void WriteDocumentRect(ByteWriter& writer, const DocumentRect& rect) {
    for (const DocumentUnit value : {rect.top, rect.left, rect.bottom, rect.right})
        writer.I32(value);
}

DocumentRect ReadDocumentRect(ByteReader& reader) {
    // The order of these reads is the stored order, top and left before bottom and right.
    DocumentRect rect;
    rect.top = reader.I32();
    rect.left = reader.I32();
    rect.bottom = reader.I32();
    rect.right = reader.I32();
    return rect;
}

void WritePatterns(ByteWriter& writer, const PatternTable& patterns) {
    // Patterns are raw bytes, so the writer's byte order does not affect them. A table takes 33 x
    // 8 = 264 bytes, which puts penPatterns at 211 + 264 = 475 and the ruler origin at 739.
    for (const Pattern& pattern : patterns) writer.Bytes(pattern);
}

void ReadPatterns(ByteReader& reader, PatternTable& patterns) {
    for (Pattern& pattern : patterns) {
        const ByteSpan bytes = reader.Bytes(pattern.size());
        // When no bytes come back, the pattern keeps the value it had.
        if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), pattern.begin());
    }
}

void WriteView(ByteWriter& writer, const ChartSettings& settings) {
    // Bytes named unused are stored and read back like the others, so whatever value they hold
    // survives a round trip.
    writer.U8(settings.unused0);
    writer.I16(settings.penWidth);
    writer.I16(settings.originPixelH);
    writer.I16(settings.originPixelV);
    writer.I32(settings.scrollH);
    writer.I32(settings.scrollV);
    writer.I32(settings.zoom);
    writer.I32(settings.scaleH);
    writer.I32(settings.scaleV);
    writer.U8(settings.identityTransform);
    writer.U8(settings.unused28);
    const DrawingTransform& t = settings.transform;
    for (const Fixed1616 value : {t.a, t.b, t.c, t.d, t.tx, t.ty}) writer.I32(value);
    const PageMargins& margins = settings.pageMargins;
    for (const int16_t value : {margins.left, margins.right, margins.top, margins.bottom}) {
        writer.I16(value);
    }
    writer.I32(settings.pageSize.width);
    writer.I32(settings.pageSize.height);
    WriteDocumentRect(writer, settings.pageBounds);
}

void ReadView(ByteReader& reader, ChartSettings& settings) {
    settings.unused0 = reader.U8();
    settings.penWidth = reader.I16();
    settings.originPixelH = reader.I16();
    settings.originPixelV = reader.I16();
    settings.scrollH = reader.I32();
    settings.scrollV = reader.I32();
    settings.zoom = reader.I32();
    settings.scaleH = reader.I32();
    settings.scaleV = reader.I32();
    settings.identityTransform = reader.U8();
    settings.unused28 = reader.U8();
    DrawingTransform& t = settings.transform;
    // The loop goes over addresses because a list of the values would fill copies and leave the
    // transform unchanged.
    for (Fixed1616* value : {&t.a, &t.b, &t.c, &t.d, &t.tx, &t.ty}) *value = reader.I32();
    PageMargins& margins = settings.pageMargins;
    for (int16_t* value : {&margins.left, &margins.right, &margins.top, &margins.bottom}) {
        *value = reader.I16();
    }
    settings.pageSize.width = reader.I32();
    settings.pageSize.height = reader.I32();
    settings.pageBounds = ReadDocumentRect(reader);
}

void WriteTools(ByteWriter& writer, const ChartSettings& settings) {
    writer.I32(settings.gridStep);
    // The vertical coordinate is stored first.
    writer.I32(settings.lastClick.v);
    writer.I32(settings.lastClick.h);
    writer.I16(settings.newGraphType);
    writer.U8(settings.hitMode);
    writer.U8(settings.justification);
    const TextFormat& text = settings.textFormat;
    writer.I16(text.font);
    writer.I16(text.size);
    writer.I16(text.face);
    writer.I32(text.colour);
    // The pen must take 16 bytes and the fill 14, or defaultCornerRadius no longer lands on 163
    // (133 + 16 + 14).
    WritePen(writer, settings.defaultPen);
    WritePaint(writer, settings.defaultFill);
    writer.I32(settings.defaultCornerRadius);
    writer.U8(settings.defaultLineEnds);
    writer.U8(settings.defaultArrows);
    writer.I32(settings.defaultUserValue);
}

void ReadTools(ByteReader& reader, ChartSettings& settings) {
    settings.gridStep = reader.I32();
    settings.lastClick.v = reader.I32();
    settings.lastClick.h = reader.I32();
    settings.newGraphType = reader.I16();
    settings.hitMode = reader.U8();
    settings.justification = reader.U8();
    TextFormat& text = settings.textFormat;
    text.font = reader.I16();
    text.size = reader.I16();
    text.face = reader.I16();
    text.colour = reader.I32();
    settings.defaultPen = ReadPen(reader);
    settings.defaultFill = ReadPaint(reader);
    settings.defaultCornerRadius = reader.I32();
    settings.defaultLineEnds = reader.U8();
    settings.defaultArrows = reader.U8();
    settings.defaultUserValue = reader.I32();
}

void WriteRulers(ByteWriter& writer, const ChartSettings& settings) {
    const RulerSettings& rulers = settings.rulerSettings;
    writer.I16(rulers.subdivisions);
    writer.I32(rulers.labelStep);
    writer.I32(rulers.tickSpacing);
    writer.I16(rulers.markerH);
    writer.I16(rulers.markerV);
    for (const Rect& rect : {rulers.cornerRect, rulers.topRulerRect, rulers.leftRulerRect}) {
        writer.WriteRect(rect);
    }
    WritePatterns(writer, settings.fillPatterns);
    WritePatterns(writer, settings.penPatterns);
    writer.I32(settings.rulerOrigin.unit);
    writer.I32(settings.rulerOrigin.h);
    writer.I32(settings.rulerOrigin.v);
}

void ReadRulers(ByteReader& reader, ChartSettings& settings) {
    RulerSettings& rulers = settings.rulerSettings;
    rulers.subdivisions = reader.I16();
    rulers.labelStep = reader.I32();
    rulers.tickSpacing = reader.I32();
    rulers.markerH = reader.I16();
    rulers.markerV = reader.I16();
    for (Rect* rect : {&rulers.cornerRect, &rulers.topRulerRect, &rulers.leftRulerRect}) {
        *rect = reader.ReadRect();
    }
    ReadPatterns(reader, settings.fillPatterns);
    ReadPatterns(reader, settings.penPatterns);
    settings.rulerOrigin.unit = reader.I32();
    settings.rulerOrigin.h = reader.I32();
    settings.rulerOrigin.v = reader.I32();
}

}  // namespace

void WriteSettingsBlock(ByteWriter& writer, const ChartSettings& settings) {
    // The writer may already hold other data, such as the length ahead of the block, so the size
    // is measured from here. The variable has no other use, and builds without assertions leave it
    // unread.
    [[maybe_unused]] const size_t start = writer.Size();
    WriteView(writer, settings);
    for (const uint8_t* flag : FlagBytes(settings)) writer.U8(*flag);
    WriteTools(writer, settings);
    WriteRulers(writer, settings);
    writer.I32(settings.lastObjectId);
    writer.I32(0);  // the print record's handle, which means nothing outside memory
    writer.U8(static_cast<uint8_t>(settings.autoSaveMode));
    writer.U8(settings.confirmClose);
    writer.U8(settings.unused761);
    assert(writer.Size() - start == kSettingsSize);
}

ChartSettings ReadSettingsBlock(ByteReader& reader, int32_t length) {
    // Zeros, not the defaults of ChartSettings, stand for what was not stored: a block of 107
    // bytes ends before gridStep, which becomes 0 instead of kUnitsPerPoint, and confirmClose
    // becomes 0 instead of 1.
    std::array<uint8_t, kSettingsSize> block{};
    // A negative length counts as 0. One of 800 takes 762 bytes and leaves the other 38 unread in
    // `reader`.
    const size_t stored = static_cast<size_t>(std::clamp(length, 0, kSettingsSize));
    const ByteSpan bytes = reader.Bytes(stored);
    std::copy(bytes.begin(), bytes.end(), block.begin());
    // Parsing a full-size copy means the field reads cannot run past the stored part into whatever
    // follows it in `reader`. The copy is still in the source's byte order, so that order is
    // passed on. A length that ends inside a field gives it its stored bytes followed by zeros.
    ByteReader fields(block, reader.Order());
    ChartSettings settings;
    ReadView(fields, settings);
    for (uint8_t* flag : FlagBytes(settings)) *flag = fields.U8();
    ReadTools(fields, settings);
    ReadRulers(fields, settings);
    settings.lastObjectId = fields.I32();
    // Passes over bytes 755 to 758 whatever they hold, so that autoSaveMode is read from 759.
    fields.Skip(sizeof(int32_t));
    settings.autoSaveMode = static_cast<AutoSaveMode>(fields.U8());
    settings.confirmClose = fields.U8();
    settings.unused761 = fields.U8();
    return settings;
}

}  // namespace kz::chart
