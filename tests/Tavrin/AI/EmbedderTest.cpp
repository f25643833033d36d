/*
 * Checks the text embedder: input is trimmed, cut to 1,000 characters and turned into a vector by
 * a model, which the caller may supply or leave to the default. One group of tests uses the
 * default model and compares vectors; the other passes a recording model to see the exact text
 * that reaches it.
 */
#include "Tavrin/AI/Embedder.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

#include <cmath>
#include <thread>

using namespace tavrin;

namespace {

// A plain dot product, which equals the cosine just for vectors of length one. The second vector
// must be at least as long as the first.
double cosine(const std::vector<float>& a, const std::vector<float>& b)
{
    double dot = 0;
    for (size_t i = 0; i < a.size(); ++i)
        dot += double(a[i]) * double(b[i]);
    return dot;
}

// Records what the model was asked, to see the cut.
class RecordingModel : public SentenceModel {
public:
    // Mutable because the overridden method is const. It stays null until the model is asked,
    // which the blank-text test relies on.
    mutable QString lastText;
    std::optional<std::vector<double>> vector(const QString& text) const override
    {
        lastText = text;
        return std::vector<double>{1.0};
    }
};

} // namespace

class EmbedderTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void blankTextGivesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("spaces, tabs and line breaks") << " \t\n \r\n ";
    }
    void blankTextGivesNothing()
    {
        QFETCH(QString, text);
        QVERIFY(!Embedder::embed(text));
        RecordingModel model;
        QVERIFY(!Embedder::embed(text, &model));
        QVERIFY(model.lastText.isNull()); // the model is never asked
    }

    void vectorsHaveFixedLengthAndUnitNorm()
    {
        for (const QString& text :
             {QStringLiteral("a"), QStringLiteral("Portfolio search over many projects"), QStringLiteral("🙂")}) {
            const auto vector = Embedder::embed(text);
            QVERIFY(vector);
            QCOMPARE(int(vector->size()), HashedNgramModel::dimension);
            // A vector multiplied with itself gives its squared length; the tolerance allows for
            // float rounding.
            QVERIFY(std::abs(cosine(*vector, *vector) - 1.0) < 1e-5);
        }
    }

    void surroundingWhiteSpaceDoesNotCount() { QCOMPARE(Embedder::embed(" word \n"), Embedder::embed("word")); }

    void onlyTheFirstThousandCharactersCount()
    {
        // 84 repeats of 12 characters make 1,008, cut here to exactly 1,000.
        const QString head = QString("lorem ipsum ").repeated(84).left(1000);
        QCOMPARE(Embedder::embed(head + QString(500, u'x')), Embedder::embed(head));
        // 990 + 4 = 994 characters lie within the limit, so a different ending has to change the
        // vector.
        QVERIFY(Embedder::embed(head.left(990) + "tail") != Embedder::embed(head.left(990) + "wxyz"));
    }

    void cutCountsGraphemeClusters()
    {
        const QString family = QStringLiteral("👨‍👩‍👧"); // one cluster of several code points
        RecordingModel model;
        // 999 clusters leave room for one more character, so "a" is kept and "bc def" is dropped.
        // Counting code points would cut far earlier.
        QVERIFY(Embedder::embed(family.repeated(999) + "abc def", &model));
        QCOMPARE(model.lastText, family.repeated(999) + "a");
    }

    void similarTextsAreCloserThanUnrelatedOnes()
    {
        const auto a = *Embedder::embed("Sync callouts from the phone into the notes vault");
        const auto b = *Embedder::embed("syncing callouts between phone and notes vault");
        const auto c = *Embedder::embed("Disk cleanup of developer caches");
        // The margin keeps a nearly equal score from passing.
        QVERIFY(cosine(a, b) > cosine(a, c) + 0.2);
    }

    // An explicit null model gives no vector and does not fall back to the default.
    void noModelGivesNothing() { QVERIFY(!Embedder::embed("text", nullptr)); }

    void concurrentCallsAgree()
    {
        const auto expected = Embedder::embed("the same text from many threads");
        std::vector<std::thread> threads;
        // Atomic because eight threads may count at once. Their 400 calls must match the first
        // vector exactly, without a tolerance.
        std::atomic<int> mismatches{0};
        for (int t = 0; t < 8; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 50; ++i)
                    if (Embedder::embed("the same text from many threads") != expected)
                        ++mismatches;
            });
        for (auto& thread : threads)
            thread.join();
        QCOMPARE(mismatches.load(), 0);
    }
};

TAVRIN_TEST(EmbedderTest)
#include "EmbedderTest.moc"
