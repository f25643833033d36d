#include "Tavrin/DesignKit/Color.h"
#include "Tavrin/DesignKit/FoldingSection.h"
#include "Tavrin/DesignKit/HoverButton.h"
#include "Tavrin/DesignKit/QuickVerdicts.h"
#include "Tavrin/DesignKit/RowMark.h"
#include "Tavrin/DesignKit/SymbolIcon.h"
#include "Tavrin/DesignKit/VerdictGlyph.h"
#include "common/Defaults.h"
#include "tests/support/TestRegistry.h"

#include <QLabel>
#include <QtTest>

#include <memory>

using namespace tavrin;
using Verdict = PortfolioDecision::Verdict;
using Choices = std::vector<QuickVerdicts::Choice>;

Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

QuickVerdicts::Choice choice(Verdict verdict, const QString& title, bool tinted,
                             std::optional<QString> mergeInto = std::nullopt)
{
    const QString tooltip = verdict == Verdict::Merge ? u"Merge → "_qs + mergeInto.value_or(u"?"_qs) : title;
    return QuickVerdicts::Choice{verdict, title, tooltip, tinted, mergeInto};
}

} // namespace

class RowVocabularyTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup()
    {
        Defaults::standard().remove(u"fold.test.one"_qs);
        Defaults::standard().remove(u"fold.test.two"_qs);
    }

    void marksCompareByCaseAndValue()
    {
        QCOMPARE(RowMark::undecided(), RowMark::undecided());
        QCOMPARE(RowMark::verdict(Verdict::Park), RowMark::verdict(Verdict::Park));
        QVERIFY(!(RowMark::verdict(Verdict::Park) == RowMark::verdict(Verdict::Stopp)));
        QCOMPARE(RowMark::status(Qt::red), RowMark::status(QColor(255, 0, 0)));
        QVERIFY(!(RowMark::status(Qt::red) == RowMark::status(Qt::green)));
        QVERIFY(!(RowMark::undecided() == RowMark::status(Qt::red)));
    }

    void glyphsSpeakTheirVerdict()
    {
        QCOMPARE(VerdictGlyph(Verdict::Merge, 16).accessibleName(), u"Merge"_qs);
        QCOMPARE(VerdictGlyph(std::nullopt, 16).accessibleName(), u"No verdict yet"_qs);
    }

    void foldingHeaderText_data()
    {
        QTest::addColumn<std::optional<int>>("count");
        QTest::addColumn<QString>("text");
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
            section.show();
            QVERIFY(section.isOpen());
            QVERIFY(content->isVisible());
            auto* header = section.findChild<HoverButton*>();
            QCOMPARE(header->accessibleName(), u"Week, expanded"_qs);
            QTest::mouseClick(header, Qt::LeftButton);
            QVERIFY(!section.isOpen());
            QVERIFY(!content->isVisible());
            auto* chevron = section.findChild<SymbolIcon*>();
            QTRY_COMPARE(chevron->rotation(), 0.0);
            section.toggle();
            QTRY_COMPARE(chevron->rotation(), 90.0);
            section.toggle();
            QCOMPARE(header->accessibleName(), u"Week, collapsed"_qs);
        }
        // The next launch reads the defaults file afresh.
        QCOMPARE(Defaults::standard().value(u"fold.test.one"_qs), QJsonValue(false));
        FoldingSection again(u"Week"_qs, 3, u"fold.test.one"_qs, true);
        QVERIFY(!again.isOpen());
        // Another key starts from its own default.
        QVERIFY(FoldingSection(u"Other"_qs, std::nullopt, u"fold.test.two"_qs, true).isOpen());
        QVERIFY(!FoldingSection(u"Other"_qs, std::nullopt, u"fold.test.two"_qs, false).isOpen());
        again.toggle();
        QVERIFY(FoldingSection::storedOpen(u"fold.test.one"_qs, false));
    }

    void offeredVerdicts_data()
    {
        QTest::addColumn<int>("proposed");
        QTest::addColumn<std::optional<QString>>("target");
        QTest::addColumn<Choices>("choices");
        const std::optional<QString> none;
        QTest::newRow("park without target")
            << int(Verdict::Park) << none
            << Choices{choice(Verdict::Park, u"Park"_qs, true), choice(Verdict::Weiter, u"Continue"_qs, false),
                       choice(Verdict::Stopp, u"Stop"_qs, false)};
        QTest::newRow("merge with target")
            << int(Verdict::Merge) << std::optional<QString>(u"Beta"_qs)
            << Choices{choice(Verdict::Merge, u"Merge into Beta"_qs, true, u"Beta"_qs),
                       choice(Verdict::Weiter, u"Continue"_qs, false), choice(Verdict::Park, u"Park"_qs, false),
                       choice(Verdict::Stopp, u"Stop"_qs, false)};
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
        QCOMPARE(offered.size(), choices.size());
        for (std::size_t at = 0; at < offered.size(); ++at) {
            QCOMPARE(offered[at].title, choices[at].title);
            QCOMPARE(offered[at].tooltip, choices[at].tooltip);
            QVERIFY(offered[at] == choices[at]);
        }
    }
};

TAVRIN_TEST(RowVocabularyTest)

#include "RowVocabularyTest.moc"
