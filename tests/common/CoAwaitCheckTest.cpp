#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <set>

using namespace tavrin;

namespace {

const QString shapes = u"co-await/shapes.cpp.txt"_qs;

struct Check {
    int exitCode = -1;
    std::set<int> lines; // the lines reported for the file
    QString output;
};

// scripts/check-co-await over one file, as CI runs it over the source folders.
Check check(const QString& file)
{
    QProcess process;
    process.start(u"python3"_qs, {test::sourceDir() + u"/scripts/check-co-await"_qs, file});
    if (!process.waitForFinished(30000))
        return {};
    Check result{process.exitCode(), {}, QString::fromUtf8(process.readAllStandardOutput())};
    for (const QString& line : result.output.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.startsWith(file + u':'))
            result.lines.insert(line.mid(file.size() + 1).section(u':', 0, 0).toInt());
    }
    return result;
}

// The lines of the fixture that mark themselves as a finding.
std::set<int> markedLines(const QByteArray& text)
{
    std::set<int> marked;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].endsWith("// flagged"))
            marked.insert(int(i) + 1);
    }
    return marked;
}

} // namespace

// The check CI runs for GCC 12's double destruction of a co_await expression's temporaries: it
// reports every shape that makes one and nothing else, so that it can stand in CI without false
// alarms.
class CoAwaitCheckTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void reportsEachTemporaryAndNothingElse()
    {
        const QString fixture = test::fixturePath(shapes);
        const std::set<int> marked = markedLines(test::readFile(fixture));
        QVERIFY(marked.size() >= 10);
        const Check found = check(fixture);
        QCOMPARE(found.exitCode, 1);
        QCOMPARE(found.lines, marked);
    }

    // The same code with the flagged statements taken out passes.
    void passesCodeThatNamesItsTemporaries()
    {
        const QList<QByteArray> lines = test::readFile(test::fixturePath(shapes)).split('\n');
        QByteArray named;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].endsWith("// flagged")) {
                if (!lines[i].contains(';'))
                    ++i; // the statement runs on into the next line
                continue;
            }
            named += lines[i] + '\n';
        }
        QVERIFY(named.contains("co_await runOnIoPool(std::move(job));"));
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString file = folder.filePath(u"named.cpp"_qs);
        test::writeFile(file, named);
        const Check found = check(file);
        QVERIFY2(found.exitCode == 0, qPrintable(found.output));
        QVERIFY(found.lines.empty());
    }
};

TAVRIN_TEST(CoAwaitCheckTest)

#include "CoAwaitCheckTest.moc"
