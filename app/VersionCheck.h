#pragma once

#include <QNetworkAccessManager>
#include <QObject>
#include <QSslConfiguration>
#include <QUrl>

namespace quillmere {

// The main window's HTTP client for the version check (MyNet): one HTTPS GET
// at a time, waited for on a local event loop of the user-interface thread.
// TLS certificates are verified, at most five redirects are followed and a
// redirect from https to http is refused. The request says nothing about
// the user: besides the User-Agent, its headers carry fixed values
// ("Accept-Language: *", "Accept-Encoding: identity") where Qt would put the
// user's languages and its decoders.
class VersionCheck : public QObject {
    Q_OBJECT
public:
    static constexpr int TimeoutMs = 60000;
    static constexpr int MaxRedirects = 5;
    static constexpr const char *UserAgent = "Embarcadero URI Client/1.0";

    struct Answer {
        bool ok = false;   // a body arrived with a status below 400
        int status = 0;    // HTTP status, 0 when no answer came
        QString text;      // the body, decoded, unchanged otherwise
        QString error;     // what went wrong, ready to show
    };

    explicit VersionCheck(QObject *parent = nullptr);

    // The product web site, "host" or "host:port": the environment variable
    // QUILLMERE_UPDATE_HOST when set, else the built-in default.
    static QString host();
    // "https://" + host() + "/software/quillmere.ver".
    static QUrl versionFileUrl();

    // The TLS settings of every request; tests trust their own authority.
    void setSslConfiguration(const QSslConfiguration &configuration) { ssl_ = configuration; }
    // How long a request may go without any data moving; tests shorten it.
    void setTimeout(int milliseconds) { timeoutMs_ = milliseconds; }

    // Sends the GET and returns when the answer is complete or the request
    // failed. Events keep flowing meanwhile, so the caller must keep the
    // user's input away (the shell disables the main window).
    Answer get(const QUrl &url);

    bool busy() const { return busy_; }

private:
    QNetworkAccessManager manager_;
    QSslConfiguration ssl_ = QSslConfiguration::defaultConfiguration();
    int timeoutMs_ = TimeoutMs;
    bool busy_ = false;
};

// The body as text by the "charset" parameter of a Content-Type value:
// UTF-8 when none is named; windows-1252 through the program's own table;
// UTF-8 as well for a character set Qt does not know, since a version
// number is plain ASCII in every one of them.
QString decodeBody(const QByteArray &body, const QByteArray &contentType);

} // namespace quillmere
