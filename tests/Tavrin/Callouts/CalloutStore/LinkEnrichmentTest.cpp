/*
 * Captures text from the clipboard with a scripted AI and a local HTTP server, then checks what
 * the AI was asked, what was stored and what link text was kept. Each test puts a new FindStore
 * under the fixture's root, installs it with a fixed clock and sets the AI provider before it
 * awaits captureFromClipboard. The outcome is read from the provider's recorded calls, the
 * server's recorded requests and the first find in the database, whose id is the key for
 * LinkText::load.
 */
#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/LinkText.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "portfolio-library/Callouts/FindStore.h"
#include "tests/support/FakeAIProvider.h"
#include "tests/support/HttpStub.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using test::FakeAIProvider;
using test::StoreFixture;

class LinkEnrichmentTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aLinkIsReadBeforeTheAIIsAskedAndItsTextKept_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("pageText");
        QTest::newRow("page") << QByteArray("/article") << u"Title: Faster builds\n\nCache the compiler output."_qs;
        // No route is registered for /gone. The empty pageText makes the test expect one AI call
        // without page content and no kept link text.
        QTest::newRow("missing page") << QByteArray("/gone") << QString();
    }
    void aLinkIsReadBeforeTheAIIsAskedAndItsTextKept()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, pageText);
        test::HttpStub pages;
        pages.route("/article",
                    test::StubReply{200,
                                    "<html><head><title>Faster builds</title></head><body><p>Cache the "
                                    "compiler output.</p></body></html>",
                                    {{"Content-Type", "text/html"}},
                                    0});
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        fixture.store().attachOnce<CalloutStore>();
        auto ai = std::make_shared<FakeAIProvider>();
        // The points carry a padded entry and the word "null" on purpose: " Caching helps " must
        // be kept as "Caching helps", and "null" must be dropped.
        ai->answerText(
            FakeAIProvider::Operation::Complete,
            u"{\"title\": \"Build cache\", \"type\": \"link\", \"points\": [\" Caching helps \", \"null\"]}"_qs);
        fixture.store().setAIProvider(ai);
        const QString link = u"http://127.0.0.1:%1"_qs.arg(pages.port()) + QString::fromLatin1(path);
        // The server listens on loopback, which the link reader refuses unless the endpoint is
        // listed. Without this step before the capture, the "page" row would get no text.
        fixture.store().attachOnce<CalloutStore>().capture().links().alsoReach(
            {{QHostAddress(QHostAddress::LocalHost), pages.port()}});

        fixture.await(fixture.store().attachOnce<CalloutStore>().capture().captureFromClipboard(link));

        const std::vector<FakeAIProvider::Call> calls = ai->calls();
        QCOMPARE(calls.size(), size_t(1));
        QCOMPARE(calls.front().input.contains(u"Content of the linked page"_qs), !pageText.isEmpty());
        if (!pageText.isEmpty())
            QVERIFY(calls.front().input.contains(pageText));
        const Find stored = database->all().front();
        QCOMPARE(stored.title, std::optional(u"Build cache"_qs));
        // A page that said nothing leaves no link text.
        const std::optional<LinkText> kept = LinkText::load(stored.id);
        QCOMPARE(kept.has_value(), !pageText.isEmpty());
        // QCOMPARE leaves the function on a mismatch, so an empty value here belongs to the
        // missing page, and the dereferences below are reached only with a value.
        if (!kept)
            return;
        QCOMPARE(kept->url, link);
        QCOMPARE(kept->text, pageText);
        QCOMPARE(kept->points, QStringList{u"Caching helps"_qs});
    }

    void aTextCalloutFetchesNothing()
    {
        test::HttpStub pages;
        StoreFixture fixture;
        auto database = std::make_shared<FindStore>(QDir(fixture.root()).filePath(QStringLiteral("finds.db")));
        fixture.store().attachOnce<CalloutStore>().installCallouts(
            database, [] { return QDateTime(QDate(2026, 3, 10), QTime(12, 0)); });
        fixture.store().attachOnce<CalloutStore>();
        auto ai = std::make_shared<FakeAIProvider>();
        ai->answerText(FakeAIProvider::Operation::Complete, u"{\"title\": \"Plain\"}"_qs);
        fixture.store().setAIProvider(ai);
        fixture.await(
            fixture.store().attachOnce<CalloutStore>().capture().captureFromClipboard(u"remember the milk"_qs));
        QVERIFY(pages.requests().isEmpty());
        // The AI did answer with a title, so the find exists; a link text must still not be
        // created under its id.
        QVERIFY(!LinkText::load(database->all().front().id));
    }
};

TAVRIN_TEST(LinkEnrichmentTest)
#include "LinkEnrichmentTest.moc"
