#pragma once

// A defaults domain: one JSON object of keys and values in <config folder>/DOMAIN.json,
// shared by the application and the MCP server. Every change rewrites the file atomically
// under an exclusive lock, so two programs never lose each other's keys.

#include "common/AtomicFile.h"
#include "common/Result.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace tavrin {

class Defaults final {
public:
    // The application's own domain: its bundle identifier (the release identifier when unbundled).
    static Defaults standard();
    explicit Defaults(QString domain);

    // How long a change off the GUI thread waits for another program's hold on the domain's lock
    // before it is refused (GuardedWriteError). On the GUI thread a change never waits: one that
    // cannot take the lock at once is kept and written off the GUI thread (common/KeptDefaults.h).
    static constexpr std::chrono::milliseconds lockWait{2000};

    // The member every settings file the program writes holds, naming its domain: what tells the
    // program's settings from another program's object, for the user's link to be written
    // through. It is no setting: all() and value() leave it out.
    static constexpr const char* markKey = "settingsDomain";
    // The member the program's configuration is kept under: the files written before the mark
    // are the program's by it.
    static constexpr const char* configurationKey = "wibbelt_config";

    // What a settings file behind the user's link must hold to be written through or copied
    // aside: an object with the mark or the configuration, or nothing.
    static const files::RecordKind& kind();

    const QString& domain() const { return m_domain; }
    QString filePath() const;

    // The domain beside this one that keeps view state: how the user left the windows and what
    // they have found of the program. It changes as the windows are used, so none of it is kept
    // among the settings.
    Defaults viewState() const;
    // A key of the view state; while the view state has none, read here, where earlier versions
    // kept it.
    QJsonValue viewStateValue(const QString& key) const;

    // Undefined when the key is not set or the file cannot be read; a change kept for another
    // program's lock reads as made.
    QJsonValue value(const QString& key) const;
    // False when the file could not be written, and while it cannot be read and the user has
    // not chosen to replace it (allowReplacing): the settings in it are not written over. Throws
    // GuardedWriteError, changing nothing, when the domain's lock cannot be taken or an
    // unreadable file that may be replaced cannot be copied aside.
    bool setValue(const QString& key, const QJsonValue& value);
    // setValue for a caller that reports the outcome rather than throwing it: a refused lock or
    // copy, and a write that did not happen, fail with the reason; nothing is changed then.
    Result<void> store(const QString& key, const QJsonValue& value);
    bool remove(const QString& key);
    // Writes the changes `apply` makes, waiting at most lockWait for the lock, on any thread:
    // the kept changes' writer. Throws and answers as setValue does.
    bool write(const std::function<void(QJsonObject&)>& apply);

    // Every key of the domain (empty when the file is missing or unreadable).
    QJsonObject all() const;
    // Why the domain's file cannot be read: it is there and holds no JSON object. Absent when
    // it is missing, empty or readable.
    std::optional<QString> readProblem() const;
    // The user chose to start this domain afresh: an unreadable file of it is copied aside and
    // replaced by the next write. For the rest of the process.
    static void allowReplacing(const QString& domain);

private:
    // One key's change (absent value: a removal), kept on the GUI thread when the lock is held.
    Result<void> change(const QString& key, const std::optional<QJsonValue>& value);
    Result<void> change(const std::function<void(QJsonObject&)>& edit, std::chrono::milliseconds wait);

    QString m_domain;
};

} // namespace tavrin
