#include "Tavrin/AI/OpenCliBridge.h"
#include "tests/support/FakeTool.h"
#include "tests/support/TestEnv.h"
#include "tests/support/TestRegistry.h"

#include <QDir>
#include <QtTest>

using namespace tavrin;
using test::FakeTool;

class OpenCliBridgeTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void picksKeywords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("keywords");
        QTest::newRow("longest, then first")
            << "offline recipe planner for shared kitchens" << QStringList{"kitchens", "offline"};
        QTest::newRow("stop words never") << "Projekt project system Projekt" << QStringList{};
        QTest::newRow("digits split words") << "web3wallet tools" << QStringList{"wallet", "tools"};
        QTest::newRow("frequency beats length")
            << "Parser parser PARSER extraordinary" << QStringList{"parser", "extraordinary"};
        QTest::newRow("other scripts") << "Größenänderung und Übersicht" << QStringList{"größenänderung", "übersicht"};
        QTest::newRow("nothing long enough") << "a tiny app" << QStringList{};
    }
    void picksKeywords()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, keywords);
        QCOMPARE(OpenCliBridge::keywords(text), keywords);
    }

    void looksThroughNodeVersionsFromTheLast()
    {
        const QString versions = test::homeDir() + "/.nvm/versions/node";
        QDir().mkpath(versions + "/v22.1.0/bin");
        QDir().mkpath(versions + "/v9.11.2/bin");
        const QStringList candidates = OpenCliBridge::opencliCandidates(test::homeDir());
        QCOMPARE(candidates,
                 QStringList({"/opt/homebrew/bin/opencli", "/usr/local/bin/opencli", versions + "/v9.11.2/bin/opencli",
                              versions + "/v22.1.0/bin/opencli"}));
        QVERIFY(!OpenCliBridge::opencliPath(test::homeDir()));
        test::writeFile(versions + "/v22.1.0/bin/opencli", "");
        QCOMPARE(OpenCliBridge::opencliPath(test::homeDir()), std::nullopt); // not executable
        QFile::setPermissions(versions + "/v22.1.0/bin/opencli", QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        QCOMPARE(OpenCliBridge::opencliPath(test::homeDir()),
                 std::optional<QString>(versions + "/v22.1.0/bin/opencli"));
        QDir(test::homeDir() + "/.nvm").removeRecursively();
    }

    void signalsFromTheSearch()
    {
        FakeTool opencli("opencli");
        opencli.write("kitchens.json", R"([{"title": "Kitchen robots", "score": 120},
            {"points": 7, "title": "Shared kitchens"}, {"url": "no title"}, {"title": "fourth", "score": 1}])");
        opencli.write("offline.json", R"({"not": "an array"})");
        const QString bin = test::homeDir() + "/.nvm/versions/node/v20.0.0/bin";
        QDir().mkpath(bin);
        QVERIFY(QFile::link(opencli.executable(), bin + "/opencli"));

        QCOMPARE(
            OpenCliBridge::marketSignals({"kitchens", "offline"}),
            std::optional<QString>(
                "Hacker News search \u201Ckitchens\u201D:\n  120 \u00B7 Kitchen robots\n  7 \u00B7 Shared kitchens"));
        QCOMPARE(opencli.calls().value(0).toArray(), QJsonArray({"hackernews", "search", "kitchens", "-f", "json"}));

        opencli.write("kitchens.exit", "1");
        QVERIFY(!OpenCliBridge::marketSignals({"kitchens", "offline"}));
        QVERIFY(!OpenCliBridge::marketSignals({}));
        QDir(test::homeDir() + "/.nvm").removeRecursively();
        QVERIFY(!OpenCliBridge::marketSignals({"kitchens"}));
    }

    void scoresFallBackToPointsThenZero()
    {
        FakeTool opencli("opencli");
        opencli.write("meal planning.json",
                      R"([{"title": "A", "points": 3}, {"title": "B"}, {"title": "C", "score": 2.5}])");
        const QString bin = test::homeDir() + "/.nvm/versions/node/v20.0.0/bin";
        QDir().mkpath(bin);
        QVERIFY(QFile::link(opencli.executable(), bin + "/opencli"));
        QCOMPARE(OpenCliBridge::marketSignals({"meal planning"}),
                 std::optional<QString>(
                     "Hacker News search \u201Cmeal planning\u201D:\n  3 \u00B7 A\n  0 \u00B7 B\n  0 \u00B7 C"));
        QDir(test::homeDir() + "/.nvm").removeRecursively();
    }
};

TAVRIN_TEST(OpenCliBridgeTest)
#include "OpenCliBridgeTest.moc"
