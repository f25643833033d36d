/*
 * Runs the transcript reader against real files in a temporary folder and checks which entries
 * come back. Most tests follow one pattern: write lines, call read() with a fixed time, change the
 * files, then read again with the same Reader, because it remembers how far it got and what it
 * found. The test of the endless line goes one level lower and calls transcripts::readNewEntries()
 * itself, passing the stored offset by hand.
 */
#include "Tavrin/Usage/TranscriptReader.h"
#include "Tavrin/Usage/TranscriptFiles.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/AddressSpaceLimit.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::ClaudeUsage;

namespace {

// Fixed for the timestamps inside the lines. The files themselves get the modification time of the
// real clock, which lies after this day, so they pass as recent unless a test sets the time back.
const QDate readerDay(2025, 3, 7);

// At 20:00 the start of the day is earlier than five hours ago, so the cut-off is midnight and
// lines from 09:00 count.
QDateTime readerNow()
{
    return QDateTime(readerDay, QTime(20, 0), test::berlin());
}

// Fills the first four fields in order, with 1 as the input; model, folder and cache counters keep
// the fixture's defaults.
test::AssistantLine readerLine(const QString& id, const QTime& time, qint64 output)
{
    return test::AssistantLine{id, test::berlinStamp(readerDay, time), 1, output};
}

std::optional<Entry> entryOf(const std::vector<Entry>& entries, const QString& id)
{
    for (const Entry& entry : entries) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

} // namespace

class TranscriptReaderTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    QString root() const { return m_folder->path(); }
    QString path(const QString& relative) const { return root() + u'/' + relative; }

private Q_SLOTS:
    // Runs before each test function. Assigning the new folder deletes the previous one with its
    // files, so no test sees another's transcripts.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    // The three lines carry output 1, 5 and 9 under one id. The result is 9, neither the sum 15
    // nor the first value, and the blank line between them does no harm.
    void oneMessageOnSeveralLinesCountsOnceWithItsLastValues()
    {
        const QString file = path(u"-home-me-alpha/s1.jsonl"_qs);
        test::appendTo(file,
                       readerLine(u"m1"_qs, QTime(9, 0), 1).bytes() + readerLine(u"m1"_qs, QTime(9, 0), 5).bytes()
                           + "\n" + readerLine(u"m1"_qs, QTime(9, 1), 9).bytes());
        Reader reader(root());
        const auto entries = reader.read(readerNow(), test::berlin());
        QCOMPARE(entries.size(), size_t(1));
        QCOMPARE(entries.front().tally.output, 9);
    }

    void continuesWhereItStoppedAndWaitsForAnUnfinishedLine()
    {
        const QString file = path(u"p/s.jsonl"_qs);
        const QByteArray first = readerLine(u"first"_qs, QTime(9, 0), 1).bytes();
        test::appendTo(file, first);
        Reader reader(root());
        QVERIFY(entryOf(reader.read(readerNow(), test::berlin()), u"first"_qs));

        // Consumed bytes are not read again: a changed first line goes unnoticed.
        QFile rewrite(file);
        QVERIFY(rewrite.open(QIODevice::ReadWrite));
        // FIRST is as long as first, so the file keeps its size. Were it shorter, the reader would
        // start over and find the changed id.
        QCOMPARE(rewrite.write(QByteArray(first).replace("first", "FIRST")), first.size());
        rewrite.close();
        const QByteArray second = readerLine(u"second"_qs, QTime(10, 0), 2).bytes();
        // The first 40 bytes have no newline, as when the file is read while a line is still being
        // written.
        test::appendTo(file, second.left(40));
        auto entries = reader.read(readerNow(), test::berlin());
        QVERIFY(!entryOf(entries, u"FIRST"_qs));
        QVERIFY(!entryOf(entries, u"second"_qs));

        // The rest completes the line. It can be parsed only if the reader did not count the 40
        // bytes as consumed before.
        test::appendTo(file, second.mid(40));
        entries = reader.read(readerNow(), test::berlin());
        // Includes the first entry, which this pass did not read: the reader keeps earlier entries
        // between calls.
        QCOMPARE(entries.size(), size_t(2));
        QCOMPARE(entryOf(entries, u"second"_qs)->tally.output, 2);
    }

    void aShorterFileIsReadAgainFromItsStart()
    {
        const QString file = path(u"p/s.jsonl"_qs);
        test::appendTo(file,
                       readerLine(u"long-message-id-one"_qs, QTime(9, 0), 1).bytes()
                           + readerLine(u"long-message-id-two"_qs, QTime(9, 5), 1).bytes());
        Reader reader(root());
        QCOMPARE(reader.read(readerNow(), test::berlin()).size(), size_t(2));
        // One line with a short id is smaller than the two before it. Continuing at the old offset
        // would lie past the end and miss the new line.
        test::writeFile(file, readerLine(u"new"_qs, QTime(11, 0), 4).bytes());
        const auto entries = reader.read(readerNow(), test::berlin());
        QVERIFY(entryOf(entries, u"new"_qs));
        QCOMPARE(entryOf(entries, u"new"_qs)->tally.output, 4);
    }

    void readsOnlyRecentTranscriptsAtAnyDepth()
    {
        test::appendTo(path(u"a/b/c/deep.jsonl"_qs), readerLine(u"deep"_qs, QTime(9, 0), 1).bytes());
        test::appendTo(path(u".hidden/h.jsonl"_qs), readerLine(u"hidden"_qs, QTime(9, 0), 1).bytes());
        test::appendTo(path(u"top.jsonl"_qs), readerLine(u"top"_qs, QTime(9, 0), 1).bytes());
        test::appendTo(path(u"a/other.json"_qs), readerLine(u"wrongExtension"_qs, QTime(9, 0), 1).bytes());
        test::appendTo(path(u"a/capital.JSONL"_qs), readerLine(u"capitalExtension"_qs, QTime(9, 0), 1).bytes());
        const QString stale = path(u"a/stale.jsonl"_qs);
        test::appendTo(stale, readerLine(u"staleFile"_qs, QTime(9, 0), 1).bytes());
        // The line inside is from today at 09:00, so the file's modification time alone keeps this
        // one out. In old.jsonl below it is the reverse: a fresh file with a line that is too old.
        test::touchAt(stale, QDateTime(readerDay.addDays(-1), QTime(12, 0), test::berlin()));
        // Before the cut-off (the start of today, earlier than five hours ago at 20:00).
        test::appendTo(
            path(u"a/old.jsonl"_qs),
            test::AssistantLine{u"yesterday"_qs, test::berlinStamp(readerDay.addDays(-1), QTime(23, 0))}.bytes());

        Reader reader(root());
        QStringList ids;
        for (const Entry& entry : reader.read(readerNow(), test::berlin()))
            ids << entry.id;
        // The order in which files are found is not part of the check.
        ids.sort();
        QCOMPARE(ids, (QStringList{u"deep"_qs, u"hidden"_qs, u"top"_qs}));
    }

    // The link to a file is followed, the link to a folder is not, and the dangling link is passed
    // over without spoiling the rest.
    void aLinkCountsForItsFileButALinkedFolderIsNotEntered()
    {
        const QTemporaryDir elsewhere;
        const QString outside = elsewhere.path();
        test::appendTo(outside + u"/named.jsonl"_qs, readerLine(u"linkedFile"_qs, QTime(9, 0), 1).bytes());
        test::appendTo(outside + u"/folder/inside.jsonl"_qs, readerLine(u"linkedFolder"_qs, QTime(9, 0), 1).bytes());
        QDir().mkpath(path(u"p"_qs));
        QVERIFY(QFile::link(outside + u"/named.jsonl"_qs, path(u"p/link.jsonl"_qs)));
        QVERIFY(QFile::link(outside + u"/folder"_qs, path(u"p/folder"_qs)));
        QVERIFY(QFile::link(outside + u"/missing.jsonl"_qs, path(u"p/dangling.jsonl"_qs)));

        Reader reader(root());
        QStringList ids;
        for (const Entry& entry : reader.read(readerNow(), test::berlin()))
            ids << entry.id;
        QCOMPARE(ids, QStringList{u"linkedFile"_qs});
    }

    // At 03:00 the cut-off is five hours back, 22:00 of the day before, so the 01:00 line counts.
    // The file does not change between the two calls: the entry has to be dropped from what the
    // reader holds.
    void entriesLeaveOnceTheyFallBehindTheCutoff()
    {
        test::appendTo(path(u"p/s.jsonl"_qs), readerLine(u"morning"_qs, QTime(1, 0), 1).bytes());
        Reader reader(root());
        QCOMPARE(reader.read(QDateTime(readerDay, QTime(3, 0), test::berlin()), test::berlin()).size(), size_t(1));
        // At 02:00 the next day the cut-off is five hours back: 21:00 of the day before.
        QCOMPARE(reader.read(QDateTime(readerDay.addDays(1), QTime(2, 0), test::berlin()), test::berlin()).size(),
                 size_t(0));
    }

    // A line without end far past the cap (1 GiB, sparse) is skipped in an address space that
    // could not hold it: the lines around it count, it is named once, and what was read of it is
    // not read again, neither while the file stays as it is nor when the line ends later.
    void aLineWithoutEndIsSkippedWithinTheCap()
    {
        const QString file = path(u"p/huge.jsonl"_qs);
        test::appendTo(file, readerLine(u"before"_qs, QTime(9, 0), 1).bytes());
        QFile huge(file);
        // Growing the file appends zero bytes without a newline, so everything after the first
        // line is one unfinished line of 1 GiB.
        QVERIFY(huge.resize(huge.size() + (qint64(1) << 30)));
        const QDateTime since = recentCutoff(readerNow(), test::berlin());
        QStringList ids;
        // Reads from the given offset and returns the new one, or nothing when there was nothing
        // to read. The size is taken anew on each call, so appended bytes are seen.
        const auto read = [&](qint64 stored) {
            const transcripts::File at{file, QFileInfo(file).size(), {}};
            return transcripts::readNewEntries(at, stored, since, [&](Entry&& entry) { ids << entry.id; });
        };
        // 384 MiB leaves room for a line up to the 64 MiB cap, but not for the 1 GiB line.
        const test::AddressSpaceLimit limit(rlim_t(384) << 20);
        QVERIFY(limit.holds());
        try {
            // Also a check: Qt Test fails the test if this warning does not come.
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression(u"huge.jsonl: 1 line\\(s\\) longer than 64 MiB skipped"_qs));
            const std::optional<qint64> first = read(0);
            // The offset is at the end of the file although the long line has no newline yet. A
            // short unfinished line is waited for; one beyond the cap is given up, or each pass
            // would go through the gigabyte again.
            QCOMPARE(first, QFileInfo(file).size());
            QCOMPARE(ids, QStringList{u"before"_qs});
            // Set after the first pass, so from here on a repeated warning fails the test.
            QTest::failOnWarning(QRegularExpression(u"skipped"_qs));
            QCOMPARE(read(*first), std::nullopt); // nothing new: nothing read
            // A second reader of the same bytes (the history beside the recent use) counts the
            // same and says nothing more.
            ids.clear();
            QCOMPARE(read(0), first);
            QCOMPARE(ids, QStringList{u"before"_qs});
            ids.clear();

            // The leading newline ends the long line. Reading goes on in the middle of it, and
            // what is left of it is empty, so the line after it is read whole.
            test::appendTo(file, "\n" + readerLine(u"after"_qs, QTime(10, 0), 2).bytes());
            QCOMPARE(read(*first), QFileInfo(file).size());
            QCOMPARE(ids, QStringList{u"after"_qs});
        } catch (const std::bad_alloc&) {
            QFAIL("the reader ran out of memory: it held the line whole");
        }
    }

    // No folder is an ordinary state, not an error: the result is empty.
    void aMissingRootGivesNothing()
    {
        Reader reader(path(u"absent"_qs));
        QVERIFY(reader.read(readerNow(), test::berlin()).empty());
    }
};

TAVRIN_TEST(TranscriptReaderTest)

#include "TranscriptReaderTest.moc"
