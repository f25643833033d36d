/*
 * Builds the tray panel and the first-run prompt as real widgets and checks their texts, fonts,
 * position and the signals their buttons emit. The panel reads from a fixture's store, which is
 * declared first in each test so that it outlives the panel. Typography is applied before fonts
 * are measured or pictures taken, and signal spies are attached before the clicks they count.
 */
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/MenuBar/Views/TrayPanel.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"
#include "tests/support/store/StoreFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace tavrin;

class ShellViewsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void trayPanelShowsTheStatusAndItsButtons()
    {
        test::StoreFixture fixture;
        TrayPanel panel(fixture.store());
        Typography::apply(&panel, 1.0);
        // Reported after the panel was built, so the status has to follow the store rather than be
        // read once.
        fixture.store().reportFailure(lcStore(), u"Shortcut ⌥⌘K: Another program already uses this shortcut."_qs);
        // Shown with this desktop's key names, the warning sign drawn as the line's icon.
        QCOMPARE(panel.status(), u"Shortcut Ctrl+Alt+K: Another program already uses this shortcut."_qs);
        QSignalSpy open(&panel, &TrayPanel::openMainWindowRequested);
        QSignalSpy quit(&panel, &TrayPanel::quitRequested);
        const auto buttons = panel.findChildren<QPushButton*>();
        const auto openButton = std::find_if(buttons.begin(), buttons.end(),
                                             [](const QPushButton* b) { return b->text() == u"Open Tavrin"_qs; });
        // Without a match find_if returns end(), which must not be dereferenced by the click
        // below.
        QVERIFY(openButton != buttons.end());
        (*openButton)->click();
        const auto quitButton = panel.findChildren<QAbstractButton*>();
        // Quit is found by its accessible name among all QAbstractButtons, so it need not be a
        // QPushButton or show that text.
        const auto quitIt = std::find_if(quitButton.begin(), quitButton.end(),
                                         [](const QAbstractButton* b) { return b->accessibleName() == u"Quit"_qs; });
        QVERIFY(quitIt != quitButton.end());
        (*quitIt)->click();
        QCOMPARE(open.size(), 1);
        QCOMPARE(quit.size(), 1);
        QVERIFY(!test::screenshot(panel, u"TrayPanel"_qs).isNull());
    }

    void trayPanelOpensAtTheIcon()
    {
        test::StoreFixture fixture;
        TrayPanel panel(fixture.store());
        panel.showAt(QRect(600, 0, 22, 22));
        QVERIFY(panel.isVisible());
        // The icon's height of 22 plus the gap of 4.
        QCOMPARE(panel.y(), 26);
        // 611 is the icon's middle, 600 + 22 / 2; the panel may sit anywhere that spans it.
        QVERIFY(panel.x() <= 611 && panel.x() + panel.width() >= 611);
    }

    void firstRunPromptTextsFollowTheTextSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("text");
        QTest::newRow("standard") << 1.0 << 15 << 13;
        // Sizes round to the nearest pixel: 15 * 1.15 = 17.25 gives 17, and 13 * 1.15 = 14.95
        // gives 15, where cutting off would give 14.
        QTest::newRow("large") << 1.15 << 17 << 15;
    }
    void firstRunPromptTextsFollowTheTextSize()
    {
        QFETCH(double, scale);
        QFETCH(int, title);
        QFETCH(int, text);
        ChooseFolderPrompt prompt;
        Typography::apply(&prompt, scale);
        // Both labels are looked up by object name, so these strings must match the names the
        // prompt sets.
        const auto* titleLabel = prompt.findChild<QLabel*>(u"promptTitle"_qs);
        const auto* textLabel = prompt.findChild<QLabel*>(u"promptText"_qs);
        QCOMPARE(titleLabel->text(), u"Pick the folders your projects live in"_qs);
        QVERIFY(textLabel->text().endsWith(u"It lives in your tray, so this window can close any time."_qs));
        QCOMPARE(titleLabel->font().pixelSize(), title);
        QCOMPARE(titleLabel->font().weight(), QFont::DemiBold);
        QCOMPARE(textLabel->font().pixelSize(), text);
        QVERIFY(textLabel->wordWrap());
        QSignalSpy choose(&prompt, &ChooseFolderPrompt::chooseFolderRequested);
        // No name is given, so this presses the first QPushButton found; another one added to the
        // prompt could be pressed instead.
        prompt.findChild<QPushButton*>()->click();
        QCOMPARE(choose.size(), 1);
        // The scale in the name keeps the two rows' pictures apart: it ends in 1 or 1.15.
        QVERIFY(!test::screenshot(prompt, u"ChooseFolderPrompt-"_qs + QString::number(scale), QSize(440, 0)).isNull());
    }
};

TAVRIN_TEST(ShellViewsTest)

#include "ShellViewsTest.moc"
