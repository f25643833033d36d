/*
 * Checks that the last activity of each project is the newest modification time among its
 * transcripts, looked up from project paths in a temporary root. The decoys are dated later than
 * the real transcripts, so counting any of them would change the result.
 */
#include "Tavrin/ReadModel/ClaudeActivity.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>

using namespace tavrin;

namespace {

void writeModifiedAt(const QString& path, const QDateTime& modified)
{
    test::writeFile(path, "{}\n");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The time is set after the content is written, as writing would move it to now.
    QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

QDateTime activityDay(int hour)
{
    return QDateTime(QDate(2026, 2, 10), QTime(hour, 0), QTimeZone::utc());
}

} // namespace

class ClaudeActivityTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Only visible files ending in exactly ".jsonl" count, by their modification time.
    void theNewestTranscriptPerProject()
    {
        QTemporaryDir root;
        const QString alpha = root.filePath(u"-w-alpha"_qs);
        writeModifiedAt(alpha + u"/old.jsonl"_qs, activityDay(8));
        writeModifiedAt(alpha + u"/new.jsonl"_qs, activityDay(9));
        writeModifiedAt(alpha + u"/.hidden.jsonl"_qs, activityDay(12));
        writeModifiedAt(alpha + u"/capitals.JSONL"_qs, activityDay(13));
        writeModifiedAt(alpha + u"/notes.json"_qs, activityDay(14));
        const QString beta = root.filePath(u"-w-beta"_qs);
        QVERIFY(QDir().mkpath(beta + u"/inner.jsonl"_qs)); // a folder, not a transcript
        // deep.jsonl is one level too far down to count for beta.
        writeModifiedAt(beta + u"/inner.jsonl/deep.jsonl"_qs, activityDay(15));
        writeModifiedAt(beta + u"/upper.JSONL"_qs, activityDay(15));

        // alpha is passed twice and still gives one entry; beta has only decoys and missing has no
        // folder, so neither gets one.
        const QHash<QString, QDateTime> last = ClaudeActivity::lastSessions(
            {u"/w/alpha"_qs, u"/w/beta"_qs, u"/w/missing"_qs, u"/w/alpha"_qs}, root.path());
        QCOMPARE(last.size(), 1);
        QCOMPARE(last.value(u"/w/alpha"_qs), activityDay(9));
    }
};

TAVRIN_TEST(ClaudeActivityTest)

#include "ClaudeActivityTest.moc"
