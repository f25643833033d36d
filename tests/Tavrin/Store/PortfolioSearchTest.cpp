#include "Tavrin/Store/PortfolioSearch.h"
#include "Tavrin/Config/WibbeltConfig.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

FolderCache row(const QString& name, const QString& path, std::optional<WibbeltData> data = std::nullopt)
{
    return {QUuid::createUuid(), name, path, std::move(data), true};
}

// A record with every text the search reads.
WibbeltData fullRecord()
{
    WibbeltData data;
    data.scoring.aiNote = QStringLiteral("score note");
    ReEntryReport report;
    report.vision = QStringLiteral("the vision");
    report.aiNote = QStringLiteral("report note");
    report.aiSuggestion = QStringLiteral("suggestion");
    report.reEntryAction = QStringLiteral("re-entry");
    report.capabilities = std::vector<Capability>{
        {QStringLiteral("Sync"), QStringLiteral("two-way"), {QStringLiteral("net"), QStringLiteral("files")}},
        {QStringLiteral("Bare"), QStringLiteral("no tags"), {}},
    };
    data.report = report;
    data.git.lastCommitMessage = QStringLiteral("last commit");
    return data;
}

} // namespace

class PortfolioSearchTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void recordTextsInSearchOrder_data()
    {
        QTest::addColumn<std::optional<WibbeltData>>("data");
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("summary");

        QTest::newRow("every text") << std::optional(fullRecord())
                                    << QStringList{QStringLiteral("score note"),
                                                   QStringLiteral("the vision"),
                                                   QStringLiteral("report note"),
                                                   QStringLiteral("suggestion"),
                                                   QStringLiteral("re-entry"),
                                                   QStringLiteral("last commit"),
                                                   QStringLiteral("Sync · two-way · net · files"),
                                                   QStringLiteral("Bare · no tags")}
                                    << QStringLiteral("the vision");
        QTest::newRow("no record") << std::optional<WibbeltData>() << QStringList{} << QStringLiteral("—");

        WibbeltData noteOnly;
        noteOnly.scoring.aiNote = QStringLiteral("only the note");
        noteOnly.report = ReEntryReport{};
        noteOnly.report->vision = QString();
        QTest::newRow("empty vision falls to the note")
            << std::optional(noteOnly) << QStringList{QStringLiteral("only the note"), QString()}
            << QStringLiteral("only the note");

        WibbeltData blank;
        blank.scoring.aiNote = QString();
        QTest::newRow("empty note gives the dash")
            << std::optional(blank) << QStringList{QString()} << QStringLiteral("—");
    }
    void recordTextsInSearchOrder()
    {
        QFETCH(std::optional<WibbeltData>, data);
        QFETCH(QStringList, pieces);
        QFETCH(QString, summary);
        const SearchSource source = portfolioSearch::sourceOf(
            row(QStringLiteral("Name"), QStringLiteral("/p/n"), data));
        QCOMPARE(source.path, QStringLiteral("/p/n"));
        QCOMPARE(source.displayName, QStringLiteral("Name"));
        QCOMPARE(source.pieces, pieces);
        QCOMPARE(source.summary, summary);
    }

    void documentJoinsAndFolds()
    {
        const SearchSource source{QStringLiteral("/p/Tool-Box"),
                                  QStringLiteral("Tool-Box"),
                                  {QStringLiteral("Café Notes"), QStringLiteral("v1.2")},
                                  QStringLiteral("—")};
        const ProjectSearch::Doc doc = portfolioSearch::documentOf(source, QStringLiteral("Read_Me"));
        QCOMPARE(doc.text, QStringLiteral("tool box  p tool box cafe notes v1 2 read me"));
        QCOMPARE(doc.squashed, QStringLiteral("toolboxptoolboxcafenotesv12readme"));
        // Without record texts or documents: name and path alone (the documents' empty text
        // leaves one trailing space).
        const ProjectSearch::Doc bare = portfolioSearch::documentOf(
            {QStringLiteral("/p/x"), QStringLiteral("X"), {}, QStringLiteral("—")}, QString());
        QCOMPARE(bare.text, QStringLiteral("x  p x "));
    }

    void aLaterPathReplacesAnEarlierOne()
    {
        const std::vector<SearchSource> sources{
            {QStringLiteral("/p/a"), QStringLiteral("First"), {}, {}},
            {QStringLiteral("/p/b"), QStringLiteral("Other"), {}, {}},
            {QStringLiteral("/p/a"), QStringLiteral("Second"), {}, {}},
        };
        QList<qsizetype> limits;
        const auto docs = portfolioSearch::buildDocs(sources, [&](const QString& folder, qsizetype limit) -> QString {
            limits << limit;
            return QStringLiteral("doc of ") + folder;
        });
        QCOMPARE(docs.size(), 2);
        QCOMPARE(docs.value(QStringLiteral("/p/a")).text, QStringLiteral("second  p a doc of  p a"));
        QCOMPARE(limits, (QList<qsizetype>{2500, 2500, 2500}));
    }
};

TAVRIN_TEST(PortfolioSearchTest)
#include "PortfolioSearchTest.moc"
