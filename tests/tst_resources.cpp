// The drawings compiled into the program: every one the code names exists and draws, the
// window has its icon, and each picture button has its cursor and shows its keyboard focus.

#include "main_window/picturebutton.h"
#include "support/harness.h"

#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QTest>

namespace {

// The share of an image's pixels that are not transparent.
double coverage(const QImage &image)
{
    qsizetype painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            painted += qAlpha(image.pixel(x, y)) > 0;
    }
    return double(painted) / (image.width() * image.height());
}

QImage render(const QString &picture, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QSvgRenderer renderer(picture);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

// Every ":/pictures/..." name written in the program's sources.
QStringList picturesNamedInSources()
{
    static const QRegularExpression name(QStringLiteral(":/pictures/[\\w.-]+"));
    QStringList names;
    QDirIterator it(QStringLiteral(MOLVANE_SOURCE_DIR "/src"),
                    {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        for (const QRegularExpressionMatch &match : name.globalMatch(text))
            names << match.captured();
    }
    names.removeDuplicates();
    return names;
}

} // namespace

class TestResources : public QObject
{
    Q_OBJECT

private slots:
    void picturesDraw_data();
    void picturesDraw();
    void windowIcon();
    void cursors_data();
    void cursors();
    void pictureButtonTakesTheClick();
    void pictureButtonShowsFocus();
};

void TestResources::picturesDraw_data()
{
    QTest::addColumn<QString>("picture");
    // The about window and the cursor are named here too, so that an empty scan still fails.
    QStringList names;
    for (const char *picture : {"molvane", "help", "maker", "exit", "clear", "about", "pointer"})
        names << QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(picture));
    names += picturesNamedInSources();
    names.removeDuplicates();
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << name;
}

void TestResources::picturesDraw()
{
    QFETCH(QString, picture);
    QVERIFY2(QFile::exists(picture), "not compiled into the program");
    QVERIFY(QSvgRenderer(picture).isValid());
    // A wrong view box draws a sliver or nothing; each drawing fills much of its square.
    for (int size : {16, 32, 256})
        QVERIFY2(coverage(render(picture, size)) > 0.15, qPrintable(QString::number(size)));
}

void TestResources::windowIcon()
{
    Harness h;
    Form1 &form = h.open();
    for (int size : {16, 48, 128}) {
        const QImage icon = form.windowIcon().pixmap(size).toImage();
        QCOMPARE(icon.size(), QSize(size, size));
        QVERIFY(coverage(icon) > 0.5);
    }
}

void TestResources::cursors_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("drawn"); // the help button's own cursor, else the pointing hand
    QTest::newRow("help") << "Command6" << true;
    QTest::newRow("about") << "Command5" << false;
    QTest::newRow("exit") << "Command4" << false;
    QTest::newRow("clear") << "Command3" << false;
    QTest::newRow("web link") << "Label6" << false;
}

void TestResources::cursors()
{
    QFETCH(QString, control);
    QFETCH(bool, drawn);
    Harness h;
    Form1 &form = h.open();
    const QCursor cursor = form.findChild<QWidget *>(control)->cursor();
    if (!drawn) {
        QCOMPARE(cursor.shape(), Qt::PointingHandCursor);
        return;
    }
    QCOMPARE(cursor.shape(), Qt::BitmapCursor);
    const QImage image = cursor.pixmap().toImage();
    QCOMPARE(image.deviceIndependentSize().toSize(), QSize(32, 32));
    QVERIFY(coverage(image) > 0.05);
    // The hot spot sits on the tip of the stick, not on an empty corner.
    const QPoint hot = cursor.hotSpot() * image.devicePixelRatio();
    QVERIFY(qAlpha(image.pixel(hot)) > 128);
}

void TestResources::pictureButtonTakesTheClick()
{
    PictureButton button(QStringLiteral(":/pictures/exit.svg"));
    button.resize(32, 32);
    QSignalSpy clicked(&button, &PictureButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::keyClick(&button, Qt::Key_Space);
    QCOMPARE(clicked.size(), 2);
}

void TestResources::pictureButtonShowsFocus()
{
    QWidget window;
    auto *other = new QLabel(QStringLiteral("x"), &window);
    other->setFocusPolicy(Qt::StrongFocus);
    auto *button = new PictureButton(QStringLiteral(":/pictures/help.svg"), &window);
    button->setGeometry(40, 0, 32, 32);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    other->setFocus();
    const QImage unfocused = button->grab().toImage();
    button->setFocus();
    QTRY_VERIFY(button->hasFocus());
    QVERIFY(button->grab().toImage() != unfocused);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
