// Pictures: drawing kept as PICT version 2 bytes.
//
//   offset  size
//        0     2  the low 16 bits of the length, which nothing relies on
//        2     8  the frame
//       10        opcodes and their data, big-endian, up to the end opcode
//
// The first ten bytes are big-endian in files and in the machine's order in memory. Everything here
// takes and gives the form in memory unless it says otherwise.
#pragma once

#include "platform/graphics/drawing_state.h"

namespace kz {

constexpr size_t kPictureHeaderSize = 10;

// Between the stored form and the form in memory, either way. Too short a picture is left alone.
void SwapPictureHeader(MutableByteSpan picture);

// Empty for too short a picture.
Rect PictureFrame(ByteSpan picture);

// A picture of one image, in the stored form. It leaves out what lies outside `opaque`, if given.
ByteVector EncodeImagePicture(const Surface& image, const Region* opaque = nullptr);

// A picture document: a header of this size, which nothing reads, then a picture in the stored
// form.
constexpr size_t kPictureDocumentHeader = 512;

// The picture of a document, in the form of memory; empty when the document is too short for one
// or its picture is not sound.
ByteVector PictureOfDocument(ByteSpan document);

// Whether it has a frame and its opcodes can be followed to the end. Versions 1 and 2 are
// understood, and bytes after the end opcode are ignored.
bool IsSoundPicture(ByteSpan picture);

// Draws the picture with its frame scaled to `destination`, within `clip`. A damaged picture draws
// nothing and gives false.
bool PlayPicture(ByteSpan picture, const Rect& destination, DrawingTarget& target,
                 const Region& clip = kEverywhere);

}  // namespace kz
