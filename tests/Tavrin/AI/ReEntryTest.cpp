/*
 * Tests two readers of a project folder: CodeProbe::hasCode looks for source files down to a given
 * depth, and ReEntryPoint::handover takes the lines below the handover heading. The first gets a
 * tree of files made for each row, the second is tried both on plain text with a line limit and on
 * a folder holding STATE.md.
 */
#include "Tavrin/AI/CodeProbe.h"
#include "Tavrin/AI/ReEntryPoint.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// The content is the same in each row, so only names and folders can decide the result. Rows such
// as a/b/c/d/main.go rely on writeFile to create the parent folders.
void touch(const QString& path)
{
    test::writeFile(path, "x");
}

} // namespace

class ReEntryTest : public QObject {
    Q_OBJECT

    QString m_home;

private Q_SLOTS:
    void initTestCase() { m_home = test::homeDir(); }

    void hasCode_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("expected");
        // The Python files would count elsewhere; they are missed because docs is on the skip
        // list.
        QTest::newRow("readme and skipped docs") << QStringList{"README.md", "docs/a.py", "docs/b.py"} << 5 << false;
        QTest::newRow("Makefile by lower-case name") << QStringList{"Makefile"} << 1 << true;
        QTest::newRow("upper-case extension") << QStringList{"Main.PY"} << 1 << true;
        QTest::newRow("skip list is case-sensitive") << QStringList{"pods/x.m"} << 5 << true;
        QTest::newRow("Pods skipped") << QStringList{"Pods/x.m"} << 5 << false;
        // The start folder is level 1, so a, b, c and d are levels 2 to 5 and the file is just
        // within depth 5. One folder more, e, would be level 6.
        QTest::newRow("four folders down") << QStringList{"a/b/c/d/main.go"} << 5 << true;
        QTest::newRow("five folders down") << QStringList{"a/b/c/d/e/main.go"} << 5 << false;
        QTest::newRow("depth 1 sees only own files") << QStringList{"src/main.rs"} << 1 << false;
        // At depth 0 not even the start folder's own files are looked at.
        QTest::newRow("depth 0") << QStringList{"main.rs"} << 0 << false;
        QTest::newRow("hidden folder") << QStringList{".hidden/main.rs"} << 5 << false;
        QTest::newRow("markdown only") << QStringList{"notes.md", "a/b.txt"} << 5 << false;
    }
    void hasCode()
    {
        QFETCH(QStringList, files);
        QFETCH(int, depth);
        QFETCH(bool, expected);
        // Made anew for each row and deleted when the slot returns, so files of one row cannot
        // turn up in the next.
        QTemporaryDir dir;
        for (const QString& file : files)
            touch(dir.filePath(file));
        QCOMPARE(CodeProbe::hasCode(dir.path(), depth), expected);
    }

    void hasCodeOnMissingFolder() { QVERIFY(!CodeProbe::hasCode(m_home + "/no-such-folder", 5)); }

    void handover_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QStringList>("lines");
        // Text after the dash becomes the first line, blank lines are dropped, and the next
        // heading of the same level ends the section.
        QTest::newRow("heading item and list line")
            << "# State\n## Handover — finish the importer\n- check tests\n\n## Notes\n- not this"
            << QStringList{"finish the importer", "- check tests"};
        // The year in brackets is accepted as part of the heading and does not become a line.
        QTest::newRow("upper case with year") << "## HANDOVER (2024)\nline" << QStringList{"line"};
        QTest::newRow("German heading") << "## Übergabe\n  - eingerückt" << QStringList{"  - eingerückt"};
        QTest::newRow("no blank after signs") << "##Handover\nline" << QStringList{};
        QTest::newRow("two blanks after signs") << "##  Handover\nline" << QStringList{};
        QTest::newRow("six lines give four") << "## Handover\n1\n2\n3\n4\n5\n6" << QStringList{"1", "2", "3", "4"};
        // The heading's own item uses up one of the four places, leaving three for the list.
        QTest::newRow("heading item counts") << "## Handover — h\n1\n2\n3\n4\n5" << QStringList{"h", "1", "2", "3"};
        // Blanks after the dash are trimmed to an empty item that is still listed, while a dash at
        // the very end gives no item.
        QTest::newRow("dash then blanks adds an empty line") << "## Handover —  \nx" << QStringList{"", "x"};
        QTest::newRow("dash at the end adds nothing") << "## Handover —\nx" << QStringList{"x"};
        QTest::newRow("markup removed") << "## Handover\n**Bold** `code` and [the plan](notes/plan.md)"
                                        << QStringList{"Bold code and the plan"};
        QTest::newRow("sub-heading is a line") << "## Handover\n### Next\nx" << QStringList{"### Next", "x"};
        QTest::newRow("second section never read") << "## Handover\na\n## Other\n## Handover\nb" << QStringList{"a"};
        QTest::newRow("lines outside ignored") << "intro\n## Notes\nn" << QStringList{};
    }
    void handover()
    {
        QFETCH(QString, state);
        QFETCH(QStringList, lines);
        QCOMPARE(ReEntryPoint::handover(state, 4), lines);
    }

    void handoverFromFile()
    {
        QTemporaryDir dir;
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{});
        test::writeFile(dir.filePath("STATE.md"), "## Handover\nnext\n");
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{"next"});
        // The bytes FF and FE cannot occur in UTF-8. The section then comes back empty, not with
        // replacement characters in it.
        test::writeFile(dir.filePath("STATE.md"), "## Handover\n\xff\xfe\n");
        QCOMPARE(ReEntryPoint::handover(dir.path()), QStringList{});
    }
};

TAVRIN_TEST(ReEntryTest)
#include "ReEntryTest.moc"
