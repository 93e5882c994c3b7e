// Editing a large list: removing a selection, its memory and Enter on a full list, each
// beside bare Qt doing the same work, or beside its goal.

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
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>

#include <cstdio>

namespace bench {

namespace {

constexpr qsizetype largeSize = 10'000'000;
constexpr int removals = 10;

// Every line of listBytes() is as long up to a million lines; each line end is one position in
// a document, so a line's position is the same in the window's list box and the bare one.
int lineLength()
{
    // Measures the first line without its two-byte end. With lines of 38 characters this gives 38,
    // and select() adds one for the line end as the document counts it.
    return int(listBytes(100).indexOf("\r\n"));
}

// Three pages of the list box, in lines.
int threePages(const QPlainTextEdit *box)
{
    // A viewport 600 pixels high with lines of 20 shows 30 lines, which gives 90. The lower bound
    // of one line keeps the selection from being empty when the viewport is lower than a line.
    return 3 * std::max(1, box->viewport()->height() / box->fontMetrics().lineSpacing());
}

void select(QPlainTextEdit *box, int firstLine, int lines)
{
    QTextCursor cursor(box->document());
    cursor.setPosition(firstLine * (lineLength() + 1));
    cursor.setPosition((firstLine + lines) * (lineLength() + 1), QTextCursor::KeepAnchor);
    box->setTextCursor(cursor);
}

// The list as a bare box takes it, one position for each line end.
QString bareText()
{
    return QString::fromUtf8(listBytes(largeSize))
        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// Writes the large list as the window's default file into a directory that is deleted with this
// object. It has to outlive the windows and child processes that use the directory.
struct EditingSetup
{
    QTemporaryDir dir;
    EditingSetup()
    {
        writeFile(QDir(dir.path()).filePath(QStringLiteral("Molvane3.mv3")), listBytes(largeSize));
    }
};

} // namespace

QList<Row> editingFigures(const Runs &runs)
{
    const QString group = QStringLiteral("editing a 10 MB list (250,000 lines)");
    EditingSetup setup;
    AppWindow app(setup.dir.path());
    app.showAndSettle();
    Form1 &form = app.form();
    auto *listBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
    auto *itemBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text1"));
    auto *add = form.findChild<QPushButton *>(QStringLiteral("Command1"));
    auto *remove = form.findChild<QPushButton *>(QStringLiteral("Command2"));
    BareWindow bare;
    bare.text->setPlainText(bareText());
    bare.showAndSettle();

    const int pages = threePages(listBox);
    const int n = std::max(5, 21 / runs.scale);
    int round = 0;
    const double appRemove = medianMs(
        n, [&] { remove->click(); },
        [&] {
            select(listBox, 100000 + 1000 * round++, pages);
            listBox->ensureCursorVisible();
        });
    round = 0;
    const double bareRemove = medianMs(
        n, [&] { bare.text->textCursor().removeSelectedText(); },
        [&] {
            // The same lines and the same number of them as in the window, taken from its list
            // box, so that both remove equal amounts even if their viewports differ in height.
            select(bare.text, 100000 + 1000 * round++, pages);
            bare.text->ensureCursorVisible();
        });

    // Enter in the item box on a list past the limit: refused, said, the item box kept.
    const double appFull = medianMs(
        n, [&] { add->click(); }, [&] { itemBox->setPlainText(QStringLiteral("milk")); });
    // The removals took only a small part of the list, so a length under half of the file's size
    // means that it was never loaded and the figures above are void.
    if (form.listTextLength() < largeSize / 2)
        qFatal("the large list was not shown");
    const double bareFull = medianMs(
        n,
        [&] {
            if (bare.text->document()->characterCount() > 60000) {
                bare.counter->setText(QStringLiteral("The list is full."));
                bare.item->setFocus();
            }
        },
        [&] { bare.item->setPlainText(QStringLiteral("milk")); });

    return {
        {group, QStringLiteral("remove a three-page selection (%1 lines)").arg(pages), appRemove,
         QStringLiteral("removeSelectedText() bare"), bareRemove, QStringLiteral("ms")},
        {group, QStringLiteral("Enter on the full list"), appFull,
         QStringLiteral("compare the length, say it, bare"), bareFull, QStringLiteral("ms")},
    };
}

int editChild(const QString &kind, const QString &dir)
{
    const auto removeAll = [](QPlainTextEdit *box, const std::function<void()> &removeOne) {
        const int pages = threePages(box);
        for (int i = 0; i < removals; ++i) {
            select(box, 100000 + 1000 * i, pages);
            removeOne();
            settle();
        }
    };
    qint64 before = 0;
    qint64 after = 0;
    if (kind == u"app") {
        AppWindow app(dir);
        app.showAndSettle();
        auto *listBox = app.form().findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
        auto *remove = app.form().findChild<QPushButton *>(QStringLiteral("Command2"));
        // Read once the list is loaded and shown, so that the difference holds what the removals
        // added and not the list itself.
        before = residentKb();
        removeAll(listBox, [&] { remove->click(); });
        after = residentKb();
    } else {
        BareWindow bare;
        bare.text->setPlainText(bareText());
        bare.showAndSettle();
        before = residentKb();
        removeAll(bare.text, [&] { bare.text->textCursor().removeSelectedText(); });
        after = residentKb();
    }
    std::printf("%lld %lld\n", static_cast<long long>(before), static_cast<long long>(after));
    return 0;
}

QList<Row> editingMemoryFigures(const Runs &runs)
{
    const QString group = QStringLiteral("memory after 10 removals of three pages, 10 MB list");
    EditingSetup setup;
    QList<double> appMb, bareMb;
    // At scale 1 there are three runs of each kind. From scale 4 on the division gives 0, and the
    // lower bound keeps one run so that the median has a value.
    for (int i = 0; i < std::max(1, 3 / runs.scale); ++i) {
        for (const QString &kind : {QStringLiteral("app"), QStringLiteral("bare")}) {
            QProcess child;
            child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--edit"), kind, setup.dir.path()});
            if (!child.waitForFinished(300000) || child.exitCode() != 0)
                qFatal("edit child %s failed", qPrintable(kind));
            // The child prints its resident memory before and after in kB, in that order: "204800
            // 215040" is a growth of 10 MiB.
            const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
            (kind == u"app" ? appMb : bareMb)
                .append((f.value(1).toDouble() - f.value(0).toDouble()) / 1024);
        }
    }
    return {
        {group, QStringLiteral("growth over the memory after load"), median(appMb),
         QStringLiteral("20 MiB (the goal)"), 20, QStringLiteral("MB")},
        {group, QStringLiteral("growth over the memory after load"), median(appMb),
         QStringLiteral("the same bare, with its undo"), median(bareMb), QStringLiteral("MB")},
    };
}

} // namespace bench
