/*
 * Shares one stop source, made on first use, between all tokens and the request.
 */
#include "common/QuitStop.h"

namespace tavrin::quitStop {

namespace {

std::stop_source& source()
{
    static std::stop_source shared;
    return shared;
}

} // namespace

std::stop_token token()
{
    return source().get_token();
}

void request()
{
    source().request_stop();
}

} // namespace tavrin::quitStop
