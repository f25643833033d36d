#pragma once

// Project rows and steering rows for the project page's tests: a record with a full analysis
// report (the fixture file), a deep stamp and a last commit where a case needs them.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/Report/ReEntryReport.h"
#include "Tavrin/Store/FolderCache.h"
#include "tests/Tavrin/Steering/RowFixtures.h"
#include "tests/support/TestEnv.h"

#include <QJsonDocument>

#include <optional>

namespace tavrin::test {

inline QDateTime pageTime(const QString& text)
{
    return at(text.toUtf8().constData());
}

// The full report of the fixture file, with readable texts and six roadmap steps.
inline ReEntryReport fullPageReport()
{
    ReEntryReport report = ReEntryReport::fromJson(
        QJsonDocument::fromJson(readFile(fixturePath("records/report-full.json"))).object());
    report.reEntryAction = QStringLiteral("Finish the export dialog and ship the beta to the three testers.");
    report.reEntryWhy = QStringLiteral("The export is the last thing between the beta and its first users; the rest "
                                       "of the app has been stable for weeks.");
    report.vision = QStringLiteral("A quiet tool that keeps every project of a developer within reach.");
    std::vector<RoadmapItem> steps;
    const char* titles[] = {"Write the export dialog", "Sign the build",      "Invite the testers",
                            "Fix the crash on start",  "Write the changelog", "Record the demo"};
    for (int i = 0; i < 6; ++i)
        steps.push_back({QString::fromUtf8(titles[i]),
                         i % 2 ? QString()
                               : QStringLiteral("A longer description of the step that says what it takes "
                                                "and why it matters, long enough to wrap onto a second line "
                                                "and be cut after it when the page is narrow."),
                         std::nullopt, i == 3 || i == 5});
    report.roadmap = steps;
    return report;
}

// A project row whose record is a git repository edited by `edit`; no record without `edit`.
inline FolderCache pageFolder(const QString& name, const std::function<void(WibbeltData&)>& edit = {})
{
    if (!edit)
        return folder(name);
    return folder(name, [&](WibbeltData& d) {
        d.git.isRepo = true;
        edit(d);
    });
}

} // namespace tavrin::test
