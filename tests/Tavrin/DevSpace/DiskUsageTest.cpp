#include "Tavrin/DevSpace/DiskUsage.h"
#include "tests/Tavrin/DevSpace/ToolFolder.h"
#include "tests/Tavrin/Disk/DiskTrees.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace tavrin;

// The sizes the real du gives for a list of folders, each under the path it was asked for.
class DiskUsageTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ToolFolder> m_tools;

private Q_SLOTS:
    void init() { m_tools = std::make_unique<test::ToolFolder>(); }
    void cleanup() { m_tools.reset(); }

    // A folder named like another one's first line is never given the other one's size.
    void eachPathKeepsItsOwnSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("two lines") << u"two\nlines"_qs;
        QTest::newRow("second line like a record") << u"two\n9999\t/x"_qs;
        QTest::newRow("ending in a line feed") << u"two\n"_qs;
        QTest::newRow("leading dash") << u"-two"_qs;
    }
    void eachPathKeepsItsOwnSize()
    {
        QFETCH(QString, name);
        const QTemporaryDir tree(test::homeDir() + u"/usage-XXXXXX"_qs);
        const QString big = tree.path() + u'/' + name;
        const QString small = tree.path() + u"/two"_qs;
        test::fill(big, 2048);
        test::fill(small, 4);
        const QHash<QString, qint64> sizes = DiskUsage::sizes({small, big});
        QCOMPARE(sizes.size(), 2);
        QVERIFY2(sizes.value(big) >= 2048 * 1024, qPrintable(QString::number(sizes.value(big))));
        QVERIFY2(sizes.value(small) < 1024 * 1024, qPrintable(QString::number(sizes.value(small))));
    }
};

TAVRIN_TEST(DiskUsageTest)
#include "DiskUsageTest.moc"
