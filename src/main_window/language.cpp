#include "main_window/language.h"

namespace language {

namespace {

constexpr Captions english = {"&Add",    "&Del",    "Pr&int",     "Re&cover", "Item",
                              "- Tasks", "Molvane", "&Português", "New List"};
constexpr Captions portuguese = {"&Adiciona", "&Remove", "&Imprimir", "Re&cuperar", "Ítem",
                                 "- Tarefas", "Molvane", "&English",  "Nova Lista"};

QString pick(bool inPortuguese, const char *en, const char *pt)
{
    return QString::fromUtf8(inPortuguese ? pt : en);
}

} // namespace

const Captions &captions(bool inPortuguese)
{
    return inPortuguese ? portuguese : english;
}

QString listFullMessage(bool inPortuguese)
{
    return pick(inPortuguese, "The list is full. Please, put your new task in another list.",
                "Foi atingido o tamanho máximo para o texto desta lista, por favor, coloque "
                "seu novo texto em outra lista!");
}

QString newListPrompt(bool inPortuguese)
{
    return pick(inPortuguese,
                "Put the name of the new list. Names witch less than 2 characters or matched "
                "to an existing list will not be accepted.",
                "Coloque o nome da lista a ser gerada, nomes com menos de 2 caracteres não "
                "serão aceitos nem nomes que sejam iguais a algum já existente.");
}

QString deleteQuestion(bool inPortuguese)
{
    return pick(inPortuguese,
                "Move the selected list to the trash?\nIt can be restored from there.",
                "Mover a lista selecionada para a lixeira?\nEla pode ser restaurada de lá.");
}

QString invalidNameMessage()
{
    return QString::fromUtf8("Name with invalid character, try another name.\n"
                             "Nome com caractere inválido, tente outro nome.");
}

QString sameNameMessage()
{
    return QString::fromUtf8("List with same name found, try another name.\n"
                             "Lista de nome igual encontrada, tente outro nome");
}

QString unsavedMessage(bool inPortuguese, const QString &fileName, const QString &reason)
{
    return pick(inPortuguese, "The list \"%1\" could not be saved: %2.",
                "Não foi possível gravar a lista \"%1\": %2.")
        .arg(fileName, reason);
}

QString quitUnsavedMessage(bool inPortuguese, const QString &fileName, const QString &reason)
{
    return unsavedMessage(inPortuguese, fileName, reason) + QStringLiteral("\n\n")
           + pick(inPortuguese, "Quit anyway? The changes to this list will be lost.",
                  "Sair mesmo assim? As alterações desta lista serão perdidas.");
}

QString notCreatedMessage(bool inPortuguese, const QString &name, const QString &reason)
{
    return pick(inPortuguese, "The list \"%1\" could not be created: %2.",
                "Não foi possível criar a lista \"%1\": %2.")
        .arg(name, reason);
}

QString notDeletedMessage(bool inPortuguese, const QString &fileName, const QString &reason)
{
    return pick(inPortuguese, "The list \"%1\" could not be deleted: %2.",
                "Não foi possível apagar a lista \"%1\": %2.")
        .arg(fileName, reason);
}

platform::Dialogs::ButtonTexts buttonTexts(bool inPortuguese)
{
    if (!inPortuguese)
        return {};
    return {QStringLiteral("OK"), QStringLiteral("&Sim"), QString::fromUtf8("&Não"),
            QStringLiteral("Cancelar")};
}

PrintTexts printTexts(bool inPortuguese)
{
    if (inPortuguese) {
        return {QString::fromUtf8("Nenhuma impressora está instalada."),
                QString::fromUtf8("A impressora não conseguiu imprimir a lista."),
                QStringLiteral("Deseja salvar a lista num arquivo PDF?"),
                QStringLiteral("Salvar a lista como PDF"),
                QString::fromUtf8("Não foi possível gravar o arquivo PDF:")};
    }
    return {QStringLiteral("No printer is installed."),
            QStringLiteral("The printer could not print the list."),
            QStringLiteral("Save the list as a PDF file instead?"),
            QStringLiteral("Save the list as PDF"),
            QStringLiteral("The PDF file could not be written:")};
}

} // namespace language
