/*
 * Checks how a recording turns into text and then into a find, with a scripted recogniser in place
 * of speech recognition. The tests follow the path in pieces: VoiceMemoFolder hands recordings on,
 * vocabulary() lists the words to listen for, transcribeVoiceMemo gives text, a notice or nothing,
 * and takeVoiceMemo stores the find. The time of a pass is an argument counted from memoStart, so
 * an hour of failures is tested without waiting. Passes that must remember earlier failures share
 * one CalloutStore and one item id.
 */
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/VoiceMemoErrors.h"
#include "Tavrin/Callouts/VoiceMemoFolder.h"
#include "Tavrin/Callouts/WatchVoiceMemos.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

namespace {

// One pass's attempt at the item: seconds after the first, and what the recogniser does:
// "text:<transcript>", "fail:<message>" or "timeout".
struct MemoAttempt {
    // Counted from memoStart and not from the previous attempt: 1800 followed by 3599 means half
    // an hour, then one second short of the hour.
    qint64 second;
    QString outcome;
};

const QDateTime memoStart(QDate(2026, 3, 10), QTime(10, 0));
const QString memoPath = u"/memos/one.m4a"_qs;
const QString noWords = u"Voice memo from the Watch: no words recognized. The recording is kept on this computer."_qs;

// Builds the whole expected notice around the failure's own description. The tests compare it
// exactly, so a change of wording in the notice has to be repeated here.
QString couldNot(const QString& description)
{
    return u"Voice memo from the Watch: could not be transcribed ("_qs + description
        + u"). The recording is kept on this computer."_qs;
}

// A recogniser that does what the attempt says and remembers the vocabulary it was given.
WatchVoiceMemos::Transcriber memoTranscriber(const QString& outcome, QStringList* vocabularySeen = nullptr)
{
    // Captures of a coroutine lambda live in the closure and not in the coroutine's frame, so the
    // Transcriber has to outlive the task it returns.
    return [outcome, vocabularySeen](QString, QStringList vocabulary) -> QCoro::Task<QString> {
        if (vocabularySeen)
            *vocabularySeen = vocabulary;
        if (outcome == u"timeout"_qs)
            throw VoiceMemo::TimedOut();
        if (outcome.startsWith(u"fail:"_qs))
            throw VoiceMemo::RecognitionFailed(outcome.mid(5));
        // A further outcome, matched whole because it has no five-character prefix. Without this
        // check the last line would return "ong" as the transcript.
        if (outcome == u"too long"_qs)
            throw VoiceMemo::TooLong();
        // "text:" and "fail:" are both five characters long, so one offset serves both. "text:"
        // alone gives an empty transcript, and blanks after the colon are kept.
        co_return outcome.mid(5);
    };
}

// The path is derived from the name, so "atlas" gives "/code/atlas". The nickname and routing
// checks rely on exactly that path.
FolderCache memoProject(const QString& name)
{
    FolderCache row;
    row.id = QUuid::createUuid();
    row.displayName = name;
    row.path = u"/code/"_qs + name;
    return row;
}

// A log message that ends with `text`, whatever names its category in front.
QRegularExpression memoLogLine(const QString& text)
{
    // Escaping makes the brackets in "(12 characters)" literal instead of a group, and the end
    // anchor rejects a message that goes on after the text.
    return QRegularExpression(QRegularExpression::escape(text) + u'$');
}

} // namespace

Q_DECLARE_METATYPE(QList<MemoAttempt>)

// The text a watch recording gives its callout: the transcript, a notice when there are no
// words, nothing while it keeps failing for less than an hour, and a notice after that.
class WatchVoiceMemoTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void eachPassAnswersByTheItemsFailures_data()
    {
        QTest::addColumn<QList<MemoAttempt>>("attempts");
        QTest::addColumn<QStringList>("answers"); // "-": none, the item waits
        QTest::newRow("a transcript") << QList<MemoAttempt>{{0, u"text:Ship the atlas beta"_qs}}
                                      << QStringList{u"Ship the atlas beta"_qs};
        QTest::newRow("blanks kept as given")
            << QList<MemoAttempt>{{0, u"text:  two words "_qs}} << QStringList{u"  two words "_qs};
        // An empty transcript counts as a result and not as a failure: the notice comes on the
        // first pass.
        QTest::newRow("no words") << QList<MemoAttempt>{{0, u"text:"_qs}} << QStringList{noWords};
        // Failures at 0, 1800 and 3599 seconds wait. At 3600 the hour since the first failure is
        // full, so the notice appears, with that pass's message "model gone" and not the earlier
        // "decoder broke".
        QTest::newRow("an hour of failures")
            << QList<MemoAttempt>{{0, u"fail:decoder broke"_qs},
                                  {1800, u"fail:decoder broke"_qs},
                                  {3599, u"fail:decoder broke"_qs},
                                  {3600, u"fail:model gone"_qs},
                                  {4000, u"fail:model gone"_qs}}
            << QStringList{u"-"_qs, u"-"_qs, u"-"_qs, couldNot(u"model gone"_qs), couldNot(u"model gone"_qs)};
        QTest::newRow("the time-out's own text")
            << QList<MemoAttempt>{{0, u"timeout"_qs}, {3600, u"timeout"_qs}}
            << QStringList{u"-"_qs, couldNot(u"Speech recognition took too long."_qs)};
        // Trying again would decode the same sound again: the first failure is the last.
        QTest::newRow("too long, at once")
            << QList<MemoAttempt>{{0, u"too long"_qs}}
            << QStringList{couldNot(u"The recording is too long to transcribe (more than 10 minutes of sound)."_qs)};
        // The success at 2000 clears the history, so the hour runs from the failure at 4000: 7599
        // is 3599 seconds later and waits, 7600 gives the notice. If the first failure at 0 still
        // counted, the pass at 4000 would already give one.
        QTest::newRow("a success starts the hour anew")
            << QList<MemoAttempt>{{0, u"fail:busy"_qs},    {1800, u"fail:busy"_qs}, {2000, u"text:found it"_qs},
                                  {4000, u"fail:busy"_qs}, {7599, u"fail:busy"_qs}, {7600, u"fail:busy"_qs}}
            << QStringList{u"-"_qs, u"-"_qs, u"found it"_qs, u"-"_qs, u"-"_qs, couldNot(u"busy"_qs)};
    }
    void eachPassAnswersByTheItemsFailures()
    {
        QFETCH(QList<MemoAttempt>, attempts);
        QFETCH(QStringList, answers);
        test::StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        // One id and one store serve the whole row, because the hour is measured across passes
        // over the same item.
        const QUuid item = QUuid::createUuid();
        for (qsizetype i = 0; i < attempts.size(); ++i) {
            std::optional<QString> answer;
            // The closure is a temporary that lives until the end of this statement. As await runs
            // the task within it, the captured references and the closure stay valid throughout.
            fixture.await([&]() -> QCoro::Task<> {
                const QDateTime at = memoStart.addSecs(attempts[i].second);
                WatchVoiceMemos::Transcriber transcriber = memoTranscriber(attempts[i].outcome);
                answer = co_await callouts.capture().transcribeVoiceMemo(item, memoPath, at, std::move(transcriber));
            }());
            // No answer is written as "-", so that waiting can stand in the same list as the
            // expected texts.
            QCOMPARE(answer.value_or(u"-"_qs), answers[i]);
        }
    }

    void theLogSaysWhatHappened()
    {
        test::StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        const QUuid item = QUuid::createUuid();
        // The blanks count; the failure is logged as an error with the recogniser's own words.
        QTest::ignoreMessage(QtInfoMsg, memoLogLine(u"Callout sync: voice memo transcribed (12 characters)"_qs));
        // An expected message that never arrives fails the test, so these calls are checks and
        // must come before the passes that log. In the first one, 12 is two blanks, nine
        // characters of "two words" and one blank.
        QTest::ignoreMessage(QtInfoMsg, memoLogLine(u"Callout sync: voice memo transcribed (0 characters)"_qs));
        QTest::ignoreMessage(QtCriticalMsg,
                             memoLogLine(u"Callout sync: voice memo not transcribed yet — decoder broke"_qs));
        // The failing outcome comes last and at the same time as the successes, so no hour has
        // passed and the log says "not transcribed yet".
        for (const QString& outcome : {u"text:  two words "_qs, u"text:"_qs, u"fail:decoder broke"_qs})
            fixture.await([&]() -> QCoro::Task<> {
                WatchVoiceMemos::Transcriber transcriber = memoTranscriber(outcome);
                co_await callouts.capture().transcribeVoiceMemo(item, memoPath, memoStart, std::move(transcriber));
            }());
    }

    void theRecogniserHearsTheProjectNames()
    {
        test::StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        // The cached folders and the nicknames must be in place before the pass, since the
        // vocabulary handed to the recogniser is made from them.
        fixture.store().setCachedFolders({memoProject(u"dark_mode-kit"_qs), memoProject(u"atlas"_qs)});
        // The book on disk may hold nicknames of earlier tests: this one knows one only.
        callouts.para().changePara([](ParaBook& book) { book.aliases = {{u"the map"_qs, u"/code/atlas"_qs}}; });
        QStringList heard;
        fixture.await([&]() -> QCoro::Task<> {
            WatchVoiceMemos::Transcriber transcriber = memoTranscriber(u"text:x"_qs, &heard);
            co_await callouts.capture().transcribeVoiceMemo(QUuid::createUuid(), memoPath, memoStart,
                                                            std::move(transcriber));
        }());
        // "dark_mode-kit" is heard as "dark mode kit": underscore and hyphen become blanks. The
        // order is project names as cached, then nicknames, then the app's own name.
        QCOMPARE(heard, (QStringList{u"dark mode kit"_qs, u"atlas"_qs, u"the map"_qs, u"Tavrin"_qs}));
    }

    // A recording becomes a callout by its words; one without words stores nothing, one not
    // transcribed yet waits.
    void aRecordingIsTakenByItsWords_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("failure"); // empty: stored
        QTest::newRow("words") << u"text:Idea for atlas: a dark mode"_qs << QString();
        // On this path an empty transcript is reported as a failure and stores nothing, whereas
        // transcribeVoiceMemo answers it with the full notice.
        QTest::newRow("no words") << u"text:"_qs << u"no words recognized"_qs;
        QTest::newRow("not yet") << u"fail:busy"_qs << u"not transcribed yet"_qs;
    }
    void aRecordingIsTakenByItsWords()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, failure);
        test::StoreFixture fixture;
        CalloutStore& callouts = fixture.store().attachOnce<CalloutStore>();
        // Routing needs the project to be known before the recording is taken: the word "atlas" in
        // the transcript then leads to /code/atlas.
        fixture.store().setCachedFolders({memoProject(u"atlas"_qs)});
        const QUuid id = QUuid::createUuid();
        std::optional<QString> failed;
        fixture.await([&]() -> QCoro::Task<> {
            const QString source = u"watch"_qs;
            WatchVoiceMemos::Transcriber transcriber = memoTranscriber(outcome);
            failed = co_await callouts.capture().takeVoiceMemo(id, memoPath, source, std::move(transcriber));
        }());
        QCOMPARE(failed.value_or(QString()), failure);
        const std::vector<Find>& stored = fixture.store().attachOnce<CalloutStore>().finds();
        // Looked up by the id passed to takeVoiceMemo, which the stored find must carry.
        const auto found = std::find_if(stored.begin(), stored.end(), [&](const Find& find) { return find.id == id; });
        QCOMPARE(found != stored.end(), failure.isEmpty());
        if (found != stored.end()) {
            QCOMPARE(found->source, u"watch"_qs);
            QCOMPARE(found->project, std::optional(u"/code/atlas"_qs)); // routed by its words
        }
    }

    // The folder hands each new recording on once, under the id its name gives.
    void theMemoFolderHandsOnEachRecordingOnce()
    {
        QTemporaryDir folder;
        const QUuid named = QUuid::createUuid();
        // A file named by a UUID keeps that UUID as its id; for other names the test asks
        // VoiceMemoFolder::idOf.
        test::writeFile(folder.filePath(named.toString(QUuid::WithoutBraces) + u".m4a"_qs), "audio");
        test::writeFile(folder.filePath(u"known.m4a"_qs), "audio");
        test::writeFile(folder.filePath(u"notes.txt"_qs), "not a recording");
        QList<QUuid> taken;
        const QUuid known = VoiceMemoFolder::idOf(u"known.m4a"_qs);
        // The first callback tells which ids are already known, the second receives each recording
        // handed on. Both capture locals by reference, so those locals are declared first and
        // outlive memos.
        VoiceMemoFolder memos(
            folder.path(), [&](const QUuid& id) { return id == known; },
            [&](const QUuid& id, const QString&) { taken << id; });
        memos.look();
        // Of the three files only the UUID-named one is handed on: known.m4a is reported as known,
        // and notes.txt is not a recording.
        QCOMPARE(taken, QList<QUuid>{named});
        memos.look();
        QCOMPARE(taken.size(), 1);
        // A new recording is seen once the folder is quiet again.
        test::writeFile(folder.filePath(u"later.m4a"_qs), "audio");
        // No look() is called here: the folder has to notice the new file by itself while this
        // macro runs the event loop, for at most five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(taken.size(), 2, 5000);
        QCOMPARE(taken.last(), VoiceMemoFolder::idOf(u"later.m4a"_qs));
        // The id must depend on the name alone, so that the same file is recognised again; a
        // random id would differ between the two calls.
        QCOMPARE(VoiceMemoFolder::idOf(u"later.m4a"_qs), VoiceMemoFolder::idOf(u"later.m4a"_qs));
        // A plain look() would skip this file as handed on already. After retryLater the next look
        // hands it on again, which takes the count from 2 to 3.
        memos.retryLater(folder.filePath(u"later.m4a"_qs));
        memos.look();
        QCOMPARE(taken.size(), 3);
    }

    void theVocabularyPutsTheNamesFirst_data()
    {
        QTest::addColumn<int>("projects");
        QTest::addColumn<bool>("alias");
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("last");
        // The size is the projects, plus one for the nickname if there is one, plus one for the
        // app's name: 0+0+1, 1+1+1 and 160+1+1. The list itself is not shortened for many
        // projects.
        QTest::newRow("nothing known") << 0 << false << 1 << u"Tavrin"_qs;
        QTest::newRow("one project, one nickname") << 1 << true << 3 << u"Tavrin"_qs;
        QTest::newRow("160 projects") << 160 << true << 162 << u"Tavrin"_qs;
    }
    void theVocabularyPutsTheNamesFirst()
    {
        QFETCH(int, projects);
        QFETCH(bool, alias);
        QFETCH(int, size);
        QFETCH(QString, last);
        std::vector<FolderCache> rows;
        for (const QString& name : test::projectNames(projects))
            rows.push_back(memoProject(name));
        ParaBook book;
        if (alias)
            book.aliases.insert(u"nick"_qs, u"/code/p00"_qs);
        const QStringList words = WatchVoiceMemos::vocabulary(rows, book);
        QCOMPARE(words.size(), size);
        QCOMPARE(words.last(), last);
        // The recogniser takes the first entries: with many projects, only their names.
        QCOMPARE(words.mid(0, projects), test::projectNames(projects));
        // Indexes start at 0, so the entry at `projects` is the first after the project names.
        if (alias)
            QCOMPARE(words.at(projects), u"nick"_qs);
    }
};

TAVRIN_TEST(WatchVoiceMemoTest)
#include "WatchVoiceMemoTest.moc"
