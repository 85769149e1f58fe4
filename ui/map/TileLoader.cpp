/*
 * Fetches map tiles over HTTP and keeps them decoded in memory, with a disk cache behind that.
 * want() rebuilds the queue, startNext() moves tiles from it into inFlight_ while there is room,
 * and finished() files the result in images_ or failed_ and calls startNext() again, so the queue
 * drains by itself. A tile found in one of those three containers is not queued again by want().
 */
#include "ui/map/TileLoader.h"

#include "core/QuillmereConfig.h"

#include <QDir>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStandardPaths>

#include <algorithm>

namespace quillmere {

TileLoader::TileLoader(const QString &cacheFolder, QObject *parent) : QObject(parent)
{
    disk_ = new QNetworkDiskCache(this);
    const QString folder = !cacheFolder.isEmpty()
                               ? cacheFolder
                               : QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/tiles"_qs;
    disk_->setCacheDirectory(folder);
    disk_->setMaximumCacheSize(kDiskCacheBytes);
    net_.setCache(disk_);
    net_.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

TileLoader::~TileLoader()
{
    // Replies still running go with the manager; no signal reaches us.
    for (QNetworkReply *reply : inFlight_.keys()) {
        // Disconnecting comes first: abort() emits finished(), and the handler would otherwise
        // change inFlight_ and start new requests during destruction.
        reply->disconnect(this);
        reply->abort();
    }
}

QByteArray TileLoader::userAgent()
{
    return QByteArrayLiteral("Quillmere/" QUILLMERE_VERSION " (+https://" QUILLMERE_WEB_HOST ")");
}

QUrl TileLoader::urlOf(const Tile &tile) const
{
    QString url = urlTemplate_;
    url.replace(u"{z}"_qs, QString::number(tile.z));
    url.replace(u"{x}"_qs, QString::number(tile.x));
    url.replace(u"{y}"_qs, QString::number(tile.y));
    return QUrl(url);
}

QImage TileLoader::tile(const Tile &tile) const
{
    // The lookup also marks the tile as recently used, so tiles still being painted are evicted
    // last. The returned copy shares its pixels and outlives an eviction.
    const QImage *image = images_.object(tile);
    return image ? *image : QImage();
}

void TileLoader::want(const QList<Tile> &tiles)
{
    // No prefetching: what is no longer shown leaves the queue.
    queue_.clear();
    // inFlight_ is keyed by reply, so its tiles are gathered here for lookup by tile. Running
    // requests go on even if their tile is no longer wanted.
    QSet<Tile> running;
    for (const Tile &t : std::as_const(inFlight_))
        running.insert(t);
    for (const Tile &t : tiles)
        if (!images_.contains(t) && !failed_.contains(t) && !running.contains(t))
            queue_.push_back(t);
    startNext();
}

void TileLoader::resetFailures()
{
    // This fetches nothing by itself; the next want() can queue these tiles again.
    failed_.clear();
    toldFailure_ = false;
}

void TileLoader::startNext()
{
    while (inFlight_.size() < kMaxParallel && !queue_.empty()) {
        const Tile t = queue_.front();
        queue_.pop_front();
        QNetworkRequest request(urlOf(t));
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        // PreferCache accepts a disk copy even when it is stale.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
        request.setMaximumRedirectsAllowed(5);
        // In milliseconds: a stalled transfer is aborted, ends in finished() and so frees its
        // slot.
        request.setTransferTimeout(20000);
        if (!extraCas_.isEmpty()) {
            QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
            ssl.addCaCertificates(extraCas_);
            request.setSslConfiguration(ssl);
        }
        QNetworkReply *reply = net_.get(request);
        inFlight_.insert(reply, t);
        connect(reply, &QNetworkReply::finished, this, [this, reply, t] { finished(reply, t); });
    }
}

void TileLoader::finished(QNetworkReply *reply, const Tile &t)
{
    inFlight_.remove(reply);
    // The reply is still emitting its signal and is read below, so it may only be deleted later.
    reply->deleteLater();
    QImage image;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() == QNetworkReply::NoError && status == 200)
        image.loadFromData(reply->readAll());
    // Network errors, statuses other than 200 and undecodable bodies all arrive here as a null
    // image.
    if (image.isNull()) {
        failed_.insert(t);
        if (!toldFailure_) {
            toldFailure_ = true;
            emit tileFailed(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                     : tr("HTTP status %1").arg(status));
        }
    } else {
        // The cache owns the image. Each costs 1 by default, so images_ holds up to 512 tiles.
        images_.insert(t, new QImage(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)));
        emit tileArrived();
    }
    startNext();
}

} // namespace quillmere
