#include "MailKit/MailVorschlaege.h"
#include "MailKit/MailDismissLog.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

MailKopf header(qint64 uid, const QString& betreff, int minute, const QString& thread = {})
{
    MailKopf k;
    k.konto = QStringLiteral("a");
    k.uid = uid;
    k.von = QStringLiteral("ci@build.example");
    k.name = QStringLiteral("Build");
    k.betreff = betreff;
    k.thread = thread;
    k.datum = QDateTime(QDate(2026, 12, 1), QTime(9, minute), Qt::UTC);
    return k;
}

QStringList ids(const std::vector<MailVorschlag>& proposals)
{
    QStringList out;
    for (const auto& proposal : proposals)
        out.append(proposal.id() + u'=' + enumToString(proposal.art));
    return out;
}

} // namespace

class MailVorschlaegeTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void kinds_data()
    {
        QTest::addColumn<MailKopf>("record");
        QTest::addColumn<QString>("kind");
        auto with = [](MailKopf k, auto change) {
            change(k);
            return k;
        };
        QTest::newRow("deadline before failure")
            << header(1, QStringLiteral("Deadline: deploy failed"), 1) << QStringLiteral("frist");
        QTest::newRow("payment due") << header(1, QStringLiteral("Payment due"), 1) << QStringLiteral("frist");
        QTest::newRow("residue") << header(1, QStringLiteral("Residue report"), 1) << QString();
        QTest::newRow("server down") << header(1, QStringLiteral("Server down"), 1) << QStringLiteral("fehler");
        QTest::newRow("download") << header(1, QStringLiteral("Download ready"), 1) << QString();
        QTest::newRow("security sender") << with(header(1, QStringLiteral("Hello"), 1), [](MailKopf& k) {
            k.name = QStringLiteral("Security Team");
        }) << QStringLiteral("sicherheit");
        QTest::newRow("promotions") << with(header(1, QStringLiteral("Security sale"), 1), [](MailKopf& k) {
            k.kategorie = QStringLiteral("promotions");
        }) << QString();
        QTest::newRow("own list") << with(header(1, QStringLiteral("Security"), 1), [](MailKopf& k) {
            k.bulk = true;
            k.listeEigen = true;
        }) << QStringLiteral("sicherheit");
        QTest::newRow("other list") << with(header(1, QStringLiteral("Security"), 1), [](MailKopf& k) {
            k.bulk = true;
        }) << QString();
        QTest::newRow("routine") << with(header(1, QStringLiteral("Security"), 1), [](MailKopf& k) {
            k.harniskArt = QStringLiteral("routine");
        }) << QString();
        QTest::newRow("money") << with(header(1, QStringLiteral("Vertrag"), 1), [](MailKopf& k) { k.geld = true; })
                               << QStringLiteral("geld");
        QTest::newRow("invoice available") << with(header(1, QStringLiteral("Your invoice for March is available"), 1),
                                                   [](MailKopf& k) { k.geld = true; })
                                           << QString();
        QTest::newRow("receipt") << with(header(1, QStringLiteral("Receipt 12"), 1), [](MailKopf& k) { k.geld = true; })
                                 << QString();
        QTest::newRow("invoice without money flag") << header(1, QStringLiteral("Invoice"), 1) << QString();
    }

    void kinds()
    {
        QFETCH(MailKopf, record);
        QFETCH(QString, kind);
        const auto proposals = mailVorschlaege({record}, {});
        QCOMPARE(proposals.empty() ? QString() : enumToString(proposals.front().art), kind);
    }

    void oneProposalPerConversationAndNotice()
    {
        const std::vector<MailKopf> headers{
            header(1, QStringLiteral("Security alert"), 1, QStringLiteral("t")),
            header(2, QStringLiteral("Security alert again"), 3, QStringLiteral("t")),
            header(3, QStringLiteral("Build 41 failed"), 4),
            header(4, QStringLiteral("Build 42 failed"), 5),
            header(5, QStringLiteral("Payment •••• 12 overdue"), 6),
            header(6, QStringLiteral("Payment •••• 99 overdue"), 6),
        };
        QCOMPARE(
            ids(mailVorschlaege(headers, {})),
            (QStringList{QStringLiteral("a:5=frist"), QStringLiteral("a:4=fehler"), QStringLiteral("a:2=sicherheit")}));
        MailKopf otherAccount = headers[2];
        otherAccount.konto = QStringLiteral("b");
        QCOMPARE(mailVorschlaege({headers[2], headers[3], otherAccount}, {}).size(), size_t(2));
    }

    void dismissingSilencesOlderMails()
    {
        const std::vector<MailKopf> headers{header(1, QStringLiteral("Security alert"), 1, QStringLiteral("t")),
                                            header(2, QStringLiteral("Security alert"), 3, QStringLiteral("t")),
                                            header(3, QStringLiteral("Server down"), 2)};
        QCOMPARE(ids(mailVorschlaege(headers, {QStringLiteral("a:2")})), QStringList{QStringLiteral("a:3=fehler")});
        QCOMPARE(ids(mailVorschlaege(headers, {})).front(), QStringLiteral("a:2=sicherheit"));
    }

    void dismissLogRoundTrip()
    {
        const QString path = tavrin::test::homeDir() + QStringLiteral("/dismiss/a/mail-sorted.not-todo.json");
        const MailDismissLog log(path);
        QVERIFY(log.load().isEmpty());
        QVERIFY(log.save({QStringLiteral("b:2"), QStringLiteral("a:10"), QStringLiteral("a:9")}));
        QCOMPARE(tavrin::test::readFile(path), QByteArray("[\"a:10\",\"a:9\",\"b:2\"]"));
        QCOMPARE(log.load().size(), 3);
        QVERIFY(log.save({}));
        QCOMPARE(tavrin::test::readFile(path), QByteArray("[]"));
    }

    void dismissLogKeepsUnreadableFile()
    {
        const QString folder = tavrin::test::homeDir() + QStringLiteral("/dismiss/b");
        const QString path = folder + QStringLiteral("/mail-sorted.not-todo.json");
        tavrin::test::writeFile(path, "{\"a:1\":true}");
        const MailDismissLog log(path);
        QVERIFY(log.load().isEmpty());
        QVERIFY(log.save({QStringLiteral("a:2")}));
        const QStringList copies = QDir(folder).entryList({QStringLiteral("*.unreadable-*")});
        QCOMPARE(copies.size(), 1);
        QCOMPARE(tavrin::test::readFile(folder + u'/' + copies.front()), QByteArray("{\"a:1\":true}"));
        tavrin::test::writeFile(path, "[\"a:1\", 5, \"a:3\"]");
        QCOMPARE(log.load(), (QSet<QString>{QStringLiteral("a:1"), QStringLiteral("a:3")}));
    }

    void dismissLogReportsFailedSave()
    {
        tavrin::test::writeFile(tavrin::test::homeDir() + QStringLiteral("/dismiss-blocker"), "x");
        const MailDismissLog log(tavrin::test::homeDir()
                                 + QStringLiteral("/dismiss-blocker/mail-sorted.not-todo.json"));
        const auto saved = log.save({QStringLiteral("a:1")});
        QVERIFY(!saved.ok());
        QVERIFY(!saved.error().isEmpty());
    }
};

TAVRIN_TEST(MailVorschlaegeTest)
#include "MailVorschlaegeTest.moc"
