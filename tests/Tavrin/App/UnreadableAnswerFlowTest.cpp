/*
 * Plays one scripted agent reply through the program and follows it to the project records on
 * disk. The reply has to be in place before the program starts, and the rating is asked for only
 * once scanning has settled. The outcome is then read from the status line, from a snapshot of the
 * project states and from the decoded record files.
 */
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/support/BridgeFlowFixture.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::test;

// The real program through its automation bridge, with the fake Claude Code answering the quick
// rating in prose: each project counts as failed, the status line says why, and nothing of the
// prose is stored as a rating or as the text to pick up from.
class UnreadableAnswerFlowTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { m_flow = std::make_unique<BridgeFlowFixture>(BridgeFlowFixture::Screen::virtualDisplay); }

    void aQuickRatingInProseFailsAndStoresNothing()
    {
        RunningApp::Options options;
        options.repositories = {u"atlas"_qs, u"borealis"_qs};
        RunningApp& app = m_flow->prepare(options);
        // The envelope itself reports success, so the failure expected below has to come from
        // reading the answer's text, not from a failed run.
        const QJsonObject result{{u"type"_qs, u"result"_qs},
                                 {u"subtype"_qs, u"success"_qs},
                                 {u"is_error"_qs, false},
                                 {u"result"_qs, u"**atlas** looks like a promising project with steady work."_qs}};
        // Compact output keeps the object on a single line, as a .jsonl file needs.
        writeFile(app.claudeScript() + u"/default.jsonl"_qs,
                  QJsonDocument(result).toJson(QJsonDocument::Compact) + '\n');
        QVERIFY2(app.start(), qPrintable(app.error()));
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));
        QVERIFY(app.action(u"triage"_qs).success);
        // One error for each entry in options.repositories, so the number changes with that list.
        QVERIFY2(app.waitForState(u"status"_qs, valueHas(u"2 errors"_qs), 60000),
                 qPrintable(app.lastState(u"status"_qs)));
        QVERIFY2(app.lastState(u"status"_qs).endsWith(u"The AI’s answer could not be read. Nothing was saved."_qs),
                 qPrintable(app.lastState(u"status"_qs)));
        // The error count can show while scanning is still true; waiting here lets the pass end
        // before the records are read.
        QVERIFY(app.waitForState(u"scanning"_qs, valueIs(u"false"_qs), 60000));
        const QMap<QString, QString> state = app.snapshot();
        for (const QString& name : options.repositories) {
            // The space after the dash makes it the whole value: "score=-1 " would not match.
            QVERIFY2(state.value(u"project."_qs + name).startsWith(u"score=- "_qs),
                     qPrintable(state.value(u"project."_qs + name)));
            const auto record = FolderCache::decodeRecord(readFile(ProjectScanner::recordPath(app.projectPath(name))));
            QVERIFY(record);
            QVERIFY2(!record->report, qPrintable(name));
            QCOMPARE(record->scoring.overallGemScore, std::nullopt);
            // A stored scan is allowed as long as it holds no fast rating.
            QVERIFY(!record->scan || !record->scan->fast);
        }
        QVERIFY(app.navigate(u"main"_qs, {{u"list"_qs, u"heute"_qs}}).success);
        QVERIFY(!m_flow->screenshot(u"UnreadableAnswer-quick-rating"_qs).isNull());
        QVERIFY2(app.stop(), qPrintable(app.exitInfo()));
    }

private:
    std::unique_ptr<BridgeFlowFixture> m_flow;
};

TAVRIN_TEST(UnreadableAnswerFlowTest)

#include "UnreadableAnswerFlowTest.moc"
