/*
 * Sets up search data that differs in where the text lies: one project has it in a README on disk,
 * the other in its cached record.
 */
#include "tests/support/store/SearchProjects.h"

#include "tests/support/TestEnv.h"

#include <QUuid>

namespace tavrin::test {

QString searchedProjectFolder(const StoreFixture& fixture, const QString& name, const QByteArray& readme)
{
    const QString folder = fixture.root() + QStringLiteral("/projects/") + name;
    writeFile(folder + QStringLiteral("/README.md"), readme);
    return folder;
}

void cacheTwoSearchedProjects(StoreFixture& fixture)
{
    // No folder is written for this project, so its vision can be found only through the record.
    WibbeltData harbour;
    harbour.report = ReEntryReport{};
    harbour.report->vision = QStringLiteral("Logs the boats in the harbour");
    fixture.store().setCachedFolders({
        {QUuid::createUuid(), QStringLiteral("Tide Tables"),
         searchedProjectFolder(fixture, QStringLiteral("tide"), "# Tides\nHigh and low water"), std::nullopt, true},
        {QUuid::createUuid(), QStringLiteral("Harbour-Log"), fixture.root() + QStringLiteral("/projects/harbour"),
         harbour, true},
    });
}

portfolioSearch::DocReader firstReadHeld(std::shared_ptr<std::atomic<bool>> entered,
                                         std::shared_ptr<QSemaphore> release)
{
    // The captured shared pointers keep the flag and the semaphore alive for as long as a copy of
    // the reader exists.
    return [entered, release](const QString& folder, qsizetype limit) {
        // exchange() returns the old value, so just one read waits, even with several at once. It
        // blocks its own thread: the release must come from another.
        if (!entered->exchange(true))
            release->acquire();
        return ProjectSearch::readDocs(folder, limit);
    };
}

QString recordedAISearchAnswer(const QString& name)
{
    return QString::fromUtf8(readFile(fixturePath(QStringLiteral("ai-search/") + name)));
}

} // namespace tavrin::test
