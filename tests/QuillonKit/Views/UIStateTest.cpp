#include "QuillonKit/Overlay/QVNUIState.h"
#include "QuillonKit/QVNL10n.h"
#include "QuillonKit/Storage/PersistedPhone.h"
#include "tests/QuillonKit/HeldPauses.h"
#include "tests/QuillonKit/KitFixture.h"
#include "tests/QuillonKit/ScriptedTransport.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin::quillon;
using namespace tavrin::quillon::kittest;

class UIStateTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QVNL10n::pinned() = QVNLanguage::en; }
    void cleanup() { QVNL10n::pinned() = std::nullopt; }

    void aNewerNoticeKeepsItsOwnTime()
    {
        HeldPauses pauses;
        QVNUIState state(pauses.pacing(), [] { return std::shared_ptr<QuillonKit>(); });
        state.show(u"first"_qs, QVNUIState::orange(), 6);
        state.show(u"second"_qs, QVNUIState::orange(), 6);
        QCOMPARE(state.notice()->text, u"second"_qs);
        pauses.release(0);
        QCoreApplication::processEvents();
        QVERIFY(state.notice());
        QCOMPARE(state.notice()->text, u"second"_qs);
        pauses.release(1);
        QTRY_VERIFY(!state.notice());
        QCOMPARE(pauses.lengths, (std::vector<qint64>{6000, 6000}));
    }

    void theSameTextTwiceIsTwoNotices()
    {
        HeldPauses pauses;
        QVNUIState state(pauses.pacing(), [] { return std::shared_ptr<QuillonKit>(); });
        state.show(u"Sent to Claude."_qs, QVNUIState::orange(), QVNUIState::shortNoticeSeconds);
        const QUuid first = state.notice()->id;
        state.show(u"Sent to Claude."_qs, QVNUIState::orange(), QVNUIState::shortNoticeSeconds);
        QVERIFY(state.notice()->id != first);
        pauses.release(0);
        QCoreApplication::processEvents();
        QVERIFY(state.notice());
        pauses.release(1);
        QTRY_VERIFY(!state.notice());
        QCOMPARE(pauses.lengths, (std::vector<qint64>{2500, 2500}));
    }

    void withoutAKitThereIsNoThanks()
    {
        HeldPauses pauses;
        QVNUIState state(pauses.pacing(), [] { return std::shared_ptr<QuillonKit>(); });
        finish(state.thank(false, true));
        QVERIFY(!state.notice());
        QVERIFY(pauses.lengths.empty());
    }

    void thanksNameTheTesterInTheirColour_data()
    {
        QTest::addColumn<bool>("queued");
        QTest::addColumn<bool>("bugReport");
        QTest::addColumn<bool>("showCompensation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("color");
        QTest::newRow("queued bug report")
            << true << true << true
            << u"Thanks, mia \u2014 saved on this device. It will be sent as soon as you are online again."_qs
            << QVNUIState::orange();
        QTest::newRow("bug report with reward")
            << false << true << true
            << u"Thanks for your bug report, mia! Bugs are rewarded depending on severity and whether they are new. You'll hear from us once someone has looked at it."_qs
            << QVNUIState::green();
        QTest::newRow("bug report, money off")
            << false << true << false
            << u"Thanks for your bug report, mia! You'll hear from us once someone has looked at it."_qs
            << QVNUIState::green();
        QTest::newRow("feedback")
            << false << false << true
            << u"Thanks, mia \u2014 it arrived. You'll hear from us as soon as someone looks at it."_qs
            << QVNUIState::green();
    }
    void thanksNameTheTesterInTheirColour()
    {
        QFETCH(bool, queued);
        QFETCH(bool, bugReport);
        QFETCH(bool, showCompensation);
        QFETCH(QString, text);
        QFETCH(QColor, color);
        KitFixture kit(std::make_shared<ScriptedTransport>());
        kit.store(kit.keyOf(u"phone."_qs), PersistedPhone{u"mia"_qs, false}.toJson());
        kit.start(false);
        HeldPauses pauses;
        QVNUIState state(pauses.pacing(), [&kit] { return kit.kit; });
        state.setShowCompensation(showCompensation);
        finish(state.thank(queued, bugReport));
        QVERIFY(state.notice());
        QCOMPARE(state.notice()->text, text);
        QCOMPARE(state.notice()->color, color);
        QCOMPARE(pauses.lengths, (std::vector<qint64>{6000}));
    }
};

TAVRIN_TEST(UIStateTest)
#include "UIStateTest.moc"
