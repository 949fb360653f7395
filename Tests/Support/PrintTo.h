#pragma once

#include <ostream>

#include "OrvikDomain/AppIdentity.h"
#include "OrvikDomain/Classification.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/ScanModels.h"
#include "OrvikDomain/StorageObservation.h"

// GoogleTest finds these by argument-dependent lookup and prints fields instead of bytes.
namespace orvik
{
void PrintTo(const ScanRoot &value, std::ostream *out);
void PrintTo(const ScanIssue &value, std::ostream *out);
void PrintTo(const ScanProgress &value, std::ostream *out);
void PrintTo(const StorageObservation &value, std::ostream *out);
void PrintTo(const StorageEvidence &value, std::ostream *out);
void PrintTo(const Classification &value, std::ostream *out);
void PrintTo(const FileIdentity &value, std::ostream *out);
void PrintTo(const ExplanationItem &value, std::ostream *out);
void PrintTo(const SimulatorMetadata &value, std::ostream *out);
void PrintTo(const AppIdentity &value, std::ostream *out);
} // namespace orvik
