// The program's icon, drawn from its picture without the SVG icon-engine plugin.

#include "platform/appicon.h"

#include <QFile>
#include <QImage>
#include <QTest>

class TestAppIcon : public QObject
{
    Q_OBJECT

private slots:
    void drawnInTheSizesGiven();
};

void TestAppIcon::drawnInTheSizesGiven()
{
    const QIcon icon = platform::applicationIcon();
    const QList<QSize> sizes{{16, 16}, {32, 32}, {64, 64}, {128, 128}};
    QCOMPARE(icon.availableSizes(), sizes);
    for (const QSize &size : sizes) {
        const QImage image = icon.pixmap(size).toImage();
        QCOMPARE(image.size(), size);
        // The note sheet covers the middle; a picture that failed to load leaves it clear.
        QCOMPARE(image.pixelColor(size.width() / 2, size.height() / 2).alpha(), 255);
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    QVERIFY2(!maps.readAll().contains("libqsvgicon"), "the icon-engine plugin was loaded");
}

QTEST_MAIN(TestAppIcon)
#include "tst_appicon.moc"
