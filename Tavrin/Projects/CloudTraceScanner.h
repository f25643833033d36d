#pragma once

// The cloud projects a project folder is bound to, read from the providers' configuration
// files at fixed places in it (Supabase, Firebase, Cloudflare, Vercel, Netlify, Fly.io, Expo).
// Never recurses, starts a process or opens a connection; a missing, unreadable or malformed
// file contributes nothing. Blocking file reads: call it off the GUI thread.

#include "Tavrin/Projects/CloudTrace.h"

#include <QString>

#include <optional>
#include <vector>

namespace tavrin::CloudTraceScanner {

// The traces in provider order: Supabase, Firebase (ids ascending), Cloudflare, Vercel,
// Netlify, Fly.io, Expo.
std::vector<CloudTrace> scanFiles(const QString& projectPath);

// The string value of a top-level key of a TOML text (keys after the first table do not count).
std::optional<QString> tomlString(const std::optional<QString>& text, const QString& key);
// The first "name" entry of a JSON-with-comments text, wherever it stands.
std::optional<QString> jsoncName(const std::optional<QString>& text);
// Only ASCII letters, digits, ".", "_" and "-": safe in a shell line without quoting.
bool isShellSafe(const QString& text);

} // namespace tavrin::CloudTraceScanner
