#include "Tavrin/Beta/Views/TesterInboxView.h"
#include "tests/support/TestRegistry.h"

#include <QTabWidget>
#include <QtTest>

using namespace tavrin;

// The tester's inbox page: the kit's three tester views, in their order, under German labels only.
class TesterInboxViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theThreeTabsInTheirOrder()
    {
        TesterInboxView inbox;
        const auto* tabs = inbox.findChild<QTabWidget*>(u"beta.inbox.tabs"_qs);
        QVERIFY(tabs);
        QStringList labels;
        for (int index = 0; index < tabs->count(); ++index)
            labels << tabs->tabText(index);
        QCOMPARE(labels, (QStringList{u"Mein Testing"_qs, u"Meine Reports"_qs, u"Hinweise"_qs}));
        QCOMPARE(tabs->widget(0)->metaObject()->className(), "tavrin::quillon::QVNTesterDashboardView");
        QCOMPARE(tabs->widget(1)->metaObject()->className(), "tavrin::quillon::QVNMyBugsView");
        QCOMPARE(tabs->widget(2)->metaObject()->className(), "tavrin::quillon::QVNNotificationsView");
        QVERIFY(inbox.minimumWidth() >= 460 && inbox.minimumHeight() >= 420);
    }
};

TAVRIN_TEST(TesterInboxViewTest)
#include "TesterInboxViewTest.moc"
