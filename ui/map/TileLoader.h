#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QSet>
#include <QSslCertificate>
#include <QString>

#include <deque>

class QNetworkDiskCache;
class QNetworkReply;

namespace quillmere {

// OpenStreetMap tiles for the map, when the user switched them on. Follows
// the tile usage policy: a User-Agent that names the program and its
// version, at most two requests at a time, only the tiles the view shows
// now (a tile that scrolled away before its turn is not fetched), a disk
// cache (QNetworkDiskCache, bounded) that is asked first. A tile that
// fails is not asked for again until the tiles are switched on anew; the
// view keeps the offline base map there.
class TileLoader : public QObject {
    Q_OBJECT

public:
    static constexpr const char *kDefaultUrl = "https://tile.openstreetmap.org/{z}/{x}/{y}.png";
    static constexpr int kMaxParallel = 2;
    static constexpr qint64 kDiskCacheBytes = 200LL * 1024 * 1024;

    struct Tile {
        int z = 0, x = 0, y = 0;
        friend bool operator==(const Tile &, const Tile &) = default;
        friend size_t qHash(const Tile &t, size_t seed = 0) { return qHashMulti(seed, t.z, t.x, t.y); }
    };

    // `cacheFolder` empty: the platform's cache folder ("tiles" in it).
    explicit TileLoader(const QString &cacheFolder = QString(), QObject *parent = nullptr);
    ~TileLoader() override;

    // {z}, {x} and {y} are replaced.
    void setUrlTemplate(const QString &urlTemplate) { urlTemplate_ = urlTemplate; }
    QString urlTemplate() const { return urlTemplate_; }
    QUrl urlOf(const Tile &tile) const;
    // Certificate authorities trusted beside the system's (a test server's
    // own certificate); verification itself stays on.
    void addCaCertificates(const QList<QSslCertificate> &certificates) { extraCas_ += certificates; }

    // The tile's image if it is here; otherwise a null image, and the tile
    // is fetched if it is among the tiles wanted (see want()).
    QImage tile(const Tile &tile) const;
    // The tiles the view shows now, most important first: queued ones no
    // longer wanted are dropped, new ones queued.
    void want(const QList<Tile> &tiles);
    // Forgets failures (the tiles were switched on anew).
    void resetFailures();

    int requestsInFlight() const { return int(inFlight_.size()); }
    int failures() const { return int(failed_.size()); }
    static QByteArray userAgent();

signals:
    // A tile arrived: repaint.
    void tileArrived();
    // A tile could not be loaded (the first failure after a reset only).
    void tileFailed(const QString &message);

private:
    void startNext();
    void finished(QNetworkReply *reply, const Tile &tile);

    QNetworkAccessManager net_;
    QNetworkDiskCache *disk_;
    QString urlTemplate_ = QString::fromLatin1(kDefaultUrl);
    QList<QSslCertificate> extraCas_;
    QCache<Tile, QImage> images_{512};
    std::deque<Tile> queue_;
    QHash<QNetworkReply *, Tile> inFlight_;
    QSet<Tile> failed_;
    bool toldFailure_ = false;
};

} // namespace quillmere
