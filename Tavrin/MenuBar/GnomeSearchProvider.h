#pragma once

// The projects offered to GNOME Shell's search (org.gnome.Shell.SearchProvider2): result ids
// are the projects' folders, each shown with its name and verdict. Exported as the object's
// slots; GUI thread.

#include <QObject>
#include <QStringList>
#include <QVariantMap>

#include <functional>

namespace tavrin {

class ProjectSearchIndex;

class GnomeSearchProvider final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GnomeSearchProvider)
    Q_CLASSINFO("D-Bus Interface", "org.gnome.Shell.SearchProvider2")
public:
    using Open = std::function<void(const QString& id)>;
    using Search = std::function<void(const QString& words)>;

    // `open` shows a project, `search` the application searching for the words.
    GnomeSearchProvider(const ProjectSearchIndex& index, Open open, Search search, QObject* parent = nullptr);

    // Registers the types of GetResultMetas' answer; once per process before exporting.
    static void registerTypes();

public Q_SLOTS:
    QStringList GetInitialResultSet(const QStringList& terms);
    QStringList GetSubsearchResultSet(const QStringList& previousResults, const QStringList& terms);
    QList<QVariantMap> GetResultMetas(const QStringList& identifiers);
    void ActivateResult(const QString& identifier, const QStringList& terms, uint timestamp);
    void LaunchSearch(const QStringList& terms, uint timestamp);

private:
    const ProjectSearchIndex& m_index;
    Open m_open;
    Search m_search;
};

} // namespace tavrin
