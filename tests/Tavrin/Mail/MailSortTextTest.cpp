#include "Tavrin/Mail/MailSortText.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

std::vector<MailPlanZeile> moves(int count)
{
    std::vector<MailPlanZeile> rows;
    rows.resize(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        rows[std::size_t(i)].kopf.konto = QStringLiteral("a1b2");
        rows[std::size_t(i)].kopf.uid = i + 1;
        rows[std::size_t(i)].art = Art::Werbung;
    }
    return rows;
}

} // namespace

class MailSortTextTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theSortButton_data()
    {
        QTest::addColumn<int>("ticked");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("limit");
        QTest::newRow("none") << 0 << "Sort 0 Mails…"
                              << "Sort 0 mails?"
                              << "";
        QTest::newRow("one") << 1 << "Sort 1 Mail…"
                             << "Sort 1 mail?"
                             << "";
        QTest::newRow("the limit") << 100 << "Sort 100 Mails…"
                                   << "Sort 100 mails?"
                                   << "";
        QTest::newRow("one over") << 101 << "Sort 101 Mails…"
                                  << "Sort 101 mails?"
                                  << "A run takes at most 100 mails. Untick 1, or run it twice.";
        QTest::newRow("far over") << 250 << "Sort 250 Mails…"
                                  << "Sort 250 mails?"
                                  << "A run takes at most 100 mails. Untick 150, or run it twice.";
    }
    void theSortButton()
    {
        QFETCH(int, ticked);
        QFETCH(QString, button);
        QFETCH(QString, question);
        QFETCH(QString, limit);
        QCOMPARE(MailSortText::sortButton(std::size_t(ticked), false), button);
        QCOMPARE(MailSortText::sortButton(std::size_t(ticked), true), QStringLiteral("Sorting…"));
        QCOMPARE(MailSortText::question(std::size_t(ticked)), question);
        QCOMPARE(MailSortText::limitLine(std::size_t(ticked)), limit);
    }

    // Keeping the newest leaves exactly the first hundred ticked, whatever was ticked before.
    void keepTheNewest()
    {
        const std::vector<MailPlanZeile> rows = moves(103);
        const QSet<QString> beyond = MailSortText::beyondTheNewest(rows);
        QCOMPARE(beyond, (QSet<QString>{u"a1b2:101"_qs, u"a1b2:102"_qs, u"a1b2:103"_qs}));
        QVERIFY(MailSortText::beyondTheNewest(moves(100)).isEmpty());
    }

    void aCategoryHeading()
    {
        const std::vector<MailPlanZeile> rows = moves(2);
        const QSet<QString> other{u"x:1"_qs};
        QCOMPARE(MailSortText::headingAction(other, rows), u"Untick All"_qs);
        const QSet<QString> off = MailSortText::afterHeading(other, rows);
        QCOMPARE(off, (QSet<QString>{u"x:1"_qs, u"a1b2:1"_qs, u"a1b2:2"_qs}));
        QCOMPARE(MailSortText::headingAction(off, rows), u"Tick All"_qs);
        QCOMPARE(MailSortText::afterHeading(off, rows), other);
        QCOMPARE(MailSortText::headingAction({u"a1b2:1"_qs}, rows), u"Untick All"_qs);
    }

    void aRunsResult()
    {
        MailSorter::Ergebnis result;
        result.gewollt = 5;
        result.bestaetigt = 4;
        QCOMPARE(MailSortText::resultLine(result), u"Sorted and confirmed by Gmail: 4 of 5."_qs);
        QCOMPARE(MailSortText::changedLine(result), QString());
        result.geaendertSeitProbelauf = 2;
        result.nichtBestaetigt = {u"a"_qs, u"b"_qs};
        result.probleme = {{u"c3d4"_qs, u"No login."_qs}};
        QCOMPARE(MailSortText::changedLine(result), u"2 changed since the dry run and were left alone."_qs);
        QCOMPARE(MailSortText::resultProblems(result), (QStringList{u"Not confirmed: a, b"_qs, u"No login."_qs}));
        MailPlanZeile row = moves(1).front();
        row.kopf.von = u"news@shop.example"_qs;
        row.grund = u"Sent by a list"_qs;
        QCOMPARE(MailSortText::details(row, false), u"news@shop.example · Sent by a list"_qs);
    }
};

TAVRIN_TEST(MailSortTextTest)
#include "MailSortTextTest.moc"
