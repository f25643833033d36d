#include "Tavrin/Mail/MailStoreAids.h"
#include "Tavrin/Mail/MailAIGate.h"
#include "tests/Tavrin/Mail/MailPartFixture.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::test::mailtest;

// The aids part on its own: of the to-do mails it is asked about, only current proposals of an
// account whose AI is on go on to the provider; when none is left it refuses before asking.
class MailStoreAidsTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsOnlyMailsTheAIMaySee_data()
    {
        QTest::addColumn<bool>("proposed"); // the mail is among the open proposals
        QTest::addColumn<bool>("aiOn"); // its account's AI switch
        QTest::addColumn<QString>("refusal");
        const QString none = QStringLiteral("None of these mails may go to the AI.");
        // Kept: the refusal is the missing provider's, as none is set in the store.
        QTest::newRow("a proposal, AI on") << true << true << MailAIGate::noProviderText;
        QTest::newRow("a proposal, AI off") << true << false << none;
        QTest::newRow("no proposal, AI on") << false << true << none;
    }
    void keepsOnlyMailsTheAIMaySee()
    {
        QFETCH(bool, proposed);
        QFETCH(bool, aiOn);
        QFETCH(QString, refusal);
        MailPartFixture parts;
        parts.settings.accounts.front().aiAllowed = aiOn;
        const mail::MailKopf kopf = parts.state.koepfe.front();
        QCOMPARE(kopf.konto, first);
        if (proposed)
            parts.state.proposals.push_back({kopf, mail::MailVorschlagArt::sicherheit});
        MailStoreAids aids(parts.state, parts.state, parts.calls, parts.store.store());
        QVERIFY(!parts.store.store().aiProvider());

        const std::vector<MailTodoItem> items{{kopf.id(), kopf.betreff, QStringLiteral("Please send the file.")}};
        QCOMPARE(failureOf(parts.store, aids.checkMailTodos(items)), refusal);
        QVERIFY(parts.state.todoChecks.isEmpty());
    }
};

TAVRIN_TEST(MailStoreAidsTest)
#include "MailStoreAidsTest.moc"
