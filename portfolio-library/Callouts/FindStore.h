#pragma once

// The application's callout database: one SQLite connection to the table `finds`, shared on
// disk with the MCP server. New callouts are inserted whole; a change writes only the columns
// that differ from the copy it was made from, so that what an agent changed in between (taker,
// status, answer) survives. Methods block and are used one at a time; never on the GUI thread.

#include "portfolio-library/Callouts/Find.h"
#include "portfolio-library/SqliteConnection.h"

#include <QMutex>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class FindStore {
public:
    // Absent path: defaultURL(). Does not open the file.
    explicit FindStore(std::optional<QString> databaseURL = std::nullopt);
    ~FindStore();

    // The database of this bundle in the support folder ("wibbelt.db" for the release
    // identifier and for a process without one); creates the support folder.
    static QString defaultURL();

    QString url() const { return m_url; }

    // Adds a new callout. A row with the same id is never replaced: that is false, as are words
    // past the cap on handed texts and any failure (logged).
    bool insert(const Find& find);
    // Writes the columns in which `after` differs from `before` (the copy it was made from).
    // True when nothing differs or the row was changed; false when the row is gone or the
    // write failed (logged).
    bool update(const Find& before, const Find& after);
    // Every row, newest capture first; rows without a valid id are left out. Nothing when the
    // file could not be opened or read to its end: readProblem() then says why.
    std::vector<Find> all();
    // Why the last all() could not read the callouts (absent once one read them): a list that
    // came back empty for it is no empty list.
    std::optional<QString> readProblem() const;
    // One row read afresh: `read` is false when the read failed (logged); a read row that is
    // gone leaves `find` absent.
    struct Lookup {
        bool read = false;
        std::optional<Find> find;
    };
    Lookup lookup(const QUuid& id);
    // Removes the row with that id; false when the statement failed (logged).
    bool remove(const QUuid& id);
    // A number that changes whenever another connection (the MCP server, another program)
    // committed a change to the file since the last call; this store's own writes leave it.
    // Absent when the database cannot be read.
    std::optional<qint64> dataVersion();
    // Moves the write-ahead log into the database file (sqlite::Connection::checkpoint), for a
    // program that quits without closing the store; false when it could not finish (logged).
    bool checkpoint();

    // The `related` column: compact JSON, absent for an empty list.
    static std::optional<QString> encodeRelated(const std::vector<Find::Related>& related);
    // Absent or undecodable text reads as an empty list.
    static std::vector<Find::Related> decodeRelated(const std::optional<QString>& text);

    // The 21 column values of a record in table order, encoded as stored.
    static std::vector<sqlite::Value> columnValues(const Find& find);

private:
    void openIfNeeded();

    mutable QMutex m_mutex;
    QString m_url;
    std::unique_ptr<sqlite::Connection> m_db;
    bool m_didOpen = false;
    QString m_openError;
    std::optional<QString> m_readProblem;
};

} // namespace tavrin
