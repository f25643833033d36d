/*
 * Builds project records as JSON, decodes them the way cached rows are decoded, and compares the
 * placeholder text the knowledge page shows for them. The row helper turns a scan object, a report
 * and an old scan time into a row, leaving out whatever is empty or undefined. Each data case
 * pairs a list of rows with a title and a relative time, and the test method feeds the rows to
 * KnowledgePlaceholder::of with a fixed clock. An empty time in a case stands for a portfolio that
 * counts as never scanned.
 */
#include "Tavrin/Knowledge/KnowledgePlaceholder.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;

namespace {

// The clock is fixed, so that relative times such as "5 minutes ago" come out the same on every
// run.
const QDateTime now = QDateTime(QDate(2026, 5, 2), QTime(12, 0), Qt::UTC);

// A rated project's row whose record holds these scan stamps, this report and this old single
// scan time.
FolderCache row(const QJsonObject& scan, const QJsonValue& report, const QString& lastScanned = QString())
{
    QJsonObject record{{"wibbelt_version", 1},
                       {"project_path", "/home/u/atlas"},
                       {"git", QJsonObject{{"is_repo", true}, {"has_uncommitted_changes", false}}},
                       {"scoring", QJsonObject{{"overall_gem_score", 70}}}};
    if (!scan.isEmpty())
        record.insert("scan", scan);
    // Undefined leaves the key out of the record, while an empty object is still written: a report
    // without capabilities and no report at all are different cases.
    if (!report.isUndefined())
        record.insert("report", report);
    if (!lastScanned.isEmpty())
        record.insert("last_scanned", lastScanned);
    FolderCache cache;
    cache.displayName = u"atlas"_qs;
    cache.path = u"/home/u/atlas"_qs;
    // The record goes through the real decoder, so the cases also depend on how it reads stamps
    // and the old scan time.
    cache.data = FolderCache::decodeRecord(QJsonDocument(record).toJson(QJsonDocument::Compact));
    return cache;
}

QJsonObject capabilityStamp(const QString& at)
{
    return QJsonObject{{"capability", QJsonObject{{"at", at}}}};
}

const QJsonObject noCapabilities{{"capabilities", QJsonArray()}};

} // namespace

// The knowledge page's placeholder: never scanned until a record carries the stamp of a knowledge
// scan that answered; then it says the scan found nothing, and when the newest one ran.
class KnowledgePlaceholderTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this before the other tests and stops if it fails. Without it, a record that no
    // longer decodes would let the never-scanned cases pass for the wrong reason.
    void initTestCase() { QVERIFY(row(capabilityStamp(u"2026-05-02T11:55:00Z"_qs), noCapabilities).data); }

    void saysWhetherAScanFoundNothing_data()
    {
        QTest::addColumn<std::vector<FolderCache>>("rows");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("when"); // empty: never scanned

        QTest::newRow("no projects") << std::vector<FolderCache>{} << u"No Portfolio Knowledge Yet"_qs << QString();
        // This row has a path but no decoded data, so the placeholder must cope with an empty
        // optional.
        FolderCache unread;
        unread.path = u"/home/u/atlas"_qs;
        QTest::newRow("no record") << std::vector<FolderCache>{unread} << u"No Portfolio Knowledge Yet"_qs << QString();
        QTest::newRow("rated, never asked") << std::vector<FolderCache>{row(
            QJsonObject{{"fast", QJsonObject{{"at", "2026-05-01T10:00:00Z"}}}}, QJsonObject{})}
                                            << u"No Portfolio Knowledge Yet"_qs << QString();
        // An old record's single scan time stands for the knowledge scan only with capabilities.
        QTest::newRow("legacy scan time, no list")
            << std::vector<FolderCache>{row({}, QJsonValue::Undefined, u"2026-05-01T10:00:00Z"_qs)}
            << u"No Portfolio Knowledge Yet"_qs << QString();
        // The stamp is 11:55 and the clock 12:00, which gives 5 minutes.
        QTest::newRow("asked, answered nothing")
            << std::vector<FolderCache>{row(capabilityStamp(u"2026-05-02T11:55:00Z"_qs), noCapabilities)}
            << u"No Capabilities Found"_qs << u"5 minutes ago"_qs;
        // The newest stamp is exactly 24 hours before the clock and reads "yesterday". The third
        // row has neither stamp nor capabilities and must not turn the answer back to never
        // scanned.
        QTest::newRow("the newest of several scans")
            << std::vector<FolderCache>{row(capabilityStamp(u"2026-04-20T09:00:00Z"_qs), noCapabilities),
                                        row(capabilityStamp(u"2026-05-01T12:00:00Z"_qs), noCapabilities),
                                        row({}, QJsonObject{})}
            << u"No Capabilities Found"_qs << u"yesterday"_qs;
        // "soon" is no date. It must neither hide the stamp of 10:00 in the other row nor count as
        // newest.
        QTest::newRow("an unreadable stamp beside a good one")
            << std::vector<FolderCache>{row(capabilityStamp(u"soon"_qs), noCapabilities),
                                        row(capabilityStamp(u"2026-05-02T10:00:00Z"_qs), noCapabilities)}
            << u"No Capabilities Found"_qs << u"2 hours ago"_qs;
    }
    void saysWhetherAScanFoundNothing()
    {
        QFETCH(std::vector<FolderCache>, rows);
        QFETCH(QString, title);
        QFETCH(QString, when);
        const KnowledgePlaceholder placeholder = KnowledgePlaceholder::of(rows, now);
        QCOMPARE(placeholder.title, title);
        QCOMPARE(placeholder.lastScan.has_value(), !when.isEmpty());
        // Without a scan only the first sentence is compared, and the text with a time in it does
        // not apply.
        if (when.isEmpty()) {
            QVERIFY(placeholder.description.startsWith(u"Tavrin doesn’t know yet what your projects can do."_qs));
            return;
        }
        QCOMPARE(placeholder.description,
                 u"The last scan found no capabilities ("_qs + when
                     + u").\nScan Knowledge looks again at the projects that changed; Rescan Everything (Force) in "
                       u"its menu asks about every project."_qs);
    }
};

TAVRIN_TEST(KnowledgePlaceholderTest)
#include "KnowledgePlaceholderTest.moc"
