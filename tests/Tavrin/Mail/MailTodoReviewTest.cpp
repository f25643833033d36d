/*
 * Tests the rules that decide which proposed mails may go to the AI, and the texts that report on
 * them, with plain values and no store. settingsWith and rowOf build the two inputs and share the
 * konto a1b2, so that a row finds its account. The tests put the same settings and rows to several
 * functions of MailTodoReview, which holds the selection, the summary and the detail line to one
 * another.
 */
#include "Tavrin/Mail/MailTodoReview.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

MailSettings settingsWith(bool ai, const QStringList& offDomains = {})
{
    MailSettings settings;
    settings.enabled = true;
    MailSettings::Account account;
    account.konto = QStringLiteral("a1b2");
    account.address = QStringLiteral("owner@example.org");
    account.aiAllowed = ai;
    settings.accounts = {account};
    settings.aiOffDomains = offDomains;
    return settings;
}

// Builds the two states that keep a mail back on its own account: an unread row has no mail at
// all, while login data shows as a mail that has its text but no prompt.
MailReviewRow rowOf(qint64 uid, const QString& von, bool read = true, bool loginData = false,
                    const QString& konto = QStringLiteral("a1b2"))
{
    MailReviewRow row;
    row.proposal.kopf.konto = konto;
    row.proposal.kopf.uid = uid;
    row.proposal.kopf.von = von;
    if (read) {
        row.mail = mail::MailVolltext{};
        // Six characters but seven bytes in UTF-8, so the "6 characters" expected in the detail
        // line shows that characters are counted.
        row.mail->text = QStringLiteral("Straße");
        if (!loginData)
            row.mail->prompt = QStringLiteral("p");
    }
    return row;
}

} // namespace

class MailTodoReviewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void domain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("domain");
        QTest::newRow("an address") << "Billing@Shop.EXAMPLE"
                                    << "shop.example";
        QTest::newRow("no at sign") << "Shop"
                                    << "shop";
        QTest::newRow("empty") << ""
                               << "";
        // Nothing follows the last @ here, so the empty part is passed over and the one before it
        // counts.
        QTest::newRow("a trailing at") << "a@b.example@"
                                       << "b.example";
    }
    void domain()
    {
        QFETCH(QString, von);
        QFETCH(QString, domain);
        QCOMPARE(MailTodoReview::domain(rowOf(1, von).proposal.kopf), domain);
    }

    // Fourteen mails may go: ten are offered, four are over the limit, the first ten in order.
    void atMostTenGo()
    {
        std::vector<MailReviewRow> rows;
        for (qint64 uid = 1; uid <= 14; ++uid)
            rows.push_back(rowOf(uid, QStringLiteral("x@shop.example")));
        const MailSettings settings = settingsWith(true);
        const std::vector<MailReviewRow> going = MailTodoReview::sendable(settings, rows, {});
        QCOMPARE(going.size(), std::size_t(10));
        QCOMPARE(going.back().id(), QStringLiteral("a1b2:10"));
        QCOMPARE(MailTodoReview::summary(settings, rows, {}),
                 QStringLiteral("Left out: 0 with login data, 0 with the AI off, 4 over the limit of 10."));
        // The third argument names ids to leave out: without uid 3 the order runs 1, 2, 4, so
        // position 2 holds uid 4.
        QCOMPARE(MailTodoReview::sendable(settings, rows, {QStringLiteral("a1b2:3")})[2].id(),
                 QStringLiteral("a1b2:4"));
        QCOMPARE(MailTodoReview::summary(settings, {}, {}),
                 QStringLiteral("Left out: 0 with login data, 0 with the AI off, 0 over the limit of 10."));
    }

    void whatMayGo_data()
    {
        QTest::addColumn<bool>("ai");
        QTest::addColumn<QStringList>("off");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("login");
        QTest::addColumn<bool>("goes");
        QTest::addColumn<QString>("summary");
        const QString none = QStringLiteral("Left out: 0 with login data, 0 with the AI off, 0 over the limit of 10.");
        QTest::newRow("allowed") << true << QStringList{} << true << false << true << none;
        // One mail raises both counters, so the figures in the summary can add up to more than the
        // number of mails left out.
        QTest::newRow("login data and AI off count twice")
            << false << QStringList{} << true << true << false
            << "Left out: 1 with login data, 1 with the AI off, 0 over the limit of 10.";
        // The account allows the AI here and the domain alone holds the mail back; it is counted
        // under the same figure as an account with the AI off.
        QTest::newRow("a domain kept from the AI in another case")
            << true << QStringList{"SHOP.example"} << true << false << false
            << "Left out: 0 with login data, 1 with the AI off, 0 over the limit of 10.";
        // A mail that could not be read does not go, yet none of the three figures counts it.
        QTest::newRow("not read") << true << QStringList{} << false << false << false << none;
    }
    void whatMayGo()
    {
        QFETCH(bool, ai);
        QFETCH(QStringList, off);
        QFETCH(bool, read);
        QFETCH(bool, login);
        QFETCH(bool, goes);
        QFETCH(QString, summary);
        const MailSettings settings = settingsWith(ai, off);
        const MailReviewRow row = rowOf(7, QStringLiteral("x@shop.example"), read, login);
        QCOMPARE(MailTodoReview::canGo(settings, row), goes);
        QCOMPARE(MailTodoReview::summary(settings, {row}, {}), summary);
        QCOMPARE(MailTodoReview::detailLine(settings, row),
                 QStringLiteral("owner@example.org · x@shop.example · ")
                     + (read ? QStringLiteral("6 characters") : QStringLiteral("could not be read")));
        // A mail of an account that is not configured counts as AI off.
        QVERIFY(!MailTodoReview::canGo(settings, rowOf(7, QStringLiteral("x@shop.example"), true, false, "zz99")));
    }
};

TAVRIN_TEST(MailTodoReviewTest)
#include "MailTodoReviewTest.moc"
