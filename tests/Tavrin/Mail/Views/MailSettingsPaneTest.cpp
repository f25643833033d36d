/*
 * Tests the mail settings pane on its own, outside the main window, from switching mail on to
 * adding an account. Before each test a fresh store, fake Gmail server, in-memory keychain and
 * pane are put together, and afterwards they are taken apart in a fixed order because work in the
 * thread pool may still use the server. The tests type into the pane's fields, press its buttons
 * and then compare the pane with the config and the keychain.
 */
#include "Tavrin/Mail/Views/MailSettingsPane.h"
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/Mail/MailKeychain.h"
#include "Tavrin/Mail/MailStore.h"
#include "Tavrin/Mail/Views/MailViews.h"
#include "Tavrin/MainWindow/SettingsSection.h"
#include "tests/MailKit/FakeGmailAccess.h"
#include "tests/Tavrin/Mail/Views/MailViewTestData.h"
#include "tests/support/FakeGmailServer.h"
#include "tests/support/MemoryKeychain.h"
#include "tests/support/PoolWorkEnded.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;
using test::ShellFixture;

namespace {

// Matches the start of the caption and returns the first hit, hidden buttons included. Null means
// no such button exists, so callers that are unsure check before they use it.
QPushButton* buttonWith(QWidget& pane, const QString& prefix)
{
    for (QPushButton* button : pane.findChildren<QPushButton*>())
        if (button->text().startsWith(prefix))
            return button;
    return nullptr;
}

// The switch named so (its text stands in a label beside it).
QCheckBox* mailOn(QWidget& pane)
{
    for (QCheckBox* box : pane.findChildren<QCheckBox*>())
        if (box->accessibleName() == u"Mail On"_qs || box->text() == u"Mail On"_qs)
            return box;
    return nullptr;
}

// Finds an input by its object name, not by its label; renaming the object in the pane makes this
// return null.
QLineEdit* field(QWidget& pane, const char* name)
{
    return pane.findChild<QLineEdit*>(QString::fromLatin1(name));
}

} // namespace

// The mail settings: the switch, the add form and the accounts, against the fake Gmail server
// and a keychain of the test's own.
class MailSettingsPaneTest final : public QObject {
    Q_OBJECT
    std::unique_ptr<ShellFixture> m_fixture;
    std::unique_ptr<mail::FakeGmailServer> m_server;
    // Shared with the installed Keychain, so the same store of passwords serves the pane and
    // MailKeychain::read in the tests.
    std::shared_ptr<test::MemoryKeychain> m_keychain;
    std::unique_ptr<MailSettingsPane> m_pane;

private Q_SLOTS:
    // Order matters: the server exists before the transports refer to it, the test keychain is
    // installed before the store is attached, and the MailStore is attached before the pane asks
    // for its slice.
    void init()
    {
        m_fixture = std::make_unique<ShellFixture>(ShellFixture::Features::None);
        mail::FakeGmailState state;
        // The same sixteen letters that anAccountIsAdded types in groups of four.
        state.password = u"abcdefghijklmnop"_qs;
        m_server = std::make_unique<mail::FakeGmailServer>(state);
        m_keychain = std::make_shared<test::MemoryKeychain>();
        Keychain::install(m_keychain);
        MailStoreSetup setup = MailStoreSetup::standard();
        setup.connect = mail::transportsTo(*m_server);
        m_fixture->store().attach<MailStore>(std::move(setup));
        registerMailViews(m_fixture->registry());
        m_pane = std::make_unique<MailSettingsPane>(m_fixture->store(), m_fixture->store().slice<MailStore>(),
                                                    MailSettingsPane::section());
        // A widget reports isVisible only when its window is shown, and the tests below rely on
        // that for the form.
        m_pane->show();
    }
    // The pane goes first because it was built on the store. The server has to outlive the pool
    // work, and the keychain is taken out only after the store is gone.
    void cleanup()
    {
        m_pane.reset();
        // The reads still under way connect to the server until they end.
        QVERIFY(test::waitForPoolWorkEnded());
        m_server.reset();
        m_fixture.reset();
        Keychain::install(nullptr);
    }

    void withMailOffOnlyTheSwitchShows()
    {
        auto* form = field(*m_pane, "mailAddress");
        QVERIFY(form);
        // The form exists from the start and is merely hidden, so the same pointer can be checked
        // again after the switch is turned on.
        QVERIFY(!form->isVisible());
        QCheckBox* on = mailOn(*m_pane);
        QVERIFY(on && !on->isChecked());
        on->click();
        // The config changes within the click itself; only the form's appearance is waited for.
        QVERIFY(MailSettings::of(m_fixture->store().state().config).enabled);
        QTRY_VERIFY(form->isVisible());
    }

    // The button waits for an address and a password; a refusal keeps what was typed.
    void aRefusedAddKeepsTheFields()
    {
        mailOn(*m_pane)->click();
        QPushButton* add = buttonWith(*m_pane, u"Add Account"_qs);
        QVERIFY(add && !add->isEnabled());
        field(*m_pane, "mailAddress")->setText(u"owner"_qs);
        QVERIFY(!add->isEnabled());
        // A single blank is enough to enable the button: the form only asks that both fields hold
        // something, and the address is judged after the press.
        field(*m_pane, "mailPassword")->setText(u" "_qs);
        QVERIFY(add->isEnabled());
        add->click();
        QTRY_VERIFY(test::showsLabel(*m_pane, [](KitLabel* label) {
            return label->isVisible() && label->text() == u"That is not one mail address."_qs;
        }));
        QCOMPARE(field(*m_pane, "mailAddress")->text(), u"owner"_qs);
        QCOMPARE(field(*m_pane, "mailPassword")->text(), u" "_qs);
    }

    // A login that works: the password goes into the keychain, the fields empty and the account
    // stands in the pane with its switches.
    void anAccountIsAdded()
    {
        mailOn(*m_pane)->click();
        field(*m_pane, "mailAddress")->setText(u"Owner@Example.org"_qs);
        field(*m_pane, "mailName")->setText(u"Owner"_qs);
        // Typed with blanks between the groups: 19 characters go in, and the keychain must hold
        // the 16 letters without them.
        field(*m_pane, "mailPassword")->setText(u"abcd efgh ijkl mnop"_qs);
        buttonWith(*m_pane, u"Add Account"_qs)->click();
        // Checked right after the click, before the event loop runs again: the button already has
        // its new caption and cannot start a second login.
        QCOMPARE(buttonWith(*m_pane, u"Checking"_qs)->isEnabled(), false);
        // The account reaches the config only after the login has succeeded, which takes a round
        // trip to the fake server; hence more time than the usual wait.
        QTRY_COMPARE_WITH_TIMEOUT(MailSettings::of(m_fixture->store().state().config).accounts.size(), std::size_t(1),
                                  10000);
        const MailSettings::Account account = MailSettings::of(m_fixture->store().state().config).accounts.front();
        // No wait here: once the account stands in the config, its password must already be
        // readable.
        QCOMPARE(MailKeychain::read(account.konto), std::optional<QString>(u"abcdefghijklmnop"_qs));
        QTRY_VERIFY(field(*m_pane, "mailPassword")->text().isEmpty());
        QVERIFY(field(*m_pane, "mailAddress")->text().isEmpty());
        QTRY_VERIFY(m_pane->findChild<QWidget*>(u"mailAccount:"_qs + account.konto));
        QVERIFY(buttonWith(*m_pane, u"Remove…"_qs));
    }
};

TAVRIN_TEST(MailSettingsPaneTest)
#include "MailSettingsPaneTest.moc"
