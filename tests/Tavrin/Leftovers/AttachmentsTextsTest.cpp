#include "Tavrin/Leftovers/AttachmentsTexts.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using namespace tavrin::ProjectAttachments;
using CleanupAdvisor::Advice;

namespace {

Item texted(const QString& id, Group group, qint64 bytes = 0, bool remote = false, QString why = u"why"_qs)
{
    return {.id = id,
            .kind = DevKind{},
            .group = group,
            .title = id,
            .why = std::move(why),
            .bytes = bytes,
            .remote = remote};
}

std::vector<Item> restorable(int count)
{
    std::vector<Item> items;
    for (int i = 1; i <= count; ++i)
        items.push_back(texted(u"r"_qs + QString::number(i), Group::restorable));
    return items;
}

} // namespace

// The clean-up list's own words: its header, footer, item lines and the question before a
// clean-up, which lists at most twelve lines per part.
class AttachmentsTextsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void adviceHeader_data()
    {
        QTest::addColumn<bool>("foreign");
        QTest::addColumn<std::vector<Item>>("items");
        QTest::addColumn<QList<int>>("advice"); // the advice words by index: weg, behalten, offen
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("header");
        Item ticked = texted(u"a"_qs, Group::restorable);
        ticked.preselected = true;
        const Item unticked = texted(u"b"_qs, Group::restorable);
        const Item shownOnly{.id = u"cloud"_qs, .kind = CloudKind{}, .group = Group::showOnly, .title = u"App"_qs};
        QTest::newRow("own, one preselected") << false << std::vector{ticked, unticked} << QList<int>{} << false
                                              << u"Recommended items are preselected"_qs;
        QTest::newRow("own, none preselected")
            << false << std::vector{unticked} << QList<int>{} << false << u"Nothing is preselected"_qs;
        QTest::newRow("nothing may be cleaned")
            << false << std::vector{shownOnly} << QList<int>{} << false
            << u"Nothing here can be cleaned up by Tavrin · the adviser is not asked"_qs;
        QTest::newRow("someone else's") << true << std::vector{unticked} << QList<int>{} << false
                                        << u"Someone else’s repo · nothing preselected"_qs;
        QTest::newRow("counted") << false << std::vector{unticked} << QList<int>{0, 0, 0, 1} << false
                                 << u"Adviser: 3 remove, 1 keep, 0 open"_qs;
        QTest::newRow("a failed repeat call wins")
            << false << std::vector{unticked} << QList<int>{0, 2} << true << u"The adviser gave no usable answer"_qs;
    }
    void adviceHeader()
    {
        QFETCH(bool, foreign);
        QFETCH(std::vector<Item>, items);
        QFETCH(QList<int>, advice);
        QFETCH(bool, failed);
        QFETCH(QString, header);
        QHash<QString, CleanupAdvisor::Line> lines;
        for (qsizetype i = 0; i < advice.size(); ++i)
            lines.insert(QString::number(i), {Advice(advice[i]), {}});
        QCOMPARE(AttachmentsTexts::adviceHeader(Package{.foreign = foreign, .items = items}, lines, failed), header);
    }

    void footer_data()
    {
        QTest::addColumn<std::vector<Item>>("chosen");
        QTest::addColumn<QString>("footer");
        QTest::newRow("nothing") << std::vector<Item>{} << u"0 selected"_qs;
        QTest::newRow("no size") << std::vector{texted(u"a"_qs, Group::restorable), texted(u"b"_qs, Group::permanent)}
                                 << u"2 selected · 1 of them restorable"_qs;
        QTest::newRow("with a size") << std::vector{texted(u"a"_qs, Group::permanent, 1'200'000),
                                                    texted(u"b"_qs, Group::permanent, 1)}
                                     << u"2 selected · 1.2 MB · 0 of them restorable"_qs;
    }
    void footer()
    {
        QFETCH(std::vector<Item>, chosen);
        QFETCH(QString, footer);
        QCOMPARE(AttachmentsTexts::footer(chosen), footer);
        QCOMPARE(AttachmentsTexts::cleanUpTitle(qsizetype(chosen.size())),
                 chosen.empty() ? u"Nothing Selected"_qs : u"Clean Up "_qs + QString::number(chosen.size()) + u"…"_qs);
    }

    void detail_data()
    {
        QTest::addColumn<Item>("item");
        QTest::addColumn<QString>("detail");
        QTest::newRow("local") << texted(u"a"_qs, Group::permanent) << u"why · local"_qs;
        QTest::newRow("sized") << texted(u"a"_qs, Group::permanent, 1) << u"why · 1 byte · local"_qs;
        QTest::newRow("remote without a reason")
            << texted(u"a"_qs, Group::showOnly, 0, true, QString()) << u"remote"_qs;
    }
    void detail()
    {
        QFETCH(Item, item);
        QFETCH(QString, detail);
        QCOMPARE(AttachmentsTexts::detail(item), detail);
    }

    void confirmation_data()
    {
        QTest::addColumn<int>("restorableCount");
        QTest::addColumn<int>("permanentCount");
        QTest::addColumn<QString>("ending");
        QTest::newRow("twelve restorable, all listed") << 12 << 0 << u"• r12\n\n"_qs;
        QTest::newRow("fifteen restorable") << 15 << 0 << u"• r12\n… and 3 more\n\n"_qs;
        QTest::newRow("one of each") << 1 << 1 << u"• r1\n\nNot restorable:\n• p"_qs;
    }
    void confirmation()
    {
        QFETCH(int, restorableCount);
        QFETCH(int, permanentCount);
        QFETCH(QString, ending);
        std::vector<Item> chosen = restorable(restorableCount);
        if (permanentCount)
            chosen.push_back(texted(u"p"_qs, Group::permanent));
        const AttachmentsTexts::Confirm texts = AttachmentsTexts::confirm(Package{.project = u"Demo"_qs}, chosen);
        QCOMPARE(texts.message, u"“Demo”: clean up "_qs + QString::number(chosen.size()) + u" items?"_qs);
        QVERIFY(texts.detail.startsWith(u"Restorable (backup, Undo under Agent Permissions):\n• r1\n"_qs));
        QVERIFY2(texts.detail.endsWith(ending), qPrintable(texts.detail));
        QCOMPARE(texts.detail.count(u"• "_qs), std::min(restorableCount, 12) + permanentCount);
    }

    void usualRules()
    {
        QCOMPARE(AttachmentsTexts::usualRules(1), u"1 more common rule"_qs);
        QCOMPARE(AttachmentsTexts::usualRules(4), u"4 more common rules"_qs);
    }
};

TAVRIN_TEST(AttachmentsTextsTest)
#include "AttachmentsTextsTest.moc"
