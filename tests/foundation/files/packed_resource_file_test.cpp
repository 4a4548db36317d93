/*
 * Packed resource images are assembled byte by byte and compared with what PackedResourceFile
 * reads, changes and writes back. Most tests open several PackedResourceFile objects in turn on
 * the one handle the fixture owns, so the image carries the state from one to the next. Destroying
 * a changed file writes its image, which is why the inner scopes matter: a file has to be gone
 * before its handle is compared, reopened or disposed. Helpers turn handles into strings so that
 * contents can be compared directly.
 */
#include "foundation/classlib/resource_files/packed_resource_file.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/text/strings.h"
#include "support/array_contents.h"

namespace kz {
namespace {

constexpr FourCharCode kTool = "TOOL"_code;
constexpr FourCharCode kIcon = "ICON"_code;

// An image built byte by byte, in either order.
class ImageBuilder {
public:
    explicit ImageBuilder(bool bigEndian) : bigEndian_(bigEndian) {}

    // Twelve bytes: two fixed words and the record count. The count is whatever the caller passes,
    // not the number of entries added, so a test can state a wrong one.
    ImageBuilder& Header(int32_t count) {
        Put32(0x56524553);
        Put32(0x30313030);
        Put32(static_cast<uint32_t>(count));
        return *this;
    }
    // A record is 48 bytes (marker 4, type 4, name 32, size 4, id 2, filler 2), followed by the
    // data and its padding.
    ImageBuilder& Entry(FourCharCode type, int16_t id, std::string_view name,
                        std::string_view data) {
        Put32(0x8E8EA1A1);
        Put32(type);
        std::string field(32, '\0');
        // The length byte takes the full name size while the copy below stops at 31 bytes, so
        // callers must pass names of at most 31 characters.
        field[0] = static_cast<char>(name.size());
        name.copy(field.data() + 1, 31);
        bytes_ += field;
        // The size is that of the data without its padding, so a reader has to round it up to find
        // the next record.
        Put32(static_cast<uint32_t>(data.size()));
        Put16(static_cast<uint16_t>(id));
        Put16(0);
        bytes_ += data;
        // Pads to a multiple of four: 7 bytes get 1 and 6 bytes get 2. For 4 bytes the inner
        // result is 4, which the outer remainder turns into 0.
        bytes_.append((4 - data.size() % 4) % 4, '\0');
        return *this;
    }
    // Four bytes that differ from the record marker, so what follows stays on a four-byte
    // boundary.
    ImageBuilder& Garbage() {
        bytes_ += "junk";
        return *this;
    }

    // Makes a new handle on each call, which the caller has to dispose.
    Handle NewHandle() const {
        return HandleManager::NewHandleFromData(bytes_.data(), static_cast<int32_t>(bytes_.size()));
    }
    const std::string& Bytes() const { return bytes_; }

private:
    void Put32(uint32_t value) { PutBytes(value, 4); }
    void Put16(uint16_t value) { PutBytes(value, 2); }
    void PutBytes(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            // For a four-byte value the first byte uses shift 24 in big-endian order and 0 in
            // little-endian order; for two bytes it is 8 or 0. The cast below keeps the low eight
            // bits.
            const int shift = 8 * (bigEndian_ ? count - 1 - i : i);
            bytes_ += static_cast<char>(value >> shift);
        }
    }

    bool bigEndian_;
    std::string bytes_;
};

// A null handle becomes a visible text, so a failed lookup shows up as a mismatch instead of a
// crash on the dereference.
std::string HandleText(Handle handle) {
    if (handle == nullptr) return "(null)";
    return {reinterpret_cast<const char*>(*handle),
            static_cast<size_t>(HandleManager::GetHandleSize(handle))};
}

// The text is copied before the release, because the release may free the data. Each call gives
// back the use it took and so leaves the use count as it was.
std::string ResourceText(PackedResourceFile& file, FourCharCode type, int16_t id) {
    const ResourceHandle resource = file.GetResource(type, id, nullptr);
    const std::string text = HandleText(resource);
    file.ReleaseResource(resource);
    return text;
}

class PackedFile : public ::testing::Test {
protected:
    // Runs after the locals of the test body are destroyed, so a file that writes on destruction
    // still finds the handle alive.
    ~PackedFile() override { HandleManager::DisposeHandle(image_); }

    Handle image_ = HandleManager::NewEmptyHandle();
};

TEST_F(PackedFile, AnEmptyImageAndImagesThatAreRefused) {
    const Handle empty = ImageBuilder(false).Header(0).NewHandle();
    {
        PackedResourceFile file(empty, PackedImage::Read);
        EXPECT_TRUE(file.IsOpen());
        EXPECT_FALSE(file.IsChanged());
        // With no resources the type list is null, not an empty list.
        EXPECT_EQ(file.GetTypeList(), nullptr);
        EXPECT_EQ(file.UniqueId(kTool), 1);
        EXPECT_EQ(file.CountResources(kTool), 0);
    }
    HandleManager::DisposeHandle(empty);

    // Eleven bytes, one short of a complete header. The second image keeps the full length and
    // differs only in its first four bytes.
    const std::string shortImage = ImageBuilder(false).Header(0).Bytes().substr(0, 11);
    const std::string badSignature = "XXXX" + ImageBuilder(false).Header(0).Bytes().substr(4);
    for (const std::string& bytes : {shortImage, badSignature}) {
        PackedResourceFile file(bytes.data(), static_cast<int32_t>(bytes.size()));
        EXPECT_FALSE(file.IsOpen());
        // A refused image makes each call fail in its own way: an error code from Flush, -1 for an
        // id and null for a resource.
        EXPECT_EQ(file.Flush(), kPackedFileInvalid);
        EXPECT_EQ(file.AddResource(kTool, 1, nullptr, "x", 1), -1);
        EXPECT_EQ(file.GetResource(kTool, 1, nullptr), nullptr);
    }
    PackedResourceFile none(nullptr, PackedImage::Create);
    EXPECT_FALSE(none.IsOpen());
}

TEST_F(PackedFile, FlushWritesRecordsFromTheHighestTypeAndIdDown) {
    {
        PackedResourceFile file(image_, PackedImage::Create);
        EXPECT_EQ(file.AddResource(kIcon, 5, nullptr, "icon", 4), 5);
        EXPECT_EQ(file.AddResource(kTool, 2, nullptr, "second", 6), 2);
        EXPECT_EQ(file.AddResource(kTool, 7, nullptr, "seventh", 7), 7);
        EXPECT_EQ(file.Flush(), 0);
        EXPECT_FALSE(file.IsChanged());
    }
    const std::string expected = ImageBuilder(false)
                                     .Header(3)
                                     .Entry(kTool, 7, "", "seventh")
                                     .Entry(kTool, 2, "", "second")
                                     .Entry(kIcon, 5, "", "icon")
                                     .Bytes();
    // Compared after the file is gone, so the result covers the flush and whatever destruction
    // did.
    EXPECT_EQ(HandleText(image_), expected);

    PackedResourceFile again(image_, PackedImage::Read);
    // Lists run upwards although the records are stored downwards.
    EXPECT_EQ(test::Numbers(again.GetTypeList()),
              (std::vector<int32_t>{int32_t(kIcon), int32_t(kTool)}));
    EXPECT_EQ(test::Numbers(again.GetResourceIds(kTool)), (std::vector<int32_t>{2, 7}));
    // Positions count from 1 in ascending id order: 1 is id 2 and 2 is id 7. Positions 0 and 3 lie
    // outside and give -1.
    EXPECT_EQ(again.GetIndResourceId(kTool, 2), 7);
    EXPECT_EQ(again.GetIndResourceId(kTool, 3), -1);
    EXPECT_EQ(again.GetIndResourceId(kTool, 0), -1);
    EXPECT_EQ(again.GetResourceSizeById(kTool, 7), 7);
    EXPECT_EQ(ResourceText(again, kTool, 2), "second");
    EXPECT_EQ(ResourceText(again, kIcon, 5), "icon");
}

// Reverses the first four bytes, so that one conversion too many shows.
int swapCalls = 0;
// Expects the ToMemory direction on every call, even when the file is being written. One call
// turns "ABCDxy" into "DCBAxy"; a second would restore the original and give the mistake away.
bool ReverseFirstWord(SwapDirection direction, FourCharCode, int32_t length, uint8_t* data) {
    EXPECT_EQ(direction, SwapDirection::ToMemory);
    ++swapCalls;
    if (length >= 4) std::reverse(data, data + 4);
    return true;
}

TEST_F(PackedFile, AnImageOfTheOtherOrderIsConvertedOnceAndWrittenInMemoryOrder) {
    // The counter is a global and keeps its value between tests.
    swapCalls = 0;
    // The fixture's empty handle is disposed before it is replaced, or it would leak; the
    // destructor then disposes the new one.
    HandleManager::DisposeHandle(image_);
    image_ = ImageBuilder(true)
                 .Header(2)
                 .Entry(kTool, 300, "Main", "ABCDxy")
                 .Entry(kIcon, -2, "", "WXYZ")
                 .NewHandle();
    {
        PackedResourceFile file(image_, PackedImage::Read);
        ASSERT_TRUE(file.IsOpen());
        file.SetSwapProc(ReverseFirstWord);
        EXPECT_EQ(test::Numbers(file.GetResourceIds(kTool)), (std::vector<int32_t>{300}));
        EXPECT_EQ(file.GetResourceSizeById(kTool, 300), 6);
        const ResourceHandle first = file.GetResource(kTool, 300, nullptr);
        const ResourceHandle second = file.GetResource(kTool, 300, nullptr);
        // The second request shares the loaded handle, so the converter has run once, not twice.
        EXPECT_EQ(first, second);
        EXPECT_EQ(HandleText(first), "DCBAxy");
        EXPECT_EQ(swapCalls, 1);
        file.ReleaseResource(first);
        // Reading the records counted as a change, so destruction writes the image again.
        EXPECT_TRUE(file.IsChanged());
    }
    // The icon was not fetched above, so writing the image had to load and convert it: one call
    // for the tool plus one for the icon.
    EXPECT_EQ(swapCalls, 2);
    EXPECT_EQ(HandleText(image_), ImageBuilder(false)
                                      .Header(2)
                                      .Entry(kTool, 300, "Main", "DCBAxy")
                                      .Entry(kIcon, -2, "", "ZYXW")
                                      .Bytes());
    PackedResourceFile again(image_, PackedImage::Read);
    again.SetSwapProc(ReverseFirstWord);
    // The rewritten image is already in memory order, so the converter is set but not called and
    // the count stays at 2.
    EXPECT_EQ(ResourceText(again, kIcon, -2), "ZYXW");
    EXPECT_EQ(swapCalls, 2);
}

TEST_F(PackedFile, TheReaderSkipsWhatIsNoRecordAndStopsAtTheEnd) {
    // The header count limits the steps taken, not the records found. Garbage uses up a step, so a
    // count of 2 still reaches the record behind it and a count of 1 does not. A count of 9 ends
    // with the data, and a repeated id is listed once.
    const struct {
        ImageBuilder image;
        std::vector<int32_t> expected;
    } cases[] = {
        {ImageBuilder(false).Header(2).Garbage().Entry(kTool, 1, "", "a"), {1}},
        {ImageBuilder(false).Header(1).Garbage().Entry(kTool, 1, "", "a"), {}},
        {ImageBuilder(false).Header(9).Entry(kTool, 1, "", "a").Entry(kTool, 2, "", "b"), {1, 2}},
        {ImageBuilder(false).Header(2).Entry(kTool, 1, "", "a").Entry(kTool, 1, "", "b"), {1}},
    };
    for (const auto& [image, expected] : cases) {
        PackedResourceFile file(image.Bytes().data(), static_cast<int32_t>(image.Bytes().size()));
        // A type without resources yields no list at all, which value_or turns into the empty
        // vector of the second case.
        EXPECT_EQ(test::Numbers(file.GetResourceIds(kTool)).value_or(std::vector<int32_t>{}),
                  expected);
    }

    // A record that claims more data than the image holds is not taken.
    std::string cut = ImageBuilder(false).Header(2).Entry(kTool, 1, "", "a").Bytes();
    // The whole record would take 48 + 40 = 88 bytes. Cut at 60, it still claims 40 bytes of data
    // but holds 12.
    cut += ImageBuilder(false).Entry(kTool, 2, "", std::string(40, 'z')).Bytes().substr(0, 60);
    PackedResourceFile file(cut.data(), static_cast<int32_t>(cut.size()));
    EXPECT_EQ(test::Numbers(file.GetResourceIds(kTool)), (std::vector<int32_t>{1}));
    EXPECT_EQ(file.GetResource(kTool, 2, nullptr), nullptr);
}

TEST_F(PackedFile, AddingNeverReplaces) {
    PackedResourceFile file(image_, PackedImage::Create);
    EXPECT_EQ(file.AddResource(kTool, 128, nullptr, "first", 5), 128);
    for (int i = 0; i < 20; ++i) {
        // The id is taken, so another is handed out. Twenty of these and the first resource make
        // the 21 counted below; a replacement would leave fewer.
        const int16_t id = file.AddResource(kTool, 128, nullptr, "other", 5);
        EXPECT_GE(id, 1);
        EXPECT_LE(id, 31999);
        EXPECT_NE(id, 128);
    }
    EXPECT_EQ(file.CountResources(kTool), 21);
    EXPECT_EQ(ResourceText(file, kTool, 128), "first");
    // Null data with a size gives that many zero bytes. The resource is read back under the
    // returned id, without assuming that -1 was kept.
    const int16_t chosen = file.AddResource(kIcon, -1, nullptr, nullptr, 3);
    EXPECT_EQ(ResourceText(file, kIcon, chosen), std::string(3, '\0'));
}

TEST_F(PackedFile, ReleasingFreesDataOnlyWhenTheLastUserLetsGo) {
    {
        PackedResourceFile file(image_, PackedImage::Create);
        static_cast<void>(file.AddResource(kTool, 1, nullptr, "one", 3));
        ASSERT_EQ(file.Flush(), 0);
    }
    // Reopened from a flushed image, so the data can be freed and loaded again.
    PackedResourceFile file(image_, PackedImage::Read);
    const ResourceHandle first = file.GetResource(kTool, 1, nullptr);
    EXPECT_EQ(file.GetResource(kTool, 1, nullptr), first);
    // Two requests made two uses, so the handle still answers after this release. After the second
    // one the file no longer knows it and reports size 0 and id -1.
    file.ReleaseResource(first);
    EXPECT_EQ(file.GetResourceSize(first), 3);
    EXPECT_EQ(file.GetResourceId(first), 1);
    file.ReleaseResource(first);
    EXPECT_EQ(file.GetResourceSize(first), 0);
    EXPECT_EQ(file.GetResourceId(first), -1);
    EXPECT_EQ(ResourceText(file, kTool, 1), "one");

    // Written data stays in memory for the next flush.
    const ResourceHandle written = file.GetResource(kTool, 1, nullptr);
    std::memcpy(*written, "ONE", 3);
    // Marks the edit. Without it the last release could drop the changed bytes, and the next
    // request would load "one" from the image again.
    file.WriteResource(written);
    file.ReleaseResource(written);
    EXPECT_EQ(ResourceText(file, kTool, 1), "ONE");
}

TEST_F(PackedFile, ChangesThroughHandlesReachTheImage) {
    {
        PackedResourceFile file(image_, PackedImage::Create);
        static_cast<void>(file.AddResource(kTool, 1, nullptr, "one", 3));
        static_cast<void>(file.AddResource(kTool, 2, nullptr, "two", 3));
        ASSERT_EQ(file.Flush(), 0);
    }
    {
        PackedResourceFile file(image_, PackedImage::Read);
        // Opening already counts as a change, so this flush resets the state; otherwise IsChanged
        // below would prove nothing about WriteResource.
        ASSERT_EQ(file.Flush(), 0);
        const ResourceHandle one = file.GetResource(kTool, 1, nullptr);
        std::memcpy(*one, "uno", 3);
        file.WriteResource(one);
        EXPECT_TRUE(file.IsChanged());
        ASSERT_EQ(file.Flush(), 0);

        const ResourceHandle two = file.GetResource(kTool, 2, nullptr);
        // Resizing marks the change by itself, so no WriteResource follows. The data is reached
        // through the handle after the call, because growing a block can move it.
        EXPECT_TRUE(file.SetResourceSize(two, 5));
        std::memcpy(*two, "dos!!", 5);
        EXPECT_TRUE(file.IsChanged());
        // No flush here: the new size and bytes reach the image when the scope ends.
        EXPECT_EQ(file.GetResourceSizeById(kTool, 2), 5);
    }
    PackedResourceFile file(image_, PackedImage::Read);
    EXPECT_EQ(ResourceText(file, kTool, 1), "uno");
    EXPECT_EQ(ResourceText(file, kTool, 2), "dos!!");
}

TEST_F(PackedFile, DetachingAndRemoving) {
    {
        PackedResourceFile file(image_, PackedImage::Create);
        static_cast<void>(file.AddResource(kTool, 1, nullptr, "one", 3));
        static_cast<void>(file.AddResource(kTool, 2, nullptr, "two", 3));
        static_cast<void>(file.AddResource(kTool, 3, nullptr, "six", 3));
        ASSERT_EQ(file.Flush(), 0);
    }
    PackedResourceFile file(image_, PackedImage::Read);
    const ResourceHandle read = file.GetResource(kTool, 1, nullptr);
    // Unchanged data from the image is handed over as the same handle. The file forgets it, loads
    // a new copy on the next request, and the caller must dispose the detached one.
    const Handle detached = file.DetachResource(read);
    EXPECT_EQ(detached, read);
    EXPECT_EQ(file.GetResourceSize(read), 0);
    EXPECT_EQ(ResourceText(file, kTool, 1), "one");
    HandleManager::DisposeHandle(detached);

    const int16_t added = file.AddResource(kIcon, 9, nullptr, "new", 3);
    const ResourceHandle kept = file.GetResource(kIcon, added, nullptr);
    // This resource is not in the image yet, so the file keeps its handle and gives out a copy.
    // Overwriting the copy leaves "new" in the file.
    const Handle copy = file.DetachResource(kept);
    EXPECT_NE(copy, kept);
    std::memcpy(*copy, "NEW", 3);
    EXPECT_EQ(ResourceText(file, kIcon, added), "new");
    HandleManager::DisposeHandle(copy);

    EXPECT_TRUE(file.RemoveResource(file.GetResource(kTool, 2, nullptr)));
    EXPECT_FALSE(file.RemoveResourceById(kTool, 2));
    EXPECT_TRUE(file.RemoveResourcesOfType(kTool));
    // Removing a type that has no resources still succeeds, unlike removing a missing id.
    EXPECT_TRUE(file.RemoveResourcesOfType("NONE"_code));
    EXPECT_EQ(test::Numbers(file.GetTypeList()), (std::vector<int32_t>{int32_t(kIcon)}));
    ASSERT_EQ(file.Flush(), 0);
    EXPECT_EQ(HandleText(image_), ImageBuilder(false).Header(1).Entry(kIcon, 9, "", "new").Bytes());

    // This string has to outlive the file opened on its bytes. A file opened this way is
    // read-only: changes are refused, while reading works and Flush returns 0.
    const std::string bytes = HandleText(image_);
    PackedResourceFile readOnly(bytes.data(), static_cast<int32_t>(bytes.size()));
    EXPECT_TRUE(readOnly.IsReadOnly());
    EXPECT_EQ(readOnly.AddResource(kTool, 1, nullptr, "x", 1), -1);
    EXPECT_FALSE(readOnly.RemoveResourceById(kIcon, 9));
    EXPECT_FALSE(readOnly.RemoveResourcesOfType(kIcon));
    EXPECT_EQ(ResourceText(readOnly, kIcon, 9), "new");
    EXPECT_EQ(readOnly.Flush(), 0);
}

TEST_F(PackedFile, NamesAreFoundIgnoringCaseAndCutTo31Characters) {
    PackedResourceFile file(image_, PackedImage::Create);
    // The accented letter is byte E9 in Windows text and 8E in Mac text. The Pascal lookups take
    // Mac bytes, the others Windows bytes, and all must find id 4.
    const WinText63 name("Toolbar Caf\xE9");
    static_cast<void>(file.AddResource(kTool, 4, &name, "x", 1));
    EXPECT_EQ(file.GetResourceIdByStringName(kTool, WinText63("TOOLBAR CAF\xC9")), 4);
    EXPECT_EQ(file.GetResourceIdByPascalName(kTool, "toolbar caf\x8E"), 4);
    EXPECT_EQ(file.GetResourceIdByCStringName(kTool, "Toolbar caf\xE9"), 4);
    // Part of a name is no match, and the type must fit as well.
    EXPECT_EQ(file.GetResourceIdByStringName(kTool, WinText63("Toolbar")), -1);
    EXPECT_EQ(file.GetResourceIdByStringName(kIcon, name), -1);
    // The text "4" is taken as the id here; the resource's name is a different one.
    EXPECT_EQ(HandleText(file.GetResourceNamedByNumber(kTool, WinText63("4"), nullptr)), "x");
    EXPECT_EQ(HandleText(file.GetResourceByPascalName(kTool, "TOOLBAR CAF\x8E", nullptr)), "x");

    // Forty characters are cut to 31, which with the length byte fill the 32-byte name field.
    file.SetResourceName(kTool, 4, WinText63(std::string(40, 'n').c_str()));
    WinText63 stored;
    file.GetResourceName(stored, kTool, 4);
    EXPECT_EQ(stored.ToBytes(TextEncoding::Windows), std::string(31, 'n'));
    EXPECT_EQ(test::Texts(file.GetResourceNameList(kTool)),
              (std::vector<std::string>{std::string(31, 'n')}));
}

}  // namespace
}  // namespace kz
