/*
 * Checks the text side of project search, from raw names and files to a match. Normalizing folds
 * case, accents and separators; splitting a query does the same before it cuts at white space, so
 * query and document meet in one form. A document then matches by its text or by that text without
 * spaces. Tests that read files use temporary folders of their own, so they share nothing and can
 * run in any order.
 */
#include "Tavrin/Store/ProjectSearch.h"
#include "common/Text.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

class ProjectSearchTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void normalize_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("separators") << "Tool-Box_Notes.md/Src"
                                    << "tool box notes md src";
        QTest::newRow("backslash") << "C:\\Work\\App"
                                   << "c: work app";
        QTest::newRow("comma and colon stay") << "A, B: C"
                                              << "a, b: c";
        // The hyphen becomes a space of its own between two pairs: 2 + 1 + 2 gives five.
        QTest::newRow("spaces not collapsed") << "a  -  b"
                                              << "a     b";
        QTest::newRow("accents and case") << "Éclair GRÜN"
                                          << "eclair grun";
        QTest::newRow("digits and emoji stay")
            << QString::fromUtf8("Rocket 42 \xF0\x9F\x9A\x80") << QString::fromUtf8("rocket 42 \xF0\x9F\x9A\x80");
        QTest::newRow("line breaks stay") << "a\nb"
                                          << "a\nb";
    }
    void normalize()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(ProjectSearch::normalize(input), expected);
    }

    void words_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("runs of white space") << "  one \t two\n\nthree  " << QStringList{"one", "two", "three"};
        QTest::newRow("separated names") << "my-app my_lib" << QStringList{"my", "app", "my", "lib"};
        // Both words are the same after folding, and neither is dropped.
        QTest::newRow("duplicates kept") << "A a" << QStringList{"a", "a"};
        QTest::newRow("unicode space") << QString("x") + QChar(0x2003) + "y" << QStringList{"x", "y"};
        QTest::newRow("empty") << "   " << QStringList{};
    }
    void words()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, expected);
        QCOMPARE(ProjectSearch::words(input), expected);
    }

    void docMatchesTextOrSquashed()
    {
        const auto doc = ProjectSearch::Doc::fromNormalized(ProjectSearch::normalize("Tool Box for notes"));
        QCOMPARE(doc.squashed, QString("toolboxfornotes"));
        // "toolbox" is not in "tool box for notes", only in the squashed form; "notes" is in both.
        QVERIFY(doc.matches(ProjectSearch::words("toolbox NOTES")));
        // A query without words matches every document, whereas one unmatched word among several,
        // as below, is enough to fail.
        QVERIFY(doc.matches({}));
        QVERIFY(!doc.matches(ProjectSearch::words("toolbox zebra")));
    }

    void readDocsInOrder()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath("README.md"), "Readme");
        test::writeFile(dir.filePath("prd.md"), "Top prd");
        test::writeFile(dir.filePath("docs/prd.md"), "Docs prd");
        test::writeFile(dir.filePath("VISION.md"), "Vision");
        // The order is fixed by readDocs: docs/prd.md was written before VISION.md but comes last.
        // One space joins the texts.
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 100), QString("Readme Top prd Vision Docs prd"));
    }

    void readDocsSkipsWhatIsNotARegularFile()
    {
        QTemporaryDir dir;
        QTemporaryDir elsewhere;
        test::writeFile(elsewhere.filePath("target.md"), "secret");
        // The link has a name that would be read and leads to a regular file, but links are not
        // followed, so text from outside the folder stays out.
        QVERIFY(QFile::link(elsewhere.filePath("target.md"), dir.filePath("README.md")));
        QVERIFY(QDir(dir.path()).mkpath("IDEA.md"));
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 100), QString());
        // A regular file in the same folder is read, which shows that the two entries above were
        // skipped one by one and did not end the reading.
        test::writeFile(dir.filePath("CONCEPT.md"), "Concept");
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 100), QString("Concept"));
    }

    void readDocsBoundsEachDocument()
    {
        QTemporaryDir dir;
        // 2000 three-byte characters: 1200 bytes read hold 400 characters, 300 are kept.
        test::writeFile(dir.filePath("README.md"), QString(2000, QChar(0x20AC)).toUtf8());
        const QString text = ProjectSearch::readDocs(dir.path(), 300);
        QCOMPARE(text::graphemeCount(text), 300);
        QCOMPARE(text, QString(300, QChar(0x20AC)));

        // One character of many accents: with a limit of 1 only 4 bytes are read, so a single
        // accent remains of the ten in the file.
        test::writeFile(dir.filePath("README.md"), "e" + QString(10, QChar(0x0301)).toUtf8());
        // The e takes one byte and each accent two, so the fourth byte is half of the second
        // accent. That cut-off rest is dropped and does not show as U+FFFD.
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 1), QString("e") + QChar(0x0301));
    }

    void readDocsReplacesInvalidUtf8()
    {
        QTemporaryDir dir;
        test::writeFile(dir.filePath("README.md"), QByteArray("ok\xff\xfeok"));
        // Invalid bytes inside the text are replaced one for one, and the text after them is kept.
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 100), QString("ok") + QChar(0xFFFD) + QChar(0xFFFD) + "ok");
    }

    void emptyFolderGivesEmptyText()
    {
        QTemporaryDir dir;
        QCOMPARE(ProjectSearch::readDocs(dir.path(), 100), QString());
    }
};

TAVRIN_TEST(ProjectSearchTest)
#include "ProjectSearchTest.moc"
