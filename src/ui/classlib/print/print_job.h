// Print jobs of the class library: the page set-up of one printing task (paper, orientation,
// scale, margins, page range, copies, the printer's own settings) and the printing of a document,
// a drawing port for each page.
//
//   WinPrintJob job;
//   job.SetFirstPage(1);
//   job.SetLastPage(2);
//   GdiPort* port = job.StartDocument(name);   // page 1
//   ... draw ...
//   job.NextPage();                            // page 2, the same port
//   ... draw ...
//   job.EndDocument();                         // the port is gone, the document printed
//
// Lengths are hundredths of a millimetre. The job sees the page divided by its scale: at 50 per
// cent the page is twice as large as the paper, and the scaled getters answer the paper's own.
//
// Settings state: valid (they are the printer's) or not. Any setter and ResetDefaults clear it; a
// confirmed dialog, a loaded default printer and MarkValid set it. Document state: closed -> open
// (StartDocument) -> pages (NextPage) -> closed (EndDocument); the dialogs are refused while a
// document is open. Every dialog, settings exchange and document runs between BeginPrinterUse and
// EndPrinterUse, which reserve the engine's printer for the running process.
//
// The stream form ('XPRI' with its records 'UPRI', 'MPRI' and 'WPRI') is in print_settings.cpp.
// Calls that reserve the printer may yield while another process prints.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "foundation/classlib/base_object.h"
#include "foundation/classlib/text/strings.h"
#include "platform/four_char_code.h"
#include "platform/win32/printing/printer.h"

namespace kz {

class GdiPort;
class Pane;
class WindowPort;

// Of BaseObject::ReadFrom.
constexpr ResultCode kSettingsNotForPrinter = 300;
constexpr ResultCode kNoSettingsRecord = 301;
constexpr ResultCode kPrinterSettingsDiffer = 302;

constexpr FourCharCode kPrintSettingsTag = "XPRI"_code;
constexpr FourCharCode kNeutralSettingsTag = "UPRI"_code;
constexpr FourCharCode kMacSettingsTag = "MPRI"_code;
constexpr FourCharCode kWindowsSettingsTag = "WPRI"_code;
constexpr int32_t kPrintSettingsVersion = 2;

constexpr int16_t kNoScale = 100;
constexpr int32_t kHighestPage = 9999;

struct PrintSettings {
    int16_t paperCode = win32::kNoPaper;
    int16_t landscape = 0;
    int32_t paperWidth = 0;
    int32_t paperHeight = 0;
    int32_t hardwareLeft = 0;
    int32_t hardwareRight = 0;
    int32_t hardwareTop = 0;
    int32_t hardwareBottom = 0;
    int32_t userLeft = 0;
    int32_t userRight = 0;
    int32_t userTop = 0;
    int32_t userBottom = 0;
    int16_t scale = kNoScale;
    int16_t horizontalResolution = 0;
    int16_t verticalResolution = 0;
};

// Margins and sizes as the getters give them.
struct PageMargins {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
struct PageSize {
    int32_t width = 0;
    int32_t height = 0;
};

class PrintJob : public BaseObject {
public:
    PrintJob();
    ~PrintJob() override;

    // The stream form. ReadFrom answers 0, kNoSettingsRecord, kSettingsNotForPrinter,
    // kPrinterSettingsDiffer or the stream's failure; WriteTo the stream's status at the end.
    [[nodiscard]] ResultCode ReadFrom(Stream& stream, int32_t argument) override;
    [[nodiscard]] ResultCode WriteTo(Stream& stream, int32_t argument) override;

    // True when the user confirmed; false here.
    virtual bool PageSetupDialog();
    virtual bool PrintDialog(Pane* owner);
    // Reserves the engine's printer, waiting while another process prints or, with
    // Wait::OnlyIfFree, failing at once. Nested uses count; without an engine the printer is
    // always free.
    enum class Wait { UntilFree, OnlyIfFree };
    virtual bool BeginPrinterUse(Wait wait);
    virtual void EndPrinterUse();
    virtual void GetDocumentName(String& name) const;
    virtual void SetFirstPage(int32_t page);
    virtual void SetLastPage(int32_t page);
    virtual void SetCopies(int32_t copies);
    virtual void SetMaxPage(int32_t page);
    virtual void SetDocumentName(const String& name);
    // The port of page 1, owned by the job until EndDocument; null here and on failure.
    virtual GdiPort* StartDocument(const String& name);
    virtual void EndDocument();
    virtual bool NextPage();
    virtual int16_t GetPaperCode() const { return settings_.paperCode; }
    virtual bool IsLandscape() const { return settings_.landscape != 0; }
    virtual int16_t GetScale() const { return settings_.scale; }
    virtual void SetMargins(const PageMargins& margins);
    virtual PageMargins GetMargins() const;
    virtual PageSize GetPaperSize() const;
    virtual PageSize GetPrintableSize() const;
    virtual PageMargins GetHardwareMargins() const;
    virtual PageSize GetScaledPaperSize() const;
    virtual PageSize GetScaledPrintableSize() const;
    virtual PageMargins GetScaledHardwareMargins() const;
    virtual void GetSettings(PrintSettings& settings) const { settings = settings_; }
    virtual void SetSettings(const PrintSettings& settings);
    virtual void ClampMargins();
    // One record whose tag was read; answers the stream's status, or kUnknownRecord for a tag
    // that is none of the job's (nothing of it read).
    [[nodiscard]] virtual ResultCode ReadRecord(Stream& stream, FourCharCode tag, int32_t version,
                                                int32_t argument);
    [[nodiscard]] virtual ResultCode WriteRecords(Stream& stream, int32_t version,
                                                  int32_t argument);
    virtual void SyncWithPrinter();
    virtual void Reset();
    virtual void MarkValid() { valid_ = true; }
    virtual void ResetDefaults();
    virtual void TakeSnapshot();

    static bool SettingsEqual(const PrintSettings& one, const PrintSettings& other);
    static constexpr ResultCode kUnknownRecord = 1;

    bool IsValid() const { return valid_; }
    bool IsUsingPrinter() const { return printerUseDepth_ > 0; }
    bool IsDocumentOpen() const { return documentOpen_; }
    int32_t GetFirstPage() const { return firstPage_; }
    int32_t GetLastPage() const { return lastPage_; }
    int32_t GetCopies() const { return copies_; }
    int32_t GetCurrentPage() const { return currentPage_; }
    bool HoldsMacRecord() const { return macRecord_ != nullptr; }
    bool HoldsWindowsRecord() const { return windowsRecord_ != nullptr; }

protected:
    // The base defaults of Reset, after the printer's own settings are loaded.
    void ApplyResetDefaults();
    void FreeStoredRecords();
    void ClearSnapshotWhenChanged();
    // Whether the settings in force have other paper or another scale than the stored ones.
    bool PaperDiffers(const PrintSettings& stored) const;
    [[nodiscard]] ResultCode ReadStoredBytes(Stream& stream, Handle& place);

    PrintSettings settings_;
    PrintSettings snapshot_;
    int32_t firstPage_ = 1;
    int32_t lastPage_ = kHighestPage;
    int32_t maxPage_ = kHighestPage;
    int32_t copies_ = 1;
    int32_t pageCount_ = 0;
    int32_t currentPage_ = 0;
    Text255 documentName_;
    Handle macRecord_ = nullptr;
    Handle windowsRecord_ = nullptr;
    int32_t printerUseDepth_ = 0;
    bool valid_ = false;
    bool documentOpen_ = false;
    bool printerOwnedBefore_ = false;
    bool snapshotTaken_ = false;
};

class WinPrintJob final : public PrintJob {
public:
    WinPrintJob();
    // Then reads the settings from the stream; the answer of ReadFrom is dropped, the job being
    // usable either way.
    explicit WinPrintJob(Stream& stream);
    ~WinPrintJob() override;

    bool PageSetupDialog() override;
    bool PrintDialog(Pane* owner) override;
    GdiPort* StartDocument(const String& name) override;
    void EndDocument() override;
    bool NextPage() override;
    [[nodiscard]] ResultCode ReadRecord(Stream& stream, FourCharCode tag, int32_t version,
                                        int32_t argument) override;
    [[nodiscard]] ResultCode WriteRecords(Stream& stream, int32_t version,
                                          int32_t argument) override;
    void SyncWithPrinter() override;
    void Reset() override;
    void ResetDefaults() override;

    // Remembers the port that measures with this job; true when it changed.
    bool SetPort(GdiPort* port);
    // Made on demand; null without printer settings.
    win32::PrinterContext* GetPrinterDc();
    void ValidateDevMode();
    void LoadDefaultPrinter();
    // Whether the last document that ended went whole to its printer.
    bool WasDocumentWritten() const { return documentWritten_; }
    // The printer's settings, when the job has them.
    const std::optional<win32::DevMode>& GetDevMode() const { return devMode_; }

private:
    void ReadPrinterSettings();
    void WritePrinterSettings();
    void PrepareDevMode(uint32_t fields);
    void PlaceOnPrintableArea();
    [[nodiscard]] ResultCode ReadWindowsRecord(Stream& stream, int32_t version);
    void MergeStoredSettings(const win32::DevMode& stored);

    std::unique_ptr<WindowPort> documentPort_;
    GdiPort* measuringPort_ = nullptr;
    win32::PrinterDc printerDc_;
    std::optional<win32::DevMode> devMode_;
    bool pageFailed_ = false;
    bool documentWritten_ = false;
    double zoomX_ = 1.0;
    double zoomY_ = 1.0;
};

}  // namespace kz
