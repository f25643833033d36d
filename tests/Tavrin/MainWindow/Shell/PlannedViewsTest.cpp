#include "tests/support/TestRegistry.h"
#include "tests/support/shell/ShellFixture.h"

#include <QtTest>

using namespace tavrin;

// What the window shows of the features still to come (the shell registers the planned views).
class PlannedViewsTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A settings section is its feature's own: without the feature there is no row that promises
    // a pane it cannot fill.
    void plannedViewsAddNoSettingsSection()
    {
        test::ShellFixture shell(test::ShellFixture::Features::None); // the planned views alone
        const MainRegistry& registry = shell.registry();
        QStringList sections;
        for (const SettingsSection& section : registry.settingsSections())
            sections << section.raw;
        QCOMPARE(sections, QStringList());
        QVERIFY(!registry.makeSettingsPane(QStringLiteral("Mail")));
    }
};

TAVRIN_TEST(PlannedViewsTest)
#include "PlannedViewsTest.moc"
