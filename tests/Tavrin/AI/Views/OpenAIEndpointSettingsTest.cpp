/*
 * Drives the endpoint settings pane through its real input fields and checks what reaches the
 * keychain, the host's configuration and the saved WibbeltConfig. RecordingHost plays the store,
 * and freshKeychain installs an in-memory keychain, which has to happen before the pane is built.
 * A stored key arrives and a typed key is written with some delay, so those checks poll, while
 * address and model edits are compared at once. Keychain, key cache and saved configuration are
 * shared by the whole process, so cleanup resets them between tests. Where an endpoint has to
 * answer, a local HttpStub does.
 */
#include "Tavrin/AI/Views/OpenAIEndpointSettings.h"
#include "Tavrin/AI/EndpointSettingsHost.h"
#include "Tavrin/AI/OpenAIKeyWrites.h"
#include "Tavrin/AI/OpenAIKeychain.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/support/HttpStub.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

using namespace tavrin;
using test::MemoryKeychain;

namespace {

// The store's side of the pane: its configuration and the provider set-ups asked for.
class RecordingHost final : public EndpointSettingsHost {
public:
    // Tests fill this before building the pane to preset an address or model, and read it
    // afterwards to see what the pane handed over through setConfig().
    WibbeltConfig current;
    int setups = 0;

    const WibbeltConfig& config() const override { return current; }
    void setConfig(const WibbeltConfig& config) override { current = config; }
    QCoro::Task<> setupProvider() override
    {
        // A QCoro task starts running when it is called, so the count rises even if the caller
        // does not await the result.
        ++setups;
        co_return;
    }
};

// The match is exact and the first hit wins. The tests use the result without a null check, so a
// placeholder reworded in the pane has to be changed in the helpers below as well.
QLineEdit* fieldWithPlaceholder(QWidget& pane, const QString& placeholder)
{
    for (auto* edit : pane.findChildren<QLineEdit*>())
        if (edit->placeholderText() == placeholder)
            return edit;
    return nullptr;
}

QLineEdit* addressField(QWidget& pane)
{
    return fieldWithPlaceholder(pane, "http://localhost:11434/v1");
}
QLineEdit* modelField(QWidget& pane)
{
    return fieldWithPlaceholder(pane, "qwen3:8b");
}
QLineEdit* keyField(QWidget& pane)
{
    return fieldWithPlaceholder(pane, "Optional — not needed for Ollama or LM Studio");
}

// The cache is reset after the install, so that a key remembered from an earlier test cannot hide
// the new, empty keychain. The returned pointer shares the installed object, which lets a test
// seed or read it behind the pane's back.
std::shared_ptr<MemoryKeychain> freshKeychain()
{
    auto keychain = std::make_shared<MemoryKeychain>();
    Keychain::install(keychain);
    OpenAIKeychain::resetCache();
    return keychain;
}

} // namespace

class OpenAIEndpointSettingsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs after every test and every data row. Saving a default configuration undoes the address
    // and model that the pane writes to the real saved settings.
    void cleanup()
    {
        Keychain::install(nullptr);
        OpenAIKeychain::resetCache();
        WibbeltConfig().save();
    }

    void openingWithoutAKeyShowsAnEmptyFieldAndWritesNothing()
    {
        auto keychain = freshKeychain();
        RecordingHost host;
        OpenAIEndpointSettings pane(host);
        pane.show();
        // An empty field proves something only once loading is over; before that it would be empty
        // with a stored key too.
        QTRY_VERIFY(pane.loaded());
        QCOMPARE(keyField(pane)->text(), QString());
        QCOMPARE(keyField(pane)->echoMode(), QLineEdit::Password);
        // No value at all means no item exists, which is stricter than finding an empty key
        // stored.
        QVERIFY(!keychain->read(OpenAIKeychain::item()).value);
        QCOMPARE(host.setups, 0);
    }

    void theStoredKeyIsLoadedOnce()
    {
        auto keychain = freshKeychain();
        QVERIFY(keychain->write(OpenAIKeychain::item(), "sk-stored"));
        RecordingHost host;
        OpenAIEndpointSettings pane(host);
        pane.show();
        QTRY_VERIFY(pane.loaded());
        QCOMPARE(pane.key(), QString("sk-stored"));
        QCOMPARE(keyField(pane)->text(), QString("sk-stored"));
    }

    void typedKeysAreStoredTrimmedAndClearingRemovesThem()
    {
        auto keychain = freshKeychain();
        RecordingHost host;
        OpenAIEndpointSettings pane(host);
        pane.show();
        QTRY_VERIFY(pane.loaded());
        // Eleven characters are typed and eight must arrive: the two leading blanks and the
        // trailing one are dropped. The write waits for a pause in typing, so the keychain is
        // polled.
        QTest::keyClicks(keyField(pane), "  sk-typed ");
        QTRY_COMPARE(keychain->read(OpenAIKeychain::item()).value, std::optional<QByteArray>("sk-typed"));
        keyField(pane)->selectAll();
        QTest::keyClick(keyField(pane), Qt::Key_Backspace);
        QTRY_VERIFY(!keychain->read(OpenAIKeychain::item()).value);
    }

    // Leaving the settings right after typing (another provider chosen, another page shown)
    // must not lose the key that waited for its pause in typing.
    void aKeyTypedJustBeforeTheBlockGoesIsStored_data()
    {
        QTest::addColumn<bool>("waitForStoredKey");
        QTest::newRow("after the stored key was read") << true;
        QTest::newRow("while the stored key is still read") << false;
    }
    // The two rows differ in what the pane knows when it is destroyed: either "sk-old" is already
    // in the field, or its read may still be under way and must not win over the typed key.
    void aKeyTypedJustBeforeTheBlockGoesIsStored()
    {
        QFETCH(bool, waitForStoredKey);
        auto keychain = freshKeychain();
        QVERIFY(keychain->write(OpenAIKeychain::item(), "sk-old"));
        RecordingHost host;
        auto pane = std::make_unique<OpenAIEndpointSettings>(host);
        pane->show();
        if (waitForStoredKey) {
            QTRY_VERIFY(pane->loaded());
            // Without this the typed text would join the loaded key, giving
            // "sk-oldsk-last-moment".
            keyField(*pane)->clear();
        }
        QTest::keyClicks(keyField(*pane), "sk-last-moment");
        // Destroys the pane straight after the last keystroke, before the pause that normally
        // triggers the write.
        pane.reset();
        QTRY_COMPARE(keychain->read(OpenAIKeychain::item()).value, std::optional<QByteArray>("sk-last-moment"));
        // Once no write is pending the key is compared again, which catches a late write that
        // would replace the right value after the first match.
        QTRY_VERIFY(!OpenAIKeyWrites::busy());
        QCOMPARE(keychain->read(OpenAIKeychain::item()).value, std::optional<QByteArray>("sk-last-moment"));
    }

    void addressAndModelAreSavedAtEveryChange()
    {
        freshKeychain();
        RecordingHost host;
        OpenAIEndpointSettings pane(host);
        QTest::keyClicks(addressField(pane), "http://127.0.0.1:9/v1");
        QTest::keyClicks(modelField(pane), "llama");
        QCOMPARE(host.current.openAIEndpoint, QString("http://127.0.0.1:9/v1"));
        QCOMPARE(host.current.openAIModel, QString("llama"));
        // RecordingHost keeps its configuration in memory only, so reading the values back with
        // load() shows that they were saved as well as handed to the host.
        const WibbeltConfig saved = WibbeltConfig::load();
        QCOMPARE(saved.openAIEndpoint, QString("http://127.0.0.1:9/v1"));
        QCOMPARE(saved.openAIModel, QString("llama"));
        QCOMPARE(host.setups, 0); // editing alone does not rebuild the provider
        QTest::keyClick(modelField(pane), Qt::Key_Return);
        QCOMPARE(host.setups, 1);
    }

    void testingAnEmptyAddressNamesTheFault()
    {
        freshKeychain();
        RecordingHost host;
        OpenAIEndpointSettings pane(host);
        // waitFor() runs an event loop until the task ends, so the outcome can be checked directly
        // afterwards. The provider is set up once even though the address is empty.
        QCoro::waitFor(pane.runTest());
        QCOMPARE(host.setups, 1);
        QCOMPARE(pane.test(), std::optional<QString>("The AI endpoint address is not a valid URL."));
        QVERIFY(!pane.testing());
        QVERIFY(pane.offered().isEmpty());
        QVERIFY(pane.findChild<QToolButton*>()->isHidden());
    }

    void aReachedEndpointOffersItsModelsToPick()
    {
        freshKeychain();
        test::HttpStub stub;
        stub.route("/v1/models", {200, R"({"data":[{"id":"qwen3:8b"}]})"});
        RecordingHost host;
        // The port is known only at run time. The address ends in /v1 while the stub answers
        // /v1/models, so the request has to add the last part itself.
        host.current.openAIEndpoint = QString("http://127.0.0.1:%1/v1").arg(stub.port());
        OpenAIEndpointSettings pane(host);
        Typography::apply(&pane, 1.0);
        QCoro::waitFor(pane.runTest());
        QCOMPARE(pane.test(), std::optional<QString>("Reached — 1 models. Pick one."));
        QCOMPARE(pane.offered(), QStringList{"qwen3:8b"});
        auto* pick = pane.findChild<QToolButton*>();
        // The pane has not been shown, so isVisible() would be false whatever the pane decided;
        // isHidden() tells whether the button itself was hidden.
        QVERIFY(!pick->isHidden());
        QCOMPARE(pick->menu()->actions().size(), 1);
        QCOMPARE(pane.findChild<QLabel*>("testResult")->text(), QString("Reached — 1 models. Pick one."));
        QVERIFY(!test::screenshot(pane, "OpenAIEndpointSettings", QSize(560, 0)).isNull());

        // Picking fills the field, saves and rebuilds; the result line stays.
        pick->menu()->actions().at(0)->trigger();
        QCOMPARE(modelField(pane)->text(), QString("qwen3:8b"));
        QCOMPARE(WibbeltConfig::load().openAIModel, QString("qwen3:8b"));
        // One set-up came from runTest() and the second from picking the model.
        QCOMPARE(host.setups, 2);
        QCOMPARE(pane.test(), std::optional<QString>("Reached — 1 models. Pick one."));
    }

    void anHttpFailureKeepsTheEarlierList()
    {
        freshKeychain();
        test::HttpStub stub;
        stub.route("/v1/models", {200, R"({"data":[{"id":"a"},{"id":"b"}]})"});
        RecordingHost host;
        host.current.openAIEndpoint = QString("http://127.0.0.1:%1/v1").arg(stub.port());
        host.current.openAIModel = "b";
        OpenAIEndpointSettings pane(host);
        QCoro::waitFor(pane.runTest());
        // The configured model "b" is in the returned list, so the line confirms it instead of
        // asking for a pick, as it does when no model is set.
        QCOMPARE(pane.test(), std::optional<QString>("Reached — “b” is there."));
        // Routing the same path again replaces the answer, so the second run fails against an
        // endpoint that worked a moment ago. The models "a" and "b" must stay on offer.
        stub.route("/v1/models", {500, "boom"});
        QCoro::waitFor(pane.runTest());
        QVERIFY2(pane.test()->startsWith("AI endpoint answered HTTP 500"), qPrintable(*pane.test()));
        QCOMPARE(pane.offered(), QStringList({"a", "b"}));
    }
};

TAVRIN_TEST(OpenAIEndpointSettingsTest)

#include "OpenAIEndpointSettingsTest.moc"
