#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "language/variables/variable_access.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/paths.h"
#include "support/faulty_file_system.h"
#include "support/language_fixture.h"
#include "support/test_folders.h"

namespace kz {
namespace {

// BLOBs are built in the process variable `b`, and shown as their bytes in hexadecimal. Documents
// go to a folder of the test's own, named by the process variable `folder`.
class BlobCommands : public test::LanguageTest {
protected:
    BlobCommands() {
        const auto* test = testing::UnitTest::GetInstance()->current_test_info();
        folder_ = test::ScratchFolder() / "blobs" / test->name();
        std::filesystem::create_directories(folder_);
        SetProcessVariableValue("folder", OwnedValue::OfText(EngineFolderPathOf(folder_.string())));
        RunMethod("DeclareBlob(b)");
    }

    // The bytes of the BLOB `b` after running the code, or the error that stopped it.
    static std::string Bytes(std::string_view source) {
        const std::string stopped = RunMethod(source);
        if (stopped.starts_with("error")) return stopped;
        return Hex(GetProcessVariableValue("b"));
    }

    static std::string Hex(const ValueCell& blob) {
        if (blob.type != ValueType::Blob) return "no blob";
        std::string text;
        if (blob.block.handle.Get() == nullptr) return text;
        for (const uint8_t byte : HandleBytes(blob.block.handle.Get())) {
            constexpr char kDigits[] = "0123456789abcdef";
            text += kDigits[byte >> 4];
            text += kDigits[byte & 15];
        }
        return text;
    }

    static std::string Var(PStringView name) { return test::Show(GetProcessVariableValue(name)); }

    std::filesystem::path Host(const std::string& name) const { return folder_ / name; }
    std::string ReadHostFile(const std::string& name) const {
        std::ifstream file(Host(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }

    std::filesystem::path folder_;
};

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
        SetProcessVariableValue("b", OwnedValue::OfBlob(nullptr));
        EXPECT_EQ(Bytes(source), bytes) << source;
    }
    EXPECT_EQ(Var("n"), "14");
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
}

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
        std::erase(expected, ' ');
        EXPECT_EQ(Bytes(source), expected) << source;
    }
}

TEST_F(BlobCommands, VariablesGoInAndComeBackWhole) {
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
    std::ofstream(Host("big.blob"), std::ios::binary) << std::string("BLVR\x09\x00\x01\x02\x03", 9);
    std::ofstream(Host("cut.blob"), std::ios::binary) << std::string("BLVR\x09\x00\x01", 7);
    ExpectRuns({
        {"DocumentToBlob(folder + \"big.blob\"; b)\nBlobToVariable(b; $v)\n$0 := $v", "66051"},
        {"DocumentToBlob(folder + \"cut.blob\"; b)\nBlobToVariable(b; $v)", Error(kEndOfFile)},
    });
}

TEST_F(BlobCommands, DocumentsHoldExactlyTheBlob) {
    EXPECT_EQ(RunMethod("TextToBlob(\"stored\"; b; 3)\nBlobToDocument(folder + \"out.bin\"; b)\n"
                        "DocumentToBlob(folder + \"out.bin\"; $c)\n$0 := ($c = b) & (OK = 1)"),
              "True");
    EXPECT_EQ(ReadHostFile("out.bin"), "stored");
    ExpectRuns({
        {"DocumentToBlob(folder + \"none.bin\"; b)", Error(kFileNotFound)},
        {"DocumentToBlob(\"\"; b)", Error(kFileNotFound)},
        {"$n := 3\nBlobToDocument(folder + \"out.bin\"; $n)", Error(kEmptyHandle)},
    });
    EXPECT_EQ(ReadHostFile("out.bin"), "stored");
}

TEST_F(BlobCommands, AFailedSaveKeepsTheOldDocument) {
    RunMethod("TextToBlob(\"old\"; b; 3)\nBlobToDocument(folder + \"keep.bin\"; b)");
    for (int nth = 1;; ++nth) {
        test::FaultyFileSystem disk;
        disk.FailNth(nth, test::FileOperations::Changes);
        const std::string stopped = RunMethod(
            "TextToBlob(\"a longer replacement\"; b; 3)\n"
            "BlobToDocument(folder + \"keep.bin\"; b)\n$0 := OK");
        const bool failed = disk.HasFailed();
        disk.StopFailing();
        if (!failed) {
            EXPECT_EQ(stopped, "1");
            break;
        }
        // Only the making durable of the new name can fail after the old document is gone.
        EXPECT_EQ(stopped, Error(kIoError)) << nth;
        const std::string kept = ReadHostFile("keep.bin");
        EXPECT_TRUE(kept == "old" || kept == "a longer replacement") << nth << kept;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 1) << nth;
    }
    EXPECT_EQ(ReadHostFile("keep.bin"), "a longer replacement");
}

TEST_F(BlobCommands, CompressionIsDescribedAndUndone) {
    EXPECT_EQ(RunMethod("TextToBlob(\"abc\" * 200; b; 3)\nCompressBlob(b)\n"
                        "GetBlobProperties(b; m; e; s)\nCompressBlob(b)\ndone := OK\n"
                        "ExpandBlob(b)\n$0 := BlobToText(b; 3; $z; 6)"),
              "abcabc");
    EXPECT_EQ(Var("m"), "1");
    EXPECT_EQ(Var("e"), "600");
    EXPECT_LT(std::stod(Var("s")), 600);
    EXPECT_EQ(Var("done"), "0");
    EXPECT_EQ(RunMethod("ExpandBlob(b)\n$0 := OK"), Error(-10600));
    EXPECT_EQ(RunMethod("$n := 1\nGetBlobProperties($n; $m; $e; $s)\n$0 := $m + $e + $s"), "0");
}

}  // namespace
}  // namespace kz
