#include "Tavrin/Store/WibbeltStore.h"
#include "Tavrin/Usage/TokenHistoryBuilder.h"
#include "Tavrin/Usage/TokenRefresh.h"
#include "Tavrin/Usage/TranscriptFiles.h"
#include "tests/Tavrin/Usage/Tokens/TranscriptFixture.h"
#include "tests/Tavrin/Usage/UsageOf.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <future>
#include <utility>

using namespace tavrin;

namespace {

// The moment the tests' store lives at, mid-afternoon in the tests' zone: "today" is this day on
// any date the suite runs, also a second before midnight.
const QDateTime fixedNow(QDate(2026, 6, 10), QTime(13, 30), Qt::UTC);

QByteArray lineNow(const QString& id, qint64 output, const QString& cwd)
{
    test::AssistantLine line{id, fixedNow.toString(Qt::ISODateWithMs), 0, output};
    line.cwd = cwd;
    return line.bytes();
}

// Appends lines written at the store's moment and stamps the file as changed then, as the kernel
// would on a machine of that date: transcripts are picked by when they last changed.
void appendNow(const QString& path, const QByteArray& lines)
{
    test::appendTo(path, lines);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(fixedNow, QFileDevice::FileModificationTime));
}

// The fixture's store on the tests' clock.
WibbeltStore& storeAtFixedNow(test::StoreFixture& fixture)
{
    fixture.store().setClock([] { return fixedNow; });
    return fixture.store();
}

// Holds the history update on the I/O pool until release(), then lets it run as the program's.
class HeldHistoryUpdate final {
public:
    HeldHistoryUpdate() = default;
    ~HeldHistoryUpdate() { release(); }

    TokenRefresh::HistoryUpdate update() const
    {
        return
            [released = m_released](ClaudeTokenHistory::Builder& builder, const QDateTime& now, const QTimeZone& zone) {
                released.wait();
                return builder.update(now, zone);
            };
    }
    void release()
    {
        if (std::exchange(m_releasedYet, true))
            return;
        m_release.set_value();
    }

private:
    Q_DISABLE_COPY_MOVE(HeldHistoryUpdate)
    std::promise<void> m_release;
    std::shared_future<void> m_released = m_release.get_future().share();
    bool m_releasedYet = false;
};

} // namespace

class TokenStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        qunsetenv("BRUMMHOLT_TRANSCRIPTS_DIR");
        QFile::remove(ClaudeTokenHistory::Builder::defaultFile());
        QDir(test::homeDir() + u"/.claude/projects"_qs).removeRecursively();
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
        appendNow(transcript, lineNow(u"a"_qs, 40, u"/w/atlas"_qs) + lineNow(u"a"_qs, 50, u"/w/atlas"_qs));

        test::StoreFixture fixture;
        WibbeltStore& store = storeAtFixedNow(fixture);
        QSignalSpy changes(&test::usageOf(store), &UsageStore::tokensChanged); // attached before the start-up
        fixture.await(store.start());
        // The history follows on its own after the start-up.
        QTRY_VERIFY(!test::usageOf(store).state().claudeHistoryBuilding);

        const auto& summary = test::usageOf(store).state().claudeTokens;
        QVERIFY(summary);
        QCOMPARE(summary->today.output, 50);
        QCOMPARE(summary->byProject.size(), size_t(1));
        QCOMPARE(summary->byProject.front().name, u"atlas"_qs);
        const auto& history = test::usageOf(store).state().claudeTokenHistory;
        QVERIFY(history);
        QCOMPARE(history->offsets.keys(), QList<QString>{transcript});
        QVERIFY(!test::usageOf(store).state().claudeHistoryBuilding);
        QVERIFY(!changes.isEmpty());
        // Saved, so that the next start reads only what is new.
        const auto saved = ClaudeTokenHistory::decodeRollup(test::readFile(ClaudeTokenHistory::Builder::defaultFile()));
        QCOMPARE(saved.rollup, *history);
        QVERIFY(QFile::remove(transcript));
    }

    // A folder is named after the first cached project at exactly that path, else after itself.
    void theSummaryNamesFoldersAfterTheCachedProjects()
    {
        const QString folder = test::homeDir() + u"/.claude/projects/-w-atlas"_qs;
        appendNow(folder + u"/s.jsonl"_qs,
                  lineNow(u"a"_qs, 40, u"/w/atlas"_qs) + lineNow(u"b"_qs, 30, u"/w/atlas/ios"_qs));
        test::StoreFixture fixture;
        WibbeltStore& store = storeAtFixedNow(fixture);
        FolderCache first;
        first.displayName = u"Atlas"_qs;
        first.path = u"/w/atlas"_qs;
        FolderCache second = first;
        second.displayName = u"Atlas copy"_qs;
        store.setCachedFolders({first, second});

        fixture.await(test::usageOf(store).refreshClaudeTokens(store.now()));
        QTRY_VERIFY(!test::usageOf(store).state().claudeHistoryBuilding);

        QStringList names;
        for (const auto& project : test::usageOf(store).state().claudeTokens->byProject)
            names << project.name;
        QCOMPARE(names, (QStringList{u"Atlas"_qs, u"ios"_qs}));
    }

    // The history update, minutes long the first time, is not waited for: the summary is
    // counted again while it runs, and the history follows once it is done.
    void theSummaryIsCountedAgainWhileTheHistoryIsBuilt()
    {
        const QString transcript = test::homeDir() + u"/.claude/projects/-w-atlas/s.jsonl"_qs;
        appendNow(transcript, lineNow(u"a"_qs, 40, u"/w/atlas"_qs));
        test::StoreFixture fixture;
        WibbeltStore& store = storeAtFixedNow(fixture);
        HeldHistoryUpdate held; // released as the test ends, should it end early
        TokenRefresh refresh(transcripts::defaultRoot(), ClaudeTokenHistory::Builder::defaultFile(), held.update());

        fixture.await(refresh.refresh(&test::usageOf(store), store.now()));
        QCOMPARE(test::usageOf(store).state().claudeTokens->today.output, 40);
        QVERIFY(test::usageOf(store).state().claudeHistoryBuilding);
        appendNow(transcript, lineNow(u"b"_qs, 2, u"/w/atlas"_qs));
        fixture.await(refresh.refresh(&test::usageOf(store), store.now()));
        QCOMPARE(test::usageOf(store).state().claudeTokens->today.output, 42);
        QVERIFY(!test::usageOf(store).state().claudeTokenHistory);

        held.release();
        QTRY_VERIFY(!test::usageOf(store).state().claudeHistoryBuilding);
        const auto& history = test::usageOf(store).state().claudeTokenHistory;
        QVERIFY(history);
        QCOMPARE(history->offsets.keys(), QList<QString>{transcript});
    }

    // Only a slow history update is logged, with its whole seconds.
    void slowHistoryLine_data()
    {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<QString>("line");
        QTest::newRow("quick") << qint64(5999) << QString();
        QTest::newRow("six seconds") << qint64(6000) << u"Claude token history: 42 days read in 6 s"_qs;
        QTest::newRow("fraction dropped") << qint64(61999) << u"Claude token history: 42 days read in 61 s"_qs;
    }
    void slowHistoryLine()
    {
        QFETCH(qint64, elapsedMs);
        QFETCH(QString, line);
        QCOMPARE(TokenRefresh::slowHistoryLine(42, elapsedMs).value_or(QString()), line);
    }
};

TAVRIN_TEST(TokenStoreTest)

#include "TokenStoreTest.moc"
