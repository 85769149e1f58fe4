// The version check over HTTPS against a server that the test runs on
// 127.0.0.1 with a throw-away certificate, trusted only by the requests of
// this test: the messages for the answers, redirects, error statuses,
// refused connections, untrusted certificates, and the decoding of the body
// by its charset.
#include "ui/TMain.h"
#include "tests/support/ScriptedDialogs.h"
#include "app/Shell.h"
#include "app/VersionCheck.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

using namespace quillmere;

namespace {

// A small HTTPS/1.1 server: the version file, optionally behind a chain of
// redirects. Connections stay open for further requests, as a real server's
// do, so the client never has to resend a request on a closed connection.
class LocalHttpsServer : public QTcpServer {
public:
    // Certificate and key go to each socket as it is accepted, so both must be set before the
    // first client connects; startServer() fills them in before it listens.
    QSslCertificate certificate;
    QSslKey key;

    // With a count of 2, the version path leads to /hop/1, /hop/1 leads to /hop/2, and /hop/2
    // serves the version file.
    int redirects = 0;            // redirects before the version file is served
    // Has no effect while `redirects` is 0, because it replaces the Location of hop 0 and hop 0 is
    // then the version file itself.
    QByteArray firstLocation;     // when set, the first redirect goes here
    // Status, reason, content type and body shape the last answer of the chain; the redirects
    // before it are plain 302s whatever is set here.
    int status = 200;
    QByteArray reason = "OK";
    QByteArray contentType = "text/plain";
    QByteArray body;

    // Raw request heads in order of arrival, without the blank line that ends them.
    QList<QByteArray> requestHeads;
    // Each path once, in the order first asked for. Qt's client sometimes
    // sends a request a second time when the answer comes back at once, so
    // the heads may repeat.
    QList<QByteArray> paths;
    // Runs before the answer is written, so the client is still waiting at that moment and its
    // state during a request can be sampled.
    std::function<void()> onRequest;

    // Host and port without a scheme, the form that QUILLMERE_UPDATE_HOST takes. The port is
    // picked by the system, so this is meaningful only after listen() has succeeded.
    QString origin() const { return QStringLiteral("127.0.0.1:%1").arg(serverPort()); }

protected:
    // Replaces the plain QTcpSocket that QTcpServer would create with a TLS socket. The socket is
    // a child of the server, so it goes with it at the latest, and it is not queued as a pending
    // connection.
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QSslSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setLocalCertificate(certificate);
        socket->setPrivateKey(key);
        // A head may arrive in pieces over several readyRead signals. The shared buffer keeps the
        // unfinished rest between calls and is freed together with the connection that holds the
        // lambda.
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            // Requests are GETs without a body; several may share a connection.
            // Answered from the event loop: writing from inside readyRead
            // re-enters the TLS socket.
            for (qsizetype end; (end = buffer->indexOf("\r\n\r\n")) >= 0;) {
                // For "GET /a HTTP/1.1\r\n\r\nGET", `end` is 15: the head is the first 15 bytes,
                // 19 bytes are removed, and the second "GET" waits for the rest of its request.
                const QByteArray head = buffer->first(end);
                buffer->remove(0, end + 4);
                // The socket is the context object, so a queued answer is dropped if the socket is
                // destroyed first. Queued calls run in posting order, which keeps the answers in
                // the order of the requests on that connection.
                QMetaObject::invokeMethod(socket, [this, socket, head] { answer(socket, head); }, Qt::QueuedConnection);
            }
        });
        // Deletion is deferred because the socket is still emitting the signal. An error followed
        // by a disconnect asks for it twice, which Qt treats as one deletion.
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        // Handshake failures (the untrusted-certificate case) end the socket.
        connect(socket, &QSslSocket::errorOccurred, socket, [socket] { socket->abort(); socket->deleteLater(); });
        // Comes last: certificate, key and signal handlers must be in place before the handshake
        // begins. From then on readyRead delivers decrypted bytes.
        socket->startServerEncryption();
    }

private:
    // Turns the requested path into a position in the redirect chain, then answers with a
    // redirect, the version file or a 400.
    void answer(QSslSocket *socket, const QByteArray &head)
    {
        requestHeads << head;
        if (onRequest)
            onRequest();
        // The second word of the request line: "GET /hop/3 HTTP/1.1" gives "/hop/3". A malformed
        // line gives an empty path and ends as a 400.
        const QByteArray path = head.split(' ').value(1);
        if (!paths.contains(path))
            paths << path;
        // Position in the chain: 0 for the version path, 3 for "/hop/3", and -1 for a path this
        // server does not know.
        int hop = -1;
        if (path == "/software/quillmere.ver")
            hop = 0;
        else if (path.startsWith("/hop/"))
            hop = path.mid(5).toInt();

        QByteArray response;
        if (hop >= 0 && hop < redirects) {
            const QByteArray location = hop == 0 && !firstLocation.isEmpty()
                ? firstLocation
                : "/hop/" + QByteArray::number(hop + 1);
            // The explicit zero length tells the client where the answer ends. Without it, a
            // client on a connection that stays open would wait for more.
            response = "HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n";
        } else if (hop >= 0) {
            response = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\nContent-Type: " + contentType
                + "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n";
        } else {
            response = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\n";
        }
        response += "\r\n";
        // An unknown path has hop -1, which is below any redirect count of 0 or more, so neither a
        // 400 nor a redirect carries the body that its Content-Length denies.
        if (hop >= redirects)
            response += body;
        socket->write(response);
    }
};

// `pattern` with "*" for any text, the rest literal.
bool matches(const QString &text, const QString &pattern)
{
    // "error: *redirect*" splits into "error: ", "redirect" and an empty piece. Each is escaped by
    // itself, so dots and brackets in the expected texts stay literal, and the joins become ".*".
    QStringList pieces = pattern.split(u'*');
    for (QString &piece : pieces)
        piece = QRegularExpression::escape(piece);
    // Anchored at both ends, so text before or after the pattern fails the match. The dot does not
    // match a line feed here, so "*" stays within one line.
    return QRegularExpression(QRegularExpression::anchoredPattern(pieces.join(QStringLiteral(".*"))))
        .match(text)
        .hasMatch();
}

} // namespace

// Qt Test runs initTestCase() once before the others, and a skip or failure there keeps them all
// from running. The remaining tests can therefore rely on a valid certificate and key.
class TestAppVersionCheck : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void refusedConnection_data();
    void refusedConnection();
    void noDowngradeToHttp();
    void silentServer();
    void untrustedCertificate();
    void requestHeaders();
    void decodeBody_data();
    void decodeBody();

private:
    // A fresh server and a fresh client per test: no connection, TLS session
    // or redirect cache survives from one case to the next.
    std::unique_ptr<LocalHttpsServer> startServer();
    QSslConfiguration trustingTestAuthority() const;

    // Holds the generated PEM files and also serves as the program folder handed to
    // Shell::start(). It is removed along with the test object.
    QTemporaryDir dir_;
    QSslCertificate certificate_;
    QSslKey key_;
};

// Makes one self-signed certificate for the whole run. Being its own issuer, it can act both as
// the server's identity and as the authority that trustingTestAuthority() installs.
void TestAppVersionCheck::initTestCase()
{
    if (!QSslSocket::supportsSsl())
        QSKIP("Qt has no TLS backend here (the OpenSSL plugin of libqt6network6 is missing)");
    QVERIFY(dir_.isValid());
    QProcess openssl;
    openssl.setWorkingDirectory(dir_.path());
    // The subjectAltName must carry the IP address, since the client compares the certificate with
    // the host in the URL. "-nodes" leaves the key unencrypted, so it can be read below without a
    // passphrase.
    openssl.start(QStringLiteral("openssl"),
                  {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes",
                   "-keyout", "key.pem", "-out", "cert.pem", "-days", "2", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1"});
    // A machine without the openssl program skips the tests; a program that starts but then fails
    // is a test failure.
    if (!openssl.waitForStarted())
        QSKIP("openssl is needed to make the test certificate");
    QVERIFY(openssl.waitForFinished());
    QVERIFY2(openssl.exitCode() == 0, openssl.readAllStandardError().constData());

    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(dir_.filePath("cert.pem"));
    QCOMPARE(certificates.size(), 1);
    certificate_ = certificates.first();
    QFile keyFile(dir_.filePath("key.pem"));
    QVERIFY(keyFile.open(QIODevice::ReadOnly));
    // The algorithm must agree with the "ec" key requested above, otherwise the key comes out
    // null.
    key_ = QSslKey(&keyFile, QSsl::Ec);
    QVERIFY(!key_.isNull());
}

// Returns null when the server cannot listen, so callers check the pointer before using it.
std::unique_ptr<LocalHttpsServer> TestAppVersionCheck::startServer()
{
    auto server = std::make_unique<LocalHttpsServer>();
    server->certificate = certificate_;
    server->key = key_;
    // No port is given, so the system assigns a free one and cases do not collide over a fixed
    // number.
    if (!server->listen(QHostAddress::LocalHost))
        return {};
    return server;
}

// Replaces the list of authorities in a copy of the default configuration. The application-wide
// default stays as it was, which untrustedCertificate() depends on.
QSslConfiguration TestAppVersionCheck::trustingTestAuthority() const
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates({certificate_});
    return configuration;
}

void TestAppVersionCheck::answers_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<int>("redirects");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("expected");

    const QString newer = QStringLiteral("information: A new version is available at the project homepage.");
    const QString newest = QStringLiteral("information: You have already the newest version installed.");
    QTest::newRow("newer") << "en" << 0 << 200 << QByteArray("0.9.8") << newer;
    QTest::newRow("same") << "en" << 0 << 200 << QByteArray("0.9.7.1") << newest;
    QTest::newRow("CR LF makes the last part 0") << "en" << 0 << 200 << QByteArray("0.9.7.2\r\n") << newest;
    QTest::newRow("empty body") << "en" << 0 << 200 << QByteArray() << newest;
    QTest::newRow("404 is a failed check")
        << "en" << 0 << 404 << QByteArray("<html>Not Found</html>")
        << "error: Error transferring https://127.0.0.1:*/software/quillmere.ver - server replied: Not Found (HTTP "
           "status 404)";
    // The body 9.9 would announce a new version if it were read, so this row also shows that the
    // status decides before the body does.
    QTest::newRow("500 is a failed check") << "en" << 0 << 500 << QByteArray("9.9") << "error: *(HTTP status 500)";
    QTest::newRow("5 redirects are followed") << "en" << 5 << 200 << QByteArray("1.0") << newer;
    // A failed check in the window's language (the status text is Qt's).
    QTest::newRow("404 in German") << "de" << 0 << 404 << QByteArray("Not Found")
                                   << "error: Bei der Übertragung von https://127.0.0.1:*/software/quillmere.ver trat "
                                      "ein Fehler auf - Die Antwort des Servers ist: Not Found (HTTP-Status 404)";
    QTest::newRow("404 in French") << "fr" << 0 << 404 << QByteArray("Not Found")
                                   << "error: *Not Found (statut HTTP 404)";
    // One more than the limit: /hop/5 is still requested, but it answers with another redirect
    // instead of the version file.
    QTest::newRow("6 redirects are too many") << "en" << 6 << 200 << QByteArray("1.0") << "error: *redirect*";
}

// The menu command on a real main window: the request, the window paused
// while it runs, and the one message that follows.
void TestAppVersionCheck::answers()
{
    QFETCH(QString, lang);
    QFETCH(int, redirects);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, expected);

    // Server and window share this thread, so the server can answer only while the menu command
    // runs an event loop.
    const auto server = startServer();
    QVERIFY(server);
    server->redirects = redirects;
    server->status = status;
    server->reason = status == 200 ? "OK" : status == 404 ? "Not Found" : "Internal Server Error";
    server->body = body;
    // Set again in each case, because every new server has its own port.
    qputenv("QUILLMERE_UPDATE_HOST", server->origin().toUtf8());

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, dir_.path(), QStringLiteral("en")).run);
    // Pins the version that the data rows are compared with; when the program's version changes,
    // those rows have to be looked at again.
    QCOMPARE(main.VersionString, QStringLiteral("0.9.7.1"));
    // Must come before the command is triggered, or the handshake fails on the test certificate
    // and every row ends in an error.
    shell->MyNet().setSslConfiguration(trustingTestAuthority());
    QList<bool> enabledDuringRequest;
    server->onRequest = [&] { enabledDuringRequest << main.isEnabled(); };

    // The log is read straight after this call, so the command has to return only once its message
    // has been shown.
    main.mNewVersion->trigger();

    const QStringList log = dialogs.takeLog();
    QCOMPARE(log.size(), 1);
    QVERIFY2(matches(log.first(), expected), qPrintable(log.first()));
    // Without this check an empty list would pass the next one, and a request that never arrived
    // would look like a properly paused window.
    QVERIFY(!enabledDuringRequest.isEmpty());
    QVERIFY(!enabledDuringRequest.contains(true));
    QVERIFY(main.isEnabled());

    // The chain is followed up to the fifth redirect and no further.
    QList<QByteArray> expectedPaths{"/software/quillmere.ver"};
    // For 6 redirects the list still ends at /hop/5, since the client must give up before asking
    // for /hop/6.
    for (int hop = 1; hop <= qMin(redirects, VersionCheck::MaxRedirects); ++hop)
        expectedPaths << "/hop/" + QByteArray::number(hop);
    QCOMPARE(server->paths, expectedPaths);
}

void TestAppVersionCheck::refusedConnection_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QString>("word");
    // Qt's own text, in the window's language.
    QTest::newRow("en") << "en" << "refused";
    QTest::newRow("de") << "de" << "verweigert";
}

void TestAppVersionCheck::refusedConnection()
{
    QFETCH(QString, lang);
    QFETCH(QString, word);
    // Listening briefly finds a free port, and closing it leaves nobody there to accept. The port
    // has to be read before close(), after which serverPort() returns 0.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    qputenv("QUILLMERE_UPDATE_HOST", QByteArray("127.0.0.1:") + QByteArray::number(port));

    ScriptedDialogs dialogs;
    TMain main(&dialogs);
    auto *shell = new Shell(main);
    QVERIFY(shell->start({QStringLiteral("lang=") + lang}, dir_.path(), QStringLiteral("en")).run);
    shell->MyNet().setSslConfiguration(trustingTestAuthority());

    main.mNewVersion->trigger();
    const QStringList log = dialogs.takeLog();
    QCOMPARE(log.size(), 1);
    QVERIFY2(log.first().startsWith(QStringLiteral("error: ")), qPrintable(log.first()));
    // Only one word is compared, as the rest of the sentence comes from Qt and the case of that
    // word may differ.
    QVERIFY2(log.first().contains(word, Qt::CaseInsensitive), qPrintable(log.first()));
    QVERIFY(main.isEnabled());
}

void TestAppVersionCheck::noDowngradeToHttp()
{
    const auto server = startServer();
    QVERIFY(server);
    QTcpServer plain; // would answer in clear text; must never be asked
    QVERIFY(plain.listen(QHostAddress::LocalHost));
    // At least one redirect is needed for firstLocation to be used at all.
    server->redirects = 1;
    server->firstLocation = "http://127.0.0.1:" + QByteArray::number(plain.serverPort()) + "/software/quillmere.ver";
    server->body = "9.9";

    VersionCheck check;
    check.setSslConfiguration(trustingTestAuthority());
    const VersionCheck::Answer answer =
        check.get(QUrl(QStringLiteral("https://%1/software/quillmere.ver").arg(server->origin())));
    QVERIFY(!answer.ok);
    QVERIFY2(answer.error.contains(QStringLiteral("insecure"), Qt::CaseInsensitive), qPrintable(answer.error));
    // A plain QTcpServer queues the connections it accepts, so an empty queue shows that the
    // client did not even connect to the clear-text address.
    QVERIFY(!plain.hasPendingConnections());
}

void TestAppVersionCheck::silentServer()
{
    // Takes the connection and never says a word, not even TLS.
    QTcpServer silent;
    QVERIFY(silent.listen(QHostAddress::LocalHost));

    VersionCheck check;
    check.setSslConfiguration(trustingTestAuthority());
    // In milliseconds; the message below reports the same 300 as 0.3 seconds.
    check.setTimeout(300);
    const VersionCheck::Answer answer =
        check.get(QUrl(QStringLiteral("https://127.0.0.1:%1/software/quillmere.ver").arg(silent.serverPort())));
    QVERIFY(!answer.ok);
    QVERIFY2(answer.error.contains(QStringLiteral("no answer within 0.3 seconds")), qPrintable(answer.error));
    // Proves that the connection was made, so the error above came from waiting for an answer and
    // not from failing to connect.
    QVERIFY(silent.hasPendingConnections());
}

void TestAppVersionCheck::untrustedCertificate()
{
    const auto server = startServer();
    QVERIFY(server);
    server->body = "9.9";

    // No configuration is set on this client, and the certificate's issuer is unknown to it.
    VersionCheck check; // the system's authorities only
    const VersionCheck::Answer answer =
        check.get(QUrl(QStringLiteral("https://%1/software/quillmere.ver").arg(server->origin())));
    QVERIFY(!answer.ok);
    // Nothing from the server may reach the caller as an answer when the handshake is refused.
    QVERIFY(answer.text.isEmpty());
    QVERIFY2(answer.error.contains(QStringLiteral("SSL"), Qt::CaseInsensitive), qPrintable(answer.error));
}

void TestAppVersionCheck::requestHeaders()
{
    const auto server = startServer();
    QVERIFY(server);
    server->body = "1.0";
    qputenv("QUILLMERE_UPDATE_HOST", server->origin().toUtf8());

    QCOMPARE(VersionCheck::versionFileUrl().toString(),
             QStringLiteral("https://%1/software/quillmere.ver").arg(server->origin()));
    VersionCheck check;
    check.setSslConfiguration(trustingTestAuthority());
    QVERIFY(check.get(VersionCheck::versionFileUrl()).ok);

    QCOMPARE(server->paths, QList<QByteArray>{"/software/quillmere.ver"});
    // The first head is enough: a repeated request would only add further heads behind it.
    const QByteArray head = server->requestHeads.first();
    // Splitting at the line feed leaves a carriage return on the request line, which the
    // comparison below includes. For the header fields it is trimmed away.
    QList<QByteArray> lines = head.split('\n');
    QCOMPARE(lines.takeFirst(), QByteArray("GET /software/quillmere.ver HTTP/1.1\r"));
    // Only the User-Agent means something; what Qt would fill in from the
    // user's locale and its decoders carries fixed values.
    QMap<QByteArray, QByteArray> fields;
    for (const QByteArray &line : lines) {
        const qsizetype colon = line.indexOf(':');
        QVERIFY2(colon > 0, line.constData());
        // Header names are case-insensitive, so they are lowered before the check for duplicates;
        // the map alone would silently keep just the last one.
        QVERIFY2(!fields.contains(line.first(colon).toLower()), line.constData());
        fields.insert(line.first(colon).toLower(), line.sliced(colon + 1).trimmed());
    }
    const QMap<QByteArray, QByteArray> expected{
        {"host", server->origin().toLatin1()},
        {"user-agent", "Embarcadero URI Client/1.0"},
        {"accept-language", "*"},
        {"accept-encoding", "identity"},
        {"connection", "Keep-Alive"},
    };
    // Comparing whole maps also catches a header that is not expected, not just a missing or
    // changed one.
    QCOMPARE(fields, expected);
}

void TestAppVersionCheck::decodeBody_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QString>("expected");

    // A lone E9 byte is é in Latin-1 but not valid UTF-8, so the rows using it fail if the charset
    // is ignored.
    const QByteArray latin = "0.9\xE9";
    QTest::newRow("no content type") << QByteArray("0.9\xC3\xA9") << QByteArray() << QStringLiteral("0.9é");
    QTest::newRow("no charset") << QByteArray("0.9\xC3\xA9") << QByteArray("text/plain") << QStringLiteral("0.9é");
    QTest::newRow("UTF-8 any case") << QByteArray("0.9\xC3\xA9") << QByteArray("text/plain; charset=UTF-8")
                                    << QStringLiteral("0.9é");
    QTest::newRow("Latin-1") << latin << QByteArray("text/plain; charset=ISO-8859-1") << QStringLiteral("0.9é");
    // Covers blanks around the semicolon and the equals sign, a capitalised parameter name and a
    // quoted value.
    QTest::newRow("quoted, spaced") << latin << QByteArray("text/plain ;  Charset = \"iso-8859-1\"")
                                    << QStringLiteral("0.9é");
    // Byte 80 is the euro sign in windows-1252 but a control character in Latin-1, so this row
    // tells the two apart.
    QTest::newRow("windows-1252") << QByteArray("1\x80") << QByteArray("text/plain; charset=windows-1252")
                                  << QStringLiteral("1€");
    // The length is given because the text contains zero bytes. The literal is split before the 2,
    // since "\02" would be read as a single octal escape.
    QTest::newRow("UTF-16LE") << QByteArray("1\0.\0" "2\0", 6) << QByteArray("text/plain; charset=utf-16le")
                              << QStringLiteral("1.2");
    QTest::newRow("unknown charset reads as UTF-8") << QByteArray("0.9.8") << QByteArray("text/plain; charset=x-none")
                                                    << QStringLiteral("0.9.8");
    // Decoding does not trim, which is why the line end in the "CR LF" row of answers_data() still
    // reaches the version comparison.
    QTest::newRow("blanks and line ends stay") << QByteArray(" 1.0\r\n") << QByteArray("text/plain")
                                               << QStringLiteral(" 1.0\r\n");
}

void TestAppVersionCheck::decodeBody()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(QString, expected);
    // The qualified name is needed: inside the class, the test slot of the same name hides the
    // free function.
    QCOMPARE(quillmere::decodeBody(body, contentType), expected);
}

// Creates the application object before the tests run; the main windows built in them could not
// exist without it.
QTEST_MAIN(TestAppVersionCheck)
#include "tst_app_versioncheck.moc"
