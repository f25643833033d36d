#pragma once

// Where the Cloudflare token comes from: CLOUDFLARE_API_TOKEN (which the secrets runner
// Verwahrix supplies), else the Wrangler login. Only the first may change a zone.

#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace tavrin::Cloudflare {

struct Token {
    QString token;
    QString source; // "verwahrix" or "wrangler"
};

struct WranglerBinary {
    QString node;
    QString wrangler;
};

// Blocks up to 30 s while `wrangler auth token` runs. Absent when no token is found.
std::optional<Token> token(const QProcessEnvironment& environment);
// The first bin folder with an executable "node" beside a "wrangler": the nvm versions under
// `home` (greatest name first), then /opt/homebrew/bin, then /usr/local/bin.
std::optional<WranglerBinary> wranglerBinary(const QString& home);
// The token in the last non-empty line of Wrangler's output, when it looks like one.
std::optional<QString> tokenFromWranglerOutput(const QString& output);
// 32 hexadecimal digits, the shape of Cloudflare's ids: a zone or account id that may go into a
// request path or a query.
bool validZone(const QString& id);
bool validAccount(const QString& id);

} // namespace tavrin::Cloudflare
