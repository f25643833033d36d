#pragma once

// The full analysis report the panel tests show: tests/fixtures/records/report-cockpit.json.

#include "Tavrin/Records/Report/ReEntryReport.h"
#include "tests/support/TestEnv.h"

#include <QJsonDocument>

namespace tavrin::test {

inline ReEntryReport cockpitReport()
{
    const QByteArray text = readFile(fixturePath(QStringLiteral("records/report-cockpit.json")));
    return ReEntryReport::fromJson(QJsonDocument::fromJson(text).object());
}

} // namespace tavrin::test
