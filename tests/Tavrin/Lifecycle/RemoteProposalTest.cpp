/*
 * Table-driven check of proposeRemote: a row gives the days since the last GitHub push and a fork
 * flag, and the test compares the label, confidence and reason text that come back. The rows at 60
 * and 61 days fix the edge where Continue ends.
 */
#include "Tavrin/Lifecycle/RemoteProposal.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

class RemoteProposalTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void remoteProposals_data()
    {
        QTest::addColumn<int>("days"); // -1: no push date
        QTest::addColumn<bool>("fork");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("confidence");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no date") << -1 << false << "Open" << 2 << "No push date from GitHub";
        QTest::newRow("today") << 0 << false << "Continue" << 0 << "GitHub push today";
        QTest::newRow("yesterday") << 1 << true << "Continue" << 0 << "GitHub push yesterday";
        QTest::newRow("21 days") << 21 << false << "Continue" << 0 << "GitHub push 21 days ago";
        QTest::newRow("60 days") << 60 << false << "Continue" << 1 << "GitHub push 60 days ago";
        // At 61 days the fork flag alone changes the result: Archive with confidence 0 for a fork,
        // Open with confidence 2 in the next row.
        QTest::newRow("61 days fork") << 61 << true << "Archive" << 0 << "Fork, no push for 61 days";
        QTest::newRow("61 days") << 61 << false << "Open" << 2 << "Quiet for 61 days — your decision";
        QTest::newRow("181 days") << 181 << false << "Archive" << 1 << "No push for 181 days";
        QTest::newRow("366 days") << 366 << false << "Archive" << 0 << "No push for 366 days";
    }
    void remoteProposals()
    {
        QFETCH(int, days);
        QFETCH(bool, fork);
        QFETCH(QString, label);
        QFETCH(int, confidence);
        QFETCH(QString, reason);
        using namespace tavrin::SteeringEngine;
        // A row's -1 becomes an empty optional, so no negative day count reaches proposeRemote; 0
        // stays a real value and means today.
        const auto p = proposeRemote(days < 0 ? std::nullopt : std::optional<qint64>(days), fork);
        QCOMPARE(RemoteProposal::label(p.verdict), label);
        QCOMPARE(int(p.confidence), confidence);
        QCOMPARE(p.reason, reason);
    }
};

TAVRIN_TEST(RemoteProposalTest)
#include "RemoteProposalTest.moc"
