#include "figures.h"

#include "windows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>

namespace bench {

namespace {

QString numbered(int count)
{
    return QLocale(QLocale::English).toString(count);
}

QStringList listFiles(const QString &dir)
{
    QDir listing(dir);
    listing.setNameFilters({QStringLiteral("*.mv3")});
    listing.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    listing.setSorting(QDir::Name | QDir::IgnoreCase);
    return listing.entryList();
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Started
{
    double ms = 0;
    double peakMb = 0;
};

Started startOnce(const QString &kind, const QString &dir)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--start"), kind, dir});
    if (!child.waitForFinished(60000) || child.exitCode() != 0)
        qFatal("start-up child %s failed", qPrintable(kind));
    const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
    return {fields.value(0).toDouble(), fields.value(1).toDouble() / 1024};
}

} // namespace

int startChild(const QString &kind, const QString &dir, const QElapsedTimer &sinceMain)
{
    std::unique_ptr<AppWindow> app;
    std::unique_ptr<BareWindow> bare;
    if (kind == u"app") {
        app = std::make_unique<AppWindow>(dir);
        app->showAndSettle();
    } else {
        // What any window over a list directory needs: the listing and the default list.
        bare = std::make_unique<BareWindow>();
        bare->list->addItems(listFiles(dir));
        bare->text->setPlainText(
            QString::fromUtf8(readAll(QDir(dir).filePath(QStringLiteral("Molvane3.mv3")))));
        bare->showAndSettle();
    }
    const double ms = double(sinceMain.nsecsElapsed()) / 1e6;
    std::printf("%.3f %lld\n", ms, static_cast<long long>(peakRssKb()));
    return 0;
}

QList<Row> startupFigures(const QString &emptyDir, const QString &fullDir, int lists,
                          const Runs &runs)
{
    const QString group = QStringLiteral("start-up to shown and idle (main() on)");
    QList<Row> rows;
    const struct
    {
        QString what;
        QString dir;
    } cases[] = {{QStringLiteral("empty directory"), emptyDir},
                 {numbered(lists) + QStringLiteral(" lists"), fullDir}};
    for (const auto &c : cases) {
        QList<double> appMs, bareMs, appMb, bareMb;
        for (int i = 0; i < runs.startup; ++i) {
            const Started app = startOnce(QStringLiteral("app"), c.dir);
            const Started bare = startOnce(QStringLiteral("bare"), c.dir);
            appMs.append(app.ms);
            appMb.append(app.peakMb);
            bareMs.append(bare.ms);
            bareMb.append(bare.peakMb);
        }
        rows.append({group, QStringLiteral("start-up, ") + c.what, median(appMs),
                     QStringLiteral("bare window, same listing"), median(bareMs),
                     QStringLiteral("ms")});
        rows.append({group, QStringLiteral("peak RSS, ") + c.what, median(appMb),
                     QStringLiteral("bare window, same listing"), median(bareMb),
                     QStringLiteral("MB")});
    }
    return rows;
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
        int runs;
    } cases[]
        = {{QStringLiteral("1 KB"), QStringLiteral("small.mv3"), 1000, 60},
           {QStringLiteral("60 KB"), QStringLiteral("limit.mv3"), 60000, 40},
           {QStringLiteral("10 MB (250,000 lines)"), QStringLiteral("large.mv3"), 10000000, 5}};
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
        const double a = medianMs(n, [&] { app.form().CarregarLista(c.file); });
        const double b
            = medianMs(n, [&] { bare.text->setPlainText(QString::fromUtf8(readAll(path))); });
        appMs.append(a);
        bareMs.append(b);
        rows.append({group, QStringLiteral("load ") + c.what, a,
                     QStringLiteral("read, decode, set in bare widget"), b, QStringLiteral("ms")});
    }
    rows.append({group, QStringLiteral("growth 60 KB to 10 MB (bytes x167)"),
                 appMs.at(2) / appMs.at(1), QStringLiteral("growth of the floor"),
                 bareMs.at(2) / bareMs.at(1), QStringLiteral("x")});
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
                bare.item->setPlainText(QStringLiteral("#  milk"));
            });
    };
    const double empty = appAdd({});
    const double page = appAdd(pageText);
    const double atLimit = appAdd(fullText);
    if (form.listTextLength() <= 60000)
        qFatal("Add at the limit did not add");
    const double bareEmpty = bareAdd({});
    const double bareAtLimit = bareAdd(fullText);

    const QString limit = QStringLiteral("Add to a list at 60,000 characters");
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
        writeListFiles(dir.path(), size - 1, text);
        const QString names[2]
            = {QStringLiteral("list%1").arg(size / 2, 5, 10, QLatin1Char('0')),
               QStringLiteral("list%1").arg(size / 2 + 1, 5, 10, QLatin1Char('0'))};
        const int n = std::max(3, (size >= 10000 ? 12 : size >= 1000 ? 24 : 48) / runs.scale);

        AppWindow app(dir.path());
        app.showAndSettle();
        Form1 &form = app.form();
        auto *catalogue = form.findChild<QListWidget *>(QStringLiteral("List1"));
        int next = 0;
        int row = -1;
        // The catalogue shows names, the bare list file names.
        const auto pickOther = [&](QListWidget *list, const QString &suffix) {
            row = list->row(list->findItems(names[next] + suffix, Qt::MatchExactly).value(0));
            next = 1 - next;
        };
        const double a = medianMs(
            n, [&] { catalogue->setCurrentRow(row); }, [&] { pickOther(catalogue, {}); });
        if (form.arquivo() != names[1 - next] + QStringLiteral(".mv3"))
            qFatal("the switch did not switch");

        // The same steps done bare: write the shown list atomically, read the other one,
        // list the directory into the list widget and select its entry.
        BareWindow bare;
        bare.list->addItems(listFiles(dir.path()));
        bare.showAndSettle();
        next = 0;
        QString current = QStringLiteral("Molvane3.mv3");
        const double b = medianMs(
            n,
            [&] {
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
