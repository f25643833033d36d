#include "Tavrin/DevSpace/UseSurvey.h"
#include "Tavrin/DevSpace/FolderUsers.h"
#include "tests/Tavrin/DevSpace/FolderUserChild.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <chrono>
#include <memory>
#include <stop_token>

using namespace tavrin;
using Way = test::FolderUserChild::Way;

namespace {

// When a child begins to use its folder: before the batch's look, started after it, or running
// since before it (and so met by the look) and beginning after it.
enum class UseBegins { before, startedAfter, cuedAfter };

} // namespace

Q_DECLARE_METATYPE(UseBegins)

// The in-use check of a batch of removals with real processes: one look over /proc for all the
// folders, then for each right before it goes the full check again or the cheap one. A folder a
// process uses stays, whether the process came before the look or after it.
class UseSurveyTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_root;

    QString folder(const QString& name) const { return m_root->path() + u'/' + name; }

private Q_SLOTS:
    void init()
    {
        m_root = std::make_unique<QTemporaryDir>();
        for (const QString& name : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs})
            test::writeFile(folder(name) + u"/sub/blob.bin"_qs, "x");
    }
    void cleanup() { m_root.reset(); }

    void aFolderInUseStaysWhenItsUserCameBeforeOrAfterTheLook_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<UseBegins>("when");
        QTest::addColumn<QString>("place");
        QTest::newRow("working in it before") << Way::workingFolder << UseBegins::before << u"sub"_qs;
        QTest::newRow("a file open before") << Way::openFile << UseBegins::before << u"sub"_qs;
        QTest::newRow("a file mapped before") << Way::mappedFile << UseBegins::before << u"sub"_qs;
        QTest::newRow("a program in it running before") << Way::programRun << UseBegins::before << u"sub"_qs;
        QTest::newRow("a path descriptor held before") << Way::pathDescriptor << UseBegins::before << u"sub"_qs;
        QTest::newRow("its root before") << Way::rootFolder << UseBegins::before << u"sub"_qs;
        QTest::newRow("working in it after") << Way::workingFolder << UseBegins::startedAfter << u"sub"_qs;
        QTest::newRow("a file open after") << Way::openFile << UseBegins::startedAfter << u"sub"_qs;
        // Opened after the look, then closed: only the memory map holds the file.
        QTest::newRow("a file mapped after") << Way::mappedFile << UseBegins::startedAfter << u"sub"_qs;
        QTest::newRow("a program in it started after") << Way::programRun << UseBegins::startedAfter << u"sub"_qs;
        // Opened after the look without any event of the kernel's.
        QTest::newRow("a path descriptor held after") << Way::pathDescriptor << UseBegins::startedAfter << u"sub"_qs;
        // Taken for its root without any event, the working folder left outside.
        QTest::newRow("its root after") << Way::rootFolder << UseBegins::startedAfter << u"sub"_qs;
        // A process the look met and found using nothing, which the checks after it remember.
        QTest::newRow("running before, working in it after") << Way::workingFolder << UseBegins::cuedAfter << u"sub"_qs;
        QTest::newRow("running before, a file open after") << Way::openFile << UseBegins::cuedAfter << u"sub"_qs;
        QTest::newRow("running before, a file mapped after") << Way::mappedFile << UseBegins::cuedAfter << u"sub"_qs;
        QTest::newRow("running before, a path descriptor held after")
            << Way::pathDescriptor << UseBegins::cuedAfter << u"sub"_qs;
        QTest::newRow("running before, its root after") << Way::rootFolder << UseBegins::cuedAfter << u"sub"_qs;
        // The folder made after the look is not among those watched since: its making is seen.
        QTest::newRow("a file open after, in a folder made after the look")
            << Way::openFile << UseBegins::startedAfter << u"late"_qs;
        QTest::newRow("working after in a folder made after the look")
            << Way::workingFolder << UseBegins::startedAfter << u"late"_qs;
    }
    void aFolderInUseStaysWhenItsUserCameBeforeOrAfterTheLook()
    {
        QFETCH(Way, way);
        QFETCH(UseBegins, when);
        QFETCH(QString, place);
        // What the child holds is there before the look, where the folder is.
        if (place == u"sub"_qs)
            test::FolderUserChild::prepare(way, folder(u"b/sub"_qs));
        const UseSurvey survey({folder(u"a"_qs), folder(u"b"_qs), folder(u"c"_qs)});
        std::unique_ptr<test::FolderUserChild> child;
        const auto start = [&](test::FolderUserChild::Start start) {
            QVERIFY(QDir().mkpath(folder(u"b/"_qs + place)));
            child = std::make_unique<test::FolderUserChild>(way, folder(u"b/"_qs + place), start);
            QVERIFY2(child->failure().isEmpty(), qPrintable(child->failure()));
        };
        if (when == UseBegins::before)
            start(test::FolderUserChild::Start::atOnce);
        if (when == UseBegins::cuedAfter)
            start(test::FolderUserChild::Start::onCue);
        // The first check of the batch takes the look.
        QCOMPARE(survey.inUse(folder(u"a"_qs)), std::nullopt);
        if (when == UseBegins::startedAfter)
            start(test::FolderUserChild::Start::atOnce);
        if (when == UseBegins::cuedAfter) {
            const QString cued = child->cue();
            QVERIFY2(cued.isEmpty(), qPrintable(cued));
        }
        QCOMPARE(survey.inUse(folder(u"b"_qs)), std::optional(child->reason()));
        QCOMPARE(survey.inUse(folder(u"c"_qs)), std::nullopt);
    }

    // A folder the look found in use is asked again in full: once its user has ended it may go.
    void aUserThatEndedAfterTheLookLetsItsFolderGo()
    {
        const UseSurvey survey({folder(u"a"_qs), folder(u"b"_qs)});
        auto child = std::make_unique<test::FolderUserChild>(Way::mappedFile, folder(u"b"_qs) + u"/sub"_qs);
        QVERIFY2(child->failure().isEmpty(), qPrintable(child->failure()));
        QCOMPARE(survey.inUse(folder(u"a"_qs)), std::nullopt);
        child.reset();
        QCOMPARE(survey.inUse(folder(u"b"_qs)), std::nullopt);
    }

    // A folder the survey was not made for gets the full check: a mapped file keeps it.
    void aFolderOutsideTheSurveyGetsTheFullCheck()
    {
        const UseSurvey survey({folder(u"a"_qs)});
        QCOMPARE(survey.inUse(folder(u"a"_qs)), std::nullopt);
        const test::FolderUserChild child(Way::mappedFile, folder(u"d"_qs) + u"/sub"_qs);
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        QCOMPARE(survey.inUse(folder(u"d"_qs)), std::optional(test::FolderUserChild::reason(Way::mappedFile)));
    }

    // A check stopped before its end (the application quitting) has not seen every process: the
    // folder stays, whether the look or the check itself was cut short.
    void aStoppedCheckKeepsTheFolder()
    {
        std::stop_source stopped;
        stopped.request_stop();
        const UseSurvey survey({folder(u"a"_qs)});
        QVERIFY(survey.inUse(folder(u"a"_qs), stopped.get_token()).has_value());
        QVERIFY(FolderUsers::workingOrOpenIn(folder(u"a"_qs), stopped.get_token()).has_value());
        QVERIFY(FolderUsers::inUse(folder(u"a"_qs), stopped.get_token()).has_value());
        // Not stopped, the same folder may go.
        QCOMPARE(survey.inUse(folder(u"a"_qs)), std::nullopt);
    }

    // A look stopped before its end saw only some processes: it is taken again at the next check,
    // and a file mapped since before it still keeps its folder.
    void aStoppedLookIsTakenAgain()
    {
        std::stop_source stopped;
        stopped.request_stop();
        QCOMPARE(FolderUsers::usedEach({folder(u"a"_qs), folder(u"b"_qs)}, stopped.get_token()), std::nullopt);
        const test::FolderUserChild child(Way::mappedFile, folder(u"b/sub"_qs));
        QVERIFY2(child.failure().isEmpty(), qPrintable(child.failure()));
        const UseSurvey survey({folder(u"a"_qs), folder(u"b"_qs)});
        QVERIFY(survey.inUse(folder(u"a"_qs), stopped.get_token()).has_value());
        QCOMPARE(survey.inUse(folder(u"b"_qs)), std::optional(test::FolderUserChild::reason(Way::mappedFile)));
    }

    // A look older than its freshness serves no more: the caller takes a new survey.
    void aStaleSurveyServesNoMore()
    {
        auto now = std::chrono::steady_clock::now();
        const UseSurvey survey({folder(u"a"_qs)}, [&now] { return now; });
        QVERIFY(survey.serves({folder(u"a"_qs)}));
        QCOMPARE(survey.inUse(folder(u"a"_qs)), std::nullopt);
        now += UseSurvey::freshFor;
        QVERIFY(survey.serves({folder(u"a"_qs)}));
        now += std::chrono::seconds(1);
        QVERIFY(!survey.serves({folder(u"a"_qs)}));
        QVERIFY(!survey.serves({}));
    }

    void servesOnlyTheFoldersItWasMadeFor()
    {
        const UseSurvey survey({folder(u"a"_qs), folder(u"b"_qs)});
        QVERIFY(survey.serves({folder(u"a"_qs)}));
        QVERIFY(survey.serves({folder(u"b"_qs), folder(u"a"_qs)}));
        QVERIFY(survey.serves({}));
        QVERIFY(!survey.serves({folder(u"a"_qs), folder(u"c"_qs)}));
        QVERIFY(!survey.serves({folder(u"a"_qs) + u"/sub"_qs}));
    }
};

TAVRIN_TEST(UseSurveyTest)
#include "UseSurveyTest.moc"
