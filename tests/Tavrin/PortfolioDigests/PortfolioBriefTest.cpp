/*
 * Checks the text that brief builds from project rows and the rows that rekindled picks. Both
 * tests build rows with projectRow, change a few fields through data and compare the result
 * exactly, so limits, separators and sorting are pinned.
 */
#include "Tavrin/PortfolioDigests/PortfolioBrief.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::projectRow;

class PortfolioBriefTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void briefLines()
    {
        std::vector<FolderCache> rows;
        // Impacts rise from 0 to 24 in insertion order, so expecting p24 down to p05 shows
        // highest-first sorting and a cut after 20 lines.
        for (int i = 0; i < 25; ++i)
            rows.push_back(projectRow(u"p%1"_qs.arg(qint64(i), 2, 10, QChar(u'0')), {}, i));
        rows.push_back(projectRow(u"unrated"_qs));
        const QStringList lines = portfolioBrief::brief(rows).split(u'\n');
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.front(), u"- p24 —  — impact 24"_qs);
        QCOMPARE(lines.back(), u"- p05 —  — impact 5"_qs);

        FolderCache noted = projectRow(u"noted"_qs, {}, 70);
        noted.data->scoring.impact = 9;
        noted.data->scoring.aiNote = QString(u"🦊"_qs + QString(200, u'x'));
        // The note is cut to 120 characters with the fox counted as one, although it takes two
        // UTF-16 units: fox + 119 of the 200 x's.
        QCOMPARE(portfolioBrief::brief({noted}), u"- noted — 🦊"_qs + QString(119, u'x') + u" — impact 9"_qs);
        FolderCache visioned = projectRow(u"v"_qs, {}, 3);
        // With no AI note set, the report's vision fills the middle part.
        visioned.data->report->vision = u"a vision"_qs;
        QCOMPARE(portfolioBrief::brief({visioned}), u"- v — a vision — impact 3"_qs);
        QCOMPARE(portfolioBrief::brief({projectRow(u"none"_qs)}), QString());
    }

    void rekindledProjects()
    {
        const auto row = [](const QString& name, const char* at, std::optional<qint64> stale, bool retired = false) {
            FolderCache made = projectRow(name);
            made.data->rekindledAt = QString::fromLatin1(at);
            made.data->git.staleDays = stale;
            made.data->retired = retired;
            return made;
        };
        // The limit is inclusive: 30 stale days stay in, 31 drop out, as do an unknown age and a
        // retired project. "older" comes first here, so the expected order shows sorting by
        // rekindledAt, newest first.
        const std::vector<FolderCache> rows{
            row(u"older"_qs, "2026-11-01T00:00:00Z", 30), row(u"newer"_qs, "2026-12-01T00:00:00Z", 2),
            row(u"cold"_qs, "2026-12-02T00:00:00Z", 31), row(u"unknown"_qs, "2026-12-03T00:00:00Z", std::nullopt),
            row(u"retired"_qs, "2026-12-04T00:00:00Z", 1, true)};
        QStringList names;
        for (const FolderCache& found : portfolioBrief::rekindled(rows))
            names << found.displayName;
        QCOMPARE(names, (QStringList{u"newer"_qs, u"older"_qs}));
    }
};

TAVRIN_TEST(PortfolioBriefTest)
#include "PortfolioBriefTest.moc"
