#pragma once

// The state of the user's idea-service account as the sender knows it. `unchecked`: a token
// is stored but the service could not say whose it is (no connection, a server error); it is
// kept and may be used, but nobody is named as signed in.

#include <QString>

namespace tavrin {

struct MirevoAccount {
    enum class Kind { checking, signedOut, waiting, signedIn, unchecked };

    Kind kind = Kind::checking;
    QString name; // signedIn: the name to show, may be empty
    QString code; // waiting: the code to confirm
    QString url; // waiting: where to confirm it

    static MirevoAccount checking() { return {}; }
    static MirevoAccount signedOut() { return {Kind::signedOut, {}, {}, {}}; }
    static MirevoAccount unchecked() { return {Kind::unchecked, {}, {}, {}}; }
    static MirevoAccount signedIn(QString name) { return {Kind::signedIn, std::move(name), {}, {}}; }
    static MirevoAccount waiting(QString code, QString url)
    {
        return {Kind::waiting, {}, std::move(code), std::move(url)};
    }

    bool is(Kind other) const { return kind == other; }
    // A token is at hand: sending may go ahead.
    bool mayUseToken() const { return kind == Kind::signedIn || kind == Kind::unchecked; }
    // For the automation snapshot: the signed-in name is never shown.
    QString described() const;

    bool operator==(const MirevoAccount&) const = default;
};

} // namespace tavrin
