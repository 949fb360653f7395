#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "OrvikApplication/ReadOnlyServices.h"

namespace orvik
{

// Reads the name and runtime of a simulator device folder from the "device.plist" inside it.
//
// Everything read is untrusted. The folder must lie directly in one of the two device parents,
// homePath + "/Library/Developer/CoreSimulator/Devices" or homePath +
// "/Library/Developer/XCTestDevices", be named by a UUID, and still be the very folder that was
// measured (reached without links, same device and inode). The description must be a regular
// file of 1 to 65,536 bytes, read in one call, whose "UDID" names the folder's UUID; its "name"
// (required, at most 120 characters) and "runtime" (optional, at most 200) must be non-empty and
// free of control and format characters. Anything else gives no metadata. Descriptors are closed
// on every path. Stateless apart from the home path; safe from any thread.
class SimulatorMetadataReader final : public SimulatorMetadataReading
{
public:
    // The home path is taken in its lexical normal form, so a trailing "/" does not keep the
    // device parents from matching the (normalised) measured paths.
    explicit SimulatorMetadataReader(std::string_view home);

    [[nodiscard]] std::optional<SimulatorMetadata> read(const ObservedLocation &location) const override;

    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }

    // The text unchanged if it is not empty, at most `limit` user-perceived characters (grapheme
    // clusters) long, valid UTF-8, and holds no control (Cc) or format (Cf) character.
    [[nodiscard]] static std::optional<std::string> safeString(
        const std::optional<std::string> &value, std::size_t limit);

private:
    std::string m_homePath;
};

} // namespace orvik
