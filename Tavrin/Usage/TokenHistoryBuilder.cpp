#include "Tavrin/Usage/TokenHistoryBuilder.h"

#include "Tavrin/Usage/TranscriptFiles.h"
#include "Tavrin/Usage/UsageLog.h"
#include "common/AtomicFile.h"
#include "common/Locations.h"

#include <QFileInfo>
#include <QSet>

namespace tavrin::ClaudeTokenHistory {

namespace {

// A long first pass saves its progress this often, so that it is not lost when the
// application ends half-way.
constexpr int filesPerSave = 200;
constexpr int daysKept = 400;

} // namespace

Builder::Builder(QString root, QString file) : m_root(std::move(root)), m_file(std::move(file)) {}

QString Builder::defaultFile()
{
    return locations::supportFile(QStringLiteral("claude-token-days"), QStringLiteral("json"));
}

Builder::Cutoffs Builder::cutoffs(const QDateTime& now, const QTimeZone& zone)
{
    const QDate today = now.toTimeZone(zone).date();
    const QDateTime yearStart = QDate(today.year(), 1, 1).startOfDay(zone);
    const QDate dayCutoff = today.addDays(-daysKept);
    const QDate countedCutoff = today.addDays(-2);
    return Cutoffs{yearStart,
                   dayCutoff.isValid() ? key(dayCutoff.startOfDay(zone), zone) : key(yearStart, zone),
                   countedCutoff.isValid() ? key(countedCutoff.startOfDay(zone), zone) : key(now, zone)};
}

Rollup& Builder::load()
{
    if (m_rollup)
        return *m_rollup;
    const auto bytes = files::readAll(m_file);
    DecodedRollup decoded = bytes ? decodeRollup(*bytes) : DecodedRollup{};
    if (decoded.damaged) {
        m_fileDamaged = true;
        qCWarning(lcUsage).noquote() << QStringLiteral("Token history %1 did not decode whole; what decoded is kept")
                                            .arg(m_file);
    }
    m_rollup = std::move(decoded.rollup);
    return *m_rollup;
}

Rollup Builder::update(const QDateTime& now, const QTimeZone& zone)
{
    const std::lock_guard lock(m_mutex);
    Rollup& rollup = load();
    const Cutoffs cut = cutoffs(now, zone);
    bool changed = false;
    QSet<QString> seen;
    int sinceSave = 0;
    for (const transcripts::File& file : transcripts::list(m_root, cut.yearStart).value_or(std::vector<transcripts::File>{})) {
        seen.insert(file.path);
        const auto offset = transcripts::readNewEntries(file, qint64(rollup.offsets.value(file.path, 0)), cut.yearStart,
                                                        [&](ClaudeUsage::Entry&& entry) { rollup.add(entry, zone); });
        if (!offset)
            continue;
        rollup.offsets.insert(file.path, quint64(*offset));
        changed = true;
        if (++sinceSave == filesPerSave) {
            save(rollup.pruned(cut.day, cut.counted));
            sinceSave = 0;
        }
    }
    const qsizetype offsetsBefore = rollup.offsets.size();
    rollup.offsets.removeIf([&](const auto& item) { return !seen.contains(item.key()); });
    changed = changed || rollup.offsets.size() != offsetsBefore;
    rollup = rollup.pruned(cut.day, cut.counted);
    if (changed || m_fileDamaged || !QFileInfo::exists(m_file))
        save(rollup);
    return rollup;
}

void Builder::save(const Rollup& rollup)
{
    if (m_fileDamaged) {
        // What did not decode is kept for the user before the file is replaced; without a
        // copy the file stays as it is and the history lives on in memory.
        const auto copy = files::copyAside(m_file);
        if (!copy) {
            qCWarning(lcUsage).noquote() << QStringLiteral("Token history %1 not replaced: %2").arg(m_file, copy.error());
            return;
        }
        qCWarning(lcUsage).noquote() << QStringLiteral("Token history %1 copied aside to %2").arg(m_file, *copy);
        m_fileDamaged = false;
    }
    const auto written = files::writeAtomically(m_file, rollup.toJson());
    if (!written)
        qCWarning(lcUsage).noquote() << QStringLiteral("Token history %1 not written: %2").arg(m_file, written.error());
}

} // namespace tavrin::ClaudeTokenHistory
