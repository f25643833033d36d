#pragma once

// A defaults domain: one JSON object of keys and values in <config folder>/DOMAIN.json,
// shared by the application and the MCP server. Every change rewrites the file atomically
// under an exclusive lock, so two programs never lose each other's keys.

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <functional>

namespace tavrin {

class Defaults final {
public:
    // The application's own domain: its bundle identifier (the release identifier when unbundled).
    static Defaults standard();
    explicit Defaults(QString domain);

    const QString& domain() const { return m_domain; }
    QString filePath() const;

    // Undefined when the key is not set or the file cannot be read.
    QJsonValue value(const QString& key) const;
    // False when the file could not be written. Throws GuardedWriteError, changing nothing,
    // when the domain's lock cannot be taken or an unreadable file cannot be copied aside.
    bool setValue(const QString& key, const QJsonValue& value);
    bool remove(const QString& key);

    // Every key of the domain (empty when the file is missing or unreadable).
    QJsonObject all() const;

private:
    bool change(const std::function<void(QJsonObject&)>& edit);

    QString m_domain;
};

} // namespace tavrin
