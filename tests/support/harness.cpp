/*
 * Drives the real main window from tests through its own widgets and the files around it. The
 * constructor sets the process environment, then open() builds the settings and a window over the
 * test's folders, so files and settings that the window should find at its start are written
 * before that call. Reading or clicking catalogue entries needs an open window, while the file
 * helpers work without one. The free functions at the end act on whichever form they are handed.
 */
#include "support/harness.h"

#include "lists/listname.h"
#include "main_window/listbox/listdocument.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextCursor>

Harness::Harness(const lists::WatchTiming &timing)
    : settingsFile(settingsDir.filePath(QStringLiteral("settings.ini")))
    , watchTiming(timing)
{
    // These change the whole test process and are not put back; a later harness overwrites them.
    qputenv("XDG_STATE_HOME", QFile::encodeName(stateDir.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir.path()));
    // A first start follows the desktop's language: the tests' desktop speaks English,
    // whatever the machine running them does.
    qputenv("LC_ALL", "C.UTF-8");
    qunsetenv("LANGUAGE");
    qunsetenv("LC_MESSAGES");
}

Harness::~Harness()
{
    discard();
}

Form1 &Harness::open(Form1::FirstLoad firstLoad)
{
    discard();
    settings = std::make_unique<platform::Settings>(settingsFile);
    const QString folder = listDirectory.isEmpty() ? dir.path() : listDirectory;
    platform::Platform platform{dialogs, *settings, clock, printer, shell, folder};
    platform.watchTiming = watchTiming;
    window = std::make_unique<Form1>(platform, nullptr, firstLoad);
    return *window;
}

Form1 &Harness::show(Form1::FirstLoad firstLoad)
{
    Form1 &form = open(firstLoad);
    form.show();
    // A window that is not exposed in time only gives a warning, and the test goes on with it.
    if (!QTest::qWaitForWindowExposed(&form))
        qWarning("window not exposed");
    return form;
}

Form1 &Harness::showOn(const QString &fileName, const QByteArray &bytes)
{
    // Written before the window is built, so that its first load can find the file and
    // clickEntry() its entry.
    writeFile(fileName, bytes);
    Form1 &form = show();
    clickEntry(lists::nameOfFile(fileName));
    return form;
}

void Harness::discard()
{
    // The window was given a reference to the settings, so it has to be destroyed before them.
    window.reset();
    settings.reset();
}

QString Harness::path(const QString &fileName) const
{
    return QDir(dir.path()).filePath(fileName);
}

void Harness::writeFile(const QString &fileName, const QByteArray &bytes) const
{
    QFile file(path(fileName));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray Harness::readFile(const QString &fileName) const
{
    QFile file(path(fileName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool Harness::exists(const QString &fileName) const
{
    return QFile::exists(path(fileName));
}

void Harness::storeSetting(const QString &key, const QString &value) const
{
    QSettings store(settingsFile, QSettings::IniFormat);
    store.setValue(QStringLiteral("Molvane 3/") + key, value);
}

QString Harness::storedSetting(const QString &key) const
{
    // The open settings are synced first, as the value is read back through a second QSettings on
    // the same file. A missing key gives an empty text.
    if (settings)
        settings->sync();
    QSettings store(settingsFile, QSettings::IniFormat);
    return store.value(QStringLiteral("Molvane 3/") + key).toString();
}

QStringList Harness::entries() const
{
    QStringList result;
    const QListWidget *list = named<QListWidget>(*window, "List1");
    for (int i = 0; i < list->count(); ++i)
        result.append(list->item(i)->text());
    return result;
}

QString Harness::selectedEntry() const
{
    const QListWidgetItem *item = named<QListWidget>(*window, "List1")->currentItem();
    return item ? item->text() : QString();
}

// Clicks the first entry whose text matches exactly. A missing entry fails the test but returns
// only from here, so the caller still runs on.
void Harness::clickEntry(const QString &entry, Wait wait)
{
    QListWidget *list = named<QListWidget>(*window, "List1");
    const QList<QListWidgetItem *> found = list->findItems(entry, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(entry));
    const QRect place = list->visualItemRect(found.first());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
    // A large list is read on a thread of its own meanwhile, and shown in slices.
    if (wait == Wait::UntilShown)
        QTRY_VERIFY_WITH_TIMEOUT(window->carregando() != -1, 120000);
}

QProcessEnvironment Harness::childEnvironment() const
{
    QProcessEnvironment env = childHome.environment();
    // Inserting replaces what childHome set for the same names, so these must come after its
    // environment is taken.
    env.insert(QStringLiteral("XDG_STATE_HOME"), stateDir.path());
    env.insert(QStringLiteral("XDG_DATA_HOME"), dataDir.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

void typeItem(Form1 &form, const QString &item)
{
    named<QPlainTextEdit>(form, "Text1")->setPlainText(item);
    QTest::mouseClick(named<QPushButton>(form, "Command1"), Qt::LeftButton);
}

QPlainTextEdit *listBox(const Form1 &form)
{
    return named<QPlainTextEdit>(form, "Text3");
}

void select(const Form1 &form, lists::ListPlace anchor, lists::ListPlace position)
{
    QTextDocument *document = listBox(form)->document();
    QTextCursor cursor(document);
    // The first call moves both ends of the cursor and the second only its position, so an anchor
    // that lies after the position selects backwards.
    cursor.setPosition(listdocument::positionOf(document, anchor));
    cursor.setPosition(listdocument::positionOf(document, position), QTextCursor::KeepAnchor);
    listBox(form)->setTextCursor(cursor);
}

QString noticeText(const Form1 &form)
{
    // isVisible() is also false while the window itself is not shown, so a test needs show()
    // rather than open() to read a notice.
    const auto *notice = named<QLabel>(form, "Notice");
    return notice->isVisible() ? notice->text() : QString();
}
