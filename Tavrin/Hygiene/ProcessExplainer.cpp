/*
 * Explains a process by searching its name and command line for known text fragments. explain
 * joins both into one lower-cased text and walks the table from rules in order, returning at the
 * first hit. The matching rule supplies the sentence, while the stoppable flag also depends on the
 * exact process name. The table is built on the first call and only read afterwards.
 */
#include "Tavrin/Hygiene/ProcessExplainer.h"

#include <QSet>
#include <QStringList>

#include <vector>

namespace tavrin::ProcessExplainer {

namespace {

struct Rule {
    // Written in lower case, because they are searched for in lower-cased text; a capital letter
    // here would never match. One fragment found is enough.
    QStringList needles;
    QString what;
    QSet<QString> stopPrograms; // compared exactly with the process's name; empty: never
};

QStringList list(std::initializer_list<const char*> words)
{
    QStringList made;
    for (const char* word : words)
        made.append(QString::fromUtf8(word));
    return made;
}

// Leaving out the stop list gives an empty set, so a process matched by that rule is explained but
// never stoppable.
Rule rule(std::initializer_list<const char*> needles, const char* what, std::initializer_list<const char*> stop = {})
{
    const QStringList programs = list(stop);
    return {list(needles), QString::fromUtf8(what), QSet<QString>(programs.begin(), programs.end())};
}

// Order matters where fragments overlap, so the narrower rule stands first. A Gradle daemon's
// command line contains both "org.gradle.launcher.daemon" and "org.gradle."; placed the other way
// round, it would be described as a running build and lose its stoppable flag. In the same way
// "analysis_server" comes before "dartaotruntime", and the package rules before "sudo ", so "sudo
// apt install x" is described as an installation.
const std::vector<Rule>& rules()
{
    static const std::vector<Rule> table{
        rule({"org.gradle.launcher.daemon", "gradledaemon"},
             "Gradle build daemon, left over from an Android build. The next build starts a new one.", {"java"}),
        rule({"kotlin.daemon", "kotlin-compiler-embeddable"},
             "Kotlin compile daemon, left over from an Android build. The next build starts a new one.", {"java"}),
        rule({"gradlewrappermain", "org.gradle."}, "A running Gradle build."),
        rule({"elasticsearch", "opensearch"}, "A search server, probably from a project’s local stack."),
        rule({"analysis_server"}, "Dart analyzer of an editor or agent. It starts again when needed.",
             {"dart", "dartaotruntime"}),
        rule({"tsserver"}, "TypeScript language server of an editor. It starts again when needed.", {"node"}),
        rule({"sourcekit"}, "Swift code index of Xcode or an editor. It starts again when needed.",
             {"SourceKitService", "sourcekit-lsp"}),
        rule({"flutter_tester"}, "Flutter test run."),
        rule({"flutter_tools", "dartaotruntime"}, "Dart or Flutter tool, usually a test run or a build."),
        rule({"xcbbuildservice", "swift-build", "swiftc", "clang"}, "A running Swift or C build."),
        rule({"coresimulator", "simruntime", "simulatorruntime", "launchd_sim"},
             "Part of a running simulator. Shut the simulator down to free it."),
        rule({"qemu", "com.apple.virtualization", "orbstack", "docker"}, "Virtual machine or container service."),
        rule({"ollama", "llama-server", "lm studio"},
             "Local AI model. It stays in memory for a while after its last use."),
        rule({"brummholt"}, "Tavrin itself."),
        rule({"claude-code", "claude.app", "/claude"}, "Claude: the app or a coding session."),
        rule({"codex", "chatgpt.app"}, "Codex or ChatGPT: the app or a coding session."),
        rule({"google chrome"}, "Chrome: its tabs and extensions."),
        rule({"webkit.webcontent", "safari"}, "Safari: its tabs."),
        rule({"tracker-miner", "tracker-extract", "localsearch", "baloo_file"},
             "The desktop search, indexing your files. It settles by itself."),
        rule({"xorg", "xwayland", "gnome-shell", "kwin_wayland", "kwin_x11"}, "Part of the desktop."),
        rule({"apt-get", "apt install", "apt upgrade", "apt full-upgrade", "apt remove", "/apt/methods/", "dpkg",
              "unattended-upgr", "packagekitd"},
             "Installing or updating programs. Let it finish; stopping it can leave packages half installed."),
        rule({"flatpak install", "flatpak update", "flatpak uninstall", "flatpak-system-helper"},
             "Flatpak installing or updating apps. It settles by itself."),
        rule({"sudo "}, "A command running with administrator rights."),
        rule({"systemctl"}, "A service command (systemctl), waiting for a service to start or stop."),
        rule({"gsettings", "dconf-service"}, "The desktop’s settings service. It settles by itself."),
        rule({"secret-tool", "gnome-keyring-daemon"}, "The login keyring, which keeps your apps’ passwords."),
        rule({"ssh-agent"}, "SSH agent: keeps your unlocked keys for new connections."),
        rule({"sshd"}, "SSH server: lets other machines log in to this one."),
        rule({"ssh "}, "An SSH connection to another machine. Stopping it ends that session.")};
    return table;
}

} // namespace

std::optional<Explanation> explain(const QString& name, const QString& command)
{
    // The space between the two parts lets fragments with a trailing space match a bare name:
    // "ssh" with an empty command becomes "ssh ", while "sshd" does not contain that fragment.
    const QString text = (name + u' ' + command).toLower();
    for (const Rule& rule : rules()) {
        // A fragment may match anywhere, even in an argument, so it alone does not permit
        // stopping. "node" running tsserver is stoppable; "vim" opening tsserver.log hits the same
        // rule but is not, since its name is missing from the set. That comparison uses the name
        // as given, with its capitals.
        for (const QString& needle : rule.needles) {
            if (text.contains(needle))
                return Explanation{rule.what, rule.stopPrograms.contains(name)};
        }
    }
    // No matching rule means no sentence and no stoppable flag, which differs from an explanation
    // that says the process may not be stopped.
    return std::nullopt;
}

} // namespace tavrin::ProcessExplainer
