#include "main_window/help.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QLabel>
#include <QPlainTextEdit>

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

HelpPage::HelpPage(QPlainTextEdit *listText, QLabel *page)
    : m_listText(listText)
    , m_page(page)
{
}

void HelpPage::show()
{
    m_listText->hide();
    m_page->setText(helpText());
    // Uncovered, not shown: the page never changes its own visibility, so screen readers are
    // told here.
    QAccessibleEvent shown(m_page, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

void HelpPage::hide()
{
    m_listText->show();
    QAccessibleEvent hidden(m_page, QAccessible::ObjectHide);
    QAccessible::updateAccessibility(&hidden);
}

} // namespace help
