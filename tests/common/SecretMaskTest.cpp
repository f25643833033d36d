#include "common/SecretMask.h"
#include "tests/support/TestRegistry.h"

#include <QtTest>

using namespace tavrin;

// The tokens below have the shapes of real ones and were made up for this test.
class SecretMaskTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void masking_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");

        // Token shapes keep their prefix.
        QTest::newRow("GitHub token in a mail")
            << "A personal access token was added to your account: ghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d\nThanks"
            << "A personal access token was added to your account: ghp_***\nThanks";
        QTest::newRow("GitHub OAuth, server and user tokens")
            << "gho_KLzdocJ2isAjIhKtJ0RlgLKOmxgJTeKdNnFR ghs_IBXuDL7DxtpYlSXpfKtHF4vUCsMehGAkWvj7,"
               "(ghu_FAc9QeWJKY40uvSwMFLZDe1f8rESQedUStPK)"
            << "gho_*** ghs_***,(ghu_***)";
        QTest::newRow("GitHub refresh token")
            << "refresh_with=ghr_1B4a2e77838347a7E420ce178F2E7c6912E169246c34E1ccbF66C46812d16D5B1A9Dc86A1498 ok"
            << "refresh_with=ghr_*** ok";
        QTest::newRow("GitHub fine-grained token")
            << "use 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 now"
            << "use github_pat_*** now";
        QTest::newRow("OpenAI and Anthropic keys")
            << "sk-proj-Qw3rTy7uIoPaSdFgHjKlZxCvBnM1234 and sk-ant-api03-Zx9Cv8Bn7Mq6Wr5Et4Yu3Io2Pa1Sd0Fg"
            << "sk-*** and sk-***";
        QTest::newRow("GitLab token") << "glpat-VdD53X83RZJzzzzgEOzd"
                                      << "glpat-***";
        QTest::newRow("Slack bot token") << "bot xoxb-313721590109-jIg8xNbe3nNyjOq9wMxEhh2F."
                                         << "bot xoxb-***.";
        QTest::newRow("AWS access key id") << "key AKIAIOSFODNN7EXAMPLE for the bucket"
                                           << "key AKIA*** for the bucket";
        QTest::newRow("Google API key") << "maps?key=AIzaDEEtfjgVvVqE1SkHbn88HxjSI6bWHtP3fS2"
                                        << "maps?key=AIza***";
        // A key run on into more of its letters is masked whole, so that no key is left behind it
        // for a second pass to find.
        QTest::newRow("Google API key run on into another")
            << "k=AIzaDEESI6bWHtP3fS2t-VdD53X86RZJzzzzoEOAIzaDEESI6bWHtP3fS2t-VdD53X86RZJzzzzoEOzd\n"
            << "k=AIza***\n";
        QTest::newRow("Stripe live keys") << "sk_live_qHx6kwXoIIXGvOoNZYW2mZp0 / rk_live_zVZomHFwUbbYrEqmSM9wCZ7U"
                                          << "sk_live_*** / rk_live_***";
        QTest::newRow("JSON Web Token") << "Bearer eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
                                           "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U sent"
                                        << "Bearer eyJ*** sent";

        // Blocks and links.
        QTest::newRow("PEM private key")
            << "before\n-----BEGIN RSA PRIVATE KEY-----\nMIIEowIBAAKCAQEA\nq1w2e3r4\n-----END RSA PRIVATE "
               "KEY-----\nafter"
            << "before\n-----BEGIN RSA PRIVATE KEY-----\n***\n-----END RSA PRIVATE KEY-----\nafter";
        QTest::newRow("PEM private key cut short")
            << "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA"
            << "-----BEGIN OPENSSH PRIVATE KEY-----\n***\n-----END OPENSSH PRIVATE KEY-----";
        QTest::newRow("two PEM keys, the text between stays")
            << "-----BEGIN PRIVATE KEY-----\na\n-----END PRIVATE KEY-----\nmid\n"
               "-----BEGIN EC PRIVATE KEY-----\nb\n-----END EC PRIVATE KEY-----"
            << "-----BEGIN PRIVATE KEY-----\n***\n-----END PRIVATE KEY-----\nmid\n"
               "-----BEGIN EC PRIVATE KEY-----\n***\n-----END EC PRIVATE KEY-----";
        QTest::newRow("password in a link") << "clone https://anna:s3cr3t@git.example.com/repo.git"
                                            << "clone https://anna:***@git.example.com/repo.git";
        QTest::newRow("password in a database address") << "DATABASE_URL is postgres://app:pw@db:5432/x"
                                                        << "DATABASE_URL is postgres://app:***@db:5432/x";

        // Keys that name a secret.
        QTest::newRow(".env lines") << "DATABASE_PASSWORD=hunter2\nPORT=5432\nGITHUB_TOKEN=ghp_x"
                                    << "DATABASE_PASSWORD=***\nPORT=5432\nGITHUB_TOKEN=***";
        QTest::newRow("exported") << "export STRIPE_SECRET_KEY=abc"
                                  << "export STRIPE_SECRET_KEY=***";
        QTest::newRow("a later key on the line") << "user=anna password=hunter2"
                                                 << "user=anna password=***";
        QTest::newRow("query parameter") << "GET /hook?access_token=abc123&x=1"
                                         << "GET /hook?access_token=***";
        QTest::newRow("camel case") << "githubToken: abc"
                                    << "githubToken: ***";
        QTest::newRow("api key with equals") << "API_KEY = sk-123"
                                             << "API_KEY = ***";
        QTest::newRow("authorization header") << "Authorization:  Bearer abc"
                                              << "Authorization:  ***";
        QTest::newRow("any letter case") << "GitHub_TOKEN=ghp_x"
                                         << "GitHub_TOKEN=***";
        QTest::newRow("api key joined") << "apikey: 1"
                                        << "apikey: ***";
        QTest::newRow("api key with dash") << "x-api-key: 1"
                                           << "x-api-key: ***";
        QTest::newRow("private key") << "PRIVATE_KEY=abc"
                                     << "PRIVATE_KEY=***";
        QTest::newRow("access key") << "aws_accesskey = abc"
                                    << "aws_accesskey = ***";
        QTest::newRow("client secret") << "client-secret: s"
                                       << "client-secret: ***";
        QTest::newRow("passwd") << "db_passwd=x"
                                << "db_passwd=***";
        QTest::newRow("credentials") << "credentials: file.json"
                                     << "credentials: ***";
        QTest::newRow("JSON member") << R"(  "apiKey": "sk-live-1",)"
                                     << R"(  "apiKey": ***)";
        QTest::newRow("key part before the first sign") << "secret_name = a=b"
                                                        << "secret_name = ***";
        QTest::newRow("only the matching line of several") << "name: demo\nTOKEN=abc\nport: 80"
                                                           << "name: demo\nTOKEN=***\nport: 80";
        QTest::newRow("masked already") << "API_KEY=***\nghp_*** and https://anna:***@host"
                                        << "API_KEY=***\nghp_*** and https://anna:***@host";

        // Near misses: nothing is masked.
        const QStringList untouched{
            "ghp_tooShort1234",
            "The prefix ghp_ marks a classic token.",
            "xghp_u8jzPde0IgxLd6GncfBAepfJBd0Kh8oOOL8d",
            "pk_live_w9xfogoEmvnEN5N1aE6PwZPf",
            "sk-123",
            "task-management-dashboard-version-two",
            "AKIAIOSFODNN7EXAMPL",
            "AKIAIOSFODNN7EXAMPLEX",
            "AIzaShort",
            "xoxb without a dash, glpat- too short",
            "eyJhbGciOiJIUzI1NiJ9",
            "-----BEGIN PUBLIC KEY-----\nMFkwEwYH\n-----END PUBLIC KEY-----",
            "-----BEGIN CERTIFICATE-----\nMIIBszCC\n-----END CERTIFICATE-----",
            "https://example.com:8443/path?page=2",
            "ssh://git@github.com/owner/repo.git",
            "mailto:anna@example.com",
            "max_tokens: 4096",
            "tokenizer: bert-base",
            "passwordless: true",
            "the token is rotated weekly",
            "password:",
            "name: demo",
            "Time: 12:30",
        };
        for (const QString& text : untouched)
            QTest::newRow(qPrintable(u"near miss: "_qs + text.section(u'\n', 0, 0))) << text << text;
    }
    void masking()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(secretMask::masked(text), masked);
        QCOMPARE(secretMask::holdsSecret(text), text != masked);
        // A second pass changes nothing.
        QCOMPARE(secretMask::masked(masked), masked);
    }

    // A secret the exchange sent is masked however it comes back spelled; a text that holds only
    // a part of it, or another key, keeps it.
    void echoesOfASentSecretAreMasked_data()
    {
        QTest::addColumn<QString>("echo");
        QTest::addColumn<QString>("masked");
        const QString hidden = u"said *** here"_qs;
        QTest::newRow("as sent") << u"said Zq-Secret/Key+0123 here"_qs << hidden;
        QTest::newRow("upper-cased") << u"said ZQ-SECRET/KEY+0123 here"_qs << hidden;
        QTest::newRow("lower-cased") << u"said zq-secret/key+0123 here"_qs << hidden;
        QTest::newRow("JSON-escaped") << u"said Zq-Secret\\/Key+0123 here"_qs << hidden;
        QTest::newRow("JSON \\u escapes") << u"said \\u005Aq-Secret\\u002fKey\\u002B0123 here"_qs << hidden;
        QTest::newRow("percent-encoded") << u"said Zq-Secret%2FKey%2b0123 here"_qs << hidden;
        QTest::newRow("all percent-encoded") << u"said %5A%71%2D%53ecret%2F%4Bey%2B0123 here"_qs << hidden;
        QTest::newRow("wrapped") << u"said Zq-Secret/K\n    ey+0123 here"_qs << hidden;
        QTest::newRow("wrapped with CR LF") << u"said Zq-Sec\r\nret/Key+0123 here"_qs << hidden;
        QTest::newRow("wrapped in JSON") << u"said Zq-Secret/Key+01\\n23 here"_qs << hidden;
        QTest::newRow("upper-cased, wrapped") << u"said ZQ-SECRET/\nKEY%2B0123 here"_qs << hidden;
        QTest::newRow("a part of it") << u"said Zq-Secret/Key+012 here"_qs << u"said Zq-Secret/Key+012 here"_qs;
        QTest::newRow("another key") << u"said Zq-Other/Key+0123 here"_qs << u"said Zq-Other/Key+0123 here"_qs;
        QTest::newRow("broken by a word")
            << u"said Zq-Secret/Key\nand +0123 here"_qs << u"said Zq-Secret/Key\nand +0123 here"_qs;
    }
    void echoesOfASentSecretAreMasked()
    {
        QFETCH(QString, echo);
        QFETCH(QString, masked);
        const QStringList sent{u"Zq-Secret/Key+0123"_qs};
        QCOMPARE(secretMask::maskedKnown(echo, sent), masked);
        QCOMPARE(secretMask::masked(echo, sent), masked);
    }

    // What of a service's answer may be kept: short, on one line, masked before it is cut, so
    // that a secret at the cut is masked too.
    void excerpts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("known");
        QTest::addColumn<QString>("excerpt");
        const QString github = u"ghp_"_qs + QString(36, u'A');
        QTest::newRow("short, as it is") << u"Not found."_qs << QStringList() << u"Not found."_qs;
        QTest::newRow("lines made one") << u"a\n\n  b\tc"_qs << QStringList() << u"a b c"_qs;
        QTest::newRow("cut") << QString(50, u'x') << QStringList() << QString(20, u'x') + u"…"_qs;
        QTest::newRow("a known token") << u"bad token s3cr3t-Value, again"_qs << QStringList{u"s3cr3t-Value"_qs}
                                       << u"bad token ***, again"_qs;
        // Cut first, the token would be too short for its shape and show its first characters.
        QTest::newRow("a token at the cut")
            << QString(10, u'x') + u" "_qs + github << QStringList() << QString(10, u'x') + u" ghp_***"_qs;
        QTest::newRow("a token past a long start") << QString(20, u'x') + u" "_qs + github + QString(100, u'y')
                                                   << QStringList() << QString(20, u'x') + u"…"_qs;
        QTest::newRow("a key's value") << u"{\"password\": \"hunter2\"}"_qs << QStringList()
                                       << u"{\"password\": ***"_qs;
    }
    void excerpts()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, known);
        QFETCH(QString, excerpt);
        QCOMPARE(secretMask::excerpt(text, 20, known), excerpt);
    }
};

TAVRIN_TEST(SecretMaskTest)
#include "SecretMaskTest.moc"
