/*
 * Draws done items and addresses in the list box as character formats, leaving the text alone. The
 * constructor sets the fixed parts of both formats, and refresh() adds the colours and repaints; a
 * palette change runs refresh() again. Each repaint goes through highlightBlock(), which marks
 * done lines first and lays links over them.
 */
#include "main_window/listbox/itemformats.h"

#include "lists/donemark.h"
#include "lists/itemlinks.h"
#include "main_window/themecolours.h"

#include <QEvent>
#include <QPlainTextEdit>
#include <QSignalBlocker>

ItemFormats::ItemFormats(QPlainTextEdit *listBox)
    : QSyntaxHighlighter(listBox->document())
    , m_listBox(listBox)
{
    m_done.setFontStrikeOut(true);
    m_link.setFontUnderline(true);
    refresh();
    m_listBox->installEventFilter(this);
}

void ItemFormats::refresh()
{
    m_done.setForeground(themecolours::doneText(m_listBox));
    m_link.setForeground(m_listBox->palette().color(QPalette::Link));
    const QSignalBlocker unheard(document());
    rehighlight();
}

void ItemFormats::highlightBlock(const QString &text)
{
    // A large list's paragraph holds many lines, joined by line separators no address holds.
    const QStringView all(text);
    qsizetype start = 0;
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QChar(u'\u2028'), start);
        if (end < 0)
            end = all.size();
        if (lists::isDoneItem(all.sliced(start, end - start)))
            setFormat(int(start), int(end - start), m_done);
        // Steps past the separator. For "a", separator, "b" (size 3) the slices start at 0 and 2,
        // then start is 4 and the loop ends.
        start = end + 1;
    }
    for (const lists::ItemLink &link : lists::linksIn(text)) {
        // Starts from the format already set there, so a link in a done item stays struck through
        // and takes only the link's colour and underline.
        QTextCharFormat both = format(int(link.start));
        both.merge(m_link);
        setFormat(int(link.start), int(link.length), both);
    }
}

bool ItemFormats::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_listBox && event->type() == QEvent::PaletteChange)
        refresh();
    return QSyntaxHighlighter::eventFilter(watched, event);
}
