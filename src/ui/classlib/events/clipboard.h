// The scrap of the Toolbox layer by four-character type. The clipboard keeps the types that its
// users registered ('TEXT' and 'PICT' from the start) and which of them held data at the last
// UpdateAvailability. Registrations only grow.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/classlib/base_object.h"
#include "platform/four_char_code.h"
#include "platform/result_code.h"

namespace kz {

class Clipboard final : public BaseObject {
public:
    Clipboard();

    // One more registration of the type; a new type goes to the end.
    void AddType(FourCharCode type);
    // Marks each type by whether the scrap holds it; answers how many it holds.
    int32_t UpdateAvailability();
    // The type of the n-th (1-based) available type of the last update; 0 when there are fewer.
    FourCharCode GetAvailableType(int32_t n) const;
    bool HasType(FourCharCode type) const;
    // A new handle the caller owns, or null when the scrap has no such data or memory is short.
    Handle GetData(FourCharCode type) const;
    bool PutData(FourCharCode type, const void* data, int32_t length);
    // Callers clear the scrap before putting new data.
    [[nodiscard]] ResultCode Clear();

    int32_t GetRegistrations(FourCharCode type) const;

private:
    struct TypeRecord {
        FourCharCode type;
        int16_t count;
        bool available;
    };
    std::vector<TypeRecord> types_;
};

}  // namespace kz
