#pragma once

#include <QPlainTextDocumentLayout>

class QPlainTextEdit;

/**
 * The list box's layout: a change inside one paragraph lays out and repaints that paragraph
 * alone. The toolkit's own takes a change's removed and added lengths end to end, so the
 * formats set on a paragraph just edited (or a change near a paragraph's end) seem to reach
 * the next one, and the whole view is laid out and painted again.
 */
class ParagraphLayout : public QPlainTextDocumentLayout
{
public:
    /** Gives the box an empty document laid out this way; call before anything reads it. */
    static void install(QPlainTextEdit *box);

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    explicit ParagraphLayout(QTextDocument *document);

    int m_blockCount; // before the change told
};
