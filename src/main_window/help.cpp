#include "main_window/help.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace help {

namespace {

constexpr char englishTitle[] = "GENERAL PROCEDURES";
constexpr char englishFirst[]
    = "Digit the work, reminder or anotation in box 'New item', after click in 'Add' or simply "
      "press Enter. If you want to add a blank line then press 'Enter'.   For remove an invalid "
      "item, use the mouse to select ( you can select many itens in same time or passages ) and "
      "click in 'Del'. Those itens are removed immediately. If you want to clear completely the "
      "list, click in sanitary icon. If you want to print your list click in \"Print\". For "
      "recover the saved list eliminating any changes click in 'Recover'.";
constexpr char englishSecond[]
    = "To create new lists click in \"New List\" and type the name of the list. You can select a "
      "list clicking over the name. To remove a list select it and press \"Delete\".";

constexpr char portugueseTitle[] = "PROCEDIMENTOS GERAIS";
constexpr char portugueseFirst[]
    = "Digite a tarefa, lembrete ou anotação na caixa \"Novo item\", clique em 'Adiciona' ou "
      "apenas tecle Enter. Se quiser adicionar uma linha em branco apenas tecle enter.  Para "
      "remover um item já atendido, selecione-o por meio do mouse ( podem ser selecionados "
      "vários ítens ao mesmo tempo ou trechos de ítens ) e clique em 'remove' ou tecle "
      "\"Delete\". Os ítens serão removidos da lista. Se você quiser limpar a lista completa "
      "clique no ícone de sanitário. Se você quiser imprimír sua lista acione \"Imprimir\". "
      "Para recuperar a lista gravada eliminando qualquer alteração feita clique em "
      "'recuperar'.";
constexpr char portugueseSecond[]
    = "Para criar uma nova lista clique em \"Nova lista\" e digite o nome que ela terá. Para "
      "selecionar uma lista clique sobre as disponíveis. Pagar apagar uma lista, selecione-a e "
      "tecle \"Delete\".";

} // namespace

QString helpText(bool portuguese)
{
    const char *title = portuguese ? portugueseTitle : englishTitle;
    const char *first = portuguese ? portugueseFirst : englishFirst;
    const char *second = portuguese ? portugueseSecond : englishSecond;
    return QString::fromUtf8(title) + QStringLiteral("\n\n") + QString::fromUtf8(first) + u'\n'
           + QString::fromUtf8(second);
}

HelpPage::HelpPage(QPlainTextEdit *listText, QLabel *page)
    : m_listText(listText)
    , m_page(page)
{
}

void HelpPage::show(bool portuguese)
{
    m_listText->hide();
    m_page->setText(helpText(portuguese));
}

void HelpPage::hide()
{
    m_listText->show();
}

} // namespace help
