/*
 * Checks that labels and icons follow the text size applied to their window, that a label's tone
 * suits the palette around it, and that a line limit bounds its height. Each case builds its own
 * small widget tree, applies a size or palette to the top widget or sets the label directly, and
 * reads back font, colour or height. Expected label sizes at 1.3 come from
 * Typography::scaledPixelSize, so these cases check that the factor arrives and leave the rounding
 * to that function.
 */
#include "Tavrin/DesignKit/KitLabel.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/Typography.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QtTest>

using namespace tavrin;

class KitLabelTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fontsFollowTheTextSizeOfTheirWindow()
    {
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        auto* label = new KitLabel(u"Title"_qs);
        label->points(13, QFont::DemiBold);
        auto* styled = new KitLabel(u"Caption"_qs);
        styled->style(TextStyle::caption, QFont::Medium);
        auto* icon = new SymbolIcon(u"bolt"_qs, 20);
        auto* plainIcon = new SymbolIcon(u"bolt"_qs, 20, false);
        layout->addWidget(label);
        layout->addWidget(styled);
        layout->addWidget(icon);
        layout->addWidget(plainIcon);
        QCOMPARE(label->font().pixelSize(), 13);
        QCOMPARE(label->font().weight(), QFont::DemiBold);

        // Applied once the children are in the layout, so the factor has to reach widgets that
        // already exist. The weights are compared again because rescaling must change the size
        // alone.
        Typography::apply(&root, 1.3);
        QCOMPARE(label->font().pixelSize(), Typography::scaledPixelSize(13, 1.3));
        QCOMPARE(label->font().weight(), QFont::DemiBold);
        QCOMPARE(styled->font().pixelSize(),
                 Typography::scaledPixelSize(TextStyles::metrics(TextStyle::caption).pointSize, 1.3));
        QCOMPARE(styled->font().weight(), QFont::Medium);
        // 20 × 1.3 = 26 for the icon that scales; the one built with false keeps its 20.
        QCOMPARE(icon->sizeHint(), QSize(26, 26));
        QCOMPARE(plainIcon->sizeHint(), QSize(20, 20));
    }

    void aLabelBuiltApartTakesTheTextSizeWhenShown()
    {
        QWidget root;
        auto* layout = new QVBoxLayout(&root);
        Typography::apply(&root, 1.3);
        root.show();
        // A row made on its own, its label inside it, joins the shown window afterwards.
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        auto* label = new KitLabel(u"Later"_qs);
        label->style(TextStyle::caption);
        rowLayout->addWidget(label);
        const int unscaled = Typography::scaledPixelSize(TextStyles::metrics(TextStyle::caption).pointSize, 1.0);
        // The row has no parent yet, so its label cannot know the window's 1.3 and stays at factor
        // 1.0.
        QCOMPARE(label->font().pixelSize(), unscaled);
        layout->addWidget(row);
        // Qt leaves a child added to a visible window hidden until it is shown, so the row needs
        // its own show before the size is read.
        row->show();
        QCOMPARE(label->font().pixelSize(),
                 Typography::scaledPixelSize(TextStyles::metrics(TextStyle::caption).pointSize, 1.3));
    }

    void aLabelInsideAButtonKeepsItsTone()
    {
        QPushButton button;
        auto* layout = new QHBoxLayout(&button);
        auto* label = new KitLabel(u"quiet"_qs);
        label->tone(KitLabel::Tone::secondary);
        layout->addWidget(label);
        // Left unset, the role would follow the button's background role and come out as
        // ButtonText, and the tone's colour would not be the one drawn.
        QCOMPARE(label->foregroundRole(), QPalette::WindowText);
        QCOMPARE(label->palette().color(label->foregroundRole()), Color::secondary(button.palette()));
    }

    void aToneFollowsADarkThemeAndStaysReadable()
    {
        QWidget window;
        auto* label = new KitLabel(u"hint"_qs, &window);
        label->tone(KitLabel::Tone::tertiary);
        QPalette dark = window.palette();
        dark.setColor(QPalette::Window, QColor(53, 53, 53));
        dark.setColor(QPalette::WindowText, QColor(238, 238, 236));
        // Set after the tone, so the label has to work out its colour again from the new palette.
        window.setPalette(dark);
        const QColor ink = label->palette().color(QPalette::WindowText);
        // The red of the window's text comes through unchanged: the tone is made with opacity, not
        // with another ink.
        QCOMPARE(ink.red(), 238);
        // The tertiary style's opacity, raised until the text reads on the dark window.
        QVERIFY(ink.alphaF() > Color::tertiary(dark).alphaF());
        QVERIFY(Color::contrast(ink, dark.color(QPalette::Window)) >= 3.0);
    }

    void aCutLabelStopsAtItsLineLimit()
    {
        // 80 words of five characters are far more than two lines of 200 pixels hold, so the limit
        // is what decides the height.
        KitLabel label(QString(u"word "_qs).repeated(80));
        label.points(12).maxLines(2);
        const int line = label.fontMetrics().lineSpacing();
        QVERIFY(label.heightForWidth(200) <= 2 * line + 1);
        // More than one line high, so the text is really cut at the second line and not at the
        // first.
        QVERIFY(label.heightForWidth(200) > line);
        KitLabel shortText(u"one word"_qs);
        shortText.points(12).maxLines(2);
        QVERIFY(shortText.heightForWidth(400) <= line + 1);
    }
};

TAVRIN_TEST(KitLabelTest)

#include "KitLabelTest.moc"
