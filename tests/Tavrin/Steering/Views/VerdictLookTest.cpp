/*
 * Checks how a verdict is drawn and how a steering row turns it into buttons and back. Rendered
 * glyphs are compared as pictures, row marks as values, and the offered buttons with lists built
 * by a local helper. The last tests close the loop: the key of an offered button is fed back in
 * and must give the verdict it stands for, with a merge picking up the target.
 */
#include "Tavrin/ReadModel/Views/VerdictLook.h"
#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/Steering/Views/QuickVerdicts.h"
#include "Tavrin/Steering/Views/VerdictGlyph.h"
#include "tests/support/Screenshot.h"
#include "tests/support/StdMetaTypes.h"
#include "tests/support/TestRegistry.h"

#include <QBoxLayout>
#include <QtTest>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Choices = QList<QuickChoice>;

// Both types travel through test columns as QVariant, so QTest::addColumn and QFETCH need them
// registered. The macro has to stand at global scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(std::optional<QuickVerdicts::Chosen>)

namespace {

// A verdict's button as a steering row offers it: the proposed one tinted in its colour.
QuickChoice choice(Verdict verdict, const QString& title, bool proposed,
                   std::optional<QString> mergeInto = std::nullopt)
{
    // A merge's tooltip names its target, or a question mark when there is none: with "Beta" it
    // reads "Merge → Beta", while the other verdicts repeat their title.
    const QString tooltip = verdict == Verdict::Merge ? u"Merge → "_qs + mergeInto.value_or(u"?"_qs) : title;
    // An empty optional stands for a plain button, so a tint alone marks the proposal.
    const std::optional<QColor> tint = proposed ? std::optional(VerdictLook::color(verdict)) : std::nullopt;
    return QuickChoice{enumToString(verdict), title, tooltip, tint};
}

} // namespace

// A slot whose name ends in _data fills the rows for the slot of the same name without it, which
// then runs once per row.
class VerdictLookTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void glyphsSpeakTheirVerdict()
    {
        QCOMPARE(VerdictGlyph(Verdict::Merge, 16).accessibleName(), u"Merge"_qs);
        QCOMPARE(VerdictGlyph(std::nullopt, 16).accessibleName(), u"No verdict yet"_qs);
    }

    // Each verdict's glyph in its own colour, the undecided one an outline: five different pictures.
    void eachGlyphLooksItsOwn()
    {
        QWidget strip;
        strip.setAutoFillBackground(true);
        auto* row = new QHBoxLayout(&strip);
        row->setContentsMargins(10, 10, 10, 10);
        // Adding a glyph to the layout makes the strip its parent, so the strip deletes the glyphs
        // and these raw pointers stay valid until the test ends.
        QList<VerdictGlyph*> glyphs;
        for (const std::optional<Verdict> verdict :
             {std::optional(Verdict::Weiter), std::optional(Verdict::Park), std::optional(Verdict::Stopp),
              std::optional(Verdict::Merge), std::optional<Verdict>()}) {
            glyphs << new VerdictGlyph(verdict, 22);
            row->addWidget(glyphs.back());
        }
        QVERIFY(!test::screenshot(strip, u"VerdictGlyphs"_qs, QSize(180, 0)).isNull());
        QList<QImage> pictures;
        for (VerdictGlyph* glyph : glyphs)
            pictures << glyph->grab().toImage();
        // Each pair is compared once: five pictures make 4 + 3 + 2 + 1 = 10 comparisons. A match
        // fails with the name of the later glyph of the pair.
        for (qsizetype at = 0; at < pictures.size(); ++at) {
            for (qsizetype other = at + 1; other < pictures.size(); ++other)
                QVERIFY2(pictures.at(at) != pictures.at(other), qPrintable(glyphs.at(other)->accessibleName()));
        }
    }

    // A verdict's row mark is its badge in the verdict's own colour and symbol; none leaves the
    // badge's outline.
    void aVerdictMarksItsRowWithItsBadge()
    {
        QCOMPARE(VerdictLook::mark(Verdict::Park), RowMark::badge(u"pause.fill"_qs, Color::systemOrange()));
        QCOMPARE(VerdictLook::mark(Verdict::Merge), RowMark::badge(u"arrow.triangle.merge"_qs, Color::systemPurple()));
        QVERIFY(!(VerdictLook::mark(Verdict::Weiter) == VerdictLook::mark(Verdict::Stopp)));
        QCOMPARE(VerdictLook::mark(std::nullopt), RowMark::outline());
    }

    void offeredVerdicts_data()
    {
        QTest::addColumn<int>("proposed");
        QTest::addColumn<std::optional<QString>>("target");
        QTest::addColumn<Choices>("choices");
        const std::optional<QString> none;
        // The proposed verdict leads and the others follow as Continue, Park, Stop, Merge. Merge
        // drops out when it is neither proposed nor given a target, so this row has three choices.
        QTest::newRow("park without target")
            << int(Verdict::Park) << none
            << Choices{choice(Verdict::Park, u"Park"_qs, true), choice(Verdict::Weiter, u"Continue"_qs, false),
                       choice(Verdict::Stopp, u"Stop"_qs, false)};
        QTest::newRow("merge with target")
            << int(Verdict::Merge) << std::optional<QString>(u"Beta"_qs)
            << Choices{choice(Verdict::Merge, u"Merge into Beta"_qs, true, u"Beta"_qs),
                       choice(Verdict::Weiter, u"Continue"_qs, false), choice(Verdict::Park, u"Park"_qs, false),
                       choice(Verdict::Stopp, u"Stop"_qs, false)};
        // A proposed merge is offered even without a target; title and tooltip then show a
        // question mark in its place.
        QTest::newRow("merge without target")
            << int(Verdict::Merge) << none
            << Choices{choice(Verdict::Merge, u"Merge into ?"_qs, true), choice(Verdict::Weiter, u"Continue"_qs, false),
                       choice(Verdict::Park, u"Park"_qs, false), choice(Verdict::Stopp, u"Stop"_qs, false)};
        QTest::newRow("continue naming a target")
            << int(Verdict::Weiter) << std::optional<QString>(u"Beta"_qs)
            << Choices{choice(Verdict::Weiter, u"Continue"_qs, true), choice(Verdict::Park, u"Park"_qs, false),
                       choice(Verdict::Stopp, u"Stop"_qs, false),
                       choice(Verdict::Merge, u"Merge into Beta"_qs, false, u"Beta"_qs)};
    }
    void offeredVerdicts()
    {
        QFETCH(int, proposed);
        QFETCH(std::optional<QString>, target);
        QFETCH(Choices, choices);
        const Choices offered = QuickVerdicts::offered(Verdict(proposed), target);
        // The sizes are compared first, because a failed QCOMPARE leaves the function and so keeps
        // the indexing below in range.
        QCOMPARE(offered.size(), choices.size());
        for (qsizetype at = 0; at < offered.size(); ++at) {
            QCOMPARE(offered[at].key, choices[at].key);
            QCOMPARE(offered[at].title, choices[at].title);
            QCOMPARE(offered[at].tooltip, choices[at].tooltip);
            QVERIFY(offered[at] == choices[at]);
        }
    }

    // The key a button reports names its verdict again, a merge with the proposal's target.
    void aChosenKeyNamesItsVerdict_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("target");
        QTest::addColumn<std::optional<QuickVerdicts::Chosen>>("chosen");
        using Chosen = QuickVerdicts::Chosen;
        const std::optional<QString> beta(u"Beta"_qs);
        // A target beside a verdict that is not a merge is dropped from the result.
        QTest::newRow("continue, beside a target")
            << u"weiter"_qs << beta << std::optional(Chosen{Verdict::Weiter, std::nullopt});
        QTest::newRow("stop") << u"stopp"_qs << std::optional<QString>() << std::optional(Chosen{Verdict::Stopp, {}});
        QTest::newRow("merge into the target") << u"merge"_qs << beta << std::optional(Chosen{Verdict::Merge, beta});
        QTest::newRow("merge without target")
            << u"merge"_qs << std::optional<QString>() << std::optional(Chosen{Verdict::Merge, std::nullopt});
        QTest::newRow("a label, not a key") << u"Park"_qs << beta << std::optional<Chosen>();
        QTest::newRow("empty") << QString() << beta << std::optional<Chosen>();
    }
    void aChosenKeyNamesItsVerdict()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, target);
        QFETCH(std::optional<QuickVerdicts::Chosen>, chosen);
        QCOMPARE(QuickVerdicts::chosen(key, target), chosen);
    }

    // Feeds each offered key back through chosen and keyOf, with each of the four verdicts as the
    // proposal. A target is passed throughout so that merge is offered as well.
    void everyOfferedKeyComesBackAsItsVerdict()
    {
        for (const Verdict proposed : {Verdict::Weiter, Verdict::Park, Verdict::Stopp, Verdict::Merge}) {
            for (const QuickChoice& offered : QuickVerdicts::offered(proposed, u"Beta"_qs)) {
                const std::optional<QuickVerdicts::Chosen> chosen = QuickVerdicts::chosen(offered.key, u"Beta"_qs);
                // Must come before the lines below, which dereference the optional.
                QVERIFY2(chosen, qPrintable(offered.key));
                QCOMPARE(QuickVerdicts::keyOf(chosen->verdict), offered.key);
                // A tint is there exactly on the proposed choice: with Park proposed, Park has one
                // and Stop has none.
                QCOMPARE(offered.tint.has_value(), chosen->verdict == proposed);
            }
        }
    }
};

TAVRIN_TEST(VerdictLookTest)

#include "VerdictLookTest.moc"
