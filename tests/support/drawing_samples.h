// Surfaces to draw on in tests, ways to look at them, and something to draw.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/byte_io.h"
#include "platform/toolbox/drawing/offscreen.h"

namespace kz::test {

// A white world that is the current port until another is chosen.
std::unique_ptr<GraphicsWorld> SelectNewWorld(const Rect& bounds, int depth = 32);

// A string for each row: '.' for white, '#' for black, '+' for any other colour.
using Sketch = std::vector<std::string>;
Sketch SketchOf(const Surface& surface);

// How many pixels of two surfaces with the same bounds differ in colour.
int CountDifferences(const Surface& a, const Surface& b);

// Uses every kind of drawing operation in the current port, within these bounds.
constexpr Rect kSampleSceneBounds{0, 0, 120, 160};
void DrawSampleScene();
ByteVector SampleScenePicture();

}  // namespace kz::test
