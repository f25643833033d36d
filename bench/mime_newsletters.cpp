// 200 large newsletters (64 KiB up to 6 MiB; a quoted-printable plain part, a base64 HTML part
// and a base64 image with an RFC 2231 name) read from disk by the mail library's MIME reader
// against Python's email package (BytesParser, default policy, the plain and the HTML body and
// the attachment names) over the same files. Each side times itself; both results are checked.

#include "MailKit/MimeMessage.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::mail;

namespace {

// Builds numbered newsletters, writes them to disk, then times the mail library and a Python peer
// reading the same folder. The index ties the steps together: it goes into the subject, both
// bodies and the image name, and readRight expects the same values back after parsing. All files
// must be written before either side runs. A side whose count of right messages differs from the
// number written ends the run with 1, so times are reported only for complete reads.
const int defaultMessages = tavrin::bench::sized(200, 10);
constexpr qint64 smallest = 64 * 1024;
const qint64 largest = tavrin::bench::sized<qint64>(6 * 1024 * 1024, 1024 * 1024);

QByteArray base64Lines(const QByteArray& data)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    // Every 76 characters gain a two-byte CRLF, 1/38 more: 7600 characters reserve 7800 bytes. A
    // short last line can need up to two bytes beyond that, and the array then grows.
    lines.reserve(encoded.size() + encoded.size() / 38);
    for (qsizetype at = 0; at < encoded.size(); at += 76)
        lines += encoded.mid(at, 76) + "\r\n";
    return lines;
}

QByteArray marker(int index)
{
    return "MARK-" + QByteArray::number(index);
}

// A newsletter of about `size` bytes: a third plain text, a third HTML, a third image.
QByteArray newsletter(int index, qint64 size)
{
    QByteArray plain;
    QByteArray html = "<html><body><h1>Issue " + marker(index) + "</h1>\n";
    for (int article = 0; plain.size() < size / 3; ++article) {
        const QByteArray number = QByteArray::number(article);
        plain += "Article " + number
            + ": Gr=C3=BC=C3=9Fe from the caf=C3=A9, read more at=\r\n"
              " https://letters.example.net/a/"
            + number + "\r\n";
        // The literal is split after \x9f because a hex escape takes in every hex digit that
        // follows, and the "e" would become part of it.
        html += "<p class=\"a\">Article " + number
            + ": Gr\xc3\xbc\xc3\x9f"
              "e from the caf\xc3\xa9, <a href=\"https://"
              "letters.example.net/a/"
            + number + "\">read more</a></p>\n";
    }
    html += "</body></html>\n";
    // Base64 turns three bytes into four characters, so a quarter of the size fills a third of the
    // message: 16384 bytes become 21848 characters.
    QByteArray image(size / 4, '\0');
    for (qsizetype i = 0; i < image.size(); ++i)
        image[i] = char((i * 131 + index) & 0xff);
    return "From: Letters <news@letters.example.net>\r\nTo: owner@example.org\r\n"
           "Subject: =?UTF-8?Q?Wochen=C3=BCbersicht?= "
        + marker(index)
        + "\r\n"
          "Date: Tue, 1 Dec 2026 10:00:00 +0000\r\nMessage-ID: <n"
        + QByteArray::number(index)
        + "@letters.example.net>\r\n"
          "MIME-Version: 1.0\r\nContent-Type: multipart/mixed; boundary=\"outer\"\r\n\r\n"
          "--outer\r\nContent-Type: multipart/alternative; boundary=\"inner\"\r\n\r\n"
          "--inner\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n"
        + marker(index) + "\r\n" + plain
        + "--inner\r\nContent-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n"
        + base64Lines(html) + "--inner--\r\n"
        + "--outer\r\nContent-Type: image/png\r\nContent-Transfer-Encoding: base64\r\n"
          "Content-Disposition: attachment; filename*=UTF-8''Gr%C3%BC%C3%9Fe-"
        + QByteArray::number(index) + ".png\r\n\r\n" + base64Lines(image) + "--outer--\r\n";
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        bench::fail(QStringLiteral("cannot read %1").arg(path));
    return file.readAll();
}

// The subject and the attachment list must match in full, which tells MARK-1 from MARK-10; the
// body checks are only prefixes and substrings. The list comparison also fails if a text part is
// counted as an attachment.
bool readRight(const MimeMessage& message, int index)
{
    const QString mark = QString::fromLatin1(marker(index));
    return message.betreff == QStringLiteral("Wochenübersicht ") + mark && message.text.startsWith(mark)
        && message.text.contains(QStringLiteral("Grüße from the café, read more at https://"))
        && message.html.contains(QStringLiteral("<h1>Issue ") + mark) && message.html.contains(QStringLiteral("Grüße"))
        && message.anhaenge == QStringList{QStringLiteral("Grüße-%1.png").arg(index)};
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // At least two messages, since the size formula below divides by count - 1; an argument that
    // is no number gives 0 and so becomes 2.
    const int count = argc > 1 ? std::max(2, std::atoi(argv[1])) : defaultMessages;
    bench::header(QStringLiteral("%1 newsletters of 64 KiB to 6 MiB read from disk: the MIME reader (headers, plain "
                                 "and HTML text decoded, attachment names) against Python's email package "
                                 "(BytesParser with the default policy, get_body for plain and HTML, attachment "
                                 "file names)")
                      .arg(count));
    const QString folder = QDir(bench::scratchDir()).filePath(QStringLiteral("mails"));
    QDir().mkpath(folder);
    QStringList paths;
    qint64 bytes = 0;
    for (int index = 0; index < count; ++index) {
        // Sizes rise evenly from smallest to largest. Multiplying before dividing keeps the
        // rounding small: with 200 messages up to 6 MiB, index 1 gets 65536 + 31286 = 96822.
        const qint64 size = smallest + (largest - smallest) * index / (count - 1);
        const QString path = QDir(folder).filePath(QStringLiteral("%1.eml").arg(index, 3, 10, QLatin1Char('0')));
        // Declared inside the loop so that its destructor flushes and closes each file before the
        // timed reading starts.
        QFile file(path);
        const QByteArray raw = newsletter(index, size);
        bytes += raw.size();
        if (!file.open(QIODevice::WriteOnly) || file.write(raw) != raw.size())
            return 1;
        paths.append(path);
    }

    int right = 0;
    const double system = bench::timeBest(1, [&] {
        // Reset inside the timed body, so a repeated run would count afresh.
        right = 0;
        for (int index = 0; index < count; ++index)
            right += readRight(MimeMessage::fromRaw(readFile(paths.at(index))), index) ? 1 : 0;
    });
    if (right != count) {
        std::fprintf(stderr, "the MIME reader read %d of %d right\n", right, count);
        return 1;
    }

    const QString command = QStringLiteral("/usr/bin/python3 '" TAVRIN_SOURCE_DIR "/bench/peers/mime_newsletters.py' '")
        + folder + QLatin1Char('\'');
    // Expects two fields, the seconds and the number read right. Empty output still splits into
    // one field, so the size is tested before at(1) is used, and value(1) in the message gives an
    // empty array when the field is absent.
    const QList<QByteArray> answer = bench::shellOutput(command).trimmed().split(' ');
    if (answer.size() != 2 || answer.at(1).toInt() != count) {
        std::fprintf(stderr, "the Python peer read %s of %d right\n", answer.value(1).constData(), count);
        return 1;
    }
    const double peer = answer.at(0).toDouble();
    bench::report(QStringLiteral("mime_newsletters (%1 messages, %2 MiB through the MIME reader)")
                      .arg(count)
                      .arg(bytes / (1024 * 1024)),
                  system, peer, QStringLiteral("Python email package, same files"), bench::Aim::ratioAtMost(0.50));
    return 0;
}
