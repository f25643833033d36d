/*
 * Checks which to-do proposals stay open and how a proposal's subtitle is put together, without a
 * store, a file or a server. Small helpers build proposals that differ in uid and sender name, and
 * results are compared as ids of the form konto:uid. The expected subtitles take their reason from
 * grund(), so a reworded reason does not break them; the rest of the text is spelled out.
 */
#include "Tavrin/Mail/MailProposals.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// The konto is fixed, so the uid alone tells the ids apart: proposal(2) reads back as "a1b2:2".
// Without a name the subtitle has to fall back to the address.
MailVorschlag proposal(qint64 uid, const QString& name = {})
{
    MailVorschlag made;
    made.kopf.konto = QStringLiteral("a1b2");
    made.kopf.uid = uid;
    made.kopf.von = QStringLiteral("bank@example.net");
    made.kopf.name = name;
    made.art = MailVorschlagArt::geld;
    return made;
}

QStringList proposalIds(const std::vector<MailVorschlag>& proposals)
{
    QStringList out;
    for (const MailVorschlag& each : proposals)
        out << each.id();
    return out;
}

} // namespace

class MailProposalsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openProposals_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("taken");
        QTest::addColumn<QStringList>("open");
        QTest::newRow("all open") << true << QStringList{} << QStringList{"a1b2:1", "a1b2:2", "a1b2:3"};
        // "zz:9" matches none of the three proposals, so a taken id without a proposal must be
        // ignored.
        QTest::newRow("one taken by a to-do")
            << true << QStringList{"a1b2:2", "zz:9"} << QStringList{"a1b2:1", "a1b2:3"};
        // The same three proposals are passed in here, yet none comes back: the switch outranks
        // the list.
        QTest::newRow("mail off") << false << QStringList{} << QStringList{};
    }
    void openProposals()
    {
        QFETCH(bool, enabled);
        QFETCH(QStringList, taken);
        QFETCH(QStringList, open);
        const std::vector<MailVorschlag> proposals = {proposal(1), proposal(2), proposal(3)};
        QCOMPARE(proposalIds(MailProposals::open(enabled, proposals, QSet<QString>(taken.begin(), taken.end()))), open);
    }

    void subtitleNamesTheRuleAndTheSender()
    {
        QCOMPARE(MailProposals::subtitle(proposal(1)),
                 grund(MailVorschlagArt::geld) + QStringLiteral(" · bank@example.net"));
        QCOMPARE(MailProposals::subtitle(proposal(1, QStringLiteral("Bank"))),
                 grund(MailVorschlagArt::geld) + QStringLiteral(" · Bank"));
    }

    // The local incident check and the AI's look each add their line, in that order.
    void subtitleAddsWhatWasFound_data()
    {
        QTest::addColumn<bool>("falseAlarm");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("aiLine");
        QTest::newRow("a sentence") << false << "A bill for October."
                                    << "AI: A bill for October.";
        QTest::newRow("maybe a false alarm") << true << "A newsletter."
                                             << "AI: maybe a false alarm. A newsletter.";
        // An empty sentence still gets its AI line, which then ends in the space after the colon.
        QTest::newRow("no sentence") << false << ""
                                     << "AI: ";
    }
    void subtitleAddsWhatWasFound()
    {
        QFETCH(bool, falseAlarm);
        QFETCH(QString, what);
        QFETCH(QString, aiLine);
        const SecretFinding finding{{QStringLiteral("Key still in shop."), QStringLiteral("Rotate it.")}, false};
        MailTodoCheck check;
        check.falseAlarmLikely = falseAlarm;
        check.what = what;
        QCOMPARE(MailProposals::subtitle(proposal(1), &finding, &check),
                 grund(MailVorschlagArt::geld)
                     + QStringLiteral(" · bank@example.net\nChecked on this computer: Key still in shop. Rotate it.\n")
                     + aiLine);
        // A null finding drops its whole line together with the line break, so the AI line follows
        // the sender directly.
        QCOMPARE(MailProposals::subtitle(proposal(1), nullptr, &check),
                 grund(MailVorschlagArt::geld) + QStringLiteral(" · bank@example.net\n") + aiLine);
    }
};

TAVRIN_TEST(MailProposalsTest)
#include "MailProposalsTest.moc"
