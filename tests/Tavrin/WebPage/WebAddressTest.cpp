/*
 * Runs tables of addresses through webAddress::route, label and current, and a single address
 * through outsideQuestion, comparing what comes back with the expected value. Qt Test calls the
 * _data slot first, then the slot of the same name once for each row, so QFETCH must use the
 * column names and types declared there. The cases share no state, and a row can be added or moved
 * freely.
 */
#include "Tavrin/WebPage/WebAddress.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// Lets a test table's column hold the enum and QFETCH read it back. It stands at global scope,
// hence the qualified name.
Q_DECLARE_METATYPE(tavrin::WebAddressRoute)

// How the in-app web page reads an address: where it goes, what the toolbar shows and copies.
class WebAddressTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void route_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<WebAddressRoute>("route");
        QTest::newRow("https") << u"https://example.org/a?b=1#c"_qs << WebAddressRoute::InView;
        QTest::newRow("http with port") << u"http://127.0.0.1:8080/"_qs << WebAddressRoute::InView;
        QTest::newRow("scheme in capitals") << u"HTTPS://example.org/"_qs << WebAddressRoute::InView;
        // A web scheme is not enough to be shown in the view: the host here is empty and the path
        // is "/path".
        QTest::newRow("web scheme without host") << u"https:///path"_qs << WebAddressRoute::Never;
        QTest::newRow("file") << u"file:///etc/hosts"_qs << WebAddressRoute::AskFirst;
        QTest::newRow("mail") << u"mailto:me@example.org"_qs << WebAddressRoute::AskFirst;
        QTest::newRow("custom scheme") << u"zoommtg://join?id=1"_qs << WebAddressRoute::AskFirst;
        QTest::newRow("ftp") << u"ftp://example.org/file"_qs << WebAddressRoute::AskFirst;
        QTest::newRow("script") << u"javascript:alert(1)"_qs << WebAddressRoute::Never;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_qs << WebAddressRoute::Never;
        // The scheme is "blob"; the https address after it is only its path and must not make it
        // InView.
        QTest::newRow("blob") << u"blob:https://example.org/1"_qs << WebAddressRoute::Never;
        QTest::newRow("about") << u"about:blank"_qs << WebAddressRoute::Never;
        // QUrl reads this as a relative path, "example.org/a", with neither scheme nor host.
        QTest::newRow("no scheme") << u"example.org/a"_qs << WebAddressRoute::Never;
        QTest::newRow("empty") << QString() << WebAddressRoute::Never;
    }
    void route()
    {
        QFETCH(QString, address);
        QFETCH(WebAddressRoute, route);
        QCOMPARE(webAddress::route(QUrl(address)), route);
    }

    void label_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("label");
        QTest::newRow("host only") << u"https://docs.example.org/guide/start?x=1"_qs << u"docs.example.org"_qs;
        QTest::newRow("port and user left out") << u"http://me@127.0.0.1:8080/a"_qs << u"127.0.0.1"_qs;
        QTest::newRow("file: the whole address")
            << u"file:///home/me/notes.html"_qs << u"file:///home/me/notes.html"_qs;
        // With no host to show, the label falls back to the whole address instead of being empty.
        QTest::newRow("custom scheme without host") << u"tavrin-test:open?x=1"_qs << u"tavrin-test:open?x=1"_qs;
    }
    void label()
    {
        QFETCH(QString, address);
        QFETCH(QString, label);
        QCOMPARE(webAddress::label(QUrl(address)), label);
    }

    void current_data()
    {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("current");
        QTest::newRow("after a link") << u"https://b.example/2"_qs << u"https://a.example/1"_qs
                                      << u"https://b.example/2"_qs;
        QTest::newRow("nothing shown yet") << QString() << u"https://a.example/1"_qs << u"https://a.example/1"_qs;
        // about:blank is not an empty URL, so it needs a row apart from the one above.
        QTest::newRow("engine's blank start")
            << u"about:blank"_qs << u"https://a.example/1"_qs << u"https://a.example/1"_qs;
    }
    void current()
    {
        QFETCH(QString, shown);
        QFETCH(QString, opened);
        QFETCH(QString, current);
        QCOMPARE(webAddress::current(QUrl(shown), QUrl(opened)), QUrl(current));
    }

    void questionNamesTheAddress()
    {
        const QString question = webAddress::outsideQuestion(QUrl(u"file:///etc/hosts"_qs));
        // Only the address in its curly quotes is checked, so the words around it may change.
        QVERIFY2(question.contains(u"“file:///etc/hosts”"_qs), qPrintable(question));
    }
};

TAVRIN_TEST(WebAddressTest)
#include "WebAddressTest.moc"
