/*
 * SystemServices and the dialog descriptions are tested against resource records built in memory.
 * The fixture registers three file types, makes its SystemServices object the current one through
 * TheSystem, and keeps a resource file on a handle of its own. Tests add records to that file,
 * load descriptions or file maps from it, and check the filters derived from them. Clicks,
 * screens, fonts and character classes are checked without resources.
 */
#include "foundation/classlib/system/system_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "foundation/classlib/files/file_dialog_spec.h"
#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/resource_files/packed_resource_file.h"
#include "platform/scope_guard.h"
#include "platform/toolbox/drawing/screen.h"
#include "platform/toolbox/events.h"
#include "support/array_contents.h"

namespace kz {
namespace {

// Records in memory order, as a resource file hands them out.
class Bytes {
public:
    Bytes& I16(int16_t value) { return Raw(&value, sizeof value); }
    Bytes& Code(FourCharCode value) { return Raw(&value, sizeof value); }
    // A fixed field of 32 bytes: a length byte, then up to 31 characters, the rest zero. The
    // length byte is not capped, so longer texts must not be passed.
    Bytes& Text32(std::string_view text) {
        std::string field(32, '\0');
        field[0] = static_cast<char>(text.size());
        text.copy(field.data() + 1, 31);
        bytes_ += field;
        return *this;
    }
    Bytes& Byte(uint8_t value) { return Raw(&value, 1); }
    const std::string& Get() const { return bytes_; }

private:
    // Appends the value's own bytes with no gaps, so the order of the calls is the layout of the
    // record.
    Bytes& Raw(const void* data, size_t size) {
        bytes_.append(static_cast<const char*>(data), size);
        return *this;
    }
    std::string bytes_;
};

LongArray Codes(std::initializer_list<FourCharCode> codes) {
    LongArray array;
    for (const FourCharCode code : codes) array.AppendLong(static_cast<int32_t>(code));
    return array;
}

class Services : public ::testing::Test {
protected:
    Services() {
        // The filter tests rely on these rows: TEXT yields *.txt and KZSE yields *.rpt.
        system_.AddFileMapRow("TEXT"_code, "TEXT"_code, "TXT "_code, false);
        system_.AddFileMapRow("KZSE"_code, "REPT"_code, "RPT "_code, false);
        system_.AddFileMapRow("PICT"_code, "PICT"_code, "PCT "_code, false);
    }

    void Add(FourCharCode type, int16_t id, const std::string& data) {
        // A taken id would be answered with another one, so comparing ids catches duplicates.
        // ASSERT_EQ ends just this helper; the calling test goes on.
        ASSERT_EQ(resources_.AddResource(type, id, nullptr, data.data(),
                                         static_cast<int32_t>(data.size())),
                  id);
    }

    SystemServices system_;
    // Declared after system_, so it is destroyed first and does not outlast the object it points
    // to.
    ScopedValue<SystemServices*> theSystem_{TheSystem, &system_};
    // A member of its own, so that the handle is disposed after resources_, which is declared
    // later and may still write to it when destroyed.
    struct Image {
        ~Image() { HandleManager::DisposeHandle(handle); }
        Handle handle = HandleManager::NewEmptyHandle();
    } image_;
    PackedResourceFile resources_{image_.handle, PackedImage::Create};
};

TEST_F(Services, ClicksCloseInPlaceAndTimeCountUp) {
    // One unit less than the limit, so two clicks this far apart still belong together.
    const uint32_t soon = static_cast<uint32_t>(SystemServices::GetDoubleClickTime()) - 1;
    system_.RecordClick({100, 100}, 1000);
    // The answer depends on recorded clicks: the same question is true once the second click is
    // recorded. The count starts at 0, so a double click is 1 and a triple click 2.
    EXPECT_FALSE(system_.IsDoubleClick({102, 98}, 1000 + soon));
    system_.RecordClick({102, 98}, 1000 + soon);
    EXPECT_TRUE(system_.IsDoubleClick({102, 98}, 1000 + soon));
    EXPECT_EQ(system_.GetClickCount({102, 98}, 1000 + soon), 1);
    system_.RecordClick({102, 98}, 1001 + soon);
    EXPECT_TRUE(system_.IsTripleClick({102, 98}, 1001 + soon));
    EXPECT_FALSE(system_.IsQuadrupleClick({102, 98}, 1001 + soon));
    // Three units away is too far, while the two units between the first clicks were accepted.
    EXPECT_FALSE(system_.IsSameClick({105, 98}, 1001 + soon));
    // This is soon + 2 after the last click, one unit beyond the double-click time.
    EXPECT_FALSE(system_.IsSameClick({102, 98}, 1001 + 2 * soon + 2));
    system_.RecordClick({105, 98}, 1002 + soon);
    EXPECT_EQ(system_.GetClickCount({105, 98}, 1002 + soon), 0);
    // A point lists the vertical value first, so h is the second number.
    EXPECT_EQ(system_.GetLastClickPosition().h, 98);
}

TEST_F(Services, PanesAndShapesAreFittedToAScreen) {
    // Starts at -1, so a field that was not set cannot pass for a zero.
    struct Placed {
        int32_t left = -1, top = -1, width = -1, height = -1;
        void MoveTo(int32_t h, int32_t v) { left = h, top = v; }
    };
    // The two shapes differ in the name of the sizing method, ResizeTo or SetSize; the fitting
    // must work with both.
    struct PaneLike : Placed {
        void ResizeTo(int32_t w, int32_t h) { width = w, height = h; }
    } pane;
    struct ShapeLike : Placed {
        void SetSize(int32_t w, int32_t h) { width = w, height = h; }
    } shape;
    const ScreenDevice* device = toolbox::GetDeviceList();
    ASSERT_NE(device, nullptr);
    const Rect bounds = device->bounds;
    const Point inside{bounds.top + 1, bounds.left + 1};
    SystemServices::FitToScreenAt(pane, &inside);
    SystemServices::FitToScreenAt(shape, &inside);
    // Copying just the shared base lets both results go through one list.
    for (const Placed& placed : {static_cast<Placed>(pane), static_cast<Placed>(shape)}) {
        EXPECT_EQ(placed.left, bounds.left);
        EXPECT_EQ(placed.top, bounds.top);
        EXPECT_EQ(placed.width, bounds.Width());
        EXPECT_EQ(placed.height, bounds.Height());
    }
    // No screen holds this point. The shape still has the screen's size from above, so the zero
    // width must have been written by this call.
    const Point outside{-30000, -30000};
    SystemServices::FitToScreenAt(shape, &outside);
    EXPECT_EQ(shape.left, 0);
    EXPECT_EQ(shape.width, 0);
}

TEST_F(Services, FontNamesAreListedSortedOnce) {
    system_.EnumerateFonts();
    const auto all = test::Texts(system_.GetFontNameList(SystemServices::FontList::All));
    // Stops the test here, because front() below needs at least one name.
    ASSERT_FALSE(all.empty());
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
    // Compares neighbours, which finds every duplicate because the list is sorted.
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(test::Texts(system_.GetFontNameList(SystemServices::FontList::Scalable)), all);
    EXPECT_NE(SystemServices::FontNumberOfName(WinText63(all.front().c_str())), 0);
}

TEST_F(Services, CharacterClassesAndOtherAnswers) {
    // Classes 3 and 4 accept the same plain characters as 1 and 2 but refuse byte 80, which 1 and
    // 2 accept.
    const struct {
        int32_t characterClass;
        std::string_view members;
        std::string_view others;
    } classes[] = {
        {0, "a \t\r~\x80\xFF", "\x01\n\x7F"},
        {1, "a9_\x80\x9F\xAE\xBE\xCB\xCF", " \xA0\xD0-"},
        {2, "aZ_\x80\xCB", "9 \xD0"},
        {3, "a9_", "\x80-"},
        {4, "aZ_", "9\x80"},
        {5, "09", "a_"},
    };
    for (const auto& [characterClass, members, others] : classes) {
        for (const char member : members) {
            // Where char is signed, bytes from 80 up would be negative without the cast.
            EXPECT_TRUE(SystemServices::IsCharOfClass(uint8_t(member), characterClass))
                << characterClass << " " << int(uint8_t(member));
        }
        for (const char other : others) {
            EXPECT_FALSE(SystemServices::IsCharOfClass(uint8_t(other), characterClass))
                << characterClass << " " << int(uint8_t(other));
        }
    }
    EXPECT_EQ(system_.GetOsKind(), 6);
    EXPECT_EQ(SystemServices::GetDecimalPoint(), '.');
    EXPECT_EQ(SystemServices::GetTipDelay(), 30);
    for (int i = 0; i < 2000; ++i) {
        // The lower limit can be returned, the upper one cannot.
        const int32_t value = SystemServices::GetRandom(1, 32000);
        ASSERT_GE(value, 1);
        ASSERT_LT(value, 32000);
    }
}

TEST_F(Services, FileMapsComeFromTheirResources) {
    // Has none of the fixture's rows, so the answers must come from the loaded records.
    SystemServices fresh;
    Add("FMAP"_code, 2,
        Bytes()
            .I16(1)
            .Code("KZSI"_code)
            .Code("REPT"_code)
            .Code("set "_code)
            .Byte(0x80)
            .Byte(0)
            .Get());
    // Claims nine rows but holds one, so loading has to stop at the end of the data.
    Add("FMAP"_code, 1,
        Bytes().I16(9).Code("TEXT"_code).Code("TEXT"_code).Code("TXT "_code).Byte(0).Byte(0).Get());
    fresh.LoadFileMaps(resources_);
    // Extensions come back in upper case and filled up with a zero byte: "TXT " becomes "TXT\0",
    // and "set " is found as "SET\0".
    EXPECT_EQ(fresh.MapFileType("TEXT"_code), "TXT\0"_code);
    EXPECT_EQ(fresh.MapExtensionToType("SET\0"_code), "KZSI"_code);
    EXPECT_TRUE(fresh.TypeFlag("KZSI"_code));
    EXPECT_EQ(fresh.TypeForCode("TEXT"_code, false, nullptr), "TEXT"_code);
}

TEST_F(Services, OpenDescriptionsComeFromTheirResources) {
    // A count of 2, then each string behind its length byte.
    Add("STR#"_code, 300, Bytes().I16(2).Byte(4).Get() + "Open" + "\x07Reports");
    Bytes open;
    // Options, the two position values and the title, then a further word and the number of
    // entries. A text such as ":300,1" stands for string 1 of list 300, here "Open".
    open.I16(0x5).I16(10).I16(20).Text32(":300,1").I16(7).I16(2);
    // An entry is a description, a default type, a count and that many types.
    open.Text32("Texts").Code("ZZZZ"_code).I16(2).Code("TEXT"_code).Code("QQQQ"_code);
    open.Text32(":300,2").Code("KZSE"_code).I16(1).Code("KZSE"_code);
    Add("FGET"_code, 128, open.Get());

    OpenDialogSpec spec(resources_, 128);
    Text255 text;
    spec.GetTitle(text);
    EXPECT_EQ(text.ToBytes(TextEncoding::Mac), "Open");
    int16_t horizontal = 0;
    int16_t vertical = 0;
    spec.GetDialogPosition(horizontal, vertical);
    EXPECT_EQ(horizontal, 10);
    EXPECT_EQ(vertical, 20);
    EXPECT_TRUE(spec.GetOption(0));
    EXPECT_TRUE(spec.GetOption(1));
    EXPECT_FALSE(spec.GetOption(2));
    ASSERT_EQ(spec.CountEntries(), 2);
    // Entries are numbered from 1, whereas the filter vector below starts at 0.
    EXPECT_EQ(spec.GetCurrentIndex(), 1);
    // An unknown default type is kept as the default; only known listed types are offered.
    EXPECT_EQ(spec.GetDefaultType(), "ZZZZ"_code);
    EXPECT_EQ(test::Numbers(*spec.GetEntryTypes(1)), (std::vector<int32_t>{int32_t("TEXT"_code)}));
    EXPECT_EQ(spec.GetEntry(2)->GetDescription().ToBytes(TextEncoding::Mac), "Reports");

    const auto filters = system_.OpenFilters(spec);
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].description, "Texts (*.txt)");
    // The default type and the listed type are both KZSE, and the pattern is repeated, not merged.
    // In the first entry the unknown default adds no pattern.
    EXPECT_EQ(filters[1].patterns, "*.rpt;*.rpt");

    spec.SelectType("KZSE"_code);
    EXPECT_EQ(spec.GetCurrentIndex(), 2);
    // PICT is a registered type, but no entry offers it, so the index becomes 0.
    spec.SelectType("PICT"_code);
    EXPECT_EQ(spec.GetCurrentIndex(), 0);

    OpenDialogSpec missing(resources_, 404);
    EXPECT_EQ(missing.CountEntries(), 0);
    // A missing description still reports index 1, so the number of entries has to be checked
    // before the index is used.
    EXPECT_EQ(missing.GetCurrentIndex(), 1);
    EXPECT_TRUE(system_.OpenFilters(missing).empty());
}

TEST_F(Services, SaveDescriptionsOfferTheFirstTypeOfEachKind) {
    Bytes save;
    save.I16(0x7).I16(-1).I16(-1).Text32("Save").I16(0).I16(2);
    save.Text32("Report").Code(0).Code("KZSE"_code).Code("KZ  "_code);
    save.Text32("Anything").Code("TEXT"_code).Code("NONE"_code).Code(0);
    Add("FPUT"_code, 5, save.Get());
    SaveDialogSpec spec(resources_, 5);
    // The open description had 0x5 and this option was true. With 0x7 it is false, and the two
    // words differ only in bit 1.
    EXPECT_FALSE(spec.GetOption(1));
    ASSERT_EQ(spec.CountEntries(), 2);
    EXPECT_EQ(spec.GetFirstType(), "KZSE"_code);
    EXPECT_EQ(spec.GetFirstCreator(), "KZ  "_code);
    // The entry lists just NONE, which is not registered, so there is no type list and its filter
    // falls back to *.*, although its default type TEXT is known.
    EXPECT_EQ(spec.GetEntryTypes(2), nullptr);
    EXPECT_EQ(spec.GetEntry(2)->GetDefaultType(), "TEXT"_code);
    const auto filters = system_.SaveFilters(spec);
    EXPECT_EQ(filters[0].description, "Report (*.rpt)");
    EXPECT_EQ(filters[1].patterns, "*.*");

    // The old extension is replaced by the new one in lower case. An empty name becomes a pattern,
    // and with extension 0 the name is cut at its first dot, so "a.b.c" gives "a.*".
    EXPECT_EQ(SystemServices::NameForFilter("REPORT.TXT", "RPT\0"_code), "REPORT.rpt");
    EXPECT_EQ(SystemServices::NameForFilter("", "TXT\0"_code), "*.txt");
    EXPECT_EQ(SystemServices::NameForFilter("a.b.c", 0), "a.*");
}

TEST_F(Services, DescriptionsFromListsRegisterTypesForTheirLifetime) {
    {
        // PICT is registered already and is used as it is. "GIF " is not, so the description
        // registers a temporary type with that code as its alternate.
        OpenDialogSpec spec(Codes({"PICT"_code, "GIF "_code, kAnyFileType}),
                            *test::TextArray({"Pictures", "GIF", "All"}), FileCodeKind::FileType);
        EXPECT_EQ(spec.GetFirstType(), "PICT"_code);
        const FourCharCode temporary = spec.GetEntry(2)->GetType(1);
        EXPECT_TRUE(system_.IsKnownType(temporary));
        EXPECT_EQ(system_.MapTypeToAlternate(temporary), "GIF "_code);
        EXPECT_EQ(spec.GetEntry(3)->GetDefaultType(), kAnyFileType);
        EXPECT_EQ(system_.OpenFilters(spec)[2].patterns, "*.*");

        // Here the codes are extensions, and "png " is registered in upper case.
        SaveDialogSpec save(Codes({"png "_code}), *test::TextArray({"PNG"}),
                            FileCodeKind::Extension, "KZ  "_code);
        const FourCharCode png = save.GetFirstType();
        EXPECT_EQ(system_.MapFileType(png), "PNG\0"_code);
        EXPECT_EQ(save.GetFirstCreator(), "KZ  "_code);
    }
    // Both descriptions are gone, and the types they registered in the current SystemServices went
    // with them.
    EXPECT_FALSE(system_.IsKnownType(system_.MapExtensionToType("PNG\0"_code)));
    EXPECT_EQ(system_.TypeForCode("GIF "_code, false, nullptr), 0u);
}

}  // namespace
}  // namespace kz
