// Done items on a 10 MB list, half of its items done: Ctrl+D on one line, hiding and showing
// the done items, and removing them, each beside a bare box doing the same to its paragraphs.

#include "figures.h"
#include "windows.h"

#include "lists/donemark.h"
#include "main_window/listbox/listdocument.h"

#include <QAction>
#include <QCoreApplication>
#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace bench {

namespace {

// At about 40 bytes a line this is some 250,000 lines, so the lines ticked from firstTicked on lie
// well inside the list even after the last round.
constexpr qsizetype largeSize = 10'000'000;
// Lines from here on are far from either end of the list.
constexpr int firstTicked = 100001;

// Every other item done.
QByteArray halfDoneBytes()
{
    // Splitting on '\n' alone leaves a '\r' at the end of its line, so the join gives back the
    // same line ends. Only even line numbers get the mark, which leaves odd ones such as
    // firstTicked free to be ticked later.
    QList<QByteArray> lines = listBytes(largeSize).split('\n');
    for (qsizetype i = 0; i < lines.size(); i += 2) {
        // The mark goes in right after the three bytes of the item's start, so "#  item" becomes
        // "#  [x] item". A line without that start, such as an empty last one, stays as it is.
        if (lines[i].startsWith("#  "))
            lines[i].insert(3, "[x] ");
    }
    return lines.join('\n');
}

QAction *action(Form1 &form, const char *name)
{
    // The lookup goes by object name, and a name that is not found ends the program, so callers
    // use the pointer without checking it.
    auto *found = form.findChild<QAction *>(QLatin1String(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// The bare box's paragraphs of done items hidden or shown, and laid out again.
void showDoneBlocks(QPlainTextEdit *box, bool shown)
{
    QTextDocument *document = box->document();
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
        block.setVisible(shown || !lists::isDoneItem(block.text()));
    // setVisible() only sets a flag on the block. Without this call the layout would not be told
    // of the change, and the timing would leave the layout work out.
    document->markContentsDirty(0, document->characterCount());
}

} // namespace

QList<Row> doneItemFigures(const Runs &runs)
{
    const QString group = QStringLiteral("done items, 10 MB list, half of them done");
    QTemporaryDir dir;
    const QByteArray bytes = halfDoneBytes();
    writeFile(dir.filePath(QStringLiteral("Molvane3.mv3")), bytes);
    AppWindow app(dir.path());
    app.showAndSettle();
    Form1 &form = app.form();
    auto *listBox = form.findChild<QPlainTextEdit *>(QStringLiteral("Text3"));
    // A list that failed to load would give very short times that look like good ones, so the run
    // stops here instead.
    if (form.listTextLength() < largeSize / 2)
        qFatal("the large list was not shown");
    BareWindow bare;
    const QString bareText
        = QString::fromUtf8(bytes).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    bare.text->setPlainText(bareText);
    bare.showAndSettle();

    const int n = std::max(5, 21 / runs.scale);
    int round = 0;
    // The second function prepares a round and the first is the work timed. The caret moves two
    // lines on each round, so no line is ticked twice.
    QAction *done = action(form, "MarkDone");
    const double appTick = medianMs(
        n, [&] { done->trigger(); },
        [&] {
            QTextCursor caret(listBox->document());
            caret.setPosition(
                listdocument::positionOf(listBox->document(), {firstTicked + 2 * round++, 5}));
            listBox->setTextCursor(caret);
            listBox->ensureCursorVisible();
        });
    // Starting again from 0 makes the bare box tick the same sequence of lines. Here the work
    // advances round and the preparation only reads it, so both use one line: 100001, then 100003,
    // both odd and so not yet marked.
    round = 0;
    const double bareTick = medianMs(
        n,
        [&] {
            QTextCursor cursor(bare.text->document()->findBlockByNumber(firstTicked + 2 * round++));
            cursor.setPosition(cursor.position() + 3);
            cursor.insertText(QStringLiteral("[x] "));
        },
        [&] {
            QTextCursor caret(bare.text->document()->findBlockByNumber(firstTicked + 2 * round));
            bare.text->setTextCursor(caret);
            bare.text->ensureCursorVisible();
        });

    // Each hide from the list shown whole, each show from it hidden, until the window has
    // hidden or shown the last of them, slice by slice.
    QAction *hide = action(form, "HideDone");
    // Does nothing when the action is already in the wanted state, which makes it usable both as
    // the work and as the preparation. The list must hold at least one done item: without one
    // lastDoneHidden() answers false and a wait for hidden would not end.
    const auto hideAs = [&](bool hidden) {
        if (hide->isChecked() == hidden)
            return;
        hide->trigger();
        while (lastDoneHidden(listBox) != hidden)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const int few = std::max(3, 7 / runs.scale);
    const double appHide = medianMs(
        few, [&] { hideAs(true); }, [&] { hideAs(false); });
    const double appShow = medianMs(
        few, [&] { hideAs(false); }, [&] { hideAs(true); });
    hideAs(false);
    const double bareHide = medianMs(
        few, [&] { showDoneBlocks(bare.text, false); }, [&] { showDoneBlocks(bare.text, true); });
    const double bareShow = medianMs(
        few, [&] { showDoneBlocks(bare.text, true); }, [&] { showDoneBlocks(bare.text, false); });
    showDoneBlocks(bare.text, true);

    QAction *remove = action(form, "RemoveDone");
    QAction *undo = action(form, "Undo");
    // Taken after the ticks above, so it includes their marks. Before the first removal the length
    // still equals it and no undo is made, which would otherwise reach back to an edit made
    // earlier.
    const qsizetype whole = form.listTextLength();
    const double appRemove = medianMs(
        few, [&] { remove->trigger(); },
        [&] {
            if (form.listTextLength() != whole)
                undo->trigger();
        });
    const double bareRemove = medianMs(
        few,
        [&] {
            QTextDocument *document = bare.text->document();
            QTextCursor cursor(document);
            cursor.beginEditBlock();
            // Goes from the last block to the first and takes the previous block before removing,
            // since the block just removed can no longer lead to its neighbour.
            for (QTextBlock block = document->lastBlock(); block.isValid();) {
                const QTextBlock previous = block.previous();
                if (lists::isDoneItem(block.text())) {
                    cursor.setPosition(block.position());
                    // The selection runs to the start of the next block, so the line end goes too.
                    // The last block has no next one and its length counts a closing separator: at
                    // position 100 with length 20 the selection ends at 119.
                    cursor.setPosition(block.next().isValid()
                                           ? block.next().position()
                                           : block.position() + block.length() - 1,
                                       QTextCursor::KeepAnchor);
                    cursor.removeSelectedText();
                }
                block = previous;
            }
            cursor.endEditBlock();
        },
        [&] { bare.text->setPlainText(bareText); });

    // The keys typed meanwhile, in a window of its own.
    const double hideWait = echoWaits(QStringLiteral("hide"), bytes).longestMs;
    // For this kind the child hides the done items first, outside the watched time, so that only
    // showing them again is measured.
    const double showWait = echoWaits(QStringLiteral("show"), bytes).longestMs;

    return {
        {group, QStringLiteral("Ctrl+D on one line"), appTick,
         QStringLiteral("insertText() of the mark, bare"), bareTick, QStringLiteral("ms")},
        {group, QStringLiteral("hide the done items"), appHide,
         QStringLiteral("setVisible() of their paragraphs, bare"), bareHide, QStringLiteral("ms")},
        {group, QStringLiteral("show them again"), appShow,
         QStringLiteral("setVisible() of every paragraph, bare"), bareShow, QStringLiteral("ms")},
        {group, QStringLiteral("longest wait of a key for its echo, hiding them"), hideWait,
         QStringLiteral("50 ms (the goal)"), 50, QStringLiteral("ms")},
        {group, QStringLiteral("longest wait of a key for its echo, showing them"), showWait,
         QStringLiteral("50 ms (the goal)"), 50, QStringLiteral("ms")},
        {group, QStringLiteral("Remove done items"), appRemove,
         QStringLiteral("removeSelectedText() of each, bare"), bareRemove, QStringLiteral("ms")},
    };
}

} // namespace bench
