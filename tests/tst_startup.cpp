// Start-up from the settings and the list directory, and what Exit and Close write.

#include "app/settings.h"
#include "platform/onscreen.h"
#include "platform/twips.h"
#include "support/harness.h"

#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

#include "main_window/picturebutton.h"

using platform::twipsToPixels;

// Checks what a window shows after opening on given settings and list files, and what leaving it
// writes back. Qt Test runs a slot that has a _data partner once per row of that table. Most tests
// build a fresh Harness, seed its settings or files, and only then open the form, because it takes
// them in as it starts. wholeOnScreen alone needs no form and calls the geometry function
// directly. Results are read from widgets looked up by name, then from the stored settings and the
// list folder. Settings hold places in twips, widgets in pixels, at 15 twips a pixel.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void firstRun();
    void storedPlace_data();
    void storedPlace();
    void wholeOnScreen_data();
    void wholeOnScreen();
    void shiftOnScreenIsNotStored_data();
    void shiftOnScreenIsNotStored();
    void secondFolderCascades_data();
    void secondFolderCascades();
    void storedLanguage_data();
    void storedLanguage();
    void desktopLanguageAtFirstStart_data();
    void desktopLanguageAtFirstStart();
    void showsDefaultListAndCatalogue();
    void fixedSizeWithoutMaximize();
    void exitAndCloseWrite_data();
    void exitAndCloseWrite();
    void closeWhileMinimizedKeepsPlace();
    void noListWrittenWithoutCurrentList();
    void unwritableListAsksBeforeQuitting_data();
    void unwritableListAsksBeforeQuitting();
};

// Nothing is stored or written before open(), so the values compared here are the program's
// defaults.
void TestStartup::firstRun()
{
    Harness h;
    Form1 &form = h.open();
    // 2085 / 15 = 139 and 1755 / 15 = 117, the same point that wholeOnScreen() passes as its
    // fallback.
    QCOMPARE(form.pos(), QPoint(twipsToPixels(2085), twipsToPixels(1755)));
    QCOMPARE(form.idioma(), 1); // the tests' desktop speaks English
    QCOMPARE(named<QPushButton>(form, "Command1")->text(), QStringLiteral("&Add"));
    // The default list is current by name although the test made no file for it.
    QCOMPARE(form.arquivo(), QStringLiteral("Molvane3.mv3"));
    QCOMPARE(h.entries(), QStringList{QStringLiteral("<-- Default -->")});
    QCOMPARE(h.selectedEntry(), QStringLiteral("<-- Default -->"));
    QCOMPARE(named<QPlainTextEdit>(form, "Text3")->toPlainText(), QString());
    // An empty list gives 1 here, and the two items of showsDefaultListAndCatalogue() give 3.
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("1"));
    QVERIFY(named<QPushButton>(form, "Command1")->isEnabled());
    QVERIFY(!named<QPlainTextEdit>(form, "Text1")->isReadOnly());
    // The blank label holds 17 spaces, so a comparison with an empty string would fail.
    QCOMPARE(named<QLabel>(form, "Label3")->text(), QString(17, u' '));
    QCOMPARE(h.dialogs.asked.size(), 0);
}

// The rows cover two stages. Top and left are first judged separately: one past its limit becomes
// 1000 twips, one that is no usable number takes its own default. The window as a whole is then
// shifted onto the screen, or sent to the default place when no part of it would be visible.
void TestStartup::storedPlace_data()
{
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QPoint>("place"); // in twips

    // The offscreen screen is 800 x 800 pixels: 12000 x 12000 twips.
    QTest::newRow("stored place") << "3000"
                                  << "1500" << QPoint(1500, 3000);
    // 2999.6 / 15 is 199.97 and 1500.2 / 15 is 100.01, which round to 200 and 100 pixels, the same
    // as whole twips would give.
    QTest::newRow("fractional twips") << "2999.6"
                                      << "1500.2" << QPoint(1500, 3000);
    // 11950 twips round to 797 pixels, past the limit of 800 - 7 = 793, so top alone is replaced
    // and left stays.
    QTest::newRow("top below the screen") << "11950"
                                          << "1500" << QPoint(1500, 1000);
    QTest::newRow("left beyond the screen") << "3000"
                                            << "11850" << QPoint(1000, 3000);
    // At 15 twips a pixel, 100 twips round to 7 pixels and 180 to 12. The window is 512 x 361
    // pixels (7680 x 5415 twips): whatever of it would hang off the screen is shifted back on.
    QTest::newRow("top at the lowest place, shifted up whole") << "11895"
                                                               << "1500" << QPoint(1500, 6585);
    // 11910 / 15 = 794 is one past the limit of 793. The row before, at exactly 793, is accepted
    // and only then shifted: 793 + 361 overshoots 800, so top ends at 439 pixels, or 6585 twips.
    QTest::newRow("top a pixel lower moves up") << "11910"
                                                << "1500" << QPoint(1500, 1000);
    QTest::newRow("left at the rightmost place, shifted back whole")
        << "3000"
        << "11820" << QPoint(4320, 3000);
    // The limit for left is 800 - 12 = 788 pixels. 11835 / 15 = 789 passes it, while 11820 / 15 =
    // 788 in the row before does not.
    QTest::newRow("left a pixel further moves back") << "3000"
                                                     << "11835" << QPoint(1000, 3000);
    // 4320 / 15 = 288 and 288 + 512 = 800, so the window ends exactly at the screen's edge and
    // must not move.
    QTest::newRow("right edge just on the screen kept") << "3000"
                                                        << "4320" << QPoint(4320, 3000);
    // -7665 / 15 = -511, which leaves one of the 512 columns visible. That is enough to shift the
    // window instead of giving up its place.
    QTest::newRow("one column still on the screen, shifted on") << "3000"
                                                                << "-7665" << QPoint(0, 3000);
    // At -512 pixels no column is left, so both coordinates go to the default, even though a top
    // of 3000 was fine by itself.
    QTest::newRow("just off the screen's left edge") << "3000"
                                                     << "-7680" << QPoint(2085, 1755);
    QTest::newRow("negative place, shifted on") << "-300"
                                                << "-450" << QPoint(0, 0);
    QTest::newRow("place on an unplugged monitor") << "-90000"
                                                   << "-90000" << QPoint(2085, 1755);
    QTest::newRow("not numbers") << "abc"
                                 << "" << QPoint(2085, 1755);
    QTest::newRow("huge numbers") << "1e300"
                                  << "-1e300" << QPoint(2085, 1755);
    // Unlike a window that is off the screen, an unreadable value costs only its own coordinate:
    // top stays at 4500.
    QTest::newRow("only top") << "4500"
                              << "x" << QPoint(2085, 4500);
}

void TestStartup::storedPlace()
{
    QFETCH(QString, top);
    QFETCH(QString, left);
    QFETCH(QPoint, place);
    Harness h;
    h.storeSetting(QStringLiteral("Top"), top);
    h.storeSetting(QStringLiteral("Left"), left);
    Form1 &form = h.open();
    // The expected place goes through the same conversion as the stored one, so a row such as 1000
    // twips rounds alike on both sides (67 pixels).
    QCOMPARE(form.pos(), QPoint(twipsToPixels(place.x()), twipsToPixels(place.y())));
}

// The frame goes to the screen it overlaps most and is shifted only as far as needed to fit there.
// With no overlap the fallback place is tried, and that too is brought onto a screen if there is
// one.
void TestStartup::wholeOnScreen_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("screens");
    QTest::addColumn<QPoint>("place");
    const QPoint fallback(139, 117);
    const QList<QRect> one{QRect(0, 0, 800, 600)};
    // Side by side, the right one lower and smaller.
    const QList<QRect> two{QRect(0, 0, 800, 600), QRect(800, 100, 640, 480)};
    QTest::newRow("inside, kept") << QRect(100, 50, 500, 400) << one << QPoint(100, 50);
    QTest::newRow("touching the corner, kept")
        << QRect(300, 200, 500, 400) << one << QPoint(300, 200);
    QTest::newRow("right edge off") << QRect(400, 50, 500, 400) << one << QPoint(300, 50);
    QTest::newRow("bottom edge off") << QRect(100, 500, 500, 400) << one << QPoint(100, 200);
    QTest::newRow("above and left") << QRect(-40, -25, 500, 400) << one << QPoint(0, 0);
    // 1280 x 1024 at a scale factor of 2: the frame of 523 x 390 at the designed place.
    QTest::newRow("scale factor 2") << QRect(fallback, QSize(523, 390))
                                    << QList<QRect>{QRect(0, 0, 640, 512)} << QPoint(117, 117);
    // 900 x 700 cannot fit in 800 x 600, so the top left corner wins and the right and bottom
    // edges hang off.
    QTest::newRow("larger than the screen: title bar on it")
        << QRect(50, 50, 900, 700) << one << QPoint(0, 0);
    // The overlap is 400 x 280 on the second screen against 100 x 300 on the first. The second
    // screen ends at y = 580, hence a top of 580 - 400 = 180.
    QTest::newRow("mostly on the second screen")
        << QRect(700, 300, 500, 400) << two << QPoint(800, 180);
    // Here the first screen has 300 x 300 of the frame and the second only 200 x 280.
    QTest::newRow("mostly on the first screen")
        << QRect(500, 300, 500, 400) << two << QPoint(300, 200);
    // The second screen ends at y = 580, above the frame's top of 590. A corner of 10 x 10 pixels
    // on the first screen decides.
    QTest::newRow("in the gap under the second screen, onto the first")
        << QRect(790, 590, 500, 400) << two << QPoint(300, 200);
    QTest::newRow("on no screen: the fallback place")
        << QRect(-5000, -5000, 500, 400) << one << fallback;
    // At the fallback the frame would span x from 139 to 639, clear of a screen that starts at
    // 1000, so it goes to that screen's corner.
    QTest::newRow("the fallback off the screen too: the first screen")
        << QRect(-5000, -5000, 500, 400) << QList<QRect>{QRect(1000, 1000, 640, 480)}
        << QPoint(1000, 1000);
    QTest::newRow("no screen at all: the fallback place")
        << QRect(10, 20, 500, 400) << QList<QRect>() << QPoint(139, 117);
}

void TestStartup::wholeOnScreen()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, screens);
    QFETCH(QPoint, place);
    QCOMPARE(platform::wholeOnScreen(frame, screens, QPoint(139, 117)), place);
}

void TestStartup::shiftOnScreenIsNotStored_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<bool>("moved");
    QTest::newRow("exit, not moved") << true << false;
    QTest::newRow("close, not moved") << false << false;
    QTest::newRow("exit, moved by the user") << true << true;
    QTest::newRow("close, moved by the user") << false << true;
}

// A shift made by the program at start must not replace the user's stored place, or a visit on a
// small screen would lose it. Only a move made after the start is written back.
void TestStartup::shiftOnScreenIsNotStored()
{
    QFETCH(bool, byExit);
    QFETCH(bool, moved);
    Harness h;
    // A place that half of the window would hang below the screen from.
    h.storeSetting(QStringLiteral("Top"), QStringLiteral("10500"));
    h.storeSetting(QStringLiteral("Left"), QStringLiteral("1500"));
    Form1 &form = h.show();
    // 10500 / 15 = 700 and 700 + 361 = 1061, so the window was shifted up to 439. Storing the
    // visible place would write 6585 instead of 10500.
    QCOMPARE(form.y() + form.frameGeometry().height(), 800);
    if (moved)
        form.move(twipsToPixels(600), twipsToPixels(900));
    // Command4 is the Exit button; the other branch takes the path of the window's own close.
    if (byExit)
        QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    else
        QVERIFY(form.close());
    // The move to 40 and 60 pixels reads back as exactly 600 and 900 twips because both are
    // multiples of 15.
    QCOMPARE(h.storedSetting(QStringLiteral("Top")),
             moved ? QStringLiteral("900") : QStringLiteral("10500"));
    QCOMPARE(h.storedSetting(QStringLiteral("Left")),
             moved ? QStringLiteral("600") : QStringLiteral("1500"));
}

void TestStartup::secondFolderCascades_data()
{
    QTest::addColumn<int>("before"); // windows open on other folders
    QTest::addColumn<bool>("moved");
    QTest::newRow("alone: the stored place") << 0 << false;
    QTest::newRow("below one window") << 1 << false;
    QTest::newRow("below two windows") << 2 << false;
    QTest::newRow("below one, then moved by the user") << 1 << true;
}

// Each window already open shifts the new one by 450 twips, 30 pixels, right and down. With two
// before it, a stored place of 1500 (100 pixels) becomes 160.
void TestStartup::secondFolderCascades()
{
    QFETCH(int, before);
    QFETCH(bool, moved);
    Harness h;
    h.storeSetting(QStringLiteral("Top"), QStringLiteral("1500"));
    h.storeSetting(QStringLiteral("Left"), QStringLiteral("1500"));
    platform::Settings settings(h.settingsFile);
    // The form is built directly here so that the count of earlier windows can be passed in.
    // settings is declared before it and so is destroyed after it.
    Form1 form({h.dialogs, settings, h.clock, h.printer, h.shell, h.dir.path(), before});
    const int step = twipsToPixels(450) * before;
    QCOMPARE(form.pos(), QPoint(twipsToPixels(1500) + step, twipsToPixels(1500) + step));
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The cascade is this run's; the user's own place is kept.
    if (moved)
        form.move(twipsToPixels(3000), twipsToPixels(600));
    QVERIFY(form.close());
    // This test owns its settings object, which is still alive here, so its values are synced
    // before the stored ones are read.
    settings.sync();
    QCOMPARE(h.storedSetting(QStringLiteral("Top")),
             moved ? QStringLiteral("600") : QStringLiteral("1500"));
    QCOMPARE(h.storedSetting(QStringLiteral("Left")),
             moved ? QStringLiteral("3000") : QStringLiteral("1500"));
}

// Only a value that rounds to 2 gives Portuguese; other numbers show English but are kept if they
// fit in 0 to 255. Text, an empty value or a number out of range gives 0. The toggle button names
// the language it would switch to.
void TestStartup::storedLanguage_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("idioma");
    QTest::addColumn<QString>("add");
    QTest::addColumn<QString>("toggle");

    QTest::newRow("2 is Portuguese") << "2" << 2 << "&Adiciona"
                                     << "&English";
    QTest::newRow("1 is English") << "1" << 1 << "&Add" << QString::fromUtf8("&Português");
    QTest::newRow("empty is English") << "" << 0 << "&Add" << QString::fromUtf8("&Português");
    QTest::newRow("abc leaves it empty") << "abc" << 0 << "&Add" << QString::fromUtf8("&Português");
    QTest::newRow("300 does not fit") << "300" << 0 << "&Add" << QString::fromUtf8("&Português");
    QTest::newRow("255 fits, English") << "255" << 255 << "&Add" << QString::fromUtf8("&Português");
    QTest::newRow("2.4 rounds to 2") << "2.4" << 2 << "&Adiciona"
                                     << "&English";
    // The half goes to 0 and not to -1, which would be out of range.
    QTest::newRow("-.5 rounds to 0") << "-.5" << 0 << "&Add" << QString::fromUtf8("&Português");
    // Rounding comes before the range check: 255.5 becomes 256, which no longer fits.
    QTest::newRow("255.5 overflows") << "255.5" << 0 << "&Add" << QString::fromUtf8("&Português");
}

void TestStartup::storedLanguage()
{
    QFETCH(QString, stored);
    QFETCH(int, idioma);
    QFETCH(QString, add);
    QFETCH(QString, toggle);
    Harness h;
    h.storeSetting(QStringLiteral("Idioma"), stored);
    Form1 &form = h.open();
    QCOMPARE(form.idioma(), idioma);
    QCOMPARE(named<QPushButton>(form, "Command1")->text(), add);
    QCOMPARE(named<QPushButton>(form, "Command7")->text(), toggle);
}

// LC_ALL goes before LC_MESSAGES, and that before LANG. LANGUAGE outranks all three, but only when
// they name a real locale, not C or nothing. Its entries are tried in order: "de:pt" skips German
// and gives 2, while "de:fr" gives 1 even with a Portuguese LANG.
void TestStartup::desktopLanguageAtFirstStart_data()
{
    QTest::addColumn<QStringList>("variables"); // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
    // The marker is needed because an empty stored value is a case of its own: it counts as a
    // choice, gives 0 and keeps the desktop from being asked.
    QTest::addColumn<QString>("stored");        // "-": no Idioma stored yet
    QTest::addColumn<int>("idioma");
    const struct
    {
        const char *row;
        const char *language, *lcAll, *lcMessages, *lang, *stored;
        int idioma;
    } rows[] = {
        {"nothing set", "", "", "", "", "-", 1},
        {"LANG Brazilian", "", "", "", "pt_BR.UTF-8", "-", 2},
        {"LANG Portugal", "", "", "", "pt_PT.UTF-8", "-", 2},
        {"LANG bare pt", "", "", "", "pt", "-", 2},
        {"LANG German", "", "", "", "de_DE.UTF-8", "-", 1},
        {"LANG ptx is not pt", "", "", "", "ptx_XX", "-", 1},
        {"LC_MESSAGES over LANG", "", "", "pt_BR.UTF-8", "en_US.UTF-8", "-", 2},
        {"LC_MESSAGES English over LANG", "", "", "en_GB.UTF-8", "pt_BR.UTF-8", "-", 1},
        {"LC_ALL over both", "", "pt_BR.UTF-8", "en_US.UTF-8", "en_US.UTF-8", "-", 2},
        {"LC_ALL English over both", "", "en_US.UTF-8", "pt_BR.UTF-8", "pt_BR.UTF-8", "-", 1},
        {"LANGUAGE over the locale", "pt_BR:en", "", "", "en_US.UTF-8", "-", 2},
        {"LANGUAGE English first", "en:pt_BR", "", "", "pt_BR.UTF-8", "-", 1},
        {"LANGUAGE untranslated first", "de:pt", "", "", "en_US.UTF-8", "-", 2},
        {"LANGUAGE none spoken", "de:fr", "", "", "pt_BR.UTF-8", "-", 1},
        {"LANGUAGE ignored under C", "pt_BR", "C", "", "", "-", 1},
        {"LANGUAGE ignored under C.UTF-8", "pt_BR", "C.UTF-8", "", "pt_BR.UTF-8", "-", 1},
        {"LANGUAGE ignored with no locale", "pt_BR", "", "", "", "-", 1},
        {"LANGUAGE empty entries", "::pt_BR", "", "", "en_US.UTF-8", "-", 2},
        {"stored English wins", "", "", "", "pt_BR.UTF-8", "1", 1},
        {"stored Portuguese wins", "", "", "", "en_US.UTF-8", "2", 2},
        {"stored empty is a choice", "", "", "", "pt_BR.UTF-8", "", 0},
    };
    for (const auto &r : rows) {
        QTest::newRow(r.row) << QStringList{QString::fromLatin1(r.language),
                                            QString::fromLatin1(r.lcAll),
                                            QString::fromLatin1(r.lcMessages),
                                            QString::fromLatin1(r.lang)}
                             << QString::fromLatin1(r.stored) << r.idioma;
    }
}

void TestStartup::desktopLanguageAtFirstStart()
{
    QFETCH(QStringList, variables);
    QFETCH(QString, stored);
    QFETCH(int, idioma);
    Harness h;
    const char *names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    QList<QByteArray> before;
    for (int i = 0; i < 4; ++i) {
        before.append(qgetenv(names[i]));
        qputenv(names[i], variables.at(i).toUtf8());
    }
    // A failing QCOMPARE returns from the function at once, so the saved values are put back by a
    // guard and later tests do not run with this row's variables.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 4; ++i)
            qputenv(names[i], before.at(i));
    });
    if (stored != QLatin1String("-"))
        h.storeSetting(QStringLiteral("Idioma"), stored);
    Form1 &form = h.open();
    QCOMPARE(form.idioma(), idioma);
    QCOMPARE(named<QPushButton>(form, "Command1")->text(),
             idioma == 2 ? QStringLiteral("&Adiciona") : QStringLiteral("&Add"));
    // Stored as the language button stores its choice, so the next start keeps it.
    QVERIFY(form.close());
    // The language taken from the desktop is written too, not just one that was stored before. For
    // 0 the stored value stays empty.
    QCOMPARE(h.storedSetting(QStringLiteral("Idioma")),
             idioma == 0 ? QString() : QString::number(idioma));
}

// Loading drops the item with no text and the line break at the end, so three lines in the file
// become two items.
void TestStartup::showsDefaultListAndCatalogue()
{
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  milk\r\n#  \r\n#  bread\r\n");
    h.writeFile(QStringLiteral("work.mv3"), "");
    h.writeFile(QStringLiteral("Home.mv3"), "");
    h.writeFile(QStringLiteral("notes.txt"), "");
    Form1 &form = h.open();
    // The widget separates lines with \n, while listText() and conteudo() use \r\n as the file
    // does.
    QCOMPARE(named<QPlainTextEdit>(form, "Text3")->toPlainText(),
             QStringLiteral("#  milk\n#  bread"));
    QCOMPARE(form.listText(), QStringLiteral("#  milk\r\n#  bread"));
    QCOMPARE(form.conteudo(), QStringLiteral("#  milk\r\n#  bread"));
    QCOMPARE(form.uSo, 3);
    QCOMPARE(named<QLabel>(form, "Label4")->text(), QStringLiteral("3"));
    // Only .mv3 files are listed, without the extension. The default list stands first under its
    // label and is not repeated by file name; Home comes before work although it was written
    // later.
    QCOMPARE(h.entries(), (QStringList{QStringLiteral("<-- Default -->"), QStringLiteral("Home"),
                                       QStringLiteral("work")}));
    QCOMPARE(h.selectedEntry(), QStringLiteral("<-- Default -->"));
    QCOMPARE(form.carregando(), 0);
}

void TestStartup::fixedSizeWithoutMaximize()
{
    Harness h;
    Form1 &form = h.open();
    QCOMPARE(form.size(), QSize(twipsToPixels(7680), twipsToPixels(5415)));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(form.minimumSize(), form.maximumSize());
    QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

void TestStartup::exitAndCloseWrite_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::newRow("exit button") << true;
    QTest::newRow("closing the window") << false;
}

// Both ways out must write the same things: the list, the language and the place. The place fits
// the screen (200 + 361 = 561 pixels), so no shift affects the values compared.
void TestStartup::exitAndCloseWrite()
{
    QFETCH(bool, byExit);
    Harness h;
    h.writeFile(QStringLiteral("Molvane3.mv3"), "#  a\r\n#  \r\n#  b\r\n");
    Form1 &form = h.show();
    form.move(twipsToPixels(1500), twipsToPixels(3000));
    QTest::mouseClick(named<QPushButton>(form, "Command7"), Qt::LeftButton); // to Portuguese
    form.setListText(form.listText() + QStringLiteral("\r\n#  c"));          // a change to write
    if (byExit)
        QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    else
        QVERIFY(form.close());
    QVERIFY(!form.isVisible());
    // The empty item dropped on loading is gone from the file as well, and the last line gets its
    // line break back.
    QCOMPARE(h.readFile(QStringLiteral("Molvane3.mv3")), QByteArray("#  a\r\n#  b\r\n#  c\r\n"));
    QCOMPARE(h.storedSetting(QStringLiteral("Idioma")), QStringLiteral("2"));
    QCOMPARE(h.storedSetting(QStringLiteral("Top")), QStringLiteral("3000"));
    QCOMPARE(h.storedSetting(QStringLiteral("Left")), QStringLiteral("1500"));

    // The next run comes back where this one ended.
    Form1 &again = h.open();
    // The same harness is opened again, so this form starts from the settings the first one wrote.
    QCOMPARE(again.pos(), QPoint(twipsToPixels(1500), twipsToPixels(3000)));
    QCOMPARE(named<QPushButton>(again, "Command1")->text(), QStringLiteral("&Adiciona"));
}

// A minimized window's place is not written. Even the move to 600 made just before is dropped, and
// the values from the start remain.
void TestStartup::closeWhileMinimizedKeepsPlace()
{
    Harness h;
    h.storeSetting(QStringLiteral("Top"), QStringLiteral("3000"));
    h.storeSetting(QStringLiteral("Left"), QStringLiteral("1500"));
    Form1 &form = h.show();
    form.move(twipsToPixels(600), twipsToPixels(600));
    form.setWindowState(Qt::WindowMinimized);
    QVERIFY(form.close());
    QCOMPARE(h.storedSetting(QStringLiteral("Top")), QStringLiteral("3000"));
    QCOMPARE(h.storedSetting(QStringLiteral("Left")), QStringLiteral("1500"));
    // Only looked at: no default list is made.
    QVERIFY(!h.exists(QStringLiteral("Molvane3.mv3")));
}

// With no current list, leaving must not bring back the deleted default file, yet the settings are
// still written. Each way out gets its own Harness, so the second starts from an untouched folder.
void TestStartup::noListWrittenWithoutCurrentList()
{
    for (bool byExit : {true, false}) {
        Harness h;
        Form1 &form = h.open();
        // Deleting the list shown leaves no list current.
        h.dialogs.answerMessage(platform::Dialogs::Answer::Yes);
        // The key press asks for confirmation before it returns, so the answer has to be queued
        // beforehand.
        QTest::keyClick(named<QListWidget>(form, "List1"), Qt::Key_Delete);
        QVERIFY(form.arquivo().isEmpty());
        if (byExit)
            QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
        else
            QVERIFY(form.close());
        // The folder must hold no list file at all, whatever its name.
        QVERIFY(QDir(h.dir.path()).isEmpty());
        QCOMPARE(h.storedSetting(QStringLiteral("Idioma")), QStringLiteral("1"));
    }
}

void TestStartup::unwritableListAsksBeforeQuitting_data()
{
    QTest::addColumn<bool>("byExit");
    QTest::addColumn<bool>("quitAnyway");
    QTest::newRow("exit, keep the window") << true << false;
    QTest::newRow("exit, quit anyway") << true << true;
    QTest::newRow("close, keep the window") << false << false;
    QTest::newRow("close, quit anyway") << false << true;
}

// A failed save leaves the decision to the user: No keeps the window open, Yes closes it without
// the file. The text stays in the form in both cases.
void TestStartup::unwritableListAsksBeforeQuitting()
{
    QFETCH(bool, byExit);
    QFETCH(bool, quitAnyway);
    Harness h;
    Form1 &form = h.show();
    named<QPlainTextEdit>(form, "Text3")->setPlainText(QStringLiteral("#  typed"));
    // Another program put a folder where the list file was.
    QVERIFY(QDir(h.dir.path()).mkdir(QStringLiteral("Molvane3.mv3")));

    // The folder is made after the form has started, so loading is not affected and only the save
    // fails. The answer is queued before leaving because the question comes up during the click or
    // close().
    h.dialogs.answerMessage(quitAnyway ? platform::Dialogs::Answer::Yes
                                       : platform::Dialogs::Answer::No);
    if (byExit)
        QTest::mouseClick(named<PictureButton>(form, "Command4"), Qt::LeftButton);
    else
        QCOMPARE(form.close(), quitAnyway);

    // One question only, whichever way the user leaves.
    QCOMPARE(h.dialogs.asked.size(), 1);
    const Asked &asked = h.dialogs.asked.first();
    QCOMPARE(asked.style, platform::Dialogs::Style::YesNoError);
    QVERIFY2(asked.text.contains(QStringLiteral("\"Molvane3.mv3\" could not be saved")),
             qPrintable(asked.text));
    QVERIFY(asked.text.contains(QStringLiteral("Quit anyway?")));
    QCOMPARE(form.isVisible(), !quitAnyway);
    QCOMPARE(form.listText(), QStringLiteral("#  typed"));
    // The failed save must not have removed or replaced what stands in the file's place.
    QVERIFY(QFileInfo(h.path(QStringLiteral("Molvane3.mv3"))).isDir());
}

// Supplies main() with an application object and runs the slots in the order declared. The moc
// include after it is needed because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
