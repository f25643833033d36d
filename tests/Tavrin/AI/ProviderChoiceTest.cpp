/*
 * Pins down two mappings of the provider setting: the status text for a readiness state, and the
 * enum value for a choice string. Each test is a pair of slots: the one ending in _data fills a
 * table, and QtTest runs its partner once per row. The functions under test are called with plain
 * values, so the rows share no state and their order does not matter.
 */
#include "Tavrin/AI/ProviderChoice.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

class ProviderChoiceTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Without a provider the status line says whether one is still being looked for, or that
    // none was found and where to set one up.
    void theReadinessSaysWhatIsMissing_data()
    {
        QTest::addColumn<bool>("ready");
        QTest::addColumn<bool>("settled");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("said");
        // Shared by the claude, codex and jcode rows: these must give the same sentence, while
        // openai has a wording of its own.
        const QString noAgent = QStringLiteral("No AI agent found — set one up in Settings → AI Provider");
        QTest::newRow("claude ready") << true << true << "claude"
                                      << "Claude Code ready";
        QTest::newRow("endpoint ready") << true << true << "openai"
                                        << "AI ready";
        // With settled false the text must not yet claim that nothing was found. The same choice
        // with settled true gives noAgent instead.
        QTest::newRow("still looking") << false << false << "claude"
                                       << "Setting up AI";
        QTest::newRow("no claude") << false << true << "claude" << noAgent;
        QTest::newRow("no codex") << false << true << "codex" << noAgent;
        QTest::newRow("no jcode") << false << true << "jcode" << noAgent;
        QTest::newRow("no endpoint") << false << true << "openai"
                                     << "No AI endpoint set — set one up in Settings → AI Provider";
    }
    void theReadinessSaysWhatIsMissing()
    {
        QFETCH(bool, ready);
        QFETCH(bool, settled);
        QFETCH(QString, choice);
        QFETCH(QString, said);
        QCOMPARE(providerChoice::readiness(ready, settled, choice), said);
    }

    void jcodeServesEveryUnknownChoice_data()
    {
        QTest::addColumn<QString>("choice");
        // The enum travels as int, which QtTest can store and print without registering a type;
        // the result is cast the same way before comparing.
        QTest::addColumn<int>("kind");
        QTest::newRow("claude") << "claude" << int(providerChoice::Kind::claude);
        QTest::newRow("codex") << "codex" << int(providerChoice::Kind::codex);
        QTest::newRow("openai") << "openai" << int(providerChoice::Kind::openai);
        QTest::newRow("jcode-acp") << "jcode-acp" << int(providerChoice::Kind::jcodeAcp);
        QTest::newRow("jcode") << "jcode" << int(providerChoice::Kind::jcode);
        // Matching is exact: "Claude" differs from "claude" in one letter's case and so falls to
        // jcode, just as an unknown or empty name does.
        QTest::newRow("case counts") << "Claude" << int(providerChoice::Kind::jcode);
        QTest::newRow("gemini") << "gemini" << int(providerChoice::Kind::jcode);
        QTest::newRow("empty") << "" << int(providerChoice::Kind::jcode);
    }
    void jcodeServesEveryUnknownChoice()
    {
        QFETCH(QString, choice);
        QFETCH(int, kind);
        QCOMPARE(int(providerChoice::kindOf(choice)), kind);
    }
};

TAVRIN_TEST(ProviderChoiceTest)
#include "ProviderChoiceTest.moc"
