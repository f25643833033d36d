/*
 * Runs Outbox against real files in a temporary folder and a clock that tests move by hand. A test
 * enqueues rows, passes drain() a send functor that returns, throws or calls back into the outbox,
 * and then checks rows, status, fate or the files on disk. A functor that returns means the row
 * was sent; the exception it throws decides what becomes of the row. init() replaces folder,
 * storage and time before each test, so nothing carries over. A restart is played by building
 * another Outbox over the same folder, and slots ending in _data fill the table for the test of
 * the same name.
 */
#include "QuillonKit/Outbox/Outbox.h"
#include "QuillonKit/Outbox/OutboxDeferral.h"
#include "QuillonKit/Storage/FileStorage.h"
#include "QuillonKit/Wire/TransportFailure.h"
#include "common/ThreadHandOff.h"
#include "tests/QuillonKit/HttpFailure.h"
#include "tests/QuillonKit/MemoryCredentials.h"
#include "tests/QuillonKit/RecordingStorage.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;

// The data tables below use these types as columns, so their values travel through QVariant
// between addColumn() and QFETCH.
Q_DECLARE_METATYPE(std::exception_ptr)
Q_DECLARE_METATYPE(OutboxRowState)
Q_DECLARE_METATYPE(tavrin::quillon::OutboxFate)

namespace {

// UTC and fixed, because tests compare text made from it: createdAt reads 2026-12-08T09:05:03Z,
// and files kept aside end in 20261208-090503. The one-digit hour, minute and second also show
// that zeros are padded.
const QDateTime startTime(QDate(2026, 12, 8), QTime(9, 5, 3), Qt::UTC);

// Only the name and the bytes vary. A v.mp4 made here still carries image/png, so don't build a
// check on the media type on top of it.
OutboxAttachment attachment(const QString& name, const QByteArray& data)
{
    OutboxAttachment attachment;
    attachment.fileName = name;
    attachment.fileType = QStringLiteral("screenshot");
    attachment.mimeType = QStringLiteral("image/png");
    attachment.data = data;
    return attachment;
}

} // namespace

class OutboxTest : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared with the outboxes from makeOutbox(), so a test can count writes or have them refused
    // while an outbox is using the storage.
    std::shared_ptr<test::RecordingStorage> m_storage;
    QDateTime m_now;

    // The storage writes each key as a file named after it here: outbox_queue becomes
    // outbox_queue.json. Tests that read, edit or remove files directly depend on that mapping.
    QString folder() const { return m_dir->path() + "/QuillonKit"; }
    std::unique_ptr<Outbox> makeOutbox()
    {
        // The clock goes through this, so moving m_now changes the time for an outbox that already
        // exists. Two outboxes made here share both the storage object and the clock.
        return std::make_unique<Outbox>(m_storage, [this] { return m_now; });
    }
    // Builds new storage objects over the same folder, so what they return has to come from disk
    // and not from anything the earlier storage object held.
    std::shared_ptr<test::RecordingStorage> reopenStorage()
    {
        return std::make_shared<test::RecordingStorage>(
            std::make_shared<FileStorage>(folder(), std::make_shared<test::MemoryCredentials>()));
    }
    // Makes a send that throws the same error each time it is called. The counter goes up before
    // the throw, so it tells how often drain() really tried a row; it must outlive the returned
    // functor.
    static Outbox::Send failingWith(std::exception_ptr error, int* calls = nullptr)
    {
        return [error, calls](const OutboxRow&) {
            if (calls)
                ++*calls;
            std::rethrow_exception(error);
        };
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test calls init() before each test function and each row of its table. The folder has
        // to be set first, since reopenStorage() takes its path from m_dir.
        m_dir = std::make_unique<QTemporaryDir>();
        m_storage = reopenStorage();
        m_now = startTime;
    }

    // Pins the layout on disk: one file for the order, one per row, and one per attachment holding
    // the raw bytes, which the row file does not repeat.
    void enqueueWritesRowOrderAndAttachmentOnce()
    {
        auto outbox = makeOutbox();
        const QString plain = outbox->enqueue("submission", "{\"a\":1}", {});
        const QString withPicture = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNGDATA")});
        // The id is a UUID without braces: 36 characters, where the form with braces has 38 and
        // would not match. It becomes part of the file names below.
        QVERIFY(QRegularExpression("^[0-9a-f-]{36}$").match(plain).hasMatch());
        QCOMPARE(test::readFile(folder() + "/outbox_queue.json"),
                 ("[\"" + plain + "\",\"" + withPicture + "\"]").toUtf8());
        const QByteArray first = test::readFile(folder() + "/outbox_row." + plain + ".json");
        // Compared byte for byte, so key order and the time format count too. The payload is
        // stored as Base64: the 7 bytes of {"a":1} become eyJhIjoxfQ==. Values that are not set,
        // such as a last error or a report id, leave no key behind.
        QCOMPARE(first,
                 ("{\"attempts\":0,\"createdAt\":\"2026-12-08T09:05:03Z\",\"localId\":\"" + plain
                  + "\",\"payload\":\"eyJhIjoxfQ==\",\"state\":\"pending\",\"type\":\"submission\"}")
                     .toUtf8());
        QCOMPARE(test::readFile(folder() + "/outbox_attachment." + withPicture + ".0.json"), QByteArray("PNGDATA"));
        QVERIFY(!test::readFile(folder() + "/outbox_row." + withPicture + ".json").contains("PNGDATA"));
        QCOMPARE(m_storage->writes("outbox_attachment." + withPicture + ".0"), 1);
        QCOMPARE(outbox->status(plain), OutboxItemStatus::pending);
    }

    void sentRowLeavesWithItsFiles()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{\"t\":1}",
                                           {attachment("s.png", "PNGDATA"), attachment("v.mp4", "VID")});
        std::vector<OutboxRow> sent;
        QCOMPARE(outbox->drain([&](const OutboxRow& row) { sent.push_back(row); }), Outbox::DrainResult::done);
        QCOMPARE(sent.size(), size_t(1));
        QCOMPARE(sent[0].localId, id);
        // The row is marked in flight before the functor gets it, and the attachment bytes are
        // already filled in.
        QCOMPARE(sent[0].state, OutboxRowState::inFlight);
        QCOMPARE(sent[0].payload, QByteArray("{\"t\":1}"));
        QCOMPARE(sent[0].attachments->at(0).data, QByteArray("PNGDATA"));
        QCOMPARE(sent[0].attachments->at(1).data, QByteArray("VID"));
        // An empty status is how a sent row reads, which is why rows dropped without being sent
        // must keep answering failed, as later tests check.
        QVERIFY(!outbox->status(id));
        // Row and attachment files are deleted, while the order file stays and holds an empty
        // list.
        QCOMPARE(QDir(folder()).entryList(QDir::Files), QStringList({"outbox_queue.json"}));
        QCOMPARE(test::readFile(folder() + "/outbox_queue.json"), QByteArray("[]"));
    }

    // One failed send per row, in four groups. Failures of the way (5xx, 408, 429, no answer) and
    // gates keep the row pending, count nothing and set a wait. Definite refusals park it at the
    // first attempt. Unknown errors count an attempt but set no wait. A missing session does
    // neither.
    void failedSendIsJudged_data()
    {
        QTest::addColumn<std::exception_ptr>("error");
        QTest::addColumn<OutboxRowState>("state");
        QTest::addColumn<qint64>("attempts");
        QTest::addColumn<QString>("gate");
        QTest::addColumn<bool>("waits");
        const auto http = [](int status, const QString& body = {}) {
            return std::make_exception_ptr(test::HttpFailure(status, body));
        };
        const auto pending = OutboxRowState::pending;
        const auto parked = OutboxRowState::failedPermanent;
        QTest::newRow("500") << http(500) << pending << qint64(0) << "" << true;
        QTest::newRow("503") << http(503) << pending << qint64(0) << "" << true;
        QTest::newRow("408") << http(408) << pending << qint64(0) << "" << true;
        QTest::newRow("429") << http(429) << pending << qint64(0) << "" << true;
        QTest::newRow("no answer") << std::make_exception_ptr(TransportFailure("connection refused")) << pending
                                   << qint64(0) << "" << true;
        // For a 403 the body decides: a known gate word keeps the row pending and is stored as its
        // gate error, while the same status with an empty object parks the row.
        QTest::newRow("phone gate") << http(403, R"({"error":"phone_required"})") << pending << qint64(0)
                                    << "phone_required" << true;
        QTest::newRow("approval gate") << http(403, R"({"error":"approval_required"})") << pending << qint64(0)
                                       << "approval_required" << true;
        QTest::newRow("403 without gate") << http(403, "{}") << parked << qint64(1) << "" << false;
        QTest::newRow("404") << http(404) << parked << qint64(1) << "" << false;
        QTest::newRow("422") << http(422) << parked << qint64(1) << "" << false;
        QTest::newRow("other error counts") << std::make_exception_ptr(std::runtime_error("invalidHTTPResponse"))
                                            << pending << qint64(1) << "" << false;
        QTest::newRow("no session") << std::make_exception_ptr(OutboxDeferral(OutboxDeferral::Reason::noSession))
                                    << pending << qint64(0) << "" << false;
    }
    void failedSendIsJudged()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(OutboxRowState, state);
        QFETCH(qint64, attempts);
        QFETCH(QString, gate);
        QFETCH(bool, waits);
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {});
        // Has to come before the drain that logs it. Qt Test fails the test if an announced
        // message never arrives, so this also checks that parking a row is logged.
        if (state == OutboxRowState::failedPermanent)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("the row " + id + " is refused for good after 1 attempts"));
        QCOMPARE(outbox->drain(failingWith(error)), Outbox::DrainResult::done);
        const OutboxRow row = outbox->rows().at(0);
        QCOMPARE(row.state, state);
        QCOMPARE(row.attempts, attempts);
        // value_or() turns an absent gate into an empty string, so the table can write "" for no
        // gate.
        QCOMPARE(row.gateError.value_or(QString()), gate);
        QVERIFY(row.lastError && !row.lastError->isEmpty());
        QCOMPARE(outbox->nextAttemptAt(id).has_value(), waits);
        // What the caller sees, and what a restart finds.
        QCOMPARE(outbox->status(id),
                 state == OutboxRowState::pending ? OutboxItemStatus::pending : OutboxItemStatus::failed);
        // Compares the whole row, so state, attempts, gate, last error and wait must all have
        // reached the disk by the time drain() returns.
        QCOMPARE(Outbox(reopenStorage()).rows().at(0), row);
    }

    void failuresOfTheWayNeverParkTheRow()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {});
        int calls = 0;
        // Twelve rounds go well past the seven counted failures that park a row, so the row would
        // be parked if 429 or 502 were counted.
        for (int i = 0; i < 12; ++i) {
            outbox->drain(failingWith(std::make_exception_ptr(test::HttpFailure(i % 2 ? 502 : 429, {})), &calls));
            // Moves on by the longest possible wait, so the row is due again however far the
            // doubling has gone. Without this a drain would skip the row and calls would stay
            // below 12.
            m_now = m_now.addSecs(Outbox::longestWait.count());
        }
        QCOMPARE(calls, 12);
        QCOMPARE(outbox->status(id), OutboxItemStatus::pending);
        QCOMPARE(outbox->rows().at(0).attempts, qint64(0));
        // A definite no after them parks it.
        outbox->drain(failingWith(std::make_exception_ptr(test::HttpFailure(410, {}))));
        QCOMPARE(outbox->status(id), OutboxItemStatus::failed);
    }

    // The limit for counted failures is seven: after six the row is still pending, after the
    // seventh it is parked. The clock stands still throughout, because counted failures set no
    // wait and the next drain tries at once.
    void seventhCountedFailureParks()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("submission", "{}", {});
        const auto error = std::make_exception_ptr(std::runtime_error("invalidHTTPResponse"));
        for (int i = 0; i < 6; ++i)
            outbox->drain(failingWith(error));
        QCOMPARE(outbox->rows().at(0).attempts, qint64(6));
        QCOMPARE(outbox->status(id), OutboxItemStatus::pending);
        outbox->drain(failingWith(error));
        QCOMPARE(outbox->rows().at(0).attempts, qint64(7));
        QCOMPARE(outbox->status(id), OutboxItemStatus::failed);
        int calls = 0;
        // A parked row is not offered to the send again, so the counter stays at zero.
        outbox->drain(failingWith(error, &calls));
        QCOMPARE(calls, 0);
    }

    // The first failure sets a wait of 30 seconds, the second one of 60, counted from the time of
    // that failure: due at 09:05:33, then at 09:06:33.
    void waitDoublesAndEndsWhenTheNetworkReturns()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {});
        int calls = 0;
        const auto down = failingWith(std::make_exception_ptr(TransportFailure("timed out")), &calls);
        outbox->drain(down);
        QCOMPARE(outbox->nextAttemptAt(id), startTime.addSecs(30));
        outbox->drain(down);
        QCOMPARE(calls, 1); // still waiting
        // Exactly the due time, not a second later: a row is due as soon as the clock reaches
        // nextAttemptAt().
        m_now = startTime.addSecs(30);
        outbox->drain(down);
        QCOMPARE(calls, 2);
        QCOMPARE(outbox->nextAttemptAt(id), startTime.addSecs(30 + 60));
        // Clears the wait. The clock is still a minute short of the due time, so the drain below
        // can send the row only because of this call.
        outbox->retryNow();
        QVERIFY(!outbox->nextAttemptAt(id));
        outbox->drain([](const OutboxRow&) {});
        QVERIFY(!outbox->status(id));
    }

    // An unauthorized send ends the whole drain: the second row is never tried and the caller gets
    // needsReauth. The first row keeps the reason as its last error but no attempt is counted
    // against it.
    void unauthorizedStopsTheDrain()
    {
        auto outbox = makeOutbox();
        const QString first = outbox->enqueue("bug_report", "{}", {});
        const QString second = outbox->enqueue("bug_report", "{}", {});
        QStringList tried;
        const auto result = outbox->drain([&](const OutboxRow& row) {
            tried << row.localId;
            throw OutboxDeferral(OutboxDeferral::Reason::unauthorized);
        });
        QCOMPARE(result, Outbox::DrainResult::needsReauth);
        QCOMPARE(tried, QStringList({first}));
        QCOMPARE(outbox->rows().at(0).lastError, std::optional<QString>("unauthorized"));
        QCOMPARE(outbox->rows().at(0).attempts, qint64(0));
        QCOMPARE(outbox->status(second), OutboxItemStatus::pending);
    }

    // Unlike unauthorized, noSession holds back just the row that threw it, and the drain goes on
    // to the next one.
    void noSessionLetsTheNextRowGo()
    {
        auto outbox = makeOutbox();
        const QString first = outbox->enqueue("bug_report", "{}", {});
        const QString second = outbox->enqueue("submission", "{}", {});
        outbox->drain([&](const OutboxRow& row) {
            if (row.localId == first)
                throw OutboxDeferral(OutboxDeferral::Reason::noSession);
        });
        QCOMPARE(outbox->status(first), OutboxItemStatus::pending);
        QVERIFY(!outbox->status(second));
    }

    void secondDrainDuringASendReturnsAtOnce()
    {
        auto outbox = makeOutbox();
        outbox->enqueue("bug_report", "{}", {});
        int calls = 0;
        outbox->drain([&](const OutboxRow&) {
            ++calls;
            // A drain started from inside a send returns done without offering anything. Otherwise
            // the inner functor would raise the count to 2, or the two drains would call each
            // other without end.
            QCOMPARE(outbox->drain([&](const OutboxRow&) { ++calls; }), Outbox::DrainResult::done);
        });
        QCOMPARE(calls, 1);
    }

    // A drain works on the rows that were queued when it began. One added during a send is stored
    // at once but waits for the next drain, so sends that queue more rows cannot keep a drain
    // running forever.
    void rowQueuedDuringASendWaitsForTheNextDrain()
    {
        auto outbox = makeOutbox();
        const QString first = outbox->enqueue("bug_report", "{}", {});
        QString later;
        QStringList sent;
        outbox->drain([&](const OutboxRow& row) {
            sent << row.localId;
            if (later.isEmpty())
                later = outbox->enqueue("bug_report", "{\"late\":1}", {});
        });
        QCOMPARE(sent, QStringList({first}));
        QCOMPARE(outbox->status(later), OutboxItemStatus::pending);
        // Asks a second outbox over the same folder, which shows that the late row is already on
        // disk.
        QCOMPARE(Outbox(reopenStorage()).status(later), OutboxItemStatus::pending);
        outbox->drain([&](const OutboxRow& row) { sent << row.localId; });
        QCOMPARE(sent, QStringList({first, later}));
    }

    void otherThreadsQueueAndAskWhileASendRuns()
    {
        auto outbox = makeOutbox();
        const QString first = outbox->enqueue("bug_report", "{}", {});
        // Written by the worker and read here once it has ended. Its address is also the tag that
        // pairs released() on the worker with acquired() on this thread.
        QString queued;
        std::optional<OutboxItemStatus> seen;
        outbox->drain([&](const OutboxRow& row) {
            // The rows are not held across the send: another thread gets through at once.
            QFuture<void> other = QtConcurrent::run([&] {
                seen = outbox->status(row.localId);
                queued = outbox->enqueue("submission", "{}", {});
                threadHandOff::released(&queued);
            });
            // If the outbox held its lock during a send, the worker would block in status() and
            // this would run out after ten seconds. It also keeps the send from returning while
            // the worker still uses locals captured by reference.
            QTRY_VERIFY_WITH_TIMEOUT(other.isFinished(), 10000);
            // The future's end is signalled inside Qt, where the sanitizer cannot see it.
            threadHandOff::acquired(&queued);
        });
        QCOMPARE(seen, OutboxItemStatus::uploading);
        QVERIFY(!outbox->status(first));
        QCOMPARE(outbox->status(queued), OutboxItemStatus::pending);
    }

    void rowLeftInFlightIsUploadingUntilRecovered()
    {
        // The outbox is a temporary and is gone after this statement, so the edit of the row file
        // below cannot be overwritten by it.
        const QString id = makeOutbox()->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        // The previous run ended in the middle of the upload.
        test::writeFile(
            folder() + "/outbox_row." + id + ".json",
            test::readFile(folder() + "/outbox_row." + id + ".json").replace("\"pending\"", "\"in_flight\""));
        auto outbox = makeOutbox();
        QCOMPARE(outbox->status(id), OutboxItemStatus::uploading);
        int calls = 0;
        outbox->drain([&](const OutboxRow&) { ++calls; });
        // A row read as in flight is neither offered again nor reset by loading it. Only
        // recoverInFlight() makes it pending, so that call has to come before the first drain of a
        // new run.
        QCOMPARE(calls, 0);
        outbox->recoverInFlight();
        QCOMPARE(outbox->status(id), OutboxItemStatus::pending);
        outbox->drain([&](const OutboxRow& row) {
            ++calls;
            QCOMPARE(row.attachments->at(0).data, QByteArray("PNG"));
        });
        QCOMPARE(calls, 1);
    }

    // One row stays whole, one has its JSON cut off and one loses its file. The cut one is renamed
    // with the time of loading, the lost one is only logged, and the order file is rewritten with
    // the good id alone.
    void damagedRowIsKeptAsideAndTheRestStays()
    {
        QString good, bad, missing;
        {
            auto outbox = makeOutbox();
            good = outbox->enqueue("bug_report", "{\"n\":1}", {});
            bad = outbox->enqueue("bug_report", "{\"n\":2}", {});
            missing = outbox->enqueue("bug_report", "{\"n\":3}", {});
        }
        test::writeFile(folder() + "/outbox_row." + bad + ".json", "{\"localId\":\"" + bad.toUtf8() + "\",\"type\":");
        QVERIFY(QFile::remove(folder() + "/outbox_row." + missing + ".json"));
        // The outbox loads its rows when it is constructed, so the damage must be done and the
        // messages announced before makeOutbox().
        m_storage = reopenStorage();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot be read"));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("kept as outbox_row\\." + bad + "\\.unreadable-20261208-090503"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is gone"));
        auto outbox = makeOutbox();
        QCOMPARE(outbox->rows().size(), size_t(1));
        QCOMPARE(outbox->rows().at(0).localId, good);
        QCOMPARE(test::readFile(folder() + "/outbox_row." + bad + ".unreadable-20261208-090503.json"),
                 "{\"localId\":\"" + bad.toUtf8() + "\",\"type\":");
        QCOMPARE(test::readFile(folder() + "/outbox_queue.json"), ("[\"" + good + "\"]").toUtf8());
    }

    void unreadableQueueIsKeptAsideAndReplaced()
    {
        // Valid JSON, but an object where a list is expected, which counts as unreadable too. The
        // old bytes must be moved aside before enqueue() writes a new list under the same name.
        test::writeFile(folder() + "/outbox_queue.json", "{\"not\":\"a list\"}");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("queue cannot be read"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("kept as outbox_queue\\.unreadable-"));
        auto outbox = makeOutbox();
        QVERIFY(outbox->rows().empty());
        QCOMPARE(test::readFile(folder() + "/outbox_queue.unreadable-20261208-090503.json"),
                 QByteArray("{\"not\":\"a list\"}"));
        const QString id = outbox->enqueue("bug_report", "{}", {});
        QCOMPARE(test::readFile(folder() + "/outbox_queue.json"), ("[\"" + id + "\"]").toUtf8());
    }

    void changesWriteOnlyTheirRow()
    {
        auto outbox = makeOutbox();
        // 256 KiB for each attachment, so writing even one of them again would exceed the 8 KiB
        // allowed below 32 times over.
        const QByteArray big(256 * 1024, 'x');
        const QString first = outbox->enqueue("bug_report", "{}", {attachment("v.mp4", big)});
        const QString second = outbox->enqueue("bug_report", "{}", {attachment("w.mp4", big)});
        const qint64 afterEnqueue = m_storage->bytesWritten();
        QVERIFY(afterEnqueue >= 2 * big.size());
        outbox->drain(failingWith(std::make_exception_ptr(test::HttpFailure(500, {}))));
        // Past the first wait of 30 seconds, so both rows are due and the second drain sends them.
        m_now = m_now.addSecs(60);
        outbox->drain([](const OutboxRow&) {});
        // Two rows, each in flight and then failed or gone: small writes only.
        QVERIFY2(m_storage->bytesWritten() - afterEnqueue < 8 * 1024,
                 qPrintable(QString::number(m_storage->bytesWritten() - afterEnqueue)));
        QCOMPARE(m_storage->writes("outbox_attachment." + first + ".0"), 1);
        QCOMPARE(m_storage->writes("outbox_attachment." + second + ".0"), 1);
    }

    void purgeDropsParkedRowsAndWritesNothingWithoutThem()
    {
        auto outbox = makeOutbox();
        const QString kept = outbox->enqueue("bug_report", "{}", {});
        // Taken after the enqueue, so any write by a purge that finds nothing parked would show
        // up.
        const int writes = m_storage->totalWrites();
        outbox->purgeFailedPermanent();
        QCOMPARE(m_storage->totalWrites(), writes);
        const QString refused = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        outbox->drain([&](const OutboxRow& row) {
            if (row.localId == refused)
                throw test::HttpFailure(400, "bad");
            // The other row fails on the way and stays pending, which shows that the purge picks
            // parked rows only.
            throw TransportFailure("down");
        });
        QCOMPARE(outbox->status(refused), OutboxItemStatus::failed);
        outbox->purgeFailedPermanent();
        // Gone from the queue, but never sent: its caller still hears that it failed.
        QCOMPARE(outbox->status(refused), OutboxItemStatus::failed);
        QCOMPARE(outbox->status(kept), OutboxItemStatus::pending);
        QVERIFY(!QFileInfo::exists(folder() + "/outbox_attachment." + refused + ".0.json"));
        QVERIFY(!QFileInfo::exists(folder() + "/outbox_row." + refused + ".json"));
    }

    // Two ways for a row to leave the queue unsent: purged after it was parked, or refused a
    // second time after giveRefusedRowsAnotherTry(). In both, the status must stay failed and not
    // turn empty, which would read as sent.
    void aRowDroppedUnsentNeverReadsAsSent_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("status"); // the first refusal's
        QTest::newRow("purged after a refusal") << u"purge"_qs << 400;
        QTest::newRow("purged after a conflict") << u"purge"_qs << 409;
        QTest::newRow("refused again under a new sign-in") << u"again"_qs << 400;
    }
    void aRowDroppedUnsentNeverReadsAsSent()
    {
        QFETCH(QString, way);
        QFETCH(int, status);
        auto outbox = makeOutbox();
        const QString refused = outbox->enqueue("bug_report", "{}", {});
        const QString sent = outbox->enqueue("bug_report", "{}", {});
        // Refuses one row and lets the other go, so the same drain yields a sent row with an empty
        // status to set against the refused one.
        const auto refuse = [&](const OutboxRow& row) {
            if (row.localId == refused)
                throw test::HttpFailure(status, "bad");
        };
        outbox->drain(refuse);
        QVERIFY(!outbox->status(sent));
        if (way == u"purge") {
            outbox->purgeFailedPermanent();
        } else {
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("refused again under the new sign-in"));
            outbox->giveRefusedRowsAnotherTry();
            // A second refusal after another try does not park the row again but drops it, which
            // is why the queue is empty afterwards without a purge.
            outbox->drain(refuse);
        }
        QVERIFY(outbox->rows().empty());
        QCOMPARE(outbox->status(refused), OutboxItemStatus::failed);
        QVERIFY(!outbox->gateError(refused));
    }

    void retryGoesOnAgainstTheKnownReport()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}",
                                           {attachment("s.png", "PNG"), attachment("v.mp4", "VID")});
        outbox->drain([&](const OutboxRow& row) {
            // Progress noted during the send must survive both the failure that follows and a
            // restart: the report id, and that attachment 0 has gone.
            outbox->noteReportId(row.localId, "report-7");
            outbox->noteAttachmentSent(row.localId, 0);
            throw TransportFailure("dropped");
        });
        // Clears the wait from the failed send. The restarted outbox shares the clock, which has
        // not moved, so its drain would otherwise skip the row.
        outbox->retryNow();
        auto restarted = std::make_unique<Outbox>(reopenStorage(), [this] { return m_now; });
        std::optional<OutboxRow> again;
        restarted->drain([&](const OutboxRow& row) { again = row; });
        QVERIFY(again);
        QCOMPARE(again->reportId, std::optional<QString>("report-7"));
        QVERIFY(again->attachments->at(0).sent);
        // An attachment already sent stays in the list without its bytes, so the second one keeps
        // index 1 and noteAttachmentSent() still means the same attachment.
        QVERIFY(again->attachments->at(0).data.isEmpty());
        QCOMPARE(again->attachments->at(1).data, QByteArray("VID"));
        QVERIFY(!restarted->status(id));
    }

    void lostAttachmentIsNamedToTheSend()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        // Removed while the outbox is alive: the bytes are read from disk for the send, not kept
        // in memory. The row still goes, and the send learns the file name through
        // lostAttachments.
        QVERIFY(QFile::remove(folder() + "/outbox_attachment." + id + ".0.json"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("attachment s.png of .* is lost"));
        std::vector<QString> lost;
        outbox->drain([&](const OutboxRow& row) { lost = row.lostAttachments; });
        QCOMPARE(lost, std::vector<QString>({"s.png"}));
    }

    // The counterpart to a lost file: when an attachment cannot be written, its bytes are kept in
    // memory, so this run can still send it.
    void unwritableAttachmentStillGoesThisRun()
    {
        m_storage->refuseWritesOf("outbox_attachment.");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writing outbox_attachment\\..* failed: disk full"));
        auto outbox = makeOutbox();
        outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        QByteArray sent;
        outbox->drain([&](const OutboxRow& row) { sent = row.attachments->at(0).data; });
        QCOMPARE(sent, QByteArray("PNG"));
    }

    // What the one who queued a row is told of it, from the first drain on.
    void theFateSaysWhatBecameOfTheRow_data()
    {
        QTest::addColumn<std::exception_ptr>("error"); // none: the send succeeds
        QTest::addColumn<bool>("reportTaken"); // the send notes the service's id for the report first
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("statusCode");
        QTest::addColumn<QString>("reason");
        const auto fail = [](auto error) { return std::make_exception_ptr(error); };
        QTest::newRow("delivered") << std::exception_ptr() << false << int(OutboxFate::Kind::delivered) << qint64(0)
                                   << QString();
        // Once a report id has been noted, a failure of the way reads as partlyDelivered instead
        // of waiting.
        QTest::newRow("the report taken, its screenshot not")
            << fail(TransportFailure("dropped")) << true << int(OutboxFate::Kind::partlyDelivered) << qint64(0)
            << QString();
        QTest::newRow("the way failed") << fail(TransportFailure("dropped")) << false << int(OutboxFate::Kind::waiting)
                                        << qint64(0) << QString();
        QTest::newRow("a 503") << fail(test::HttpFailure(503, "busy")) << false << int(OutboxFate::Kind::waiting)
                               << qint64(0) << QString();
        QTest::newRow("the gate") << fail(test::HttpFailure(403, R"({"error":"approval_required"})")) << false
                                  << int(OutboxFate::Kind::refused) << qint64(0) << QString();
        // The reason is taken from the body: "message" wins over "error", "error" serves when it
        // stands alone, and a plain text body is used as it is. An HTML page gives no reason, only
        // the status code.
        QTest::newRow("422 with a message")
            << fail(test::HttpFailure(422, R"({"error":"invalid","message":"Title is too long"})")) << false
            << int(OutboxFate::Kind::rejected) << qint64(422) << u"Title is too long"_qs;
        QTest::newRow("400 with an error word") << fail(test::HttpFailure(400, R"({"error":"bad_request"})")) << false
                                                << int(OutboxFate::Kind::rejected) << qint64(400) << u"bad_request"_qs;
        QTest::newRow("400 in plain words") << fail(test::HttpFailure(400, "no title")) << false
                                            << int(OutboxFate::Kind::rejected) << qint64(400) << u"no title"_qs;
        QTest::newRow("400 saying nothing readable")
            << fail(test::HttpFailure(400, "<html><body>x</body></html>")) << false << int(OutboxFate::Kind::rejected)
            << qint64(400) << QString();
    }
    void theFateSaysWhatBecameOfTheRow()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, reportTaken);
        QFETCH(int, kind);
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        // Before the first drain a stored row reads as waiting.
        QCOMPARE(int(outbox->fate(id).kind), int(OutboxFate::Kind::waiting));
        if (kind == int(OutboxFate::Kind::rejected))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is refused for good"));
        outbox->drain([&](const OutboxRow& row) {
            if (reportTaken)
                outbox->noteReportId(row.localId, "report-7");
            if (error)
                std::rethrow_exception(error);
        });
        const OutboxFate fate = outbox->fate(id);
        QCOMPARE(int(fate.kind), kind);
        QTEST(fate.statusCode, "statusCode");
        QTEST(fate.reason, "reason");
        // A gate is set for refused and for no other kind, so refused means a gate and rejected
        // means a definite no.
        QCOMPARE(fate.gate.has_value(), kind == int(OutboxFate::Kind::refused));
    }

    // A row the store refused goes this run, but is told as not stored while it waits.
    void aRowTheStoreRefusedIsNotStored_data()
    {
        // Names the start of the keys whose writes fail: the row itself or the list that holds the
        // order.
        QTest::addColumn<QString>("refused");
        QTest::newRow("the row") << u"outbox_row."_qs;
        QTest::newRow("the order") << u"outbox_queue"_qs;
    }
    void aRowTheStoreRefusedIsNotStored()
    {
        QFETCH(QString, refused);
        m_storage->refuseWritesOf(refused);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("writing outbox_.* failed: disk full"));
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {});
        QCOMPARE(int(outbox->fate(id).kind), int(OutboxFate::Kind::notStored));
        // Either failure is enough to lose the row on a restart, since a new outbox finds nothing.
        // That is why the fate is notStored even though this run still holds the row.
        QVERIFY(makeOutbox()->rows().empty());
        QVERIFY(outbox->fate(id).whyNotSent(false).contains(u"couldn’t be saved"_qs));
    }

    // A withdrawn row never goes, and never reads as sent.
    void aWithdrawnRowNeverGoes()
    {
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is refused for good"));
        outbox->drain(failingWith(std::make_exception_ptr(test::HttpFailure(422, R"({"message":"too long"})"))));
        // No send is running, so withdraw() takes the row out at once and returns its final fate,
        // with the status code and reason of the earlier refusal.
        QCOMPARE(outbox->withdraw(id),
                 std::optional(OutboxFate{OutboxFate::Kind::rejected, std::nullopt, 422, u"too long"_qs}));
        QVERIFY(outbox->rows().empty());
        QVERIFY(makeOutbox()->rows().empty());
        QCOMPARE(outbox->status(id), OutboxItemStatus::failed);
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(outbox->fate(id), (OutboxFate{OutboxFate::Kind::rejected, std::nullopt, 422, u"too long"_qs}));
        // Would bring a parked row back to pending. The withdrawn one must be out of its reach, so
        // the drain below finds nothing to send.
        outbox->giveRefusedRowsAnotherTry();
        int calls = 0;
        outbox->drain([&calls](const OutboxRow&) { ++calls; });
        QCOMPARE(calls, 0);
    }

    // Withdrawn while its send is under way: a failed send never puts it back, one that arrived
    // reads as delivered, and a report that went stays for its attachment.
    void aRowWithdrawnDuringItsSend_data()
    {
        QTest::addColumn<std::exception_ptr>("error"); // none: the send succeeds
        QTest::addColumn<bool>("reportWent");
        QTest::addColumn<OutboxFate>("fate");
        QTest::addColumn<int>("rowsLeft");
        const auto http = [](int status, const QString& body = {}) {
            return std::make_exception_ptr(test::HttpFailure(status, body));
        };
        using Kind = OutboxFate::Kind;
        QTest::newRow("arrives") << std::exception_ptr() << false << OutboxFate{Kind::delivered, std::nullopt, 0, {}}
                                 << 0;
        // The kind stays waiting although no row is left. After a withdrawal it says only that the
        // row did not go and was not refused, not that another try will follow.
        QTest::newRow("no answer") << std::make_exception_ptr(TransportFailure("connection refused")) << false
                                   << OutboxFate{Kind::waiting, std::nullopt, 0, {}} << 0;
        QTest::newRow("503") << http(503) << false << OutboxFate{Kind::waiting, std::nullopt, 0, {}} << 0;
        QTest::newRow("gate") << http(403, R"({"error":"approval_required"})") << false
                              << OutboxFate{Kind::refused, QVNGateError::approvalRequired, 0, {}} << 0;
        QTest::newRow("refused for good") << http(422, R"({"message":"too long"})") << false
                                          << OutboxFate{Kind::rejected, std::nullopt, 422, u"too long"_qs} << 0;
        // The one case that leaves a row: the report is already with the service, so the row stays
        // in the queue to bring its attachment later.
        QTest::newRow("report went, attachment failed")
            << http(503) << true << OutboxFate{Kind::partlyDelivered, std::nullopt, 0, {}} << 1;
    }
    void aRowWithdrawnDuringItsSend()
    {
        QFETCH(std::exception_ptr, error);
        QFETCH(bool, reportWent);
        QFETCH(OutboxFate, fate);
        QFETCH(int, rowsLeft);
        auto outbox = makeOutbox();
        const QString id = outbox->enqueue("bug_report", "{}", {attachment("s.png", "PNG")});
        if (fate.kind == OutboxFate::Kind::rejected)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("is refused for good"));
        int sends = 0;
        std::optional<OutboxFate> duringTheSend;
        outbox->drain([&](const OutboxRow& row) {
            ++sends;
            if (reportWent)
                outbox->noteReportId(row.localId, u"r-1"_qs);
            duringTheSend = outbox->withdraw(row.localId);
            if (error)
                std::rethrow_exception(error);
        });
        QCOMPARE(sends, 1);
        // Withdrawing during the send returns nothing, because the outcome is not known yet. The
        // request is remembered and settled when the send ends.
        QVERIFY(!duringTheSend);
        QCOMPARE(outbox->fate(id), fate);
        QCOMPARE(int(outbox->rows().size()), rowsLeft);
        QCOMPARE(int(makeOutbox()->rows().size()), rowsLeft);
        // Asking again after the send gives the settled fate. For the partly delivered row it does
        // not remove anything, as the last drain still sends it.
        QCOMPARE(outbox->withdraw(id), std::optional(fate));
        // Nothing told not sent goes later, not even under a new sign-in.
        outbox->retryNow();
        outbox->giveRefusedRowsAnotherTry();
        QStringList later;
        outbox->drain([&later](const OutboxRow& row) { later << row.localId; });
        // retryNow() and the new try have cleared each wait and refusal, so a row still in the
        // queue would go now. Only the partly delivered one does.
        QCOMPARE(later, rowsLeft ? QStringList{id} : QStringList{});
    }

    // A row an earlier run left in flight is not being sent: withdrawn at once, it never goes.
    void aRowLeftInFlightIsWithdrawnAtOnce()
    {
        const QString id = makeOutbox()->enqueue("bug_report", "{}", {});
        test::writeFile(
            folder() + "/outbox_row." + id + ".json",
            test::readFile(folder() + "/outbox_row." + id + ".json").replace("\"pending\"", "\"in_flight\""));
        auto outbox = makeOutbox();
        // What counts is whether this outbox is sending the row, not the in_flight state read from
        // disk. With no send running there is nothing to wait for, and the fate comes back at
        // once.
        QCOMPARE(outbox->withdraw(id), std::optional(OutboxFate{OutboxFate::Kind::waiting, std::nullopt, 0, {}}));
        // Turns rows left in flight back to pending, so it would revive the withdrawn row if any
        // of it had stayed in the queue.
        outbox->recoverInFlight();
        int calls = 0;
        outbox->drain([&calls](const OutboxRow&) { ++calls; });
        QCOMPARE(calls, 0);
        QVERIFY(makeOutbox()->rows().empty());
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the .moc include has to follow it here; without
// it the class would lack its meta-object code and fail to link.
TAVRIN_TEST(OutboxTest)
#include "OutboxTest.moc"
