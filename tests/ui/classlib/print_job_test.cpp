/*
 * Tests print jobs from their settings to finished pages. The settings tests store a job's
 * settings in a stream with Written, or build one field by field with SettingsStream, and load
 * them into a new job with ReadInto to see what was restored and which result code came back. The
 * page tests start a document, draw through the port it gives, step with NextPage and then look at
 * the text and pixels of the PDF. A job only leaves a document behind once EndDocument is called.
 * Paper sizes and margins are in hundredths of a millimetre, port coordinates in screen pixels at
 * 96 to an inch.
 */
#include <gtest/gtest.h>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/streams/memory_streams.h"
#include "foundation/classlib/text/strings.h"
#include "platform/byte_io.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "platform/toolbox/printing.h"
#include "platform/win32/profile.h"
#include "support/desktop_fixture.h"
#include "support/printed_pages.h"
#include "support/private_print_server.h"
#include "support/test_folders.h"
#include "ui/classlib/drawing/gdi_port.h"
#include "ui/classlib/print/print_job.h"

namespace kz {
namespace {

using win32::PaperCodeFromSize;
using win32::PaperSizeFromCode;

// Codes by which the platform's printer settings name paper sizes, here A4 and, below, legal.
constexpr int16_t kA4 = 9;
constexpr int16_t kLegal = 5;

// The settings as a stream written by the job.
ByteVector Written(PrintJob& job, StreamOrder order = StreamOrder::Little) {
    Handle bytes = nullptr;
    HandleStream stream(bytes);
    stream.SetByteOrders(order, order);
    EXPECT_EQ(stream.OpenWrite(), kNoError);
    EXPECT_EQ(job.WriteTo(stream, 0), kNoError);
    EXPECT_EQ(stream.CloseWrite(Truncate::Yes), kNoError);
    const ByteSpan span = HandleBytes(bytes);
    // Copied before the handle is disposed of, because the span merely points into it.
    ByteVector copy(span.begin(), span.end());
    HandleManager::DisposeHandle(bytes);
    return copy;
}

// Returns the job's answer instead of expecting success, since several tests read streams that are
// meant to fall short.
ResultCode ReadInto(PrintJob& job, const ByteVector& bytes,
                    StreamOrder order = StreamOrder::Little) {
    BufferStream stream(bytes.data(), static_cast<int32_t>(bytes.size()));
    stream.SetByteOrders(order, order);
    EXPECT_EQ(stream.OpenRead(), kNoError);
    const ResultCode answer = job.ReadFrom(stream, 0);
    DiscardResult(stream.CloseRead(), "only read");
    return answer;
}

// An 'XPRI' stream, little-endian, with a 'UPRI' record of the paper and what `more` adds.
template <typename More>
ByteVector SettingsStream(int16_t paperCode, int16_t landscape, More more) {
    // Everything up to the call of `more` takes 46 bytes: 12 for the first tag, the version and
    // the 'UPRI' tag, 4 for paper and orientation, 8 for the size, 16 for the margins and 6 for
    // scale and resolution. Whatever `more` writes therefore starts at offset 46, which a test
    // below uses to find it again.
    ByteWriter writer(ByteOrder::Little);
    writer.U32(kPrintSettingsTag);
    writer.I32(kPrintSettingsVersion);
    writer.U32(kNeutralSettingsTag);
    writer.I16(paperCode);
    writer.I16(landscape);
    int32_t width = 0;
    int32_t height = 0;
    PaperSizeFromCode(paperCode, width, height);
    // The stored size is that of the sheet as turned: A4 in landscape is 29700 wide and 21000
    // high.
    if (landscape) std::swap(width, height);
    writer.I32(width);
    writer.I32(height);
    for (int margin = 0; margin < 4; ++margin) writer.I32(1000);
    writer.I16(kNoScale);
    writer.I16(300);
    writer.I16(300);
    more(writer);
    return ByteVector(writer.View().begin(), writer.View().end());
}

PrintSettings SettingsOf(const PrintJob& job) {
    PrintSettings settings;
    job.GetSettings(settings);
    return settings;
}

TEST(PaperSizes, CodesGiveTheirSheetsAndSheetsTheLowestCode) {
    const struct {
        int16_t code;
        int32_t width;
        int32_t height;
    } sheets[] = {{1, 21590, 27940},  {kA4, 21000, 29700}, {28, 16000, 22900},
                  {35, 17600, 12500}, {66, 42000, 59400},  {25, 0, 0},
                  {69, 0, 0},         {0, 0, 0},           {-1, 0, 0}};
    for (const auto& [code, width, height] : sheets) {
        // Starting from -1 shows that the function itself sets both to 0 for a code it has no size
        // for.
        int32_t w = -1;
        int32_t h = -1;
        PaperSizeFromCode(code, w, h);
        EXPECT_EQ(w, width) << code;
        EXPECT_EQ(h, height) << code;
    }
    // A size need not match exactly. 21595 by 27949 is cut to 2159 by 2794 tenths of a millimetre,
    // which is letter paper, and where several codes share a sheet the lowest one wins.
    const struct {
        int32_t width;
        int32_t height;
        int16_t code;
    } codes[] = {
        {21590, 27940, 1},    // also 2 and 18
        {27940, 43180, 3},    // also 17
        {21595, 27949, 1},    // cut to tenths of a millimetre first
        {20990, 29650, kA4},  // nearest
        {21000, 29700, kA4}, {32200, 44500, 63},
    };
    for (const auto& [width, height, code] : codes) {
        EXPECT_EQ(PaperCodeFromSize(width, height), code) << width << " x " << height;
    }
}

TEST(PrintJobs, StartFromTheDefaultPrinterWithMarginsOfFiveMillimetres) {
    WinPrintJob job;
    EXPECT_TRUE(job.IsValid());
    EXPECT_EQ(job.GetPaperCode(), win32::kLetterPaper);
    EXPECT_EQ(job.GetPaperSize().width, 21590);
    EXPECT_EQ(job.GetPaperSize().height, 27940);
    const PageMargins margins = job.GetMargins();
    EXPECT_EQ(margins.left, 500);
    EXPECT_EQ(margins.bottom, 500);
    EXPECT_EQ(job.GetScale(), kNoScale);
}

TEST(PrintJobs, AHalfScaleShowsThePageTwiceAsLargeAndSettingsRaiseLowMargins) {
    WinPrintJob job;
    PrintSettings settings = SettingsOf(job);
    settings.paperCode = kA4;
    settings.scale = 50;
    // The printer's own margin is set above the user's, so the 100 cannot stand and the job has to
    // raise it to at least 800.
    settings.hardwareLeft = 800;
    settings.userLeft = 100;
    job.SetSettings(settings);
    // As a confirmed dialog does: the printer's settings become the job's.
    job.MarkValid();
    job.SyncWithPrinter();
    EXPECT_EQ(job.GetPaperCode(), kA4);
    // At half scale the job's page is twice the A4 sheet, 2 x 21000 by 2 x 29700, because
    // everything on it is printed at half its size. GetScaledPaperSize gives the real sheet again.
    EXPECT_EQ(job.GetPaperSize().width, 42000);
    EXPECT_EQ(job.GetPaperSize().height, 59400);
    EXPECT_EQ(job.GetScaledPaperSize().width, 21000);
    EXPECT_GE(job.GetMargins().left, job.GetHardwareMargins().left);
    EXPECT_GE(job.GetMargins().left, 800);
}

TEST(PrintSettingsStreams, SurviveAsTheyAreStoredInEitherByteOrder) {
    WinPrintJob job;
    PrintSettings settings = SettingsOf(job);
    settings.paperCode = kLegal;
    settings.landscape = 1;
    settings.userTop = 2500;
    job.SetSettings(settings);
    job.MarkValid();
    job.SyncWithPrinter();
    // Taken after the sync, which may itself adjust the settings, so that the comparison is with
    // what is really written.
    const PrintSettings stored = SettingsOf(job);
    for (const StreamOrder order : {StreamOrder::Little, StreamOrder::Big}) {
        const ByteVector bytes = Written(job, order);
        WinPrintJob again;
        // Read in the other order than it was written, the tag tells.
        const StreamOrder other =
            order == StreamOrder::Big ? StreamOrder::Little : StreamOrder::Big;
        // Still succeeds in the wrong order, since the four-byte tag at the start appears reversed
        // and shows the reader which order the stream has.
        EXPECT_EQ(ReadInto(again, bytes, other), kNoError);
        const PrintSettings read = SettingsOf(again);
        EXPECT_TRUE(PrintJob::SettingsEqual(read, stored));
        EXPECT_EQ(read.userTop, 2500);
        // Legal paper is 21590 by 35560, so in landscape its width is 35560.
        EXPECT_EQ(again.GetPaperSize().width, 35560);  // legal, turned
        ASSERT_TRUE(again.GetDevMode());
        EXPECT_EQ(again.GetDevMode()->orientation, win32::kLandscape);
        // Writing the restored job again has to give the same bytes, which would expose a field
        // that is lost or changed but that SettingsEqual does not look at.
        EXPECT_EQ(Written(again, order), bytes);
    }
}

TEST(PrintSettingsStreams, KeepTheOpaqueRecordsAndDropThemWhenThePaperChanges) {
    // Two records follow the neutral one: three arbitrary bytes under the Mac tag, and the default
    // printer's settings, which have to be valid for the answer to be kNoError.
    const ByteVector bytes = SettingsStream(win32::kLetterPaper, 0, [](ByteWriter& writer) {
        writer.U32(kMacSettingsTag);
        writer.U32(3);
        writer.Bytes(std::array<uint8_t, 3>{7, 8, 9});
        writer.U32(kWindowsSettingsTag);
        writer.U32(static_cast<uint32_t>(win32::kDevModeSize));
        writer.Bytes(win32::EncodeDevMode(win32::DefaultPrinterSettings()));
    });
    WinPrintJob job;
    EXPECT_EQ(ReadInto(job, bytes), kNoError);
    EXPECT_TRUE(job.HoldsMacRecord());
    const ByteVector written = Written(job);
    // Bytes 46 to 56 are the Mac record: 4 of tag, 4 of length and the 3 of data. They have to
    // turn up unchanged in what the job writes.
    EXPECT_NE(std::search(written.begin(), written.end(), bytes.begin() + 46, bytes.begin() + 57),
              written.end());
    PrintSettings settings = SettingsOf(job);
    // The opaque record describes the old paper and the job cannot edit it, so a change of paper
    // discards it.
    settings.paperCode = kA4;
    job.SetSettings(settings);
    EXPECT_FALSE(job.HoldsMacRecord());
}

TEST(PrintSettingsStreams, AnswerWhatTheyCouldNotRestore) {
    // The answer alone does not tell which settings took effect, so each case also names the paper
    // the job ends up with. A new job starts with letter paper, which remains when no settings
    // record is found.
    const struct {
        const char* what;
        ByteVector bytes;
        ResultCode answer;
        int16_t paperCode;
    } cases[] = {
        {"no settings record", ByteVector{1, 2, 3, 4, 5, 6, 7, 8}, kNoSettingsRecord,
         win32::kLetterPaper},
        {"a printer record too short: the default printer's paper",
         SettingsStream(kA4, 1,
                        [](ByteWriter& writer) {
                            // The neutral record asks for A4 in landscape, yet the job ends up on
                            // letter paper: a printer record that is present but unusable brings
                            // in the default printer's settings.
                            writer.U32(kWindowsSettingsTag);
                            writer.U32(100);
                            writer.Zeros(100);
                        }),
         kPrinterSettingsDiffer, win32::kLetterPaper},
        {"no printer record", SettingsStream(kA4, 0, [](ByteWriter&) {}), kSettingsNotForPrinter,
         kA4},
        // The unknown record's data would read as a second 'UPRI' record of legal paper.
        {"an unknown record ends the records",
         SettingsStream(kA4, 0,
                        [](ByteWriter& writer) {
                            writer.U32(MakeFourCharCode("ZZZZ"));
                            writer.U32(kNeutralSettingsTag);
                            writer.I16(kLegal);
                            writer.Zeros(30);
                        }),
         kSettingsNotForPrinter, kA4},
    };
    for (const auto& [what, bytes, answer, paperCode] : cases) {
        // A new job for each case, so that paper left by the case before cannot make the next one
        // pass.
        WinPrintJob job;
        EXPECT_EQ(ReadInto(job, bytes), answer) << what;
        EXPECT_EQ(job.GetPaperCode(), paperCode) << what;
    }
}

TEST(PrintSettingsStreams, OlderStreamsGiveThePrinterTheirStoredPaper) {
    // The printer record asks for A4 in landscape just as the neutral one does, so both sources
    // agree and the answer can be kNoError.
    win32::DevMode stored = win32::DefaultPrinterSettings();
    stored.paperSize = kA4;
    stored.orientation = win32::kLandscape;
    ByteVector bytes = SettingsStream(kA4, 1, [&](ByteWriter& writer) {
        writer.U32(kWindowsSettingsTag);
        writer.U32(0);  // ignored
        // The length has its bytes the other way round from the rest of the stream, and the reader
        // of version 1 has to turn it back before it can find the end of the record.
        writer.U32(ReverseBytes(static_cast<uint32_t>(win32::kDevModeSize)));
        writer.Bytes(win32::EncodeDevMode(stored));
        writer.U32(4);  // then four bytes to pass over
        writer.U32(kNeutralSettingsTag);
    });
    // The version is the four-byte number after the tag, lowest byte first, so this byte alone
    // makes it 1 as long as the other three are 0. It has to be patched because SettingsStream
    // writes the current version.
    bytes[4] = 1;  // version 1
    WinPrintJob job;
    EXPECT_EQ(ReadInto(job, bytes), kNoError);
    EXPECT_EQ(job.GetPaperCode(), kA4);
    EXPECT_TRUE(job.IsLandscape());
    // The long side of A4, since the stored sheet is turned.
    EXPECT_EQ(job.GetPaperSize().width, 29700);
}

// Refuses every transfer once the stream holds `room` bytes.
class FullAfter final : public StreamLimit {
public:
    explicit FullAfter(int32_t room) : room_(room) {}
    // A transfer is let through whole or not at all. A refused one does not use up any room, so a
    // smaller one after it may still pass: with 14 left, 20 bytes are refused and 10 are then
    // accepted.
    bool Refuses(int32_t byteCount) override {
        if (byteCount > room_) return true;
        room_ -= byteCount;
        return false;
    }

private:
    int32_t room_;
};

TEST(PrintSettingsStreams, WritingReportsAFailureAfterTheNeutralRecord) {
    WinPrintJob job;
    Handle bytes = nullptr;
    HandleStream stream(bytes);
    // After those 46 bytes 14 are left, too few for the printer's record, as a test above finds
    // even 100 bytes of it too short. The failure thus falls after the neutral record, and WriteTo
    // has to report it although part of the settings was written.
    FullAfter limit(60);  // the header and 'UPRI' take 46
    stream.SetLimit(&limit);
    ASSERT_EQ(stream.OpenWrite(), kNoError);
    EXPECT_NE(job.WriteTo(stream, 0), kNoError);
    DiscardResult(stream.CloseWrite(Truncate::Yes), "the failure is the point");
    HandleManager::DisposeHandle(bytes);
}

TEST(PrintJobs, AFailedStartLeavesThePrinterFree) {
    WinPrintJob job;
    PrintSettings settings = SettingsOf(job);
    settings.paperCode = win32::kCustomPaper;
    // The size fields belong to the custom paper code set above them, and 300000 hundredths of a
    // millimetre are three metres.
    settings.paperWidth = settings.paperHeight = 300000;  // three metres: beyond any page
    job.SetSettings(settings);
    Text255 name;
    name.SetCText("too large");
    // A null port is how the failure shows. The two checks after it make sure that the attempt
    // holds on to neither the printer nor an open document, so that the next job can start.
    EXPECT_EQ(job.StartDocument(name), nullptr);
    EXPECT_FALSE(job.IsUsingPrinter());
    EXPECT_FALSE(job.IsDocumentOpen());
}

TEST(PrintJobs, AJobGivenUpMidwayWritesNothing) {
    const std::filesystem::path pdf = test::ScratchFolder() / "given_up.pdf";
    toolbox::SetPrintDestination(pdf.string());
    toolbox::SetPrintQueue("");
    {
        // The inner block ends the job before the file is looked for. EndDocument is never called,
        // so its destructor has to give up the document, even though a page has been drawn and
        // completed.
        WinPrintJob job;
        Text255 name;
        name.SetCText("given up");
        GdiPort* port = job.StartDocument(name);
        ASSERT_NE(port, nullptr);
        port->FillArea(0, 0, 100, 100);
        EXPECT_TRUE(job.NextPage());
    }
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

TEST(PrintJobs, PrintTwoPagesDrawnThroughPortsToAPdfFile) {
    const std::filesystem::path pdf = test::ScratchFolder() / "two_pages.pdf";
    toolbox::SetPrintDestination(pdf.string());
    toolbox::SetPrintQueue("");
    WinPrintJob job;
    job.SetFirstPage(1);
    job.SetLastPage(2);
    Text255 name;
    name.SetCText("Invoices");
    GdiPort* port = job.StartDocument(name);
    ASSERT_NE(port, nullptr);
    EXPECT_TRUE(job.IsUsingPrinter());
    // Port units are the screen's, 96 to an inch; the page comes out at 72 to an inch.
    const auto page = [&](const char* title) {
        Text255 text;
        text.SetCText(title);
        Text255 face;
        face.SetCText("Helvetica");
        port->SetFontName(face);
        port->SetFontSize(14);
        port->MoveTo(96, 96, false);
        port->DrawString(text);
        // The bar is filled with a solid black pattern, which gives the pixel checks below a large
        // dark area to find.
        port->SetFillRGB(0x000000);
        port->SetFillPattern(port_pattern::kSolid);
        port->FillArea(96, 192, 192, 48);
    };
    page("Invoice 1001 for Ada Lovelace");
    EXPECT_TRUE(job.NextPage());
    page("Invoice 1002 for Charles Babbage");
    // NextPage returns true even at the end of the range, so its answer does not tell a caller
    // that the range is finished. The current page goes on to 3 while the file gets just two.
    EXPECT_TRUE(job.NextPage());  // past the range: no third page
    EXPECT_EQ(job.GetCurrentPage(), 3);
    job.EndDocument();
    // The file is read after this point, since the document is complete only once EndDocument has
    // returned.
    EXPECT_TRUE(job.WasDocumentWritten());
    EXPECT_FALSE(job.IsUsingPrinter());

    EXPECT_EQ(test::PrintedPageCount(pdf), 2);
    const std::string text = test::PrintedText(pdf);
    EXPECT_NE(text.find("Invoice 1001 for Ada Lovelace"), std::string::npos) << text;
    EXPECT_NE(text.find("Invoice 1002 for Charles Babbage"), std::string::npos) << text;
    // Both numbers were found by the checks above, so this compares real positions and shows that
    // the pages are in order.
    EXPECT_LT(text.find("1001"), text.find("1002"));
    // Each page carries its own bar and title, so checking both sheets shows that the second was
    // drawn in full and not left blank.
    for (const int number : {1, 2}) {
        const std::optional<Image> sheet = test::PrintedPage(pdf, number);
        ASSERT_TRUE(sheet);
        EXPECT_EQ(sheet->bounds.Width(), 612);  // letter, 8.5 inches
        // The bar: port (96, 192) to (288, 240) is (72, 144) to (216, 180) on the sheet.
        EXPECT_LT(RedOf(sheet->ColorAt(Point(162, 140))), 64);
        // Fourteen points tall: the capitals rise about ten points above the baseline at 72.
        int darkInCapitals = 0;
        for (int v = 62; v < 68; ++v) {
            for (int h = 72; h < 200; ++h)
                darkInCapitals += RedOf(sheet->ColorAt(Point(v, h))) < 128;
        }
        EXPECT_GT(darkInCapitals, 10);
        // Points just outside the bar have to stay light: column 230 lies to the right of its edge
        // at 216, and row 190 below its edge at 180. A bar drawn at the wrong scale would reach
        // them or miss the dark point. Point takes the row first.
        EXPECT_GT(RedOf(sheet->ColorAt(Point(162, 230))), 192);
        EXPECT_GT(RedOf(sheet->ColorAt(Point(190, 140))), 192);
    }
}

// A queue whose printer cannot print a quarter of an inch at each side of the sheet: the job
// reports those borders, loses what is drawn on them, and the pages of its range arrive at the
// queue where they would be on the PDF file.
TEST(PrintJobs, AQueuesJobKeepsOffItsBordersAndArrivesAsTheSamePages) {
    if (!test::CanStartPrintServer()) {
        GTEST_SKIP() << "needs the print server's daemon and root to start it";
    }
    // Declared before the job, so it is destroyed after it and the queue exists for as long as the
    // job may use it.
    const test::PrivatePrintServer server;
    ASSERT_TRUE(server.IsRunning());
    ASSERT_TRUE(server.AddBorderedQueue());
    // Names the test's queue as the default printer, which a new job takes its settings from.
    ASSERT_TRUE(win32::WriteProfileString("windows", "device", "sheets,winspool"));
    WinPrintJob job;
    // Removes the entry again as soon as the job has been constructed, so that later tests do not
    // start from this queue. The job keeps its settings, as the device name checked below shows.
    win32::WriteProfileString("windows", "device", std::nullopt);
    ASSERT_TRUE(job.GetDevMode());
    EXPECT_EQ(job.GetDevMode()->DeviceName(), "sheets");
    // A quarter of an inch is 635 hundredths of a millimetre; the margins start at the next 5 mm.
    const PageMargins hardware = job.GetHardwareMargins();
    EXPECT_EQ(hardware.left, 635);
    EXPECT_EQ(hardware.top, 635);
    EXPECT_EQ(hardware.right, 635);
    EXPECT_EQ(hardware.bottom, 635);
    // Margins go in steps of 500 and must clear the border, so 635 is raised to 1000. The
    // printable width loses a border on each side: 21590 - 1270 = 20320.
    EXPECT_EQ(job.GetMargins().left, 1000);
    EXPECT_EQ(job.GetPrintableSize().width, 21590 - 2 * 635);

    // Pages 2 and 3 of a longer document: the job makes two.
    job.SetFirstPage(2);
    job.SetLastPage(3);
    Text255 name;
    name.SetCText("Statements");
    GdiPort* port = job.StartDocument(name);
    ASSERT_NE(port, nullptr);
    for (const char* title : {"Statement page 2", "Statement page 3"}) {
        Text255 text;
        text.SetCText(title);
        port->MoveTo(96, 96, false);
        port->DrawString(text);
        port->SetFillRGB(0x000000);
        port->SetFillPattern(port_pattern::kSolid);
        port->FillArea(96, 192, 192, 48);
        // The square covers 20 port units, or 15 points on the sheet, and the border is a quarter
        // of an inch, or 18 points. It therefore lies wholly on the border and must vanish.
        port->FillArea(0, 0, 20, 20);  // on the border, which the printer cannot reach
        EXPECT_TRUE(job.NextPage());
    }
    // Two calls of NextPage end at 3 here with pages 2 to 3, just as they do in the PDF test with
    // pages 1 to 2. The number is thus not the first page plus the calls made.
    EXPECT_EQ(job.GetCurrentPage(), 3) << "no page after the range";
    job.EndDocument();
    EXPECT_TRUE(job.WasDocumentWritten());

    // The document reaches the queue through the server, so the test waits for it and takes an
    // empty path to mean that none arrived.
    const std::filesystem::path kept = server.AwaitDocument();
    ASSERT_FALSE(kept.empty()) << "the queue kept no document";
    EXPECT_EQ(test::PrintedPageCount(kept), 2);
    const std::string text = test::PrintedText(kept);
    // A missing page 3 would pass this check, because npos is greater than any position; the next
    // one catches that. A missing page 2 already fails here.
    EXPECT_LT(text.find("Statement page 2"), text.find("Statement page 3")) << text;
    EXPECT_NE(text.find("Statement page 3"), std::string::npos) << text;
    // The first sheet printed is page 2 of the document, since the range begins there.
    const std::optional<Image> sheet = test::PrintedPage(kept, 1);
    ASSERT_TRUE(sheet);
    // The bar where the PDF file has it: port (96, 192) is (72, 144) on the sheet.
    EXPECT_LT(RedOf(sheet->ColorAt(Point(162, 140))), 64);
    // Eight points in from the corner lies within the 15 points of the square, so the paper would
    // be dark here if the border were printed.
    EXPECT_GT(RedOf(sheet->ColorAt(Point(8, 8))), 192) << "nothing on the border";
}

// Adds nothing to the desktop fixture and just gives these tests a suite name of their own.
class PrintJobDialogs : public test::DesktopTest {};

TEST_F(PrintJobDialogs, PageSetupAndPrintTakeWhatTheUserChose) {
    WinPrintJob job;
    // Half size with 10 mm all round on the letter paper shown.
    test::user::Type("50\t10\t10\t10\t10");
    // The keys are sent before the dialog opens, because the call that shows it does not return
    // until it has been answered. Tabs lead from the scale through the four margins, and Return
    // confirms.
    test::user::HitKey(VirtualKey::Return);
    ASSERT_TRUE(job.PageSetupDialog());
    EXPECT_TRUE(job.IsValid());
    EXPECT_EQ(job.GetScale(), 50);
    EXPECT_EQ(job.GetPaperCode(), win32::kLetterPaper);
    // The user chose half scale, so the job's page is twice the letter sheet and the scaled size
    // is the sheet itself.
    EXPECT_EQ(job.GetPaperSize().width, 2 * 21590);
    EXPECT_EQ(job.GetScaledPaperSize().width, 21590);
    // 10 mm of paper are 20 mm of the job's page, to a unit of the dialog's 144 to an inch.
    EXPECT_NEAR(job.GetMargins().left, 2000, 2 * 18);

    // Three copies of pages 2 to 5.
    test::user::Type("3\t2\t5");
    // The same order of steps as before: number of copies, first page and last page are typed
    // ahead, then Return confirms the print dialog.
    test::user::HitKey(VirtualKey::Return);
    ASSERT_TRUE(job.PrintDialog(nullptr));
    EXPECT_EQ(job.GetCopies(), 3);
    EXPECT_EQ(job.GetFirstPage(), 2);
    EXPECT_EQ(job.GetLastPage(), 5);

    test::user::Type("25");
    // Escape cancels after a new scale has been typed. The dialog then answers false, and the
    // scale must still be the 50 confirmed earlier, so nothing typed may reach the job before the
    // dialog is confirmed.
    test::user::HitKey(VirtualKey::Escape);
    EXPECT_FALSE(job.PageSetupDialog());
    EXPECT_EQ(job.GetScale(), 50);
    EXPECT_FALSE(job.PrintDialog(nullptr)) << "nobody to answer";
}

}  // namespace
}  // namespace kz
