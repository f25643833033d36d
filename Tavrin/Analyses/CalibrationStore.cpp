/*
 * Turns cached project rows into the material for comparison pairs, and carries each answer from a
 * queue through memory to disk. An answer waits in m_pending until a calibration is loaded, then
 * takePendingAnswers() merges it, renders the anchors and hands over to saveTaste(). File access
 * runs on the I/O pool, while the members change only between suspensions. The flags m_loading,
 * m_saving and m_saveAgain keep overlapping calls down to one read and one write at a time.
 */
#include "Tavrin/Analyses/CalibrationStore.h"

#include "Tavrin/Analyses/AnalysesLog.h"
#include "Tavrin/Store/FolderCache.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"
#include "common/StatusText.h"

#include <QCoro/QCoroSignal>
#include <QPointer>

namespace tavrin {

namespace {

// taste.json keeps whole seconds; so does the calibration in memory, so both stay equal.
QDateTime wholeSeconds(const QDateTime& time)
{
    const QDateTime utc = time.toUTC();
    // 12:00:05.730 becomes 12:00:05.000; the milliseconds are cut off, not rounded.
    return utc.addMSecs(-utc.time().msec());
}

std::optional<QString> lineOf(const WibbeltData& data)
{
    // An intent that is present wins even when its text is empty; the vision is not consulted
    // then.
    if (data.ownerIntent)
        return data.ownerIntent->text;
    if (data.report && data.report->vision)
        return *data.report->vision;
    return data.scoring.aiNote;
}

std::optional<qint64> scoreOf(const WibbeltData& data)
{
    // With a demand score of 70 and an impact of 40 the result is 70; the sources are never mixed.
    if (data.report && data.report->demand)
        return data.report->demand->demandScore;
    if (data.scoring.impact)
        return data.scoring.impact;
    return data.report ? data.report->impact : std::nullopt;
}

} // namespace

CalibrationStore::CalibrationStore(WibbeltStore& store, QObject* parent) : QObject(parent), m_store(store)
{
}

CalibrationStore::~CalibrationStore() = default;

QStringList CalibrationStore::calibrationCandidates() const
{
    return candidatesOf(m_store.state().cachedFolders);
}

QHash<QString, TasteCalibration::About> CalibrationStore::calibrationAbout() const
{
    return aboutOf(m_store.state().cachedFolders);
}

QHash<QString, int> CalibrationStore::calibrationScores() const
{
    return scoresOf(m_store.state().cachedFolders);
}

QStringList CalibrationStore::candidatesOf(const std::vector<FolderCache>& rows)
{
    QStringList candidates;
    for (const FolderCache& row : rows) {
        if (!row.data || row.data->retired.value_or(false))
            continue;
        const auto& report = row.data->report;
        if (row.data->ownerIntent || (report && report->vision && !report->vision->isEmpty()))
            candidates << row.path;
    }
    return candidates;
}

QHash<QString, TasteCalibration::About> CalibrationStore::aboutOf(const std::vector<FolderCache>& rows)
{
    QHash<QString, TasteCalibration::About> about;
    for (const FolderCache& row : rows) {
        // A first row without data still claims its path, with an empty line, so a later row
        // cannot fill it in.
        if (!about.contains(row.path))
            about.insert(row.path, {row.displayName, row.data ? lineOf(*row.data).value_or(QString()) : QString()});
    }
    return about;
}

QHash<QString, int> CalibrationStore::scoresOf(const std::vector<FolderCache>& rows)
{
    QHash<QString, int> scores;
    for (const FolderCache& row : rows) {
        if (!row.data)
            continue;
        // A row without a score is passed over and leaves the score of an earlier row with the
        // same path in place.
        if (const auto score = scoreOf(*row.data))
            scores.insert(row.path, int(*score));
    }
    return scores;
}

QCoro::Task<> CalibrationStore::loadTaste()
{
    if (m_state.taste)
        co_return;
    if (m_loading) { // the load under way ends for this caller too
        auto loaded = qCoro(this, &CalibrationStore::tasteLoaded);
        co_await loaded;
        co_return;
    }
    // The store may be destroyed while the read runs; after the await no member may be touched
    // until this pointer is checked.
    QPointer self(this);
    m_loading = true;
    const std::function<std::optional<TasteCalibration>()> read = [] {
        return TasteCalibration::load(TasteCalibration::defaultPath());
    };
    std::optional<TasteCalibration> loaded = co_await runOnIoPool(read);
    if (!self)
        co_return;
    m_loading = false;
    if (!m_state.taste) // an empty calibration written meanwhile stays
        setTaste(loaded.value_or(TasteCalibration{}));
    // Sent after the calibration is set and m_loading is cleared, so whoever waited finds both in
    // their final state.
    Q_EMIT tasteLoaded();
    co_await takePendingAnswers();
}

QCoro::Task<> CalibrationStore::recordComparison(QString a, QString b, QString winner)
{
    // Queued before the first suspension, so answers keep the order of the calls and carry the
    // time of the call, not of the save.
    m_pending.push_back({a, b, winner, wholeSeconds(m_store.now())});
    if (!m_state.taste) {
        co_await loadTaste(); // a load under way takes this answer in as it ends
        co_return;
    }
    co_await takePendingAnswers();
}

QCoro::Task<> CalibrationStore::deleteAllComparisons()
{
    // Answers still waiting would otherwise be merged into the emptied calibration by the next
    // takePendingAnswers().
    m_pending.clear();
    setTaste(TasteCalibration{});
    co_await saveTaste();
}

QCoro::Task<> CalibrationStore::takePendingAnswers()
{
    if (m_pending.empty() || !m_state.taste)
        co_return;
    // Works on a copy, so that setTaste() still sees a difference from the old state and emits the
    // change.
    TasteCalibration taste = *m_state.taste;
    for (auto& answer : m_pending)
        taste.comparisons.push_back(std::move(answer));
    // Emptied before the save suspends; an answer given during the write starts a new queue and is
    // not added twice.
    m_pending.clear();
    // The anchors of the last answers replace the earlier ones, also by none.
    taste.anchors = TasteCalibration::renderAnchors(taste.ratings(), calibrationAbout(), minComparisons,
                                                    int(taste.comparisons.size()));
    setTaste(std::move(taste));
    co_await saveTaste();
}

void CalibrationStore::setTaste(TasteCalibration taste)
{
    // An absent calibration differs from an empty one, so the first load emits the change even
    // when the file held nothing.
    if (m_state.taste == taste)
        return;
    m_state.taste = std::move(taste);
    Q_EMIT tasteChanged();
}

QCoro::Task<> CalibrationStore::saveTaste()
{
    if (m_saving) {
        // The caller returns before its state is on disk; the running loop writes it. Three calls
        // during one write lead to a single further write.
        m_saveAgain = true;
        co_return;
    }
    QPointer self(this);
    m_saving = true;
    do {
        m_saveAgain = false;
        // The worker gets its own copy, taken anew in each pass, so memory may change during the
        // write and the last pass holds the latest state.
        const std::function<Result<void>()> write = [taste = *m_state.taste] {
            return taste.save(TasteCalibration::defaultPath());
        };
        const Result<void> saved = co_await runOnIoPool(write);
        if (!self)
            co_return;
        // A failed write is reported but not repeated by itself; memory keeps the answers, and the
        // next save writes them with the rest.
        if (!saved)
            m_store.reportFailure(lcAnalyses(),
                                  statusText::notSavedPhrase(QStringLiteral("Taste calibration"), saved.error()), {},
                                  QtCriticalMsg);
    } while (m_saveAgain);
    m_saving = false;
}

} // namespace tavrin
