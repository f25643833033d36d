#pragma once

// What the App Permissions page shows of a permission report: its status and summary lines,
// the four protection tiles, its lists of apps worth a look (new, of dormant projects, gone)
// and its permissions grouped by service (far-reaching, other) behind folds; each app's detail
// line and the questions asked before permissions are taken back. Pure, so tested as tables.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/Hygiene/FreigabenReport.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::FreigabenRows {

inline const QString revokeOne = QStringLiteral("Revoke…");
inline const QString openSettings = QStringLiteral("Settings ›");
inline const QString revokeAll = QStringLiteral("revoke all…");

struct Inputs {
    std::optional<Freigaben::Report> report;
    QSet<QString> open; // the services whose groups are unfolded
    QString home;
    QDateTime now;
};

std::optional<QString> meta(const std::optional<Freigaben::Report>& report, const QDateTime& now);
// Where the app comes from, its project, since when it holds permissions, where it lives.
QString detail(const Freigaben::App& app, const QString& home);

// One protection tile: "Firewall on" over "ok", or "Firewall ?" over "unknown" where it could
// not be read; only a protection that is off is flagged.
struct Tile {
    QString title;
    QString state;
    QString hint;
    bool off = false;
};
std::vector<Tile> tiles(const Freigaben::Status& status);

// Rows keyed "<list>:<client>" for an app of a list ("new", "dormant", "gone"), "grp:<service>"
// for a service group's fold and "svc:<service>:<client>" for an app inside it; the section
// "gone" offers revokeAll when more than one of its apps can be revoked.
std::vector<ListRow> rows(const Inputs& inputs);

// The apps a row stands for, with the services its action takes back; none for a key that names nothing.
struct Target {
    Freigaben::App app;
    QStringList services;
};
std::optional<Target> target(const Inputs& inputs, const QString& key);
// The revocable apps that are gone and not of a dormant project, for "revoke all…".
std::vector<Freigaben::App> goneToRevoke(const Freigaben::Report& report);

struct Question {
    QString message;
    QString detail;
};
Question question(const Freigaben::App& app, const QStringList& services);
Question questionAll(const std::vector<Freigaben::App>& apps);

} // namespace tavrin::FreigabenRows
