// Routing 10,000 callouts by their words over 1,000 projects, each with 8 vocabulary aliases
// (aim: under 1 s in total, the router's keys derived once). The peer is grep with the same
// keys as whole words (`grep -c -i -w -F -f`), counting the callouts that name a project; the
// system's side also types each callout by its leading word, tells ties apart and places it.
// The plain form, which derives every candidate's keys again for each callout, is timed
// on 100 callouts and printed as its projection for 10,000.

#include "Tavrin/Callouts/CalloutRouter.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

using namespace tavrin;

namespace {

const int projectCount = tavrin::bench::sized(1000, 50);
constexpr int aliasCount = 8;
const int calloutCount = tavrin::bench::sized(10000, 500);

// Made-up words that no filler word equals: three syllables from a fixed set, by number.
QString madeUpWord(int number)
{
    static const char* syllables[] = {"zor", "vel", "kin", "tra", "mub", "qel", "dax", "fir",
                                      "gon", "plu", "wex", "jat", "sov", "rik", "nup", "hul"};
    QString word;
    for (int i = 0; i < 4; ++i) {
        word += QLatin1String(syllables[number % 16]);
        number /= 16;
    }
    return word;
}

struct Corpus {
    std::vector<FolderCache> projects;
    ParaBook book;
    std::vector<Find> callouts;
    QStringList expected; // the path each callout names, empty for none
    QStringList keys; // every name and alias, for the peer
};

Corpus corpus()
{
    Corpus made;
    int word = 1;
    for (int p = 0; p < projectCount; ++p) {
        FolderCache project;
        project.id = QUuid::createUuid();
        const QString first = madeUpWord(word++);
        project.displayName = first + QLatin1Char(' ') + madeUpWord(word++);
        project.path = QStringLiteral("/work/") + QString::number(p);
        made.keys << project.displayName;
        ParaBook::Vocab vocab;
        for (int a = 0; a < aliasCount; ++a) {
            vocab.aliases << madeUpWord(word++);
            made.keys << vocab.aliases.last();
        }
        vocab.tags = {QStringLiteral("swift"), QStringLiteral("ios")};
        made.book.vocab.insert(project.path, vocab);
        made.projects.push_back(project);
    }
    const QStringList fillers = {u"fix"_qs,  u"the"_qs,  u"login"_qs, u"screen"_qs, u"after"_qs, u"lunch"_qs,
                                 u"call"_qs, u"back"_qs, u"maybe"_qs, u"crash"_qs,  u"when"_qs,  u"saving"_qs};
    const QStringList leading = {u"Idea:"_qs, u"Bug"_qs, u"todo"_qs, u"Question,"_qs, QString(), u"note"_qs};
    QRandomGenerator random(23);
    for (int c = 0; c < calloutCount; ++c) {
        const int project = random.bounded(projectCount);
        const int how = random.bounded(4); // by name after "for", by alias anywhere, by alias first, by nothing
        QStringList words{leading.at(random.bounded(leading.size()))};
        for (int f = 0; f < 6; ++f)
            words << fillers.at(random.bounded(fillers.size()));
        const ParaBook::Vocab& vocab = made.book.vocab.value(made.projects.at(size_t(project)).path);
        if (how == 0)
            words << u"for"_qs << made.projects.at(size_t(project)).displayName;
        else if (how == 1)
            words.insert(3, vocab.aliases.at(random.bounded(aliasCount)));
        else if (how == 2)
            words.insert(1, vocab.aliases.at(0) + u':');
        Find find;
        find.id = QUuid::createUuid();
        find.rawValue = words.join(u' ').trimmed();
        made.callouts.push_back(find);
        made.expected << (how == 3 ? QString() : made.projects.at(size_t(project)).path);
    }
    return made;
}

QStringList routeAll(const Corpus& made)
{
    const CalloutRouter router(made.projects, made.book);
    QStringList found;
    for (const Find& find : made.callouts)
        found << router.route(find).project.value_or(QString());
    return found;
}

QString writeLines(const QString& name, const QStringList& lines)
{
    const QString path = bench::scratchDir() + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0)
        bench::fail(QStringLiteral("cannot write ") + path);
    return path;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    bench::header(QStringLiteral(
        "callout_routing: 10,000 callouts routed by their words over 1,000 projects with 8 vocabulary aliases each, "
        "best of 5. System: the store's routing (leading type, names and learnt nicknames, then vocabulary; ties "
        "name nothing), its keys derived once. Peer: grep -c -i -w -F (C locale) with the same names and aliases, "
        "which "
        "only counts the callouts naming any of them"));
    const Corpus made = corpus();
    QStringList routed;
    const double system = bench::timeBest(5, [&] { routed = routeAll(made); });
    if (routed != made.expected)
        bench::fail(QStringLiteral("the router placed callouts elsewhere than their words say"));
    const qsizetype named = made.callouts.size() - made.expected.count(QString());

    QStringList texts;
    for (const Find& find : made.callouts)
        texts << find.rawValue;
    const QString command = QStringLiteral("LC_ALL=C grep -c -i -w -F -f '") + writeLines(u"keys.txt"_qs, made.keys)
        + QStringLiteral("' '") + writeLines(u"callouts.txt"_qs, texts) + QStringLiteral("'");
    QByteArray counted;
    // grep's start is taken off: the system's routing runs in this process.
    const double peer = bench::timeShellWork(5, command, QStringLiteral("LC_ALL=C grep -c -F x /dev/null; true"),
                                             &counted);
    if (counted.trimmed().toLongLong() != named)
        bench::fail(QStringLiteral("grep counted ") + QString::fromUtf8(counted.trimmed()) + QStringLiteral(", not ")
                    + QString::number(named));
    bench::report(QStringLiteral("routing 10,000 callouts"), system, peer,
                  QStringLiteral("grep -w -F, its start taken off"),
                  bench::Aim::reference(QStringLiteral("under 1 s in total")));

    // The same rule with every candidate's keys derived again for each callout.
    const std::vector<ZurufRouter::Candidate> names = CalloutRouter::zurufCandidates(made.projects, made.book);
    const std::vector<ZurufRouter::Candidate> words = CalloutRouter::vocabCandidates(made.projects, made.book);
    const double literal = bench::timeBest(1, [&] {
        for (size_t i = 0; i < 100; ++i) {
            const QString& text = made.callouts.at(i).rawValue;
            if (!ZurufRouter::matchProject(text, names, false))
                ZurufRouter::matchProject(text, words, true);
        }
    });
    // Measured on the first 100 only, to keep the run short; no figure for 10,000 is made up from it.
    std::printf("keys derived per callout: %.2f s for the first 100 callouts (the store: %.3f s for all 10,000)\n",
                literal, system);
    std::printf("system under 1 s: %s\n", system < 1.0 ? "yes" : "NO");
    return 0;
}
