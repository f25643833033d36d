#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QtTest>

using namespace tavrin;

// The window without any feature.
class BareShellTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A settings section is its feature's own: without the feature there is no row that promises
    // a pane it cannot fill.
    void theWindowAloneAddsNoSettingsSection()
    {
        test::ShellFixture shell(test::ShellFixture::Features::None);
        const MainRegistry& registry = shell.registry();
        QStringList sections;
        for (const SettingsSection& section : registry.settingsPanes().sections())
            sections << section.raw;
        QCOMPARE(sections, QStringList());
        QVERIFY(!registry.settingsPanes().make(QStringLiteral("Mail")));
    }
};

TAVRIN_TEST(BareShellTest)
#include "BareShellTest.moc"
