/*
 * Tests the about window and the links on it and on the main window, from the click or key press
 * down to the program the desktop runs. Most window tests use the Harness's recording shell and
 * dialogs: they set its answer, act on a link, then compare what was opened and asked. The
 * desktopShell tests instead drive the real platform::DesktopShell against a scripted xdg-open on
 * PATH. The about window runs a modal loop, so work on it goes through whileAboutShown, which
 * queues the work before the click that blocks.
 */
#include "about/frmabout.h"
#include "about/links.h"
#include "app/appinfo.h"
#include "app/settings.h"
#include "main_window/picturebutton.h"
#include "platform/shell.h"
#include "support/harness.h"

#include "buildinfo.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

// Runs `inside` on the about window while the about button's modal loop waits, then closes
// whatever is still open, so that a failed check cannot leave the test waiting on it.
template <typename Inside> bool whileAboutShown(Form1 &form, Inside inside)
{
    // Stays false when the active modal window is not an about window, so callers wrap the call in
    // QVERIFY. A failing QVERIFY within `inside` returns from that lambda only: the closing loop
    // below still runs, and so does the rest of the test.
    bool found = false;
    // Queued before the click, because click() returns only once the modal loop has ended; the
    // timer then fires inside that loop.
    QTimer::singleShot(0, &form, [&] {
        if (auto *about = qobject_cast<frmAbout *>(QApplication::activeModalWidget())) {
            found = true;
            inside(*about);
        }
        // Goes through the top-level widgets rather than reusing the pointer from above, since
        // `inside` may have closed the window itself.
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (auto *about = qobject_cast<frmAbout *>(window); about && about->isVisible())
                about->reject();
        }
    });
    // The lambda above writes to this function's locals by reference, which works because it runs
    // while this call is still blocked.
    named<PictureButton>(form, "Command5")->click();
    return found;
}

// Moves the mouse onto a place of a widget, through the window as the desktop would.
void hover(QWidget *widget, QPoint at = {})
{
    // The window needs its native handle here, so it must have been shown; tests wait for it to be
    // exposed first. A null point means the widget's centre, so the corner (0, 0) cannot be asked
    // for.
    QWidget *window = widget->window();
    QTest::mouseMove(window->windowHandle(),
                     widget->mapTo(window, at.isNull() ? widget->rect().center() : at));
}

// The position in the list is the link's index: 0 the main site, 1 the mail address, 2 the second
// site.
QList<bool> underlines(const frmAbout &about)
{
    QList<bool> result;
    for (int i = 0; i < 3; ++i)
        result.append(named<QLabel>(about, "lblWeb", i)->font().underline());
    return result;
}

// The build info holds the bare address; the link hands on the mailto: form, which is what the
// tests compare with.
QString mailTarget()
{
    return QStringLiteral("mailto:") + QString::fromUtf8(buildinfo::mailAddress);
}

// A stand-in for xdg-open at the front of PATH; it notes the target it was given.
class FakeXdgOpen
{
public:
    // The body is shell code run after the target is noted, and its exit code is what the shell
    // under test reads. PATH is changed for the whole process, so the object must live until
    // xdg-open has been started.
    explicit FakeXdgOpen(const QByteArray &body)
        : m_path(qgetenv("PATH"))
    {
        if (!body.isEmpty()) {
            QFile script(dir.filePath(QStringLiteral("xdg-open")));
            script.open(QIODevice::WriteOnly);
            // The target is written without a newline, so target() can be compared with it
            // exactly. It is noted before the body runs, so even a body that crashes leaves it
            // behind.
            script.write("#!/bin/sh\nprintf %s \"$1\" > \"" + dir.path().toUtf8() + "/target\"\n"
                         + body + "\n");
            // Closing flushes the text and ends the writing before anything tries to execute the
            // file.
            script.close();
            script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Without a script, the directory alone stands for a desktop with no xdg-open.
        qputenv("PATH", body.isEmpty() ? dir.path().toUtf8() : dir.path().toUtf8() + ":" + m_path);
    }
    // Puts the old PATH back before the members go, and with them the temporary directory, so
    // later tests do not search a removed directory.
    ~FakeXdgOpen() { qputenv("PATH", m_path); }

    // Empty when xdg-open was never run, which is how a test tells that a target was not handed
    // on.
    QString target() const
    {
        QFile file(dir.filePath(QStringLiteral("target")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    QTemporaryDir dir;

private:
    QByteArray m_path;
};

} // namespace

// QtTest runs the private slots as tests, once for each row that the slot of the same name ending
// in _data adds.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each test row and waits for windows whose deletion is still pending. A leftover
    // about window would otherwise be among the top-level widgets seen by the next row.
    void cleanup() { QTRY_VERIFY(QApplication::topLevelWidgets().isEmpty()); }

    void everyShowingBuildsTheWindowAnew();
    void linkOpensItsTag_data();
    void linkOpensItsTag();
    void refusedLinkSaysWhy_data();
    void refusedLinkSaysWhy();
    void noHandlerOnTheDesktop_data();
    void noHandlerOnTheDesktop();
    void hoverUnderlinesTheLink_data();
    void hoverUnderlinesTheLink();
    void webLabelOpensTheSite_data();
    void webLabelOpensTheSite();
    void desktopShellReadsXdgOpen_data();
    void desktopShellReadsXdgOpen();
    void desktopShellLeavesASlowBrowserRunning();
    void desktopShellNeverWaits();
    void answerAfterTheWindowClosedIsDropped();
    void failureShownWhenTheAnswerArrives();
    void onlyTheLeftButtonOrTheKeyboardOpensLinks_data();
    void onlyTheLeftButtonOrTheKeyboardOpensLinks();
    void linksReachedByTab();
};

// Opens the window twice, closing it once with Enter and once with Escape. The guarded pointers
// turn null on deletion, which proves that neither showing left its window behind.
void TestAbout::everyShowingBuildsTheWindowAnew()
{
    Harness h;
    Form1 &form = h.open();
    QList<QPointer<frmAbout>> windows;
    QStringList captions;
    QList<QPoint> places;
    QList<bool> closedByKey;
    const Qt::Key keys[2] = {Qt::Key_Return, Qt::Key_Escape};
    for (const Qt::Key key : keys) {
        QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
            windows.append(&about);
            captions.append(named<QLabel>(about, "lblApp")->text());
            places.append(about.pos());
            about.move(0, 0); // the next showing must not keep this place
            // Without a focused child the key goes to the window itself, so the test does not
            // depend on which control has the focus.
            QWidget *focus = about.focusWidget() ? about.focusWidget() : &about;
            QTest::keyClick(focus, key);
            closedByKey.append(!about.isVisible());
        }));
    }

    QCOMPARE(captions, QStringList(2, QStringLiteral("Molvane 3.8 3.8 (Build 003)")));
    QCOMPARE(closedByKey, QList<bool>({true, true}));
    QVERIFY(!windows[0] && !windows[1]); // released when closed
    const QRect screen = form.screen()->geometry();
    // Never shown; it only supplies the window's size for working out the centred place.
    frmAbout sized(h.shell, h.dialogs);
    const QPoint centred = screen.center() - QPoint(sized.width(), sized.height()) / 2;
    // A total of 2 leaves one pixel of rounding on each axis. On a screen 800 wide, center() gives
    // 399, and half of a width of 401 rounds to 201, so the expected x is 198 where another way of
    // rounding may give 199.
    for (const QPoint &place : places)
        QVERIFY2((place - centred).manhattanLength() <= 2, qPrintable(QString::number(place.x())));
}

void TestAbout::linkOpensItsTag_data()
{
    QTest::addColumn<int>("link");
    QTest::addColumn<QString>("target");
    QTest::newRow("main site") << 0 << QString::fromUtf8(buildinfo::webAddress);
    QTest::newRow("mail, as a mailto address") << 1 << mailTarget();
    QTest::newRow("second site") << 2 << QString::fromUtf8(buildinfo::secondWebAddress);
}

// Hovers first, so that there is an underline for the click to remove, and checks that the click
// opens exactly one target with the about window as its owner.
void TestAbout::linkOpensItsTag()
{
    QFETCH(int, link);
    QFETCH(QString, target);
    Harness h;
    Form1 &form = h.open();
    frmAbout *shown = nullptr;
    QList<bool> underlinedBefore, underlinedAfter;
    QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
        shown = &about;
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        hover(named<QLabel>(about, "lblWeb", link));
        underlinedBefore = underlines(about);
        QTest::mouseClick(named<QLabel>(about, "lblWeb", link), Qt::LeftButton);
        underlinedAfter = underlines(about);
    }));

    QCOMPARE(h.shell.opened, QStringList{target});
    // Only the pointer's value is compared. The window has been released by now, so `shown` must
    // not be dereferenced.
    QCOMPARE(h.shell.owners.value(0), shown);
    QVERIFY(h.dialogs.asked.isEmpty());
    QVERIFY(underlinedBefore.value(link));
    QCOMPARE(underlinedAfter, QList<bool>(3, false));
}

// An answer of 32 or less is a refusal and 33 or more means opened, so the rows for 32 and 33 sit
// on either side of that limit. Answers 31 and 2 lead to the same sentence, while another refusal
// is named by its number. Where an error is set, its text and number are shown instead: "Process
// crashed (51)", although the answer is 2.
void TestAbout::refusedLinkSaysWhy_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("errorText");
    QTest::addColumn<bool>("portuguese");
    QTest::addColumn<QString>("why"); // the box's first line; empty: nothing said
    QTest::addColumn<bool>("copy");   // the user takes the offer to copy the address
    const QString noProgram = QStringLiteral("No program on this desktop opens web addresses.");
    QTest::newRow("no program for it") << 31 << 0 << QString() << false << noProgram << true;
    QTest::newRow("nothing can open it") << 2 << 0 << QString() << false << noProgram << false;
    QTest::newRow("32 is still a refusal")
        << 32 << 0 << QString() << false
        << QStringLiteral("The program this desktop has for that address did not open it (32).")
        << false;
    QTest::newRow("in the language shown")
        << 31 << 0 << QString() << true
        << QStringLiteral("Nenhum programa desta área de trabalho abre endereços da web.") << true;
    QTest::newRow("33 opened it") << 33 << 0 << QString() << false << QString() << false;
    QTest::newRow("a broken shell says how")
        << 2 << 51 << QStringLiteral("Process crashed") << false
        << QStringLiteral("Process crashed (51)") << false;
}

void TestAbout::refusedLinkSaysWhy()
{
    QFETCH(int, answer);
    QFETCH(int, error);
    QFETCH(QString, errorText);
    QFETCH(bool, portuguese);
    QFETCH(QString, why);
    QFETCH(bool, copy);
    Harness h;
    // Stored before the window is opened, so that the form starts with the language already
    // chosen.
    if (portuguese)
        h.storeSetting(QStringLiteral("Idioma"), QStringLiteral("2"));
    Form1 &form = h.open();
    h.shell.answer = answer;
    h.shell.error = error;
    h.shell.errorText = errorText;
    // A known text that tells "copied" from "left alone" when the clipboard is read at the end.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Replies are queued ahead of the click. Rows that expect no box queue none, and the later
    // check that none is pending shows that a queued reply was really used.
    if (!why.isEmpty())
        h.dialogs.answerMessage(copy ? platform::Dialogs::Answer::Yes
                                     : platform::Dialogs::Answer::No);
    bool stayedOpen = false;
    QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
        QTest::mouseClick(named<QLabel>(about, "lblWeb", 0), Qt::LeftButton);
        stayedOpen = about.isVisible();
    }));

    QVERIFY(stayedOpen);
    QCOMPARE(h.dialogs.pending(), 0);
    if (why.isEmpty()) {
        QVERIFY(h.dialogs.asked.isEmpty());
        return;
    }
    QCOMPARE(h.dialogs.asked.size(), 1);
    const Asked &asked = h.dialogs.asked.first();
    // The box and the clipboard both carry the address in the form shownAddress() gives it, not
    // the raw text of the link.
    const QString address = shownAddress(QString::fromUtf8(buildinfo::webAddress));
    QVERIFY2(asked.text.startsWith(why + QStringLiteral("\n\n")), qPrintable(asked.text));
    QVERIFY2(asked.text.contains(address), qPrintable(asked.text));
    QCOMPARE(asked.title, QStringLiteral("Web Access"));
    QCOMPARE(asked.style, platform::Dialogs::Style::YesNoExclamation);
    QCOMPARE(QGuiApplication::clipboard()->text(), copy ? address : QStringLiteral("before"));
}

// The desktop's own shell, where nothing on the path opens a link: both windows' links say so.
void TestAbout::noHandlerOnTheDesktop_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<QString>("why");
    QTest::newRow("the main window's web link")
        << true << QStringLiteral("No program on this desktop opens web addresses.");
    QTest::newRow("the about window's mail link")
        << false << QStringLiteral("No program on this desktop opens mail addresses.");
}

// The Harness only lends its dialogs, settings file, clock and printer here; the form is built by
// hand because it must use the real DesktopShell.
void TestAbout::noHandlerOnTheDesktop()
{
    QFETCH(bool, mainWindow);
    QFETCH(QString, why);
    Harness h;
    QTemporaryDir emptyPath;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(emptyPath.path()));
    // Declared before the form, which keeps using it, so that it is destroyed after the form.
    platform::DesktopShell shell;
    platform::Settings settings(h.settingsFile);
    Form1 form({h.dialogs, settings, h.clock, h.printer, shell, h.dir.path()});
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    h.dialogs.answerMessage(platform::Dialogs::Answer::No);
    if (mainWindow) {
        QTest::mouseClick(named<QLabel>(form, "Label6"), Qt::LeftButton);
        QTRY_COMPARE(h.dialogs.asked.size(), 1);
    } else {
        QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
            QTest::mouseClick(named<QLabel>(about, "lblWeb", 1), Qt::LeftButton);
            // The wait belongs inside the about window's lifetime: the shell answers later, and an
            // answer whose owner has gone is dropped, so no box would appear.
            QTRY_COMPARE(h.dialogs.asked.size(), 1);
        }));
    }
    // Restored ahead of the text check, so that a wrong text does not leave the later tests
    // without a PATH.
    qputenv("PATH", path);
    QVERIFY2(h.dialogs.asked.first().text.startsWith(why),
             qPrintable(h.dialogs.asked.first().text));
    form.close();
}

void TestAbout::hoverUnderlinesTheLink_data()
{
    QTest::addColumn<int>("credit"); // the Label1 moved onto; -1 the background, -2 lblApp
    QTest::addColumn<bool>("kept");
    QTest::newRow("background removes it") << -1 << false;
    QTest::newRow("contact line removes it") << 0 << false;
    QTest::newRow("shadowed name removes it") << 2 << false;
    QTest::newRow("terms notice removes it") << 6 << false;
    QTest::newRow("name and version leaves it") << -2 << true;
}

// Moving from link 1 to link 2 leaves both underlined, giving {false, true, true}. The underlines
// go only when the mouse reaches something that clears them, and then all go together; lblApp does
// not clear them.
void TestAbout::hoverUnderlinesTheLink()
{
    QFETCH(int, credit);
    QFETCH(bool, kept);
    Harness h;
    Form1 &form = h.open();
    QList<bool> afterLinks, afterLeaving;
    QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        hover(named<QLabel>(about, "lblWeb", 1));
        hover(named<QLabel>(about, "lblWeb", 2));
        afterLinks = underlines(about);
        if (credit == -1) {
            // Above the right end of the bands, where nothing else lies.
            const QPoint empty(about.width() - 4, about.height() / 3);
            // Guards the test's own assumption: if a control came to lie at this point, the row
            // would no longer be testing the background.
            QCOMPARE(about.childAt(empty), nullptr);
            hover(&about, empty);
        } else {
            hover(credit == -2 ? named<QLabel>(about, "lblApp")
                               : named<QLabel>(about, "Label1", credit));
        }
        afterLeaving = underlines(about);
    }));

    QCOMPARE(afterLinks, QList<bool>({false, true, true}));
    QCOMPARE(afterLeaving, kept ? afterLinks : QList<bool>(3, false));
}

void TestAbout::webLabelOpensTheSite_data()
{
    QTest::addColumn<int>("answer");
    QTest::newRow("opened") << 42;
    QTest::newRow("refused, which is said") << 2;
}

// The same rule on the main window: 42 opens without a word, while 2 brings up one box. The owner
// handed to the shell is the form, not the label.
void TestAbout::webLabelOpensTheSite()
{
    QFETCH(int, answer);
    Harness h;
    Form1 &form = h.show();
    h.shell.answer = answer;
    if (answer <= 32)
        h.dialogs.answerMessage(platform::Dialogs::Answer::No);
    QTest::mouseClick(named<QLabel>(form, "Label6"), Qt::LeftButton);
    QCOMPARE(h.shell.opened, QStringList{QString::fromUtf8(buildinfo::webAddress)});
    QCOMPARE(h.shell.owners.value(0), &form);
    QCOMPARE(h.dialogs.asked.size(), answer <= 32 ? 1 : 0);
    QCOMPARE(h.dialogs.pending(), 0);
}

// Exit codes become answers on the same scale as above: 0 gives 42, 2 gives 2, 3 gives 31 and 4
// gives 29. A death by signal has no exit code to read, so it is reported as error 51 with answer
// 0.
void TestAbout::desktopShellReadsXdgOpen_data()
{
    QTest::addColumn<QByteArray>("script"); // empty: no xdg-open at all
    QTest::addColumn<QString>("target");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("handedOn"); // what xdg-open was given
    const QString mail = mailTarget();
    QTest::newRow("opened") << QByteArray("exit 0") << mail << 42 << 0 << mail;
    QTest::newRow("no such file") << QByteArray("exit 2") << mail << 2 << 0 << mail;
    QTest::newRow("no program for it") << QByteArray("exit 3") << mail << 31 << 0 << mail;
    QTest::newRow("action failed") << QByteArray("exit 4") << mail << 29 << 0 << mail;
    QTest::newRow("xdg-open crashed") << QByteArray("kill -SEGV $$") << mail << 0 << 51 << mail;
    // The script would exit 0 and so give 42. The answer 2 and the empty hand-over together show
    // that the shell turned the target down by itself.
    QTest::newRow("not an address, never handed on")
        << QByteArray("exit 0") << QStringLiteral("harvolt site") << 2 << 0 << QString();
    QTest::newRow("no xdg-open, no desktop") << QByteArray() << mail << 31 << 0 << QString();
}

// The answer arrives through the event loop, so the test waits for it, and the optional tells "not
// yet answered" from an answer of 0. An error text must be present exactly when the error is not
// 0.
void TestAbout::desktopShellReadsXdgOpen()
{
    QFETCH(QByteArray, script);
    QFETCH(QString, target);
    QFETCH(int, result);
    QFETCH(int, error);
    QFETCH(QString, handedOn);
    FakeXdgOpen xdgOpen(script);
    platform::DesktopShell shell;
    std::optional<platform::ShellAnswer> answered;
    shell.open(nullptr, target, [&](const platform::ShellAnswer &a) { answered = a; });
    QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 10000);
    const platform::ShellAnswer answer = *answered;
    QCOMPARE(answer.result, result);
    QCOMPARE(answer.error, error);
    QCOMPARE(answer.errorText.isEmpty(), error == 0);
    QCOMPARE(xdgOpen.target(), handedOn);
}

void TestAbout::desktopShellLeavesASlowBrowserRunning()
{
    // The script finds its own directory through $0 and leaves the file "done" there after its
    // sleep. That file shows it ran to its end and was not killed along the way.
    FakeXdgOpen xdgOpen("sleep 1; touch \"$(dirname \"$0\")/done\"");
    platform::DesktopShell shell(100);
    // A list rather than a single value, so that a second call of the callback would show up as a
    // second entry.
    QList<int> answers;
    shell.open(nullptr, QString::fromUtf8(buildinfo::webAddress),
               [&](const platform::ShellAnswer &a) { answers.append(a.result); });
    QTRY_COMPARE_WITH_TIMEOUT(answers, QList<int>{42}, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(xdgOpen.dir.filePath(QStringLiteral("done"))), 5000);
    // Its ending later is no second answer.
    QTest::qWait(100);
    QCOMPARE(answers, QList<int>{42});
}

// The script polls for the file "go" up to 200 times at 0.05 seconds each, which is the ten
// seconds at most. It then exits with 3, so an answer of 31 was read from its ending, not given
// early as 42.
void TestAbout::desktopShellNeverWaits()
{
    // xdg-open ends only when the test lets it (or after ten seconds at most).
    FakeXdgOpen xdgOpen("d=$(dirname \"$0\"); i=0\n"
                        "while [ ! -e \"$d/go\" ] && [ $i -lt 200 ]; do sleep 0.05; i=$((i+1)); "
                        "done\nexit 3");
    platform::DesktopShell shell(60000);
    std::optional<platform::ShellAnswer> answered;
    shell.open(nullptr, mailTarget(), [&](const platform::ShellAnswer &a) { answered = a; });
    // Back before xdg-open could end: the window's thread was never held.
    QVERIFY(!answered);
    // Runs the event loop for a moment: the callback must stay silent there too while xdg-open is
    // still running, not just during open().
    QTest::qWait(50);
    QVERIFY(!answered);
    QFile go(xdgOpen.dir.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QTRY_VERIFY_WITH_TIMEOUT(answered.has_value(), 10000);
    QCOMPARE(answered->result, 31);
}

// The owner is destroyed before the event loop runs again, so the script's quick exit can only be
// noticed after the owner has gone. `answered` lies outside the inner block because the callback
// refers to it.
void TestAbout::answerAfterTheWindowClosedIsDropped()
{
    FakeXdgOpen xdgOpen("exit 3");
    platform::DesktopShell shell;
    bool answered = false;
    {
        QWidget owner;
        shell.open(&owner, mailTarget(), [&](const platform::ShellAnswer &) { answered = true; });
    }
    // Nothing can be waited for when the point is that nothing happens, so this allows a fixed
    // time in which a wrong answer could still arrive.
    QTest::qWait(300);
    QVERIFY(!answered);
}

// With hold set, the recording shell keeps its answer until answerHeld() gives it out, and the
// count of 1 confirms that one was waiting. No box may appear between the click and that moment.
void TestAbout::failureShownWhenTheAnswerArrives()
{
    Harness h;
    Form1 &form = h.open();
    h.shell.hold = true;
    h.shell.answer = 31;
    // Both flags start at the failing value, so the checks below also fail if the lambda never
    // gets as far as setting them.
    bool askedBefore = true;
    bool stayedOpen = false;
    h.dialogs.answerMessage(platform::Dialogs::Answer::Ok);
    QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
        QTest::mouseClick(named<QLabel>(about, "lblWeb", 1), Qt::LeftButton);
        askedBefore = !h.dialogs.asked.isEmpty();
        QCOMPARE(h.shell.answerHeld(), 1);
        stayedOpen = about.isVisible();
    }));
    QVERIFY(!askedBefore);
    QVERIFY(stayedOpen);
    QCOMPARE(h.dialogs.asked.size(), 1);
    QVERIFY(h.dialogs.asked.first().text.startsWith(
        QStringLiteral("No program on this desktop opens mail addresses.")));
}

void TestAbout::onlyTheLeftButtonOrTheKeyboardOpensLinks_data()
{
    QTest::addColumn<bool>("mainWindow");
    QTest::addColumn<int>("how"); // 0 left, 1 right, 2 middle button; 3 Enter, 4 Space
    QTest::addColumn<bool>("opens");
    // Five ways of use on each of two windows make ten rows, with the window's name in front so
    // that a failing row can be told apart.
    for (const bool main : {true, false}) {
        const char *where = main ? "main window, " : "about window, ";
        const auto row = [&](const char *how, int code, bool opens) {
            QTest::newRow((QByteArray(where) + how).constData()) << main << code << opens;
        };
        row("left button", 0, true);
        row("right button", 1, false);
        row("middle button", 2, false);
        row("Enter", 3, true);
        row("Space", 4, true);
    }
}

void TestAbout::onlyTheLeftButtonOrTheKeyboardOpensLinks()
{
    QFETCH(bool, mainWindow);
    QFETCH(int, how);
    QFETCH(bool, opens);
    // Codes 0 to 2 index the array of buttons; 3 and 4 are keys, sent straight to the label
    // whether or not it has the focus.
    const auto use = [how](QLabel *link) {
        const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
        if (how < 3)
            QTest::mouseClick(link, buttons[how]);
        else
            QTest::keyClick(link, how == 3 ? Qt::Key_Return : Qt::Key_Space);
    };
    Harness h;
    Form1 &form = h.show();
    if (mainWindow) {
        use(named<QLabel>(form, "Label6"));
    } else {
        QVERIFY(whileAboutShown(form,
                                [&](frmAbout &about) { use(named<QLabel>(about, "lblWeb", 2)); }));
    }
    QCOMPARE(h.shell.opened.size(), opens ? 1 : 0);
}

// Tab goes from the OK button to the mail link, then the second site, then the main site: indexes
// 1, 2, 0, not their numeric order. Enter on the last one must open that link alone.
void TestAbout::linksReachedByTab()
{
    Harness h;
    Form1 &form = h.show();
    QStringList reached;
    QVERIFY(whileAboutShown(form, [&](frmAbout &about) {
        // The application has a focus widget only while one of its windows is active, so the test
        // activates this one and waits for OK to hold the focus before pressing Tab.
        about.activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), named<QPushButton>(about, "cmdOK"));
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QWidget *focused = QApplication::focusWidget();
            // Where nothing has the focus an empty text is added, so the comparison below fails
            // with the whole sequence in view.
            reached.append(focused ? frmAbout::tag(qobject_cast<const QLabel *>(focused))
                                   : QString());
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    QCOMPARE(reached, QStringList({mailTarget(), QString::fromUtf8(buildinfo::secondWebAddress),
                                   QString::fromUtf8(buildinfo::webAddress)}));
    QCOMPARE(h.shell.opened, QStringList{QString::fromUtf8(buildinfo::webAddress)});
}

// The test class is declared in this source file rather than in a header, so its moc output has to
// be included here as well.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
