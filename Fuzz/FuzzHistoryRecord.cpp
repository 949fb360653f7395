// HistoryRecordCodec::decode on arbitrary bytes: it never crashes, and whatever it accepts
// encodes and decodes back to the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "OrvikInfrastructure/History/HistoryRecordCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvik;
    const auto decoded = HistoryRecordCodec::decode(std::span<const unsigned char>(data, size));
    if (const auto *record = std::get_if<HistoryRecord>(&decoded)) {
        const auto again = HistoryRecordCodec::decode(HistoryRecordCodec::encode(*record));
        const auto *same = std::get_if<HistoryRecord>(&again);
        if (same == nullptr || !(*same == *record)) {
            std::abort();
        }
    }
    return 0;
}
