/*
 * Measures start-up, idling, loading, adding and switching lists, each beside a bare Qt window, a
 * plain program or a goal, and returns the results as rows. What needs a fresh process is run by
 * starting this same executable with --start, --idle or --load. The matching child function builds
 * its window and prints one line, which the parent splits on spaces and reads by position, so the
 * two sides must change together. An idle child only says that it is ready and is then read from
 * outside through /proc. Loading, adding and switching are timed in this process, in windows that
 * stay open between rounds.
 */
#include "figures.h"

#include "windows.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace bench {

namespace {

// A fixed locale keeps the row names the same on every machine: 10000 gives "10,000" whatever the
// user's own settings are.
QString numbered(int count)
{
    return QLocale(QLocale::English).toString(count);
}

// Reads the directory anew on each call and returns bare file names without their path, sorted
// without regard to case. Besides filling the bare windows, it is timed by itself as the floor of
// a switch.
QStringList listFiles(const QString &dir)
{
    QDir listing(dir);
    listing.setNameFilters({QStringLiteral("*.mv3")});
    listing.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    listing.setSorting(QDir::Name | QDir::IgnoreCase);
    return listing.entryList();
}

// A file that cannot be opened gives the same empty result as an empty file, so callers that
// depend on the content have to check it in another way.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// One start as its child reported it: the time from the child's own clock, and the peak memory
// turned from kB into MiB.
struct Started
{
    double ms = 0;
    double peakMb = 0;
};

// The environment is copied at each call, so a DISPLAY set just before by x11StartupFigures()
// reaches the children started after it.
QProcessEnvironment childEnvironment(const QString &platformName)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), platformName);
    return env;
}

Started startOnce(const QString &kind, const QString &dir, const QString &platformName,
                  const QString &stateHome = {})
{
    QProcess child;
    QProcessEnvironment env = childEnvironment(platformName);
    // Without a state home given, the child keeps the environment's own. The two variables are set
    // together or not at all.
    if (!stateHome.isEmpty()) {
        env.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
        env.insert(QStringLiteral("MOLVANE_BENCH_STATE"), QStringLiteral("1"));
    }
    child.setProcessEnvironment(env);
    // Only the error channel is passed on to the terminal. Standard output stays a pipe, because
    // the numbers are read from it.
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), kind, dir});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("start-up child %s failed", qPrintable(kind));
    // "12.345 51200" becomes 12.345 ms and 50 MiB. The time needed to create the process is not in
    // it, since the child measures for itself.
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble() / 1024};
}

/** The window of a child: the program's own, or the bare floor with the same listing. */
struct ChildWindow
{
    // Exactly one of the two pointers is set. The design window is held through the bare one's
    // pointer, so the steps after the listing are shared by both.
    std::unique_ptr<AppWindow> app;
    std::unique_ptr<BareWindow> bare;

    ChildWindow(const QString &kind, const QString &dir)
    {
        if (kind == u"app") {
            // As the program starts: the window first, then its list.
            app = std::make_unique<AppWindow>(dir, Form1::FirstLoad::AfterShown);
            app->showAndSettle();
            return;
        }
        // What any window over a list directory needs: the listing and the default list.
        if (kind == u"design") {
            // The listing is given while the pointer still has its own type, as the move on the
            // next lines leaves it empty. A kind other than "app" and "design" gets the plain bare
            // window.
            auto design = std::make_unique<DesignWindow>();
            design->showListing(listFiles(dir));
            bare = std::move(design);
        } else {
            bare = std::make_unique<BareWindow>();
            bare->list->addItems(listFiles(dir));
        }
        // The text is set before the window is shown, so showing and settling cover the layout and
        // paint of the list as well.
        bare->text->setPlainText(
            QString::fromUtf8(readAll(QDir(dir).filePath(QStringLiteral("Molvane3.mv3")))));
        bare->showAndSettle();
    }
};

// The field is given with its colon. From a line such as "VmRSS:   51200 kB" the name is cut off,
// the blanks are trimmed and the first word, 51200, is returned.
qint64 rssKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(qsizetype(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    }
    // A field that is not found gives 0, like a status file that cannot be opened, and not an
    // error.
    return 0;
}

// Totals since the threads began, not rates. They mean something only as the difference of two
// readings, which is what idleOnce() returns.
struct Usage
{
    double cpuMs = 0;
    qint64 switches = 0; // voluntary context switches of all threads: each is a wakeup
};

Usage usageOf(qint64 pid)
{
    Usage usage;
    const QString proc = QStringLiteral("/proc/%1/task/").arg(pid);
    const QStringList tasks = QDir(proc).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // Adds up the threads that exist at this moment. A thread that ends between the listing and
    // the reading cannot be opened any more and is passed over.
    for (const QString &task : tasks) {
        // The first field is the time the thread ran, in nanoseconds: finer than clock ticks.
        QFile schedstat(proc + task + QStringLiteral("/schedstat"));
        if (schedstat.open(QIODevice::ReadOnly))
            usage.cpuMs += schedstat.readAll().split(' ').value(0).toDouble() / 1e6;
        QFile status(proc + task + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : status.readAll().split('\n')) {
            // 24 is the length of the field's name with its colon. Matching at the start of the
            // line also keeps out the "nonvoluntary_ctxt_switches:" line, which contains the same
            // words.
            if (line.startsWith("voluntary_ctxt_switches:"))
                usage.switches += line.mid(24).trimmed().toLongLong();
        }
    }
    return usage;
}

/** A child window left alone for the given time, after a second to settle. */
Usage idleOnce(const QString &kind, const QString &dir, int seconds, const QString &platformName)
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment(platformName));
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--idle"), kind, dir});
    // The child writes its line only when its window is shown and settled, so the first bytes to
    // arrive mark the end of its start-up, whatever they say.
    if (!child.waitForReadyRead(60000))
        qFatal("idle child %s did not start", qPrintable(kind));
    QThread::sleep(1);
    // Both readings are taken from this process, so measuring does not wake the child. Its
    // start-up cost is in both and drops out in the difference.
    const Usage before = usageOf(child.processId());
    QThread::sleep(unsigned(seconds));
    const Usage after = usageOf(child.processId());
    // Nobody closes the child's window, so its event loop would go on. It is killed, and for that
    // reason its exit code is not checked as it is for the other children.
    child.kill();
    child.waitForFinished(10000);
    return {after.cpuMs - before.cpuMs, after.switches - before.switches};
}

} // namespace

int startChild(const QString &kind, const QString &dir, const QElapsedTimer &sinceMain)
{
    const ChildWindow window(kind, dir);
    // Read as soon as the constructor returns, when the window has been shown and has settled, and
    // before the memory is read or anything is printed. The clock was started by the caller.
    const double ms = double(sinceMain.nsecsElapsed()) / 1e6;
    std::printf("%.3f %lld\n", ms, static_cast<long long>(peakRssKb()));
    return 0;
}

int idleChild(const QString &kind, const QString &dir)
{
    const ChildWindow window(kind, dir);
    std::printf("ready\n");
    // Output to a pipe is buffered in blocks. Without the flush the short line would stay in this
    // process while its event loop runs, and the parent would give up after a minute.
    std::fflush(stdout);
    return QCoreApplication::exec();
}

int loadChild(const QString &kind, const QString &dir)
{
    const QString file = QDir(dir).filePath(QStringLiteral("Molvane3.mv3"));
    qint64 before = 0;
    QElapsedTimer timer;
    double shownMs = 0;
    // What follows a load (the file compared again, the version kept) peaks within seconds.
    const auto shownAndAfter = [&] {
        // The time is taken before the three seconds begin, so they count for the peak memory but
        // not for the time shown. An event loop runs meanwhile instead of a sleep, so that timers
        // and queued work of the window still get their turn.
        shownMs = double(timer.nsecsElapsed()) / 1e6;
        QEventLoop after;
        QTimer::singleShot(3000, &after, &QEventLoop::quit);
        after.exec();
    };
    if (kind == u"app") {
        AppWindow app(dir, Form1::FirstLoad::AfterShown);
        // The window exists but has not loaded its list, which it does only after being shown.
        // Memory used by the window itself is therefore in this value and is subtracted by the
        // parent.
        before = rssKb("VmRSS:");
        timer.start();
        app.showAndSettle();
        // The text's length counts characters and the file's size counts bytes, so the two need
        // not be equal. Half is low enough to allow for that and still tells a loaded list from an
        // empty one.
        if (app.form().listTextLength() < QFileInfo(file).size() / 2)
            qFatal("the large list was not shown");
        shownAndAfter();
    } else {
        BareWindow bare;
        bare.showAndSettle();
        // The bare window is shown and settled before the clock starts, so its time covers only
        // reading, decoding, setting and laying out the text.
        before = rssKb("VmRSS:");
        timer.start();
        bare.text->setPlainText(QString::fromUtf8(readAll(file)));
        settle();
        shownAndAfter();
    }
    std::printf("%.3f %lld %lld\n", shownMs, static_cast<long long>(before),
                static_cast<long long>(peakRssKb()));
    return 0;
}

QList<Row> startupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                          const Runs &runs, const QString &platformName)
{
    const QString group = QStringLiteral("start-up to shown and idle (main() on), ") + platformName;
    QList<Row> rows;
    // The same lists with no default list file: the folder is what tells its spelling.
    QTemporaryDir noDefaultDir;
    // The directory is filled before any child starts and stays until the function returns,
    // because the last case refers to it by path.
    writeListFiles(noDefaultDir.path(), lists, listBytes(1000));
    const struct
    {
        QString what;
        QString dir;
    } cases[]
        = {{QStringLiteral("empty directory"), emptyDir},
           {numbered(lists) + QStringLiteral(" lists"), fullDir},
           {numbered(lists) + QStringLiteral(" lists, no default list"), noDefaultDir.path()}};
    for (const auto &c : cases) {
        // Each case collects one value per run and window kind and reports the medians, so a
        // single slow start has little weight. With 10 runs a case starts 30 processes.
        QList<double> appMs, bareMs, designMs, appMb, bareMb, designMb;
        // Alternating, so that a slow spell of the machine falls on all three alike.
        for (int i = 0; i < runs.startup; ++i) {
            const Started app = startOnce(QStringLiteral("app"), c.dir, platformName);
            const Started design = startOnce(QStringLiteral("design"), c.dir, platformName);
            const Started bare = startOnce(QStringLiteral("bare"), c.dir, platformName);
            appMs.append(app.ms);
            appMb.append(app.peakMb);
            designMs.append(design.ms);
            designMb.append(design.peakMb);
            bareMs.append(bare.ms);
            bareMb.append(bare.peakMb);
        }
        // The design window is the floor that counts (goal 1.05x, +1 MiB); the bare window,
        // without the design's fonts and pictures, is shown for comparison, not judged.
        rows.append({group, QStringLiteral("start-up, ") + c.what, median(appMs),
                     QStringLiteral("design window, same listing"), median(designMs),
                     QStringLiteral("ms")});
        rows.append({group, QStringLiteral("peak RSS, ") + c.what, median(appMb),
                     QStringLiteral("design window, same listing"), median(designMb),
                     QStringLiteral("MB")});
        rows.append({group, QStringLiteral("start-up, ") + c.what, median(appMs),
                     QStringLiteral("bare window, same listing (not judged)"), median(bareMs),
                     QStringLiteral("ms")});
        rows.append({group, QStringLiteral("peak RSS, ") + c.what, median(appMb),
                     QStringLiteral("bare window, same listing (not judged)"), median(bareMb),
                     QStringLiteral("MB")});
    }
    return rows;
}

QList<Row> historyStartupFigures(const Runs &runs)
{
    const QString group = QStringLiteral("start-up to shown and idle (main() on), offscreen");
    // A default list to read, whose version a start keeps.
    QTemporaryDir dir;
    writeFile(QDir(dir.path()).filePath(QStringLiteral("Molvane3.mv3")), listBytes(1000));
    QTemporaryDir none;
    QTemporaryDir full;
    // 10,000 versions of a kilobyte, made within the hour (none too old, all in 20 MB), named
    // as the history names them: the hash of a list's path, the time, the hash of the text.
    const QString history = full.filePath(QStringLiteral("Harvolt/Molvane/history"));
    // This is the path below the state home that startOnce() hands to the child, so the versions
    // are found only by the runs that are given the full directory.
    QDir().mkpath(history);
    QFile::setPermissions(history, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // An hour before the present. Version i is stamped i milliseconds later, so the 10,000 times
    // are distinct, span ten seconds and do not lie in the future.
    const qint64 now = QDateTime::currentMSecsSinceEpoch() - 60 * 60 * 1000;
    const QByteArray text = listBytes(1000);
    for (int i = 0; i < 10000; ++i) {
        // Hashing the loop number gives each version a different name without making different
        // texts. 32 of the 64 hexadecimal digits are kept.
        const QByteArray hash
            = QCryptographicHash::hash(QByteArray::number(i), QCryptographicHash::Sha256)
                  .toHex()
                  .left(32);
        // The first 16 digits written twice fill the 32 places of the path's hash, so the versions
        // belong to different lists. The time is padded to 16 digits: 1700000000000 becomes
        // 0001700000000000.
        writeFile(QStringLiteral("%1/%2-%3-%4.version")
                      .arg(history, QString::fromLatin1(hash.left(16).repeated(2)))
                      .arg(now + i, 16, 10, QLatin1Char('0'))
                      .arg(QString::fromLatin1(hash)),
                  text);
    }
    QList<double> fullMs, noneMs;
    // Alternating, so that a slow spell of the machine falls on both alike.
    for (int i = 0; i < runs.startup; ++i) {
        // Both starts use the same list directory and differ only in the state home, so the
        // difference between them comes from the history kept there.
        fullMs.append(
            startOnce(QStringLiteral("app"), dir.path(), QStringLiteral("offscreen"), full.path())
                .ms);
        noneMs.append(
            startOnce(QStringLiteral("app"), dir.path(), QStringLiteral("offscreen"), none.path())
                .ms);
    }
    return {{group, QStringLiteral("start-up, 10,000 earlier versions"), median(fullMs),
             QStringLiteral("the same with none (goal 1.05x)"), median(noneMs),
             QStringLiteral("ms")}};
}

QList<Row> x11StartupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                             const Runs &runs)
{
    // The server lives until the end of the function, which has to be after the last child has
    // been measured. If it cannot be started the result is empty and the other figures are
    // unaffected.
    XServer server;
    if (!server.start("start-up under X11"))
        return {};
    const QByteArray oldDisplay = qgetenv("DISPLAY");
    // The children take their display from this process's environment, so it is changed only
    // around the two measurements and then set back for whatever runs next.
    qputenv("DISPLAY", server.display());
    QList<Row> rows = startupFigures(emptyDir, fullDir, lists, runs, QStringLiteral("xcb"));
    rows += idleFigures(fullDir, runs, QStringLiteral("xcb"));
    qputenv("DISPLAY", oldDisplay);
    return rows;
}

QList<Row> idleFigures(const QString &dir, const Runs &runs, const QString &platformName)
{
    const QString group = QStringLiteral("idle for %1 s, shown window left alone, %2")
                              .arg(runs.idleSeconds)
                              .arg(platformName);
    // Each window is watched once and not several times, one after the other, so this takes a
    // little over twice the idle time.
    const Usage app = idleOnce(QStringLiteral("app"), dir, runs.idleSeconds, platformName);
    const Usage bare = idleOnce(QStringLiteral("bare"), dir, runs.idleSeconds, platformName);
    // The wakeups appear twice, against the bare window and against the goal. One wakeup in 30
    // seconds makes the goal 2 for a watch of 60 seconds.
    return {
        {group, QStringLiteral("CPU time"), app.cpuMs, QStringLiteral("bare window"), bare.cpuMs,
         QStringLiteral("ms")},
        {group, QStringLiteral("wakeups"), double(app.switches), QStringLiteral("bare window"),
         double(bare.switches), QStringLiteral("")},
        {group, QStringLiteral("wakeups"), double(app.switches),
         QStringLiteral("twice a minute (the clock's goal)"), runs.idleSeconds / 30.0,
         QStringLiteral("")},
    };
}

QList<Row> largeListMemoryFigures(const Runs &runs)
{
    const QString group
        = QStringLiteral("a 100 MB list shown in a fresh process, peak to 3 s after");
    QTemporaryDir dir;
    const QByteArray bytes = listBytes(100'000'000);
    writeFile(dir.filePath(QStringLiteral("Molvane3.mv3")), bytes);
    // In MiB, like the memory figures: 100,000,000 bytes are about 95.4, which puts the goal of
    // eight times the file near 763.
    const double fileMb = double(bytes.size()) / (1024 * 1024);
    QList<double> appMs, bareMs, appMb, bareMb;
    for (int i = 0; i < std::max(1, 3 / runs.scale); ++i) {
        for (const QString &kind : {QStringLiteral("app"), QStringLiteral("bare")}) {
            QProcess child;
            child.setProcessEnvironment(childEnvironment(QStringLiteral("offscreen")));
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--load"), kind, dir.path()});
            if (!child.waitForFinished(300000) || child.exitCode() != 0)
                qFatal("load child %s failed", qPrintable(kind));
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            const double ms = f.value(0).toDouble();
            // The third number is the peak and the second the memory held before the load, both in
            // kB. Their difference leaves out what the window needs without a list.
            const double mb = (f.value(2).toDouble() - f.value(1).toDouble()) / 1024;
            (kind == u"app" ? appMs : bareMs).append(ms);
            (kind == u"app" ? appMb : bareMb).append(mb);
        }
    }
    return {
        {group, QStringLiteral("shown, from show()"), median(appMs),
         QStringLiteral("read, decode, set in bare widget"), median(bareMs), QStringLiteral("ms")},
        {group, QStringLiteral("peak RSS over the window's own"), median(appMb),
         QStringLiteral("the same bare"), median(bareMb), QStringLiteral("MB")},
        {group, QStringLiteral("peak RSS over the window's own"), median(appMb),
         QStringLiteral("8x the file (the goal)"), 8 * fileMb, QStringLiteral("MB")},
    };
}

QList<Row> loadFigures(const Runs &runs)
{
    const QString group = QStringLiteral("CarregarLista");
    QTemporaryDir dir;
    const struct
    {
        QString what;
        QString file;
        qsizetype size;
        // The number of rounds at scale 1. It falls with the size, as a large load takes long
        // enough to be measured in a few rounds, and is divided by the scale but never below 3.
        int runs;
    } cases[]
        = {{QStringLiteral("1 KB"), QStringLiteral("small.mv3"), 1000, 60},
           {QStringLiteral("60 KB"), QStringLiteral("limit.mv3"), 60000, 40},
           {QStringLiteral("10 MB (250,000 lines)"), QStringLiteral("large.mv3"), 10000000, 5},
           {QStringLiteral("50 MB (1,250,000 lines)"), QStringLiteral("huge.mv3"), 50000000, 3}};
    // The files are written before the window is made, so that the directory no longer changes
    // while loads are timed in it.
    for (const auto &c : cases)
        writeFile(dir.filePath(c.file), listBytes(c.size));

    AppWindow app(dir.path());
    app.showAndSettle();
    BareWindow bare;
    bare.showAndSettle();

    QList<Row> rows;
    QList<double> appMs, bareMs;
    for (const auto &c : cases) {
        const int n = std::max(3, c.runs / runs.scale);
        const QString path = dir.filePath(c.file);
        // No preparation is needed: a load replaces the whole text, so a round starts from the
        // same list that the round before it left.
        const double a = medianMs(n, [&] { app.form().CarregarLista(c.file); });
        const double b
            = medianMs(n, [&] { bare.text->setPlainText(QString::fromUtf8(readAll(path))); });
        appMs.append(a);
        bareMs.append(b);
        rows.append({group, QStringLiteral("load ") + c.what, a,
                     QStringLiteral("read, decode, set in bare widget"), b, QStringLiteral("ms")});
    }
    // Takes the cases by position, with 60 KB at 1 and 10 MB at 2, so their order in the table
    // matters. 10,000,000 / 60,000 is about 167, and a ratio near that means that the time grows
    // in step with the size.
    rows.append({group, QStringLiteral("growth 60 KB to 10 MB (bytes x167)"),
                 appMs.at(2) / appMs.at(1), QStringLiteral("growth of the floor"),
                 bareMs.at(2) / bareMs.at(1), QStringLiteral("x")});
    rows.append({group, QStringLiteral("growth 60 KB to 50 MB (bytes x833)"),
                 appMs.at(3) / appMs.at(1), QStringLiteral("growth of the floor"),
                 bareMs.at(3) / bareMs.at(1), QStringLiteral("x")});
    return rows;
}

QList<Row> addFigures(const Runs &runs)
{
    const QString group = QStringLiteral("Add");
    QTemporaryDir dir;
    AppWindow app(dir.path());
    app.showAndSettle();
    Form1 &form = app.form();
    auto *add = form.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *listBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
    auto *itemBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    BareWindow bare;
    bare.showAndSettle();

    // A list just under the limit, where Add still takes one more item, and a list of a page.
    QByteArray full = listBytes(60000);
    // Tops the list up with spaces where listBytes() stops short of the size asked for, so that
    // the text has at least 60,000 bytes.
    while (full.size() < 60000)
        full += ' ';
    const QString fullText = QString::fromUtf8(full);
    const QString pageText = QString::fromUtf8(listBytes(2000));

    // Each Add is timed in the state that the Add before it left: the list's end in view.
    const int n = std::max(5, 200 / runs.scale);
    const auto appAdd = [&](const QString &text) {
        return medianMs(
            n, [&] { add->click(); },
            [&] {
                // Sets the whole text again before each round, because an Add leaves the list
                // longer. Otherwise the list at the limit would be full after one round and the
                // later ones would time a refusal.
                form.setListText(text);
                listBox->moveCursor(QTextCursor::End);
                listBox->ensureCursorVisible();
                itemBox->setPlainText(QStringLiteral("milk"));
            });
    };
    // Bare, an item shows as a line more, a counter and an emptied item box.
    const auto bareAdd = [&](const QString &text) {
        return medianMs(
            n,
            [&] {
                bare.text->appendPlainText(bare.item->toPlainText());
                bare.counter->setText(QString::number(bare.text->blockCount()));
                bare.item->clear();
            },
            [&] {
                bare.text->setPlainText(text);
                bare.text->moveCursor(QTextCursor::End);
                bare.text->ensureCursorVisible();
                // The item is given with its "#  " already in front, since the bare box appends
                // the text as it stands.
                bare.item->setPlainText(QStringLiteral("#  milk"));
            });
    };
    const double empty = appAdd({});
    const double page = appAdd(pageText);
    const double atLimit = appAdd(fullText);
    // Looks at the list that the last round left, so the measurement at the limit has to be the
    // last one made in this window. An Add that was refused would have left the length where it
    // was set.
    if (form.listTextLength() <= 60000)
        qFatal("Add at the limit did not add");
    const double bareEmpty = bareAdd({});
    const double bareAtLimit = bareAdd(fullText);

    const QString limit = QStringLiteral("Add to a list at 60,000 characters");
    // The time at the limit is given three times, against the bare window, a list of a page and an
    // empty list. The last two tell whether the cost of an Add grows with the list.
    return {
        {group, QStringLiteral("Add to an empty list"), empty,
         QStringLiteral("append, count, clear bare"), bareEmpty, QStringLiteral("ms")},
        {group, limit, atLimit, QStringLiteral("the same bare, at 60,000"), bareAtLimit,
         QStringLiteral("ms")},
        {group, limit, atLimit, QStringLiteral("Add to a list of a page (2,000)"), page,
         QStringLiteral("ms")},
        {group, limit, atLimit, QStringLiteral("Add to an empty list"), empty,
         QStringLiteral("ms")},
    };
}

QList<Row> switchFigures(const QList<int> &sizes, const Runs &runs)
{
    const QString group = QStringLiteral("Switch between two lists");
    const QByteArray text = listBytes(1000);
    QList<Row> rows;
    QList<double> appMs, listingMs;
    for (const int size : sizes) {
        QTemporaryDir dir;
        writeFile(dir.filePath(QStringLiteral("Molvane3.mv3")), text);
        // One file fewer than the size, as the default list written above counts as well.
        writeListFiles(dir.path(), size - 1, text);
        // Two neighbours from the middle of the listing: for 10 lists these are list00005 and
        // list00006. The names have to match those that writeListFiles() gives its files.
        const QString names[2]
            = {QStringLiteral("list%1").arg(size / 2, 5, 10, QLatin1Char('0')),
               QStringLiteral("list%1").arg(size / 2 + 1, 5, 10, QLatin1Char('0'))};
        // Larger directories get fewer rounds: 12 from 10,000 lists on, 24 from 1,000 on and 48
        // below that, divided by the scale but at least 3.
        const int n = std::max(3, (size >= 10000 ? 12 : size >= 1000 ? 24 : 48) / runs.scale);

        AppWindow app(dir.path());
        app.showAndSettle();
        Form1 &form = app.form();
        auto *catalogue = form.findChild<QListWidget *>(QStringLiteral("List1"));
        int next = 0;
        int row = -1;
        // The catalogue shows names, the bare list file names.
        const auto pickOther = [&](QListWidget *list, const QString &suffix) {
            // The search by name is done in the preparation, so it is not timed. It is repeated
            // for each round because the bare list is cleared and filled again in between. Turning
            // next over makes the rounds alternate, so the row picked is not the one already
            // selected.
            row = list->row(list->findItems(names[next] + suffix, Qt::MatchExactly).value(0));
            next = 1 - next;
        };
        const double a = medianMs(
            n, [&] { catalogue->setCurrentRow(row); }, [&] { pickOther(catalogue, {}); });
        // pickOther() has already turned next over, so the list just picked is at 1 - next: from
        // next = 0 it picks names[0] and leaves next at 1, and 1 - 1 is 0 again.
        if (form.arquivo() != names[1 - next] + QStringLiteral(".mv3"))
            qFatal("the switch did not switch");

        // The same steps done bare: write the shown list atomically, read the other one,
        // list the directory into the list widget and select its entry.
        BareWindow bare;
        bare.list->addItems(listFiles(dir.path()));
        bare.showAndSettle();
        // The window's rounds may have left next at either value, so it is set back for the bare
        // ones to begin with the same list.
        next = 0;
        QString current = QStringLiteral("Molvane3.mv3");
        const double b = medianMs(
            n,
            [&] {
                // QSaveFile writes to a temporary file and puts it in the list's place only on
                // commit(), which is the atomic step the comparison needs.
                QSaveFile out(dir.filePath(current));
                if (out.open(QIODevice::WriteOnly)) {
                    out.write(bare.text->toPlainText().toUtf8() + "\r\n");
                    out.commit();
                }
                current = names[1 - next] + QStringLiteral(".mv3");
                bare.text->setPlainText(QString::fromUtf8(readAll(dir.filePath(current))));
                bare.list->clear();
                bare.list->addItems(listFiles(dir.path()));
                bare.list->setCurrentRow(row);
            },
            [&] { pickOther(bare.list, QStringLiteral(".mv3")); });
        // The listing is timed alone as well, because it is the part of a switch that depends on
        // the number of files.
        const double listing = medianMs(n, [&] { (void)listFiles(dir.path()); });

        appMs.append(a);
        listingMs.append(listing);
        const QString what = numbered(size) + QStringLiteral(" lists");
        rows.append({group, QStringLiteral("switch, ") + what, a,
                     QStringLiteral("QDir listing of the directory"), listing,
                     QStringLiteral("ms")});
        rows.append({group, QStringLiteral("switch, ") + what, a,
                     QStringLiteral("write, read, list and select bare"), b, QStringLiteral("ms")});
    }
    // Growth needs two sizes and is taken between the last two, so sizes should be given in rising
    // order. For 1,000 and 10,000 lists the factor in the label is 10, by whole-number division.
    if (sizes.size() >= 2) {
        const qsizetype last = sizes.size() - 1;
        rows.append({group,
                     QStringLiteral("growth %1 to %2 lists (x%3)")
                         .arg(numbered(sizes.at(last - 1)), numbered(sizes.at(last)))
                         .arg(sizes.at(last) / sizes.at(last - 1)),
                     appMs.at(last) / appMs.at(last - 1),
                     QStringLiteral("growth of the QDir listing"),
                     listingMs.at(last) / listingMs.at(last - 1), QStringLiteral("x")});
    }
    return rows;
}

} // namespace bench

namespace bench {

QList<Row> addCommandFigures(const Runs &runs)
{
    const QString group = QStringLiteral("molvane --add, no window, a fresh process each");
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("Molvane3.mv3"));
    writeFile(list, listBytes(1000));
    QProcessEnvironment environment = childEnvironment(QStringLiteral("offscreen"));
    // Where the program keeps its lock when the runtime folder is not its own.
    environment.insert(QStringLiteral("XDG_STATE_HOME"), dir.filePath(QStringLiteral("state")));
    // The clock starts before the process does and stops after its end, so loading and exit are
    // included, unlike in startOnce(). An exit code other than 0 ends the run. The append program
    // returns one when nothing was added, so a failed append is not counted as a fast one.
    const auto timed = [&](const QString &program, const QStringList &arguments) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer clock;
        clock.start();
        child.start(program, arguments);
        if (!child.waitForFinished(60000) || child.exitCode() != 0)
            qFatal("%s failed", qPrintable(program));
        return double(clock.nsecsElapsed()) / 1e6;
    };
    QList<double> appMs, floorMs, loadMs;
    const int count = std::max(5, runs.startup);
    // Each round appends "milk" twice, once through either program. As the list is written anew
    // every fifth round, it is never more than ten items over its first kilobyte.
    for (int i = 0; i < count; ++i) {
        // Alternating, so that the machine's moods fall on both alike; the list stays small.
        if (i % 5 == 0)
            writeFile(list, listBytes(1000));
        appMs.append(timed(QStringLiteral(MOLVANE_PROGRAM),
                           {QStringLiteral("--lists"), dir.path(), QStringLiteral("--add"),
                            QStringLiteral("milk")}));
        floorMs.append(timed(QStringLiteral(MOLVANE_APPEND_FLOOR), {list, QStringLiteral("milk")}));
        // What loading the program's libraries costs before main(), with no work after it.
        loadMs.append(timed(QStringLiteral(MOLVANE_PROGRAM), {QStringLiteral("--version")}));
    }
    // Both rows use the same floor. The second one shows how much of the first is already spent on
    // starting the program and loading its libraries.
    return {{group, QStringLiteral("--add to a 1 KB list"), median(appMs),
             QStringLiteral("Qt Core program, the same append"), median(floorMs),
             QStringLiteral("ms")},
            {group, QStringLiteral("molvane --version, its libraries loaded"), median(loadMs),
             QStringLiteral("Qt Core program, the same append"), median(floorMs),
             QStringLiteral("ms")}};
}

} // namespace bench
