#include "Tavrin/Hygiene/AgentRule.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using AgentRights::Level;

Q_DECLARE_METATYPE(AgentRights::Level)

class AgentRuleTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void classify_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<Level>("level");
        QTest::addColumn<QString>("why");
        const QString any = QStringLiteral("any command in the terminal, without asking");
        const QString git = QStringLiteral("can overwrite work or push");
        const QString outside = QStringLiteral("may change files outside the project");
        const QString web = QStringLiteral("may fetch any web page");
        const auto row = [](const char* rule, Level level, const QString& why) {
            QTest::newRow(rule) << QString::fromUtf8(rule) << level << why;
        };
        row("Bash", Level::weit, any);
        row("Bash()", Level::weit, any);
        row("Bash(*)", Level::weit, any);
        row("Bash(:*)", Level::weit, any);
        row("Bash(git push:*)", Level::riskant, git);
        row("Bash(git:*)", Level::riskant, QStringLiteral("any git command: can overwrite work or push"));
        row("Bash(git *)", Level::riskant, QStringLiteral("any git command: can overwrite work or push"));
        row("Bash(git push origin main)", Level::riskant, git);
        row("Bash(git branch -D old)", Level::riskant, git);
        row("Bash(git log:*)", Level::normal, {});
        row("Bash(git pushx)", Level::normal, {});
        row("Bash(docker compose down)", Level::riskant, QStringLiteral("starts or deletes containers"));
        row("Bash(rm -rf dist)", Level::riskant, QStringLiteral("deletes files"));
        row("Bash(curl:*)", Level::riskant, QStringLiteral("can send data to the internet"));
        row("Bash(curl https://example.org/a.json)", Level::normal, {});
        row("Bash(python3:*)", Level::weit, QStringLiteral("runs any code (python3 …)"));
        row("Bash(python3 -c:*)", Level::weit, QStringLiteral("runs any code (python3 -c …)"));
        row("Bash(python3 -m pytest:*)", Level::normal, {});
        row("Bash(python3 script.py)", Level::normal, {});
        row("Bash(uv:*)", Level::normal, {});
        row("Bash(uv run:*)", Level::weit, QStringLiteral("runs any code (uv run …)"));
        row("Bash(timeout 30 rm -rf build)", Level::riskant, QStringLiteral("deletes files"));
        row("Bash(timeout 10s git push)", Level::riskant, git);
        row("Bash(env FOO=1 git push:*)", Level::riskant, git);
        row("Bash(xargs:*)", Level::weit, QStringLiteral("runs any command (xargs …)"));
        row("Bash(nohup)", Level::normal, {});
        row("Bash(sudo:*)", Level::weit, QStringLiteral("any command with administrator rights"));
        row("Bash(sudo shutdown -r now)", Level::riskant, QStringLiteral("runs with administrator rights"));
        row("Bash(eval:*)", Level::weit, QStringLiteral("runs any code (eval …)"));
        row("Bash(/opt/homebrew/bin/brew install:*)", Level::riskant, QStringLiteral("installs and removes programs"));
        row("Bash(Rm -rf x)", Level::normal, {});
        row("Edit(~/notes/**)", Level::riskant, outside);
        row("Write(/etc/hosts)", Level::riskant, outside);
        row("Edit(//srv/x)", Level::riskant, outside);
        row("Edit(src/**)", Level::normal, {});
        row("Edit", Level::normal, {});
        row("WebFetch", Level::riskant, web);
        row("WebFetch()", Level::riskant, web);
        row("WebFetch(domain:example.org)", Level::normal, {});
        row("Bash (ls)", Level::normal, {});
        row("Read(~/.ssh/**)", Level::normal, {});
    }
    void classify()
    {
        QFETCH(QString, rule);
        QFETCH(Level, level);
        QFETCH(QString, why);
        QCOMPARE(AgentRights::classify(rule), (AgentRights::Rule{rule, level, why}));
    }

    void textIsKeptAsWritten()
    {
        const AgentRights::Rule rated = AgentRights::classify(QStringLiteral("  Bash(rm -rf x)\t"));
        QCOMPARE(rated.text, QStringLiteral("  Bash(rm -rf x)\t"));
        QCOMPARE(rated.level, Level::riskant);
    }
};

TAVRIN_TEST(AgentRuleTest)
#include "AgentRuleTest.moc"
