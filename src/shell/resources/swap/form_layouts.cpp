// The byte order of flattened forms and of method code.
#include "language/code/method_code.h"
#include "shell/resources/swap/layouts.h"
#include "shell/resources/swap_templates.h"

namespace kz {
namespace {

enum class StoredObjectKind : uint8_t {
    Field = 1,
    Rectangle = 2,
    RoundedRectangle = 3,
    Oval = 4,
    Text = 5,
    Line = 6,
    Variable = 9,
    Picture = 10,
    IncludedList = 11,
    Group = 18,
    Grid = 19,
    GroupBox = 20,
};

// A byte-swap template and the number of bytes it is applied to: kShape is template 32 over 34
// bytes.
struct RecordLayout {
    int templateNumber;
    size_t size;
};

constexpr RecordLayout kGrid{24, 38};
constexpr RecordLayout kVariable{25, 42};
constexpr RecordLayout kEntryAttributes{27, 68};
constexpr RecordLayout kText{28, 28};
constexpr RecordLayout kField{29, 28};
constexpr RecordLayout kIncludedList{30, 48};
constexpr RecordLayout kLineHeader{31, 16};
constexpr RecordLayout kShape{32, 34};

constexpr int kWordsInRect = 4;

void Swap(ByteSwapper& data, RecordLayout layout) {
    SwapRecord(data, layout.templateNumber, layout.size);
}

MutableByteSpan SkipPadded(ByteSwapper& form, size_t length) {
    // An odd length is followed by a pad byte: 5 skips 6 bytes, and the span returned has the pad
    // byte too.
    return form.Skip(length + length % 2);
}

void SwapPictureObject(ByteSwapper& form) {
    constexpr int kWordsInPictureHeader = 5;
    form.Words(kWordsInRect);
    const size_t length = form.Value<uint32_t>();
    // Only the first five words of the picture are swapped. A second swapper does it, while the
    // form itself is already past the picture.
    ByteSwapper(form.Direction(), SkipPadded(form, length)).Words(kWordsInPictureHeader);
}

// What follows the fixed part of a field or a variable.
void SwapActiveTail(ByteSwapper& form) {
    constexpr int16_t kHelpMarker = -2;
    form.SkipEvenPString();
    // The marker and the word after it are optional. The next word says whether entry attributes
    // follow, 0 meaning none.
    if (form.Peek<int16_t>() == kHelpMarker) form.Words(2);
    if (form.Word() == 0) return;
    Swap(form, kEntryAttributes);
    form.SkipEvenPString();
}

// A compiled variable's name is five bytes: a tag, then a 32-bit number.
void SwapCompiledName(const ByteSwapper& form) {
    // A second swapper over the same bytes leaves the form at the start of the record, which Swap
    // converts afterwards. After the 8 bytes of the rectangle, the length is byte 8, the tag byte
    // 9 and the number bytes 10 to 13.
    ByteSwapper name(form.Direction(), form.Rest());
    name.Skip(sizeof(Rect));
    const auto length = name.Value<uint8_t>();
    const auto tag = name.Value<uint8_t>();
    if (length == 5 && (tag == 1 || tag == 7)) name.Long();
}

// One list, with the lists of the groups inside it.
void SwapFormObjects(ByteSwapper& form) {
    // Counts the open lists instead of recursing: a group raises the count from 1 to 2, and the
    // kind that ends it brings it back to 1. Any kind not handled below ends a list. The test of
    // Ok stops the loop when the data runs out early.
    for (int openLists = 1; openLists > 0 && form.Ok();) {
        const auto kind = static_cast<StoredObjectKind>(form.Value<uint8_t>());
        form.Skip(1);
        switch (kind) {
            case StoredObjectKind::Rectangle:
            case StoredObjectKind::RoundedRectangle:
            case StoredObjectKind::Oval:
            case StoredObjectKind::Line: Swap(form, kShape); break;
            case StoredObjectKind::Grid: Swap(form, kGrid); break;
            case StoredObjectKind::IncludedList: Swap(form, kIncludedList); break;
            case StoredObjectKind::Picture: SwapPictureObject(form); break;
            case StoredObjectKind::Text:
            case StoredObjectKind::GroupBox:
                Swap(form, kText);
                SkipPadded(form, form.Value<uint16_t>());
                break;
            case StoredObjectKind::Field:
                Swap(form, kField);
                SwapActiveTail(form);
                break;
            case StoredObjectKind::Variable:
                SwapCompiledName(form);
                Swap(form, kVariable);
                SwapActiveTail(form);
                break;
            case StoredObjectKind::Group:
                form.Words(kWordsInRect);
                ++openLists;
                break;
            default: --openLists; break;
        }
    }
}

bool SwapMethodLine(ByteSwapper line) {
    constexpr size_t kTokenLengthOffset = 2;
    const int16_t tokenLength = line.Peek<int16_t>(kTokenLengthOffset);
    Swap(line, kLineHeader);
    // The tokens are still in the order they came in: native on the way to the file, big-endian on
    // the way from it.
    const ByteOrder from =
        line.Direction() == SwapDirection::ToFile ? kNativeOrder : ByteOrder::Big;
    return tokenLength >= 0 && SwapTokenSequence(from, line.Skip(tokenLength));
}

}  // namespace

void SwapFormResource(ByteSwapper& form) {
    const auto tag = form.Peek<uint32_t>();
    // The tag is recognised in either byte order, and such a resource is left untouched.
    if (tag == "FORM"_code || ReverseBytes(tag) == "FORM"_code) return;

    // The version is doubled so that it reads the same as a word of either order.
    const MutableByteSpan version = form.Skip(2);
    if (!version.empty()) version[1] = version[0];
    form.Repeat(form.Word(), [&] { SwapFormObjects(form); });
}

void SwapFormCodeList(ByteSwapper& code) {
    constexpr size_t kHeaderSize = 10;
    if (code.Remaining() < kHeaderSize) return;
    code.Words(4);
    code.Repeat(std::abs(code.Word()), [&] {
        const int16_t length = code.Word();
        // Each line gets a swapper of its own, so a wrong token length cannot reach into the next
        // line.
        if (length < 0 || !SwapMethodLine({code.Direction(), code.Skip(length)})) code.Fail();
    });
}

}  // namespace kz
