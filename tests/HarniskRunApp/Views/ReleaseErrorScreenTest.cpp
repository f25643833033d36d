/*
 * Checks that ReleaseErrorScreen shows the variant the kit's configuration names, falls back to
 * the friendly one without a kit, and keeps an error's own text off the screen. The first three
 * tests go through this wrapper; the last three build one variant directly and check its animation
 * or layout once shown. The kit is shared by the whole process, so it is reset around each test,
 * and a test that needs a certain variant from the start configures it before building the screen.
 */
#include "HarniskRunApp/Views/ReleaseErrorScreen.h"
#include "HarniskRunApp/ErrorObserver.h"
#include "HarniskRunApp/HarniskRunApp.h"
#include "HarniskRunApp/Views/FriendlyErrorScreen.h"
#include "HarniskRunApp/Views/IllustratedErrorScreen.h"
#include "HarniskRunApp/Views/MinimalErrorScreen.h"
#include "tests/support/HarniskRunAppTestAccess.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestRegistry.h"

#include <QAbstractButton>
#include <QLabel>
#include <QtTest>

using namespace tavrin;
using namespace tavrin::runapp;

// Test data columns hold their values by meta type. The macro specializes a Qt template, so it
// stands outside the namespaces and names the enum in full.
Q_DECLARE_METATYPE(tavrin::runapp::ReleaseScreenVariant)

namespace {

void configure(ReleaseScreenVariant variant)
{
    HarniskRunAppConfig config;
    config.releaseScreenVariant = variant;
    HarniskRunApp::configure(config);
}

QString partText(const QWidget& screen, const QString& name)
{
    // A missing label gives an empty string, so the caller's comparison fails with both texts
    // printed instead of crashing on a null pointer.
    const auto* label = screen.findChild<QLabel*>(name);
    return label ? label->text() : QString();
}

// Every text a person can read on the screen.
QStringList visibleTexts(const QWidget& screen)
{
    // findChildren searches all levels and does not ask whether a widget is visible, so a hidden
    // label counts too. Labels go in before buttons, which gives the order title, sentence, button
    // that the comparisons rely on.
    QStringList texts;
    for (const QLabel* label : screen.findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : screen.findChildren<QAbstractButton*>())
        texts << button->text();
    return texts;
}

} // namespace

class ReleaseErrorScreenTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { HarniskRunAppTestAccess::reset(); }
    void cleanup() { HarniskRunAppTestAccess::reset(); }

    void theConfigurationChoosesTheScreen_data()
    {
        QTest::addColumn<std::optional<ReleaseScreenVariant>>("configured");
        QTest::addColumn<QString>("screenClass");
        QTest::newRow("no kit") << std::optional<ReleaseScreenVariant>() << "tavrin::runapp::FriendlyErrorScreen";
        QTest::newRow("friendly") << std::optional(ReleaseScreenVariant::friendly)
                                  << "tavrin::runapp::FriendlyErrorScreen";
        QTest::newRow("minimal") << std::optional(ReleaseScreenVariant::minimal)
                                 << "tavrin::runapp::MinimalErrorScreen";
        QTest::newRow("illustrated") << std::optional(ReleaseScreenVariant::illustrated)
                                     << "tavrin::runapp::IllustratedErrorScreen";
    }
    void theConfigurationChoosesTheScreen()
    {
        QFETCH(std::optional<ReleaseScreenVariant>, configured);
        QFETCH(QString, screenClass);
        // The "no kit" row holds an empty optional: configure is not called at all, which differs
        // from configuring a default variant.
        if (configured)
            configure(*configured);
        ReleaseErrorScreen screen([] {});
        // className() names the exact class with its namespaces, so one string column can tell the
        // variants apart where qobject_cast would need a type fixed in the code.
        QCOMPARE(QString::fromLatin1(screen.screen()->metaObject()->className()), screenClass);
    }

    void aKitConfiguredLaterTakesEffectWhenShown()
    {
        // Built while there is no kit, so it starts with the friendly fallback.
        ReleaseErrorScreen screen([] {});
        QCOMPARE(screen.variant(), ReleaseScreenVariant::friendly);
        configure(ReleaseScreenVariant::minimal);
        // The new configuration must be taken up within show() itself: the two checks after it do
        // not wait.
        screen.show();
        QCOMPARE(screen.variant(), ReleaseScreenVariant::minimal);
        QVERIFY(qobject_cast<MinimalErrorScreen*>(screen.screen()));
        // The replaced screen may be deleted only once the event loop runs, so this waits until no
        // friendly screen is left among the children.
        QTRY_COMPARE(screen.findChildren<FriendlyErrorScreen*>().size(), 0);
    }

    void eachScreenHasItsWords_data()
    {
        QTest::addColumn<ReleaseScreenVariant>("variant");
        QTest::addColumn<QStringList>("words"); // title, sentence, button
        QTest::newRow("friendly") << ReleaseScreenVariant::friendly
                                  << QStringList{"Oops!", "Something went wrong.\nDon't worry, we're on it.",
                                                 "Try Again"};
        QTest::newRow("minimal") << ReleaseScreenVariant::minimal
                                 << QStringList{"Something went wrong", "Please try again", "Retry"};
        QTest::newRow("illustrated") << ReleaseScreenVariant::illustrated
                                     << QStringList{"We hit a snag",
                                                    "Something unexpected happened.\nPlease try again.", "Retry"};
    }
    void eachScreenHasItsWords()
    {
        QFETCH(ReleaseScreenVariant, variant);
        QFETCH(QStringList, words);
        configure(variant);
        // An error whose words must not reach the screen.
        HarniskRunApp::shared()->report(
            ReportedError{QStringLiteral("SecretTypeName"), QStringLiteral("secret detail")},
            QStringLiteral("secret diagnostics"));
        // The report arrives through the event loop. Without this wait the screen could be built
        // before the observer holds the error, and the test would pass with nothing there to leak.
        QTRY_VERIFY(HarniskRunApp::shared()->observer().hasErrors());
        int retries = 0;
        ReleaseErrorScreen screen([&retries] { ++retries; });
        const QWidget& shown = *screen.screen();
        QCOMPARE(partText(shown, QStringLiteral("title")), words[0]);
        QCOMPARE(partText(shown, QStringLiteral("sentence")), words[1]);
        auto* retry = shown.findChild<QAbstractButton*>(QStringLiteral("retry"));
        QVERIFY(retry);
        QCOMPARE(retry->text(), words[2]);
        // Compares the whole list, so one extra label or button fails the test, whatever its text
        // says.
        QCOMPARE(visibleTexts(shown), (QStringList{words[0], words[1], words[2]}));

        // The row's name goes into the picture's name, as in "release-error-friendly", so the rows
        // do not share one.
        const QString name = QStringLiteral("release-error-") + QString::fromLatin1(QTest::currentDataTag());
        QVERIFY(!test::screenshot(screen, name, QSize(480, 560)).isNull());
        retry->click();
        QCOMPARE(retries, 1);
        // A second click must count as well: the button may not disable itself after the first.
        retry->click();
        QCOMPARE(retries, 2);
        QCOMPARE(screen.screen(), &shown); // the screen stays; what retry does is its caller's
        QCOMPARE(visibleTexts(shown), (QStringList{words[0], words[1], words[2]}));
    }

    void theFriendlySymbolBobsOnceShown()
    {
        FriendlyErrorScreen screen([] {});
        // A screen that is built but not shown must not animate; after show() the animation has to
        // run at once, without a turn of the event loop.
        QVERIFY(!screen.isBouncing());
        QCOMPARE(screen.symbolOffset(), 0.0);
        screen.resize(480, 560);
        screen.show();
        QVERIFY(screen.isBouncing());
        // Waiting for an offset below -1.0 proves a visible movement; whatever value is reached by
        // then must still lie within the limit of -8.0.
        QTRY_VERIFY(screen.symbolOffset() < -1.0);
        QVERIFY(screen.symbolOffset() >= -8.0);
    }

    void theBoltPulsesOnceShown()
    {
        IllustratedErrorScreen screen([] {});
        QCOMPARE(screen.phase(), 0.0);
        QCOMPARE(screen.boltOpacity(), 0.6);
        screen.resize(480, 560);
        screen.show();
        // Phase 0 gives the lowest opacity, 0.6. Past 0.3 the opacity must have risen above that,
        // while the phase stays within half a turn, M_PI.
        QTRY_VERIFY(screen.phase() > 0.3);
        QVERIFY(screen.phase() <= M_PI);
        QVERIFY(screen.boltOpacity() > 0.6 && screen.boltOpacity() <= 1.0);
    }

    void theMinimalButtonSpansTheWidthLess40ASide()
    {
        MinimalErrorScreen screen([] {});
        screen.resize(500, 560);
        screen.show();
        // A width of 500 less 40 on each side leaves 420 for the button, which starts at x 40. The
        // layout may settle only after show(), so the width is waited for and the position read
        // afterwards.
        QTRY_COMPARE(screen.retryButton()->width(), 500 - 80);
        QCOMPARE(screen.retryButton()->x(), 40);
    }
};

TAVRIN_TEST(ReleaseErrorScreenTest)

#include "ReleaseErrorScreenTest.moc"
