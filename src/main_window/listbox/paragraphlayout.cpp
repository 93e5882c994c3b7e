#include "main_window/listbox/paragraphlayout.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

ParagraphLayout::ParagraphLayout(QTextDocument *document)
    : QPlainTextDocumentLayout(document)
    , m_blockCount(document->blockCount())
{
}

void ParagraphLayout::install(QPlainTextEdit *box)
{
    auto *document = new QTextDocument(box);
    document->setDocumentLayout(new ParagraphLayout(document));
    box->setDocument(document); // the box's own goes
}

void ParagraphLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    // What was added lies inside one paragraph, and none came or went: nothing removed held
    // a paragraph's end either, so the change is that paragraph's alone.
    const QTextDocument *document = this->document();
    const QTextBlock block = document->findBlock(from);
    const bool inside = block.isValid() && from + charsAdded <= block.position() + block.length();
    if (inside && document->blockCount() == m_blockCount) {
        QPlainTextDocumentLayout::documentChanged(from, 0, std::max(charsAdded, 1));
    } else {
        QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    }
    m_blockCount = document->blockCount();
}
