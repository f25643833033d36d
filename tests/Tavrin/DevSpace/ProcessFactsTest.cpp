/*
 * Checks how ProcessFacts learns which process works in which folder, by three routes: procCwds,
 * scanCwds and processCwds. Two tests start a real sleep in a folder of the test home, read the
 * list while it runs, then end it and look for its entry. The table test gives parseLsofFields
 * prepared text instead, so unusual names need no real process. processInside then turns a list
 * and a folder into the command's name.
 */
#include "Tavrin/DevSpace/ProcessFacts.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QtTest>

using namespace tavrin;

// The working folders of the user's processes as the kernel shows them.
class ProcessFactsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aChildIsFoundInItsFolderAndThisProcessIsNot()
    {
        const QString folder = test::homeDir() + "/busy";
        QVERIFY(QDir().mkpath(folder));
        QProcess child;
        child.setWorkingDirectory(folder);
        child.start("/bin/sleep", {"300"});
        QVERIFY(child.waitForStarted());
        // The own pid is handed to procCwds, which has to leave that process out of its answer.
        const qint32 own = qint32(QCoreApplication::applicationPid());
        const qint32 pid = qint32(child.processId());
        const std::optional<std::vector<ProcessFacts::OpenFolder>> found = ProcessFacts::procCwds(own);
        const std::optional<std::vector<ProcessFacts::OpenFolder>> viaScan = ProcessFacts::scanCwds();
        // Both lists are taken before the child ends, since a finished process has no working
        // folder to show. The checks follow, because a failing one returns at once.
        child.kill();
        child.waitForFinished();
        QVERIFY(found);
        // The kernel reports the resolved path, so the expected one is made canonical too.
        const ProcessFacts::OpenFolder expected{pid, "sleep", QDir(folder).canonicalPath()};
        QVERIFY(std::find(found->begin(), found->end(), expected) != found->end());
        QVERIFY(viaScan && std::find(viaScan->begin(), viaScan->end(), expected) != viaScan->end());
        for (const ProcessFacts::OpenFolder& process : *found) {
            QVERIFY(process.pid != own);
            QVERIFY(process.path != "/");
        }
        QCOMPARE(ProcessFacts::processInside(folder, *found), std::optional<QString>("sleep"));
    }

    void lsofFieldsAreUnescaped_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QStringList>("processes");
        // Real line feeds separate the fields p (pid), c (command) and n (name); the doubled
        // backslash puts a backslash and an n into the name itself.
        QTest::newRow("line feed") << u"p42\ncsleep\nn/home/u/two\\nlines\n"_qs
                                   << QStringList{u"42 sleep /home/u/two\nlines"_qs};
        QTest::newRow("backslash") << u"p42\ncsh\nn/home/u/back\\\\nslash\n"_qs
                                   << QStringList{u"42 sh /home/u/back\\nslash"_qs};
        // The two escaped bytes c3 a9 are one UTF-8 character, so they have to be joined before
        // decoding.
        QTest::newRow("tab and bytes") << u"p42\ncsh\nn/h/caf\\xc3\\xa9\\tx\\x7f\n"_qs
                                       << QStringList{u"42 sh /h/caf\u00E9\tx\x7f"_qs};
        QTest::newRow("a command with a blank") << u"p42\ncmy\\x20tool\nn/h\n"_qs << QStringList{u"42 my tool /h"_qs};
        // "^A" may stand for byte 1 or for two typed characters, so one process yields two
        // entries, the control character first. The literal is split because "\x01b" would be read
        // as a single escape.
        QTest::newRow("caret or control character") << u"p42\ncsh\nn/h/a^Ab\n"_qs
                                                    << QStringList{u"42 sh /h/a\x01"
                                                                   u"b"_qs,
                                                                   u"42 sh /h/a^Ab"_qs};
        // None of these is a complete escape: \q is unknown, the letter after the caret is lower
        // case and \x4 has one digit. They stay as they are.
        QTest::newRow("a lone backslash or caret")
            << u"p42\ncsh\nn/h/a\\q^a\\x4\n"_qs << QStringList{u"42 sh /h/a\\q^a\\x4"_qs};
        // 7 is the own pid passed below and process 8 sits in "/", which leaves process 9 alone.
        QTest::newRow("own process and root left out")
            << u"p7\ncme\nn/x\np8\ncinit\nn/\np9\ncsh\nn/y\n"_qs << QStringList{u"9 sh /y"_qs};
    }
    void lsofFieldsAreUnescaped()
    {
        QFETCH(QString, output);
        QFETCH(QStringList, processes);
        QStringList found;
        for (const ProcessFacts::OpenFolder& process : ProcessFacts::parseLsofFields(output, 7))
            found.append(QString::number(process.pid) + u' ' + process.command + u' ' + process.path);
        QCOMPARE(found, processes);
    }

    // lsof prints a line feed in a folder's name as "\n": the process is still found in it.
    void aProcessInAFolderWithALineFeedIsFound()
    {
        // This literal holds a real line feed, so the folder on disk has one in its name.
        const QString folder = test::homeDir() + u"/two\nlines"_qs;
        QVERIFY(QDir().mkpath(folder));
        QProcess child;
        child.setWorkingDirectory(folder);
        child.start(u"/bin/sleep"_qs, {u"300"_qs});
        QVERIFY(child.waitForStarted());
        const std::optional<std::vector<ProcessFacts::OpenFolder>> found = ProcessFacts::processCwds();
        child.kill();
        child.waitForFinished();
        QVERIFY(found);
        QCOMPARE(ProcessFacts::processInside(QDir(folder).canonicalPath(), *found), std::optional(u"sleep"_qs));
    }
};

TAVRIN_TEST(ProcessFactsTest)

#include "ProcessFactsTest.moc"
