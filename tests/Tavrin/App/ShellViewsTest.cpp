#include "Tavrin/App/Views/TrayPanel.h"
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/Store/Views/ChooseFolderPrompt.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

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
        TrayPanel panel;
        Typography::apply(&panel, 1.0);
        panel.setStatus(u"⚠️ Shortcut ⌥⌘K: Another program already uses this shortcut."_qs);
        // Shown with this desktop's key names.
        QCOMPARE(panel.status(), u"⚠️ Shortcut Ctrl+Alt+K: Another program already uses this shortcut."_qs);
        QSignalSpy open(&panel, &TrayPanel::openMainWindowRequested);
        QSignalSpy quit(&panel, &TrayPanel::quitRequested);
        const auto buttons = panel.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons[0]->text(), u"Open Main Window"_qs);
        QCOMPARE(buttons[1]->text(), u"Quit Tavrin"_qs);
        buttons[0]->click();
        buttons[1]->click();
        QCOMPARE(open.size(), 1);
        QCOMPARE(quit.size(), 1);
        QVERIFY(!test::screenshot(panel, u"TrayPanel"_qs).isNull());
    }

    void trayPanelOpensAtTheIcon()
    {
        TrayPanel panel;
        panel.showAt(QRect(600, 0, 22, 22));
        QVERIFY(panel.isVisible());
        QCOMPARE(panel.y(), 26);
        QVERIFY(panel.x() <= 611 && panel.x() + panel.width() >= 611);
    }

    void firstRunPromptTextsFollowTheTextSize_data()
    {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("text");
        QTest::newRow("standard") << 1.0 << 15 << 13;
        QTest::newRow("large") << 1.15 << 17 << 15;
    }
    void firstRunPromptTextsFollowTheTextSize()
    {
        QFETCH(double, scale);
        QFETCH(int, title);
        QFETCH(int, text);
        ChooseFolderPrompt prompt;
        Typography::apply(&prompt, scale);
        const auto* titleLabel = prompt.findChild<QLabel*>(u"promptTitle"_qs);
        const auto* textLabel = prompt.findChild<QLabel*>(u"promptText"_qs);
        QCOMPARE(titleLabel->text(), u"Pick the folders your projects live in"_qs);
        QVERIFY(textLabel->text().endsWith(u"It lives in your tray, so this window can close any time."_qs));
        QCOMPARE(titleLabel->font().pixelSize(), title);
        QCOMPARE(titleLabel->font().weight(), QFont::DemiBold);
        QCOMPARE(textLabel->font().pixelSize(), text);
        QVERIFY(textLabel->wordWrap());
        QSignalSpy choose(&prompt, &ChooseFolderPrompt::chooseFolderRequested);
        prompt.findChild<QPushButton*>()->click();
        QCOMPARE(choose.size(), 1);
        QVERIFY(!test::screenshot(prompt, u"ChooseFolderPrompt-"_qs + QString::number(scale), QSize(440, 0)).isNull());
    }
};

TAVRIN_TEST(ShellViewsTest)

#include "ShellViewsTest.moc"
