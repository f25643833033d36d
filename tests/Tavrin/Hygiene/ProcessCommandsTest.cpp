/*
 * Checks what LoadWatch tells about a process from its id or its command line: a short label for a
 * parent, the full arguments, and the working directory. The label is plain text work and runs
 * from a table, while the other two ask the system about real sleep processes that the tests start
 * and end themselves. An empty optional or an empty hash is the normal answer for a process that
 * is gone or has nothing worth showing.
 */
#include "Tavrin/Hygiene/ProcessCommands.h"

#include "tests/support/TestRegistry.h"
#include <QProcess>
#include <QTemporaryDir>

#include <QtTest>

using namespace tavrin;

class ProcessCommandsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parentLabel_data()
    {
        QTest::addColumn<QString>("args");
        QTest::addColumn<std::optional<QString>>("label");
        const auto some = [](const char* text) { return std::optional(QString::fromUtf8(text)); };
        // The option -u is skipped, and the first word after it that holds a slash gives its file
        // name.
        QTest::newRow("script of an interpreter")
            << QStringLiteral("/usr/bin/python3 -u ~/tools/watch.py") << some("watch.py");
        // manage.py holds no slash, so it is not taken for a script and the interpreter's own name
        // is the answer.
        QTest::newRow("no word with a path") << QStringLiteral("python3 manage.py runserver") << some("python3");
        QTest::newRow("interpreter alone") << QStringLiteral("node server.js") << some("node");
        // The option holds a slash too, yet it does not count as the script. The run of blanks
        // adds no empty word.
        QTest::newRow("options are passed over")
            << QStringLiteral("node --require=./x/y.js   /srv/app/main.js") << some("main.js");
        // Shells and launchers give no label at all, not even their own name.
        QTest::newRow("shell") << QStringLiteral("/bin/zsh -l") << std::optional<QString>();
        QTest::newRow("launcher") << QStringLiteral("xargs -0 rm") << std::optional<QString>();
        QTest::newRow("plain program") << QStringLiteral("/usr/local/bin/vite --port 5173") << some("vite");
        // With a capital P it is no known interpreter, so a/b.py is never looked at and the
        // program names itself.
        QTest::newRow("interpreter compared exactly") << QStringLiteral("Python3 a/b.py") << some("Python3");
        QTest::newRow("empty") << QString() << std::optional<QString>();
        QTest::newRow("blanks") << QStringLiteral("   ") << std::optional<QString>();
    }
    void parentLabel()
    {
        QFETCH(QString, args);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(LoadWatch::parentLabel(args), label);
    }

    void commandLinesOfRealProcesses()
    {
        // No ids asked for, nothing returned.
        QVERIFY(LoadWatch::parentArgs({}).isEmpty());
        QProcess child;
        // The closing "--" shows that the arguments come back whole and joined by blanks, options
        // included.
        child.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30"), QStringLiteral("--")});
        QVERIFY(child.waitForStarted());
        // Right after the start the kernel may not have the new program's arguments yet.
        QTRY_COMPARE(LoadWatch::parentArgs({child.processId(), 999'999'999}),
                     (QHash<qint64, QString>{{child.processId(), QStringLiteral("/bin/sleep 30 --")}}));
        child.kill();
        child.waitForFinished();
    }

    void workingDirectoryOfARealProcess()
    {
        QTemporaryDir folder;
        QProcess inFolder;
        inFolder.setWorkingDirectory(folder.path());
        inFolder.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        QProcess atRoot;
        atRoot.setWorkingDirectory(QStringLiteral("/"));
        atRoot.start(QStringLiteral("/bin/sleep"), {QStringLiteral("30")});
        // The child changes its folder before it runs the program, so once both have started their
        // directories can be read without polling.
        QVERIFY(inFolder.waitForStarted() && atRoot.waitForStarted());
        // The system reports the directory with symbolic links resolved, so the expected path is
        // made canonical as well.
        QCOMPARE(LoadWatch::workingDirectory(inFolder.processId()),
                 std::optional(QFileInfo(folder.path()).canonicalFilePath()));
        // The root folder says nothing about where a process belongs and counts as no answer.
        QCOMPARE(LoadWatch::workingDirectory(atRoot.processId()), std::optional<QString>());
        // This id lies above the highest one Linux hands out, so no process can have it.
        QCOMPARE(LoadWatch::workingDirectory(999'999'999), std::optional<QString>());
        for (QProcess* child : {&inFolder, &atRoot}) {
            child->kill();
            child->waitForFinished();
        }
    }
};

TAVRIN_TEST(ProcessCommandsTest)
#include "ProcessCommandsTest.moc"
