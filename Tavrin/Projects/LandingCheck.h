#pragma once

// Whether a landing page answers: curl asks for the page's HTTP status (a HEAD request, and
// once more with a one-byte GET when the server refuses HEAD with 405 or 501). Only http and
// https addresses are asked, and curl may speak no other protocol; the address follows curl's
// end-of-options marker, so it is never read as an option. Redirects are not followed.

#include "common/StatusEntry.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

#include <stop_token>

namespace tavrin::LandingCheck {

// The curl of the system.
QString defaultCurl();

enum class Method { Head, OneByteGet };
QStringList curlArguments(const QString& address, Method method);
// Only http and https addresses are checked (scheme compared without regard to case).
bool isCheckable(const QString& address);
// A HEAD answer that asks for another method.
bool refusesHead(const QString& code);
// A success "reachable (200)" for a 2xx or 3xx code, else a failure "not reachable (404)", or
// "not reachable (timeout)" without a code: readers test the severity, statusText::shown draws it.
StatusEntry status(const QString& code);
// Said of an address that is not http or https: a failure.
StatusEntry notChecked();

// Blocking (up to twice 12 s): the status of `address`. Call off the GUI thread.
StatusEntry check(const QString& address, const QString& curl, std::stop_token stop = {});
// The same on the I/O pool, resuming on the caller's thread.
QCoro::Task<StatusEntry> checkOffThread(QString address, QString curl);

} // namespace tavrin::LandingCheck
