#include "AppModel.h"

#include <condition_variable>
#include <mutex>
#include <type_traits>
#include <utility>
#include <variant>

#include <QLocale>
#include <QMetaObject>

#include "OrvikApplication/Stopping/StopSource.h"
#include "PresentationSupport.h"
#include "QtText.h"

namespace lumidor
{

using namespace orvik;

// One running check, or one measuring of the rest of the disk. Shared between the model and its
// worker thread, so that a model that gives up waiting (shutDown) can leave the worker behind
// without the worker touching freed memory: the worker reaches the model only through `owner`,
// read and cleared under `lock` alone.
struct AppModel::Work {
    explicit Work(std::uint64_t number)
        : serial(number)
    {
    }

    const std::uint64_t serial; // tells this work from the model's earlier ones
    StopSource stop;
    std::thread thread;
    std::mutex lock;
    std::condition_variable ended;
    AppModel *owner = nullptr;
    bool done = false;

    // Queues `function(model)` on the model's thread, unless the model has let go of this work.
    // The model is read here, under the lock, never by the caller. What arrives once the model
    // works on something else (a check started while the rest of the disk was measured) is dropped.
    template<typename Function>
    void post(Function &&function)
    {
        const std::lock_guard guard(lock);
        if (owner != nullptr) {
            QMetaObject::invokeMethod(
                owner,
                [model = owner, number = serial, function = std::forward<Function>(function)]() mutable {
                    if (model->m_work && model->m_work->serial == number) {
                        function(*model);
                    }
                },
                Qt::QueuedConnection);
        }
    }
};

template<typename Job>
void AppModel::startWork(Job job)
{
    auto work = std::make_shared<Work>(++m_workSerial);
    work->owner = this;
    m_work = work;
    // The worker holds the work record, not the model.
    work->thread = std::thread([work, job = std::move(job)]() mutable {
        const ProgressCallback onProgress = [&work](const ScanProgress &progress) {
            work->post([progress](AppModel &model) {
                model.setProgress(progress);
            });
        };
        job(*work, onProgress);
        const std::lock_guard guard(work->lock);
        work->done = true;
        work->ended.notify_all();
    });
}

AppModel::AppModel(const ScanStorageUseCase &useCase,
    ScanRequest request,
    const LocationRevealing &locationRevealer,
    QString failurePrefix,
    std::optional<ExplanationReport> initialReport,
    QObject *parent)
    : QObject(parent)
    , m_useCase(&useCase)
    , m_request(std::move(request))
    , m_locationRevealer(&locationRevealer)
    , m_failurePrefix(std::move(failurePrefix))
    , m_progress{0, 0, 0, std::string(ScanStorageUseCase::kPreparingArea)}
    , m_report(std::move(initialReport))
{
    if (m_report) {
        m_phase = Phase::results;
    }
}

AppModel::~AppModel()
{
    shutDown(std::chrono::seconds(2));
}

QString AppModel::progressArea() const
{
    return QString::fromStdString(displayText(m_progress.currentArea));
}

QString AppModel::progressBytesText() const
{
    return QString::fromStdString(byteText(m_progress.measuredBytes));
}

QString AppModel::progressFilesText() const
{
    return QLocale().toString(static_cast<qlonglong>(m_progress.filesObserved));
}

QString AppModel::progressFoldersText() const
{
    return QLocale().toString(static_cast<qlonglong>(m_progress.directoriesObserved));
}

void AppModel::startExplanation()
{
    if (m_phase == Phase::working) {
        return;
    }
    // Measuring the rest of the disk, if it runs, is stopped first.
    reapFinishedWork();
    setIsMeasuringRest(false);
    setErrorMessage(std::nullopt);
    setIsStopping(false);
    setProgress(ScanProgress{0, 0, 0, std::string(kGettingReadyArea)});
    if (m_request.roots.empty()) {
        setErrorMessage(qText(kNoRootsMessage));
        setPhase(Phase::failed);
        return;
    }
    setPhase(Phase::working);
    setScanStartedAt(QDateTime::currentDateTimeUtc());

    // The worker copies what it needs, so it never depends on the model's lifetime.
    startWork([useCase = m_useCase, request = m_request](Work &work, const ProgressCallback &onProgress) {
        ScanOutcome outcome = useCase->run(request, onProgress, work.stop.token());
        work.post([outcome = std::move(outcome)](AppModel &model) mutable {
            model.finish(std::move(outcome), model.m_work && model.m_work->stop.stopRequested());
        });
    });
}

void AppModel::measureRestOfDisk()
{
    if (m_phase != Phase::results || m_isMeasuringRest || !m_report || m_report->volumeAccounts.empty()) {
        return;
    }
    reapFinishedWork();
    setMeasureRestProblem({});
    setIsStopping(false);
    setProgress(ScanProgress{0, 0, 0, std::string(kGettingReadyArea)});
    setIsMeasuringRest(true);
    // The worker measures a copy of the report, so the shown one is never read and written at once.
    startWork([useCase = m_useCase, report = *m_report](Work &work, const ProgressCallback &onProgress) mutable {
        std::optional<std::vector<VolumeAccount>> accounts;
        std::string problem;
        try {
            if (useCase->measureRest(report, onProgress, work.stop.token())) {
                accounts = std::move(report.volumeAccounts);
            }
        } catch (const std::exception &failure) {
            problem = failure.what();
        } catch (...) {
            problem = "The walk could not run.";
        }
        work.post([accounts = std::move(accounts), problem = std::move(problem)](AppModel &model) mutable {
            model.finishMeasuringRest(std::move(accounts), QString::fromStdString(displayText(problem)));
        });
    });
}

void AppModel::stopMeasuringRest()
{
    if (!m_isMeasuringRest || m_isStopping) {
        return;
    }
    setIsStopping(true);
    if (m_work) {
        m_work->stop.requestStop();
    }
}

void AppModel::stopExplanation()
{
    if (m_phase != Phase::working || m_isStopping) {
        return;
    }
    setIsStopping(true);
    if (m_work) {
        m_work->stop.requestStop();
    }
}

void AppModel::returnToStart()
{
    if (m_phase == Phase::working) {
        return;
    }
    setPhase(Phase::onboarding);
}

RevealOutcome AppModel::revealLocation(const ObservedLocation &location) const
{
    return m_locationRevealer->reveal(location);
}

QString AppModel::revealItem(const QString &itemId) const
{
    RevealOutcome outcome = RevealOutcome::changed;
    if (m_report) {
        const std::string id = itemId.toStdString();
        for (const CategorySummary &category : m_report->categories) {
            for (const ExplanationItem &item : category.items) {
                if (item.id == id && item.location) {
                    outcome = revealLocation(*item.location);
                }
            }
        }
    }
    const std::string_view name = toRawValue(outcome);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString AppModel::elapsedTimeText(const QDateTime &now) const
{
    const QDateTime startedAt = m_scanStartedAt.isValid() ? m_scanStartedAt : now;
    return lumidor::elapsedTimeText(startedAt.secsTo(now));
}

bool AppModel::shutDown(std::chrono::milliseconds limit)
{
    if (!m_work) {
        return true;
    }
    const std::shared_ptr<Work> work = std::exchange(m_work, nullptr);
    work->stop.requestStop();
    bool ended = false;
    {
        std::unique_lock guard(work->lock);
        ended = work->ended.wait_for(guard, limit, [&] {
            return work->done;
        });
        work->owner = nullptr;
    }
    if (ended) {
        work->thread.join();
    } else {
        work->thread.detach();
    }
    return ended;
}

void AppModel::finish(ScanOutcome outcome, bool stopRequested)
{
    std::visit(
        [&](auto &&result) {
            using Result = std::decay_t<decltype(result)>;
            if constexpr (std::is_same_v<Result, ScanCompleted>) {
                if (!stopRequested) {
                    setReport(std::move(result.report));
                    setPhase(Phase::results);
                } else {
                    // A stop that came too late to interrupt the check: the new report is dropped.
                    setPhase(m_report ? Phase::results : Phase::onboarding);
                }
            } else if constexpr (std::is_same_v<Result, ScanStopped>) {
                if (result.partialReport.scan.summary.filesObserved > 0) {
                    setReport(std::move(result.partialReport));
                }
                setPhase(m_report ? Phase::results : Phase::onboarding);
            } else {
                static_assert(std::is_same_v<Result, ScanFailed>);
                setErrorMessage(m_failurePrefix + QString::fromStdString(displayText(result.message)));
                setPhase(Phase::failed);
            }
        },
        outcome);
    setScanStartedAt(QDateTime());
    setIsStopping(false);
    reapFinishedWork();
}

void AppModel::finishMeasuringRest(std::optional<std::vector<VolumeAccount>> accounts, QString problem)
{
    // As with a check, what completes after a stop was asked for is dropped.
    const bool stopped = m_work && m_work->stop.stopRequested();
    if (accounts && !stopped && m_report) {
        m_report->volumeAccounts = std::move(*accounts);
        emit volumeAccountsChanged();
    }
    setMeasureRestProblem(std::move(problem));
    setIsStopping(false);
    setIsMeasuringRest(false);
    reapFinishedWork();
}

void AppModel::reapFinishedWork()
{
    if (m_work) {
        // The worker posts the outcome as its last step, so it is ending or has ended already.
        shutDown(std::chrono::hours(1));
    }
}

void AppModel::setPhase(Phase phase)
{
    if (std::exchange(m_phase, phase) != phase) {
        emit phaseChanged();
    }
}

void AppModel::setProgress(ScanProgress progress)
{
    if (m_progress != progress) {
        m_progress = std::move(progress);
        emit progressChanged();
    }
}

void AppModel::setIsStopping(bool stopping)
{
    if (std::exchange(m_isStopping, stopping) != stopping) {
        emit isStoppingChanged();
    }
}

void AppModel::setIsMeasuringRest(bool measuring)
{
    if (std::exchange(m_isMeasuringRest, measuring) != measuring) {
        emit isMeasuringRestChanged();
    }
}

void AppModel::setMeasureRestProblem(QString problem)
{
    if (m_measureRestProblem != problem) {
        m_measureRestProblem = std::move(problem);
        emit measureRestProblemChanged();
    }
}

void AppModel::setScanStartedAt(QDateTime startedAt)
{
    if (m_scanStartedAt != startedAt) {
        m_scanStartedAt = std::move(startedAt);
        emit scanStartedAtChanged();
    }
}

void AppModel::setReport(std::optional<ExplanationReport> report)
{
    m_report = std::move(report);
    emit reportChanged();
}

void AppModel::setErrorMessage(std::optional<QString> message)
{
    if (m_errorMessage != message) {
        m_errorMessage = std::move(message);
        emit errorMessageChanged();
    }
}

QString elapsedTimeText(std::int64_t seconds)
{
    const std::int64_t s = seconds < 1 ? 0 : seconds;
    if (s > 59) {
        return QString::asprintf(
            "%lldm %02llds elapsed", static_cast<long long>(s / 60), static_cast<long long>(s % 60));
    }
    return QString::number(s) + QStringLiteral("s elapsed");
}

} // namespace lumidor
