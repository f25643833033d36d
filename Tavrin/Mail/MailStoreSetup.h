#pragma once

// What the mail slice is made with: where its files lie, whether it may go online at all, how
// it reads an account's app password and how it connects to the mail server. The application
// uses standard(); tests hand in their own server and keychain.

#include "MailKit/ImapTransport.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavrin {

struct MailStoreSetup {
    QString cacheDir; // the header cache's folder
    QString logPath; // the sort log; the other logs lie beside it
    bool networkAllowed = true; // false in a test instance: nothing reaches a real account
    // Called on the I/O pool, from any thread.
    std::function<std::optional<QString>(const QString& konto)> password;
    mail::ImapTransportFactory connect; // called on the I/O pool, once per connection

    // The support folder's files, the platform keychain and Gmail's server with a 60-second
    // wait; off line exactly when WIBBELT_BRIDGE is "1". The test bundle alone reads a test
    // server on this computer instead, when TAVRIN_TEST_IMAP names its port on "localhost" and
    // TAVRIN_TEST_IMAP_CA the file of the authority that signed its certificate.
    static MailStoreSetup standard();
};

} // namespace tavrin
