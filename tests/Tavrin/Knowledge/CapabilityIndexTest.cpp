/*
 * Checks how capabilities are gathered from project rows and summarised by tag, then turned into
 * embedded index entries. One shared set of rows feeds all the tests, built so that case, padding,
 * repeated and blank tags and projects without capabilities each change an expected number. The
 * histogram trims and lower-cases tags, whereas the tag universe only lower-cases them, so their
 * figures differ on the same rows.
 */
#include "Tavrin/Knowledge/CapabilityIndex.h"
#include "tests/Tavrin/Knowledge/KnowledgeRows.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;
using test::capability;
using test::projectRow;

namespace {

// Writes each stat as tag=count/projects, so one list comparison covers order and both numbers.
QStringList histogram(const std::vector<TagStat>& stats)
{
    QStringList out;
    for (const TagStat& stat : stats)
        out << stat.tag + u'=' + QString::number(stat.count) + u'/' + QString::number(stat.projectCount);
    return out;
}

// By trimmed, lower-cased tag, docker occurs once in gamma, once in Beta and twice in alpha: four
// uses in three projects, hence docker=4/3. The tab trims to nothing and is left out of the
// histogram.
std::vector<FolderCache> dockerRows()
{
    FolderCache noRecord;
    noRecord.displayName = u"bare"_qs;
    noRecord.path = u"/work/bare"_qs;
    return {projectRow(u"gamma"_qs, {capability(u"A"_qs, u"a"_qs, {u"Docker"_qs, u"api"_qs})}),
            projectRow(u"Beta"_qs, {capability(u"B"_qs, u"b"_qs, {u" docker "_qs, u"auth"_qs})}),
            projectRow(u"alpha"_qs, {capability(u"C"_qs, u"c"_qs, {u"docker"_qs, u"docker"_qs, u"\t"_qs})}),
            projectRow(u"empty"_qs), noRecord};
}

} // namespace

class CapabilityIndexTest final : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void histogramNormalisesAndOrders()
    {
        const std::vector<FolderCache> rows = dockerRows();
        QCOMPARE(histogram(capabilityIndex::tagHistogram(rows, 30)),
                 (QStringList{u"docker=4/3"_qs, u"api=1/1"_qs, u"auth=1/1"_qs}));
        // The limit cuts after ordering: docker leads by count, and of the two tags tied at 1/1
        // api stays and auth drops out.
        QCOMPARE(histogram(capabilityIndex::tagHistogram(rows, 2)), (QStringList{u"docker=4/3"_qs, u"api=1/1"_qs}));
        QVERIFY(capabilityIndex::tagHistogram(rows, 0).empty());
    }

    // The five distinct tags are docker, api, the padded docker, auth and the tab. The rows
    // without capabilities add nothing to the total of three.
    void totalsAndVocabulary()
    {
        const std::vector<FolderCache> rows = dockerRows();
        QCOMPARE(capabilityIndex::total(rows), qint64(3));
        // Lower-cased only: " docker " and the tab stand as tags of their own.
        QCOMPARE(capabilityIndex::tagUniverse(rows), (TagUniverse{5, 3, 3}));
    }

    void tagDetailListsWhatTheTileCounts()
    {
        const std::vector<ProjectCapability> found = capabilityIndex::capabilitiesWithTag(dockerRows(), u"docker"_qs);
        QStringList projects;
        for (const ProjectCapability& item : found)
            projects << item.project;
        // The padded tag is listed too, and once per capability; by name as the locale orders.
        QCOMPARE(projects, (QStringList{u"alpha"_qs, u"Beta"_qs, u"gamma"_qs}));
        QVERIFY(capabilityIndex::capabilitiesWithTag(dockerRows(), u"nobody"_qs).empty());
    }

    void entriesEmbedTheirTextInOrder()
    {
        const std::vector<ProjectCapability> collected = capabilityIndex::collect(dockerRows());
        QCOMPARE(collected.size(), size_t(3));
        // collect() keeps the order of the rows, so gamma comes first although the tag detail
        // sorts by name. The text joins name, detail and tags, with the tags in their recorded
        // case.
        QCOMPARE(capabilityIndex::textOf(collected[0].capability), u"A · a · Docker · api"_qs);
        const std::vector<IndexedCapability> first = capabilityIndex::embed(collected);
        const std::vector<IndexedCapability> second = capabilityIndex::embed(collected);
        QCOMPARE(first.size(), size_t(3));
        QCOMPARE(first[1].projectName, u"Beta"_qs);
        QVERIFY(!first[0].embedding.empty());
        // Embedding the same text twice gives the same vector, but every run assigns new ids, so
        // an id can't identify a capability across two builds of the index.
        QCOMPARE(first[0].embedding, second[0].embedding);
        QVERIFY(first[0].id != second[0].id);
    }
};

TAVRIN_TEST(CapabilityIndexTest)
#include "CapabilityIndexTest.moc"
