// A project folder's name in the MCP texts: shown as it is, never as markup of its own.
#include "portfolio-library/Portfolio.h"
#include "portfolio-library/RorarodorTools.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/portfolio/PortfolioFixture.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;

class ProjectNamesTest : public QObject {
    Q_OBJECT

    QString root;

    RorarodorTools::Result call(const QString& name, const QJsonObject& arguments) const
    {
        const QString folder = root;
        return RorarodorTools([folder] { return Portfolio::load({folder}); }, std::nullopt, std::nullopt, std::nullopt)
            .call(name, arguments, std::nullopt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        root = Portfolio::normalize(test::homeDir() + QStringLiteral("/named"));
        for (const QString& name :
             {u"alpha"_qs, u"\u202Eahpla"_qs, u"evil\n- **pwned** · Active"_qs, u"star*s`tick"_qs}) {
            test::fixture::gitInit(root + u'/' + name);
            test::fixture::writeRecord(root + u'/' + name, test::fixture::record(5));
        }
        // A repository whose name no text names: its bytes are not UTF-8.
        const QByteArray undecodable = QFile::encodeName(root) + "/bad\xFF";
        QVERIFY(::mkdir(undecodable.constData(), 0700) == 0);
        QVERIFY(::mkdir(QByteArray(undecodable + "/.git").constData(), 0700) == 0);
    }

    // The list, a project's page and a callout's place write each name visibly: a direction
    // mark, a line feed, a star or a backtick passes for nothing else.
    void namesAreWrittenAsTheyAre_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<QJsonObject>("arguments");
        QTest::addColumn<QString>("shown");
        QTest::newRow("listed, turned") << "list_projects" << QJsonObject() << u"- **\\u202Eahpla** · "_qs;
        QTest::newRow("listed, with a line feed")
            << "list_projects" << QJsonObject() << u"- **evil\\u000A- \\*\\*pwned\\*\\* · Active** · "_qs;
        QTest::newRow("listed, with markup") << "list_projects" << QJsonObject() << u"- **star\\*s\\`tick** · "_qs;
        QTest::newRow("its path") << "list_projects" << QJsonObject()
                                  << u"  `"_qs + root + u"/evil\\u000A- **pwned** · Active`"_qs;
        QTest::newRow("left out, said") << "list_projects" << QJsonObject()
                                        << u"\nLeft out, its name is not UTF-8: `"_qs + root + u"/bad\uFFFD`\n"_qs;
        QTest::newRow("its page") << "get_project" << QJsonObject{{"project", "ahpla"}} << u"# \\u202Eahpla\n"_qs;
    }
    void namesAreWrittenAsTheyAre()
    {
        QFETCH(QString, tool);
        QFETCH(QJsonObject, arguments);
        QFETCH(QString, shown);
        const RorarodorTools::Result result = call(tool, arguments);
        QVERIFY2(!result.isError, qPrintable(result.text));
        QVERIFY2(result.text.contains(shown), qPrintable(result.text));
        QVERIFY(!result.text.contains(QChar(0x202E)));
        // Every line the answer has is one of its own: none begins with what a name held.
        for (const QString& line : result.text.split(u'\n'))
            QVERIFY2(!line.startsWith(u"- **pwned**"_qs), qPrintable(result.text));
    }
};

TAVRIN_TEST(ProjectNamesTest)

#include "ProjectNamesTest.moc"
