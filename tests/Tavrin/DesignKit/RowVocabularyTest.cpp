/*
 * Checks four parts of the design kit: the brightness lift of hovered tiles, the equality of row
 * marks, the header text of folding sections and the way a fold outlives its widget. The lift is
 * tested twice, first on raw pixels and then through a tile that is sent enter and leave events
 * and grabbed. The fold test builds sections one after another on the same key, so what one wrote
 * to ViewState decides how the next opens. Stored values are shared by the whole process, hence
 * the cleanup after each test.
 */
#include "Tavrin/DesignKit/BrightnessLift.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/RowMark.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/ViewState.h"
#include "common/Defaults.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QEnterEvent>
#include <QLabel>
#include <QtTest>

#include <memory>

using namespace tavrin;
class RowVocabularyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        // QtTest calls this after each test function, failed ones too. The keys leave both stores
        // because a fold can be read from either, and a leftover value would override the default
        // the next section is given.
        for (const QString& key : {u"fold.test.one"_qs, u"fold.test.two"_qs, u"fold.test.earlier"_qs}) {
            ViewState::domain().remove(key);
            Defaults::standard().remove(key);
        }
    }

    // Each channel gains 4 % of the pixel's alpha, up to it; transparency stays.
    void brightnessLiftPerPixel_data()
    {
        QTest::addColumn<QRgb>("pixel");
        QTest::addColumn<QRgb>("lifted");
        // 4 % of alpha 255 is 10.2, so 10 is added to each channel. At alpha 128 it is 5.12, so 5.
        QTest::newRow("opaque grey") << qRgba(100, 120, 140, 255) << qRgba(110, 130, 150, 255);
        QTest::newRow("near white clamps") << qRgba(250, 255, 0, 255) << qRgba(255, 255, 10, 255);
        QTest::newRow("half transparent") << qRgba(50, 50, 50, 128) << qRgba(55, 55, 55, 128);
        QTest::newRow("transparent") << qRgba(0, 0, 0, 0) << qRgba(0, 0, 0, 0);
    }
    void brightnessLiftPerPixel()
    {
        QFETCH(QRgb, pixel);
        QFETCH(QRgb, lifted);
        // In a premultiplied image setPixel() and pixel() pass the stored value through
        // unconverted, so the rows hold premultiplied channels, none of which may exceed its
        // alpha. That is why the gain stops at alpha.
        QImage image(2, 1, QImage::Format_ARGB32_Premultiplied);
        image.setPixel(0, 0, pixel);
        image.setPixel(1, 0, pixel);
        const QImage out = BrightnessLift::lifted(image, HoverButton::liftAmount);
        // The second pixel is read, so a lift that stopped after the first would fail.
        QCOMPARE(out.pixel(1, 0), lifted);
    }

    // A tile lifts while the pointer is over it, and only then; it draws no highlight of its own.
    void aTileLiftsUnderThePointer()
    {
        auto* fill = new QLabel;
        fill->setStyleSheet(u"background: rgb(100, 120, 140)"_qs);
        fill->setFixedSize(40, 20);
        HoverButton tile(fill, HoverButton::Look::lift);
        tile.resize(40, 20);
        tile.show();
        // grab() renders the tile anew on each call, so the colour reflects the hover state at
        // that moment. The point (20, 10) is the middle of the 40 by 20 tile.
        const auto centre = [&tile] { return tile.grab().toImage().pixelColor(20, 10); };
        QCOMPARE(centre(), QColor(100, 120, 140));
        // The events are sent directly and handled before sendEvent() returns, so the result
        // doesn't depend on where the real pointer is.
        QEnterEvent enter(QPointF(20, 10), QPointF(20, 10), QPointF(20, 10));
        QCoreApplication::sendEvent(&tile, &enter);
        QVERIFY(tile.hoverShown());
        QCOMPARE(centre(), QColor(110, 130, 150));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&tile, &leave);
        QVERIFY(!tile.hoverShown());
        QCOMPARE(centre(), QColor(100, 120, 140));
    }

    void marksCompareByCaseAndValue()
    {
        QCOMPARE(RowMark::outline(), RowMark::outline());
        // Qt::red converts to QColor(255, 0, 0), so equal colours must match however they were
        // spelled.
        QCOMPARE(RowMark::badge(u"pause.fill"_qs, Qt::red), RowMark::badge(u"pause.fill"_qs, QColor(255, 0, 0)));
        QVERIFY(!(RowMark::badge(u"pause.fill"_qs, Qt::red) == RowMark::badge(u"stop.fill"_qs, Qt::red)));
        QVERIFY(!(RowMark::badge(u"pause.fill"_qs, Qt::red) == RowMark::badge(u"pause.fill"_qs, Qt::green)));
        QCOMPARE(RowMark::status(Qt::red), RowMark::status(QColor(255, 0, 0)));
        QVERIFY(!(RowMark::status(Qt::red) == RowMark::status(Qt::green)));
        QVERIFY(!(RowMark::outline() == RowMark::status(Qt::red)));
        // The same colour as a dot and as a badge, the same name as a badge's symbol and as a flag.
        QVERIFY(!(RowMark::status(Qt::red) == RowMark::badge(u"flag"_qs, Qt::red)));
        QVERIFY(!(RowMark::symbol(u"flag"_qs) == RowMark::badge(u"flag"_qs, Qt::red)));
    }

    void foldingHeaderText_data()
    {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<QString>("text");
        // An absent count drops the separator as well, while zero is a count like the others and
        // is shown.
        QTest::newRow("no count") << std::optional<int>() << u"Today"_qs;
        QTest::newRow("zero") << std::optional<int>(0) << u"Today · 0"_qs;
        QTest::newRow("several") << std::optional<int>(12) << u"Today · 12"_qs;
    }
    void foldingHeaderText()
    {
        QFETCH(std::optional<int>, count);
        QFETCH(QString, text);
        QCOMPARE(FoldingSection::headerText(u"Today"_qs, count), text);
    }

    void aClosedSectionStaysClosedAfterARestart()
    {
        {
            FoldingSection section(u"Week"_qs, 3, u"fold.test.one"_qs, true);
            auto* content = new QLabel(u"rows"_qs);
            section.setContent(content);
            // isVisible() is true only when the ancestors are shown too, so the section has to be
            // on screen before its content is checked.
            section.show();
            QVERIFY(section.isOpen());
            QVERIFY(content->isVisible());
            auto* header = section.findChild<HoverButton*>();
            QCOMPARE(header->accessibleName(), u"Week, expanded"_qs);
            QTest::mouseClick(header, Qt::LeftButton);
            QVERIFY(!section.isOpen());
            QVERIFY(!content->isVisible());
            auto* chevron = section.findChild<SymbolIcon*>();
            // The chevron may turn gradually, so the angle is polled while events run: 0 degrees
            // closed, 90 open.
            QTRY_COMPARE(chevron->rotation(), 0.0);
            section.toggle();
            QTRY_COMPARE(chevron->rotation(), 90.0);
            // The click closed the section, the first toggle opened it and this one closes it
            // again, so false is the last state written.
            section.toggle();
            QCOMPARE(header->accessibleName(), u"Week, collapsed"_qs);
        }
        // The next launch reads the view state's file afresh; no setting was written.
        QCOMPARE(ViewState::domain().value(u"fold.test.one"_qs), QJsonValue(false));
        QVERIFY(Defaults::standard().value(u"fold.test.one"_qs).isUndefined());
        FoldingSection again(u"Week"_qs, 3, u"fold.test.one"_qs, true);
        // The default passed is true, so a closed section can only come from the stored false.
        QVERIFY(!again.isOpen());
        // Another key starts from its own default.
        QVERIFY(FoldingSection(u"Other"_qs, std::nullopt, u"fold.test.two"_qs, true).isOpen());
        // The same key now gets the opposite default. Had building the section above stored its
        // open state, this one would open too.
        QVERIFY(!FoldingSection(u"Other"_qs, std::nullopt, u"fold.test.two"_qs, false).isOpen());
        again.toggle();
        // The fallback is false, so true proves that the toggle was stored.
        QVERIFY(FoldingSection::storedOpen(u"fold.test.one"_qs, false));
        // A fold an earlier version kept among the settings is read there until it changes.
        QVERIFY(Defaults::standard().setValue(u"fold.test.earlier"_qs, false));
        FoldingSection earlier(u"Earlier"_qs, std::nullopt, u"fold.test.earlier"_qs, true);
        QVERIFY(!earlier.isOpen());
        earlier.toggle();
        QCOMPARE(ViewState::domain().value(u"fold.test.earlier"_qs), QJsonValue(true));
        // The toggle goes to the view state alone. The old setting keeps false, and the two stores
        // now disagree.
        QCOMPARE(Defaults::standard().value(u"fold.test.earlier"_qs), QJsonValue(false));
    }
};

TAVRIN_TEST(RowVocabularyTest)

#include "RowVocabularyTest.moc"
