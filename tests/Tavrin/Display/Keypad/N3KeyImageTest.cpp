/*
 * Renders key faces with n3KeyImage and checks the resulting JPEGs by their bytes and by their
 * decoded pixels. Since the pictures are lossy, colours are compared with a tolerance and texts
 * are judged by how many light pixels they leave in a box, not by exact shapes. The cutting of
 * titles and values is checked on the strings themselves, without drawing.
 */
#include "Tavrin/Display/Keypad/N3KeyImage.h"
#include "tests/support/TestRegistry.h"

#include <QImage>
#include <QtTest>

using namespace tavrin;

namespace {

// A face that can't be rendered becomes a null image, which then fails the size check.
QImage decoded(const n3KeyImage::Face& face)
{
    const std::optional<QByteArray> jpeg = n3KeyImage::render(face);
    return jpeg ? QImage::fromData(*jpeg, "JPEG") : QImage();
}

bool near(const QColor& seen, const QColor& expected)
{
    // JPEG shifts colours slightly, so each channel may be off by up to 23. The expected colours
    // stay distinct: the frame's green and dark grey differ by 114 in the green channel, and dark
    // grey and the face by 65.
    return std::abs(seen.red() - expected.red()) < 24 && std::abs(seen.green() - expected.green()) < 24
        && std::abs(seen.blue() - expected.blue()) < 24;
}

// Pixels in the mode tag's box that are clearly lighter than the face.
int lightPixelsIn(const QImage& image, const QRect& box)
{
    // QRect's bottom and right are the last row and column inside the box, so the loops include
    // them. The limit of 90 leaves out the face, grey 20, and the dark frame, grey 85, while the
    // green frame, about 131, would count.
    int light = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            light += qGray(image.pixel(x, y)) > 90 ? 1 : 0;
    return light;
}

// Covers x 3 to 56 and y 47 to 56 of the 60 by 60 picture, keeping clear of the outer three
// pixels, where a green frame would count as light.
const QRect tagBox(3, 47, 54, 10);

} // namespace

// The keypad's key pictures: their frame, texts and tag, and the same bytes for the same face.
class N3KeyImageTest final : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void equalFacesGiveEqualBytes()
    {
        const n3KeyImage::Face face{QStringLiteral("Sessions"), QStringLiteral("2 WAIT"), true, true, false};
        const std::optional<QByteArray> first = n3KeyImage::render(face);
        QVERIFY(first);
        QVERIFY(first->startsWith("\xFF\xD8")); // a JPEG
        QCOMPARE(n3KeyImage::render(face), first);
        n3KeyImage::Face other = face;
        other.value = QStringLiteral("3 WAIT");
        QVERIFY(n3KeyImage::render(other) != first);
    }

    void frameAndTagFollowTheFlags_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<bool>("follows");
        QTest::addColumn<QColor>("frame");
        QTest::addColumn<bool>("tagged");
        const QColor green(52, 199, 89);
        const QColor darkGrey(85, 85, 85);
        // Selection alone decides the frame's colour and whether there is a tag; following changes
        // neither.
        QTest::newRow("selected, pinned") << true << false << green << true;
        QTest::newRow("selected, following") << true << true << green << true;
        QTest::newRow("not selected, following") << false << true << darkGrey << false;
        QTest::newRow("not selected, pinned") << false << false << darkGrey << false;
    }
    void frameAndTagFollowTheFlags()
    {
        QFETCH(bool, selected);
        QFETCH(bool, follows);
        QFETCH(QColor, frame);
        QFETCH(bool, tagged);
        // Title and value are empty, so light pixels in the box can come only from the tag, and
        // the centre shows the bare face.
        const QImage image = decoded({QString(), QString(), selected, follows, false});
        QCOMPARE(image.size(), QSize(60, 60));
        QVERIFY2(near(image.pixelColor(0, 30), frame), qPrintable(image.pixelColor(0, 30).name()));
        QVERIFY2(near(image.pixelColor(30, 30), QColor(20, 20, 20)), qPrintable(image.pixelColor(30, 30).name()));
        // A few stray light pixels from compression don't yet count as a tag.
        QCOMPARE(lightPixelsIn(image, tagBox) > 4, tagged);
    }

    void theTagSaysAutoOrPin()
    {
        // AUTO is wider than PIN: it lights more of the tag's box.
        const int autoTag = lightPixelsIn(decoded({QString(), QString(), true, true, false}), tagBox);
        const int pinTag = lightPixelsIn(decoded({QString(), QString(), true, false, false}), tagBox);
        QVERIFY2(autoTag > pinTag, qPrintable(QStringLiteral("%1 against %2").arg(autoTag).arg(pinTag)));
    }

    void emphasisDrawsTheValueLarge()
    {
        // Rows 22 to 43, which end above the tag's box. The faces below are unselected and have no
        // title, so only the value lights this box.
        const QRect valueBox(3, 22, 54, 22);
        const int plain = lightPixelsIn(decoded({QString(), QStringLiteral("AUTO"), false, true, false}), valueBox);
        const int large = lightPixelsIn(decoded({QString(), QStringLiteral("AUTO"), false, true, true}), valueBox);
        // Asks for more than double, so that a slight difference in drawing can't pass as
        // emphasis.
        QVERIFY2(large > 2 * plain, qPrintable(QStringLiteral("%1 against %2").arg(large).arg(plain)));
    }

    void textsAreUpperCasedThenCut_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("shownValue");
        QTest::newRow("two words") << "Open done list"
                                   << "OPEN DONE"
                                   << ""
                                   << "";
        // The cut falls after nine characters, and a space in the last place is kept, not trimmed.
        QTest::newRow("space in ninth place") << "Sessions again"
                                              << "SESSIONS "
                                              << ""
                                              << "";
        // Values have room for twelve characters, three more than titles.
        QTest::newRow("sixteen letters and digits") << ""
                                                    << ""
                                                    << "abcd1234efgh5678"
                                                    << "ABCD1234EFGH";
        // Upper-casing comes first: "STRASSENBAHN" cut to nine gives "STRASSENB". Cutting first
        // would leave "Straßenba", which grows to ten letters.
        QTest::newRow("sharp s counts twice") << u"Straßenbahn"_qs << "STRASSENB"
                                              << ""
                                              << "";
        // Each emoji takes two UTF-16 units, so the nine that remain are 18 units; counting units
        // would stop in the middle of the fifth.
        QTest::newRow("ten emoji") << u"😀😁😂🤣😃😄😅😆😉😊"_qs
                                   << u"😀😁😂🤣😃😄😅😆😉"_qs << ""
                                   << "";
    }
    void textsAreUpperCasedThenCut()
    {
        QFETCH(QString, title);
        QFETCH(QString, shownTitle);
        QFETCH(QString, value);
        QFETCH(QString, shownValue);
        QCOMPARE(n3KeyImage::shownTitle(title), shownTitle);
        QCOMPARE(n3KeyImage::shownValue(value), shownValue);
    }
};

TAVRIN_TEST(N3KeyImageTest)
#include "N3KeyImageTest.moc"
