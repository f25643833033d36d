// The kit's transport against a service on 127.0.0.1 that answers without end, too slowly or
// too much, and what of a refusal's body the kit keeps and shows.

#include "QuillonKit/Outbox/SendVerdict.h"
#include "QuillonKit/QuillonKitError.h"
#include "QuillonKit/Voice/VoiceRecorderTexts.h"
#include "QuillonKit/Wire/TransportFailure.h"
#include "QuillonKit/Wire/URLSessionTransport.h"
#include "tests/QuillonKit/HttpFailure.h"
#include "tests/QuillonKit/KitAwait.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::quillon;
using namespace std::chrono_literals;

namespace {

// A token the kit sent as its bearer, and one of a known shape.
const QString bearer = u"kit-session-4f1b9c2d7e"_qs;
const QString githubToken = u"ghp_"_qs + QString(36, u'A');

} // namespace

class KitTransportTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The rows refused at the cap have a deadline far past the time the cap takes, so that a
    // busy machine still meets the cap first; the late rows end at 1.5 s.
    void hostileAnswersFailTheExchange_data()
    {
        QTest::addColumn<test::StubReply>("reply");
        QTest::addColumn<int>("deadline");
        QTest::addColumn<QString>("failure");
        using Flow = test::StubReply::Flow;
        const QString tooLarge = u"The answer is larger than 8 MiB and was not read."_qs;
        const QString late = u"No whole answer came within 1.5 s."_qs;
        QTest::newRow("an endless body") << test::flowing(200, Flow::endless) << 120000 << tooLarge;
        QTest::newRow("a 503 with 20 MB")
            << test::StubReply{503, QByteArray(20'000'000, 'e'), {}, 0} << 120000 << tooLarge;
        QTest::newRow("3 GB announced") << test::flowing(200, Flow::trickle, "{}", qint64(3) << 30, 60000) << 1500
                                        << tooLarge;
        test::StubReply cut{200, R"({"config":{"flag")", {}, 0};
        cut.announcedLength = 1000;
        QTest::newRow("a body cut off after the status line")
            << cut << 1500 << u"The connection ended before the whole answer came."_qs;
        QTest::newRow("a byte every 200 ms")
            << test::flowing(200, Flow::trickle, QByteArray(40, ' '), -1, 200) << 1500 << late;
    }
    void hostileAnswersFailTheExchange()
    {
        QFETCH(test::StubReply, reply);
        QFETCH(int, deadline);
        QFETCH(QString, failure);
        test::HttpStub service;
        service.route("/v1/config", reply);
        KitRequest request;
        request.url = QUrl(u"http://127.0.0.1:"_qs + QString::number(service.port()) + u"/v1/config"_qs);
        request.timeout = std::chrono::milliseconds(deadline);
        URLSessionTransport transport;
        QElapsedTimer clock;
        clock.start();
        QString thrown;
        try {
            kittest::finish(transport.send(request), std::chrono::milliseconds(deadline) + 20s);
        } catch (const TransportFailure& error) {
            thrown = QString::fromUtf8(error.what());
        }
        QCOMPARE(thrown, failure);
        // Within its deadline and a little more: the late rows end at it, the others before.
        QVERIFY(clock.elapsed() < deadline + 4500);
    }

    // A queued row keeps a short, masked excerpt of a refusal, never its whole body.
    void aQueuedRefusalKeepsAShortMaskedExcerpt()
    {
        const QString body = u"{\"error\":\"busy\",\"detail\":\"retry with "_qs + githubToken + u"\"} "_qs
            + QString(20'000, u'x');
        const SendVerdict verdict = SendVerdict::of(std::make_exception_ptr(test::HttpFailure(503, body)));
        QCOMPARE(verdict.kind, SendVerdict::Kind::waitAndRetry);
        QVERIFY2(!verdict.errorText.contains(githubToken), qPrintable(verdict.errorText));
        QVERIFY(
            verdict.errorText.startsWith(u"httpStatus(503, {\"error\":\"busy\",\"detail\":\"retry with ghp_***\"}"_qs));
        QVERIFY(verdict.errorText.size() < 400);
        // The service's own words, as the report window shows them, are masked too.
        const SendVerdict refused = SendVerdict::of(std::make_exception_ptr(
            test::HttpFailure(422, u"{\"message\":\"key "_qs + githubToken + u" is revoked\"}"_qs)));
        QCOMPARE(refused.reason, u"key ghp_*** is revoked"_qs);
        // A short refusal in plain text is the service's words as well.
        const SendVerdict plain = SendVerdict::of(
            std::make_exception_ptr(test::HttpFailure(403, u"token "_qs + githubToken + u" is revoked"_qs)));
        QCOMPARE(plain.reason, u"token ghp_*** is revoked"_qs);
    }

    // The voice recorder's failure text shows the start of the refusal, masked.
    void theVoiceRecordersFailureTextMasksTheBody()
    {
        const auto refusal = std::make_exception_ptr(
            QuillonKitError::httpStatus(401, u"token rejected: "_qs + githubToken + u"\n"_qs + QString(500, u'y')));
        const QString text = voiceRecorderTexts::extractionFailed(refusal);
        QVERIFY2(!text.contains(githubToken), qPrintable(text));
        QVERIFY2(text.contains(u"401 token rejected: ghp_***"_qs), qPrintable(text));
        QVERIFY(text.size() < 200);
    }
};

TAVRIN_TEST(KitTransportTest)
#include "KitTransportTest.moc"
