/*
 * Carries the crashes of an earlier run into this run's log and bug reports.
 * recoverPreviousCrashes() drives the work: it reads and decodes the file, has it split into
 * records, delivers them in order and deletes the file last. A file it can read but not use goes
 * through setAside() instead.
 */
#include "HarniskRunApp/CrashRecords.h"

#include "HarniskRunApp/BugReportService.h"
#include "HarniskRunApp/ErrorConsoleLogger.h"
#include "HarniskRunApp/RunAppLog.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Utf8.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace tavrin::runapp {

namespace {

// Keeps a crash file that cannot be read back, and makes room for a fresh one.
void setAside(const QString& path, const QString& why)
{
    const auto copy = files::copyAside(path);
    if (!copy) {
        qCWarning(lcRunApp).noquote()
            << QStringLiteral("crash file %1 %2 and cannot be copied aside: %3").arg(path, why, copy.error());
        return;
    }
    // The original goes only once a copy exists; when copying fails it stays where it is.
    const QString kept = files::keptAsideText(path, *copy);
    QFile::remove(path);
    qCWarning(lcRunApp).noquote() << QStringLiteral("crash file %1 %2, %3").arg(path, why, kept);
}

} // namespace

std::vector<CrashRecord> parseCrashRecords(const QString& text)
{
    std::vector<CrashRecord> records;
    // Matches both separator forms the writer uses, as the line feed before the dashes is trimmed
    // off. "[t] [Signal] SIGSEGV\nf1\n---\n" gives that header with the stack "f1", and an empty
    // last piece that is skipped.
    for (const QString& piece : text.split(QStringLiteral("---\n"))) {
        const QString block = piece.trimmed();
        if (block.isEmpty())
            continue;
        const qsizetype lineEnd = block.indexOf(QLatin1Char('\n'));
        records.push_back(lineEnd < 0 ? CrashRecord{block, QString()}
                                      : CrashRecord{block.left(lineEnd), block.mid(lineEnd + 1)});
    }
    return records;
}

ErrorEntry previousCrashEntry(const CrashRecord& record, const QDateTime& now)
{
    // The header contains the time, so the same kind of crash at two different times normally gets
    // two hashes. The signed cast can put a minus sign into the text.
    const auto hash = static_cast<qint64>(qHash(record.header, QHashSeed::globalSeed()));
    return ErrorEntry{QUuid::createUuid(),
                      QStringLiteral("crash-") + QString::number(hash),
                      record.header,
                      QStringLiteral("PreviousCrash"),
                      record.stackTrace,
                      ErrorSource::signal,
                      QStringLiteral("Recovered from previous session crash"),
                      now,
                      now,
                      1};
}

void recoverPreviousCrashes(const QString& path, ErrorConsoleLogger& console, BugReportService* service)
{
    if (!QFileInfo::exists(path))
        return;
    const auto bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes) {
        qCWarning(lcRunApp).noquote() << QStringLiteral("crash file %1 cannot be read; left in place").arg(path);
        return;
    }
    const auto text = utf8::decode(*bytes);
    if (!text || text->isEmpty()) {
        setAside(path, text ? QStringLiteral("is empty") : QStringLiteral("is not UTF-8"));
        return;
    }
    for (const CrashRecord& record : parseCrashRecords(*text)) {
        console.log(previousCrashEntry(record, dates::now()));
        if (service)
            service->captureRecoveredCrash(record.header, record.stackTrace);
    }
    // Comes after the loop, so a run that ends during delivery leaves the file whole. Text of
    // white space only yields no records and is removed here as well.
    QFile::remove(path);
}

} // namespace tavrin::runapp
