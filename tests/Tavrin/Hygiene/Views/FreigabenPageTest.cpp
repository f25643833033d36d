/*
 * Runs the permissions page against a real store whose outside sources are replaced by lambdas.
 * Showing the page starts a check on the I/O pool, the result fills the list and the tiles, and a
 * confirmed question calls the revoke peer, which empties the grants that the next reading would
 * return. The mutex guards what the pool and the test share, and results from the pool are polled.
 */
#include "Tavrin/Hygiene/Views/FreigabenPage.h"

#include "Tavrin/DesignKit/Confirmation.h"
#include "Tavrin/DesignKit/LinkButton.h"
#include "Tavrin/DesignKit/RowListView.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

using namespace tavrin;

// The page over the real slice, its databases stood in: shown for the first time it checks,
// lists a gone app, and takes its permissions back once the question is answered.
class FreigabenPageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void checksListsAndRevokes()
    {
        test::StoreFixture fixture;
        // The store's clock reads this variable by reference, so the test moves time by assigning
        // to it. In much of Europe the clocks go forward at 01:00 UTC on this date, which the
        // three hours added later span; the age must still read 3 hours.
        QDateTime moment(QDate(2025, 3, 30), QTime(0, 30), Qt::UTC);
        fixture.store().setClock([&moment] { return moment; });
        QTemporaryDir home;
        // The peers run on the I/O pool while the test reads what they were asked: under a lock.
        std::mutex lock;
        QStringList revoked;
        std::vector<Freigaben::Grant> grants{{.service = u"kTCCServiceCamera"_qs, .client = u"org.gone.Chat"_qs}};
        const auto revokedSoFar = [&] {
            const std::lock_guard guard(lock);
            return revoked;
        };
        HygienePeers peers;
        peers.home = home.path();
        peers.backupDir = home.filePath(u"backups"_qs);
        peers.crontab = [] { return std::optional<QString>(); };
        // The last value is the firewall's, as the tile checked below shows; the other three are
        // unknown.
        peers.security = [] { return Freigaben::Status{std::nullopt, std::nullopt, std::nullopt, false}; };
        peers.grantSources = [&](const QString&) {
            const std::lock_guard guard(lock);
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{grants};
        };
        peers.revoke = [&](const Freigaben::App& app, const QStringList& services) {
            const std::lock_guard guard(lock);
            revoked << app.client + u':' + services.join(u',');
            grants.clear();
            return QStringList();
        };
        HygieneStore& slice = fixture.store().attach<HygieneStore>(peers);

        FreigabenPage page(fixture.store(), slice);
        QCOMPARE(page.when(), u"not checked yet"_qs);
        page.show();
        // The button changes its text once the check is done, so waiting for it makes the rows
        // safe to read on the next line.
        QTRY_COMPARE(page.checkButton().text(), u"Check Again"_qs);
        const QStringList texts = page.list().rows().texts();
        QVERIFY2(texts.mid(0, 2) == (QStringList{u"Apps that are gone"_qs, u"org.gone.Chat"_qs}),
                 qPrintable(texts.join(u" / "_qs)));
        auto* firewall = page.findChild<QPushButton*>(u"tile:Firewall"_qs);
        QVERIFY(firewall);
        QCOMPARE(firewall->text(), u"Firewall off\nOpen Settings"_qs);
        // The check is as old as the store's clock says.
        QCOMPARE(page.when(), u"checked now"_qs);
        moment = moment.addSecs(3 * 3600);
        // Moving the clock does not repaint anything by itself. The signal makes the page work out
        // the age again.
        Q_EMIT slice.permissionsChanged();
        QCOMPARE(page.when(), u"checked 3 hours ago"_qs);

        // The key names the section and the client, so the same app listed elsewhere on the page
        // would have a different one.
        Q_EMIT page.list().actionChosen(u"gone:org.gone.Chat"_qs, u"Revoke…"_qs);
        auto* question = page.findChild<Confirmation*>();
        QVERIFY(question);
        QCOMPARE(question->text(), u"“org.gone.Chat”: revoke Camera?"_qs);
        question->confirmButton().click();
        // The peer is called from the pool, so its record is polled through the locked copy.
        QTRY_COMPARE(revokedSoFar(), QStringList{u"org.gone.Chat:kTCCServiceCamera"_qs});
        QTRY_VERIFY(!page.list().rows().texts().contains(u"org.gone.Chat"_qs));
        QCOMPARE(fixture.store().state().statusLine(), u"org.gone.Chat: 1 permission revoked"_qs);
    }
};

TAVRIN_TEST(FreigabenPageTest)
#include "FreigabenPageTest.moc"
