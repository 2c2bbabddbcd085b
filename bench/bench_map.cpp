// SPDX-License-Identifier: GPL-3.0-or-later
// Figures of the map window's drawing at 1280 x 1024 with every place of the
// shipped store: a frame at the whole-world view, a frame over Europe, and
// frames while panning at a close zoom over London; and the resident memory the
// map adds (outlines, places, a frame). Run from the build folder:
// bench/bench_map (offscreen unless QT_QPA_PLATFORM says otherwise).

#include "BenchTimer.h"
#include "map/fommap.h"
#include "map/GreatCircle.h"
#include "map/MapPainter.h"
#include "store/LocationCache.h"
#include "store/LocationStore.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

QString programFolder()
{
    return QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath() +
           QLatin1Char('/');
}

// Resident memory in kilobytes, from the kernel's own account.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLong();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    LocationStore store;
    LocationCache cache;
    QString error;
    NoProgress progress;
    if (!store.open(programFolder() + QStringLiteral("Locations.mdb"), &error) ||
        !cache.loaddata(store, progress, &error)) {
        std::printf("cannot read the store: %s\n", qPrintable(error));
        return 1;
    }
    const auto counts = store.runwayCountsByLocation().value_or(std::unordered_map<int, int>());

    const long before = residentKilobytes();
    WorldOutlines outlines;
    if (!outlines.load(programFolder() + QStringLiteral("world.dat"), &error)) {
        std::printf("%s\n", qPrintable(error));
        return 1;
    }
    MapPlaces places;
    places.setPlaces(mapPlacesFrom(cache, counts));
    FlightTrack track;
    const GeoPoint london{51.4775, -0.4614};
    const GeoPoint losAngeles{33.9425, -118.408};
    for (int i = 0; i <= 400; ++i)
        track.add(greatcircle::along(london, losAngeles, 0.3 * i / 400));
    MapScene scene;
    scene.outlines = &outlines;
    scene.places = &places;
    scene.track = &track;
    scene.setRoute(MapRouteEnd{london, 0}, MapRouteEnd{losAngeles, 0});
    scene.heading = QStringLiteral("307 Deg");
    scene.distance = QStringLiteral("4742.1 NM");
    scene.connected = true;
    scene.aircraft = AircraftFix{greatcircle::along(london, losAngeles, 0.3), 290};
    for (int i = 0; i < 25; ++i)
        scene.searchResults.push_back(i * 500);

    QImage frame(1280, 1024, QImage::Format_ARGB32_Premultiplied);
    MapPainter painter;
    MapView view(QSizeF(frame.size()));
    const auto draw = [&] {
        QPainter onFrame(&frame);
        painter.paint(onFrame, view, scene);
    };

    view.setScale(1280);
    view.setCentre({0.5, 0.5});
    draw();
    std::printf("places drawn at the whole-world view: %zu of %zu\n",
                places.toDraw(view.scale(), scene.pinned()).size(), places.places().size());
    bench::measureProcessor("frame, whole world", 40, draw);

    view.setScale(256.0 * 32);
    view.setCentre(mapprojection::toWorld({50, 10}));
    bench::measureProcessor("frame, Europe", 40, draw);

    view.setScale(256.0 * 2048);
    view.setCentre(mapprojection::toWorld(london));
    int step = 0;
    bench::measureProcessor("frame while panning, London close in", 200, [&] {
        view.panBy(QPointF((step++ / 50) % 2 ? 7 : -7, 3));
        draw();
    });
    view.setScale(256.0 * 256);
    bench::measureProcessor("frame while panning, England", 100, [&] {
        view.panBy(QPointF((step++ / 25) % 2 ? 9 : -9, 4));
        draw();
    });

    const long after = residentKilobytes();
    std::printf("resident memory added by the map: %.1f MB\n", (after - before) / 1024.0);

    // Pictures of the views measured, and of the Bering Strait where the
    // outlines cross the antimeridian, to look at: NAVORIA_BENCH_PICTURES=folder.
    const QString pictures = qEnvironmentVariable("NAVORIA_BENCH_PICTURES");
    if (!pictures.isEmpty()) {
        const auto save = [&](const char *name, double scale, const GeoPoint &centre) {
            view.setScale(scale);
            view.setCentre(mapprojection::toWorld(centre));
            draw();
            frame.save(QDir(pictures).filePath(QString::fromLatin1(name)));
        };
        save("world.png", 1280, {0, 0});
        save("europe.png", 256.0 * 32, {50, 10});
        save("london.png", 256.0 * 2048, london);
        save("bering.png", 256.0 * 24, {63, -178});
    }
    return 0;
}
