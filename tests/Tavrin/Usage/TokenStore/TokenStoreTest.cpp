#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "common/Dates.h"
#include "tests/Tavrin/Store/StoreFixture.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/support/TestRegistry.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

namespace {

QByteArray lineNow(const QString& id, qint64 output, const QString& cwd)
{
    test::AssistantLine line{id, QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs), 0, output};
    line.cwd = cwd;
    return line.bytes();
}

} // namespace

class TokenStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        QFile::remove(ClaudeTokenHistory::Builder::defaultFile());
    }

    void startUpReadsTheTranscriptsIntoSummaryAndHistory_data()
    {
        QTest::addColumn<QString>("variable");
        QTest::addColumn<QString>("folder");
        QTest::newRow("home folder") << QString() << test::homeDir() + u"/.claude/projects"_qs;
        QTest::newRow("named by the environment")
            << test::homeDir() + u"/elsewhere"_qs << test::homeDir() + u"/elsewhere"_qs;
        QTest::newRow("empty variable means the home folder") << u""_qs << test::homeDir() + u"/.claude/projects"_qs;
    }
    void startUpReadsTheTranscriptsIntoSummaryAndHistory()
    {
        QFETCH(QString, variable);
        QFETCH(QString, folder);
        if (!variable.isNull())
            qputenv("BRUMMHOLT_TRANSCRIPTS_DIR", variable.toUtf8());
        const QString transcript = folder + u"/-w-atlas/" + QTest::currentDataTag() + u".jsonl"_qs;
        test::appendTo(transcript, lineNow(u"a"_qs, 40, u"/w/atlas"_qs) + lineNow(u"a"_qs, 50, u"/w/atlas"_qs));

        test::StoreFixture fixture;
        WibbeltStore& store = fixture.store();
        QSignalSpy changes(&store, &WibbeltStore::changed);
        fixture.await(store.start());

        const auto& summary = store.state().claudeTokens;
        QVERIFY(summary);
        QCOMPARE(summary->today.output, 50);
        QCOMPARE(summary->byProject.size(), size_t(1));
        QCOMPARE(summary->byProject.front().name, u"atlas"_qs);
        const auto& history = store.state().claudeTokenHistory;
        QVERIFY(history);
        QCOMPARE(history->offsets.keys(), QList<QString>{transcript});
        QVERIFY(!store.state().claudeHistoryBuilding);
        bool tokensTouched = false;
        for (const auto& change : changes)
            tokensTouched = tokensTouched || change.at(0).value<StoreAspects>().testFlag(StoreAspect::Tokens);
        QVERIFY(tokensTouched);
        // Saved, so that the next start reads only what is new.
        const auto saved = ClaudeTokenHistory::decodeRollup(test::readFile(ClaudeTokenHistory::Builder::defaultFile()));
        QCOMPARE(saved.rollup, *history);
        QVERIFY(QFile::remove(transcript));
    }
};

TAVRIN_TEST(TokenStoreTest)

#include "TokenStoreTest.moc"
