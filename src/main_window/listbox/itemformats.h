#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class QPlainTextEdit;

/**
 * How the list box draws its items, as formats of the view (the text stays): done items
 * struck through and dimmed, web and mail addresses as links. One highlighter for both, as a
 * document takes the formats of one only. It follows the box's palette.
 */
class ItemFormats : public QSyntaxHighlighter
{
public:
    explicit ItemFormats(QPlainTextEdit *listBox);

protected:
    void highlightBlock(const QString &text) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /**
     * Takes the box's colours and sets the formats on every paragraph at once (so the
     * toolkit's own later pass finds nothing to do), unheard by the document's watchers: the
     * text did not change, and the list box would read it back as a change made by other hands.
     */
    void refresh();

    QPlainTextEdit *m_listBox;
    QTextCharFormat m_done;
    QTextCharFormat m_link;
};
