// A project folder's name in the MCP texts: shown as it is, never as markup of its own.
#include "portfolio-library/Portfolio.h"
#include "portfolio-library/RorarodorTools.h"
#include "tests/support/InvisibleCharacters.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/portfolio/PortfolioFixture.h"

#include <QtTest>

#include <sys/stat.h>

using namespace tavrin;

class ProjectNamesTest : public QObject {
    Q_OBJECT

    QString root;
    QString ignorableRoot;
    QStringList ignorableNames;

    RorarodorTools::Result call(const QString& name, const QJsonObject& arguments) const
    {
        return call(root, name, arguments);
    }
    static RorarodorTools::Result call(const QString& folder, const QString& name, const QJsonObject& arguments)
    {
        return RorarodorTools([folder] { return Portfolio::load({folder}); }, std::nullopt, std::nullopt, std::nullopt)
            .call(name, arguments, std::nullopt);
    }

private Q_SLOTS:
    void initTestCase()
    {
        root = Portfolio::normalize(test::homeDir() + QStringLiteral("/named"));
        QStringList names{u"alpha"_qs, u"\u202Eahpla"_qs, u"evil\n- **pwned** · Active"_qs, u"star*s`tick"_qs};
        for (const auto& [what, characters] : test::invisible::namedCases())
            names << u"alpha"_qs + characters;
        names << markupNames();
        for (const QString& name : names) {
            test::fixture::gitInit(root + u'/' + name);
            test::fixture::writeRecord(root + u'/' + name, test::fixture::record(5));
        }
        // Every default-ignorable code point, a few dozen to a folder.
        ignorableRoot = Portfolio::normalize(test::homeDir() + QStringLiteral("/ignorable"));
        ignorableNames = test::invisible::namesHolding(test::invisible::defaultIgnorable(), u"ignorable"_qs);
        for (const QString& name : ignorableNames) {
            QVERIFY(QDir().mkpath(ignorableRoot + u'/' + name + u"/.git"_qs));
            test::fixture::writeRecord(ignorableRoot + u'/' + name, test::fixture::record(5));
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

    // A character that shows nothing is written as its escape in the list and on the project's
    // page: "alpha" with a soft hyphen or a filler is no second "alpha", and tag characters
    // carry no hidden order to the agent.
    void invisibleCharactersShow_data()
    {
        QTest::addColumn<QString>("characters");
        for (const auto& [what, characters] : test::invisible::namedCases())
            QTest::newRow(qPrintable(what)) << characters;
    }
    void invisibleCharactersShow()
    {
        QFETCH(QString, characters);
        const QString shown = test::invisible::shownAs(u"alpha"_qs + characters);
        const RorarodorTools::Result list = call(u"list_projects"_qs, {{"limit", 100}});
        QVERIFY2(list.text.contains(u"- **"_qs + shown + u"** · "_qs), qPrintable(list.text));
        QVERIFY2(list.text.contains(u"  `"_qs + root + u'/' + shown + u'`'), qPrintable(list.text));
        const RorarodorTools::Result page = call(u"get_project"_qs,
                                                 {{"project", QString(root + u"/alpha"_qs + characters)}});
        QVERIFY2(page.text.startsWith(u"# "_qs + shown + u'\n'), qPrintable(page.text));
        QCOMPARE(test::invisible::rawIn(list.text + page.text, characters), QList<char32_t>());
    }

    // Every default-ignorable code point shows as its escape, in the names and in the paths.
    void everyDefaultIgnorableCodePointShows()
    {
        const RorarodorTools::Result list = call(ignorableRoot, u"list_projects"_qs, {{"limit", 1000}});
        QVERIFY2(!list.isError, qPrintable(list.text));
        for (const QString& name : ignorableNames) {
            const QString shown = test::invisible::shownAs(name);
            QVERIFY2(list.text.contains(u"- **"_qs + shown + u"** · "_qs), qPrintable(shown));
            QVERIFY2(list.text.contains(u"  `"_qs + ignorableRoot + u'/' + shown + u'`'), qPrintable(shown));
            const QList<char32_t> raw = test::invisible::rawIn(list.text, name);
            QVERIFY2(raw.isEmpty(), qPrintable(test::invisible::escaped(raw.value(0))));
        }
    }

    // Markdown's own characters in a name are escaped: a "[text](link)" is no link, an "_a_" no
    // emphasis, an entity no character; an underscore inside a word stays as agents pass it back.
    // In a path's code span a backtick would end the span: it shows as its escape.
    void markupInNamesIsNoMarkup_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        const QStringList names = markupNames();
        QTest::newRow("link") << names[0] << u"\\[click\\](evil.example)"_qs;
        QTest::newRow("image") << names[1] << u"!\\[x\\](evil.example)"_qs;
        QTest::newRow("emphasis") << names[2] << u"\\_secret\\_"_qs;
        QTest::newRow("underscore inside a word") << names[3] << u"my_project"_qs;
        QTest::newRow("entity") << names[4] << u"\\&#x202E;x"_qs;
        QTest::newRow("tag and autolink") << names[5] << u"\\<b\\>\\<http:evil\\>"_qs;
        QTest::newRow("strike-through") << names[6] << u"\\~\\~gone\\~\\~"_qs;
        QTest::newRow("backslash before a star") << names[7] << u"back\\\\\\*"_qs;
    }
    void markupInNamesIsNoMarkup()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        const RorarodorTools::Result list = call(u"list_projects"_qs, {{"limit", 100}});
        QVERIFY2(list.text.contains(u"- **"_qs + shown + u"** · "_qs), qPrintable(list.text));
    }
    void backtickInPathEndsNoCodeSpan()
    {
        const RorarodorTools::Result list = call(u"list_projects"_qs, {{"limit", 100}});
        QVERIFY2(list.text.contains(u"  `"_qs + root + u"/tick\\u0060[a](b)\\u0060`"_qs), qPrintable(list.text));
        QVERIFY2(list.text.contains(u"  `"_qs + root + u"/star*s\\u0060tick`"_qs), qPrintable(list.text));
    }

private:
    static QStringList markupNames()
    {
        return {
            u"[click](evil.example)"_qs, u"![x](evil.example)"_qs, u"_secret_"_qs, u"my_project"_qs,  u"&#x202E;x"_qs,
            u"<b><http:evil>"_qs,        u"~~gone~~"_qs,           u"back\\*"_qs,  u"tick`[a](b)`"_qs};
    }
};

TAVRIN_TEST(ProjectNamesTest)

#include "ProjectNamesTest.moc"
