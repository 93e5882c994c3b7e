// The desktop's search over the lists, asked with gdbus as the shell asks it, on a session bus
// of the test's own that starts the real program's provider by D-Bus activation.

#include "app/singleinstance.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <csignal>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Set, to the test's folder, once the test runs on its own bus.
constexpr char busFolderVariable[] = "MOLVANE_TEST_SEARCH_BUS";
// Also the name inside the .service file that runOnProviderBus() writes. A call to this name while
// nobody owns it makes the bus start the program, so the two must stay the same.
const QString busName = u"example.harvolt.molvane.SearchProvider"_s;
const QString objectPath = u"/example/harvolt/molvane/SearchProvider"_s;

// Empty unless this process was run again under the bus of its own; init() and cleanupTestCase()
// tell the two cases apart by that.
QString folder()
{
    return qEnvironmentVariable(busFolderVariable);
}

// Must be the path given as Folder in the settings written below: nothing else ties the lists a
// test writes to those the provider reads.
QString listsFolder()
{
    return folder() + u"/lists"_s;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

/**
 * Makes the folder, a bus configuration whose services start the program built here, and
 * the settings that give its lists folder; then runs the test again under that bus.
 */
void runOnProviderBus(int argc, char *argv[])
{
    // The variable is both message and guard. The second run inherits it, returns here and goes on
    // to the tests; without this check the program would start itself again without end.
    if (qEnvironmentVariableIsSet(busFolderVariable))
        return;
    // An array and not a pointer to a literal, because mkdtemp() writes the folder's name over the
    // X's in place and returns this same buffer.
    char pattern[] = "/tmp/molvane-search-XXXXXX";
    const char *made = ::mkdtemp(pattern);
    if (!made)
        return;
    const QString dir = QString::fromLocal8Bit(made);
    writeFile(dir + u"/services/"_s + busName + u".service"_s,
              "[D-BUS Service]\nName=" + busName.toUtf8()
                  + "\nExec=" MOLVANE_BINARY " --search-provider\n");
    // The session's own configuration, with the folder above as a place of services.
    writeFile(dir + u"/session.conf"_s,
              "<busconfig><include>/usr/share/dbus-1/session.conf</include><servicedir>"
                  + dir.toUtf8() + "/services</servicedir></busconfig>\n");
    // QSettings writes a space in a group's name as %20, so this group is read as "Molvane 3". The
    // file is found through XDG_CONFIG_HOME, set below to the config folder.
    writeFile(dir + u"/config/Harvolt/Molvane.conf"_s,
              "[Molvane%203]\nFolder=" + dir.toUtf8() + "/lists\nIdioma=1\n");
    QDir().mkpath(dir + u"/lists"_s);
    qputenv(busFolderVariable, made);
    // Set before the exec, so that the bus daemon inherits these, and from it the provider it
    // starts: all of them use the test's folder in place of the user's settings.
    qputenv("XDG_CONFIG_HOME", (dir + u"/config"_s).toLocal8Bit());
    qputenv("HOME", made);
    qputenv("XDG_RUNTIME_DIR", made);
    // A window the search opens shows nowhere.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::string config = "--config-file=" + dir.toStdString() + "/session.conf";
    // dbus-run-session starts a bus, runs what follows "--" on it and ends the bus when that
    // exits. The test's own arguments go along, as in "dbus-run-session --config-file=... --
    // ./test search".
    std::vector<std::string> words{"dbus-run-session", config, "--"};
    words.insert(words.end(), argv, argv + argc);
    // These pointers lead into the strings of words, which must not change from here to the exec.
    // execvp() needs the null pointer as the end of the list.
    std::vector<char *> args;
    for (std::string &word : words)
        args.push_back(word.data());
    args.push_back(nullptr);
    ::execvp(args[0], args.data());
    // Reached only when the exec failed, for instance because dbus-run-session is not installed.
    // With the variable gone folder() is empty, and init() skips the tests.
    qunsetenv(busFolderVariable);
}

/** A call as the shell makes it; its answer in GVariant's text. */
QString call(const QString &method, const QStringList &arguments)
{
    QProcess gdbus;
    // Each argument reaches gdbus as a word of its own, with no shell between, so GVariant text
    // such as ['oat milk'] needs no further quoting.
    gdbus.start(u"gdbus"_s, QStringList{u"call"_s, u"--session"_s, u"--dest"_s, busName,
                                        u"--object-path"_s, objectPath, u"--method"_s,
                                        u"org.gnome.Shell.SearchProvider2."_s + method}
                                + arguments);
    if (!gdbus.waitForFinished(60000) || gdbus.exitCode() != 0)
        qWarning("gdbus: %s", gdbus.readAllStandardError().constData());
    return QString::fromUtf8(gdbus.readAllStandardOutput()).trimmed();
}

// Writes a GVariant array of strings: milk and oat become ['milk', 'oat']. Nothing is escaped, so
// the strings must hold no apostrophe or backslash.
QString array(const QStringList &strings)
{
    QStringList quoted;
    for (const QString &s : strings)
        quoted.append(u'\'' + s + u'\'');
    return u'[' + quoted.join(u", "_s) + u']';
}

// Takes whatever stands between apostrophes, in the order printed: (['a', 'b'],) gives a and b. An
// empty array or an empty answer gives no ids.
QStringList idsOf(const QString &answer)
{
    QStringList ids;
    static const QRegularExpression quoted(u"'([^']*)'"_s);
    for (const QRegularExpressionMatch &m : quoted.globalMatch(answer))
        ids.append(m.captured(1));
    return ids;
}

/** Each result as the shell shows it: "name (description)". */
QStringList shown(const QStringList &ids)
{
    const QString metas = call(u"GetResultMetas"_s, {array(ids)});
    // Matches only a dictionary of exactly these three keys in this order, with string values in
    // apostrophes. A result printed in another form is left out, and the test's compare then shows
    // it missing.
    static const QRegularExpression result(
        u"\\{'description': <'([^']*)'>, 'id': <'[^']*'>, 'name': <'([^']*)'>\\}"_s);
    QStringList results;
    for (const QRegularExpressionMatch &m : result.globalMatch(metas))
        results.append(m.captured(2) + u" ("_s + m.captured(1) + u')');
    return results;
}

// Empties the folder first, so no list of an earlier test or row is found. The times start a day
// back and go up a minute per list, so even a thousand lists (16 h 40 min) stay in the past.
void writeLists(const QList<std::pair<QString, QByteArray>> &lists)
{
    QDir(listsFolder()).removeRecursively();
    QDir().mkpath(listsFolder());
    QDateTime when = QDateTime::currentDateTimeUtc().addDays(-1);
    for (const auto &[name, bytes] : lists) {
        const QString path = listsFolder() + u'/' + name;
        writeFile(path, bytes);
        // Opened again after writeFile() has closed its own handle, so that no later write moves
        // the time. ReadWrite keeps the bytes, where WriteOnly alone would empty the file.
        QFile file(path);
        // Each list newer than the one before.
        when = when.addSecs(60);
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(when, QFileDevice::FileModificationTime);
    }
}

// The process that owns a name on the bus, or 0 when nobody does: gdbus then prints its error
// elsewhere, the pattern finds no "uint32 1234" and an empty capture converts to 0.
qint64 pidOf(const QString &name)
{
    QProcess gdbus;
    gdbus.start(u"gdbus"_s, {u"call"_s, u"--session"_s, u"--dest"_s, u"org.freedesktop.DBus"_s,
                             u"--object-path"_s, u"/org/freedesktop/DBus"_s, u"--method"_s,
                             u"org.freedesktop.DBus.GetConnectionUnixProcessID"_s, name});
    gdbus.waitForFinished(30000);
    static const QRegularExpression number(u"uint32 (\\d+)"_s);
    return number.match(QString::fromUtf8(gdbus.readAllStandardOutput())).captured(1).toLongLong();
}

/** The window of the folder, as the search sees it on the bus: it notes what it is asked. */
class WindowStandIn final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", MOLVANE_WINDOW_INTERFACE)

public:
    QStringList asked;

public slots:
    // The scriptable mark is what ExportScriptableSlots looks for. The parameter types make the
    // D-Bus signature string, int64, string, the same that the monitor prints in
    // activatingOpensTheList().
    Q_SCRIPTABLE bool ShowItem(const QString &fileName, qlonglong line, const QString &text)
    {
        asked.append(u"%1 %2 %3"_s.arg(fileName).arg(line).arg(text));
        return true;
    }
};

/** Prints the calls on the windows' interface, once it watches: dbus-monitor. */
struct WindowCalls
{
    QProcess monitor;
    QString seen;

    // Returns only once the monitor is watching, so a call made after it cannot be missed.
    bool start()
    {
        monitor.start(u"dbus-monitor"_s,
                      {u"--session"_s, u"type='method_call',interface='"_s
                                           + platform::SingleInstance::interfaceName() + u"'"_s});
        // It is told its name as it begins to watch.
        return monitor.waitForStarted(30000)
               && QTest::qWaitFor([this] { return read().contains(u"NameLost"_s); }, 30000);
    }
    // Reading drains the process, so the pieces are gathered in seen and the whole text is
    // returned. A call whose lines arrive in two reads is still found.
    const QString &read()
    {
        seen += QString::fromUtf8(monitor.readAllStandardOutput());
        return seen;
    }
    ~WindowCalls()
    {
        monitor.kill();
        monitor.waitForFinished(30000);
    }
};

} // namespace

class TestSearchProvider : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanupTestCase();
    void search_data();
    void search();
    void narrows();
    void aThousandLists();
    void activatingOpensTheList();
    void activatingInTheWindowOpen();
};

void TestSearchProvider::init()
{
    if (folder().isEmpty())
        QSKIP("dbus-run-session is missing (package dbus-daemon): no session bus to test on");
}

// Runs even when init() skipped the tests, so both steps look at folder() first.
void TestSearchProvider::cleanupTestCase()
{
    // The provider would wait a minute for the next search.
    if (const qint64 pid = folder().isEmpty() ? 0 : pidOf(busName))
        ::kill(pid_t(pid), SIGTERM);
    if (!folder().isEmpty())
        QDir(folder()).removeRecursively();
}

void TestSearchProvider::search_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QStringList>("results");

    // The names are shown without their leading mark and the default list under its entry's title.
    // By the times writeLists() sets, Shop is the newest, then the default list, then Old.
    QTest::newRow("one term, newest list first")
        << QStringList{u"milk"_s}
        << QStringList{u"semi-skimmed MILK (Shop)"_s, u"Milk and honey (<-- Default -->)"_s,
                       u"milk (Old)"_s};
    QTest::newRow("every term, case and accents aside")
        << QStringList{u"PAO"_s, u"doce"_s} << QStringList{u"pão doce (Shop)"_s};
    QTest::newRow("a term no item holds") << QStringList{u"milk"_s, u"tea"_s} << QStringList();
    QTest::newRow("blank terms") << QStringList{u" "_s} << QStringList();
}

void TestSearchProvider::search()
{
    QFETCH(QStringList, terms);
    QFETCH(QStringList, results);
    // notes.txt holds milk too but is no .mv3 file, so no row expects it. "Pao" matches the first
    // term of the second row and not "doce", so only "pão doce" is left there.
    writeLists({{u"Old.mv3"_s, "#  milk\r\n#  bread\r\n"},
                {u"Molvane3.mv3"_s, "#  Milk and honey\r\n"},
                {u"notes.txt"_s, "#  milk\r\n"},
                {u"Shop.mv3"_s, "#  semi-skimmed MILK\n#  pão doce\n#  Pao\n"}});
    const QStringList ids = idsOf(call(u"GetInitialResultSet"_s, {array(terms)}));
    QCOMPARE(shown(ids), results);
}

void TestSearchProvider::narrows()
{
    writeLists(
        {{u"Shop.mv3"_s, "#  milk\r\n#  oat milk\r\n"}, {u"Work.mv3"_s, "#  call Milko\r\n"}});
    const QStringList first = idsOf(call(u"GetInitialResultSet"_s, {array({u"milk"_s})}));
    // Three, since a term also matches inside a word: "milk", "oat milk" and "call Milko".
    QCOMPARE(first.size(), 3);
    // As the user types on, the shell passes the ids it already has together with all the terms,
    // and the provider narrows those.
    const QStringList narrowed
        = idsOf(call(u"GetSubsearchResultSet"_s, {array(first), array({u"milk"_s, u"OAT"_s})}));
    QCOMPARE(shown(narrowed), QStringList{u"oat milk (Shop)"_s});
}

void TestSearchProvider::aThousandLists()
{
    QList<std::pair<QString, QByteArray>> lists;
    for (int i = 0; i < 1000; ++i) {
        QByteArray text;
        for (int line = 0; line < 300; ++line)
            text += "#  item " + QByteArray::number(line) + " of a list\r\n";
        // True for 7, 107 and so on up to 907: ten of the thousand lists. The last of them was
        // written last, so its needle comes first in the answer.
        if (i % 100 == 7)
            text += "#  the needle\r\n";
        lists.append({u"list %1.mv3"_s.arg(i, 4, 10, QChar(u'0')), text});
    }
    writeLists(lists);
    const QStringList ids = idsOf(call(u"GetInitialResultSet"_s, {array({u"NEEDLE"_s})}));
    QCOMPARE(ids.size(), 10);
    QCOMPARE(shown(ids.mid(0, 1)), QStringList{u"the needle (list 0907)"_s});
}

void TestSearchProvider::activatingOpensTheList()
{
    writeLists({{u"Molvane3.mv3"_s, "#  eggs\r\n"}, {u"Shop.mv3"_s, "#  milk\r\n"}});
    const QStringList ids = idsOf(call(u"GetInitialResultSet"_s, {array({u"milk"_s})}));
    QCOMPARE(ids.size(), 1);
    WindowCalls calls;
    QVERIFY(calls.start());
    // The last argument is the time of the click. Its type is written out, as a bare 0 would
    // otherwise be read as a plain int32.
    call(u"ActivateResult"_s, {ids.first(), array({u"milk"_s}), u"uint32 0"_s});
    // A window comes for the folder, though none was open, and is asked for the item.
    const QString window = platform::SingleInstance::busName(listsFolder());
    qint64 pid = 0;
    QTRY_VERIFY_WITH_TIMEOUT((pid = pidOf(window)) > 0, 60000);
    // Each argument of the call is printed on a line of its own. The item's line counts from 0:
    // milk is the only line here, while activatingInTheWindowOpen() has it second and expects 1.
    QTRY_VERIFY_WITH_TIMEOUT(calls.read().contains(u"member=ShowItem\n   string \"Shop.mv3\"\n"
                                                   "   int64 0\n   string \"#  milk\""_s),
                             60000);
    ::kill(pid_t(pid), SIGTERM);
    // The next test registers this same name itself, which it could not do while this window still
    // owned it.
    QTRY_VERIFY_WITH_TIMEOUT(pidOf(window) == 0, 30000);
}

void TestSearchProvider::activatingInTheWindowOpen()
{
    writeLists({{u"Shop.mv3"_s, "#  eggs\r\n#  milk\r\n"}});
    const QStringList ids = idsOf(call(u"GetInitialResultSet"_s, {array({u"milk"_s})}));
    QCOMPARE(ids.size(), 1);
    WindowStandIn window;
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString name = platform::SingleInstance::busName(listsFolder());
    // The object is registered before the name, so that whoever sees the name finds the object
    // ready. Its slot runs while the QTRY below lets events through.
    QVERIFY(bus.registerObject(platform::SingleInstance::objectPath(), &window,
                               QDBusConnection::ExportScriptableSlots));
    QVERIFY(bus.registerService(name));
    call(u"ActivateResult"_s, {ids.first(), array({u"milk"_s}), u"uint32 0"_s});
    QTRY_COMPARE_WITH_TIMEOUT(window.asked, QStringList{u"Shop.mv3 1 #  milk"_s}, 60000);
    bus.unregisterService(name);
    bus.unregisterObject(platform::SingleInstance::objectPath());
}

int main(int argc, char *argv[])
{
    // Comes before the application object, since a successful exec replaces the whole process and
    // nothing made earlier would be destroyed in order.
    runOnProviderBus(argc, argv);
    QCoreApplication app(argc, argv);
    TestSearchProvider test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_searchprovider.moc"
