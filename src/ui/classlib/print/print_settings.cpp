// The stream form of a print job's settings:
//
//   item        width  content
//   tag             4  'XPRI'
//   version         4  2
//   records            'UPRI', then 'MPRI' and 'WPRI' when held, then for a Windows job
//                      'WPRI' with the printer's current settings
//
//   'UPRI': tag 4, paper code 2, landscape 2, paper width and height 4 + 4, user margins left,
//           right, top and bottom 4 x 4, scale 2, horizontal and vertical resolution 2 + 2.
//           The hardware margins are the printer's and are not stored.
//   'MPRI', 'WPRI': tag 4, byte count n 4, n bytes. In a version 1 stream a 'WPRI' record has a
//           32-bit value (ignored) before the count and, after the bytes, a count of bytes to
//           skip; either count above 0xFFFFFF was written in the other byte order.
//
// Numbers go through the stream's writers, in its byte order; a stream written in the other
// order is recognised by its first tag. A tag that is none of these ends the records: what
// follows it cannot be told apart from data.
#include <vector>

#include "foundation/classlib/handle_manager.h"
#include "foundation/classlib/streams/stream.h"
#include "platform/byte_order.h"
#include "platform/toolbox/memory.h"
#include "ui/classlib/print/print_job.h"

namespace kz {
namespace {

constexpr int32_t kFirstVersion = 1;
constexpr uint32_t kLargestPlainCount = 0xFFFFFF;

FourCharCode ReadTag(Stream& stream) {
    return static_cast<FourCharCode>(stream.ReadLong());
}

// Counts of version 1 records may have been written in the other byte order.
int32_t ReadOldCount(Stream& stream) {
    const auto count = static_cast<uint32_t>(stream.ReadLong());
    if (count <= kLargestPlainCount) return static_cast<int32_t>(count);
    return static_cast<int32_t>(ReverseBytes(count));
}

StreamOrder OtherOrder(StreamOrder order) {
    return order == StreamOrder::Little ? StreamOrder::Big : StreamOrder::Little;
}

// Reads the first tag, switching the stream's order when it was written in the other one.
bool ReadSettingsTag(Stream& stream) {
    const FourCharCode tag = ReadTag(stream);
    if (tag == kPrintSettingsTag) return true;
    if (tag != ReverseBytes(kPrintSettingsTag)) return false;
    const StreamSides<StreamOrder> orders = stream.GetByteOrders();
    stream.SetByteOrders(OtherOrder(orders.source), StreamOrder::Unchanged);
    return true;
}

[[nodiscard]] ResultCode SkipBytes(Stream& stream, int32_t count) {
    if (count < 0) return kEndOfStream;
    return stream.Skip(count);
}

[[nodiscard]] ResultCode WriteBytesRecord(Stream& stream, FourCharCode tag, ByteSpan bytes) {
    DiscardResult(stream.PutLong(static_cast<int32_t>(tag)), "the status is looked at once");
    DiscardResult(stream.PutLong(static_cast<int32_t>(bytes.size())), "as above");
    return stream.PutBytes(bytes.data(), static_cast<int32_t>(bytes.size()));
}

}  // namespace

ResultCode PrintJob::ReadFrom(Stream& stream, int32_t argument) {
    valid_ = false;
    ResetDefaults();
    const StreamSides<StreamOrder> orders = stream.GetByteOrders();
    if (!ReadSettingsTag(stream)) {
        stream.SetByteOrders(orders.source, orders.destination);
        Reset();
        return stream.Ok() ? kNoSettingsRecord : stream.CurrentStatus();
    }
    const int32_t version = stream.ReadLong();
    ResultCode status = stream.CurrentStatus();
    // What 'UPRI' said, even once a later record has put other settings in force.
    std::optional<PrintSettings> stored;
    while (status == kNoError) {
        const FourCharCode tag = ReadTag(stream);
        if (!stream.Ok()) {
            if (stream.CurrentStatus() != kEndOfStream) status = stream.CurrentStatus();
            break;
        }
        status = ReadRecord(stream, tag, version, argument);
        if (tag == kNeutralSettingsTag && snapshotTaken_) stored = snapshot_;
        if (status == kUnknownRecord) {
            status = kNoError;
            break;
        }
    }
    if (status == kNoError && !stream.Ok() && stream.CurrentStatus() != kEndOfStream) {
        status = stream.CurrentStatus();
    }
    stream.SetByteOrders(orders.source, orders.destination);
    if (status != kNoError) {
        Reset();
        return status;
    }
    SyncWithPrinter();
    if (!valid_) return kSettingsNotForPrinter;
    if (stored && PaperDiffers(*stored)) return kPrinterSettingsDiffer;
    return kNoError;
}

ResultCode PrintJob::WriteTo(Stream& stream, int32_t argument) {
    DiscardResult(stream.PutLong(static_cast<int32_t>(kPrintSettingsTag)), "looked at below");
    DiscardResult(stream.PutLong(kPrintSettingsVersion), "looked at below");
    DiscardResult(WriteRecords(stream, kPrintSettingsVersion, argument), "looked at below");
    return stream.CurrentStatus();
}

ResultCode PrintJob::ReadRecord(Stream& stream, FourCharCode tag, int32_t, int32_t) {
    if (tag == kMacSettingsTag) return ReadStoredBytes(stream, macRecord_);
    if (tag == kWindowsSettingsTag) return ReadStoredBytes(stream, windowsRecord_);
    if (tag != kNeutralSettingsTag) return kUnknownRecord;
    settings_.paperCode = stream.ReadShort();
    settings_.landscape = stream.ReadShort();
    settings_.paperWidth = stream.ReadLong();
    settings_.paperHeight = stream.ReadLong();
    settings_.userLeft = stream.ReadLong();
    settings_.userRight = stream.ReadLong();
    settings_.userTop = stream.ReadLong();
    settings_.userBottom = stream.ReadLong();
    settings_.scale = stream.ReadShort();
    settings_.horizontalResolution = stream.ReadShort();
    settings_.verticalResolution = stream.ReadShort();
    TakeSnapshot();
    return stream.CurrentStatus();
}

// Without memory the bytes are passed over; the record is opaque to the job anyway.
ResultCode PrintJob::ReadStoredBytes(Stream& stream, Handle& place) {
    const int32_t count = stream.ReadLong();
    if (!stream.Ok()) return stream.CurrentStatus();
    if (count < 0 || !stream.Require(count)) return kEndOfStream;
    const Handle bytes = HandleManager::NewHandle(count);
    if (bytes == nullptr) return SkipBytes(stream, count);
    int32_t read = count;
    if (const ResultCode status = stream.GetBytes(*bytes, read); status != kNoError) {
        HandleManager::DisposeHandle(bytes);
        return status;
    }
    HandleManager::DisposeHandle(place);
    place = bytes;
    return kNoError;
}

ResultCode PrintJob::WriteRecords(Stream& stream, int32_t, int32_t) {
    DiscardResult(stream.PutLong(static_cast<int32_t>(kNeutralSettingsTag)), "status at the end");
    for (const int16_t value : {settings_.paperCode, settings_.landscape}) {
        DiscardResult(stream.PutShort(value), "status at the end");
    }
    for (const int32_t value : {settings_.paperWidth, settings_.paperHeight, settings_.userLeft,
                                settings_.userRight, settings_.userTop, settings_.userBottom}) {
        DiscardResult(stream.PutLong(value), "status at the end");
    }
    for (const int16_t value :
         {settings_.scale, settings_.horizontalResolution, settings_.verticalResolution}) {
        DiscardResult(stream.PutShort(value), "status at the end");
    }
    for (const auto& [tag, handle] :
         {std::pair{kMacSettingsTag, macRecord_}, std::pair{kWindowsSettingsTag, windowsRecord_}}) {
        if (handle == nullptr) continue;
        const ScopedHandleLock lock(handle);
        DiscardResult(WriteBytesRecord(stream, tag, HandleBytes(handle)), "status at the end");
    }
    return stream.CurrentStatus();
}

ResultCode WinPrintJob::ReadRecord(Stream& stream, FourCharCode tag, int32_t version,
                                   int32_t argument) {
    if (tag != kWindowsSettingsTag) return PrintJob::ReadRecord(stream, tag, version, argument);
    return ReadWindowsRecord(stream, version);
}

ResultCode WinPrintJob::ReadWindowsRecord(Stream& stream, int32_t version) {
    if (version == kFirstVersion) stream.ReadLong();
    const int32_t count = version == kFirstVersion ? ReadOldCount(stream) : stream.ReadLong();
    if (!stream.Ok()) return stream.CurrentStatus();
    if (count < static_cast<int32_t>(win32::kDevModeSize)) {
        if (const ResultCode skipped = SkipBytes(stream, count); skipped != kNoError) {
            return skipped;
        }
        Reset();
    } else {
        if (!stream.Require(count)) return kEndOfStream;
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        int32_t read = count;
        if (const ResultCode status = stream.GetBytes(bytes.data(), read); status != kNoError) {
            return status;
        }
        if (devMode_) {
            MergeStoredSettings(win32::DecodeDevMode(bytes));
            MarkValid();
        }
    }
    if (version == kFirstVersion) return SkipBytes(stream, ReadOldCount(stream));
    return stream.CurrentStatus();
}

// The stored settings win wherever both they and the printer's carry the field.
void WinPrintJob::MergeStoredSettings(const win32::DevMode& stored) {
    if (!BeginPrinterUse(Wait::UntilFree)) return;
    win32::DevMode& mode = *devMode_;
    namespace field = win32::devmode_field;
    const auto take = [&](uint32_t bit, auto member) {
        if ((mode.fields & bit) && (stored.fields & bit)) mode.*member = stored.*member;
    };
    take(field::kOrientation, &win32::DevMode::orientation);
    take(field::kPaperSize, &win32::DevMode::paperSize);
    take(field::kPaperLength, &win32::DevMode::paperLength);
    take(field::kPaperWidth, &win32::DevMode::paperWidth);
    take(field::kScale, &win32::DevMode::scale);
    take(field::kCopies, &win32::DevMode::copies);
    take(field::kDefaultSource, &win32::DevMode::defaultSource);
    take(field::kPrintQuality, &win32::DevMode::printQuality);
    take(field::kColor, &win32::DevMode::color);
    take(field::kDuplex, &win32::DevMode::duplex);
    take(field::kYResolution, &win32::DevMode::yResolution);
    take(field::kTrueTypeOption, &win32::DevMode::trueTypeOption);
    take(field::kCollate, &win32::DevMode::collate);
    take(field::kFormName, &win32::DevMode::formName);
    take(field::kIcmMethod, &win32::DevMode::icmMethod);
    take(field::kIcmIntent, &win32::DevMode::icmIntent);
    take(field::kMediaType, &win32::DevMode::mediaType);
    take(field::kDitherType, &win32::DevMode::ditherType);
    ValidateDevMode();
    EndPrinterUse();
}

ResultCode WinPrintJob::WriteRecords(Stream& stream, int32_t version, int32_t argument) {
    DiscardResult(PrintJob::WriteRecords(stream, version, argument), "status at the end");
    const std::array<uint8_t, win32::kDevModeSize> bytes =
        devMode_ ? win32::EncodeDevMode(*devMode_) : std::array<uint8_t, win32::kDevModeSize>{};
    DiscardResult(WriteBytesRecord(stream, kWindowsSettingsTag, bytes), "status at the end");
    return stream.CurrentStatus();
}

}  // namespace kz
