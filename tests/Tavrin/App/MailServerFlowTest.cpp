#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/OwnSecretService.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/XvfbDisplay.h"

#include "Tavrin/Config/WibbeltConfig.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "common/Locations.h"

#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace tavrin;
using test::BridgeFlowFixture;
using test::RunningApp;

namespace {

const QString konto = u"a1b2"_qs;
const QByteArray secret = "ghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d";
const QString unreachable = u"Could not reach Google. Check your connection and try again."_qs;

// A conversation of two mails an hour old, the second unread, in the test server's Inbox.
mail::FakeGmailState serverState()
{
    mail::FakeGmailState state;
    const QDateTime sent = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const qint64 uid : {51, 52}) {
        mail::FakeGmailMail mail = mail::FakeGmailMail::make(uid, "Carla <carla@example.net>", "Dinner on Friday?",
                                                             u"9100"_qs, {u"\\Inbox"_qs}, uid == 51);
        mail.raw.replace("Tue, 5 Mar 2024 09:03:00 +0100", sent.addSecs(uid - 52).toString(Qt::RFC2822Date).toUtf8());
        mail.raw.replace(QByteArray("Hello"), QByteArray(QByteArray("Text of mail ") + QByteArray::number(uid)));
        mail.internalDate = sent.addSecs(uid - 52);
        state.mails.push_back(mail);
    }
    return state;
}

// A line of the list.
test::NodeMatch listLine(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.kind == u"item"_qs && node.label == text; };
}

// A link line is a button as wide as its text at the line's start: the node narrowed to it.
UITopologyNode linkOf(UITopologyNode line)
{
    line.metadata.insert(u"w"_qs, u"60"_qs);
    return line;
}

QPoint centre(const UITopologyNode& node)
{
    return {node.metadata.value(u"x"_qs).toInt() + node.metadata.value(u"w"_qs).toInt() / 2,
            node.metadata.value(u"y"_qs).toInt() + node.metadata.value(u"h"_qs).toInt() / 2};
}

test::NodeMatch saying(const QString& text)
{
    return [text](const UITopologyNode& node) { return node.label.value_or(QString()).contains(text); };
}

} // namespace

// The test program reads a test server on this computer, with the account's password in its
// own Secret Service: while the server is not there, the list and a conversation say so plainly
// and offer to read again; once it answers, reading again clears the failure.
class MailServerFlowTest : public QObject {
    Q_OBJECT
    std::unique_ptr<BridgeFlowFixture> m_flow;
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<test::OwnSecretService> m_secrets;

    // The test program on a home of its own whose Secret Service holds the account's password,
    // reading the test server on `port`; false with the reason logged when it did not start.
    bool startAgainst(quint16 port, const mail::FakeGmailState& state)
    {
        m_home = std::make_unique<QTemporaryDir>();
        m_secrets = std::make_unique<test::OwnSecretService>(m_home->path());
        if (!m_secrets->error().isEmpty()) {
            qWarning().noquote() << m_secrets->error();
            return false;
        }
        const QString bundle = locations::releaseBundleIdentifier() + u".rovivotest"_qs;
        if (!m_secrets->store(MailKeychain::service(bundle), konto, state.password.toUtf8()))
            return false;
        RunningApp::Options options;
        options.program = u"Tavrin-rovivotest"_qs;
        options.home = m_home->path();
        options.environment = {{u"TAVRIN_TEST_IMAP"_qs, QString::number(port)},
                               {u"TAVRIN_TEST_IMAP_CA"_qs, test::sourceDir() + u"/tests/fixtures/imap/ca.pem"_qs},
                               {u"DBUS_SESSION_BUS_ADDRESS"_qs, QString::fromUtf8(m_secrets->busAddress())}};
        options.configure = [address = state.user](WibbeltConfig& config) {
            MailSettings::Account account;
            account.konto = konto;
            account.address = address;
            account.actionsAllowed = true;
            account.aiAllowed = true;
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = {account};
        };
        if (m_flow->start(options))
            return true;
        qWarning().noquote() << m_flow->error();
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay, QSize(1440, 900));
        QVERIFY(m_flow->ready());
    }
    void cleanup()
    {
        m_flow->reset();
        m_secrets.reset();
        m_home.reset();
    }

    void aReadThatFailedIsMadeAgainOnceTheServerAnswers()
    {
        std::optional<test::RefusedPort> down(std::in_place);
        const quint16 port = down->port();
        QVERIFY(port != 0);
        const mail::FakeGmailState state = serverState();
        QVERIFY(startAgainst(port, state));
        RunningApp& app = m_flow->app();

        // The list: the account's failure in plain words, and Try Again.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}}).success);
        QVERIFY(app.waitForNode(saying(unreachable)));
        QVERIFY(app.waitForNode(listLine(u"Try Again"_qs)));
        const QString listDown = m_flow->picturesAtBothSizes(u"MailListServerDown"_qs);
        QVERIFY2(listDown.isEmpty(), qPrintable(listDown));

        // A conversation opened meanwhile: the same words, never the socket's, and its buttons off.
        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:read:"_qs + konto + u":52"_qs}})
                .success);
        // (the list beside it keeps its own line of the failure)
        QVERIFY(app.waitForNode([](const UITopologyNode& node) {
            return node.kind != u"item"_qs && node.label.value_or(QString()).contains(unreachable);
        }));
        QVERIFY(!app.waitForNode(saying(u"refused"_qs), 500));
        for (const QString& name : {u"Done"_qs, u"Delete"_qs, u"Reply"_qs}) {
            const std::optional<UITopologyNode> button = app.waitForNode(test::labelled(u"button"_qs, name));
            QVERIFY2(button && !button->enabled, qPrintable(name));
        }
        const QString pageDown = m_flow->picturesAtBothSizes(u"MailConversationServerDown"_qs);
        QVERIFY2(pageDown.isEmpty(), qPrintable(pageDown));

        // The server comes: the page's Try Again reads the conversation.
        down.reset();
        std::optional<mail::FakeGmailServer> server(std::in_place, state, port);
        const std::optional<UITopologyNode> again = app.waitForNode(test::labelled(u"button"_qs, u"Try Again"_qs));
        QVERIFY(again && app.click(*again));
        QVERIFY(app.waitForNode(saying(u"Text of mail 52"_qs)));
        const std::optional<UITopologyNode> done = app.waitForNode(test::labelled(u"button"_qs, u"Done"_qs));
        QVERIFY(done && done->enabled);

        // The list's Try Again reads the headers, and the failure leaves the list.
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}}).success);
        const std::optional<UITopologyNode> listAgain = app.waitForNode(listLine(u"Try Again"_qs));
        QVERIFY(listAgain && app.click(linkOf(*listAgain)));
        // The two mails of Carla, a sender the rules put in Can Go.
        QVERIFY(app.waitForNode(listLine(u"▸ Can Go · 2"_qs)));
        QTRY_VERIFY_WITH_TIMEOUT(!app.waitForNode(saying(unreachable), 200), 20000);
        QVERIFY(!app.waitForNode(listLine(u"Try Again"_qs), 200));
        QVERIFY(server->state().logins > 0);
        const QString listUp = m_flow->picturesAtBothSizes(u"MailListServerBack"_qs);
        QVERIFY2(listUp.isEmpty(), qPrintable(listUp));

        // F5 over the list reads again too: with the server gone, the failure is back.
        const std::optional<UITopologyNode> row = app.waitForNode(listLine(u"▸ Can Go · 2"_qs));
        QVERIFY(row);
        server.reset();
        QVERIFY(test::XvfbDisplay::xdotool(
            {u"mousemove"_qs, QString::number(centre(*row).x()), QString::number(centre(*row).y())}));
        QVERIFY(test::XvfbDisplay::xdotool({u"key"_qs, u"F5"_qs}));
        QVERIFY(app.waitForNode(saying(unreachable)));
    }

    // A mail that holds a GitHub token shows it masked, counts as login data and never reaches
    // the reply draft's text.
    void aMailHoldingATokenShowsItMaskedAndKeepsItFromTheAI()
    {
        mail::FakeGmailState state;
        mail::FakeGmailMail notice = mail::FakeGmailMail::make(
            71, "GitHub <noreply@github.com>", "[GitHub] A new personal access token was added", u"9300"_qs);
        const QDateTime sent = QDateTime::currentDateTimeUtc().addSecs(-600);
        notice.raw.replace("Tue, 5 Mar 2024 09:03:00 +0100", sent.toString(Qt::RFC2822Date).toUtf8());
        notice.raw.replace(QByteArray("Hello"),
                           QByteArray("A personal access token was added to your account: " + secret + "\r\nThanks"));
        notice.internalDate = sent;
        state.mails = {notice};
        mail::FakeGmailServer server(state);
        QVERIFY(startAgainst(server.port(), state));
        RunningApp& app = m_flow->app();

        QVERIFY(
            app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:read:"_qs + konto + u":71"_qs}})
                .success);
        QVERIFY(app.waitForNode(saying(u"A personal access token was added to your account: ghp_***"_qs)));
        QVERIFY(app.waitForNode(saying(u"This mail looks like it holds login data. It stays away from the AI."_qs)));
        QVERIFY(!test::shows(app, saying(QString::fromLatin1(secret))));
        QVERIFY2(!m_flow->screenshotOf(u"MailTokenMasked"_qs, saying(u"ghp_***"_qs)).isNull(),
                 qPrintable(m_flow->error()));

        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"mail"_qs}, {u"select"_qs, u"mail:ai:"_qs + konto + u":71"_qs}})
                    .success);
        QVERIFY(app.waitForNode(test::named(u"title"_qs, u"Draft a Reply"_qs)));
        QVERIFY(!app.waitForNode(saying(u"ghp_u8jz"_qs), 1000));
        QVERIFY2(!m_flow->screenshotOf(u"MailTokenDraft"_qs, test::named(u"title"_qs, u"Draft a Reply"_qs)).isNull(),
                 qPrintable(m_flow->error()));
        QVERIFY(server.state().logins > 0);
    }
};

TAVRIN_TEST(MailServerFlowTest)
#include "MailServerFlowTest.moc"
