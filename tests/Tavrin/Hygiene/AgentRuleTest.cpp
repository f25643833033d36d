/*
 * Checks how AgentRights::classify rates an agent's permission rule: normal, riskant or weit, with
 * a sentence saying why. The table in classify_data() feeds classify() one rule at a time, and the
 * whole returned Rule is compared, so a changed reason fails as surely as a changed level. Rows
 * are grouped by tool and command, and a risky rule often stands next to a similar harmless one to
 * fix where the border runs. A last test covers the rule's text, which has to come back unaltered.
 */
#include "Tavrin/Hygiene/AgentRule.h"

#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using AgentRights::Level;

// Test columns store their values by meta type, so this has to stand before the first
// addColumn<Level>().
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
        // The rule doubles as the row's name, so a failure shows which rule was misjudged. Rows
        // rated normal pass {} and so expect an empty reason.
        const auto row = [](const char* rule, Level level, const QString& why) {
            QTest::newRow(rule) << QString::fromUtf8(rule) << level << why;
        };
        row("Bash", Level::weit, any);
        row("Bash()", Level::weit, any);
        row("Bash(*)", Level::weit, any);
        row("Bash(:*)", Level::weit, any);
        row("Bash(git push:*)", Level::riskant, git);
        // With every subcommand open, the reason gains the prefix "any git command: ", but the
        // level stays riskant, not weit.
        row("Bash(git:*)", Level::riskant, QStringLiteral("any git command: can overwrite work or push"));
        row("Bash(git *)", Level::riskant, QStringLiteral("any git command: can overwrite work or push"));
        row("Bash(git push origin main)", Level::riskant, git);
        row("Bash(git branch -D old)", Level::riskant, git);
        row("Bash(git log:*)", Level::normal, {});
        // Subcommands match as whole words: "pushx" is not "push".
        row("Bash(git pushx)", Level::normal, {});
        row("Bash(docker compose down)", Level::riskant, QStringLiteral("starts or deletes containers"));
        row("Bash(rm -rf dist)", Level::riskant, QStringLiteral("deletes files"));
        row("Bash(curl:*)", Level::riskant, QStringLiteral("can send data to the internet"));
        // A fixed address leaves nothing open, while curl:* above lets the agent choose where data
        // goes.
        row("Bash(curl https://example.org/a.json)", Level::normal, {});
        row("Bash(python3:*)", Level::weit, QStringLiteral("runs any code (python3 …)"));
        row("Bash(python3 -c:*)", Level::weit, QStringLiteral("runs any code (python3 -c …)"));
        // Naming a module or script pins down what runs, so the interpreter no longer counts as
        // running any code.
        row("Bash(python3 -m pytest:*)", Level::normal, {});
        row("Bash(python3 script.py)", Level::normal, {});
        row("Bash(uv:*)", Level::normal, {});
        row("Bash(uv run:*)", Level::weit, QStringLiteral("runs any code (uv run …)"));
        // Wrappers are looked through: "timeout 30 rm -rf build" is judged as "rm -rf build". The
        // duration and env's assignments are skipped to reach the real command.
        row("Bash(timeout 30 rm -rf build)", Level::riskant, QStringLiteral("deletes files"));
        row("Bash(timeout 10s git push)", Level::riskant, git);
        row("Bash(env FOO=1 git push:*)", Level::riskant, git);
        row("Bash(xargs:*)", Level::weit, QStringLiteral("runs any command (xargs …)"));
        row("Bash(nohup)", Level::normal, {});
        row("Bash(sudo:*)", Level::weit, QStringLiteral("any command with administrator rights"));
        // A fixed command behind sudo drops from weit to riskant. Its reason is sudo's own, even
        // where the inner command has one, as with apt-get purge further down.
        row("Bash(sudo shutdown -r now)", Level::riskant, QStringLiteral("runs with administrator rights"));
        row("Bash(eval:*)", Level::weit, QStringLiteral("runs any code (eval …)"));
        // The directory is dropped before matching, so a full path rates like plain brew.
        row("Bash(/opt/homebrew/bin/brew install:*)", Level::riskant, QStringLiteral("installs and removes programs"));
        // Command names are case-sensitive, so Rm is not rm.
        row("Bash(Rm -rf x)", Level::normal, {});
        row("Edit(~/notes/**)", Level::riskant, outside);
        row("Write(/etc/hosts)", Level::riskant, outside);
        row("Edit(//srv/x)", Level::riskant, outside);
        row("Edit(src/**)", Level::normal, {});
        row("Edit", Level::normal, {});
        row("WebFetch", Level::riskant, web);
        row("WebFetch()", Level::riskant, web);
        // A domain narrows the rule; without one, or with empty brackets, any page is open.
        row("WebFetch(domain:example.org)", Level::normal, {});
        // The space before the bracket must not let this pass for a bare Bash, which would be
        // weit.
        row("Bash (ls)", Level::normal, {});
        const QString sshKeys = QStringLiteral("may read SSH keys");
        const QString programs = QStringLiteral("installs and removes programs");
        row("Read(~/.ssh/**)", Level::riskant, sshKeys);
        row("Read(~/.ssh)", Level::riskant, sshKeys);
        row("Read(//home/*/.ssh/id_ed25519)", Level::riskant, sshKeys);
        // .ssh has to match a whole path component, so .sshrc stays normal.
        row("Read(~/.sshrc)", Level::normal, {});
        row("Read(~/.gnupg/**)", Level::riskant, QStringLiteral("may read GPG keys"));
        row("Read(~/.local/share/keyrings/*)", Level::riskant, QStringLiteral("may read the login keyring"));
        row("Read(src/**)", Level::normal, {});
        row("Bash(systemctl --user restart pipewire)", Level::riskant,
            QStringLiteral("starts, stops and changes system services"));
        row("Bash(apt install:*)", Level::riskant, programs);
        row("Bash(apt-get:*)", Level::riskant, QStringLiteral("any apt-get command: ") + programs);
        row("Bash(apt list --installed)", Level::normal, {});
        row("Bash(dpkg -i tool.deb)", Level::riskant, programs);
        // For dpkg the option decides: -i installs, -l just lists.
        row("Bash(dpkg -l)", Level::normal, {});
        row("Bash(sudo apt-get purge x)", Level::riskant, QStringLiteral("runs with administrator rights"));
        row("Bash(flatpak override --user --filesystem=home x)", Level::riskant,
            QStringLiteral("installs programs and changes their permissions"));
        row("Bash(flatpak list)", Level::normal, {});
        row("Bash(gsettings set org.gnome.desktop.interface color-scheme dark)", Level::riskant,
            QStringLiteral("changes settings"));
        row("Bash(gsettings get org.gnome.desktop.interface color-scheme)", Level::normal, {});
        row("Bash(secret-tool lookup service github)", Level::riskant,
            QStringLiteral("reads and changes the login keyring"));
        row("Bash(ssh:*)", Level::riskant, QStringLiteral("reaches other machines"));
    }
    void classify()
    {
        QFETCH(QString, rule);
        QFETCH(Level, level);
        QFETCH(QString, why);
        // The brackets around the Rule keep the macro from splitting its arguments at the commas
        // inside the braces.
        QCOMPARE(AgentRights::classify(rule), (AgentRights::Rule{rule, level, why}));
    }

    // Surrounding blanks are ignored for the rating but kept in text, so the result still equals
    // the rule as it was passed in.
    void textIsKeptAsWritten()
    {
        const AgentRights::Rule rated = AgentRights::classify(QStringLiteral("  Bash(rm -rf x)\t"));
        QCOMPARE(rated.text, QStringLiteral("  Bash(rm -rf x)\t"));
        QCOMPARE(rated.level, Level::riskant);
    }
};

// The moc include after this is needed because a Q_OBJECT class is defined in a .cpp file.
TAVRIN_TEST(AgentRuleTest)
#include "AgentRuleTest.moc"
