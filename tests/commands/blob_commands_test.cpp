/*
 * Runs short methods against the process variable `b` and checks the BLOB's exact bytes, the value
 * of OK or the error that stopped the method. Most tests are tables of cases: the BLOB is emptied,
 * the source is run through Bytes, and the result is compared as hexadecimal text. Others write or
 * read documents in the test's own folder, one of them while file operations are made to fail. The
 * last ones work on a record's BLOB field and on a picture built in memory. The BLOB outlasts a
 * single method, so a test can run one method and inspect what it left, and a table must reset it
 * between cases.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "document_folder.h"
#include "language/variables/variable_access.h"
#include "platform/graphics/picture/picture.h"
#include "platform/toolbox/memory.h"
#include "support/application_text.h"
#include "support/faulty_file_system.h"
#include "support/language_fixture.h"

namespace kz {
namespace {

// BLOBs are built in the process variable `b`, and shown as their bytes in hexadecimal. Documents
// go to a folder of the test's own, named by the process variable `folder`.
class BlobCommands : public test::LanguageTest {
protected:
    // Declared before each test, so that `b` is a BLOB from the first method on.
    BlobCommands() { RunMethod("DeclareBlob(b)"); }

    // The bytes of the BLOB `b` after running the code, or the error that stopped it.
    static std::string Bytes(std::string_view source) {
        const std::string stopped = RunMethod(source);
        // Error texts are told from a finished method by how they begin, so a failing case shows
        // its error instead of stale bytes.
        if (stopped.starts_with("error")) return stopped;
        return Hex(GetProcessVariableValue("b"));
    }

    static std::string Hex(const ValueCell& blob) {
        // A variable of another type gives a text that cannot be mistaken for hexadecimal digits.
        if (blob.type != ValueType::Blob) return "no blob";
        std::string text;
        // A BLOB without a handle is an empty one and gives an empty text.
        if (blob.block.handle.Get() == nullptr) return text;
        for (const uint8_t byte : HandleBytes(blob.block.handle.Get())) {
            constexpr char kDigits[] = "0123456789abcdef";
            // The high half comes first, so the byte 0x3f is written as "3f".
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
        return text;
    }

    static std::string Var(PStringView name) { return test::Show(GetProcessVariableValue(name)); }

    test::DocumentFolder documents_{"blobs"};
};

// Without an order the low byte comes first, and 1 puts the high byte first. For reals, 2 gives
// the 8-byte form with the high byte first, and 1 the 10-byte extended form, whose leading bit of
// the fraction is stored: 1 becomes 3fff and then 80. A `*` appends. An offset variable writes in
// place, fills a gap before it with zeros and is moved past the value.
TEST_F(BlobCommands, NumbersInEitherByteOrder) {
    const struct {
        const char* source;
        const char* bytes;
    } cases[] = {
        {"IntegerToBlob(0x1234; b)", "3412"},
        {"IntegerToBlob(0x1234; b; 1)", "1234"},
        {"LongintToBlob(0x01020304; b; 1)", "01020304"},
        {"LongintToBlob(-2; b)", "feffffff"},
        {"RealToBlob(1; b; 2)", "3ff0000000000000"},
        {"RealToBlob(1; b)", "000000000000f03f"},
        {"RealToBlob(1; b; 1)", "3fff8000000000000000"},
        {"IntegerToBlob(1; b)\nIntegerToBlob(2; b; *)", "01000200"},
        {"IntegerToBlob(1; b)\nIntegerToBlob(2; b; 1; *)", "01000002"},
        {"$o := 10\nLongintToBlob(7; b; 0; $o)\nn := $o", "0000000000000000000007000000"},
        {"$o := 1\nLongintToBlob(0x0A0B0C0D; b)\nIntegerToBlob(-1; b; 0; $o)", "0dffff0a"},
    };
    for (const auto& [source, bytes] : cases) {
        // Starting from an empty BLOB keeps a case from seeing the bytes of the one before.
        SetProcessVariableValue("b", OwnedValue::OfBlob(nullptr));
        EXPECT_EQ(Bytes(source), bytes) << source;
    }
    // `n` was set by the case that wrote four bytes at offset 10, so the offset went on to 14; no
    // later case touches it.
    EXPECT_EQ(Var("n"), "14");
    // Reading back must give the same value, with its sign and, for 0.1, its full precision. In
    // the last row the value 2 is read at offset 4, which moves the offset to 8, so 2 * 10 + 8 is
    // 28.
    ExpectRuns({
        {"IntegerToBlob(-300; b; 1)\n$0 := BlobToInteger(b; 1)", "-300"},
        {"LongintToBlob(-70000; b)\n$0 := BlobToLongint(b)", "-70000"},
        {"RealToBlob(-2.5; b; 1)\n$0 := BlobToReal(b; 1)", "-2.5"},
        {"RealToBlob(0.1; b; 2)\n$0 := BlobToReal(b; 2)", "0.1"},
        {"LongintToBlob(1; b)\nLongintToBlob(2; b; *)\n$o := 4\n$0 := BlobToLongint(b; 0; $o) "
         "* 10 + $o",
         "28"},
    });
}

// A number must lie wholly inside: four bytes from offset 2 of a 4-byte BLOB are refused. Reading
// a text from past the end is milder: the text is empty, OK is 0 and the method goes on.
TEST_F(BlobCommands, OffsetsOutsideTheBlobAreRefused) {
    ExpectRuns({
        {"LongintToBlob(1; b)\n$o := 2\n$0 := BlobToLongint(b; 0; $o)", Error(kStaleHandle)},
        {"LongintToBlob(1; b)\n$o := -1\n$0 := BlobToLongint(b; 0; $o)", Error(kStaleHandle)},
        {"$o := -1\nLongintToBlob(1; b; 0; $o)", Error(kStaleHandle)},
        {"LongintToBlob(1; b)\n$o := 5\n$0 := BlobToText(b; 0; $o) + \"|\" + ConvertToText(OK)",
         "|0"},
    });
    // A refused write leaves the BLOB as it was.
    EXPECT_EQ(Bytes("IntegerToBlob(9; b)\n$o := -4\nIntegerToBlob(1; b; 0; $o)"),
              Error(kStaleHandle));
    EXPECT_EQ(Hex(GetProcessVariableValue("b")), "0900");
    // So does a write that would end past the largest size a BLOB can have.
    EXPECT_EQ(Bytes("$o := 2147483646\nTextToBlob(\"abc\"; b; 3; $o)"), Error(kMemoryFull));
    EXPECT_EQ(Hex(GetProcessVariableValue("b")), "0900");
}

// The formats differ in how the end is marked: by default a zero byte follows, 1 puts a length
// byte in front, 2 a two-byte length with the high byte first, and 3 stores the characters alone.
TEST_F(BlobCommands, TextsInTheirFormats) {
    const struct {
        const char* source;
        const char* bytes;
    } cases[] = {
        {"TextToBlob(\"ab\"; b)", "616200"},
        {"TextToBlob(\"ab\"; b; 1)", "026162"},
        {"TextToBlob(\"ab\"; b; 2)", "00026162"},
        {"TextToBlob(\"ab\"; b; 3)", "6162"},
    };
    for (const auto& [source, bytes] : cases) {
        SetProcessVariableValue("b", OwnedValue::OfBlob(nullptr));
        EXPECT_EQ(Bytes(source), bytes) << source;
    }
    // The offset ends after what was consumed, marks included. "ab" and its zero byte give 3, and
    // a two-byte length with five characters gives 7. Where no zero byte is found, or the count is
    // too large, reading stops at the end of the BLOB: three bytes give 3, and a count of 99 from
    // offset 3 of "hello" gives "lo" and 5.
    ExpectRuns({
        {"TextToBlob(\"ab\"; b)\nTextToBlob(\"cd\"; b; 3; *)\n$o := 0\n"
         "$0 := BlobToText(b; 0; $o) + ConvertToText($o)",
         "ab3"},
        {"TextToBlob(\"xyz\"; b; 3)\n$o := 1\n$0 := BlobToText(b; 0; $o) + ConvertToText($o)",
         "yz3"},
        {"TextToBlob(\"hello\"; b; 1)\n$0 := BlobToText(b; 1)", "hello"},
        {"TextToBlob(\"hello\"; b; 2)\n$o := 0\n$0 := BlobToText(b; 2; $o) + ConvertToText($o)",
         "hello7"},
        {"TextToBlob(\"hello\"; b; 3)\n$o := 1\n$0 := BlobToText(b; 3; $o; 2) + ConvertToText($o)",
         "el3"},
        {"TextToBlob(\"hello\"; b; 3)\n$o := 3\n$0 := BlobToText(b; 3; $o; 99) + ConvertToText($o)",
         "lo5"},
        // A length byte that claims more than there is stops at the end.
        {"TextToBlob(\"hello\"; b; 3)\n$o := 0\nIntegerToBlob(0x0968; b; 1; $o)\n"
         "$0 := BlobToText(b; 1)",
         "hllo"},
    });
}

// Inserting past the end first extends the BLOB with the same filler: offset 10 in four bytes
// means six bytes of gap and two inserted, eight of ff. Deleting is cut at the end, and does
// nothing from beyond it. A copy whose source range passes the end copies nothing, while a
// destination past the end leaves a gap of zeros. Overlapping ranges copy as if through a separate
// buffer.
TEST_F(BlobCommands, RangesAreCopiedInsertedAndDeleted) {
    const struct {
        const char* source;
        const char* bytes;
    } cases[] = {
        {"LongintToBlob(0x01020304; b; 1)\nInsertInBlob(b; 10; 2; 255)",
         "01020304ffffffffffffffff"},
        {"LongintToBlob(0x01020304; b; 1)\nInsertInBlob(b; 1; 2)", "010000020304"},
        {"LongintToBlob(0x01020304; b; 1)\nDeleteFromBlob(b; 1; 99)", "01"},
        {"LongintToBlob(0x01020304; b; 1)\nDeleteFromBlob(b; 5; 1)", "01020304"},
        {"LongintToBlob(0x01020304; b; 1)\nCopyBlob(b; b; 0; 6; 2)", "010203040000 0102"},
        {"LongintToBlob(0x01020304; b; 1)\nCopyBlob(b; b; 3; 0; 2)", "01020304"},
        {"LongintToBlob(0x01020304; b; 1)\nCopyBlob(b; b; 1; 0; 3)", "02030404"},
    };
    for (const auto& [source, bytes] : cases) {
        SetProcessVariableValue("b", OwnedValue::OfBlob(nullptr));
        std::string expected(bytes);
        // The space in one expected text just sets off the copied bytes, and is taken out before
        // comparing.
        std::erase(expected, ' ');
        EXPECT_EQ(Bytes(source), expected) << source;
    }
}

TEST_F(BlobCommands, VariablesGoInAndComeBackWhole) {
    // Three values lie one after another, and the shared offset `$o` leads from one to the next,
    // so they must be read in the order they were written. The undefined `$x` takes a place too;
    // without it, `$y` would take the real and `$s` would find nothing.
    EXPECT_EQ(RunMethod("DeclareTextArray(t; 2)\nt{1} := \"one\"\nt{2} := \"two\"\n"
                        "VariableToBlob(t; b)\nVariableToBlob($x; b; *)\n$r := 2.5\n"
                        "VariableToBlob($r; b; *)\n$o := 0\nBlobToVariable(b; u; $o)\n"
                        "BlobToVariable(b; $y; $o)\nBlobToVariable(b; $s; $o)\n"
                        "$0 := ConvertToText($s) + \" \" + ConvertToText(OK) + \" \" + u{2}"),
              "2.5 1 two");
    EXPECT_EQ(Var("u"), "{one, two}");
    // A tag of another kind reads nothing.
    EXPECT_EQ(RunMethod("TextToBlob(\"none of it\"; b)\n$v := 3\nBlobToVariable(b; $v)\n"
                        "$0 := ConvertToText($v) + ConvertToText(OK)"),
              "30");
}

// The tag and the numbers are in the order of the machine that wrote them.
TEST_F(BlobCommands, VariablesWrittenInTheOtherByteOrderAreRead) {
    // After the tag and one more byte come the number's four bytes, high byte first: 0x00010203 is
    // 66051. The length is given because the data holds a zero byte, which would otherwise end the
    // string.
    documents_.Write("big.blob", std::string("BLVR\x09\x00\x01\x02\x03", 9));
    // Here two of the number's four bytes are absent, so reading runs into the end.
    documents_.Write("cut.blob", std::string("BLVR\x09\x00\x01", 7));
    ExpectRuns({
        {"DocumentToBlob(folder + \"big.blob\"; b)\nBlobToVariable(b; $v)\n$0 := $v", "66051"},
        {"DocumentToBlob(folder + \"cut.blob\"; b)\nBlobToVariable(b; $v)", Error(kEndOfFile)},
    });
}

TEST_F(BlobCommands, DocumentsHoldExactlyTheBlob) {
    EXPECT_EQ(RunMethod("TextToBlob(\"stored\"; b; 3)\nBlobToDocument(folder + \"out.bin\"; b)\n"
                        "DocumentToBlob(folder + \"out.bin\"; $c)\n$0 := ($c = b) & (OK = 1)"),
              "True");
    EXPECT_EQ(documents_.Read("out.bin"), "stored");
    ExpectRuns({
        {"DocumentToBlob(folder + \"none.bin\"; b)", Error(kFileNotFound)},
        {"DocumentToBlob(\"\"; b)", Error(kFileNotFound)},
        {"$n := 3\nBlobToDocument(folder + \"out.bin\"; $n)", Error(kEmptyHandle)},
    });
    // The refused write of a number must fail before the document is opened for writing, or its
    // content would be lost.
    EXPECT_EQ(documents_.Read("out.bin"), "stored");
}

// Each pass makes the next file-changing operation fail, until a pass finds none left to fail and
// the save succeeds. This covers each point at which a save can break off, without the test
// knowing how many there are.
TEST_F(BlobCommands, AFailedSaveKeepsTheOldDocument) {
    RunMethod("TextToBlob(\"old\"; b; 3)\nBlobToDocument(folder + \"keep.bin\"; b)");
    for (int nth = 1;; ++nth) {
        test::FaultyFileSystem disk;
        disk.FailNth(nth, test::FileOperations::Changes);
        const std::string stopped = RunMethod(
            "TextToBlob(\"a longer replacement\"; b; 3)\n"
            "BlobToDocument(folder + \"keep.bin\"; b)\n$0 := OK");
        // Noted before the faults are switched off, so that the checks below read a disk that
        // works again.
        const bool failed = disk.HasFailed();
        disk.StopFailing();
        if (!failed) {
            EXPECT_EQ(stopped, "1");
            break;
        }
        // Only the making durable of the new name can fail after the old document is gone.
        EXPECT_EQ(stopped, Error(kIoError)) << nth;
        const std::string kept = documents_.Read("keep.bin");
        EXPECT_TRUE(kept == "old" || kept == "a longer replacement") << nth << kept;
        // One entry in the folder means that the failed save left no temporary document beside the
        // old one.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(documents_.Path()), {}), 1)
            << nth;
    }
    EXPECT_EQ(documents_.Read("keep.bin"), "a longer replacement");
}

TEST_F(BlobCommands, CompressionIsDescribedAndUndone) {
    // The text is 600 bytes long. The second CompressBlob finds a compressed BLOB and sets OK to 0
    // without harming it, as expanding it once then gives the text back.
    EXPECT_EQ(RunMethod("TextToBlob(\"abc\" * 200; b; 3)\nCompressBlob(b)\n"
                        "GetBlobProperties(b; m; e; s)\nCompressBlob(b)\ndone := OK\n"
                        "ExpandBlob(b)\n$0 := BlobToText(b; 3; $z; 6)"),
              "abcabc");
    EXPECT_EQ(Var("m"), "1");
    EXPECT_EQ(Var("e"), "600");
    EXPECT_LT(std::stod(Var("s")), 600);
    EXPECT_EQ(Var("done"), "0");
    // The BLOB is already expanded, so expanding it again is an error, where compressing twice
    // just clears OK.
    EXPECT_EQ(RunMethod("ExpandBlob(b)\n$0 := OK"), Error(-10600));
    // A variable that is no BLOB gives zero for all three properties.
    EXPECT_EQ(RunMethod("$n := 1\nGetBlobProperties($n; $m; $e; $s)\n$0 := $m + $e + $s"), "0");
}

}  // namespace
}  // namespace kz

namespace kz {
namespace {

// Bytes gained without a filler are zero, even where the BLOB was longer before: cut from three
// bytes of 01 to one and grown again, it reads 010000. Of the filler just the low byte counts, so
// 258 fills with 02.
TEST_F(BlobCommands, SizesAreSetAndGainedBytesNeverComeFromMemory) {
    const struct {
        const char* source;
        std::string expected;
    } cases[] = {
        {"SetBlobSize(b; 2)\nSetBlobSize(b; 5; 255)", "0000ffffff"},
        {"SetBlobSize(b; 3; 1)\nSetBlobSize(b; 1)\nSetBlobSize(b; 3)", "010000"},
        {"SetBlobSize(b; 2; 258)", "0202"},
        {"SetBlobSize(b; 2; 9)\nSetBlobSize(b; -1)", Error(-50)},
    };
    for (const auto& [source, expected] : cases) {
        RunMethod("DeclareBlob(b)\nSetBlobSize(b; 0)");
        EXPECT_EQ(Bytes(source), expected) << source;
    }
    // Run apart from the table, because there Bytes returns the error and not what the BLOB still
    // holds.
    RunMethod("SetBlobSize(b; 2; 9)\nSetBlobSize(b; -1)");
    EXPECT_EQ(Hex(GetProcessVariableValue("b")), "0909") << "left as it was";
    EXPECT_EQ(RunMethod("SetBlobSize(b; 4)\n$0 := ConvertToText(BlobSize(b)) + ConvertToText(OK)"),
              "41");
}

TEST_F(BlobCommands, BytesOfARecordsBlobStayInside) {
    ASSERT_EQ(test::OpenTables("  - {name: Files, fields: [{name: Data, type: blob}]}\n"), "");
    constexpr TableNumber files = 1;
    // Without a current record the variable is set to 0, unlike an offset outside the BLOB, which
    // leaves it alone.
    EXPECT_EQ(RunMethod("$y := 5\nGetBlobByte([Files]Data; $y; 0)\n$0 := $y"), "0")
        << "no current record";
    // Three bytes of 7 are made, and 513 is stored at offset 1 as its low byte, 1. Writes at 3 and
    // -1 change nothing, and reads there leave the 9 in `$v` and `$w`; offset 1 gives the last
    // digit of "991".
    EXPECT_EQ(RunMethod("CreateRecord([Files])\nSetBlobSize([Files]Data; 3; 7)\n"
                        "SetBlobByte([Files]Data; 513; 1)\nSetBlobByte([Files]Data; 4; 3)\n"
                        "SetBlobByte([Files]Data; 4; -1)\n"
                        "$v := 9\nGetBlobByte([Files]Data; $v; 3)\n"
                        "$w := 9\nGetBlobByte([Files]Data; $w; -1)\n"
                        "GetBlobByte([Files]Data; $x; 1)\nSaveRecord([Files])\n"
                        "$0 := ConvertToText($v) + ConvertToText($w) + ConvertToText($x)"),
              "991");
    EXPECT_EQ(StoredValue(files, 0, 1), "\x07\x01\x07");
    // Going back to the record shows that the bytes were saved with it, and not just changed in
    // the loaded copy.
    EXPECT_EQ(
        RunMethod("GotoRecord([Files]; 0)\nGetBlobByte([Files]Data; $a; 0)\n"
                  "GetBlobByte([Files]Data; $c; 2)\n$0 := ConvertToText($a) + ConvertToText($c)"),
        "77");
}

// A picture of 4 by 3 pixels, in the form of memory, with the trailer 1, 2, 3.
OwnedHandle SamplePicture() {
    const std::optional<Image> image = Image::Create({0, 0, 3, 4}, 8);
    ByteVector bytes = EncodeImagePicture(*image);
    // The encoder writes the header with the high byte first; the form in memory has it swapped.
    SwapPictureHeader(bytes);
    // The trailer is three 16-bit numbers with the high byte first, six bytes in all.
    for (const uint8_t byte : {0, 1, 0, 2, 0, 3}) bytes.push_back(byte);
    OwnedHandle picture(toolbox::NewHandle(static_cast<int32_t>(bytes.size())));
    std::ranges::copy(bytes, HandleBytes(picture.get()).begin());
    return picture;
}

TEST_F(BlobCommands, PicturesGiveTheirPropertiesAndBecomeDocumentsAndGifData) {
    OwnedHandle picture = SamplePicture();
    // The size is taken now, because the next line gives the handle up to the variable.
    const int32_t size = toolbox::GetHandleSize(picture.get());
    SetProcessVariableValue("p", OwnedValue::OfPicture(picture.release()));
    EXPECT_EQ(RunMethod("GetPictureProperties(p; $w; $h; $a; $b; $c)\n"
                        "$0 := ConvertToText($w) + \" \" + ConvertToText($h) + \" \" + "
                        "ConvertToText($a) + ConvertToText($b) + "
                        "ConvertToText($c) + \" \" + ConvertToText(PictureByteSize(p))"),
              "4 3 123 " + std::to_string(size));
    EXPECT_EQ(RunMethod("DeclarePicture($none)\nGetPictureProperties($none; $w; $h; $a; $b; $c)\n"
                        "$0 := $w + $h + $a + $b + $c"),
              "0");

    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"Shot.pct\")\nWritePictFile($d; p)\n"
                        "CloseDocument($d)"),
              "undefined");
    const std::string document = documents_.Read("Shot.pct");
    // The document is 512 zero bytes and the picture without its six trailer bytes.
    ASSERT_EQ(document.size(), 512u + size - 6);
    EXPECT_EQ(document.substr(0, 512), std::string(512, '\0'));
    ByteVector stored(document.begin() + 512, document.end());
    // Swapped back to the memory form, so that PictureFrame can read the bounds.
    SwapPictureHeader(stored);
    EXPECT_EQ(PictureFrame(stored), (Rect{0, 0, 3, 4})) << "the header is stored big-endian";

    EXPECT_EQ(RunMethod("$d := CreateDocument(folder + \"Other.pct\")\nWritePictFile($d; 3)"),
              Error(SyntaxError::WrongTargetType));
    EXPECT_EQ(
        RunMethod("$d := OpenDocument(folder + \"Shot.pct\")\nReadPictFile($d; \"PICT\"; 0; p)"),
        Error(kNotAvailable));

    EXPECT_EQ(RunMethod("PictureToGif(p; b)\n$0 := OK"), "1");
    // Twelve hexadecimal digits are the six bytes of the signature.
    EXPECT_EQ(Hex(GetProcessVariableValue("b")).substr(0, 12), "474946383961") << "GIF89a";
}

}  // namespace
}  // namespace kz
