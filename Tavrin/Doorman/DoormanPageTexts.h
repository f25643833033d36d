#pragma once

// What the doorman's sections of the project page show: the look-alike older project, today's
// unsaved work and what still runs in the project's folder. Pure.

#include "Tavrin/Doorman/Abraeumer.h"
#include "Tavrin/Doorman/Doorman.h"
#include "Tavrin/Doorman/Feierabend.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <optional>
#include <vector>

namespace tavrin::DoormanPageTexts {

// "You already almost have this in Harbor (similar description)."
QString twinText(const Doorman::Match& match);

// Today's end-of-day entry of the project, when the report is from today and lists it open.
std::optional<Feierabend::Entry> unsavedEntry(const std::optional<Feierabend::Report>& report, const QString& path,
                                              const QDateTime& now,
                                              const QTimeZone& zone = QTimeZone::systemTimeZone());
// Something Claude can commit or push: known uncommitted files or unpushed commits.
bool offersSave(const Feierabend::Entry& entry);

// One line of the running section.
struct ProcessLine {
    QString key; // identifies the line across updates: "pid-<id>" or "docker"
    QString text;
    QString action;
    bool operator==(const ProcessLine&) const = default;
};
std::vector<ProcessLine> runningLines(const std::vector<Abraeumer::Server>& servers,
                                      const std::vector<Abraeumer::Container>& containers,
                                      const QSet<QString>& stopping);

} // namespace tavrin::DoormanPageTexts
