#include "MailKit/ImapError.h"
#include "MailKit/ImapNetworkTransport.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailFoldView.h"
#include "Tavrin/Mail/Views/MailList.h"
#include "Tavrin/Mail/Views/MailPage.h"
#include "Tavrin/Mail/Views/MailRows.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/Views/DetailColumn.h"
#include "Tavrin/MainWindow/Views/ListColumn.h"
#include "Tavrin/MainWindow/Views/MainWindow.h"
#include "Tavrin/MainWindow/Views/MainWindowView.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/Tavrin/Mail/MailBlockEdit.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/GitRepo.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/RefusedPort.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <atomic>

using namespace tavrin;
using test::ShellFixture;

namespace {

const QString pageKonto = u"a1b2"_qs;
// One conversation of four mails, oldest first; the second is unread. A mail of another
// conversation stands beside them.
const QList<qint64> conversationUids = {51, 52, 53, 54};

QString dateHeader(int hour)
{
    return u"Mon, 9 Nov 2026 %1:00:00 +0000"_qs.arg(hour, 2, 10, QLatin1Char('0'));
}

mail::FakeGmailMail threadMail(qint64 uid, const QString& threadId, int hour, bool seen)
{
    mail::FakeGmailMail mail = mail::FakeGmailMail::make(uid, "Carla <carla@example.net>", "Dinner on Friday?",
                                                         threadId, {u"\\Inbox"_qs}, seen);
    mail.raw.replace("Tue, 5 Mar 2024 09:03:00 +0100", dateHeader(hour).toUtf8());
    const QByteArray text = "Text of mail " + QByteArray::number(uid);
    mail.raw.replace(QByteArray("Hello"), text);
    mail.internalDate = QDateTime(QDate(2026, 11, 9), QTime(hour, 0), Qt::UTC);
    return mail;
}

QList<MailFoldView*> foldsOf(QWidget& page)
{
    QList<MailFoldView*> folds;
    for (MailFoldView* fold : page.findChildren<MailFoldView*>())
        if (fold->isVisibleTo(&page))
            folds << fold;
    return folds;
}

QList<qint64> foldUids(const QList<MailFoldView*>& folds)
{
    QList<qint64> uids;
    for (const MailFoldView* fold : folds)
        uids << fold->uid();
    return uids;
}

QPushButton* onlyButton(QWidget& page, const QString& kind, qint64 uid)
{
    return page.findChild<QPushButton*>(u"mailOnly"_qs + kind + u'.' + QString::number(uid));
}

} // namespace

// A conversation's page with one fold per mail against the fake Gmail server: which folds open,
// each mail's own date, and "Only this mail:" changing that one mail at Gmail and nothing else.
class MailConversationPageTest final : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<mail::FakeGmailServer> m_server;
    // While set, every connection goes to a port where nothing listens.
    // Read by the reads on the pool.
    std::atomic<bool> m_down = false;
    const test::RefusedPort m_refused;

    MailPage* open(qint64 uid)
    {
        MainWindow::show(MainList::Mail, u"mail:read:"_qs + pageKonto + u':' + QString::number(uid));
        MailPage* page = nullptr;
        [&] { QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page()))); }();
        if (page)
            [&] { QTRY_COMPARE(foldsOf(*page).size(), conversationUids.size()); }();
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>(ShellFixture::Features::None);
        mail::FakeGmailState state;
        state.mails = {threadMail(51, u"9100"_qs, 8, true), threadMail(52, u"9100"_qs, 9, false),
                       threadMail(53, u"9100"_qs, 10, true), threadMail(54, u"9100"_qs, 11, true),
                       threadMail(60, u"9200"_qs, 12, false)};
        m_server = std::make_unique<mail::FakeGmailServer>(state);
        MailStoreSetup setup;
        setup.cacheDir = QDir::homePath() + u"/mail-cache"_qs;
        setup.logPath = QDir::homePath() + u"/mail-sorted.jsonl"_qs;
        setup.password = [password = state.password](const QString&) { return std::optional<QString>(password); };
        QVERIFY(m_refused.port() != 0);
        m_down = false;
        setup.connect = [this]() -> std::unique_ptr<mail::ImapTransport> {
            if (!m_down)
                return mail::transportTo(*m_server);
            mail::ImapNetworkTransport::Endpoint endpoint;
            endpoint.host = u"127.0.0.1"_qs;
            endpoint.port = m_refused.port();
            return std::make_unique<mail::ImapNetworkTransport>(std::chrono::seconds(5), endpoint);
        };
        m_fixture->store().attach<MailStore>(std::move(setup));
        registerMailViews(m_fixture->registry());
        m_fixture->store().changeConfig([](WibbeltConfig& config) {
            test::mailIn(config)->enabled = true;
            test::mailIn(config)->accounts = {test::addressedAccount(pageKonto, u"owner@example.org"_qs)};
        });
    }
    void cleanup()
    {
        // The server goes once the reads that connect to it have ended.
        m_fixture.reset();
        QVERIFY(test::waitForPoolWorkEnded());
        m_server.reset();
    }

    // A conversation read while Google cannot be reached says so in plain words, leaves the
    // buttons that need the mail off, and reads it once "Try Again" finds the server.
    void aConversationThatCannotBeReadIsTriedAgain()
    {
        m_down = true;
        MainWindow::show(MainList::Mail, u"mail:read:"_qs + pageKonto + u":52"_qs);
        MailPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        const auto says = [page](const QString& text) {
            return test::showsLabel(*page, [&](KitLabel* label) { return label->text().contains(text); });
        };
        QTRY_VERIFY(says(u"Could not reach Google. Check your connection and try again."_qs));
        QVERIFY(!says(u"refused"_qs));
        const auto enabled = [page](const char* name) {
            const QPushButton* button = test::visibleButton(*page, QString::fromLatin1(name));
            return button && button->isEnabled();
        };
        const auto shown = [page](const char* name) { return test::visibleButton(*page, QString::fromLatin1(name)); };
        for (const char* name : {"Done", "Delete", "Reply", "Send as Callout"})
            QVERIFY2(shown(name) && !enabled(name), name);

        m_down = false;
        // The failure's part is shown by a posted event after its text stands: wait for its button.
        QPushButton* again = nullptr;
        QTRY_VERIFY((again = test::visibleButton(*page, u"Try Again"_qs)));
        again->click();
        QTRY_COMPARE(foldsOf(*page).size(), conversationUids.size());
        QVERIFY(!says(u"Could not reach Google"_qs));
        for (const char* name : {"Done", "Delete", "Reply", "Send as Callout"})
            QVERIFY2(enabled(name), name);
    }

    // A failed read of the list offers "Try Again", and a read that reaches the server clears
    // the failure; F5 reads again as well.
    void aFailedReadOfTheListIsTriedAgain()
    {
        MailStore& mail = m_fixture->store().slice<MailStore>();
        m_down = true;
        MainWindow::show(MainList::Mail, std::nullopt);
        auto* list = qobject_cast<MailList*>(MainWindow::window()->listColumn().listWidget());
        QVERIFY(list);
        QCoro::waitFor(mail.refresh());
        QCOMPARE(mail.state().problems.value(pageKonto),
                 u"Could not reach Google. Check your connection and try again."_qs);
        const auto tryAgain = [&] {
            const std::vector<ListRow> lines = MailRows::linesOf(mail.state(),
                                                                 MailSettings::of(m_fixture->store().state().config));
            return std::find_if(lines.begin(), lines.end(),
                                [](const ListRow& line) {
                                    return line.kind == ListRow::Kind::link && line.title == u"Try Again"_qs;
                                })
                != lines.end();
        };
        QVERIFY(tryAgain());

        m_down = false;
        Q_EMIT list->findChild<MailRows*>()->actionChosen(u"read:again"_qs, u"Try Again"_qs);
        QVERIFY(mail.state().reading);
        QTRY_VERIFY(!mail.state().reading);
        QVERIFY(m_server->state().logins > 0); // the server was reached, and answered
        QVERIFY(mail.state().problems.isEmpty());
        QVERIFY(!tryAgain());

        m_down = true;
        list->window()->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(list->window()));
        QTest::keyClick(list, Qt::Key_F5);
        QVERIFY(mail.state().reading);
        QTRY_VERIFY(mail.state().problems.contains(pageKonto));
    }

    // An incident mail's page shows what the project's local clone holds of the commit the mail
    // names, read without AI.
    void anIncidentMailShowsTheLocalCheck_data()
    {
        QTest::addColumn<QString>("reference"); // %1: the clone's last commit
        QTest::addColumn<QStringList>("shown"); // the block's lines
        QTest::newRow("the key file of the commit")
            << u"owner/shop (commit %1)"_qs
            << QStringList{u"tests/key.pem: named like test data, nothing else names it."_qs};
        QTest::newRow("a commit the clone lacks")
            << u"owner/shop (commit 1e2a1cf)"_qs
            << QStringList{u"Commit 1e2a1cf is not in shop on this computer yet."_qs};
    }
    void anIncidentMailShowsTheLocalCheck()
    {
        QFETCH(QString, reference);
        QFETCH(QStringList, shown);
        // A clone of the row's own: the rows share the test's HOME.
        const test::GitRepo repo(QDir::homePath() + u'/' + QString::fromLatin1(QTest::currentDataTag()) + u"/shop"_qs);
        repo.commit(u"tests/key.pem"_qs, "-----BEGIN RSA PRIVATE KEY-----\nx\n", u"leak"_qs);
        const QString commit = QString::fromUtf8(repo.git({u"rev-parse"_qs, u"HEAD"_qs})).trimmed().left(7);
        m_fixture->store().setCachedFolders({{QUuid::createUuid(), u"shop"_qs, repo.path(), std::nullopt, true}});
        const QByteArray text = "1 INTERNAL SECRET INCIDENT DETECTED!\r\n\r\nGeneric Private Key\r\n\r\n"
            + (reference.contains(u"%1"_qs) ? reference.arg(commit) : reference).toUtf8();
        m_server->update([&text](mail::FakeGmailState& state) {
            mail::FakeGmailMail incident = threadMail(70, u"9300"_qs, 13, true);
            incident.raw.replace(QByteArray("Text of mail 70"), text);
            state.mails.append(incident);
        });

        MainWindow::show(MainList::Mail, u"mail:read:"_qs + pageKonto + u":70"_qs);
        MailPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        const auto heading = [page](KitLabel* label) {
            return label->text() == u"Checked on This Computer"_qs && label->isVisibleTo(page);
        };
        QTRY_VERIFY(test::showsLabel(*page, heading));
        for (const QString& line : shown)
            QVERIFY2(test::showsLabel(
                         *page,
                         [&line, page](KitLabel* label) { return label->text() == line && label->isVisibleTo(page); }),
                     qPrintable(line));
        QVERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().startsWith(u"Read from the repo, without AI."_qs); }));
    }

    // Oldest first, each under its own Date header; the route's mail, the unread one and the
    // newest start open, and a closed fold opens on a click.
    void eachMailHasItsFold()
    {
        MailPage* page = open(51);
        QVERIFY(page);
        const QList<MailFoldView*> folds = foldsOf(*page);
        QCOMPARE(foldUids(folds), conversationUids);
        QList<bool> opened;
        for (int i = 0; i < folds.size(); ++i) {
            opened << folds.at(i)->isOpen();
            QVERIFY(test::showsLabel(
                *folds.at(i), [&](KitLabel* label) { return label->text() == u"Carla · "_qs + dateHeader(8 + i); }));
            QCOMPARE(folds.at(i)->content()->isVisibleTo(page), folds.at(i)->isOpen());
        }
        QCOMPARE(opened, (QList<bool>{true, true, false, true}));
        QVERIFY(test::showsLabel(
            *page, [](KitLabel* label) { return label->text().startsWith(u"A conversation of 4 mails."_qs); }));

        MailFoldView* closed = folds.at(2);
        QVERIFY(!test::showsLabel(*page, [page](KitLabel* label) {
            return label->accessibleName() == u"Text of mail 53"_qs && label->isVisibleTo(page);
        }));
        closed->toggle();
        QVERIFY(closed->isOpen());
        QVERIFY(test::showsLabel(*page, [page](KitLabel* label) {
            return label->accessibleName() == u"Text of mail 53"_qs && label->isVisibleTo(page);
        }));
    }

    void onlyThisMailChangesThatMailAlone_data()
    {
        QTest::addColumn<bool>("trash");
        QTest::addColumn<qint64>("acted");
        QTest::addColumn<QList<qint64>>("inView");
        // The page is that of mail 51.
        QTest::newRow("delete another mail") << true << qint64(54) << QList<qint64>{51, 52, 53};
        QTest::newRow("done on another mail stays in view") << false << qint64(52) << conversationUids;
        QTest::newRow("done on the page's own mail") << false << qint64(51) << QList<qint64>{52, 53, 54};
    }
    void onlyThisMailChangesThatMailAlone()
    {
        QFETCH(bool, trash);
        const mail::MailAktion aktion = trash ? mail::MailAktion::Papierkorb : mail::MailAktion::Erledigt;
        QFETCH(qint64, acted);
        QFETCH(QList<qint64>, inView);
        MailPage* page = open(51);
        QVERIFY(page);
        const mail::FakeGmailState before = m_server->state();
        QPushButton* button = onlyButton(*page, aktion == mail::MailAktion::Papierkorb ? u"Delete"_qs : u"Done"_qs,
                                         acted);
        QVERIFY(button && button->isVisibleTo(page) && button->isEnabled());
        button->click();
        // One action at a time: every single-mail button waits while it runs.
        QVERIFY(m_fixture->store().slice<MailStore>().state().acting);
        QVERIFY(!onlyButton(*page, u"Done"_qs, 54)->isEnabled());
        QTRY_VERIFY(!m_fixture->store().slice<MailStore>().state().acting);
        QVERIFY(m_fixture->store().slice<MailStore>().state().lastAction);
        QCOMPARE(m_fixture->store().slice<MailStore>().state().lastAction->entries.size(), 1);

        const mail::FakeGmailState after = m_server->state();
        for (const mail::FakeGmailMail& was : before.mails) {
            const auto now = std::find_if(after.mails.begin(), after.mails.end(),
                                          [&was](const mail::FakeGmailMail& each) { return each.uid == was.uid; });
            QVERIFY(now != after.mails.end());
            if (was.uid != acted) {
                QCOMPARE(*now, was);
                continue;
            }
            QVERIFY(!now->labels.contains(u"\\Inbox"_qs) || now->inTrash);
            QCOMPARE(now->inTrash, aktion == mail::MailAktion::Papierkorb);
            if (aktion == mail::MailAktion::Erledigt)
                QVERIFY(now->flags.contains(u"\\Seen"_qs));
        }
        QTRY_COMPARE(foldUids(foldsOf(*page)), inView);
        QCOMPARE(m_fixture->store().state().mainSelection, std::optional(u"mail:read:a1b2:51"_qs));
        QVERIFY(onlyButton(*page, u"Done"_qs, inView.back())->isEnabled());
    }

    // A failed action at Gmail leaves the conversation as it stood, there and on the page, and
    // the selection where it was.
    void aFailedSingleActionChangesNothing()
    {
        MailPage* page = open(51);
        QVERIFY(page);
        m_server->update([](mail::FakeGmailState& state) { state.faults.noOnStore = 1; });
        const mail::FakeGmailState before = m_server->state();
        onlyButton(*page, u"Done"_qs, 51)->click();
        MailStore& mail = m_fixture->store().slice<MailStore>();
        QTRY_VERIFY(!mail.state().acting);
        QVERIFY(mail.state().actionProblem);
        QCOMPARE(m_server->state().mails, before.mails);
        QCOMPARE(foldUids(foldsOf(*page)), conversationUids);
        QCOMPARE(m_fixture->store().state().mainSelection, std::optional(u"mail:read:a1b2:51"_qs));
        QVERIFY(onlyButton(*page, u"Done"_qs, 51)->isEnabled());
    }

    // A mail Gmail does not have: its reason in place of the mails, the actions above it stay.
    void aFailedReadShowsWhy()
    {
        MainWindow::show(MainList::Mail, u"mail:read:a1b2:99"_qs);
        MailPage* page = nullptr;
        QTRY_VERIFY((page = qobject_cast<MailPage*>(MainWindow::window()->detailColumn().page())));
        const QString why = QString::fromUtf8(mail::ImapError::notFound().what());
        QVERIFY(!why.isEmpty());
        QTRY_VERIFY(test::showsLabel(*page, [&why](KitLabel* label) { return label->accessibleName() == why; }));
        QVERIFY(foldsOf(*page).isEmpty());
        QVERIFY(!test::showsLabel(*page, [](KitLabel* label) {
            return label->text().contains(u"Reading this conversation"_qs) && label->isVisible();
        }));
        QVERIFY(test::visibleButton(*page, u"Reply"_qs));
    }

    // Without actions for the account the row is not offered at all.
    void withoutActionsNoSingleMailRow()
    {
        MailPage* page = open(51);
        QVERIFY(page);
        QVERIFY(onlyButton(*page, u"Delete"_qs, 53));
        m_fixture->store().changeConfig(
            [](WibbeltConfig& config) { test::mailIn(config)->accounts.front().actionsAllowed = false; });
        QTRY_VERIFY(!onlyButton(*page, u"Delete"_qs, 53));
        QTRY_COMPARE(foldUids(foldsOf(*page)), conversationUids);
        QVERIFY(!test::showsLabel(*page, [](KitLabel* label) { return label->text() == u"Only this mail:"_qs; }));
    }
};

TAVRIN_TEST(MailConversationPageTest)
#include "MailConversationPageTest.moc"
