#pragma once

// The mail headers the application hands to the coding agents: one JSON file per mail
// account in the folder "mail-headers" of the support folder. Headers only, never a text.
// The application writes and removes files; the MCP server reads them.

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrin {

class MailHeaderCacheError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct MailHeaderCache {
    struct Row {
        QString konto;
        qint64 uid = 0;
        QString von;
        QString name;
        QString betreff;
        QDateTime datum;
        bool ungelesen = false;
        QString topf; // "antwort", "hinweis", "weg" or "erledigt"
        bool geld = false;
        bool eigene = false;
        bool bekannt = false;
        QString thread;

        // "money and deadlines", "reply needed", "can go", "answered" or "notice".
        QString gruppe() const;

        static Row fromJson(const QJsonValue& value);
        QJsonObject toJson() const;
        bool operator==(const Row&) const = default;
    };

    QString konto;
    QString address;
    QDateTime at;
    bool agentsAllowed = false;
    std::vector<Row> rows;

    static MailHeaderCache fromJson(const QJsonValue& value);
    QJsonObject toJson() const;
    bool operator==(const MailHeaderCache&) const = default;

    // The five groups in the order the tool offers them.
    static const QStringList& groups();

    // "mail-headers" for the default domain, else "mail-headers-<domain>", in the support folder.
    static QString directory(const QString& domain);
    // An account key as the application makes them: four lower-case hexadecimal digits. Only
    // such keys name files, so a key can never reach outside the folder.
    static bool isValidKonto(const QString& konto);
    // The account's file; absent for a key that is not valid.
    static std::optional<QString> url(const QString& konto, const QString& folder);

    // Absent when the file cannot be read or decoded.
    static std::optional<MailHeaderCache> load(const QString& file);
    // Every readable cache in the folder, by address.
    static std::vector<MailHeaderCache> all(const QString& folder);
    // Those of all() whose agent switch is on.
    static std::vector<MailHeaderCache> forAgents(const QString& folder);

    // Replaces the account's file in one step (folder 0700, file 0600).
    // Throws MailHeaderCacheError for an invalid key or a failed write.
    void write(const QString& folder) const;
    // Deletes the account's file; failures are ignored.
    static void remove(const QString& konto, const QString& folder);
};

} // namespace tavrin
