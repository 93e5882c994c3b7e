#include "main_window/help.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace help {

namespace {

// The context of the help texts in the translation files.
class Help
{
    Q_DECLARE_TR_FUNCTIONS(Help)
};

} // namespace

QString helpText()
{
    const QString title = Help::tr("GENERAL PROCEDURES");
    //: The three blanks after 'Enter'. belong to the text.
    const QString first = Help::tr(
        "Digit the work, reminder or anotation in box 'New item', after click in 'Add' or simply "
        "press Enter. If you want to add a blank line then press 'Enter'.   For remove an invalid "
        "item, use the mouse to select ( you can select many itens in same time or passages ) and "
        "click in 'Del'. Those itens are removed immediately. If you want to clear completely the "
        "list, click in sanitary icon. If you want to print your list click in \"Print\". For "
        "recover the saved list eliminating any changes click in 'Recover'.");
    const QString second = Help::tr(
        "To create new lists click in \"New List\" and type the name of the list. You can select a "
        "list clicking over the name. To remove a list select it and press \"Delete\".");
    return title + QStringLiteral("\n\n") + first + u'\n' + second;
}

QString keysText()
{
    struct Key
    {
        const char *keys;
        QString does;
    };
    const Key keys[] = {
        //: pt_BR: Acrescenta o item digitado, ou devolve a linha editada
        {"Enter", Help::tr("Adds the item typed, or puts back the line edited")},
        //: pt_BR: Remove o texto selecionado
        {"Del", Help::tr("Removes the selected text")},
        //: pt_BR: Desfaz, refaz a última mudança
        {"Ctrl+Z / Ctrl+Y", Help::tr("Undoes, redoes the last change")},
        //: pt_BR: Move as linhas uma para cima, para baixo
        {"Alt+Up / Alt+Down", Help::tr("Moves the lines one up, one down")},
        //: pt_BR: Edita a linha (no catálogo, renomeia a lista)
        {"F2", Help::tr("Edits the line (on the catalogue, renames the list)")},
        //: pt_BR: Marca o item como feito
        {"Ctrl+D", Help::tr("Marks the item done")},
        //: pt_BR: Move as linhas para outra lista
        {"Ctrl+M", Help::tr("Moves the lines to another list")},
        //: pt_BR: Procura na lista
        {"Ctrl+F", Help::tr("Finds in the list")},
        //: pt_BR: Procura o próximo, o anterior
        {"F3 / Shift+F3", Help::tr("Finds the next, the previous")},
        //: pt_BR: Procura em todas as listas
        {"Ctrl+Shift+F", Help::tr("Finds in every list")},
        //: pt_BR: Cria uma lista nova
        {"Ctrl+N", Help::tr("Makes a new list")},
        //: pt_BR: Imprime a lista
        {"Ctrl+P", Help::tr("Prints the list")},
        //: pt_BR: Mostra e esconde esta ajuda
        {"F1", Help::tr("Shows and hides this help")},
        //: pt_BR: Esconde a ajuda; deixa a linha editada como estava
        {"Escape", Help::tr("Hides the help; leaves the line edited as it was")},
        //: pt_BR: Encerra o Molvane
        {"Ctrl+Q", Help::tr("Ends Molvane")},
        //: pt_BR: Abre o menu da caixa da lista ou do catálogo
        {"Shift+F10", Help::tr("Opens the menu of the list box or of the catalogue")},
    };
    //: pt_BR: TECLAS
    QString text
        = QStringLiteral("<p><b>%1</b></p><table cellspacing=\"2\">").arg(Help::tr("KEYS"));
    for (const Key &key : keys) {
        text += QStringLiteral("<tr><td><b>%1</b>&nbsp;&nbsp;</td><td>%2</td></tr>")
                    .arg(QString::fromLatin1(key.keys).toHtmlEscaped(), key.does.toHtmlEscaped());
    }
    return text + QStringLiteral("</table>");
}

HelpPage::HelpPage(QPlainTextEdit *listText, QLabel *page)
    : m_listText(listText)
    , m_page(page)
    , m_keysArea(new QScrollArea(page))
    , m_keys(new QLabel)
{
    // The instructions keep the page's top; the keys take what is left below them.
    m_page->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_keysArea->setObjectName(QStringLiteral("HelpKeysArea"));
    m_keysArea->setFrameShape(QFrame::NoFrame);
    m_keysArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_keysArea->setWidgetResizable(true);
    // Drawn over the page's own ground, in its colours.
    m_keysArea->viewport()->setAutoFillBackground(false);
    m_keys->setObjectName(QStringLiteral("HelpKeys"));
    m_keys->setTextFormat(Qt::RichText);
    m_keys->setWordWrap(true);
    m_keys->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_keys->setAutoFillBackground(false);
    m_keysArea->setWidget(m_keys);
    // Reached by Tab, to scroll with the keys, only while the page shows.
    m_keysArea->setFocusPolicy(Qt::NoFocus);
}

void HelpPage::placeKeys()
{
    const int margin = m_page->margin() + m_page->frameWidth();
    const int width = m_page->width() - 2 * margin;
    // The instructions' height as the page wraps them, and a line's room between.
    const int below
        = m_page->heightForWidth(m_page->width()) - margin + m_page->fontMetrics().lineSpacing();
    m_keysArea->setGeometry(
        margin, below, width,
        std::max(m_page->fontMetrics().lineSpacing() * 3, m_page->height() - margin - below));
}

void HelpPage::show()
{
    m_listText->hide();
    m_page->setText(helpText());
    m_keys->setText(keysText());
    placeKeys();
    m_keysArea->verticalScrollBar()->setValue(0);
    m_keysArea->setFocusPolicy(Qt::StrongFocus);
    // Uncovered, not shown: the page never changes its own visibility, so screen readers are
    // told here.
    QAccessibleEvent shown(m_page, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

bool HelpPage::shown() const
{
    return m_listText->isHidden();
}

void HelpPage::hide()
{
    m_keysArea->setFocusPolicy(Qt::NoFocus);
    m_listText->show();
    QAccessibleEvent hidden(m_page, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}

} // namespace help
