#pragma once

// Why a graph sync call failed. The client's own cases come first; a transport failure and an
// answer that does not decode carry the transport's or the reader's own text.

#include <QString>

namespace tavrin::runapp {

struct GraphSyncClientError {
    enum class Kind {
        invalidURL, // `path`: the call's path as passed, with its leading slash
        http, // `statusCode`, `message`
        invalidResponse,
        requestEncodingFailed,
        // A token would travel in the clear: its base is neither https nor this machine.
        insecureBase,
        transport, // `message`: the transport's text
        decoding, // `message`: the JSON reader's text
    };

    Kind kind = Kind::invalidResponse;
    QString path;
    qint64 statusCode = 0;
    QString message;

    QString description() const;
};

} // namespace tavrin::runapp
