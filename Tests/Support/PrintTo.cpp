#include "PrintTo.h"

namespace orvik
{

void PrintTo(const ScanRoot &value, std::ostream *out)
{
    *out << "ScanRoot{" << value.path << ", \"" << value.displayName << "\", optional=" << value.isOptional << "}";
}

void PrintTo(const ScanIssue &value, std::ostream *out)
{
    *out << "ScanIssue{" << value.id() << "}";
}

void PrintTo(const ScanProgress &value, std::ostream *out)
{
    *out << "ScanProgress{files=" << value.filesObserved << ", dirs=" << value.directoriesObserved
         << ", bytes=" << value.measuredBytes << ", area=\"" << value.currentArea << "\"}";
}

void PrintTo(const FileIdentity &value, std::ostream *out)
{
    *out << "FileIdentity{" << value.device << ":" << value.inode << "}";
}

void PrintTo(const SimulatorMetadata &value, std::ostream *out)
{
    *out << "SimulatorMetadata{" << value.name << ", runtime=" << value.runtime.value_or("(none)") << "}";
}

void PrintTo(const AppIdentity &value, std::ostream *out)
{
    *out << "AppIdentity{" << value.bundleIdentifier << ", " << value.displayName
         << ", developer=" << value.developer.value_or("(none)") << "}";
}

void PrintTo(const StorageObservation &value, std::ostream *out)
{
    *out << "StorageObservation{" << value.path() << " in " << value.rootPath() << ", " << value.kind()
         << ", logical=" << value.logicalBytes() << ", allocated=";
    if (value.allocatedBytes()) {
        *out << *value.allocatedBytes();
    } else {
        *out << "absent";
    }
    *out << "}";
}

void PrintTo(const StorageEvidence &value, std::ostream *out)
{
    *out << value.kind << ":" << value.value;
}

void PrintTo(const Classification &value, std::ostream *out)
{
    *out << "Classification{" << value.ruleID << ", " << value.category << ", " << value.level
         << ", reviewPath=" << (value.reviewPath ? value.reviewPath->view() : "absent") << ", evidence=[";
    for (const auto &evidence : value.evidence) {
        PrintTo(evidence, out);
        *out << " ";
    }
    *out << "]}";
}

void PrintTo(const ExplanationItem &value, std::ostream *out)
{
    *out << "ExplanationItem{" << value.id << ", bytes=" << value.measuredBytes << ", files=" << value.fileCount << "}";
}

} // namespace orvik
