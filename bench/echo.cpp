// Whether the window ever freezes: keys typed into the item box while a large list is loaded,
// merged with another program's change, merged with a sync tool's conflict copy, or while Find
// in every list searches large lists, each timed from the moment it is queued as a typed key is
// to the paint of the item box that shows it.

#include "figures.h"
#include "windows.h"

#include "lists/donemark.h"
#include "main_window/listbox/folderfinder.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QInputDevice>
#include <QMutex>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <atomic>
#include <cstdio>
#include <memory>

// The window system's queue of input, which a platform plugin fills from its own thread: Qt's
// private interface, declared as Qt 6 exports it. A key put there waits, as a typed one does,
// while the window's thread is busy; a posted or sent event would not.
class QWindowSystemInterface
{
public:
    struct AsynchronousDelivery
    {
    };
    template <typename Delivery>
    static bool handleKeyEvent(QWindow *window, QEvent::Type type, int key,
                               Qt::KeyboardModifiers modifiers, const QString &text = QString(),
                               bool autorepeat = false, ushort count = 1);
};

namespace bench {

namespace {

constexpr int keyEveryMs = 30;
constexpr qint64 afterMs = 3000; // how long the keys are watched once the work is done
constexpr qsizetype mergedSize = 10'000'000;
constexpr int searchedLists = 10; // the one shown among them
// In a hundred lines of each list.
const QString searchedText = QStringLiteral("item 0999");
// The line the window removes before the merge, of the lines of listBytes(), each as long,
// each line end one position in the list box.
constexpr int oursLine = 1000;
constexpr int lineLength = 38;
const QString oursLineText = QStringLiteral("#  item 001000 buy");

// From here VmHWM is the peak of what follows, not of the load before it.
void resetPeakRss()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
        qFatal("cannot reset the peak resident set");
}

/**
 * The keys' side: which reached the item box, and which of those its paints have shown. A
 * key is echoed by the first paint of the box after the box took it.
 */
class EchoWatch final : public QObject
{
public:
    EchoWatch(QPlainTextEdit *box, const QElapsedTimer &clock)
        : m_box(box)
        , m_clock(clock)
    {
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
    }
    void sent()
    {
        const QMutexLocker lock(&m_mutex);
        m_sent.append(m_clock.nsecsElapsed());
    }
    /** The longest and the median wait, in ms, of the keys sent between from and until. */
    std::pair<double, double> waits(qint64 from, qint64 until, qsizetype *count)
    {
        const QMutexLocker lock(&m_mutex);
        QList<double> waits;
        for (qsizetype i = 0; i < m_sent.size(); ++i) {
            if (m_sent.at(i) < from || m_sent.at(i) > until)
                continue;
            // Never shown: as long as the whole watch.
            const qint64 shown = i < m_echoed.size() ? m_echoed.at(i) : m_clock.nsecsElapsed();
            waits.append(double(shown - m_sent.at(i)) / 1e6);
        }
        *count = waits.size();
        if (waits.isEmpty())
            return {0, 0};
        return {*std::max_element(waits.begin(), waits.end()), median(waits)};
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_box && event->type() == QEvent::KeyPress) {
            ++m_taken;
        } else if (watched == m_box->viewport() && event->type() == QEvent::Paint) {
            const qint64 now = m_clock.nsecsElapsed();
            const QMutexLocker lock(&m_mutex);
            while (m_echoed.size() < m_taken)
                m_echoed.append(now);
        }
        return false;
    }

private:
    QPlainTextEdit *m_box;
    const QElapsedTimer &m_clock;
    QMutex m_mutex;
    QList<qint64> m_sent;
    QList<qint64> m_echoed;
    qsizetype m_taken = 0; // keys the box took, on the window's thread
};

/** A key, then Backspace, every 30 ms into the window's input queue, as a user types. */
class Typist
{
public:
    Typist(QWindow *window, EchoWatch &watch)
    {
        m_thread.reset(QThread::create([this, window, &watch] {
            using Queue = QWindowSystemInterface;
            for (bool letter = true; m_typing; letter = !letter) {
                const int key = letter ? Qt::Key_A : Qt::Key_Backspace;
                const QString text = letter ? QStringLiteral("a") : QStringLiteral("\b");
                watch.sent();
                Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyPress, key,
                                                                   Qt::NoModifier, text);
                Queue::handleKeyEvent<Queue::AsynchronousDelivery>(window, QEvent::KeyRelease, key,
                                                                   Qt::NoModifier, text);
                QThread::msleep(keyEveryMs);
            }
        }));
        m_thread->start();
    }
    ~Typist()
    {
        m_typing = false;
        m_thread->wait();
    }

private:
    std::atomic<bool> m_typing = true;
    std::unique_ptr<QThread> m_thread;
};

/** The window's event loop, as the program runs it, until the deadline or done(). */
void runEvents(const QDeadlineTimer &until, const std::function<bool()> &done = {})
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (until.hasExpired() || (done && done()))
            loop.quit();
    });
    check.start(10);
    loop.exec();
}

QString listPath(const QString &dir)
{
    return QDir(dir).filePath(QStringLiteral("Molvane3.mv3"));
}

QByteArray readAllBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As another program or a sync tool writes: beside it, then renamed into place in one step.
void writeInOneStep(const QString &path, const QByteArray &bytes)
{
    const QString beside = path + QStringLiteral(".partial");
    writeFile(beside, bytes);
    if (!QFile::remove(path) && QFile::exists(path))
        qFatal("cannot replace %s", qPrintable(path));
    if (!QFile::rename(beside, path))
        qFatal("cannot rename %s", qPrintable(beside));
}

// Another program's change: a line added near each end and one in the middle.
QByteArray theirChange(const QByteArray &bytes)
{
    QByteArray changed = bytes;
    changed.insert(changed.size() / 2, "#  theirs, in the middle\r\n");
    return "#  theirs, at the top\r\n" + changed;
}

} // namespace

bool lastDoneHidden(const QPlainTextEdit *listBox)
{
    const QTextDocument *document = listBox->document();
    for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
        if (lists::isDoneItem(block.text()))
            return !block.isVisible();
    }
    return false;
}

int echoChild(const QString &kind, const QString &dir)
{
    const bool loading = kind == u"load";
    const bool merging = kind == u"merge" || kind == u"conflict";
    const bool hiding = kind == u"hide" || kind == u"show";
    AppWindow app(dir, loading ? Form1::FirstLoad::AfterShown : Form1::FirstLoad::AtOnce);
    Form1 &form = app.form();
    auto *itemBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    if (loading)
        form.show();
    else
        app.showAndSettle();
    QElapsedTimer clock;
    clock.start();
    EchoWatch watch(itemBox, clock);
    QWindow *window = form.windowHandle();
    runEvents(QDeadlineTimer(10000), [&] { return window->isExposed(); });
    // Made here, as the platform plugin makes it on the window's thread, not by the first key.
    (void)QInputDevice::primaryKeyboard();

    auto *listBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
    auto *hideDone = form.findChild<QAction *>(QStringLiteral("HideDone"));
    const bool shown = kind == u"show";
    if (shown) {
        hideDone->trigger();
        runEvents(QDeadlineTimer(120000), [&] { return lastDoneHidden(listBox); });
    }
    const QByteArray bytes = merging ? readAllBytes(listPath(dir)) : QByteArray();
    if (merging) {
        // The window's own change, not yet written, so that the list merges rather than
        // reloads: a line removed (a list this large takes no more items).
        QTextCursor cursor(listBox->document());
        cursor.setPosition(oursLine * (lineLength + 1));
        cursor.setPosition((oursLine + 1) * (lineLength + 1), QTextCursor::KeepAnchor);
        listBox->setTextCursor(cursor);
        form.findChild<QPushButton *>(QStringLiteral("Command2"))->click();
        settle();
    }
    const qsizetype lengthBefore = form.listTextLength();
    const qint64 typingFrom = clock.nsecsElapsed();
    std::optional<Typist> typist(std::in_place, window, watch);
    // The keys of the first 200 ms of a start wait for the window's first paint, whatever the
    // list; the other figures start typing on a window at rest.
    runEvents(QDeadlineTimer(loading ? 200 : 500));
    // The other program writes on a thread of its own, as it would in a process of its own:
    // its write is none of the window's time.
    const QByteArray changed = merging ? theirChange(bytes) : QByteArray();
    const QString target = kind == u"conflict" ? QDir(dir).filePath(
                               QStringLiteral("Molvane3.sync-conflict-20270104-120000-ABCDEFG.mv3"))
                                               : listPath(dir);
    const qint64 heldKb = residentKb();
    resetPeakRss();
    const qint64 from = clock.nsecsElapsed();
    bool searched = false;
    auto *finder = form.findChild<FolderFinder *>();
    QObject::connect(finder, &FolderFinder::finished, [&] { searched = true; });
    std::unique_ptr<QThread> otherProgram;
    if (kind == u"find") {
        app.answerInputs(searchedText);
        finder->ask();
    } else if (merging) {
        otherProgram.reset(QThread::create([&] { writeInOneStep(target, changed); }));
        otherProgram->start();
    } else if (hiding) {
        hideDone->trigger();
    }
    const auto done = [&] {
        if (hiding)
            return lastDoneHidden(listBox) != shown;
        if (kind == u"find")
            return searched;
        return loading ? form.carregando() == 0 : form.listTextLength() != lengthBefore;
    };
    runEvents(QDeadlineTimer(120000), done);
    if (otherProgram)
        otherProgram->wait();
    if (!done())
        qFatal("the list was not loaded, merged, searched, or its done items hidden in two "
               "minutes");
    if (kind == u"find" && app.choicesOffered() != searchedLists * 100)
        qFatal("the search offered %lld matches", static_cast<long long>(app.choicesOffered()));
    const qint64 doneAt = clock.nsecsElapsed();
    runEvents(QDeadlineTimer(afterMs));
    const qint64 until = clock.nsecsElapsed();
    typist.reset();
    runEvents(QDeadlineTimer(1000));

    qsizetype count = 0;
    const auto [longest, typical] = watch.waits(from, until, &count);
    if (count == 0 || form.listTextLength() < 1000)
        qFatal("nothing typed, or the list not shown");
    if (merging) {
        const QString merged = form.listText();
        if (!merged.contains(u"theirs, in the middle") || merged.contains(oursLineText))
            qFatal("the list shown is not the merge of both changes");
    }
    std::printf("%.3f %.3f %lld %.3f %lld\n", longest, typical, static_cast<long long>(count),
                double(doneAt - typingFrom) / 1e6, static_cast<long long>(peakRssKb() - heldKb));
    return 0;
}

EchoWaits echoWaits(const QString &kind, const QByteArray &list)
{
    QTemporaryDir dir;
    writeFile(listPath(dir.path()), list);
    if (kind == u"find")
        writeListFiles(dir.path(), searchedLists - 1, list);
    // Earlier versions and the trash the copy goes to, fresh for each run.
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_STATE_HOME"), home.filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--echo"), kind, dir.path()});
    if (!child.waitForFinished(300000) || child.exitCode() != 0)
        qFatal("echo child %s failed", qPrintable(kind));
    const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
    std::fprintf(stderr,
                 "echo, %s: longest %s ms, median %s ms, %s keys, done at %s ms, peak %s kB over "
                 "what was held\n",
                 qPrintable(kind), f.value(0).constData(), f.value(1).constData(),
                 f.value(2).constData(), f.value(3).constData(), f.value(4).constData());
    return {f.value(0).toDouble(), f.value(1).toDouble(), f.value(4).toDouble()};
}

QList<Row> echoFigures(const Runs &runs)
{
    struct Case
    {
        QString kind;
        QString group;
        qsizetype size;
    };
    const Case cases[] = {
        {QStringLiteral("load"),
         QStringLiteral("typing while a 100 MB list loads and the 3 s after, to the paint"),
         100'000'000},
        // Small enough for the history: its version, kept 3 s after the start, is timed too.
        {QStringLiteral("load"),
         QStringLiteral("typing while a 20 MB list loads, its version kept, and the 3 s after"),
         20'000'000},
        {QStringLiteral("merge"),
         QStringLiteral("typing while a changed 10 MB list merges another program's change, "
                        "and the 3 s after"),
         mergedSize},
        {QStringLiteral("conflict"),
         QStringLiteral("typing while a conflict copy of a 10 MB list merges, and the 3 s after"),
         mergedSize},
        {QStringLiteral("find"),
         QStringLiteral("typing while Find in every list searches 10 lists of 10 MB, one of them "
                        "shown, and the 3 s after"),
         mergedSize},
    };
    QList<Row> rows;
    for (const Case &c : cases) {
        QList<double> longest, typical, overHeld;
        for (int i = 0; i < std::max(1, 3 / runs.scale); ++i) {
            const EchoWaits waits = echoWaits(c.kind, listBytes(c.size));
            longest.append(waits.longestMs);
            typical.append(waits.medianMs);
            overHeld.append(waits.peakOverHeldKb / 1024);
        }
        rows.append({c.group, QStringLiteral("longest wait of a key for its echo"), median(longest),
                     QStringLiteral("50 ms (the goal)"), 50, QStringLiteral("ms")});
        rows.append({c.group, QStringLiteral("median wait of a key for its echo"), median(typical),
                     QStringLiteral("50 ms (the goal)"), 50, QStringLiteral("ms")});
        if (c.kind != u"load") {
            rows.append({c.group, QStringLiteral("peak memory over what the window held"),
                         median(overHeld), QStringLiteral("3x the file (the goal)"),
                         3.0 * double(c.size) / (1024 * 1024), QStringLiteral("MiB")});
        }
    }
    return rows;
}

} // namespace bench
