#include "Tavrin/Mail/MailStoreActions.h"
#include "tests/Tavrin/Mail/MailPartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::mailtest;

// The actions part on its own: an action on a seeded slice logs the mails in its own section and
// hands the slice the headers without them; an account that may take no actions is left alone.
class MailStoreActionsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void actsOnTheAccountsMails_data()
    {
        QTest::addColumn<bool>("allowed"); // the account's actions switch
        QTest::newRow("actions on") << true;
        QTest::newRow("actions off") << false;
    }
    void actsOnTheAccountsMails()
    {
        QFETCH(bool, allowed);
        MailPartFixture parts;
        parts.settings.accounts.front().actionsAllowed = allowed;
        std::optional<std::vector<mail::MailKopf>> shown;
        QSet<QString> gone;
        int stale = 0;
        MailActionEffects effects{.setHeaders = [](std::vector<mail::MailKopf>) {},
                                  .dropMails =
                                      [&](std::vector<mail::MailKopf> koepfe, QSet<QString> ids) {
                                          shown = std::move(koepfe);
                                          gone = std::move(ids);
                                      },
                                  .recomputeOverview = []() -> QCoro::Task<> { co_return; },
                                  .planStale = [&stale] { ++stale; },
                                  .readAgain = [] {}};
        MailStoreActions actions(parts.state, parts.state, parts.calls, std::move(effects));
        const auto mine = std::find_if(parts.state.koepfe.begin(), parts.state.koepfe.end(),
                                       [](const mail::MailKopf& kopf) { return kopf.konto == first; });
        QVERIFY(mine != parts.state.koepfe.end());
        const mail::MailKopf target = *mine;
        QSignalSpy changed(&actions, &MailStoreActions::actionsChanged);

        const std::optional<bool> acted = parts.store.await(
            actions.act(mail::MailAktion::Erledigt, first, {target.uid}, QStringLiteral("Subject")));

        QCOMPARE(acted, std::optional<bool>(allowed));
        QCOMPARE(bool(shown), allowed);
        QCOMPARE(parts.state.actions.size(), allowed ? 1 : 0);
        QCOMPARE(bool(parts.state.lastAction), allowed);
        QCOMPARE(stale, allowed ? 1 : 0);
        QVERIFY(!parts.state.acting);
        if (!allowed) {
            QCOMPARE(changed.count(), 0);
            return;
        }
        QCOMPARE(gone, QSet<QString>{target.id()});
        QCOMPARE(shown->size(), parts.state.koepfe.size() - 1);
        QVERIFY(std::none_of(shown->begin(), shown->end(),
                             [&target](const mail::MailKopf& kopf) { return kopf.id() == target.id(); }));
        QCOMPARE(parts.state.lastAction->entries.front().uid, target.uid);
        QCOMPARE(parts.state.lastAction->title, QStringLiteral("Subject"));
    }
};

TAVRIN_TEST(MailStoreActionsTest)
#include "MailStoreActionsTest.moc"
