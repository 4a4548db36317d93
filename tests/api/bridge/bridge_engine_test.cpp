// The bridge against the engine itself: values of every kind cross between the class library and
// the engine's fields, variables and project methods, and the engine's resource files answer the
// class library's resource calls.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "api/bridge/data/engine_data_stream.h"
#include "api/bridge/data/field_or_formula.h"
#include "api/bridge/engine_method_call.h"
#include "api/bridge/engine_resource_file.h"
#include "api/bridge/value_exchange.h"
#include "api/engine_bridge.h"
#include "api/entry_block.h"
#include "api/entry_point.h"
#include "db/files/structure_file.h"
#include "forms/runtime/form_application.h"
#include "foundation/classlib/arrays/object_array.h"
#include "foundation/classlib/arrays/value_arrays.h"
#include "foundation/classlib/text/strings.h"
#include "foundation/classlib/values/handle_value.h"
#include "foundation/classlib/values/scalar_values.h"
#include "language/code/method_code.h"
#include "language/values/arrays.h"
#include "language/variables/variable_access.h"
#include "platform/byte_io.h"
#include "platform/toolbox/memory.h"
#include "shell/resources/res_file.h"
#include "ui/classlib/pictures/picture_value.h"

namespace kz::test {
namespace {

constexpr std::string_view kApplication = R"(tables:
  - name: People
    fields:
      - {name: Name, type: alpha, length: 20}
      - {name: Notes, type: text}
      - {name: Photo, type: picture}
      - {name: Data, type: blob}
)";

// These are positions in the field list of kApplication, counted from 1, so a change of order
// there must be followed here. Name is field 1, which the stream tests use as a plain number.
enum PeopleField : int16_t { kNotes = 2, kPhoto = 3, kData = 4 };
constexpr int16_t kPeople = 1;
// Large enough that the engine's size word for it is -1.
constexpr int32_t kLarge = 40000;

class BridgeWithEngine : public FormApplicationTest {
protected:
    void SetUp() override {
        WriteApplication(
            {{"application.yaml", std::string(kApplication)}, {"methods/Echo.txt", "$0 := $1\n"}});
        // An empty string means success. On failure the assertion leaves SetUp before the class
        // library is started, and the test body does not run.
        ASSERT_EQ(CompileAndOpen(), "");
        AttachDesktop();
        StartClassLibrary(EntryPointDispatcher);
    }
    void TearDown() override { StopClassLibrary(); }

    // Runs the body in a process of its own, as the class library's code runs.
    void InProcess(const std::function<void()>& body) {
        // The new process reaches this local by reference, so the function must not return before
        // the flag is set. A failed ASSERT inside the body only returns from the body; the flag is
        // still set and the wait ends.
        bool done = false;
        StartWindowedProcess([&] {
            body();
            done = true;
        });
        RunUntil([&] { return done; });
    }

    // Stores a large value in a field of the current record, as a package hands one over.
    static void SetLargeField(int16_t field, std::string_view bytes) {
        EntryParamBlock block{};
        block.table = kPeople;
        block.field = field;
        const Handle handle =
            toolbox::CopyPointerToHandle(bytes.data(), static_cast<int32_t>(bytes.size()));
        block.valueHandle = Ref32<void>(static_cast<void*>(handle));
        // With -1 the engine takes the length from the handle, so the helper serves short and
        // empty values as well as those of 40000 bytes.
        block.valueSize = -1;
        EntryPointDispatcher(KZEpSetFieldValue, &block);
        // A failure here returns from this helper only; the calling test goes on.
        ASSERT_EQ(block.result, 0);
    }

    // A null pointer or a value of another kind gives a marker text, so a comparison fails
    // readably. The kind must be tested before the cast.
    static std::string TextOf(const ValueBase* value) {
        return value != nullptr && value->GetKind() == ValueKind::String
                   ? static_cast<const String*>(value)->ToBytes()
                   : "<no text>";
    }
};

// An array cell of the type holding the elements, each set through the engine's own setter.
OwnedValue ArrayOf(ValueType type, std::initializer_list<OwnedValue (*)()> elements) {
    OwnedValue cell;
    EXPECT_EQ(CreateArrayValue(*cell, type, int32_t(elements.size()), ErrorReport::Quiet), 0);
    int32_t index = 0;
    // The elements come as functions that make them, because an initializer_list gives only const
    // access to what it holds and the values could not be moved out of it.
    for (auto make : elements) {
        OwnedValue element = make();
        // Array elements count from 1, hence the increment before use; the macro evaluates its
        // arguments once, so the index moves by one each time.
        EXPECT_EQ(SetArrayElement(AsArray(*cell), ++index, *element), ElementResult::Done);
    }
    return cell;
}

// Scalars go out and back through the method Echo, then arrays come from engine variables, and
// last come fields too large for a 16-bit size. The variables are set before the process starts,
// so they are there when its body asks for them.
TEST_F(BridgeWithEngine, ValuesOfEveryKindCrossBothWays) {
    const std::string longText(30000, 't');
    const std::string largeText(kLarge, 'n');
    std::string picture(kLarge, 'p');
    // Ends the picture in a trailer of zero bytes. The string keeps its 40000 bytes only while
    // kPictureTrailerSize is 6, the number of zeros put in.
    picture.replace(picture.size() - kPictureTrailerSize, kPictureTrailerSize, 6, '\0');
    std::string blob(kLarge, 'b');
    // A zero as the first byte shows up any step that treats the blob as a C string.
    blob[0] = '\0';

    // The engine side: interprocess variables of each kind that only the engine makes.
    SetVariableValue("vText", OwnedValue::OfText(longText));
    // Names are given here without the "<>" prefix that the bridge's callers must write when they
    // read the variables back.
    SetVariableValue("aReal",
                     ArrayOf(ValueType::RealArray, {[] { return OwnedValue::OfReal(1.5); },
                                                    [] { return OwnedValue::OfReal(-2.25); }}));
    SetVariableValue(
        "aLong", ArrayOf(ValueType::LongintArray, {[] { return OwnedValue::OfLongint(-70000); }}));
    SetVariableValue("aDate", ArrayOf(ValueType::DateArray, {[] {
                                          return OwnedValue::OfDate(Date{30, 12, 2026});
                                      }}));
    SetVariableValue("aText",
                     ArrayOf(ValueType::TextArray, {[] { return OwnedValue::OfText("one"); },
                                                    [] { return OwnedValue::OfText(""); },
                                                    [] { return OwnedValue::OfText("three"); }}));
    SetVariableValue(
        "aBool", ArrayOf(ValueType::BooleanArray, {[] { return OwnedValue::OfBoolean(false); },
                                                   [] { return OwnedValue::OfBoolean(true); }}));

    InProcess([&] {
        // Class-library values through a project method that answers its parameter; the
        // language's numbers come back as reals.
        EngineMethodCall echo(Text255("Echo"));
        // Each row names itself for failure messages and states the kind expected back, which
        // differs from the kind sent for the short and the long.
        const struct {
            const char* kind;
            std::unique_ptr<ValueBase> sent;
            ValueKind back;
            std::string text;
        } scalars[] = {
            {"boolean", std::make_unique<BooleanValueBox>(1), ValueKind::Boolean, "True"},
            {"short", std::make_unique<ShortValueBox>(-7), ValueKind::Real, "-7"},
            {"long", std::make_unique<LongValueBox>(-70000), ValueKind::Real, "-70000"},
            {"real", std::make_unique<RealValueBox>(2.5), ValueKind::Real, "2.5"},
            {"time", std::make_unique<TimeValueBox>(3723), ValueKind::Time, ""},
            {"date", std::make_unique<DateValueBox>(Date{30, 12, 2026}), ValueKind::Date, ""},
            {"string", std::make_unique<Text255>("Grüße"), ValueKind::String, "Grüße"},
        };
        for (const auto& row : scalars) {
            // Only a raw pointer is passed; the row keeps the value, which is needed again for the
            // comparisons below.
            const std::unique_ptr<ValueBase> back = echo.Call({row.sent.get()});
            ASSERT_NE(back, nullptr) << row.kind;
            EXPECT_EQ(back->GetKind(), row.back) << row.kind;
            // Comparing through GetReal and GetDate works across kinds: the short -7 comes back as
            // a real, and both answer -7.
            EXPECT_EQ(back->GetReal(), row.sent->GetReal()) << row.kind;
            EXPECT_EQ(back->GetDate(), row.sent->GetDate()) << row.kind;
            if (!row.text.empty() && row.back == ValueKind::String) {
                EXPECT_EQ(TextOf(back.get()), static_cast<const String&>(*row.sent).ToBytes());
            }
        }
        // 255 bytes is the most that a single length byte can count. The temporary Text255 and the
        // returned value both live to the end of the full expression, so TextOf can still read the
        // answer.
        EXPECT_EQ(
            TextOf(
                echo.Call({std::make_unique<Text255>(std::string(255, 's').c_str()).get()}).get()),
            std::string(255, 's'));

        // Engine values into the class library's.
        const auto text = TheBridge->GetInterprocessVariable(Text255("<>vText"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(static_cast<const String&>(*text).GetLength(), 30000);

        const auto reals = TheBridge->GetInterprocessVariable(Text255("<>aReal"));
        ASSERT_NE(reals, nullptr);
        EXPECT_EQ(reals->GetKind(), ValueKind::RealArray);
        // 1.5 and -2.25 have exact binary forms, so plain equality holds with no tolerance.
        EXPECT_EQ(reals->GetReal(1), 1.5);
        EXPECT_EQ(reals->GetReal(2), -2.25);
        const auto longs = TheBridge->GetInterprocessVariable(Text255("<>aLong"));
        ASSERT_NE(longs, nullptr);
        // -70000 does not fit in 16 bits: cut to a short it would read -4464.
        EXPECT_EQ(longs->GetLong(1), -70000);
        const auto dates = TheBridge->GetInterprocessVariable(Text255("<>aDate"));
        ASSERT_NE(dates, nullptr);
        EXPECT_EQ(dates->GetDate(1), (Date{30, 12, 2026}));
        const auto bools = TheBridge->GetInterprocessVariable(Text255("<>aBool"));
        ASSERT_NE(bools, nullptr);
        EXPECT_EQ(bools->GetKind(), ValueKind::BoolArray);

        // A text array comes as texts, an empty element as an empty slot, and goes back whole.
        const auto texts = TheBridge->GetInterprocessVariable(Text255("<>aText"));
        ASSERT_NE(texts, nullptr);
        ASSERT_EQ(texts->GetKind(), ValueKind::ObjectArray);
        const auto& list = static_cast<const ObjectArray&>(*texts);
        ASSERT_EQ(list.GetCount(), 3);
        EXPECT_EQ(TextOf(list.GetAt(1)), "one");
        // The empty slot is a null pointer, not an empty string, so code that walks such a list
        // must test each element before using it.
        EXPECT_EQ(list.GetAt(2), nullptr);
        EXPECT_EQ(TextOf(list.GetAt(3)), "three");
        OwnedValue cell;
        // On the way back the null slot becomes an empty text again and keeps its place: the count
        // stays 3 and "three" is still element 3.
        ASSERT_TRUE(CopyObjectArrayToValueCell(list, *cell));
        EXPECT_EQ(cell->type, ValueType::TextArray);
        EXPECT_EQ(ArrayCellGetCount(*cell), 3);
        for (const auto& [index, expected] : {std::pair{1, "one"}, {2, ""}, {3, "three"}}) {
            Text255 element;
            ArrayCellGetText(*cell, index, element);
            EXPECT_EQ(element.ToBytes(), expected) << index;
        }

        // Fields of 32768 bytes and more come with the size word -1: all of the handle is theirs.
        TheBridge->CreateRecord(kPeople);
        // The record must be created first, since the block that SetLargeField fills names a table
        // and a field but no record.
        SetLargeField(kNotes, largeText);
        SetLargeField(kPhoto, picture);
        SetLargeField(kData, blob);
        const auto notes = TheBridge->GetFieldValue(kPeople, kNotes);
        ASSERT_NE(notes, nullptr);
        EXPECT_EQ(static_cast<const String&>(*notes).GetLength(), kLarge);
        const auto photo = TheBridge->GetFieldValue(kPeople, kPhoto);
        ASSERT_NE(photo, nullptr);
        const Handle photoBytes = static_cast<const PictureValue&>(*photo).GetHandle();
        ASSERT_NE(photoBytes, nullptr);
        // The picture value leaves the trailer out: 40000 bytes less 6 are 39994.
        EXPECT_EQ(toolbox::GetHandleSize(photoBytes), kLarge - kPictureTrailerSize);
        const auto data = TheBridge->GetFieldValue(kPeople, kData);
        ASSERT_NE(data, nullptr);
        const auto& blobValue = static_cast<const HandleValue&>(*data);
        // The size must be asserted before the comparison below, which reads that many bytes from
        // the handle.
        ASSERT_EQ(blobValue.GetSize(), kLarge);
        EXPECT_EQ(std::memcmp(*blobValue.GetHandle(), blob.data(), blob.size()), 0);
        // An empty field is no value.
        SetLargeField(kData, "");
    });
}

constexpr FourCharCode kTestType = "TEST"_code;

std::string BytesOf(Handle handle) {
    return handle != nullptr && *handle != nullptr
               ? std::string(reinterpret_cast<const char*>(*handle),
                             size_t(toolbox::GetHandleSize(handle)))
               : "<none>";
}

// Resource 0 is there too: a name that the engine cannot find must not bring it back.
TEST_F(BridgeWithEngine, TheStructuresResourcesAreFoundByIdAndByName) {
    InProcess([&] {
        EngineResourceFile file;
        ASSERT_EQ(file.GetFileNumber(), StructureResourceFile);
        const Text255 zeroName("Zero");
        const Text255 wantedName("Wanted");
        ASSERT_EQ(file.AddResource(kTestType, 0, &zeroName, "zero", 4), 0);
        // The id -1 leaves the choice to the file. The id chosen must be positive, which keeps it
        // apart from resource 0 added above.
        const int16_t chosen = file.AddResource(kTestType, -1, &wantedName, "wanted", 6);
        ASSERT_GT(chosen, 0);

        EXPECT_EQ(BytesOf(file.GetResourceByPascalName(kTestType, "Wanted", nullptr)), "wanted");
        EXPECT_EQ(BytesOf(file.GetResourceByCStringName(kTestType, "Wanted", nullptr)), "wanted");
        EXPECT_EQ(BytesOf(file.GetResourceNamedByNumber(kTestType, wantedName, nullptr)), "wanted");
        EXPECT_EQ(BytesOf(file.GetResourceByPascalName(kTestType, "Zero", nullptr)), "zero");
        EXPECT_EQ(file.GetResourceByPascalName(kTestType, "Missing", nullptr), nullptr);
        EXPECT_EQ(file.GetResourceIdByPascalName(kTestType, "Wanted"), chosen);
        // Were a failed search by name to turn into id 0, this call would remove "Zero"; the next
        // check shows that it is still there.
        EXPECT_FALSE(file.RemoveNamedResourceS(kTestType, Text255("Missing")));
        EXPECT_TRUE(file.HasResource(kTestType, 0));

        const std::unique_ptr<ObjectArray> names = file.GetResourceNameList(kTestType);
        ASSERT_NE(names, nullptr);
        ASSERT_EQ(names->GetCount(), 2);
        // The names come in the order in which the resources were added.
        EXPECT_EQ(TextOf(names->GetAt(1)) + "," + TextOf(names->GetAt(2)), "Zero,Wanted");
        const std::unique_ptr<ShortArray> ids = file.GetResourceIds(kTestType);
        ASSERT_NE(ids, nullptr);
        EXPECT_EQ(ids->GetCount(), 2);
        EXPECT_EQ(file.CountResources(kTestType), 2);

        EXPECT_TRUE(file.RemoveNamedResourceS(kTestType, wantedName));
        EXPECT_EQ(file.CountResources(kTestType), 1);
        // Removing a type that has no resources counts as success.
        EXPECT_TRUE(file.RemoveResourcesOfType("NONE"_code));
        EXPECT_TRUE(file.RemoveResourcesOfType(kTestType));
        EXPECT_EQ(file.CountResources(kTestType), 0);
    });
}

// Calls to MakeCurrent nest, and each needs its own RestoreCurrent.
TEST_F(BridgeWithEngine, MakingAFileCurrentIsUndoneInTurn) {
    InProcess([&] {
        const ResFileRef before = ResFileGetCurrent();
        EngineResourceFile file;
        file.MakeCurrent();
        file.MakeCurrent();
        EXPECT_EQ(ResFileGetCurrent(), StructureResourceFile);
        file.RestoreCurrent();
        file.RestoreCurrent();
        EXPECT_EQ(ResFileGetCurrent(), before);
        // One restore more than there were calls to MakeCurrent changes nothing.
        file.RestoreCurrent();
        EXPECT_EQ(ResFileGetCurrent(), before);
    });
    // The structure's file is lent: the object that viewed it does not close it.
    EXPECT_TRUE(ResFileIsOpen(StructureResourceFile));
}

// Written through a stream and read back through another, each large field keeps exactly the bytes
// written, small or over the size word's 32767.
TEST_F(BridgeWithEngine, DataStreamsCarryTheBytesOfTextPictureAndBlobFields) {
    InProcess([&] {
        TheBridge->CreateRecord(kPeople);
        std::string large(kLarge, 'x');
        // The letters repeat every 26 bytes, and 3000 is not a multiple of 26, so the second chunk
        // starts with 'k' and not 'a'. A chunk written twice or out of place therefore changes the
        // result.
        for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>('a' + i % 26);
        for (const int16_t field : {kNotes, kPhoto, kData}) {
            // The short value goes first, so the field only grows; what Truncate::No does to a
            // longer old value does not enter this test.
            for (const std::string& bytes : {std::string("ten bytes!"), large}) {
                EngineDataStream writer(kPeople, field, StructureView::Real);
                ASSERT_EQ(writer.OpenWrite(), 0);
                // 40000 bytes go out as 13 chunks of 3000 and one of 1000, the ten bytes as a
                // single chunk.
                for (size_t at = 0; at < bytes.size(); at += 3000) {
                    const auto count =
                        static_cast<int32_t>(std::min<size_t>(3000, bytes.size() - at));
                    ASSERT_EQ(writer.Write(bytes.data() + at, count), 0);
                }
                // The length already counts everything written while the stream is still open.
                EXPECT_EQ(writer.GetLength(), static_cast<int32_t>(bytes.size()));
                ASSERT_EQ(writer.CloseWrite(Truncate::No), 0) << field;

                EngineDataStream reader(kPeople, field, StructureView::Real);
                ASSERT_EQ(reader.OpenRead(), 0) << field;
                EXPECT_EQ(reader.GetLength(), static_cast<int32_t>(bytes.size())) << field;
                // Room for ten bytes more than were written makes the read run into the end and
                // would show any surplus bytes in the field.
                std::string read(bytes.size() + 10, '\0');
                int32_t count = static_cast<int32_t>(read.size());
                // The count goes in as the room available and comes out as the bytes delivered, so
                // it is right even though the status is not 0.
                EXPECT_EQ(reader.Read(read.data(), count), kEndOfStream);
                read.resize(static_cast<size_t>(count));
                EXPECT_EQ(read, bytes) << field << " " << bytes.size();
                // Closing hands back the status still set on the stream, here the one left by
                // reading past the end.
                EXPECT_EQ(reader.CloseRead(), kEndOfStream);
            }
        }
    });
}

// A stream keeps the status of a read that ran past its end, and later calls answer with it until
// a valid SetPosition clears it. Refused calls leave no such trace.
TEST_F(BridgeWithEngine, DataStreamsKeepTheirPositionAndLengthWithinBounds) {
    InProcess([&] {
        TheBridge->CreateRecord(kPeople);
        SetLargeField(kNotes, "abcdef");
        EngineDataStream other(kPeople, 1, StructureView::Real);
        // Name, the alpha field, cannot be opened as a stream, unlike the text, picture and blob
        // fields.
        EXPECT_EQ(other.OpenRead(), kFieldStreamNotOpened) << "an alpha field";

        EngineDataStream reader(kPeople, kNotes, StructureView::Real);
        ASSERT_EQ(reader.OpenRead(), 0);
        char bytes[8] = {};
        int32_t count = 6;
        EXPECT_EQ(reader.Read(bytes, count), 0) << "exactly what is left";
        // The count is still 6 from the read before, but nothing is left, so it comes back as 0
        // with the end status.
        EXPECT_EQ(reader.Read(bytes, count), kEndOfStream);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(reader.SetPosition(-3), kEndOfStream) << "refused";
        // A position inside the data is accepted and clears the end status.
        EXPECT_EQ(reader.SetPosition(4), 0);
        EXPECT_EQ(reader.GetPosition(), 4);
        count = 8;
        // Two of the six bytes remain after position 4, so a request for 8 delivers "ef" and sets
        // the count to 2.
        EXPECT_EQ(reader.Read(bytes, count), kEndOfStream);
        EXPECT_EQ(std::string(bytes, static_cast<size_t>(count)), "ef");
        EXPECT_EQ(reader.SetLength(2), kEndOfStream) << "the status sticks";
        // Clearing the status first lets the next call give its own reason for refusing, that the
        // stream is open for reading only.
        ASSERT_EQ(reader.SetPosition(0), 0);
        EXPECT_EQ(reader.SetLength(2), kStreamNotOpenForWriting);
        EXPECT_EQ(reader.CloseRead(), 0) << "refusals that are answered do not stick";

        EngineDataStream writer(kPeople, kNotes, StructureView::Real);
        ASSERT_EQ(writer.OpenWrite(), 0);
        ASSERT_EQ(writer.Write("0123456789", 10), 0);
        EXPECT_EQ(writer.CloseRead(), kStreamOpenForWriting) << "stays open";
        // Shortening the stream below its position pulls the position back too, from 10 to 4.
        ASSERT_EQ(writer.SetLength(4), 0);
        EXPECT_EQ(writer.GetLength(), 4);
        EXPECT_EQ(writer.GetPosition(), 4);
        // The field held six bytes before. Closing with Truncate::Yes leaves the four of the
        // stream and nothing of the old "ef".
        ASSERT_EQ(writer.CloseWrite(Truncate::Yes), 0);
        const auto notes = TheBridge->GetFieldValue(kPeople, kNotes);
        EXPECT_EQ(TextOf(notes.get()), "0123");
    });
}

// Tells the outcomes apart as text: no value, a value that is not a string, and a string, which
// may be empty. A False under the format "Checked" gives that empty string and not "<null>".
std::string Shown(FieldOrFormula& reference) {
    const std::unique_ptr<ValueBase> value = reference.Evaluate();
    if (value == nullptr) return "<null>";
    if (value->GetKind() != ValueKind::String)
        return "<kind " + std::to_string(int(value->GetKind())) + ">";
    return static_cast<const String&>(*value).ToBytes();
}

// What a reference shows: booleans by the two halves of their format, numbers through the number
// format, fields by the record's value.
TEST_F(BridgeWithEngine, AFieldOrFormulaShowsItsValueThroughItsFormat) {
    InProcess([&] {
        // With "Yes;No" the part before the semicolon stands for True and the part after it for
        // False. A format without a semicolon has no second part, so False shows nothing.
        const struct {
            const char* formula;
            const char* format;
            const char* shown;
        } cases[] = {
            {"True", "Yes;No", "Yes"}, {"False", "Yes;No", "No"}, {"True", "Checked", "Checked"},
            {"False", "Checked", ""},  {"1+2", "##0.00", "3.00"}, {"\"abc\"", "", "abc"},
        };
        for (const auto& [formula, format, shown] : cases) {
            // Braces are needed: with parentheses this line would declare a function that takes a
            // parameter named formula.
            FieldOrFormula reference{Text255(formula)};
            ASSERT_NE(reference.GetFormula(), nullptr) << formula;
            reference.SetFormatText(Text255(format));
            EXPECT_EQ(Shown(reference), shown) << formula << " " << format;
        }
        FieldOrFormula sum{Text255("1+2")};
        Text255 name;
        sum.GetName(name);
        EXPECT_EQ(name.ToBytes(), "1 + 2") << "written out again in the language's layout";
        sum.SetDateFormat(0);
        Text255 format;
        // GetFormat answers twice, returning a number and filling in the text. A date format of 0
        // comes back as 100 with an empty text.
        EXPECT_EQ(sum.GetFormat(format), 100);
        EXPECT_TRUE(format.IsEmpty());

        // An incomplete formula can still be made into a reference; it evaluates to no value.
        FieldOrFormula broken{Text255("1+")};
        EXPECT_EQ(Shown(broken), "<null>");

        TheBridge->CreateRecord(kPeople);
        SetLargeField(kNotes, "remarks");
        FieldOrFormula notes(kPeople, kNotes, StructureView::Real);
        notes.GetName(name);
        EXPECT_EQ(name.ToBytes(), "[People]Notes");
        EXPECT_EQ(Shown(notes), "remarks");
    });
}

// The record keeps table, field, format and formula; one written in the other byte order reads the
// same, its formula turned to this machine's order; any other tag gives an empty reference.
TEST_F(BridgeWithEngine, AFieldOrFormulaRecordReadsBackInEitherByteOrder) {
    InProcess([&] {
        FieldOrFormula formula{Text255("1+2")};
        formula.SetFormatText(Text255("##0.0"));
        // The flattened record belongs to the caller, who must dispose of it.
        const Handle own = formula.Flatten();
        ASSERT_NE(own, nullptr);
        FieldOrFormula again(*own, toolbox::GetHandleSize(own));
        // The record is disposed of before the new reference is used, so the reference must have
        // taken its own copy of the formula and the format.
        toolbox::DisposeHandle(own);
        EXPECT_EQ(Shown(again), "3.0");
        const std::string compiled = BytesOf(formula.GetFormula());
        EXPECT_EQ(BytesOf(again.GetFormula()), compiled);

        // Written by a machine of the other order.
        const ByteOrder other = kNativeOrder == ByteOrder::Big ? ByteOrder::Little : ByteOrder::Big;
        // The swap works in place, so it is done on a copy and the formula's own code stays in
        // this machine's order.
        const Handle swappedCode = toolbox::CopyHandle(formula.GetFormula());
        ASSERT_EQ(SwapTokenizedCodeInPlace(swappedCode), 0);
        ByteWriter foreign(other);
        // The record is laid out by hand: the tag, table 0 and field 0 as this is a formula, the
        // format number 103, two 32-bit numbers, the format text in 16-bit units, a 16-bit zero,
        // then the size of the code and the code itself. The writer turns every number to the
        // other order.
        foreign.U32(kFieldOrFormulaTag);
        foreign.I16(0);
        foreign.I16(0);
        foreign.I16(103);
        foreign.I32(2);
        foreign.I32(2);
        for (const char16_t unit : std::u16string(u"dd")) foreign.U16(unit);
        foreign.U16(0);
        foreign.I32(toolbox::GetHandleSize(swappedCode));
        // The code goes in as plain bytes because it has been swapped already; only its size is
        // turned by the writer.
        foreign.Bytes(HandleBytes(swappedCode));
        toolbox::DisposeHandle(swappedCode);
        FieldOrFormula read(foreign.View().data(), static_cast<int32_t>(foreign.Size()));
        Text255 format;
        EXPECT_EQ(read.GetFormat(format), 103);
        EXPECT_EQ(format.ToBytes(), "dd");
        // Equal to the native code byte for byte, so reading has undone the swap.
        EXPECT_EQ(BytesOf(read.GetFormula()), compiled);

        FieldOrFormula field(kPeople, kData, StructureView::Real);
        const Handle fieldRecord = field.Flatten();
        ASSERT_NE(fieldRecord, nullptr);
        // A reference to a field takes the same way through a record, and comes back with its
        // table and field numbers.
        FieldOrFormula fieldAgain(*fieldRecord, toolbox::GetHandleSize(fieldRecord));
        int16_t table = 0, number = 0;
        fieldAgain.GetTableField(table, number);
        EXPECT_EQ(table, kPeople);
        EXPECT_EQ(number, kData);

        (*fieldRecord)[0] ^= 0x20;  // no longer the tag in either order
        FieldOrFormula none(*fieldRecord, toolbox::GetHandleSize(fieldRecord));
        toolbox::DisposeHandle(fieldRecord);
        // Both variables still hold 1 and 4 from the check above, so the zeros expected here must
        // be written by this call.
        none.GetTableField(table, number);
        EXPECT_EQ(table, 0);
        EXPECT_EQ(number, 0);
        EXPECT_EQ(none.GetFormula(), nullptr);
    });
}

}  // namespace
}  // namespace kz::test
