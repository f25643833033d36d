/*
 * Checks the gate that decides whether a mail may go to the AI, together with the provider name
 * and the sender's domain it derives. The tests are tables: each _data method lists inputs with
 * the expected result, and the method of the same name runs once per row. For the refusal table,
 * gateSettings and mailFrom turn the row's flags into settings with one account and a mail, which
 * then go to the gate. Nothing is stored between rows, so they can be reordered or extended
 * freely.
 */
#include "Tavrin/Mail/MailAIGate.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

namespace {

// Builds settings with exactly one account, a1b2. A row that asks for another one, such as ffff,
// therefore tests an account the settings do not know.
MailSettings gateSettings(bool enabled, bool aiAllowed, QStringList offDomains = {})
{
    MailSettings settings;
    settings.enabled = enabled;
    MailSettings::Account account;
    account.konto = QStringLiteral("a1b2");
    account.address = QStringLiteral("owner@example.org");
    account.aiAllowed = aiAllowed;
    settings.accounts = {account};
    settings.aiOffDomains = std::move(offDomains);
    return settings;
}

// Without withPrompt the prompt stays unset. The gate takes a mail in that state as one that may
// hold login data, so the flag decides that check and not the text, which is the same in every
// case.
mail::MailVolltext mailFrom(const QString& von, bool withPrompt)
{
    mail::MailVolltext text;
    text.von = von;
    text.text = QStringLiteral("Hello");
    if (withPrompt)
        text.prompt = QStringLiteral("Write a reply");
    return text;
}

} // namespace

class MailAIGateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void providerName_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("name");
        QTest::newRow("claude") << "claude" << false << ""
                                << ""
                                << "Claude Code (your subscription, the text goes to Anthropic)";
        // The fallback flag widens the name to both services, with the chosen one first. The codex
        // rows mirror this in the opposite order.
        QTest::newRow("claude or codex")
            << "claude" << true << ""
            << ""
            << "Claude Code or Codex (your subscriptions; the text may go to Anthropic or OpenAI)";
        QTest::newRow("codex") << "codex" << false << ""
                               << ""
                               << "Codex (your ChatGPT subscription, the text goes to OpenAI)";
        QTest::newRow("codex or claude")
            << "codex" << true << ""
            << ""
            << "Codex or Claude Code (your subscriptions; the text may go to OpenAI or Anthropic)";
        QTest::newRow("endpoint") << "openai" << false << "https://llm.example.net/v1"
                                  << "qwen3"
                                  << "qwen3 at llm.example.net";
        // Model and host each have the same substitute text, so with both empty it appears twice.
        QTest::newRow("endpoint unusable") << "openai" << false << ""
                                           << ""
                                           << "your AI endpoint at your AI endpoint";
        // The fallback flag is on here and still changes nothing, since it matters for claude and
        // codex alone.
        QTest::newRow("anything else") << "jcode" << true << ""
                                       << ""
                                       << "jcode (DeepSeek)";
    }
    void providerName()
    {
        QFETCH(QString, provider);
        QFETCH(bool, fallback);
        QFETCH(QString, endpoint);
        QFETCH(QString, model);
        QFETCH(QString, name);
        WibbeltConfig config;
        config.aiProvider = provider;
        config.subscriptionFallback = fallback;
        config.openAIEndpoint = endpoint;
        config.openAIModel = model;
        QCOMPARE(MailAIGate::providerName(config), name);
    }

    void senderDomain_data()
    {
        QTest::addColumn<QString>("von");
        QTest::addColumn<QString>("domain");
        QTest::newRow("name and address") << "Carla <Carla@Mail.Example.NET>"
                                          << "mail.example.net";
        QTest::newRow("bare address") << "info@bank.example.com"
                                      << "bank.example.com";
        // The address in angle brackets counts, even when the quoted name before it looks like an
        // address itself. Taking the first at sign would give b.example here.
        QTest::newRow("name holding an at") << "\"a@b.example\" <real@sender.example>"
                                            << "sender.example";
        // A sender without an address gives an empty domain and no error.
        QTest::newRow("no address") << "Keyward Alerts"
                                    << "";
    }
    void senderDomain()
    {
        QFETCH(QString, von);
        QFETCH(QString, domain);
        QCOMPARE(MailAIGate::senderDomain(von), domain);
    }

    // The first refusal that applies, or none; the sender domains kept from the AI are compared
    // in any letter case, from the mail's text and from a sender known without it.
    void refusal_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("aiAllowed");
        QTest::addColumn<QString>("konto");
        QTest::addColumn<QString>("von");
        QTest::addColumn<bool>("withMail");
        QTest::addColumn<bool>("withPrompt");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("ready");
        QTest::addColumn<QString>("refusal");
        // Stands for "no refusal": the test turns an absent refusal into an empty string before it
        // compares.
        const QString none;
        // The base case, in which everything permits the AI. The refusing rows below each break
        // one condition, so the expected text can be traced to that condition.
        QTest::newRow("allowed") << true << true << "a1b2"
                                 << "x@ok.example" << true << true << "" << true << none;
        QTest::newRow("mail off") << false << true << "a1b2"
                                  << "x@ok.example" << true << true << "" << true << MailAIGate::aiOffText;
        // An account missing from the settings gets the same text as mail being off or the
        // account's own switch being off.
        QTest::newRow("unknown account") << true << true << "ffff"
                                         << "x@ok.example" << true << true << "" << true << MailAIGate::aiOffText;
        QTest::newRow("account's AI off") << true << false << "a1b2"
                                          << "x@ok.example" << true << true << "" << true << MailAIGate::aiOffText;
        QTest::newRow("login data") << true << true << "a1b2"
                                    << "x@ok.example" << true << false << "" << true << MailAIGate::loginDataText;
        // The prompt is missing here too, as in the row above, but no mail is passed, so there is
        // nothing to check for login data.
        QTest::newRow("no mail skips the login check") << true << true << "a1b2"
                                                       << "" << false << false << "" << true << none;
        QTest::newRow("domain kept, other case")
            << true << true << "a1b2"
            << "Bank <info@BANK.example.com>" << true << true << "" << true << MailAIGate::domainOffText;
        // No mail is passed, so the domain has to come from the separate sender argument. This
        // covers callers that know the sender before they have the text.
        QTest::newRow("domain kept, sender only")
            << true << true << "a1b2"
            << "" << false << false << "info@bank.example.com" << true << MailAIGate::domainOffText;
        QTest::newRow("no provider") << true << true << "a1b2"
                                     << "x@ok.example" << true << true << "" << false << MailAIGate::noProviderText;
    }
    void refusal()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, aiAllowed);
        QFETCH(QString, konto);
        QFETCH(QString, von);
        QFETCH(bool, withMail);
        QFETCH(bool, withPrompt);
        QFETCH(QString, sender);
        QFETCH(bool, ready);
        QFETCH(QString, refusal);
        // The kept domain is written in mixed case on purpose, while the rows use BANK.example.com
        // and bank.example.com. Neither matches it letter for letter.
        const MailSettings settings = gateSettings(enabled, aiAllowed, {QStringLiteral("Bank.Example.com")});
        const mail::MailVolltext text = mailFrom(von, withPrompt);
        // A null pointer means that no mail is at hand, which differs from a mail with empty
        // fields: an empty mail without a prompt would still face the login check.
        const auto refused = MailAIGate::refusal(settings, konto, withMail ? &text : nullptr, sender, ready);
        QCOMPARE(refused.value_or(QString()), refusal);
    }
};

TAVRIN_TEST(MailAIGateTest)
#include "MailAIGateTest.moc"
