#include "Tavrin/Usage/TokenHistoryBuilder.h"

#include "Tavrin/Usage/TranscriptFiles.h"
#include "Tavrin/Usage/UsageLog.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Concurrently.h"
#include "common/Locations.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace tavrin::ClaudeTokenHistory {

namespace {

// A long first pass saves its progress this often, so that it is not lost when the
// application ends half-way.
constexpr std::size_t filesPerSave = 200;
constexpr std::size_t readersAtOnce = 4;
constexpr int daysKept = 400;

} // namespace

Builder::Builder(QString root, QString file) : m_root(std::move(root)), m_file(std::move(file))
{
}

Builder::~Builder()
{
    if (m_unsaved && m_rollup)
        save(*m_rollup);
}

void Builder::saveUnlessBusy()
{
    const std::unique_lock held(m_mutex, std::try_to_lock);
    if (!held.owns_lock() || !m_unsaved || !m_rollup || !save(*m_rollup))
        return;
    m_unsaved = false;
    m_unsavedBytes = 0;
}

QString Builder::defaultFile()
{
    // Earlier versions wrote the name without its dot.
    return locations::supportFileMovedFrom(QStringLiteral("claude-token-days"), QStringLiteral(".json"),
                                           QStringLiteral("json"));
}

Builder::Cutoffs Builder::cutoffs(const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDateTime yearStart = QDate(today.year(), 1, 1).startOfDay(zone);
    const QDate dayCutoff = today.addDays(-daysKept);
    const QDate countedCutoff = today.addDays(-2);
    return Cutoffs{yearStart, dayCutoff.isValid() ? key(dayCutoff.startOfDay(zone), zone) : key(yearStart, zone),
                   countedCutoff.isValid() ? key(countedCutoff.startOfDay(zone), zone) : key(now, zone),
                   key(yearStart, zone)};
}

Rollup& Builder::load()
{
    if (m_rollup)
        return *m_rollup;
    // The program's own record, which only this builder writes, read as it stands; its writer
    // replaces no link, so neither is one read.
    const std::optional<QByteArray> bytes = files::readAll(m_file, files::cap::record, files::Links::refuse);
    DecodedRollup decoded = bytes ? decodeRollup(*bytes) : DecodedRollup{};
    if (decoded.damaged) {
        // Without every offset and counted message, reading on would add what was read before
        // once more: the transcripts are read again from their start instead, and the days only
        // the file still knows are kept.
        m_fileDamaged = true;
        m_filedDays = std::move(decoded.rollup.days);
        decoded.rollup = Rollup{};
        qCWarning(lcUsage).noquote()
            << QStringLiteral("Token history %1 did not decode whole; rebuilding it from the transcripts").arg(m_file);
    }
    m_loaded = bytes && !decoded.damaged;
    m_rollup = std::move(decoded.rollup);
    return *m_rollup;
}

Rollup Builder::update(const QDateTime& now, const QTimeZone& zone)
{
    const std::lock_guard lock(m_mutex);
    const bool loading = !m_rollup;
    Rollup& rollup = load();
    if (loading && m_loaded)
        m_savedAt = now;
    const Cutoffs cut = cutoffs(now, zone);
    bool changed = false;
    const transcripts::Found found = transcripts::list(m_root, cut.yearStart).value_or(transcripts::Found{});
    const std::vector<transcripts::File> changedFiles = resized(rollup, found.files);
    std::size_t sinceSave = 0;
    for (std::size_t from = 0; from < changedFiles.size(); from += filesPerSave) {
        const std::span<const transcripts::File> batch(changedFiles.begin() + qsizetype(from),
                                                       std::min(changedFiles.size(), from + filesPerSave) - from);
        std::vector<NewLines> read = readBatch(rollup, batch, cut.yearStart);
        // Added in the order of the walk, so that a message's later line wins as in one pass.
        for (std::size_t n = 0; n < batch.size(); ++n) {
            if (!read[n].offset)
                continue;
            m_unsavedBytes += *read[n].offset
                - transcripts::resumeAt(qint64(rollup.offsets.value(batch[n].path, 0)), batch[n].size);
            for (const ClaudeUsage::Entry& entry : read[n].entries)
                rollup.add(entry, zone);
            rollup.offsets.insert(batch[n].path, quint64(*read[n].offset));
            changed = true;
            // A rebuild is saved whole only: half of it would read as a history to continue.
            if (++sinceSave == filesPerSave && !m_filedDays) {
                save(rollup.pruned(cut.day, cut.counted, cut.seen));
                sinceSave = 0;
            }
        }
    }
    if (m_filedDays) {
        rollup.keepLargerDays(*m_filedDays);
        m_filedDays.reset();
    }
    const bool forgot = forgetGone(rollup, found);
    rollup.prune(cut.day, cut.counted, m_seenCutoff == cut.seen ? std::nullopt : std::optional(cut.seen));
    m_seenCutoff = cut.seen;
    m_unsaved = m_unsaved || changed || forgot;
    checkpoint(rollup, now, forgot);
    return rollup;
}

void Builder::checkpoint(const Rollup& rollup, const QDateTime& now, bool forgotTranscripts)
{
    const bool due = !m_savedAt || m_unsavedBytes >= checkpointBytes || m_savedAt->secsTo(now) >= checkpointSeconds;
    // What came from a transcript that went cannot be read again: it is saved at once.
    if (!(m_unsaved && (due || forgotTranscripts)) && !m_fileDamaged && QFileInfo::exists(m_file))
        return;
    if (!save(rollup))
        return; // tried again after the next pass
    m_unsaved = false;
    m_unsavedBytes = 0;
    m_savedAt = now;
}

std::vector<transcripts::File> Builder::resized(const Rollup& rollup, const std::vector<transcripts::File>& files)
{
    // Most transcripts of a later pass have not changed: only the others are opened.
    std::vector<transcripts::File> changed;
    for (const transcripts::File& file : files) {
        if (transcripts::resumeAt(qint64(rollup.offsets.value(file.path, 0)), file.size) < file.size)
            changed.push_back(file);
    }
    return changed;
}

bool Builder::forgetGone(Rollup& rollup, const transcripts::Found& found)
{
    QSet<QString> present;
    present.reserve(qsizetype(found.files.size()));
    for (const transcripts::File& file : found.files)
        present.insert(file.path);
    return rollup.offsets.removeIf([&](const auto& item) {
        return !present.contains(item.key()) && !found.mayStillHold(item.key());
    }) > 0;
}

std::vector<Builder::NewLines> Builder::readBatch(const Rollup& rollup, std::span<const transcripts::File> batch,
                                                  const QDateTime& since)
{
    // Parsing is most of a first pass: the files of a batch are read side by side.
    std::vector<std::function<NewLines()>> jobs;
    jobs.reserve(batch.size());
    for (const transcripts::File& file : batch) {
        jobs.push_back([file, stored = qint64(rollup.offsets.value(file.path, 0)), since] {
            NewLines read;
            read.offset = transcripts::readNewEntries(
                file, stored, since, [&](ClaudeUsage::Entry&& entry) { read.entries.push_back(std::move(entry)); });
            return read;
        });
    }
    return concurrently(std::move(jobs), readersAtOnce);
}

bool Builder::save(const Rollup& rollup)
{
    if (m_fileDamaged) {
        // What did not decode is kept for the user before the file is replaced; without a
        // copy the file stays as it is and the history lives on in memory.
        const auto copy = files::copyAside(m_file);
        if (!copy) {
            qCWarning(lcUsage).noquote()
                << QStringLiteral("Token history %1 not replaced: %2").arg(m_file, copy.error());
            return false;
        }
        qCWarning(lcUsage).noquote()
            << QStringLiteral("Token history %1 %2").arg(m_file, files::keptAsideText(m_file, *copy));
        m_fileDamaged = false;
    }
    const auto written = files::writeAtomically(m_file, rollup.toJson());
    if (!written)
        qCWarning(lcUsage).noquote() << QStringLiteral("Token history %1 not written: %2").arg(m_file, written.error());
    return bool(written);
}

} // namespace tavrin::ClaudeTokenHistory
