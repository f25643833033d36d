#include "QuillonKit/Overlay/QVNCaptureState.h"
#include "QuillonKit/QVNLog.h"
#include "QuillonKit/Views/Live/QVNLiveSnapshot.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/QuillonKit/LiveItemTexts.h"
#include "tests/QuillonKit/Views/LiveTestWindow.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <atomic>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

namespace {

const QDateTime snapshotNow(QDate(2025, 3, 4), QTime(9, 15, 27), Qt::UTC);

// Sees the window's drawn total, which no accessible element carries.
class DrawnTextRecognizer final : public QVNTextRecognizer {
public:
    std::optional<QList<QVNRecognisedLine>> recognize(const QImage&, const std::stop_token&) override
    {
        ++calls;
        return QList<QVNRecognisedLine>{{QStringLiteral("Drawn total 42"), QRectF(0.5, 0.9, 0.2, 0.02)},
                                        {QStringLiteral("Save"), QRectF(0, 0, 0.1, 0.1)}};
    }
    std::atomic<int> calls = 0;
};

struct Shots {
    int taken = 0;
    bool chromeHiddenWhileTaken = false;
};

} // namespace

class LiveSnapshotTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_window = std::make_unique<LiveTestWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_recognizer = std::make_shared<DrawnTextRecognizer>();
        m_shots = std::make_shared<Shots>();
        m_capture = std::make_unique<QVNCaptureState>();
        qvnlog::clear();
    }
    void cleanup()
    {
        m_window.reset();
        m_capture.reset();
    }

    void aSnapshotReadsTheWindowAndItsDrawnText()
    {
        qvnlog::append(QStringLiteral("info"), QStringLiteral("link up"));
        LiveContext context;
        context.currentScreen = QStringLiteral("Heute");
        const QJsonObject snapshot = take(context, false, host());
        const QStringList texts = saidTexts(snapshot.value(u"texts").toArray());
        QVERIFY2(texts.contains(QStringLiteral("button:Move to Trash@10,10")), qPrintable(texts.join(u'\n')));
        QVERIFY(texts.contains(QStringLiteral("text:Row 1@15,125")));
        QVERIFY(texts.contains(QStringLiteral("text:Drawn total 42@320,630")));
        QVERIFY(!texts.join(u'\n').contains(QStringLiteral("Report a bug"))); // the kit's own
        QCOMPARE(texts.count(QStringLiteral("button:Save@160,10")), 1); // recognised again: not added
        QCOMPARE(m_recognizer->calls.load(), 1); // the screenshot fed recognition ...
        QVERIFY(!snapshot.contains(u"screenshot")); // ... without travelling
        QCOMPARE(snapshot.value(u"captured_at").toString(), QStringLiteral("2025-03-04T09:15:27Z"));
        QCOMPARE(snapshot.value(u"screen").toString(), QStringLiteral("Heute"));
        QCOMPARE(snapshot.value(u"app_state"), QJsonValue(QJsonObject{{"tab", "Heute"}}));
        QCOMPARE(snapshot.value(u"logs").toArray().size(), 1);
        QVERIFY(!snapshot.contains(u"note"));
    }

    void theScreenshotIsTakenWithTheKitsViewsHidden()
    {
        const QJsonObject snapshot = take(LiveContext(), true, host());
        QCOMPARE(m_shots->taken, 1);
        QVERIFY(m_shots->chromeHiddenWhileTaken);
        QVERIFY(!m_capture->hidesChrome());
        const QByteArray png = QByteArray::fromBase64(snapshot.value(u"screenshot").toString().toLatin1());
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), m_window->size());
    }

    void chromeHiddenByAnotherCaptureStaysHidden()
    {
        m_capture->setHidesChrome(true);
        take(LiveContext(), true, host());
        QVERIFY(m_shots->chromeHiddenWhileTaken);
        QVERIFY(m_capture->hidesChrome());
    }

    void aHiddenAppGivesOnlyWhatTheWalkFinds()
    {
        QVNLiveHost hidden = host();
        hidden.appHidden = [] { return true; };
        const QJsonObject snapshot = take(LiveContext(), true, hidden);
        QCOMPARE(m_shots->taken, 0);
        QCOMPARE(m_recognizer->calls.load(), 0);
        QVERIFY(!snapshot.contains(u"screenshot"));
        QVERIFY(saidTexts(snapshot.value(u"texts").toArray()).contains(QStringLiteral("button:Save@160,10")));
    }

    void withoutAWindowTheSnapshotSaysWhy()
    {
        QVNLiveHost none = host();
        none.window = [] { return static_cast<QWidget*>(nullptr); };
        const QJsonObject snapshot = take(LiveContext(), true, none);
        QCOMPARE(m_shots->taken, 0);
        QCOMPARE(snapshot.value(u"texts").toArray(), QJsonArray());
        QCOMPARE(snapshot.value(u"note").toString(), QVNLiveSnapshotDocument::noWindowNote);
    }

private:
    QJsonObject take(LiveContext context, bool includeScreenshot, QVNLiveHost on)
    {
        const LiveStateProvider state = [] { return QJsonValue(QJsonObject{{"tab", "Heute"}}); };
        return finish(QVNLiveSnapshot::take(std::move(context), QVNLiveApp{QStringLiteral("Tavrin")}, state,
                                            includeScreenshot, std::move(on)));
    }

    QVNLiveHost host()
    {
        QVNLiveHost on = QVNLiveHost::of(m_window.get());
        on.recognizer = m_recognizer;
        on.clock = [] { return snapshotNow; };
        on.capture = m_capture.get();
        const QVNLiveHost plain = on;
        on.screenshot = [shots = m_shots, plain]() -> QCoro::Task<std::optional<QByteArray>> {
            ++shots->taken;
            shots->chromeHiddenWhileTaken = plain.capture->hidesChrome();
            auto shot = plain.screenshot();
            co_return co_await std::move(shot);
        };
        return on;
    }

    std::unique_ptr<LiveTestWindow> m_window;
    std::shared_ptr<DrawnTextRecognizer> m_recognizer;
    std::shared_ptr<Shots> m_shots;
    std::unique_ptr<QVNCaptureState> m_capture;
};

TAVRIN_TEST(LiveSnapshotTest)
#include "LiveSnapshotTest.moc"
