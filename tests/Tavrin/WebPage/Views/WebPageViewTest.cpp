#include "Tavrin/WebPage/Views/WebPageView.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Records/DecisionLedgerStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/WebPage/Views/WebPageViews.h"
#include "tests/support/HttpStub.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/FakeDesktopOpener.h"

#include <QClipboard>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QToolButton>
#include <QWebEngineView>
#include <QtTest>

#include <memory>

using namespace tavrin;

namespace {

// Engine loads take their time on a busy machine.
constexpr int webPageWait = 20000;

// Two pages that link to each other, on two host names of this machine, so that the label
// (the host the page was opened with) and the current address tell apart. The first page also
// links to a file, a script and an address of another application.
struct WebPageSite {
    test::HttpStub server;
    WebPageSite()
    {
        const QByteArray html = "text/html; charset=utf-8";
        server.route("/one",
                     {.body = "<html><head><title>One</title></head><body style='font-size:40px'>"
                              "<p><a id='next' href='http://localhost:"
                          + QByteArray::number(server.port())
                          + "/two'>Two</a></p>"
                            "<p><a id='file' href='file:///etc/hostname'>a file</a></p>"
                            "<p><a id='script' href=\"javascript:void(document.title='ran')\">a script</a></p>"
                            "<p><a id='custom' href='tavrin-test:open?x=1'>another application</a></p>"
                            "</body></html>",
                      .headers = {{"Content-Type", html}}});
        server.route("/two",
                     {.body = "<html><head><title>Two</title></head><body><a id='back' href='http://127.0.0.1:"
                          + QByteArray::number(server.port()) + "/one'>One</a></body></html>",
                      .headers = {{"Content-Type", html}}});
    }
    QUrl one() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/one").arg(server.port())); }
    QUrl two() const { return QUrl(QStringLiteral("http://localhost:%1/two").arg(server.port())); }
    qsizetype requestsFor(const QByteArray& path) const
    {
        return std::ranges::count_if(server.requests(), [&](const test::StubRequest& r) { return r.path == path; });
    }
};

// What the page asked and handed to the desktop, with the answers it gets in turn (then no).
struct WebPageDesk {
    QList<QUrl> asked;
    test::FakeDesktopOpener desktop;
    QList<bool> answers;
    WebPageHooks hooks()
    {
        return {.ask = [this](QWidget&, const QUrl& address, const std::function<void()>& handOut) {
            asked << address;
            if (!answers.isEmpty() && answers.takeFirst())
                handOut();
        }};
    }
    // What went to the desktop, as the links it was handed.
    static QStringList linked(const QList<QUrl>& addresses)
    {
        QStringList lines;
        for (const QUrl& address : addresses)
            lines << u"link "_qs + address.toString();
        return lines;
    }
};

std::unique_ptr<WebPageView> webPageShown(const QUrl& address, WebPageDesk& desk)
{
    auto page = std::make_unique<WebPageView>(address, QStringLiteral("Docs"), desk.desktop, desk.hooks());
    page->resize(900, 640);
    page->show();
    return page;
}

// What the page's script answers, once it has answered.
QVariant webPageAnswer(const WebPageView& page, const QString& script)
{
    std::optional<QVariant> answer;
    page.webView()->page()->runJavaScript(script, [&answer](const QVariant& result) { answer = result; });
    [&] { QTRY_VERIFY_WITH_TIMEOUT(answer.has_value(), webPageWait); }();
    return answer.value_or(QVariant());
}

// A click of the mouse, as the user gives it, on the element with this id: the engine counts
// it as the user's doing, which it asks for before it lets a link leave for another application.
// A busy engine can drop a press that reaches it before its input is wired up; the page counts
// the presses it took in, and a press it never saw is given again (one it saw never is).
void webPageClick(const WebPageView& page, const QString& id)
{
    const QVariantList xy = webPageAnswer(page,
                                          QStringLiteral("(function(){var r=document.getElementById('%1')"
                                                         ".getBoundingClientRect();"
                                                         "if(window.presses===undefined){window.presses=0;"
                                                         "document.addEventListener('mousedown',"
                                                         "function(){window.presses++;},true);}"
                                                         "return [Math.round(r.left+r.width/2),"
                                                         "Math.round(r.top+r.height/2),window.presses];})()")
                                              .arg(id))
                                .toList();
    QCOMPARE(xy.size(), 3);
    const QPoint spot(xy.value(0).toInt(), xy.value(1).toInt());
    const int pressesBefore = xy.value(2).toInt();
    QWidget* input = page.webView()->focusProxy();
    QVERIFY(input);
    // A press that took the page elsewhere started a load; its count went with the old document.
    const QSignalSpy loads(page.webView(), &QWebEngineView::loadStarted);
    const auto pageSawIt = [&] {
        return !loads.isEmpty() || webPageAnswer(page, u"window.presses"_qs).toInt() > pressesBefore;
    };
    for (int attempt = 0; attempt < 4; ++attempt) {
        QTest::mouseClick(input, Qt::LeftButton, {}, spot);
        QDeadlineTimer seen(webPageWait / 4);
        while (!seen.hasExpired()) {
            if (pageSawIt())
                return;
            QTest::qWait(50);
        }
    }
    QFAIL("the page never took in the press");
}

} // namespace

class WebPageViewTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Load, follow a link, back, forward, reload; the label keeps the host the page was opened
    // with while copy and open take the address shown now.
    void browsesTwoLinkedPages()
    {
        WebPageSite site;
        WebPageDesk desk;
        const auto page = webPageShown(site.one(), desk);
        QWebEngineView& view = *page->webView();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"One"_qs, webPageWait);
        QCOMPARE(page->hostLabel()->text(), u"127.0.0.1"_qs);
        QCOMPARE(page->hostLabel()->lineLimit(), 1);
        QVERIFY(!page->backButton()->isEnabled());
        QVERIFY(!page->forwardButton()->isEnabled());
        QVERIFY(page->reloadButton()->isEnabled());

        webPageClick(*page, u"next"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"Two"_qs, webPageWait);
        QCOMPARE(view.url(), site.two());
        QCOMPARE(page->hostLabel()->text(), u"127.0.0.1"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(page->backButton()->isEnabled(), webPageWait);
        QVERIFY(!page->forwardButton()->isEnabled());

        QGuiApplication::clipboard()->setText(u"something older"_qs);
        page->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), site.two().toString());
        page->openButton()->click();
        QCOMPARE(desk.desktop.asked(), WebPageDesk::linked({site.two()}));
        QVERIFY(desk.asked.isEmpty()); // a web page goes to the browser without a question

        page->backButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"One"_qs, webPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(page->forwardButton()->isEnabled(), webPageWait);
        QVERIFY(!page->backButton()->isEnabled());
        page->forwardButton()->click();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"Two"_qs, webPageWait);
        QTRY_VERIFY_WITH_TIMEOUT(page->backButton()->isEnabled(), webPageWait);
        QVERIFY(!page->forwardButton()->isEnabled());

        const qsizetype before = site.requestsFor("/two");
        page->reloadButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(site.requestsFor("/two") > before, webPageWait);
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"Two"_qs, webPageWait);
        QCOMPARE(view.url(), site.two());
    }

    // A link to anything but a web page never loads in the view. A link to another
    // application is asked about and handed out only on yes; a file link the engine refuses
    // from a web page by itself; a script link is the page's own script and stays in it.
    void linksElsewhereStayOutOfTheView_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("opened");
        QTest::newRow("another application, yes") << u"custom"_qs << true << true << true;
        QTest::newRow("another application, no") << u"custom"_qs << false << true << false;
        QTest::newRow("file") << u"file"_qs << true << false << false;
        QTest::newRow("script") << u"script"_qs << true << false << false;
    }
    void linksElsewhereStayOutOfTheView()
    {
        QFETCH(QString, link);
        QFETCH(bool, answer);
        QFETCH(bool, asked);
        QFETCH(bool, opened);
        WebPageSite site;
        WebPageDesk desk;
        if (asked) // the question about the link; the one that follows is answered no
            desk.answers = {answer};
        const auto page = webPageShown(site.one(), desk);
        QWebEngineView& view = *page->webView();
        QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"One"_qs, webPageWait);

        webPageClick(*page, link);
        // Then the link that is always asked about: once its question came, an earlier one
        // would have come first.
        webPageClick(*page, u"custom"_qs);
        const QUrl custom(u"tavrin-test:open?x=1"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(desk.asked.size(), asked ? 2 : 1, webPageWait);
        QCOMPARE(desk.asked.last(), custom);
        if (asked)
            QCOMPARE(desk.asked.first(), custom);
        QCOMPARE(desk.desktop.asked(), WebPageDesk::linked(opened ? QList<QUrl>{custom} : QList<QUrl>()));
        QCOMPARE(view.url(), site.one());
        QVERIFY(!page->backButton()->isEnabled());
        if (link == u"script")
            QTRY_COMPARE_WITH_TIMEOUT(view.title(), u"ran"_qs, webPageWait);
        else
            QCOMPARE(view.title(), u"One"_qs);
    }

    // A page opened with an address that is no web page loads nothing; another application's
    // address is asked about once the page shows, and copy and the label use it as it is.
    void openedOnAnotherKindOfAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("asked");
        QTest::newRow("file") << u"file:///etc/hostname"_qs << true;
        QTest::newRow("script") << u"javascript:void(0)"_qs << false;
    }
    void openedOnAnotherKindOfAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, asked);
        WebPageDesk desk;
        desk.answers = {true};
        auto page = std::make_unique<WebPageView>(QUrl(address), QString(), desk.desktop, desk.hooks());
        page->resize(900, 640);
        QVERIFY(desk.asked.isEmpty()); // nothing before the page shows
        page->show();
        if (asked) {
            QTRY_COMPARE_WITH_TIMEOUT(desk.asked, QList<QUrl>{QUrl(address)}, webPageWait);
            QCOMPARE(desk.desktop.asked(), WebPageDesk::linked({QUrl(address)}));
        } else {
            // The page starts from a call queued by its showing.
            QVERIFY(test::handleQueuedCalls(page.get()));
            QVERIFY(desk.asked.isEmpty());
            QVERIFY(desk.desktop.asked().isEmpty());
        }
        QCOMPARE(page->hostLabel()->text(), address);
        // The engine tells of no load it did not start: a while for one to show if it would.
        const auto blank = [&page] {
            return page->webView()->url().isEmpty() || page->webView()->url() == QUrl(u"about:blank"_qs);
        };
        QVERIFY(!QTest::qWaitFor([&blank] { return !blank(); }, 200));
        page->copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), address);
        // Shown again: still asked only once.
        page->hide();
        page->show();
        QVERIFY(test::handleQueuedCalls(page.get()));
        QCOMPARE(desk.asked.size(), asked ? 1 : 0);
    }

    // Before the first load has an address, copy takes the page's own.
    void copyBeforeTheFirstLoad()
    {
        WebPageDesk desk;
        WebPageView page(QUrl(u"https://example.org/start"_qs), QString(), desk.desktop, desk.hooks());
        page.copyButton()->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), u"https://example.org/start"_qs);
    }

    // A long host is cut to one line; the buttons keep their places at the page's narrowest.
    void longHostKeepsTheButtons()
    {
        WebPageDesk desk;
        const QString host = u"a-very-long-name-for-a-documentation-site.of-a-project.that-has-many-parts.invalid"_qs;
        WebPageView page(QUrl(u"https://"_qs + host + u"/"_qs), QString(), desk.desktop, desk.hooks());
        page.resize(page.minimumSize());
        QCOMPARE(page.minimumSize(), QSize(640, 480));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        const KitLabel& label = *page.hostLabel();
        QCOMPARE(label.text(), host);
        QVERIFY(label.heightForWidth(label.width()) < 2 * label.fontMetrics().lineSpacing());
        const QToolButton& open = *page.openButton();
        QVERIFY(open.geometry().right() < page.width());
        QVERIFY(open.width() >= open.sizeHint().width());
        QVERIFY(label.geometry().right() < page.copyButton()->geometry().left());
    }

    // The web tool page as the window hosts it: from its slice's address and heading, which
    // the window's port shows and reads; an empty page while there is no address.
    void toolPageFromItsSlice()
    {
        DecisionLedgerStore ledger(test::homeDir() + u"/ledger.json"_qs);
        WibbeltStore store(ledger);
        MainRegistry registry(store);
        registerWebPageViews(registry);
        const std::unique_ptr<QWidget> empty(registry.pages().make(RouteKind::Tool, u"web"_qs));
        QVERIFY(empty);
        QVERIFY(!qobject_cast<WebPageView*>(empty.get()));
        QVERIFY(empty->children().isEmpty());

        QVERIFY(!registry.ports().webPage().address());

        registry.ports().webPage().show(QUrl(u"https://example.org/a"_qs), u"Example"_qs);
        QCOMPARE(store.state().mainSelection, std::optional(u"tool:web"_qs));
        QCOMPARE(registry.ports().webPage().address(), std::optional(QUrl(u"https://example.org/a"_qs)));
        const std::unique_ptr<QWidget> made(registry.pages().make(RouteKind::Tool, u"web"_qs));
        auto* page = qobject_cast<WebPageView*>(made.get());
        QVERIFY(page);
        QCOMPARE(page->address(), QUrl(u"https://example.org/a"_qs));
        QCOMPARE(page->pageTitle(), u"Example"_qs);

        // Without a heading the address is its own; a watch hears each change, once.
        QObject receiver;
        int heard = 0;
        registry.ports().webPage().watch(&receiver, [&heard] { ++heard; });
        registry.ports().webPage().show(QUrl(u"https://example.org/b"_qs), QString());
        QCOMPARE(registry.ports().webPage().title(), u"https://example.org/b"_qs);
        QCOMPARE(heard, 1);
        registry.ports().webPage().show(QUrl(u"https://example.org/b"_qs), QString());
        QCOMPARE(heard, 1);
    }
};

TAVRIN_TEST(WebPageViewTest)
#include "WebPageViewTest.moc"
