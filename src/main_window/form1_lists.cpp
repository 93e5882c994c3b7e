// Loading, writing, switching, creating and deleting lists: the handlers of the catalogue.

#include "main_window/form1.h"

#include "lists/listfile.h"
#include "lists/listname.h"
#include "main_window/language.h"
#include "platform/dialogs.h"
#include "platform/yield.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

using platform::Dialogs;

// Shows the named list: reads its file, fills the text and the counter, then rebuilds the
// catalogue and highlights the entry. Carregando is -1 throughout, since the rebuild lets events
// in and the highlighting can raise a click, which List1_Click then drops. Set Arquivo before
// calling: List1_Click tests for an empty Arquivo before it looks at Carregando.
void Form1::CarregarLista(const QString &QuaL)
{
    Carregando = -1;
    // Five characters or more switch editing on, as after a delete; a shorter or empty name leaves
    // it as it was.
    if (QuaL.size() > 4)
        setEditingEnabled(true);

    const lists::ListFile file = lists::readListFile(listPath(QuaL));
    const lists::LoadedText loaded = lists::loadedText(file.lines);
    // Kept so that GravarLista writes the file back in the encoding it was read in.
    m_encoding = file.encoding;
    uSo = loaded.counter;
    Conteudo = loaded.text;
    setListText(Conteudo);
    Label4->setText(QString::number(uSo));

    selectEntryOf(rebuildCatalogue(), QuaL);
    Carregando = 0;
}

// Takes the text from the box into Conteudo first, so Conteudo matches the box even when the write
// fails. The caller may pass null for the error.
bool Form1::GravarLista(QString *error)
{
    Conteudo = listText();
    const lists::WriteResult result = lists::writeListFile(listPath(Arquivo), Conteudo,
                                                           m_encoding);
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    // The encoding used may differ from the one asked for; it is taken over only after a
    // successful write.
    m_encoding = result.written;
    return true;
}

// Events run between the clearing and the refilling, so a handler can meet an empty box here. The
// entries are returned in row order, ready for selectEntryOf.
QStringList Form1::rebuildCatalogue()
{
    File1.refresh();
    List1->clear();
    platform::yieldToPendingEvents();
    const QStringList entries = lists::catalogueEntries(File1.files());
    List1->addItems(entries);
    return entries;
}

QStringList Form1::shownEntries() const
{
    QStringList entries;
    entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        entries.append(List1->item(i)->text());
    return entries;
}

// The index found in the entries is used as the row, so they must be in the box's order. A name
// not found leaves the selection alone.
void Form1::selectEntryOf(const QStringList &entries, const QString &fileName)
{
    const qsizetype index = lists::entryIndexOf(entries, fileName);
    if (index >= 0)
        List1->setCurrentRow(int(index));
}

void Form1::List1_Click()
{
    const QListWidgetItem *item = List1->currentItem();
    if (!item)
        return;
    const QString entry = item->text();

    // With no list current there is no text to write first, so the pick loads directly.
    if (Arquivo.isEmpty()) {
        Arquivo = lists::fileOfEntry(entry);
        CarregarLista(Arquivo);
        return;
    }
    if (Carregando == -1)
        return;

    const QString target = lists::fileOfEntry(entry);
    // The default list's entry is matched by its file, any other by the name part of Arquivo.
    const bool isCurrent = entry == lists::defaultEntry()
                               ? lists::isDefaultFile(Arquivo)
                               : entry == lists::nameOfFile(Arquivo);
    if (isCurrent)
        return;

    QString error;
    if (!GravarLista(&error)) {
        // Stay on the list whose text could not be written, with its entry selected.
        Carregando = -1;
        // Selecting a row can raise this handler again; with Carregando at -1 that call returns at
        // once.
        selectEntryOf(shownEntries(), Arquivo);
        Carregando = 0;
        showSaveFailure(error);
        return;
    }
    // Changed only after the write, because GravarLista writes to the path Arquivo names.
    Arquivo = target;
    CarregarLista(Arquivo);
}

void Form1::Command10_Click()
{
    for (;;) {
        const QString answer = m_platform.dialogs.input(
            this, language::newListPrompt(isPortuguese()), m_newListAnswer);
        // Offered again at the next prompt, so a refused name can be corrected instead of retyped.
        m_newListAnswer = answer;

        switch (lists::checkNewListName(answer, shownEntries())) {
        case lists::NameCheck::TooShort:
            return;
        case lists::NameCheck::InvalidCharacter:
            m_platform.dialogs.message(this, language::invalidNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        case lists::NameCheck::SameName:
            m_platform.dialogs.message(this, language::sameNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        case lists::NameCheck::Accepted:
            // Leaves only the switch; the continues above go round the loop and ask again.
            break;
        }

        // What was typed into the list shown so far must reach its file first.
        if (Arquivo.size() >= 4) {
            QString error;
            if (!GravarLista(&error)) {
                showSaveFailure(error);
                return;
            }
        }
        const QString fileName = lists::fileOfName(answer);
        const lists::CreateResult created = lists::createListFile(listPath(fileName));
        // The name check saw only the entries in the box; a file that is in the folder but not
        // listed there is caught here.
        if (created.status == lists::CreateResult::Exists) {
            m_platform.dialogs.message(this, language::sameNameMessage(),
                                       Dialogs::Style::Exclamation);
            continue;
        }
        if (created.status == lists::CreateResult::Failed) {
            m_platform.dialogs.message(this,
                                       language::notCreatedMessage(isPortuguese(), answer,
                                                                   created.error),
                                       Dialogs::Style::Error);
            return;
        }
        Arquivo = fileName;
        CarregarLista(Arquivo);
        return;
    }
}

void Form1::List1_Delete()
{
    if (m_platform.dialogs.message(this, language::deleteQuestion(isPortuguese()),
                                   Dialogs::Style::Question)
        != Dialogs::Answer::Yes)
        return;

    QFile file(listPath(Arquivo));
    // QFile::exists follows links, so a link whose target is gone counts as absent; isSymLink
    // catches it and the link itself is removed.
    const bool hasFile = !Arquivo.isEmpty() && (file.exists() || QFileInfo(file).isSymLink());
    if (hasFile && !file.remove()) {
        m_platform.dialogs.message(this,
                                   language::notDeletedMessage(isPortuguese(), Arquivo,
                                                               file.errorString()),
                                   Dialogs::Style::Error);
        return;
    }
    // From here a click on an entry loads it without writing anything first.
    Arquivo.clear();
    Text3->clear();
    setEditingEnabled(false);

    rebuildCatalogue();
    platform::yieldToPendingEvents();
    List1->setCurrentRow(-1); // raises no Click: the catalogue ignores an empty selection
}
