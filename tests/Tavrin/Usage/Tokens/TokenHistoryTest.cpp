/*
 * Feeds transcript lines into a fresh temporary folder, runs the history builder over them with a
 * fixed Berlin clock, and compares the returned rollup and the saved JSON file with worked-out
 * totals. The choice of builder decides what is tested: update() makes and destroys one per call,
 * so the next call has to continue from the file, while a test that holds its own Builder also
 * sees what stays in memory between passes. Tests of saving first back-date the history file and
 * then look whether its time has moved. Tallies are read back through projectTally for one folder,
 * or outputOf for all models together.
 */
#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "common/IoThreadPool.h"
#include "common/PoolJob.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/HostilePlace.h"
#include "tests/support/TestRegistry.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <latch>
#include <memory>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tavrin;
using namespace tavrin::ClaudeTokenHistory;
using ClaudeUsage::Entry;

namespace {

// Some tests go back 40 days from here, to 26 January 2025. Entries from before the pass's year
// are not counted, so a date earlier than 10 February would break those tests.
const QDate historyDay(2025, 3, 7);

// Eight in the evening lies after the noon stamp that historyLine gives its messages, so a line
// dated historyDay is already in the past when the pass runs.
QDateTime historyNow()
{
    return QDateTime(historyDay, QTime(20, 0), test::berlin());
}

test::AssistantLine historyLine(const QString& id, const QDate& day, qint64 output, const QString& cwd = u"/w/a"_qs)
{
    // Noon in Berlin falls on the same calendar day in UTC, so the day a line counts for does not
    // hang on the zone conversion; dayKeysFollowTheZone tests that separately.
    test::AssistantLine line{id, test::berlinStamp(day, QTime(12, 0)), 0, output};
    line.cwd = cwd;
    return line;
}

// A missing day and a missing folder both give a zero tally. A caller therefore can't tell "not
// there" from "there with zeros", and tests that care look into rollup.days themselves.
Tally projectTally(const Rollup& rollup, const QDate& day, const QString& folder)
{
    const auto found = rollup.days.find(key(QDateTime(day, QTime(12, 0), test::berlin()), test::berlin()));
    if (found == rollup.days.end())
        return {};
    const auto tally = found->second.projects.find(folder);
    return tally == found->second.projects.end() ? Tally{} : tally->second;
}

// Output tokens of the whole history, or of one day.
qint64 outputOf(const Rollup& rollup, const std::optional<QDate>& only = std::nullopt)
{
    // Sums over the models, not the projects, so together with projectTally the tests cover both
    // breakdowns that a day keeps.
    qint64 sum = 0;
    for (const auto& [day, usage] : rollup.days) {
        if (only && day != key(QDateTime(*only, QTime(12, 0), test::berlin()), test::berlin()))
            continue;
        for (const auto& [model, tally] : usage.models)
            sum += tally.output;
    }
    return sum;
}

// A pool thread makes its event dispatcher's wake-up descriptor as it starts, and GLib ends the
// process when it gets none: the reads under a lowered limit would crash whenever the pool
// happened to start a thread meanwhile. Every pool thread is started, and kept, beforehand.
void startEveryPoolThread()
{
    QThreadPool& pool = ioThreadPool();
    // A negative timeout keeps idle threads from expiring. Otherwise a thread started here could
    // end and be started again while the limit is lowered.
    pool.setExpiryTimeout(-1);
    const int threads = pool.maxThreadCount();
    // Shared: a job may still be leaving the latch when this returns. (waitForDone would end
    // the threads.)
    const auto allRunning = std::make_shared<std::latch>(threads + 1);
    // No job can pass the latch until all of them and this thread have arrived, so one thread
    // can't serve two jobs. With 4 threads the latch counts 5: four jobs, each holding its own
    // thread, and the caller.
    for (int n = 0; n < threads; ++n)
        PoolJob::start(pool, [allRunning] { allRunning->arrive_and_wait(); });
    allRunning->arrive_and_wait();
}

// Leaves this process `headroom` free file descriptors until it ends, as a busy application
// has when its other files, sockets and pipes are open.
class DescriptorLimit final {
public:
    explicit DescriptorLimit(int headroom)
    {
        // Has to come before the limit is lowered, and also before the lowest free descriptor is
        // measured, because the starting threads take descriptors of their own.
        startEveryPoolThread();
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &m_saved) == 0);
        // open() returns the lowest unused number, which is what the limit has to be measured
        // against. If that is 20 and the headroom is 16, the limit becomes 36 and the numbers 20
        // to 35 can still be handed out.
        const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        QVERIFY(lowestFree >= 0);
        ::close(lowestFree);
        // Copying the saved limits and changing the soft one leaves the hard limit as it was, so
        // the destructor can raise the soft limit again without special rights.
        rlimit lowered = m_saved;
        lowered.rlim_cur = rlim_t(lowestFree + headroom);
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &lowered) == 0);
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &m_saved); }
    Q_DISABLE_COPY_MOVE(DescriptorLimit)

private:
    rlimit m_saved{};
};

// Finds the copies that a pass sets aside for a history it could not fully decode. They lie in the
// same folder and carry the history's own file name as prefix, so the history itself does not
// match the pattern.
QStringList asideCopies(const QString& historyFile)
{
    const QFileInfo info(historyFile);
    return info.dir().entryList({info.fileName() + u".unreadable-*"_qs}, QDir::Files);
}

} // namespace

class TokenHistoryTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_folder;
    // init() creates neither this folder nor the one of the history file. A test that adds no
    // transcript thus runs the builder without any transcript folder.
    QString root() const { return m_folder->path() + u"/projects"_qs; }
    QString transcript(const QString& relative) const { return root() + u'/' + relative; }
    QString historyFile() const { return m_folder->path() + u"/support/claude-token-days.json"_qs; }
    // The builder is destroyed before the caller goes on, and its destructor writes what is still
    // unsaved. Two calls in a row therefore behave like two runs of the program that share nothing
    // but the file.
    Rollup update(const QDateTime& now = historyNow())
    {
        Builder builder(root(), historyFile());
        return builder.update(now, test::berlin());
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // another's files. Replacing the pointer deletes the previous folder with its contents.
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        QVERIFY(m_folder->isValid());
    }

    void dayKeysFollowTheZone()
    {
        // In March Berlin is one hour ahead of UTC, so 23:30 on the 6th is already 00:30 on the
        // 7th there. The same instant belongs to two different days.
        const QDateTime lateUtc(QDate(2025, 3, 6), QTime(23, 30), QTimeZone::utc());
        QCOMPARE(key(lateUtc, QTimeZone::utc()), u"2025-03-06"_qs);
        QCOMPARE(key(lateUtc, test::berlin()), u"2025-03-07"_qs);
    }

    void aRepeatedMessageReplacesItsEarlierContribution()
    {
        Rollup rollup;
        const QDateTime monday(QDate(2025, 3, 3), QTime(12, 0), test::berlin());
        rollup.add(Entry{u"m"_qs, monday, u"claude-opus-4"_qs, u"/w/a"_qs, {1, 2, 3, 4}}, test::berlin());
        // The second entry has the same id but another day, model and folder, so the whole first
        // contribution has to be taken back from where it was booked, not just overwritten in
        // place.
        rollup.add(Entry{u"m"_qs, monday.addDays(1), u"claude-sonnet-4"_qs, std::nullopt, {0, 5, 0, 0}},
                   test::berlin());
        const Day& first = rollup.days.at(u"2025-03-03"_qs);
        QCOMPARE(first.projects.at(u"/w/a"_qs), Tally{}); // taken back, left as zeros
        QCOMPARE(first.models.at(u"Opus"_qs), Tally{});
        const Day& second = rollup.days.at(u"2025-03-04"_qs);
        // An entry without a working folder is booked under the empty project name instead of
        // being dropped.
        QCOMPARE(second.projects.at(QString()), (Tally{0, 5, 0, 0}));
        QCOMPARE(second.models.at(u"Sonnet"_qs), (Tally{0, 5, 0, 0}));
        // The counted record holds the day, folder, model and tally of the latest contribution,
        // which is just what is needed to subtract it when the message comes again.
        QCOMPARE(rollup.counted.value(u"m"_qs), (Counted{u"2025-03-04"_qs, QString(), u"Sonnet"_qs, {0, 5, 0, 0}}));
    }

    void theFirstUpdateWritesAnEmptyHistory()
    {
        const Rollup rollup = update();
        QCOMPARE(rollup, Rollup{});
        // Empty sections are written out too. They can't be left away to save space, since a
        // history without its offsets or counted member is taken for damaged by the next read.
        const QJsonObject file = QJsonDocument::fromJson(test::readFile(historyFile())).object();
        QCOMPARE(file,
                 (QJsonObject{{u"days"_qs, QJsonObject()},
                              {u"offsets"_qs, QJsonObject()},
                              {u"counted"_qs, QJsonObject()},
                              {u"seen"_qs, QJsonObject()}}));
    }

    void aSecondBuilderContinuesAtTheSavedOffsets()
    {
        // The transcript's folder name plays no part in the tally: usage is booked under the
        // working folder given in the line, here /w/a. Other tests use a folder p with the same
        // result.
        const QString file = transcript(u"-w-a/s.jsonl"_qs);
        const QByteArray first = historyLine(u"m1"_qs, historyDay, 7).bytes();
        test::appendTo(file, first);
        QCOMPARE(projectTally(update(), historyDay, u"/w/a"_qs).output, 7);

        // Bytes already consumed are never read again, even by a builder that starts afresh.
        QFile rewrite(file);
        QVERIFY(rewrite.open(QIODevice::ReadWrite));
        // The changed id has the same length, so the saved offset still points to the end of the
        // first line. Were that line read again, m9 would count as a new message and the sum would
        // be 19 instead of 7 + 5 = 12.
        QCOMPARE(rewrite.write(QByteArray(first).replace("m1", "m9")), first.size());
        rewrite.close();
        test::appendTo(file, historyLine(u"m2"_qs, historyDay, 5).bytes());
        const Rollup rollup = update();
        QCOMPARE(projectTally(rollup, historyDay, u"/w/a"_qs).output, 12);
        QVERIFY(!rollup.counted.contains(u"m9"_qs));
        QCOMPARE(rollup.offsets.value(file), quint64(QFileInfo(file).size()));
    }

    void anUnfinishedLineCountsOnceItIsComplete()
    {
        const QString file = transcript(u"p/s.jsonl"_qs);
        const QByteArray line = historyLine(u"m"_qs, historyDay, 3).bytes();
        // The first 30 bytes hold no line end, so the pass has to leave them unconsumed. An offset
        // moved past them would make the rest unreadable as JSON when it arrives.
        test::appendTo(file, line.left(30));
        Builder builder(root(), historyFile());
        QCOMPARE(builder.update(historyNow(), test::berlin()).days.size(), size_t(0));
        test::appendTo(file, line.mid(30));
        QCOMPARE(projectTally(builder.update(historyNow(), test::berlin()), historyDay, u"/w/a"_qs).output, 3);
        // A further pass with nothing appended must give the same 3, now that the completed line
        // has been consumed.
        QCOMPARE(projectTally(builder.update(historyNow(), test::berlin()), historyDay, u"/w/a"_qs).output, 3);
    }

    void aTruncatedTranscriptIsReadAgainWithoutCountingTwice()
    {
        const QString file = transcript(u"p/s.jsonl"_qs);
        // The stray text and the blank line must be passed over without harm to the messages
        // before them. They also make this file longer than its replacement, so the second pass
        // meets a transcript that has shrunk below its offset.
        test::appendTo(file,
                       historyLine(u"kept"_qs, historyDay, 3).bytes() + historyLine(u"gone"_qs, historyDay, 4).bytes()
                           + "not a transcript line\n\n");
        Builder builder(root(), historyFile());
        QCOMPARE(projectTally(builder.update(historyNow(), test::berlin()), historyDay, u"/w/a"_qs).output, 7);
        test::writeFile(file,
                        historyLine(u"kept"_qs, historyDay, 6).bytes() + historyLine(u"new"_qs, historyDay, 1).bytes());
        // "kept" replaces its earlier 3, "new" adds; "gone" stays counted from the first pass.
        QCOMPARE(projectTally(builder.update(historyNow(), test::berlin()), historyDay, u"/w/a"_qs).output, 11);
    }

    void anUnchangedRunWritesNothing()
    {
        test::appendTo(transcript(u"p/s.jsonl"_qs), historyLine(u"m"_qs, historyDay, 3).bytes());
        Builder builder(root(), historyFile());
        builder.update(historyNow(), test::berlin());
        // An old, fixed time makes a write visible: any save would set the time to the present.
        // Comparing two times taken during the test could miss a save that follows quickly.
        const QDateTime marked(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
        test::touchAt(historyFile(), marked);
        builder.update(historyNow(), test::berlin());
        QCOMPARE(QFileInfo(historyFile()).lastModified(), marked);
    }

    void aDeletedTranscriptLosesItsOffsetButNotItsDays()
    {
        const QString file = transcript(u"p/s.jsonl"_qs);
        test::appendTo(file, historyLine(u"m"_qs, historyDay, 3).bytes());
        Builder builder(root(), historyFile());
        builder.update(historyNow(), test::berlin());
        QVERIFY(QFile::remove(file));
        const QDateTime marked(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
        test::touchAt(historyFile(), marked);
        // The clock has not moved since the first pass and nothing was appended, yet the file is
        // written: a dropped offset does not wait for the next checkpoint.
        const Rollup rollup = builder.update(historyNow(), test::berlin());
        QVERIFY(rollup.offsets.isEmpty());
        QCOMPARE(projectTally(rollup, historyDay, u"/w/a"_qs).output, 3);
        QVERIFY(QFileInfo(historyFile()).lastModified() != marked);
    }

    void aLaterPassSavesAtTheNextCheckpoint_data()
    {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<qint64>("bytes"); // appended at least, in whole lines
        QTest::addColumn<bool>("saved");
        QTest::newRow("a line, a minute later") << qint64(60) << qint64(1) << false;
        // Exactly the checkpoint interval is used, so the row also fixes the boundary: a pass that
        // comes just then already saves.
        QTest::newRow("a line, five minutes later") << Builder::checkpointSeconds << qint64(1) << true;
        // No time passes in this row, so the amount read has to trigger the save by itself.
        QTest::newRow("8 MB at once") << qint64(0) << Builder::checkpointBytes << true;
    }
    void aLaterPassSavesAtTheNextCheckpoint()
    {
        QFETCH(qint64, later);
        QFETCH(qint64, bytes);
        QFETCH(bool, saved);
        const QString file = transcript(u"p/s.jsonl"_qs);
        test::appendTo(file, historyLine(u"m0"_qs, historyDay, 3).bytes());
        Builder builder(root(), historyFile());
        // The first pass saves at once, which gives the test a file to back-date. The later time
        // of each row is counted from here.
        builder.update(historyNow(), test::berlin());
        const QDateTime marked(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
        test::touchAt(historyFile(), marked);
        QByteArray appended;
        int lines = 0;
        // Appends whole lines until the wanted size is reached, so 1 byte still gives one complete
        // line. Every line has its own id and one output token, which makes the expected sum 3 +
        // lines, or 4 for the rows with a single line.
        while (appended.size() < bytes)
            appended += historyLine(u"m"_qs + QString::number(++lines), historyDay, 1).bytes();
        test::appendTo(file, appended);

        // The pass tells what it read whether or not it saved it.
        const Rollup rollup = builder.update(historyNow().addSecs(later), test::berlin());
        QCOMPARE(projectTally(rollup, historyDay, u"/w/a"_qs).output, 3 + lines);
        QCOMPARE(QFileInfo(historyFile()).lastModified() != marked, saved);
        // Saved means saved in full: the file must decode to the same rollup that the pass
        // returned, offsets included.
        if (saved)
            QCOMPARE(decodeRollup(test::readFile(historyFile())).rollup, rollup);
    }

    void whatIsNotYetSavedIsWrittenWhenTheBuilderGoes()
    {
        const QString file = transcript(u"p/s.jsonl"_qs);
        test::appendTo(file, historyLine(u"m1"_qs, historyDay, 3).bytes());
        Rollup last;
        {
            // The inner block ends the builder's life before the file is read. The second pass
            // comes one second after the first and reads a single line, far from a checkpoint, so
            // without the destructor m2 would be missing from the file.
            Builder builder(root(), historyFile());
            builder.update(historyNow(), test::berlin());
            test::appendTo(file, historyLine(u"m2"_qs, historyDay, 4).bytes());
            last = builder.update(historyNow().addSecs(1), test::berlin());
        }
        const Rollup saved = decodeRollup(test::readFile(historyFile())).rollup;
        QCOMPARE(saved, last);
        QCOMPARE(saved.offsets.value(file), quint64(QFileInfo(file).size()));
        QCOMPARE(projectTally(update(), historyDay, u"/w/a"_qs).output, 7); // nothing read twice
    }

    // The program's quit writes it while the builder lives on, and once only.
    void whatIsNotYetSavedIsWrittenAtTheQuit()
    {
        const QString file = transcript(u"p/s.jsonl"_qs);
        test::appendTo(file, historyLine(u"m1"_qs, historyDay, 3).bytes());
        Builder builder(root(), historyFile());
        builder.update(historyNow(), test::berlin());
        const quint64 firstSize = quint64(QFileInfo(file).size());
        test::appendTo(file, historyLine(u"m2"_qs, historyDay, 4).bytes());
        const Rollup last = builder.update(historyNow().addSecs(1), test::berlin());
        // Shows that the second pass really was held back: the file still has the offset of the
        // first line alone. Without this check the test would also pass if each update saved at
        // once.
        QCOMPARE(decodeRollup(test::readFile(historyFile())).rollup.offsets.value(file), firstSize);
        builder.saveUnlessBusy();
        const Rollup saved = decodeRollup(test::readFile(historyFile())).rollup;
        QCOMPARE(saved, last);
        QCOMPARE(saved.offsets.value(file), quint64(QFileInfo(file).size()));
        // Nothing new since: a second quit's save leaves the file as it is.
        const QDateTime marked(QDate(2020, 1, 1), QTime(0, 0), QTimeZone::utc());
        test::touchAt(historyFile(), marked);
        builder.saveUnlessBusy();
        QCOMPARE(QFileInfo(historyFile()).lastModified(), marked);
    }

    void aNewYearDropsLastYearsSeenMessagesWithinOneBuilder()
    {
        const QDate lastDay(2025, 12, 31);
        test::appendTo(transcript(u"p/s.jsonl"_qs), historyLine(u"old"_qs, lastDay, 2).bytes());
        Builder builder(root(), historyFile());
        // The same builder lives across midnight of the new year, so the seen messages have to be
        // dropped during a pass, not just when a history is loaded from the file.
        QCOMPARE(builder.update(QDateTime(lastDay, QTime(20, 0), test::berlin()), test::berlin()).seen.size(), 1);
        const Rollup next = builder.update(QDateTime(lastDay.addDays(1), QTime(9, 0), test::berlin()), test::berlin());
        QVERIFY(next.seen.isEmpty());
        QCOMPARE(projectTally(next, lastDay, u"/w/a"_qs).output, 2); // its day stays
    }

    // A resumed session starts its new transcript with the earlier session's lines, ids and all.
    void aResumedSessionCountsEachMessageOnce_data()
    {
        QTest::addColumn<int>("daysAgo");
        // The ages fall on both sides of the time that counted messages are kept. Yesterday's are
        // still in `counted`, while those of five and forty days ago have been pruned from it and
        // can be recognised by `seen` alone.
        QTest::newRow("yesterday") << 1;
        QTest::newRow("five days ago") << 5;
        QTest::newRow("forty days ago") << 40;
    }
    void aResumedSessionCountsEachMessageOnce()
    {
        QFETCH(int, daysAgo);
        const QDate earlier = historyDay.addDays(-daysAgo);
        QByteArray session;
        // Three messages of 1000, 2000 and 3000 tokens make the 6000 expected below. Counting the
        // repeated lines in the second transcript again would give 12000.
        for (int n = 1; n <= 3; ++n) {
            test::AssistantLine line = historyLine(u"msg_%1"_qs.arg(n), earlier, 1000 * n);
            line.request = u"req_%1"_qs.arg(n);
            session += line.bytes();
        }
        test::appendTo(transcript(u"p/first.jsonl"_qs), session);
        update();
        test::AssistantLine today = historyLine(u"msg_new"_qs, historyDay, 5);
        today.request = u"req_new"_qs;
        // The old lines arrive under a new file name that has no saved offset, so they are all
        // read. What keeps them from counting is the record of messages, not the offset.
        test::appendTo(transcript(u"p/resumed.jsonl"_qs), session + today.bytes());
        const Rollup resumed = update(); // a builder started afresh, as after a restart
        QCOMPARE(outputOf(resumed, earlier), 6000);
        QCOMPARE(outputOf(resumed, historyDay), 5);
        QVERIFY(QFile::remove(historyFile())); // a rebuild from the transcripts agrees
        // Now both transcripts are read from their start in one pass, and the repeats meet inside
        // it. The days have to come out the same as when they were read in two runs.
        QCOMPARE(update().days, resumed.days);
    }

    void seenMessagesStayForTheYearOnly()
    {
        Rollup old;
        const QDateTime now(QDate(2025, 1, 2), QTime(9, 0), test::berlin());
        // Three days before 2 January 2025 is 30 December 2024, so the two messages are close in
        // time but lie on either side of the new year.
        old.add(Entry{u"lastYear"_qs, now.addDays(-3), u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        old.add(Entry{u"thisYear"_qs, now, u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        test::writeFile(historyFile(), old.toJson());
        const Rollup rollup = update(now);
        QCOMPARE(rollup.seen.size(), 1);
        // The lookup entry has no model, folder or tally and still finds the message, so the hash
        // must not depend on these.
        QCOMPARE(rollup.seen.value(messageHash(Entry{u"thisYear"_qs, now, {}, {}, {}})), u"2025-01-02"_qs);
        QCOMPARE(rollup.days.size(), size_t(2)); // the days themselves stay for 400 days
    }

    void onlyThisYearsEntriesAndTranscriptsCount()
    {
        const QDate second(2025, 1, 2);
        const QString current = transcript(u"a/b/current.jsonl"_qs);
        // The old year's line stands in the same transcript as a valid one, so it has to be
        // refused by its own date. Everything that must not count carries 9 tokens, which would
        // stand out against the expected 2.
        test::appendTo(current,
                       historyLine(u"newYear"_qs, second, 2).bytes()
                           + historyLine(u"oldYear"_qs, QDate(2024, 12, 31), 9).bytes());
        test::appendTo(transcript(u"a/notes.txt"_qs), historyLine(u"otherExtension"_qs, second, 9).bytes());
        const QString stale = transcript(u"stale.jsonl"_qs);
        test::appendTo(stale, historyLine(u"staleFile"_qs, second, 9).bytes());
        // This line is dated in the current year, but the file was last changed an hour before the
        // year began. The file's time alone rules it out.
        test::touchAt(stale, QDateTime(QDate(2024, 12, 31), QTime(23, 0), test::berlin()));
        const Rollup rollup = update(QDateTime(second, QTime(9, 0), test::berlin()));
        QCOMPARE(rollup.days.size(), size_t(1));
        QCOMPARE(projectTally(rollup, second, u"/w/a"_qs).output, 2);
        // Files that were passed over get no offset, and the one that counts lies two folders
        // deep, so the search goes down into subfolders.
        QCOMPARE(rollup.offsets.keys(), QList<QString>{current});
    }

    void oldDaysAndCountedMessagesArePruned()
    {
        Rollup old;
        const QDateTime now = historyNow();
        // The pairs sit right at the two limits. A day 400 days back stays and one of 401 goes; a
        // counted message of two days ago stays and one of three goes. Three days are left: those
        // 400, 3 and 2 days back.
        old.add(Entry{u"ancient"_qs, now.addDays(-401), u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        old.add(Entry{u"kept"_qs, now.addDays(-400), u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        old.add(Entry{u"threeDaysAgo"_qs, now.addDays(-3), u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        old.add(Entry{u"twoDaysAgo"_qs, now.addDays(-2), u"opus"_qs, u"/w/a"_qs, {1, 0, 0, 0}}, test::berlin());
        test::writeFile(historyFile(), old.toJson());
        const Rollup rollup = update(now);
        QCOMPARE(rollup.days.size(), size_t(3));
        QCOMPARE(rollup.days.begin()->first, key(now.addDays(-400), test::berlin()));
        QCOMPARE(rollup.counted.keys(), QList<QString>{u"twoDaysAgo"_qs});
    }

    void aDamagedHistoryKeepsWhatDecodesAndIsCopiedAside_data()
    {
        QTest::addColumn<QByteArray>("damage");
        QTest::addColumn<QStringList>("daysLeft");
        QTest::newRow("not JSON") << QByteArray("{\"days\": trunc") << QStringList();
        // The tally of 6 March lacks its other members, so that day is dropped while the one
        // beside it survives. Damage is confined to the smallest part that can't be decoded.
        QTest::newRow("one bad day") << QByteArray(
            R"({"days":{"2025-03-05":{"projects":{},"models":{}},"2025-03-06":{"projects":{"/w":{"input":1}},"models":{}}},"offsets":{},"counted":{}})")
                                     << QStringList{u"2025-03-05"_qs};
        QTest::newRow("a negative offset") << QByteArray(
            R"({"days":{"2025-03-05":{"projects":{},"models":{}}},"offsets":{"/x.jsonl":-4},"counted":{}})")
                                           << QStringList{u"2025-03-05"_qs};
        // The days survive the loss of another section, so a damaged offset or counted member does
        // not cost the user the totals.
        QTest::newRow("counted missing") << QByteArray(
            R"({"days":{"2025-03-05":{"projects":{},"models":{}}},"offsets":{}})")
                                         << QStringList{u"2025-03-05"_qs};
        QTest::newRow("seen messages cut short") << QByteArray(
            R"({"days":{"2025-03-05":{"projects":{},"models":{}}},"offsets":{},"counted":{},"seen":{"2025-03-05":"AAAA"}})")
                                                 << QStringList{u"2025-03-05"_qs};
    }
    void aDamagedHistoryKeepsWhatDecodesAndIsCopiedAside()
    {
        QFETCH(QByteArray, damage);
        QFETCH(QStringList, daysLeft);
        test::writeFile(historyFile(), damage);
        const Rollup rollup = update();
        QStringList days;
        for (const auto& [day, usage] : rollup.days)
            days << day;
        QCOMPARE(days, daysLeft);
        const QStringList copies = asideCopies(historyFile());
        QCOMPARE(copies.size(), 1);
        // The copy must hold the damaged bytes exactly, so it has to be made before the history is
        // replaced by the repaired one.
        QCOMPARE(test::readFile(QFileInfo(historyFile()).dir().filePath(copies.front())), damage);
        QCOMPARE(decodeRollup(test::readFile(historyFile())).rollup, rollup);
        QVERIFY(!decodeRollup(test::readFile(historyFile())).damaged);
    }

    // A FIFO at the history's name holds no I/O thread: it is passed over as no history at all,
    // the transcripts are counted afresh, and the FIFO stays as it was.
    void aFifoAtTheHistoryFileIsPassedOverAtOnce_data()
    {
        QTest::addColumn<test::Place>("place");
        QTest::newRow("a FIFO") << test::Place::fifo;
        QTest::newRow("a link to a FIFO") << test::Place::linkToFifo;
    }
    void aFifoAtTheHistoryFileIsPassedOverAtOnce()
    {
        QFETCH(test::Place, place);
        const QString file = transcript(u"p/s.jsonl"_qs);
        test::appendTo(file, historyLine(u"m"_qs, historyDay, 3).bytes());
        // No pass has run yet, so the folder for the history has to be made here before a FIFO or
        // link can be placed in it.
        QVERIFY(QDir().mkpath(QFileInfo(historyFile()).path()));
        const QString fifo = m_folder->path() + u"/fifo"_qs;
        test::makePlace(place, historyFile(), fifo, {});
        // In the link row the history's name is just the link, and the pipe that could block lies
        // elsewhere.
        const QString pipe = place == test::Place::fifo ? historyFile() : fifo;
        const std::optional<test::Entry> before = test::entryAt(historyFile());

        Rollup rollup;
        // Opening a FIFO for reading normally waits until something opens it for writing, which
        // here nothing does. A plain open would thus hang the pass.
        QVERIFY2(test::finishesWithoutBlocking([&] { rollup = update(); }, pipe), "the update waited on the FIFO");
        QCOMPARE(projectTally(rollup, historyDay, u"/w/a"_qs).output, 3);
        QCOMPARE(rollup.offsets.value(file), quint64(QFileInfo(file).size()));
        // The pass has a result it could save, but must not replace what stands at the history's
        // name.
        QCOMPARE(test::entryAt(historyFile()), before);
    }

    // One transcript in each of 300 project folders, as a long-time user has them.
    void manyFoldersCountOnceWhateverDescriptorsAreLeft_data()
    {
        QTest::addColumn<int>("headroom");
        QTest::addColumn<bool>("lowFirst"); // the first pass already runs short of descriptors
        QTest::newRow("none left: the root cannot be opened") << 0 << false;
        QTest::newRow("one left") << 1 << false;
        QTest::newRow("sixteen left") << 16 << false;
        QTest::newRow("sixteen left from the first pass") << 16 << true;
    }
    void manyFoldersCountOnceWhateverDescriptorsAreLeft()
    {
        QFETCH(int, headroom);
        QFETCH(bool, lowFirst);
        constexpr int folders = 300;
        qint64 truth = 0;
        for (int n = 1; n <= folders; ++n) {
            // Each folder adds a different amount, 1 to 300, for a total of 45150. A folder that
            // is lost or counted twice changes the sum, and the amount it is off by hints at which
            // one.
            test::appendTo(transcript(u"-w-p%1/s.jsonl"_qs.arg(n)),
                           historyLine(u"m%1"_qs.arg(n), historyDay, n).bytes());
            truth += n;
        }
        Builder builder(root(), historyFile());
        const auto pass = [&](bool low) {
            // The limit lives inside this call: it is lowered before the update and lifted after
            // it returns, so the comparisons that follow have their descriptors back.
            std::optional<DescriptorLimit> limit;
            if (low)
                limit.emplace(headroom);
            return builder.update(historyNow(), test::berlin());
        };
        Rollup rollup = pass(lowFirst);
        if (lowFirst) // the walk needs a few descriptors, not one per folder
            QCOMPARE(rollup.offsets.size(), qsizetype(folders));
        rollup = pass(true);
        // Folders the walk could not open keep their offsets: what was read stays read.
        QCOMPARE(rollup.offsets.size(), qsizetype(folders));
        QCOMPARE(outputOf(rollup), truth);
        // With descriptors available again, the folders that were out of reach must neither be
        // read from the start nor be missing.
        rollup = pass(false);
        QCOMPARE(rollup.offsets.size(), qsizetype(folders));
        QCOMPARE(outputOf(rollup), truth);
    }

    void aDamagedHistoryIsRebuiltWithoutCountingTwice_data()
    {
        QTest::addColumn<QString>("member"); // of the saved file
        QTest::addColumn<QJsonValue>("damage"); // undefined: the member is removed
        QTest::newRow("offsets missing") << u"offsets"_qs << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("an offset below zero") << u"offsets"_qs << QJsonValue(-1);
        QTest::newRow("counted missing") << u"counted"_qs << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("a counted message without its tally") << u"counted"_qs << QJsonValue(u"today"_qs);
    }
    void aDamagedHistoryIsRebuiltWithoutCountingTwice()
    {
        QFETCH(QString, member);
        QFETCH(QJsonValue, damage);
        // Ten days back is past the time for which counted messages are kept, so the old message
        // can't be recognised by that section, even where it is intact.
        const QDate older = historyDay.addDays(-10);
        const QDate onlyInTheFile = historyDay.addDays(-40); // its transcript was deleted since
        const test::AssistantLine today = historyLine(u"today"_qs, historyDay, 5);
        test::appendTo(transcript(u"p/old.jsonl"_qs), historyLine(u"old"_qs, older, 7).bytes());
        test::appendTo(transcript(u"p/new.jsonl"_qs), today.bytes());
        test::appendTo(transcript(u"q/gone.jsonl"_qs), historyLine(u"gone"_qs, onlyInTheFile, 11).bytes());
        update();
        QVERIFY(QFile::remove(transcript(u"q/gone.jsonl"_qs)));
        // This second pass drops the offset of the deleted transcript. From here on the 11 tokens
        // exist in the history file alone, and a rebuild that threw its days away could not
        // recover them.
        update();

        QJsonObject file = QJsonDocument::fromJson(test::readFile(historyFile())).object();
        if (damage.isUndefined()) {
            file.remove(member);
        } else {
            QJsonObject damaged = file.value(member).toObject();
            // Damages one entry and leaves its neighbours whole: the offset of old.jsonl, or the
            // counted record of the message "today".
            damaged.insert(member == u"offsets" ? transcript(u"p/old.jsonl"_qs) : u"today"_qs, damage);
            file.insert(member, damaged);
        }
        test::writeFile(historyFile(), QJsonDocument(file).toJson(QJsonDocument::Compact));
        // Claude Code writes a message again as it streams: the repeat replaces, never adds.
        test::appendTo(transcript(u"p/new.jsonl"_qs), today.bytes());

        Builder builder(root(), historyFile());
        // The first run loads the damaged file, and the second continues from the repaired state.
        // Reading again must not turn 7 into 14 or 5 into 10, in either run.
        for (int run = 0; run < 2; ++run) {
            const Rollup rollup = builder.update(historyNow(), test::berlin());
            QCOMPARE(outputOf(rollup, older), 7);
            QCOMPARE(outputOf(rollup, historyDay), 5);
            QCOMPARE(outputOf(rollup, onlyInTheFile), 11);
        }
        QVERIFY(!decodeRollup(test::readFile(historyFile())).damaged);
        // Two runs leave a single copy, since the second finds nothing damaged any more.
        QCOMPARE(asideCopies(historyFile()).size(), 1);
    }

    void aHealthyHistoryRoundTrips()
    {
        Rollup rollup;
        // The values are picked for what JSON makes difficult: a non-ASCII folder, quotes,
        // backslash, tab and control character in names, a missing folder and a negative count.
        rollup.add(Entry{u"m"_qs, historyNow(), u"claude-haiku"_qs, u"/w/ü"_qs, {1, 2, 3, 4}}, test::berlin());
        rollup.add(
            Entry{
                u"q\"uote\\back\tslash"_qs, historyNow().addDays(-1), u"model \u0001"_qs, std::nullopt, {-5, 0, 0, 0}},
            test::berlin());
        // This offset does not fit into 32 bits but is below 2^53, so it also survives a reader
        // that holds JSON numbers as doubles.
        rollup.offsets.insert(u"/t/s.jsonl"_qs, 123456789012ull);
        rollup.offsets.insert(u"/t/\"odd\".jsonl"_qs, 0);
        const QByteArray bytes = rollup.toJson();
        // Qt's own parser checks the text apart from decodeRollup, which might accept a mistake
        // that toJson makes in the same way.
        QVERIFY(QJsonDocument::fromJson(bytes).isObject());
        const DecodedRollup decoded = decodeRollup(bytes);
        QVERIFY(!decoded.damaged);
        QCOMPARE(decoded.rollup, rollup);
    }
};

TAVRIN_TEST(TokenHistoryTest)

#include "TokenHistoryTest.moc"
