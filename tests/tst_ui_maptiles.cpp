// OpenStreetMap tiles on the map, from a local HTTPS server that the test
// starts with a certificate it makes itself (openssl). The tile loader
// trusts that certificate as an extra authority, so TLS verification stays
// on as in the product. Shown: tiles drawn over the base map, the disk
// cache answering the second time, a failing tile leaving the base map and
// one note, the attribution whenever tiles show, the choice remembered.
#include "ui/map/BaseMap.h"
#include "ui/map/MapIntegration.h"
#include "core/QuillmereConfig.h"
#include "ui/map/MapWindow.h"
#include "ui/map/TileLoader.h"
#include "tests/support/WindowTestSupport.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTest>

using namespace quillmere;
using namespace testsupport;

namespace {

const QColor kTileColour(0xC0, 0x20, 0xC0);

// A tile server: every tile is a plain 256 x 256 PNG in kTileColour, except
// the tiles of column `failingX`, which answer 404.
class TileServer : public QObject {
public:
    QSslServer server;
    QStringList requests;
    int failingX = -1;

    bool start(const QString &certFile, const QString &keyFile)
    {
        QFile c(certFile), k(keyFile);
        if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
            return false;
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(QSslCertificate(c.readAll()));
        ssl.setPrivateKey(QSslKey(k.readAll(), QSsl::Rsa));
        server.setSslConfiguration(ssl);
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *s = server.nextPendingConnection())
                serve(static_cast<QSslSocket *>(s));
        });
        return server.listen(QHostAddress::LocalHost);
    }
    QString urlTemplate() const { return u"https://localhost:%1/{z}/{x}/{y}.png"_qs.arg(server.serverPort()); }

private:
    void serve(QSslSocket *socket)
    {
        auto *request = new QByteArray;
        connect(socket, &QObject::destroyed, [request] { delete request; });
        connect(socket, &QIODevice::readyRead, this, [this, socket, request] {
            request->append(socket->readAll());
            if (!request->contains("\r\n\r\n"))
                return;
            const QByteArray path = request->split(' ').value(1);
            requests << QString::fromLatin1(path);
            const QList<QByteArray> parts = path.split('/'); // "", z, x, "y.png"
            QByteArray response;
            if (parts.value(2).toInt() == failingX) {
                response = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
            } else {
                QImage tile(256, 256, QImage::Format_RGB32);
                tile.fill(kTileColour);
                QByteArray png;
                QBuffer buffer(&png);
                buffer.open(QIODevice::WriteOnly);
                tile.save(&buffer, "PNG");
                response = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nCache-Control: max-age=86400\r\n"
                           "Content-Length: " + QByteArray::number(png.size()) + "\r\nConnection: close\r\n\r\n" + png;
            }
            socket->write(response);
            socket->disconnectFromHost();
        });
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
    }
};

int pixelsOf(const QImage &image, const QColor &colour)
{
    int n = 0;
    const QImage img = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xffffff) == (colour.rgb() & 0xffffff);
    return n;
}

// Pixels of text: nearly black.
int darkPixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 90;
    return n;
}

} // namespace

class TestUiMapTiles : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    TileServer server_;
    QList<QSslCertificate> cert_;

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // Settings of this test's own: tests run side by side.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(u"settings"_qs));
        QSettings(QSettings::NativeFormat, QSettings::UserScope, u"Quillmere"_qs, u"Quillmere"_qs).clear();
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/tiles"_qs).removeRecursively();
        const QString cert = dir_.filePath(u"cert.pem"_qs), key = dir_.filePath(u"key.pem"_qs);
        QProcess openssl;
        openssl.start(u"openssl"_qs, {u"req"_qs, u"-x509"_qs, u"-newkey"_qs, u"rsa:2048"_qs, u"-nodes"_qs, u"-days"_qs,
                                       u"2"_qs, u"-subj"_qs, u"/CN=localhost"_qs, u"-addext"_qs,
                                       u"subjectAltName=DNS:localhost"_qs, u"-keyout"_qs, key, u"-out"_qs, cert});
        QVERIFY(openssl.waitForFinished(60000));
        QVERIFY2(openssl.exitCode() == 0, openssl.readAllStandardError());
        QVERIFY(server_.start(cert, key));
        QFile c(cert);
        QVERIFY(c.open(QIODevice::ReadOnly));
        cert_ = QSslCertificate::fromData(c.readAll());
        QCOMPARE(cert_.size(), 1);
    }

    void init() { server_.failingX = -1; }

    void offUntilSwitchedOn()
    {
        Window w;
        MapWindow *map = installMap(w.main)->showMap();
        QVERIFY(!map->tilesAction()->isChecked());
        QVERIFY(!map->view()->tileLoader());
        QVERIFY(map->view()->attributionRect().isEmpty());
        QVERIFY(TileLoader::userAgent().startsWith("Quillmere/" QUILLMERE_VERSION));
        QCOMPARE(map->tiles()->urlOf({3, 4, 5}).toString(), u"https://tile.openstreetmap.org/3/4/5.png"_qs);
    }

    // Switched on, the tiles are asked for; until one shows, the map is the
    // base map alone and names no tile source. (Zoom 2: tiles no other
    // test has put in the disk cache.)
    void attributionOnlyWhileTilesShow()
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, u"Quillmere"_qs, u"Quillmere"_qs);
        settings.setValue(u"map/tileUrl"_qs, server_.urlTemplate());
        settings.sync();
        Window w;
        MapWindow *map = installMap(w.main)->showMap();
        map->resize(700, 500);
        map->view()->setView(0.5, 0.5, 2);
        map->tiles()->addCaCertificates(cert_);
        QSignalSpy arrived(map->tiles(), &TileLoader::tileArrived);
        map->showTiles(true);
        QImage image = map->view()->grab().toImage(); // asks for the visible tiles
        QCOMPARE(pixelsOf(image, kTileColour), 0);
        QVERIFY(map->view()->attributionRect().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(arrived.size() >= 1, 20000);
        image = map->view()->grab().toImage();
        QVERIFY(pixelsOf(image, kTileColour) > 0);
        const QRect credit = map->view()->attributionRect();
        QVERIFY(!credit.isEmpty());
        QVERIFY(darkPixels(image.copy(credit)) > 20);
        map->showTiles(false);
        settings.remove(u"map/osmTiles"_qs);
        // Nothing of this test reaches the server during the next one.
        map->tiles()->want({});
        QTRY_COMPARE_WITH_TIMEOUT(map->tiles()->requestsInFlight(), 0, 20000);
    }

    // Tiles come, are drawn with the attribution, and come from the disk
    // cache the second time; one column fails and the base map stays there.
    void tilesFromTheServer()
    {
        QSettings settings(QSettings::NativeFormat, QSettings::UserScope, u"Quillmere"_qs, u"Quillmere"_qs);
        settings.setValue(u"map/tileUrl"_qs, server_.urlTemplate());
        settings.sync();
        server_.failingX = 0;
        server_.requests.clear();
        {
            Window w;
            MapWindow *map = installMap(w.main)->showMap();
            map->resize(700, 500);
            map->view()->setView(0.5, 0.5, 1); // zoom 1: the world in 2 x 2 tiles
            map->tiles()->addCaCertificates(cert_);
            QSignalSpy arrived(map->tiles(), &TileLoader::tileArrived);
            map->showTiles(true);
            map->view()->grab(); // asks for the visible tiles
            QTRY_COMPARE_WITH_TIMEOUT(arrived.size() + map->tiles()->failures(), 4, 20000);
            QCOMPARE(arrived.size(), 2);
            const QImage image = map->view()->grab().toImage();
            // The column that came is drawn; the failed one shows the base
            // map (the western tiles hold the Americas' land and the sea).
            const int middle = image.width() / 2;
            QVERIFY(pixelsOf(image.copy(middle + 5, 0, middle - 5, image.height()), kTileColour) > 10000);
            QCOMPARE(pixelsOf(image.copy(0, 0, middle - 5, image.height()), kTileColour), 0);
            QVERIFY(pixelsOf(image.copy(0, 0, middle - 5, image.height()), QColor::fromRgb(BaseMap::kLand)) > 1000);
            QVERIFY(!map->statusBar()->currentMessage().isEmpty());
            // The attribution, in dark text on its box.
            const QRect credit = map->view()->attributionRect();
            QVERIFY(!credit.isEmpty());
            QVERIFY(darkPixels(image.copy(credit)) > 20);
            QCOMPARE(server_.requests.size(), 4);
            QVERIFY(server_.requests.contains(u"/1/0/1.png"_qs));
        }
        // A new window: the disk cache answers for the tiles that came.
        server_.failingX = -1;
        {
            Window w;
            MapWindow *map = installMap(w.main)->showMap();
            QVERIFY(map->tilesAction()->isChecked()); // remembered
            map->resize(700, 500);
            map->view()->setView(0.5, 0.5, 1);
            map->tiles()->addCaCertificates(cert_);
            QSignalSpy arrived(map->tiles(), &TileLoader::tileArrived);
            map->view()->grab();
            QTRY_COMPARE_WITH_TIMEOUT(arrived.size(), 4, 20000);
            // Only the two that failed went to the server again.
            QCOMPARE(server_.requests.size(), 6);
            QVERIFY(map->statusBar()->currentMessage().isEmpty());
            map->showTiles(false);
            QVERIFY(map->view()->attributionRect().isEmpty());
            QCOMPARE(pixelsOf(map->view()->grab().toImage(), kTileColour), 0);
        }
        QVERIFY(!settings.value(u"map/osmTiles"_qs).toBool());
    }

    // Without the test's authority the certificate is refused: no tile.
    void verificationStaysOn()
    {
        TileLoader loader(dir_.filePath(u"cache2"_qs));
        loader.setUrlTemplate(server_.urlTemplate());
        QSignalSpy failed(&loader, &TileLoader::tileFailed);
        const int before = int(server_.requests.size());
        loader.want({{0, 0, 0}});
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 20000);
        QVERIFY(loader.tile({0, 0, 0}).isNull());
        QCOMPARE(int(server_.requests.size()), before); // no request got through
    }

    // At most two requests at a time, and only what is still wanted.
    void twoAtATime()
    {
        TileLoader loader(dir_.filePath(u"cache3"_qs));
        loader.setUrlTemplate(server_.urlTemplate());
        loader.addCaCertificates(cert_);
        QList<TileLoader::Tile> many;
        for (int x = 0; x < 8; ++x)
            many.append({3, x, 2});
        loader.want(many);
        QCOMPARE(loader.requestsInFlight(), 2);
        loader.want({{3, 7, 7}}); // the view moved on: the queue is dropped
        QSignalSpy arrived(&loader, &TileLoader::tileArrived);
        QTRY_COMPARE_WITH_TIMEOUT(loader.requestsInFlight(), 0, 20000);
        QCOMPARE(arrived.size(), 3); // the two running and the one wanted now
        QVERIFY(!loader.tile({3, 7, 7}).isNull());
        QVERIFY(loader.tile({3, 5, 2}).isNull());
    }
};

QTEST_MAIN(TestUiMapTiles)
#include "tst_ui_maptiles.moc"
