/*
 * Checks the text size from the stored setting to the pixels of a font. A setting's text gives a
 * scale, the scale is applied to a window root, and widgets below find it through their parents
 * when they ask for a font. Later tests change the setting while a root is open, first applying it
 * by an explicit call and then leaving it to a TextSizeWatcher. The setting is shared by all these
 * tests, so it is removed after each one.
 */
#include "Tavrin/DesignKit/Typography.h"
#include "Tavrin/DesignKit/TextSize.h"
#include "Tavrin/DesignKit/TextSizeWatcher.h"
#include "common/Defaults.h"
#include "common/Locations.h"
#include "tests/support/QueuedCalls.h"
#include "tests/support/TestRegistry.h"

#include <QFileSystemWatcher>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLabel>
#include <QtTest>

using namespace tavrin;

class TypographyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Tests that start from scale 1.0 rely on this removal, among them the two with a watcher.
    void cleanup() { Defaults::standard().remove(TextSize::settingKey()); }

    void scaleOfAStoredSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("scale");
        QTest::newRow("standard") << u"standard"_qs << 1.0;
        QTest::newRow("large") << u"large"_qs << 1.15;
        QTest::newRow("extraLarge") << u"extraLarge"_qs << 1.3;
        // The match is case-sensitive, and text that names no level falls back to the standard
        // scale instead of failing.
        QTest::newRow("misspelt") << u"extralarge"_qs << 1.0;
        QTest::newRow("empty") << QString() << 1.0;
    }
    void scaleOfAStoredSetting()
    {
        QFETCH(QString, stored);
        QFETCH(double, scale);
        // The mapping is checked by itself first and then through the store, which tells a wrong
        // scale from a wrong read.
        QCOMPARE(TextSize::scaleForSetting(stored), scale);
        QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), stored));
        QCOMPARE(TextSize::storedScale(), scale);
    }

    void noStoredSettingIsTheStandardSize() { QCOMPARE(TextSize::storedScale(), 1.0); }

    void levelsRoundTripTheirText()
    {
        QCOMPARE(TextSize::all.size(), size_t(3));
        for (const BrummholtTextSize size : TextSize::all)
            QCOMPARE(TextSize::fromString(TextSize::toString(size)), size);
        // Unknown text gives no level here, unlike scaleForSetting(), which turns it into 1.0.
        QCOMPARE(TextSize::fromString(u"huge"_qs), std::nullopt);
    }

    void pixelSizesRoundOnceHalvesUp_data()
    {
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        QTest::newRow("13 standard") << 13.0 << 1.0 << 13;
        QTest::newRow("13 large 14.95") << 13.0 << 1.15 << 15;
        QTest::newRow("13 extraLarge 16.9") << 13.0 << 1.3 << 17;
        QTest::newRow("11 large 12.65") << 11.0 << 1.15 << 13;
        QTest::newRow("11 extraLarge 14.3") << 11.0 << 1.3 << 14;
        // 10 × 1.15 is exactly 11.5 and goes up to 12, where cutting off the fraction would give
        // 11. The next row does the same with 19.5 and 20.
        QTest::newRow("10 large 11.5") << 10.0 << 1.15 << 12;
        QTest::newRow("15 extraLarge 19.5") << 15.0 << 1.3 << 20;
        QTest::newRow("15 large 17.25") << 15.0 << 1.15 << 17;
    }
    void pixelSizesRoundOnceHalvesUp()
    {
        QFETCH(double, size);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QCOMPARE(Typography::scaledPixelSize(size, scale), pixels);
        // The font must carry the same whole number as scaledPixelSize(), so layout code can use
        // either.
        QCOMPARE(Typography::font(size, QFont::Normal, FontDesign::standard, scale).pixelSize(), pixels);
    }

    // A point size would be drawn larger on a denser screen (13 pt is about 17 px at 96 dpi).
    void aDesignSizeIsDrawnInThatManyPixels()
    {
        QLabel label;
        label.setFont(bfont(&label, 13));
        // QFontInfo reports the font that is really used, while QFont would only repeat the size
        // asked for.
        QCOMPARE(QFontInfo(label.font()).pixelSize(), 13);
        QCOMPARE(QFontInfo(bfont(&label, TextStyle::largeTitle)).pixelSize(), 26);
    }

    void resizingKeepsTheUnitOfTheFont_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<double>("factor");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<double>("points");
        QFont pixel;
        pixel.setPixelSize(13);
        QFont point;
        point.setPointSizeF(10);
        QFont tiny;
        tiny.setPixelSize(1);
        // 13 × 0.85 is 11.05, so 11 px. QFont reports -1 for the unit it wasn't set in, which is
        // how the rows tell that the unit was kept.
        QTest::newRow("pixels") << pixel << 0.85 << 11 << -1.0;
        // Point sizes may be fractional, so 8.5 stays unrounded.
        QTest::newRow("points") << point << 0.85 << -1 << 8.5;
        // 1 × 0.3 would round to 0, which QFont refuses as a pixel size, so the result is held at
        // 1.
        QTest::newRow("never below one pixel") << tiny << 0.3 << 1 << -1.0;
    }
    void resizingKeepsTheUnitOfTheFont()
    {
        QFETCH(QFont, font);
        QFETCH(double, factor);
        QFETCH(int, pixels);
        QFETCH(double, points);
        const QFont resized = Typography::resized(font, factor);
        QCOMPARE(resized.pixelSize(), pixels);
        QCOMPARE(resized.pointSizeF(), points);
    }

    void textStyles_data()
    {
        // The style travels as an int, a type QtTest columns know already, and is cast back in the
        // test.
        QTest::addColumn<int>("style");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        QTest::newRow("body") << int(TextStyle::body) << 1.0 << 13 << false;
        QTest::newRow("body extraLarge") << int(TextStyle::body) << 1.3 << 17 << false;
        QTest::newRow("headline") << int(TextStyle::headline) << 1.0 << 13 << true;
        QTest::newRow("caption2 large") << int(TextStyle::caption2) << 1.15 << 12 << false;
        QTest::newRow("largeTitle") << int(TextStyle::largeTitle) << 1.0 << 26 << false;
    }
    void textStyles()
    {
        QFETCH(int, style);
        QFETCH(double, scale);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const QFont font = Typography::font(TextStyle(style), false, scale);
        QCOMPARE(font.pixelSize(), pixels);
        // Comparing the two booleans also catches a style that is bold when it shouldn't be.
        QCOMPARE(font.weight() == QFont::Bold, bold);
    }

    // What the reader sees: a narrow and a wide letter take the same room. Qt's fixed-pitch flag
    // is no guide, as it calls some monospaced families (Noto Sans Mono) proportional.
    void monospacedIsFixedPitch()
    {
        QLabel label;
        label.setFont(Typography::font(TextStyle::headline, true, 1.0));
        const QFontMetricsF metrics(label.font());
        // With no usable font the advances could all be zero, and the equality below would then
        // hold without proving a thing.
        QVERIFY(metrics.horizontalAdvance(u'i') > 0);
        QCOMPARE(metrics.horizontalAdvance(u"iiii"_qs), metrics.horizontalAdvance(u"WWWW"_qs));
        QCOMPARE(label.font().weight(), QFont::Bold);
        // The standard design is proportional, so the comparison above can tell the two apart.
        const QFontMetricsF standard(Typography::font(TextStyle::headline, false, 1.0));
        QVERIFY(standard.horizontalAdvance(u"iiii"_qs) < standard.horizontalAdvance(u"WWWW"_qs));
    }

    void theScaleFlowsFromTheWindowRootDown()
    {
        QWidget root;
        // The panel gets no scale of its own, so the label can find one only by looking further up
        // than its direct parent.
        auto* panel = new QWidget(&root);
        auto* label = new QLabel(panel);
        QLabel outside;
        QCOMPARE(bfont(label, 13).pixelSize(), 13);

        Typography::apply(&root, 1.15);
        QCOMPARE(Typography::scaleOf(label), 1.15);
        // 13 × 1.15 is 14.95, so 15 px. bfont() uses the scale at the time of the call, and a font
        // made earlier doesn't change by itself.
        QCOMPARE(bfont(label, 13).pixelSize(), 15);
        QCOMPARE(bfont(label, TextStyle::body).pixelSize(), 15);
        QCOMPARE(root.font().pixelSize(), 15); // the root's own font is the scaled body style
        // A widget under no root keeps the standard size.
        QCOMPARE(Typography::scaleOf(&outside), 1.0);
        QCOMPARE(bfont(&outside, 13).pixelSize(), 13);
    }

    void widgetsBelowARootHearOfAChange()
    {
        QWidget root;
        auto* child = new QWidget(&root);
        int heard = 0;
        struct Listener : QObject {
            int& count;
            explicit Listener(int& c) : count(c) {}
            bool eventFilter(QObject*, QEvent* event) override
            {
                if (event->type() == Typography::scaleChangedEvent())
                    ++count;
                return false;
            }
        } listener(heard);
        // The filter sits on the child alone, so the root's own event is not in the count.
        child->installEventFilter(&listener);
        Typography::apply(&root, 1.3);
        QCOMPARE(heard, 1); // the child; the root hears it too
    }

    void storedScaleReachesEveryRoot()
    {
        QWidget root;
        // The first apply() makes the widget a root. The stored scale is then applied without
        // naming this window, so the root must be known from here.
        Typography::apply(&root, 1.0);
        QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), u"extraLarge"_qs));
        Typography::applyStoredScaleEverywhere();
        QCOMPARE(Typography::scaleOf(&root), 1.3);
    }

    void aChangedSettingReachesOpenWindowsWithoutARestart()
    {
        QWidget root;
        // No setting is stored yet, so the window opens at 1.0.
        Typography::apply(&root, TextSize::storedScale());
        TextSizeWatcher watcher;
        QCOMPARE(watcher.scale(), 1.0);
        QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), u"large"_qs));
        // The change reaches the watcher through the event loop, so the scale is polled until it
        // arrives.
        QTRY_COMPARE(Typography::scaleOf(&root), 1.15);
        // Checked without waiting: once the root has the new scale, the watcher must report it
        // too.
        QCOMPARE(watcher.scale(), 1.15);
        QCOMPARE(root.font().pixelSize(), 15);
    }

    // Other files written in the defaults' folder pass by; the text size set after them counts.
    void otherFilesInTheFolderLeaveTheTextSizeToItsSetting()
    {
        QWidget root;
        Typography::apply(&root, TextSize::storedScale());
        TextSizeWatcher watcher;
        // The same kernel notice of the folder's change reaches the test as it reaches the watcher.
        QFileSystemWatcher folder({locations::configDir()});
        QSignalSpy changed(&folder, &QFileSystemWatcher::directoryChanged);
        QFile other(locations::configDir() + u"/other.json"_qs);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("{}");
        other.close();
        // wait() counts only a signal emitted while it runs. No event loop turns between the write
        // and this line, so the notice can't slip by earlier.
        QVERIFY(changed.wait(20000));
        // The watcher may have queued work for itself on the same notice. That has to run first,
        // or the unchanged scale below would be checked too early to mean much.
        QVERIFY(test::handleQueuedCalls(&watcher));
        QCOMPARE(watcher.scale(), 1.0);
        // The watcher must still react after a notice that brought no new text size.
        QVERIFY(Defaults::standard().setValue(TextSize::settingKey(), u"extraLarge"_qs));
        QTRY_COMPARE(Typography::scaleOf(&root), 1.3);
        QCOMPARE(watcher.scale(), 1.3);
    }
};

TAVRIN_TEST(TypographyTest)

#include "TypographyTest.moc"
