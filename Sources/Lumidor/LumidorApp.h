#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "CommandLine.h"
#include "OrvikApplication/ExplainStorageUseCase.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"
#include "OrvikEngine/ClassificationEngine.h"
#include "OrvikInfrastructure/macOS/MacFileSystemReader.h"
#include "OrvikInfrastructure/macOS/MacVolumeReader.h"

namespace lumidor {

// The composition root: reads the home path once, builds the classification engine, the scanner,
// the volume reader and the use cases, and owns them for the life of the application. Everything
// else holds references to what lives here.
class LumidorApp {
public:
    LumidorApp();
    LumidorApp(const LumidorApp &) = delete;
    LumidorApp &operator=(const LumidorApp &) = delete;
    ~LumidorApp();

    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }
    [[nodiscard]] const orvik::ScanRequest &defaultRequest() const noexcept { return m_defaultRequest; }
    [[nodiscard]] const orvik::ScanStorageUseCase &scanUseCase() const noexcept { return *m_scanUseCase; }
    [[nodiscard]] const orvik::ExplainStorageUseCase &explainUseCase() const noexcept { return m_explainUseCase; }

    // One existing entry observed without following it, as an entry below `rootPath`; absent
    // with errno set when it cannot be examined.
    static std::optional<orvik::StorageObservation> inspect(const std::string &path, const std::string &rootPath);

private:
    std::string m_homePath;
    orvik::ClassificationEngine m_engine;
    orvik::MacFileSystemReader m_fileSystem;
    orvik::MacVolumeReader m_volumeReader;
    orvik::ExplainStorageUseCase m_explainUseCase;
    std::unique_ptr<orvik::ScanStorageUseCase> m_scanUseCase;
    orvik::ScanRequest m_defaultRequest;
};

} // namespace lumidor
