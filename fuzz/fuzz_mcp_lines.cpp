// Client bytes through the MCP server's line reader and dispatcher, with every tool call served
// from a small portfolio whose folders do not exist, so that no call writes anywhere.

#include "portfolio-library/MCPServer.h"
#include "portfolio-library/RorarodorTools.h"

#include <fcntl.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <utility>

using namespace tavrin;

namespace {

Portfolio portfolio()
{
    Portfolio portfolio;
    portfolio.roots = {QStringLiteral("/nonexistent/fuzz")};
    for (const char* name : {"alpha", "beta", "alpha-two"}) {
        ProjectRecord project;
        project.name = QString::fromLatin1(name);
        project.path = QStringLiteral("/nonexistent/fuzz/") + project.name;
        project.impact = 3;
        project.progress = 40;
        project.effort = 2;
        portfolio.projects.push_back(project);
    }
    return portfolio;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const int discard = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    std::FILE* input = ::fmemopen(const_cast<uint8_t*>(data), size, "r");
    if (!input)
        return 0; // fmemopen refuses an empty buffer
    RorarodorTools tools(portfolio, std::nullopt, std::nullopt, std::nullopt);
    tools.cloudflareCache = QStringLiteral("/nonexistent/fuzz/cloudflare.json");
    MCPServer server(std::move(tools), QStringLiteral("fuzz"));
    server.run(input, discard);
    std::fclose(input);
    return 0;
}
