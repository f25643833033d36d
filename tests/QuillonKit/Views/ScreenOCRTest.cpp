/*
 * Checks how screenOCR::recognize turns a PNG and a content size into screen items, mostly with a
 * fake engine whose answers, failures and delays the tests choose. The fake counts its calls, so a
 * test can tell an input that was turned away from one that was read and gave nothing. Test and
 * recognition share the engine by pointer, which lets the test look at it after the items are
 * back. The last two tests ask the engine from systemRecognizer, once through the whole path and
 * once directly on its own thread.
 */
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Views/Live/QVNScreenOCR.h"
#include "QuillonKit/Views/Screenshot.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/QuillonKit/RenderedWords.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFont>
#include <QPainter>
#include <QThread>
#include <QtTest>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

// Answers fixed lines, fails its first calls, or holds the recognition until it is told to stop.
class FakeRecognizer final : public QVNTextRecognizer {
public:
    explicit FakeRecognizer(QList<QVNRecognisedLine> lines = {}, bool holdsUntilStopped = false)
        : m_lines(std::move(lines)), m_holds(holdsUntilStopped)
    {
    }

    // Counts the call before anything else, so failed attempts count too. An empty optional means
    // failure, an empty list would be a success without text.
    std::optional<QList<QVNRecognisedLine>> recognize(const QImage& image, const std::stop_token& stop) override
    {
        ++calls;
        lastSize = image.size();
        // With failures = 1 the first call compares 1 <= 1 and fails; the second compares 2 <= 1
        // and goes on to the lines.
        if (calls <= failures)
            return std::nullopt;
        if (m_holds) {
            // The predicate never turns true, so only a stop request ends the wait; a token that
            // cannot be stopped would block here for good. The lines are still returned
            // afterwards, so a test can see that a late answer is dropped.
            std::mutex lock;
            std::condition_variable_any woken;
            std::unique_lock held(lock);
            woken.wait(held, stop, [] { return false; });
            stopped = true;
        }
        return m_lines;
    }

    std::atomic<int> calls = 0;
    // A plain int, to be set before the recognition starts; calls and stopped are atomic because a
    // test may read them while the engine works.
    int failures = 0;
    std::atomic<bool> stopped = false;
    QSize lastSize;

private:
    QList<QVNRecognisedLine> m_lines;
    bool m_holds;
};

// The threads of this process, by id.
QSet<QString> threadIds()
{
    // Linux keeps one directory per live thread here, named by the thread's id.
    const QStringList ids = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return QSet<QString>(ids.begin(), ids.end());
}

QByteArray picture(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return Screenshot::encodePNG(image).value_or(QByteArray());
}

} // namespace

class ScreenOCRTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linesLandInContentCoordinates()
    {
        // Rectangles are fractions scaled by the content size, not by the pixels: in 600 x 400, x
        // 0.1 gives 60, y 0.75 gives 300, width 0.5 gives 300 and height 0.05 gives 20. As the
        // picture is 400 x 200, a mix-up of the two sizes would show.
        auto fake = std::make_shared<FakeRecognizer>(
            QList<QVNRecognisedLine>{{QStringLiteral("Total 42"), QRectF(0.1, 0.75, 0.5, 0.05)},
                                     {QStringLiteral(" \t "), QRectF(0, 0, 1, 1)},
                                     {QStringLiteral("\n"), QRectF(0, 0, 1, 1)}});
        const QList<QVNScreenItem> items = finish(
            screenOCR::recognize(picture(QSize(400, 200)), QSizeF(600, 400), fake));
        QCOMPARE(items.size(), 2); // blank after spaces and tabs goes; a line break is no blank
        QCOMPARE(
            items.first(),
            (QVNScreenItem{QStringLiteral("text"), QStringLiteral("Total 42"), 60, 300, 300, 20, QString(), false}));
        QCOMPARE(fake->lastSize, QSize(400, 200));
    }

    void nothingIsRecognisedWithoutSizeOrImage_data()
    {
        QTest::addColumn<QByteArray>("png");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("no window") << picture(QSize(10, 10)) << QSizeF(0, 0);
        QTest::newRow("no height") << picture(QSize(10, 10)) << QSizeF(100, 0);
        QTest::newRow("not an image") << QByteArray("GIF89a not a png") << QSizeF(100, 100);
    }
    void nothingIsRecognisedWithoutSizeOrImage()
    {
        QFETCH(QByteArray, png);
        QFETCH(QSizeF, size);
        auto fake = std::make_shared<FakeRecognizer>(
            QList<QVNRecognisedLine>{{QStringLiteral("x"), QRectF(0, 0, 1, 1)}});
        QCOMPARE(finish(screenOCR::recognize(png, size, fake)), QList<QVNScreenItem>{});
        QCOMPARE(fake->calls.load(), 0);
    }

    void aFailedRecognitionIsTriedOnceMore_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<QStringList>("read");
        QTest::addColumn<int>("calls");
        QTest::newRow("no failure") << 0 << QStringList{QStringLiteral("Total")} << 1;
        QTest::newRow("one failure") << 1 << QStringList{QStringLiteral("Total")} << 2;
        // Two failures use up both attempts: there is no third call, and the result is empty
        // rather than an error.
        QTest::newRow("two failures") << 2 << QStringList{} << 2;
    }
    void aFailedRecognitionIsTriedOnceMore()
    {
        QFETCH(int, failures);
        QFETCH(QStringList, read);
        QFETCH(int, calls);
        auto fake = std::make_shared<FakeRecognizer>(
            QList<QVNRecognisedLine>{{QStringLiteral("Total"), QRectF(0, 0, 1, 1)}});
        fake->failures = failures;
        QCOMPARE(textsOf(finish(screenOCR::recognize(picture(QSize(20, 20)), QSizeF(20, 20), fake))), read);
        QCOMPARE(fake->calls.load(), calls);
    }

    void aRecognitionPastItsLimitIsStoppedAndSkipped()
    {
        qvnlog::clear();
        auto slow = std::make_shared<FakeRecognizer>(
            QList<QVNRecognisedLine>{{QStringLiteral("late"), QRectF(0, 0, 1, 1)}}, true);
        // The fake holds until it is stopped, so this ends only through the 200 ms limit. The
        // engine may notice the stop a little later than the caller, hence the polling of its flag
        // below.
        const QList<QVNScreenItem> items = finish(
            screenOCR::recognize(picture(QSize(20, 20)), QSizeF(20, 20), slow, std::chrono::milliseconds(200)));
        QVERIFY(items.isEmpty());
        QTRY_VERIFY(slow->stopped.load()); // the engine was told to stop, and did
        const QStringList lines = qvnlog::lines();
        QCOMPARE(lines.size(), 1);
        QVERIFY2(
            lines.first().endsWith(QStringLiteral(" info Screen text recognition took longer than 0.2 s, skipped")),
            qPrintable(lines.first()));
    }

    void oneRecognitionRunsAtATime()
    {
        // slow ends only through its 300 ms limit, while quick answers at once. Run side by side,
        // quick would come first in ended, so the order shows the waiting.
        auto slow = std::make_shared<FakeRecognizer>(QList<QVNRecognisedLine>{}, true);
        auto quick = std::make_shared<FakeRecognizer>(
            QList<QVNRecognisedLine>{{QStringLiteral("quick"), QRectF(0, 0, 1, 1)}});
        QStringList ended;
        // The coroutines reach their captures through the lambda object, so first and second must
        // outlive both tasks; a lambda called as a temporary would leave them dangling.
        auto first = [&]() -> QCoro::Task<> {
            auto recognition = screenOCR::recognize(picture(QSize(20, 20)), QSizeF(20, 20), slow,
                                                    std::chrono::milliseconds(300));
            co_await std::move(recognition);
            ended.append(QStringLiteral("slow"));
        };
        auto second = [&]() -> QCoro::Task<> {
            auto recognition = screenOCR::recognize(picture(QSize(20, 20)), QSizeF(20, 20), quick);
            const QList<QVNScreenItem> items = co_await std::move(recognition);
            ended.append(textsOf(items));
        };
        auto slowRun = first();
        auto quickRun = second();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, 10000);
        // The quick one waited for the slow one to be stopped.
        QCOMPARE(ended, (QStringList{QStringLiteral("slow"), QStringLiteral("quick")}));
    }

    void tesseractReadsRenderedWords()
    {
        const QByteArray png = Screenshot::encodePNG(renderedWords()).value_or(QByteArray());
        // The limit of 60 s keeps a busy machine from turning a slow reading into an empty one.
        const QList<QVNScreenItem> items = finish(
            screenOCR::recognize(png, QSizeF(720, 160), screenOCR::systemRecognizer(), std::chrono::seconds(60)));
        const QString read = textsOf(items).join(u' ');
        QVERIFY2(read.contains(QStringLiteral("Quarterly"), Qt::CaseInsensitive), qPrintable(read));
        QVERIFY2(read.contains(QStringLiteral("Report"), Qt::CaseInsensitive), qPrintable(read));
        QVERIFY(!items.isEmpty() && items.first().y > 20 && items.first().y < 120);
    }

    // The engine works on the thread that asks it alone: a team of threads that wait for each
    // other on a busy machine turns a fraction of a second into many. Asked from a thread of its
    // own, whose team (if it made one) would stay until that thread ends.
    void tesseractRecognizesOnTheAskingThreadAlone()
    {
        const QImage image = renderedWords();
        std::optional<QList<QVNRecognisedLine>> lines;
        QSet<QString> started;
        std::promise<void> answered;
        const std::future<void> answer = answered.get_future();
        const std::unique_ptr<QThread> asking(QThread::create([&] {
            // Taken on the asking thread, so that thread is already in the set and does not count
            // as started by the engine.
            const QSet<QString> before = threadIds();
            lines = screenOCR::systemRecognizer()->recognize(image, std::stop_token());
            started = threadIds() - before;
            // Comes last, because the main thread reads lines and started once the promise is
            // fulfilled.
            answered.set_value();
        }));
        asking->start();
        // Waited for on the monotonic clock: a timed QThread::wait reads the wall clock, which
        // the runs on other days move. The promise also hands the answer over where
        // ThreadSanitizer sees it; the end of a QThread is ordered inside Qt, where it does not.
        QVERIFY(answer.wait_for(std::chrono::seconds(60)) == std::future_status::ready);
        // A QThread must not be destroyed while it runs, and this one uses locals by reference, so
        // it is joined before they go.
        asking->wait();
        QVERIFY(lines);
        QStringList read;
        for (const QVNRecognisedLine& line : *lines)
            read << line.text;
        QVERIFY2(read.join(u' ').contains(QStringLiteral("Quarterly"), Qt::CaseInsensitive),
                 qPrintable(read.join(u' ')));
        QVERIFY2(started.isEmpty(), qPrintable(QStringList(started.begin(), started.end()).join(u' ')));
    }
};

TAVRIN_TEST(ScreenOCRTest)
#include "ScreenOCRTest.moc"
