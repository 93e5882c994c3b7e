/*
 * Turns left-button presses, moves and releases on the list box's viewport into moves of whole
 * lines, and drops from other programs into new items. A press records in m_press the lines it
 * would carry; m_dragging follows once the pointer has gone far enough, and from then until
 * cancel() the filter also sits on the application. The release copies the press, ends the drag,
 * and moves the lines within the list or hands them over with a signal. Drops from outside use
 * none of that state: they go through dropFromOutside() to addDropped().
 */
#include "main_window/listbox/linedrag.h"

#include "lists/droppedtext.h"
#include "lists/listfile.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/listdocument.h"
#include "main_window/notice.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QUrl>

namespace {

// A file dropped on the list that is larger than this could never fit in it.
constexpr qint64 largestDroppedFile = 1024 * 1024;

} // namespace

LineDrag::LineDrag(QPlainTextEdit *listBox, QListWidget *catalogue, ItemCommands &items,
                   Notice &notice, std::function<bool()> mayChange)
    : QObject(listBox)
    , m_listBox(listBox)
    , m_viewport(listBox->viewport())
    , m_catalogue(catalogue)
    , m_items(items)
    , m_notice(notice)
    , m_mayChange(std::move(mayChange))
    , m_mark(new QWidget(listBox->viewport()))
{
    m_mark->setObjectName(QStringLiteral("DropMark"));
    m_mark->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_mark->setAutoFillBackground(true);
    QPalette palette = m_mark->palette();
    palette.setColor(QPalette::Window, listBox->palette().color(QPalette::Text));
    m_mark->setPalette(palette);
    m_mark->hide();
    m_listBox->setAcceptDrops(true);
    m_viewport->setAcceptDrops(true);
    m_viewport->installEventFilter(this);
}

bool LineDrag::eventFilter(QObject *watched, QEvent *event)
{
    if (m_dragging && watched != m_viewport
        && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Before the window's own Escape.
        event->accept();
        // Escape comes first as a ShortcutOverride, which is only accepted, then as a KeyPress,
        // which ends the drag. Cancelling at the first would remove the application's filter and
        // let the key press through.
        if (event->type() == QEvent::KeyPress)
            cancel();
        return true;
    }
    if (watched != m_viewport)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        return pressed(mouse->position().toPoint());
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_press || !(mouse->buttons() & Qt::LeftButton))
            return false;
        moved(mouse->position().toPoint());
        // Until the drag starts the box sees the moves too. After that the application's filter
        // gets them first, and true stops them there, so the viewport's own filter does not handle
        // them again.
        return m_dragging;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || !m_press)
            return false;
        return released(mouse->position().toPoint(), mouse->globalPosition().toPoint());
    }
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        return dropFromOutside(event);
    default:
        return false;
    }
}

bool LineDrag::pressed(const QPoint &at)
{
    // A drag whose release went elsewhere (the window lost the pointer) ends here.
    if (m_dragging)
        cancel();
    m_press.reset();
    if (!m_mayChange())
        return false;
    const int position = listdocument::characterAt(m_listBox, at);
    const QTextCursor selection = m_listBox->textCursor();
    // The end is outside: a selection from 5 to 8 covers characters 5, 6 and 7, so a press on
    // character 8 is not on it.
    if (selection.hasSelection() && position >= selection.selectionStart()
        && position < selection.selectionEnd()) {
        const auto [first, count] = m_items.touchedLines();
        m_press = Press{at, first, count, true};
        return true;
    }
    const lists::ListPlace place = listdocument::placeAt(m_listBox->document(), position);
    const lists::ListModel &model = m_items.model();
    // Column 0 is the "#" itself; presses further along are left for selecting text. On the right
    // half of the "#" the nearest gap is 1, which characterAt() turns back into 0.
    if (place.column == 0 && place.line < model.lineCount()
        && model.line(place.line).startsWith(u'#')) {
        // The press goes on to the box (and to a click on the mark): it is a drag only once
        // it moves.
        m_press = Press{at, place.line, 1, false};
    }
    return false;
}

void LineDrag::moved(const QPoint &at)
{
    if (!m_dragging) {
        // Across and down are added: with a start distance of 10, 6 right and 3 down make 9, still
        // a click.
        if ((at - m_press->at).manhattanLength() < QApplication::startDragDistance())
            return;
        m_dragging = true;
        qApp->installEventFilter(this);
        m_viewport->setCursor(Qt::ClosedHandCursor);
    }
    // Leaving the viewport does not end the drag, as the lines may be on their way to the
    // catalogue.
    if (!m_viewport->rect().contains(at)) {
        m_mark->hide();
        return;
    }
    const qsizetype gap = gapAt(at);
    QTextDocument *document = m_listBox->document();
    const lists::ListModel &model = m_items.model();
    // The mark goes above the line after the gap, or below the last line.
    QTextCursor cursor(document);
    int y = 0;
    if (gap < model.lineCount()) {
        cursor.setPosition(listdocument::positionOf(document, {gap, 0}));
        y = m_listBox->cursorRect(cursor).top();
    } else {
        // No line follows the last gap, so the end of the last line is measured; its start would
        // put the mark inside an item that wraps.
        cursor.setPosition(
            listdocument::positionOf(document, {gap - 1, model.line(gap - 1).size()}));
        y = m_listBox->cursorRect(cursor).bottom() + 1;
    }
    m_mark->setGeometry(0, std::max(0, y - 1), m_viewport->width(), 2);
    m_mark->show();
    m_mark->raise();
}

bool LineDrag::released(const QPoint &at, const QPoint &global)
{
    // Copied because both ways on from here clear m_press while its lines are still needed.
    const Press press = *m_press;
    if (!m_dragging) {
        m_press.reset();
        if (press.onSelection) {
            // The press was held back to keep the selection: a click puts the caret there.
            m_listBox->setTextCursor(m_listBox->cursorForPosition(at));
        } else {
            // After the box's own release, which may move the caret.
            QTimer::singleShot(0, this, [this, line = press.first] { emit markClicked(line); });
        }
        return false;
    }
    cancel();
    if (!m_mayChange())
        return true;
    if (m_viewport->rect().contains(at)) {
        const qsizetype gap = gapAt(at);
        // A gap inside or at either end of the lines leaves them where they are.
        if (gap < press.first || gap > press.first + press.count) {
            const qsizetype to = gap > press.first ? gap - press.count : gap;
            m_items.moveLinesTo(press.first, press.count, to);
        }
        return true;
    }
    const QString entry = entryAt(global);
    if (!entry.isEmpty()) {
        // A drag begun on a "#" need not have its line selected, so this must come before the
        // signal.
        m_items.selectLines(press.first, press.count);
        emit droppedOnList(entry);
    }
    return true;
}

// Changes nothing in the list. After an Escape with the button still held, the cleared m_press
// leaves the remaining moves and the release to the box.
void LineDrag::cancel()
{
    m_press.reset();
    m_dragging = false;
    qApp->removeEventFilter(this);
    m_viewport->unsetCursor();
    m_mark->hide();
}

// Only the height of the point counts. It is compared with the first row of the list line, so the
// further rows of a wrapped item all mean the gap after it. For a row from 40 to 59 the centre is
// 49: 49 gives the gap before, 50 the one after.
qsizetype LineDrag::gapAt(const QPoint &at) const
{
    const QTextCursor cursor = m_listBox->cursorForPosition(QPoint(0, at.y()));
    const lists::ListPlace place = listdocument::placeAt(m_listBox->document(), cursor.position());
    QTextCursor start(m_listBox->document());
    start.setPosition(listdocument::positionOf(m_listBox->document(), {place.line, 0}));
    const QRect line = m_listBox->cursorRect(start);
    // The lower half of a line is the gap after it.
    return at.y() > line.center().y() ? place.line + 1 : place.line;
}

QString LineDrag::entryAt(const QPoint &global) const
{
    QWidget *catalogueView = m_catalogue->viewport();
    const QPoint local = catalogueView->mapFromGlobal(global);
    if (!catalogueView->rect().contains(local))
        return {};
    const QListWidgetItem *item = m_catalogue->itemAt(local);
    return item ? item->text() : QString();
}

bool LineDrag::dropFromOutside(QEvent *event)
{
    auto *drop = static_cast<QDropEvent *>(event);
    const QMimeData *data = drop->mimeData();
    if (!data || (!data->hasText() && !data->hasUrls()) || !m_mayChange()) {
        drop->ignore();
        return true;
    }
    // A copy, whatever was proposed, so that the program the text comes from is not told to remove
    // its own.
    drop->setDropAction(Qt::CopyAction);
    drop->accept();
    if (event->type() == QEvent::Drop)
        addDropped(*data);
    return true;
}

void LineDrag::addDropped(const QMimeData &data)
{
    QString text;
    qsizetype unreadFiles = 0;
    const QList<QUrl> urls = data.urls();
    // One address that is not a local file makes the whole drop count as text. The check for an
    // empty list is needed because all_of() is true of one.
    const bool files = !urls.isEmpty()
                       && std::all_of(urls.cbegin(), urls.cend(),
                                      [](const QUrl &url) { return url.isLocalFile(); });
    if (files) {
        // A text file from a file manager: its lines, read as a list is read.
        for (const QUrl &url : urls) {
            const QString path = url.toLocalFile();
            const lists::ListFile file = QFileInfo(path).size() <= largestDroppedFile
                                             ? lists::readListFile(path)
                                             : lists::ListFile{};
            if (!file.read || file.unwritable == lists::Unwritable::HoldsNul) {
                ++unreadFiles;
                continue;
            }
            // The closing break keeps the last line of one file from joining the first of the
            // next.
            text += file.lines.join(u'\n') + u'\n';
        }
    } else {
        text = data.text();
    }
    const lists::DroppedItems dropped = lists::droppedItems(text);
    qsizetype added = 0;
    for (const QString &item : dropped.items) {
        if (!m_items.addItem(item))
            break;
        ++added;
    }
    // The first item refused ends the loop, and those after it count as refused too. With 5 items
    // of which 3 were added, 1 too long and 1 unread file, this is 1 + 2 + 1 = 4; an unread file
    // counts once, however many lines it has.
    const qsizetype refused = dropped.tooLong + (dropped.items.size() - added) + unreadFiles;
    if (refused == 0) {
        //: pt_BR: Itens acrescentados: %1.
        m_notice.sayBriefly(tr("Items added: %1.").arg(added));
        return;
    }
    //: pt_BR: Itens acrescentados: %1. Não acrescentados: %2 (um item tem no máximo %3
    //: caracteres, e uma lista cheia não recebe mais nenhum).
    m_notice.say(tr("Items added: %1. Not added: %2 (an item holds at most %3 characters, and a "
                    "full list takes no more).")
                     .arg(added)
                     .arg(refused)
                     .arg(ItemCommands::maxItemLength));
}
