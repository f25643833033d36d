#pragma once

// The kit's store on disk: one JSON file per key directly inside the kit's folder, each written
// atomically (a reader sees the old or the new document, never a torn one) and readable by the
// user alone. The secret records ("auth." and "saved_code." keys: the bearer token and the
// invite code) go to the protected credential store instead, never to a file; a file of such a
// key left by an earlier version moves there at its first read.

#include "QuillonKit/Storage/QVNStorage.h"

#include <memory>
#include <mutex>
#include <optional>

namespace tavrin::quillon {

class KitCredentials;

class FileStorage final : public QVNStorage {
public:
    // `directory`: the folder to use; absent means the folder "QuillonKit" in the support folder.
    // The folder is created with its parents. Throws KitStorageError when it cannot be.
    explicit FileStorage(const std::optional<QString>& directory, std::shared_ptr<KitCredentials> credentials);

    std::optional<QByteArray> getData(const QString& key) override;
    void setData(const QByteArray& data, const QString& key) override;
    void removeData(const QString& key) override;

    const QString& directory() const { return m_directory; }

    // The folder used when none is given.
    static QString defaultDirectory();
    // The key's file name: every user-perceived character that is not a letter, a number, ".",
    // "-" or "_" becomes one "_", then ".json" ("a/b" → "a_b.json").
    static QString fileName(const QString& key);
    // The key by the same rule, without ".json".
    static QString sanitised(const QString& key);
    // Keys whose records are secrets.
    static bool isSecretKey(const QString& key);

private:
    QString filePath(const QString& key) const;
    std::optional<QByteArray> readFile(const QString& path) const;
    void removeFile(const QString& path) const;
    std::optional<QByteArray> readSecret(const QString& key);

    QString m_directory;
    std::shared_ptr<KitCredentials> m_credentials;
    std::mutex m_mutex;
};

} // namespace tavrin::quillon
