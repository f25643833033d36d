/*
 * Drives the real pane against a store and compares what the pane shows, what the store holds and
 * what WibbeltConfig::load reads back. Helpers find controls by accessible name or text, so
 * renaming a control in the pane means renaming it here. Changes come either through the controls,
 * as from a user, or through changeConfig, as from elsewhere in the program. The installed
 * keychain, the key cache and the saved configuration outlive a single test, so cleanup resets
 * them; tests that bring up the endpoint block install a MemoryKeychain before they build the
 * pane.
 */
#include "tests/support/store/StoreFixture.h"

#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/AI/Views/OpenAIEndpointSettings.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/MainWindow/Views/MainRegistry.h"
#include "Tavrin/Settings/Views/ProviderPane.h"
#include "Tavrin/Settings/Views/SettingsViews.h"
#include "Tavrin/Store/StoreHooks.h"
#include "Tavrin/Store/StoreLog.h"
#include "tests/support/CapturedMessages.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QtTest>

using namespace tavrin;
using test::MemoryKeychain;
using test::StoreFixture;

namespace {

// Returns the first match, or null if there is none. Several callers dereference the result
// directly, so the names they pass have to stay equal to the pane's own.
template <typename Widget>
Widget* providerPaneNamed(const QWidget& pane, const QString& name)
{
    for (Widget* widget : pane.findChildren<Widget*>()) {
        // Buttons, check boxes among them, match by text or accessible name, other widgets by
        // accessible name alone. The branch is chosen at compile time because a type such as
        // QComboBox has no text() to call.
        if constexpr (std::is_base_of_v<QAbstractButton, Widget>) {
            if (widget->text() == name || widget->accessibleName() == name)
                return widget;
        } else if (widget->accessibleName() == name) {
            return widget;
        }
    }
    return nullptr;
}

// The label showing exactly `text`, visible within the pane.
bool providerPaneShows(const QWidget& pane, const QString& text)
{
    // isVisibleTo asks whether the label would show once the pane does. Most tests here never show
    // the pane, and isVisible would be false for its labels throughout.
    for (const QLabel* label : pane.findChildren<QLabel*>())
        if (label->text() == text && label->isVisibleTo(&pane))
            return true;
    return false;
}

// The shown rows as letters, as the derivation's table writes them: f fallback switch,
// e endpoint block, j jcode model, c Claude models, a agent box.
QString providerPaneShownRows(const ProviderPane& pane)
{
    // Letters are appended in the order the tables use, so "fc" or "ja" compares as a plain
    // string. One control speaks for its group: the triage picker for both Claude models, the ACP
    // sentence for the agent box.
    QString letters;
    if (providerPaneNamed<QCheckBox>(pane, "Switch subscription when the usage limit is reached")->isVisibleTo(&pane))
        letters += u'f';
    // The endpoint block exists only while the endpoint is chosen, hence the null check. The other
    // controls exist throughout and are merely hidden.
    if (pane.endpointBlock() && pane.endpointBlock()->isVisibleTo(&pane))
        letters += u'e';
    if (providerPaneNamed<QLineEdit>(pane, "Jcode model")->isVisibleTo(&pane))
        letters += u'j';
    if (providerPaneNamed<QComboBox>(pane, "Triage model")->isVisibleTo(&pane))
        letters += u'c';
    if (providerPaneShows(pane, "ACP mode: real agent sessions with streaming (JSON-RPC over stdio)."))
        letters += u'a';
    return letters;
}

void providerPaneChoose(QComboBox& picker, const QString& value)
{
    const int index = picker.findData(value);
    // findData gives -1 for a value the picker lacks. QVERIFY then leaves this helper only: the
    // calling test is marked as failed but runs on.
    QVERIFY(index >= 0);
    // The index is set before the signal goes out, so a slot that reads the picker's current entry
    // sees the new choice. setCurrentIndex does not emit activated by itself; Qt keeps that signal
    // for picks by the user.
    picker.setCurrentIndex(index);
    Q_EMIT picker.activated(index); // as a user's pick reports it
}

} // namespace

// The AI provider pane on a store of its own: the rows each back end brings, every control
// writing and saving the configuration, the back end set up again only where the choice of
// back end changes, the status row, and the API key kept out of sight.
class ProviderPaneTest final : public QObject {
    Q_OBJECT
    int m_setups = 0;

    // A store whose provider set-up only counts.
    void countSetups(WibbeltStore& store)
    {
        // Starts over with each store, so an expected count covers the calling test's own changes
        // and not those of the test before.
        m_setups = 0;
        // Stands in for the real set-up, so no tool or endpoint is looked up. The co_return makes
        // the lambda a coroutine, as the hook has to hand back a Task.
        store.hooks().setProviderSetup([this]() -> QCoro::Task<> {
            ++m_setups;
            co_return;
        });
    }

private Q_SLOTS:
    void cleanup()
    {
        // Runs after each test, failed ones included. The cache is emptied along with the
        // keychain, as a key remembered from this test would otherwise be answered in the next.
        Keychain::install(nullptr);
        OpenAIKeychain::resetCache();
        // Overwrites what the test saved with a default configuration, so a choice such as
        // "openai" does not carry over into the next test.
        WibbeltConfig().save();
    }

    void theSectionRouteShowsThePane()
    {
        StoreFixture stores;
        MainRegistry registry(stores.store());
        registerSettingsViews(registry);
        // Goes through the registry and the section's key, so the registration is covered as well
        // as the pane. The page is declared after fixture and registry and is therefore destroyed
        // before them.
        std::unique_ptr<QWidget> page(registry.pages().make(RouteKind::Settings, "KI-Provider"));
        QVERIFY(qobject_cast<ProviderPane*>(page.get()));
    }

    void rowsFollowTheStoredChoice_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("rows");
        QTest::addColumn<int>("pickerIndex");
        QTest::addColumn<QString>("endpoint");
        QTest::newRow("claude") << "claude"
                                << "fc" << 0 << "Anthropic via your Claude Code subscription";
        QTest::newRow("codex") << "codex"
                               << "f" << 1 << "OpenAI via your ChatGPT subscription";
        QTest::newRow("jcode") << "jcode"
                               << "j" << 2 << "DeepSeek via jcode";
        QTest::newRow("jcode agent") << "jcode-acp"
                                     << "ja" << 3 << "DeepSeek via jcode";
        QTest::newRow("endpoint") << "openai"
                                  << "e" << 4 << "your AI endpoint";
        // A value the picker lacks selects nothing (-1). Falling back to the first entry would
        // show claude for a store that holds something else.
        QTest::newRow("unknown agent") << "other-acp"
                                       << "a" << -1 << "DeepSeek via jcode";
        QTest::newRow("unknown") << "gemini"
                                 << "" << -1 << "DeepSeek via jcode";
    }
    void rowsFollowTheStoredChoice()
    {
        QFETCH(QString, provider);
        QFETCH(QString, rows);
        QFETCH(int, pickerIndex);
        QFETCH(QString, endpoint);
        // Has to be in place before the pane exists: the row for "openai" brings up the endpoint
        // block, which deals with the API key.
        Keychain::install(std::make_shared<MemoryKeychain>());
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        ProviderPane pane(store);
        // Changed elsewhere after the pane was built: the pane follows at once.
        store.changeConfig([&provider](WibbeltConfig& c) { c.aiProvider = provider; });
        QCOMPARE(providerPaneShownRows(pane), rows);
        QCOMPARE(providerPaneNamed<QComboBox>(pane, "Provider")->currentIndex(), pickerIndex);
        QVERIFY(providerPaneShows(pane,
                                  "The endpoint is the chosen provider (" + endpoint
                                      + ") — no server in between, no telemetry. Steering decides locally, "
                                        "without AI."));
        QVERIFY(!test::screenshot(pane, "settings-provider-" + provider, QSize(700, 0)).isNull());
        // The detail column of the smallest window (1100×700) leaves a pane 319 px beside a vertical
        // scroll bar; the window tour checks the providers' default pane there.
        QVERIFY2(pane.minimumSizeHint().width() <= 319, qPrintable(QString::number(pane.minimumSizeHint().width())));
        QVERIFY(!test::screenshot(pane, "settings-provider-" + provider + "-narrow", QSize(319, 0)).isNull());
    }

    void choosingABackEndSavesAndSetsItUp()
    {
        Keychain::install(std::make_shared<MemoryKeychain>());
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        countSetups(store);
        ProviderPane pane(store);
        // One pick has to reach three places: the live state, the saved configuration as load()
        // reads it, and the set-up hook.
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Provider"), "openai");
        QCOMPARE(store.state().config.aiProvider, QStringLiteral("openai"));
        QCOMPARE(WibbeltConfig::load().aiProvider, QStringLiteral("openai"));
        // The exact count also catches a pane that reacts twice to one pick, once to the changed
        // index and once to activated; the helper causes both.
        QCOMPARE(m_setups, 1);
        QCOMPARE(providerPaneShownRows(pane), QStringLiteral("e"));

        // The fallback switch is hidden with the endpoint but keeps its stored value.
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Provider"), "codex");
        // The count runs on through the test: 1 after openai, 2 after codex, 3 after the fallback
        // switch.
        QCOMPARE(m_setups, 2);
        QCheckBox* fallback = providerPaneNamed<QCheckBox>(pane, "Switch subscription when the usage limit is reached");
        QVERIFY(fallback);
        // The switch's text takes the click, as the switch's own text would.
        QLabel* text = nullptr;
        // Searched by hand, because providerPaneNamed compares a label's accessible name and not
        // its text.
        for (QLabel* label : pane.findChildren<QLabel*>())
            if (label->text() == "Switch subscription when the usage limit is reached")
                text = label;
        QVERIFY(text);
        // The click lands on the label and not on the check box, so it works only if the pane
        // passes it on. The fallback changes which provider gets built, so this one click also has
        // to save and to start a set-up.
        QTest::mouseClick(text, Qt::LeftButton);
        QVERIFY(fallback->isChecked());
        QVERIFY(WibbeltConfig::load().subscriptionFallback);
        QCOMPARE(m_setups, 3);
        QVERIFY(providerPaneShows(pane,
                                  "The endpoint is the chosen provider (OpenAI or Anthropic via your "
                                  "subscriptions) — no server in between, no telemetry. Steering decides "
                                  "locally, without AI."));
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Provider"), "openai");
        QVERIFY(WibbeltConfig::load().subscriptionFallback);
        // The stored fallback is still true at this point, so this also shows that the wording
        // ignores it for the endpoint.
        QVERIFY(providerPaneShows(pane,
                                  "The endpoint is the chosen provider (your AI endpoint) — no server in "
                                  "between, no telemetry. Steering decides locally, without AI."));
    }

    void modelsSaveWithoutANewSetUp()
    {
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        countSetups(store);
        ProviderPane pane(store);
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Triage model"), "haiku");
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Analysis model"), "sonnet");
        // Read back once after both picks, so the second save must not have undone the first.
        WibbeltConfig saved = WibbeltConfig::load();
        QCOMPARE(saved.claudeModelFast, QStringLiteral("haiku"));
        QCOMPARE(saved.claudeModelDeep, QStringLiteral("sonnet"));

        // Changed through the store and not by the picker: a changed configuration alone does not
        // start a set-up, as the count of 0 below confirms.
        store.changeConfig([](WibbeltConfig& c) { c.aiProvider = "jcode"; });
        QLineEdit* model = providerPaneNamed<QLineEdit>(pane, "Jcode model");
        // Emptied first, because typed characters would be added to a model name already in the
        // field. keyClicks sends key events, so the field reports an edit by the user, which
        // setText would not do.
        model->clear();
        QTest::keyClicks(model, "deepseek-x");
        QCOMPARE(WibbeltConfig::load().jcodeModel, QStringLiteral("deepseek-x"));
        model->selectAll();
        QTest::keyClick(model, Qt::Key_Backspace); // an empty name is stored as it stands
        QCOMPARE(store.state().config.jcodeModel, QString());
        QCOMPARE(WibbeltConfig::load().jcodeModel, QString());
        // Checked after both picks, the typing, the deletion and the change of provider, so it
        // covers them all.
        QCOMPARE(m_setups, 0);

        // A stored model the pickers lack leaves them without a selection.
        store.changeConfig([](WibbeltConfig& c) {
            c.aiProvider = "claude";
            c.claudeModelFast = "claude-3-haiku";
        });
        QCOMPARE(providerPaneNamed<QComboBox>(pane, "Triage model")->currentIndex(), -1);
        // One unknown model does not disturb the other picker, which still shows the "sonnet"
        // saved at the start of the test.
        QCOMPARE(providerPaneNamed<QComboBox>(pane, "Analysis model")->currentText(), QStringLiteral("Sonnet"));
    }

    void statusRowFollowsTheStatusLine_data()
    {
        QTest::addColumn<bool>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing said") << false << ""
                                      << "checkmark.circle.fill"
                                      << "—";
        QTest::newRow("ready") << false << "AI endpoint ready"
                               << "checkmark.circle.fill"
                               << "AI endpoint ready";
        QTest::newRow("any feature's failure") << true << "Scan done · 1 folder unreadable"
                                               << "exclamationmark.triangle.fill"
                                               << "Scan done · 1 folder unreadable";
        QTest::newRow("a tool missing") << true << "Claude CLI not found"
                                        << "exclamationmark.triangle.fill"
                                        << "Claude CLI not found";
    }
    void statusRowFollowsTheStatusLine()
    {
        QFETCH(bool, failure);
        QFETCH(QString, message);
        QFETCH(QString, symbol);
        QFETCH(QString, shown);
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        // The pane starts out with a warning, so the rows without a failure show that symbol and
        // text really change back, and not merely that they began that way.
        store.reportFailure(lcStore(), u"Set your AI endpoint — Settings → AI Provider"_qs);
        ProviderPane pane(store);
        if (failure)
            store.reportFailure(lcStore(), message);
        else
            store.reportStatus(lcStore(), message);
        QVERIFY(providerPaneShows(pane, shown));
        for (const QLabel* label : pane.findChildren<QLabel*>()) // the symbol is the one warning sign
            QVERIFY2(!label->isVisibleTo(&pane) || !label->text().contains(u'⚠'), qPrintable(label->text()));
        QStringList symbols;
        for (const SymbolIcon* icon : pane.findChildren<SymbolIcon*>())
            symbols << icon->symbol();
        QVERIFY2(symbols.contains(symbol), qPrintable(symbols.join(u", ")));
        // The other symbol has to be absent, since a pane holding both icons would pass the first
        // check. Hidden icons count too, because findChildren returns them as well.
        const QString other = symbol == u"checkmark.circle.fill" ? u"exclamationmark.triangle.fill"_qs
                                                                 : u"checkmark.circle.fill"_qs;
        QVERIFY2(!symbols.contains(other), qPrintable(symbols.join(u", ")));
    }

    void theEndpointBlockStartsAfreshEachTimeItComesBack()
    {
        Keychain::install(std::make_shared<MemoryKeychain>());
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        store.changeConfig([](WibbeltConfig& c) { c.aiProvider = "openai"; });
        ProviderPane pane(store);
        // A QPointer turns null by itself when the widget is deleted, which is what the test waits
        // for below; a plain pointer would dangle.
        QPointer<OpenAIEndpointSettings> first = pane.endpointBlock();
        QVERIFY(first);
        // Runs until the test has ended, so the first block really holds a result. Without one,
        // finding none in the second block would prove nothing.
        QCoro::waitFor(first->runTest()); // no address: the test names the fault
        QVERIFY(first->test());

        store.changeConfig([](WibbeltConfig& c) { c.aiProvider = "claude"; });
        QVERIFY(!pane.endpointBlock());
        // The pane lets go of the block at once, but its deletion may need another turn of the
        // event loop, hence the retry here and the plain check above.
        QTRY_VERIFY(!first);
        store.changeConfig([](WibbeltConfig& c) { c.aiProvider = "openai"; });
        QVERIFY(pane.endpointBlock());
        // The new block has neither the result of the one before it nor a test still running.
        QVERIFY(!pane.endpointBlock()->test());
        QVERIFY(!pane.endpointBlock()->testing());
    }

    // The key goes to the keychain and nowhere else: not into the configuration, not into the
    // log, not onto the screen.
    void theKeyIsKeptInTheKeychainOnly()
    {
        // Kept in a variable of its own, so the test can look into the keychain after the pane has
        // written to it.
        auto keychain = std::make_shared<MemoryKeychain>();
        Keychain::install(keychain);
        OpenAIKeychain::resetCache();
        // Created before the store and the pane, so messages from their construction are searched
        // as well.
        const test::CapturedMessages messages;
        StoreFixture stores;
        WibbeltStore& store = stores.store();
        countSetups(store);
        ProviderPane pane(store);
        pane.show();
        providerPaneChoose(*providerPaneNamed<QComboBox>(pane, "Provider"), "openai");
        // Loading may finish only after the event loop has run. Typing waits for it, so a late
        // load cannot meet a half-typed key.
        QTRY_VERIFY(pane.endpointBlock() && pane.endpointBlock()->loaded());
        QLineEdit* address = providerPaneNamed<QLineEdit>(pane, "Endpoint address");
        QLineEdit* key = providerPaneNamed<QLineEdit>(pane, "API key");
        QVERIFY(address && key);
        QTest::keyClicks(address, "http://127.0.0.1:9/v1");
        QTest::keyClicks(key, "sk-provider-pane-secret");
        // Retried because the write may come after the last keystroke. Only the complete key
        // passes, not a beginning of it saved on the way.
        QTRY_COMPARE(keychain->read(OpenAIKeychain::item()).value,
                     std::optional<QByteArray>("sk-provider-pane-secret"));
        QCOMPARE(key->echoMode(), QLineEdit::Password);
        // The address belongs in the configuration and the key does not. The next check searches
        // the whole JSON text, so a key stored under any field name would be found.
        QCOMPARE(WibbeltConfig::load().openAIEndpoint, QStringLiteral("http://127.0.0.1:9/v1"));
        QVERIFY(!QJsonDocument(WibbeltConfig::load().toJson()).toJson().contains("sk-provider-pane-secret"));
        QVERIFY(!messages.atDebug("sk-provider-pane-secret"));
        QVERIFY(!messages.atInfoOrAbove("sk-provider-pane-secret"));
        // Goes through hidden labels too. The key field is no label; its password echo mode,
        // checked above, covers it.
        for (const QLabel* label : pane.findChildren<QLabel*>())
            QVERIFY(!label->text().contains("sk-provider-pane-secret"));
        QVERIFY(!test::screenshot(pane, "settings-provider-endpoint-with-key", QSize(700, 0)).isNull());
    }
};

TAVRIN_TEST(ProviderPaneTest)

#include "ProviderPaneTest.moc"
