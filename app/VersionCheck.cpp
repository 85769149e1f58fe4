#include "app/VersionCheck.h"

#include "core/AnsiCodec.h"
#include "core/QuillmereConfig.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <utility>

namespace quillmere {

namespace {

QByteArray charsetOf(const QByteArray &contentType)
{
    const QList<QByteArray> parameters = contentType.split(';');
    for (qsizetype i = 1; i < parameters.size(); ++i) {
        const QByteArray parameter = parameters[i].trimmed();
        const qsizetype eq = parameter.indexOf('=');
        if (eq < 0 || parameter.first(eq).trimmed().toLower() != "charset")
            continue;
        QByteArray value = parameter.sliced(eq + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.sliced(1, value.size() - 2);
        return value.toLower();
    }
    return {};
}

} // namespace

QString decodeBody(const QByteArray &body, const QByteArray &contentType)
{
    const QByteArray charset = charsetOf(contentType);
    if (charset == "windows-1252" || charset == "cp1252" || charset == "x-cp1252")
        return ansi::toUnicode(body);
    if (!charset.isEmpty() && charset != "utf-8") {
        QStringDecoder decoder(charset.constData());
        if (decoder.isValid())
            return decoder.decode(body);
    }
    return QString::fromUtf8(body);
}

VersionCheck::VersionCheck(QObject *parent)
    : QObject(parent)
{
    manager_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

QString VersionCheck::host()
{
    const QString fromEnvironment = qEnvironmentVariable("QUILLMERE_UPDATE_HOST");
    return fromEnvironment.isEmpty() ? QStringLiteral(QUILLMERE_WEB_HOST) : fromEnvironment;
}

QUrl VersionCheck::versionFileUrl()
{
    return QUrl(QStringLiteral("https://%1/software/quillmere.ver").arg(host()));
}

VersionCheck::Answer VersionCheck::get(const QUrl &url)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArray(UserAgent));
    // Qt's HTTP code fills in what is left empty: the user's languages and
    // the compressions it can undo. Values that say nothing about the user
    // or the program; a version number needs no compression.
    request.setRawHeader("Accept-Language", "*");
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(timeoutMs_);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setSslConfiguration(ssl_);

    busy_ = true;
    QNetworkReply *reply = manager_.get(request);
    // Qt's transfer time-out does not cover every stage of a connection
    // (a peer that accepts and then stays silent during the TLS handshake can
    // outlast it), so a timer of our own bounds the whole request as well.
    bool timedOut = false;
    if (!reply->isFinished()) {
        QEventLoop loop;
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, reply, [&timedOut, reply] {
            timedOut = true;
            reply->abort();
        });
        connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadline.start(timeoutMs_);
        loop.exec();
    }
    busy_ = false;

    Answer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && answer.status < 400) {
        answer.ok = true;
        answer.text = decodeBody(reply->readAll(), reply->rawHeader("Content-Type"));
    } else if (answer.status >= 400) {
        // Qt's text for an error status, as Qt words it. Qt marks it for
        // translation but passes it on untranslated; its translations have it.
        const QString qtText =
            QCoreApplication::translate("QNetworkReply", "Error transferring %1 - server replied: %2")
                .arg(reply->url().toString(),
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        answer.error = tr("%1 (HTTP status %2)").arg(qtText).arg(answer.status);
    } else if (timedOut || reply->error() == QNetworkReply::OperationCanceledError) {
        // Only a time-out cancels a request; Qt reports its own one so too.
        answer.error = tr("Error transferring %1 - no answer within %2 seconds")
                           .arg(url.toDisplayString())
                           .arg(timeoutMs_ / 1000.0);
    } else {
        answer.error = reply->errorString();
    }
    reply->deleteLater();
    return answer;
}

} // namespace quillmere
