#pragma once

// The cloud projects a project folder is bound to, read from the providers' configuration
// files at fixed places in it (Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly.io, Expo),
// and, when asked, the outside services whose keys its .env files hold (key names only: a
// value is read only to tell a service on this machine, and never kept). Never recurses,
// starts a process or opens a connection; a missing, unreadable or malformed file contributes
// nothing. Blocking file reads: call it off the GUI thread.

#include "Tavrin/Projects/CloudTrace.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::CloudTraceScanner {

// The traces in provider order: Supabase, Firebase (ids ascending), Cloudflare, Vercel,
// Netlify, Fly.io, Expo; then, with `includeEnv`, one per provider of the .env keys.
std::vector<CloudTrace> scanFiles(const QString& projectPath, bool includeEnv = false);

// The provider an .env key belongs to, with the console page of its keys.
struct KeyProvider {
    QString provider;
    QString link;
};
std::optional<KeyProvider> providerFor(const QString& key);
// The keys of one .env text that point to an outside service, in file order.
QStringList envKeys(const QString& text);
// An address of a service on this machine or the local network.
bool isLocal(const QString& value);
// "Outside the folder — …" and one "• PROVIDER: DETAIL" line for each of the first `limit`
// traces, "• … and N more" for the rest; one line saying what was checked when there are none.
QStringList dialogLines(const std::vector<CloudTrace>& traces, int limit);

// The string value of a top-level key of a TOML text (keys after the first table do not count).
std::optional<QString> tomlString(const std::optional<QString>& text, const QString& key);
// The first "name" entry of a JSON-with-comments text, wherever it stands.
std::optional<QString> jsoncName(const std::optional<QString>& text);
// Only ASCII letters, digits, ".", "_" and "-": safe in a shell line without quoting.
bool isShellSafe(const QString& text);

} // namespace tavrin::CloudTraceScanner
