// Every text of the main window, the help page and the about window, as drawn, stands out
// from what lies behind it by at least 4.5:1, on a light theme and on a dark one.

#include "about/frmabout.h"
#include "main_window/picturebutton.h"
#include "platform/contrast.h"
#include "support/harness.h"

#include <QApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTest>

#include <utility>

namespace {

QPalette darkPalette()
{
    // As a dark desktop theme hands it to Qt: light text on dark grounds.
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35);
    const QColor white(0xFF, 0xFF, 0xFF);
    for (const auto &[role, colour] : std::initializer_list<std::pair<QPalette::ColorRole, QColor>>{
             {QPalette::Window, window},
             {QPalette::WindowText, white},
             {QPalette::Base, QColor(0x2A, 0x2A, 0x2A)},
             {QPalette::AlternateBase, window},
             {QPalette::Text, white},
             {QPalette::Button, window},
             {QPalette::ButtonText, white},
             {QPalette::BrightText, white},
             {QPalette::Light, QColor(0x50, 0x50, 0x50)},
             {QPalette::Midlight, QColor(0x45, 0x45, 0x45)},
             {QPalette::Mid, QColor(0x2A, 0x2A, 0x2A)},
             {QPalette::Dark, QColor(0x20, 0x20, 0x20)},
             {QPalette::Shadow, QColor(0x10, 0x10, 0x10)},
             {QPalette::Highlight, QColor(0x2A, 0x82, 0xDA)},
             {QPalette::HighlightedText, white},
             {QPalette::Link, QColor(0x2A, 0x82, 0xDA)},
             {QPalette::ToolTipBase, window},
             {QPalette::ToolTipText, white},
             {QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0)}})
        dark.setColor(role, colour);
    return dark;
}

/** The part of the window the widget covers, as the window draws it. */
QImage asDrawn(QWidget *widget)
{
    QWidget *window = widget->window();
    return window->grab(QRect(widget->mapTo(window, QPoint()), widget->size())).toImage();
}

/** The contrast of the colour standing out most against the commonest one. */
double drawnContrast(const QImage &image, QColor *text = nullptr, QColor *ground = nullptr)
{
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    }
    QRgb commonest = 0;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            commonest = it.key();
        }
    }
    double best = 1;
    QRgb strongest = commonest;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double ratio = platform::contrastRatio(QColor(it.key()), QColor(commonest));
        if (ratio > best) {
            best = ratio;
            strongest = it.key();
        }
    }
    if (text)
        *text = QColor(strongest);
    if (ground)
        *ground = QColor(commonest);
    return best;
}

} // namespace

class TestContrast : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setPalette(QApplication::style()->standardPalette()); }
    void legibleOn_data();
    void legibleOn();
    void textsAsDrawn_data();
    void textsAsDrawn();
};

void TestContrast::legibleOn_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QColor>("ground");
    QTest::addColumn<bool>("kept");
    QTest::newRow("blue on white kept") << QColor(0, 0, 255) << QColor(255, 255, 255) << true;
    QTest::newRow("white on light grey darkened")
        << QColor(255, 255, 255) << QColor(0xEF, 0xEF, 0xEF) << false;
    QTest::newRow("grey on dark grey lightened")
        << QColor(0x50, 0x50, 0x50) << QColor(0x35, 0x35, 0x35) << false;
    QTest::newRow("blue on dark lightened")
        << QColor(0, 0, 255) << QColor(0x35, 0x35, 0x35) << false;
    // The hardest ground: black and white both stand out from it by 4.6 at best.
    QTest::newRow("on the middle grey")
        << QColor(0x76, 0x76, 0x76) << QColor(0x76, 0x76, 0x76) << false;
}

void TestContrast::legibleOn()
{
    QFETCH(QColor, colour);
    QFETCH(QColor, ground);
    QFETCH(bool, kept);
    const QColor legible = platform::legibleOn(colour, ground);
    QVERIFY(platform::contrastRatio(legible, ground) >= platform::readableContrast);
    QCOMPARE(legible == colour, kept);
    // Just far enough: the hue stays where the colour had one.
    if (!kept && colour.hue() >= 0 && legible.saturation() > 0)
        QCOMPARE(legible.hue(), colour.hue());
}

void TestContrast::textsAsDrawn_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<bool>("about");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("state"); // "help": the help page shown; "entry": the selected one
    QTest::addColumn<double>("least");
    QTest::addColumn<bool>("themed"); // its ground follows the theme, light or dark
    const struct
    {
        const char *row;
        bool about;
        const char *control;
        int index;
        const char *state;
        // Small or thin type is drawn lighter than its colour: those get a margin.
        double least = platform::readableContrast;
        bool themed = false;
    } rows[] = {
        {"item caption", false, "Label1", -1, ""},
        {"tasks caption", false, "Label2", -1, ""},
        {"clock", false, "Label3", -1, "", platform::comfortableContrast},
        {"counter", false, "Label4", -1, "", platform::readableContrast, true},
        {"web link", false, "Label6", -1, "", platform::comfortableContrast},
        {"help page", false, "Label5", -1, "help", platform::comfortableContrast},
        {"help page, keys", false, "HelpKeys", -1, "help", platform::comfortableContrast},
        {"catalogue, selected entry", false, "List1", -1, "entry"},
        {"catalogue, selected entry, focused", false, "List1", -1, "entry focused"},
        {"item box", false, "Text1", -1, "", platform::readableContrast, true},
        {"item box, locked", false, "Text1", -1, "help"},
        {"list text", false, "Text3", -1, ""},
        {"Add", false, "Command1", -1, ""},
        {"New List", false, "Command10", -1, ""},
        {"name and version", true, "lblApp", -1, ""},
        {"contact", true, "Label1", 0, ""},
        {"made by", true, "Label1", 1, ""},
        {"maker", true, "Label1", 2, ""},
        {"edition", true, "Label1", 4, ""},
        {"rights", true, "Label1", 5, ""},
        {"terms", true, "Label1", 6, ""},
        {"other programs", true, "Label1", 7, ""},
        {"site link", true, "lblWeb", 0, ""},
        {"mail link", true, "lblWeb", 1, ""},
        {"second site link", true, "lblWeb", 2, ""},
        {"OK", true, "cmdOK", -1, ""},
    };
    for (const bool dark : {false, true}) {
        for (const auto &r : rows) {
            QTest::addRow("%s, %s", dark ? "dark" : "light", r.row)
                << dark << r.about << QString::fromLatin1(r.control) << r.index
                << QString::fromLatin1(r.state) << r.least << r.themed;
        }
    }
}

void TestContrast::textsAsDrawn()
{
    QFETCH(bool, dark);
    QFETCH(bool, about);
    QFETCH(QString, control);
    QFETCH(int, index);
    QFETCH(QString, state);
    QFETCH(double, least);
    QFETCH(bool, themed);
    if (dark)
        QApplication::setPalette(darkPalette());
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  bread\r\n#  milk\r\n");
    h.writeFile(QStringLiteral("Work.mv3"), "");
    Form1 &form = h.show();
    // A clock text and a typed item, so that those boxes have text to read.
    named<QLabel>(form, "Label3")->setText(QStringLiteral("05/03/2021 13:05:00"));
    named<QLabel>(form, "Label3")->adjustSize();
    QTest::keyClicks(named<QPlainTextEdit>(form, "Text1"), QStringLiteral("Wgy"));
    if (state == QLatin1String("help"))
        QTest::mouseClick(named<PictureButton>(form, "Command6"), Qt::LeftButton);

    QWidget *widget = nullptr;
    std::unique_ptr<frmAbout> aboutWindow;
    if (about) {
        aboutWindow = std::make_unique<frmAbout>(h.shell, h.dialogs, &form);
        aboutWindow->show();
        QVERIFY(QTest::qWaitForWindowExposed(aboutWindow.get()));
        widget = index < 0 ? aboutWindow->findChild<QWidget *>(control)
                           : named<QWidget>(*aboutWindow, control.toLatin1().constData(), index);
    } else {
        widget = form.findChild<QWidget *>(control);
    }
    QVERIFY(widget);
    // Inside a text box what matters is its page, not the frame that the style draws.
    if (auto *box = qobject_cast<QPlainTextEdit *>(widget))
        widget = box->viewport();
    QImage drawn = asDrawn(widget);
    if (state.startsWith(QLatin1String("entry"))) {
        auto *view = qobject_cast<QListWidget *>(widget);
        QVERIFY(view && view->currentItem());
        if (state.endsWith(QLatin1String("focused")))
            view->setFocus();
        const QRect item = view->visualItemRect(view->currentItem());
        QWidget *window = view->window();
        drawn = window->grab(QRect(view->viewport()->mapTo(window, item.topLeft()), item.size()))
                    .toImage();
    }
    // Inside a button, what lies behind the caption is its face, not the frame or focus ring.
    if (qobject_cast<QPushButton *>(widget))
        drawn = drawn.copy(drawn.rect().adjusted(4, 4, -4, -4));
    QColor text, ground;
    const double contrast = drawnContrast(drawn, &text, &ground);
    if (themed) {
        const bool darkGround = platform::relativeLuminance(ground) < 0.2;
        QVERIFY2(darkGround == dark, qPrintable(ground.name()));
    }
    QVERIFY2(contrast >= least, qPrintable(QStringLiteral("%1 on %2: %3:1")
                                               .arg(text.name(), ground.name())
                                               .arg(contrast, 0, 'f', 2)));
}

QTEST_MAIN(TestContrast)
#include "tst_contrast.moc"
