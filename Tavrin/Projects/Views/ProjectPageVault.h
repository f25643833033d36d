#pragma once

// What the project page shows of the project's note in the notes vault. The callouts feature
// fills it in; while it is empty the page has no vault fold.

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace tavrin {

struct ProjectPageVault {
    // The fold's summary ("3 notes" link to the project's note); none: the vault has no note of
    // the project, and the fold is hidden.
    std::function<std::optional<QString>(const QString& path)> summary;
    // A new vault section of the project without its own heading; it follows the vault by itself.
    std::function<QWidget*(const QString& path)> section;
    // Has `changed` run, in the receiver's context, after the vault was read again.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;

    bool present() const { return summary && section; }
};

} // namespace tavrin
