#pragma once

// The grammar of the main window's selection routes: a route text names a page kind and its
// parameter. Keywords match whole, prefixes pass the rest on unchanged; everything is exact
// and case-sensitive. A route that names nothing gives RouteKind::None. Route texts are made
// here too, from the same table, and nowhere else.

#include "Tavrin/MainWindow/RouteKind.h"

#include <QString>
#include <QUuid>

#include <optional>

namespace tavrin {

struct MainRoute {
    RouteKind kind = RouteKind::None;
    QString parameter;

    // The first row of the route table that accepts `route` decides.
    static MainRoute parse(const std::optional<QString>& route);
    // The route text of a page: its keyword, or its prefix and `argument` ("prompt:" + the
    // name, "gh-" + the slug), or for a keyword told apart by its parameter the keyword whose
    // parameter is `argument` ("memory" → "mac:memory"). parse() reads it back as `kind`.
    // Empty for RouteKind::None and for a keyword parameter the table does not have.
    static QString of(RouteKind kind, const QString& argument = {});
    // A project's route: its id as an upper-case UUID text.
    static QString ofProject(const QUuid& project);

    // "table", "calendar" and every "tool:" route fill the window beside the sidebar.
    bool isWide() const;
    // A UUID in its 36-character form (8-4-4-4-12 hexadecimal digits), either case.
    static bool isUuidText(const QString& text);

    friend bool operator==(const MainRoute&, const MainRoute&) = default;
};

} // namespace tavrin
