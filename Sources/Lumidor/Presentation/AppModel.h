#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "OrvikApplication/ReadOnlyServices.h"
#include "OrvikApplication/ScanStorageUseCase.h"
#include "OrvikDomain/ExplanationReport.h"
#include "OrvikDomain/ScanModels.h"

namespace lumidor
{

// The application's state machine: which phase the main window shows, the progress of the running
// check, the last report and the error text, and the operations behind the buttons.
//
// Lives on the UI thread: every property is read and written there and every operation is called
// there. A check runs on a worker thread inside ScanStorageUseCase::run; each progress value
// reaches the UI thread as one queued call, and the outcome as one more. A stop is a stop request
// on the running check's token. Measuring the rest of the disks of the shown report (the
// whole-volume walk) runs the same way, on a worker of its own, while the results stay shown.
class AppModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The application's one model is created by the composition root.")

    Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
    Q_PROPERTY(bool isStopping READ isStopping NOTIFY isStoppingChanged)
    Q_PROPERTY(QDateTime scanStartedAt READ scanStartedAt NOTIFY scanStartedAtChanged)
    Q_PROPERTY(bool hasReport READ hasReport NOTIFY reportChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(bool hasErrorMessage READ hasErrorMessage NOTIFY errorMessageChanged)
    // The latest progress, prepared for display.
    Q_PROPERTY(QString progressArea READ progressArea NOTIFY progressChanged)
    Q_PROPERTY(QString progressBytesText READ progressBytesText NOTIFY progressChanged)
    Q_PROPERTY(QString progressFilesText READ progressFilesText NOTIFY progressChanged)
    Q_PROPERTY(QString progressFoldersText READ progressFoldersText NOTIFY progressChanged)
    // The rest of the disks is being measured; its progress is the progress above.
    Q_PROPERTY(bool isMeasuringRest READ isMeasuringRest NOTIFY isMeasuringRestChanged)
    // Why the last measuring of the rest failed; empty when it did not.
    Q_PROPERTY(QString measureRestProblem READ measureRestProblem NOTIFY measureRestProblemChanged)

public:
    enum class Phase { onboarding, working, results, failed };
    Q_ENUM(Phase)

    static constexpr std::string_view kNoRootsMessage =
        "The app could not find any hidden storage locations this version understands.";
    static constexpr std::string_view kFailurePrefix = "The check could not finish. Nothing on your Mac was changed. ";
    static constexpr std::string_view kGettingReadyArea = "Getting ready";

    // The use case, the request and the revealer must outlive the model. `failurePrefix` is what
    // the error message puts before the reason a check failed, in the profile's words
    // (PlatformWords::failurePrefix). With an initial report the model starts in the results phase.
    AppModel(const orvik::ScanStorageUseCase &useCase,
        orvik::ScanRequest request,
        const orvik::LocationRevealing &locationRevealer,
        QString failurePrefix,
        std::optional<orvik::ExplanationReport> initialReport = std::nullopt,
        QObject *parent = nullptr);
    // Stops a running check and waits for its worker (see shutDown).
    ~AppModel() override;

    [[nodiscard]] Phase phase() const noexcept { return m_phase; }
    [[nodiscard]] const orvik::ScanProgress &progress() const noexcept { return m_progress; }
    [[nodiscard]] bool isStopping() const noexcept { return m_isStopping; }
    // Invalid while no check runs.
    [[nodiscard]] QDateTime scanStartedAt() const { return m_scanStartedAt; }
    [[nodiscard]] const std::optional<orvik::ExplanationReport> &report() const noexcept { return m_report; }
    [[nodiscard]] bool hasReport() const noexcept { return m_report.has_value(); }
    [[nodiscard]] QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    [[nodiscard]] bool hasErrorMessage() const noexcept { return m_errorMessage.has_value(); }
    [[nodiscard]] bool isMeasuringRest() const noexcept { return m_isMeasuringRest; }
    [[nodiscard]] QString measureRestProblem() const { return m_measureRestProblem; }

    [[nodiscard]] QString progressArea() const;
    [[nodiscard]] QString progressBytesText() const;
    [[nodiscard]] QString progressFilesText() const;
    [[nodiscard]] QString progressFoldersText() const;

    // Starts a check unless one runs; fails at once when the request has no roots.
    Q_INVOKABLE void startExplanation();
    // Asks the running check to stop; ignored when none runs or a stop was already asked for.
    Q_INVOKABLE void stopExplanation();
    // Measures the rest of each disk of the shown report's accounts (ScanStorageUseCase::measureRest)
    // on a worker thread; when it completes, the report's accounts are replaced and
    // volumeAccountsChanged is emitted (not reportChanged: the check itself is the same). Ignored
    // unless the results of a report with accounts are shown and nothing runs. A check started
    // meanwhile stops it first.
    Q_INVOKABLE void measureRestOfDisk();
    // Asks the measuring of the rest to stop; the accounts stay as they were.
    Q_INVOKABLE void stopMeasuringRest();
    // Back to the opening screen unless a check runs. The report and error text are kept.
    Q_INVOKABLE void returnToStart();
    // The revealer's answer for `location`, unchanged.
    orvik::RevealOutcome revealLocation(const orvik::ObservedLocation &location) const;
    // Reveals the location of the report item with this id and names the outcome by its raw value
    // ("shown", "openedParentFolder", "changed", "noFileManager"); "changed" when the report holds
    // no such item or the item has no verified location.
    Q_INVOKABLE QString revealItem(const QString &itemId) const;
    // "Ns elapsed" / "Mm SSs elapsed" from scanStartedAt (or `now` when no check runs) to `now`.
    Q_INVOKABLE QString elapsedTimeText(const QDateTime &now) const;

    // The user's home folder, which paths shown below it abbreviate to "~"; none until the
    // composition root sets it.
    void setHomePath(std::string path) { m_homePath = std::move(path); }
    [[nodiscard]] const std::string &homePath() const noexcept { return m_homePath; }

    // Requests a stop of the running check and waits for its worker to end, for at most `limit`.
    // Returns false when the worker is still running after that (the caller is about to exit).
    bool shutDown(std::chrono::milliseconds limit);

signals:
    void phaseChanged();
    void progressChanged();
    void isStoppingChanged();
    void scanStartedAtChanged();
    void reportChanged();
    void errorMessageChanged();
    void isMeasuringRestChanged();
    void measureRestProblemChanged();
    // The shown report's volume accounts were measured again.
    void volumeAccountsChanged();

private:
    struct Work;

    void setPhase(Phase phase);
    void setProgress(orvik::ScanProgress progress);
    void setIsStopping(bool stopping);
    void setScanStartedAt(QDateTime startedAt);
    void setReport(std::optional<orvik::ExplanationReport> report);
    void setErrorMessage(std::optional<QString> message);
    void finish(orvik::ScanOutcome outcome, bool stopRequested);
    // The end of measuring the rest: the accounts when it completed, else the problem (empty for a stop).
    void finishMeasuringRest(std::optional<std::vector<orvik::VolumeAccount>> accounts, QString problem);
    void setIsMeasuringRest(bool measuring);
    void setMeasureRestProblem(QString problem);
    // Starts `job` on a worker of its own, sharing the work record with it.
    template<typename Job>
    void startWork(Job job);
    void reapFinishedWork();

    const orvik::ScanStorageUseCase *m_useCase;
    orvik::ScanRequest m_request;
    const orvik::LocationRevealing *m_locationRevealer;
    QString m_failurePrefix;
    std::string m_homePath;
    std::shared_ptr<Work> m_work;
    std::uint64_t m_workSerial = 0;

    Phase m_phase = Phase::onboarding;
    orvik::ScanProgress m_progress;
    QDateTime m_scanStartedAt;
    bool m_isStopping = false;
    bool m_isMeasuringRest = false;
    QString m_measureRestProblem;
    std::optional<orvik::ExplanationReport> m_report;
    std::optional<QString> m_errorMessage;
};

// The elapsed-time text for `seconds` whole seconds (values below 1 count as 0).
QString elapsedTimeText(std::int64_t seconds);

} // namespace lumidor
