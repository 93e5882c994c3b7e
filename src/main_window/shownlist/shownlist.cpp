#include "main_window/shownlist/shownlist.h"

#include "app/outsideadd.h"
#include "app/settings.h"
#include "lists/findtext.h"
#include "lists/foldersearch.h"
#include "lists/listloader.h"
#include "lists/listname.h"
#include "main_window/catalogue/cataloguemenu.h"
#include "main_window/catalogue/catalogueview.h"
#include "main_window/formcontrols.h"
#include "main_window/help.h"
#include "main_window/language.h"
#include "main_window/listbox/finder.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/notice.h"
#include "main_window/shownlist/conflictmerger.h"
#include "main_window/shownlist/listload.h"
#include "main_window/shownlist/recoverykeeper.h"
#include "main_window/shownlist/recoveryoffer.h"
#include "main_window/shownlist/sharedfolder.h"
#include "platform/dialogs.h"
#include "platform/yield.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTimer>

#include <utility>

using platform::Dialogs;

ShownList::ShownList(platform::Platform &platform, FormControls &ui, CatalogueView &catalogue,
                     ItemCommands &items, Notice &notice, const help::HelpPage &help,
                     LoadState &state, lists::VersionKeeper &versions, QWidget *window)
    : m_platform(platform)
    , m_ui(ui)
    , m_catalogue(catalogue)
    , m_items(items)
    , m_notice(notice)
    , m_help(help)
    , m_state(state)
    , m_versions(versions)
    , m_window(window)
    , m_list(platform.listDirectory)
    , m_progress(window)
{
}

void ShownList::use(const Parts &parts)
{
    m_load = &parts.load;
    m_recovery = &parts.recovery;
    m_folder = &parts.folder;
    m_conflicts = &parts.conflicts;

    m_items.setOnChange([this] { m_recovery->changed(); });
    connect(m_recovery, &RecoveryKeeper::failed, this,
            [this](const QString &folder, const QString &reason) {
                m_platform.dialogs.message(m_window,
                                           language::recoveryFailedMessage(folder, reason),
                                           Dialogs::Style::Exclamation);
            });
    connectFolder();
    connectConflictsAndVersions(parts.menu);
    connect(m_load, &ListLoad::questionsDue, this, &ShownList::firstListShown);
    m_items.setProgress(
        [this](double share) { m_progress.progress(share, m_load->readingInParts()); });
}

ShownList::~ShownList() = default;

QString ShownList::text() const
{
    return m_items.listText();
}

bool ShownList::busy() const
{
    // The list box hiding or showing done items a slice at a time holds the list as a load does.
    return m_state.busy() || m_items.busy();
}

RecoveryKeeper::Shown ShownList::forRecovery() const
{
    if (Arquivo.isEmpty())
        return {};
    return {listPath(Arquivo), m_items.listText(), m_list.text(), m_list.bytes(),
            m_list.fileExists()};
}

// ---- Start-up ----

void ShownList::openFolder()
{
    // The folder is read once at start: the catalogue, and in it the default list as the
    // folder spells it. The first load shows it as read.
    m_catalogue.setFolder(m_platform.listDirectory);
    m_folder->watchFolder();
    rebuildCatalogue();
    setCurrentFile(m_catalogue.fileOfEntry(lists::defaultEntry()));
}

void ShownList::loadFirst(bool afterShown)
{
    // The first list shows as the folder was read at start, whichever it is by then.
    if (m_load->begin(afterShown, sizeOf(Arquivo)))
        load(Arquivo, Catalogue::JustRead);
    else
        m_state.whenIdle(this, [this] { load(Arquivo, Catalogue::JustRead); });
}

void ShownList::windowShown()
{
    m_load->windowShown();
}

void ShownList::windowPainted()
{
    m_load->windowPainted();
}

void ShownList::offerRecoveryAtStart()
{
    const RecoveryOffer::Outcome offered
        = RecoveryOffer(m_platform.dialogs, *m_recovery, m_list, m_window).ask();
    if (offered.listsAdded)
        rebuildCatalogue();
    const std::optional<RecoveryOffer::Accepted> &copy = offered.restore;
    if (!copy)
        return;
    if (copy->fileName != Arquivo) {
        if (!leave(Leaving::ForAnother))
            return;
        show(copy->fileName);
    }
    // A list still being read takes the copy once it is all there.
    m_state.whenIdle(this, [this, text = copy->text] { m_items.restore(text); });
}

// ---- Loading and writing ----

void ShownList::CarregarLista(const QString &QuaL)
{
    load(QuaL, Catalogue::ToRead);
}

void ShownList::load(const QString &fileName, Catalogue catalogue)
{
    const LoadState::Showing loading(m_state);
    if (lists::isListFileName(fileName))
        m_ui.setEditingEnabled(true);

    showRead(fileName);
    if (catalogue == Catalogue::ToRead)
        rebuildCatalogue();
    m_catalogue.highlight(fileName);
    m_folder->watchShownList();
}

void ShownList::showReread()
{
    const LoadState::Showing loading(m_state);
    ItemCommands::Following following = m_items.startFollowing();
    showRead(Arquivo);
    if (!m_items.endFollowing(std::move(following)))
        m_notice.say(editEndedWord());
    m_folder->shownListReread();
}

void ShownList::showRead(const QString &fileName)
{
    if (const std::unique_ptr<lists::ListLoader> loader = m_load->takeLoader()) {
        // Read on the loader's thread, and in the box already.
        m_list = loader->result().list;
    } else {
        m_items.show(m_list.load(fileName));
    }
    Conteudo = m_list.text();
    showWhetherEditable();
}

bool ShownList::GravarLista(QString *error)
{
    bool ok = m_folder->settleBeforeWrite(error);
    if (ok) {
        // Looking at a list is not writing it: an unchanged list keeps its file, time and all.
        // The default list gone from the folder is written again, if it holds anything.
        const QString shown = m_items.listText();
        const bool defaultGone
            = lists::isDefaultFile(m_list.fileName()) && m_list.fileIsMissing() && !shown.isEmpty();
        if (m_list.needsWrite(shown) || defaultGone) {
            const SharedFolder::Replaced replaced = m_folder->holdReplaced();
            ok = write(error);
            if (ok)
                m_folder->writtenOver(replaced, m_list.identity());
        } else {
            Conteudo = m_list.text();
        }
    }
    // A write refused may be the folder changed under the window: the catalogue shows it.
    if (!ok)
        m_folder->check();
    // Written, the copy goes; not written, the text is kept in it now, for a quit may follow.
    m_recovery->settle();
    return ok;
}

bool ShownList::write(QString *error)
{
    // The version the write replaces.
    if (m_list.fileExists())
        keepFileVersion(m_list.bytes());
    const lists::WriteResult result = m_list.write(m_items.listText());
    tookWrite(result);
    if (!result.ok && error)
        *error = result.error;
    return result.ok;
}

void ShownList::tookWrite(const lists::WriteResult &result)
{
    Conteudo = m_list.text();
    if (!result.ok)
        return;
    m_folder->written(result.bytes);
    // And the version written: what a sync tool's conflict copy is merged over.
    keepFileVersion(result.bytes);
}

void ShownList::wroteElsewhere(const QString &text, const lists::WriteResult &result)
{
    // As write() records its own: the version replaced, then the one written.
    if (m_list.fileExists() && result.ok)
        keepFileVersion(m_list.bytes());
    m_list.wrote(text, m_list.lineEnd(), result);
    tookWrite(result);
}

void ShownList::keepFileVersion(const QByteArray &bytes)
{
    if (!m_list.fileName().isEmpty())
        m_versions.keepBytes(listPath(m_list.fileName()), bytes);
}

void ShownList::keepShownVersion()
{
    if (!m_list.fileName().isEmpty())
        m_versions.keepText(listPath(m_list.fileName()), m_items.listText());
}

void ShownList::setCurrentFile(const QString &fileName)
{
    Arquivo = fileName;
    m_list.setFileName(fileName);
    m_catalogue.highlight(fileName);
}

void ShownList::show(const QString &fileName)
{
    showFile(fileName, Catalogue::ToRead);
}

void ShownList::showFile(const QString &fileName, Catalogue catalogue)
{
    setCurrentFile(fileName);
    if (m_load->beginSwitch(sizeOf(Arquivo))) {
        load(Arquivo, catalogue);
        return;
    }
    // Never the list left under the name of the one being read.
    m_items.showNothingYet();
    m_state.whenIdle(this, [this, catalogue] { load(Arquivo, catalogue); });
}

void ShownList::showNoList()
{
    // No list is current until the user picks one.
    setCurrentFile(QString());
    m_ui.Text3->clear();
    m_items.clearHistory();
    m_ui.setEditingEnabled(false);
    rebuildCatalogue();
}

bool ShownList::leave(Leaving why)
{
    if (!lists::isListFileName(Arquivo))
        return true;
    QString error;
    if (GravarLista(&error))
        return true;
    if (why == Leaving::Quitting)
        return m_platform.dialogs.message(
                   m_window,
                   language::quitUnsavedMessage(Arquivo, error, m_recovery->keepsShownText()),
                   Dialogs::Style::YesNoError)
               == Dialogs::Answer::Yes;
    m_platform.dialogs.message(m_window, language::unsavedMessage(Arquivo, error),
                               Dialogs::Style::Error);
    return false;
}

bool ShownList::leaveForGood()
{
    // Ended before its list was all there: the list is read first, so what is written is it;
    // so is a conflict copy's merge under way.
    m_load->finish();
    m_conflicts->finish();
    if (!leave(Leaving::Quitting))
        return false;
    m_folder->finish();
    return true;
}

void ShownList::rebuildCatalogue()
{
    const QStringList &files = m_catalogue.reread();
    m_folder->catalogueRead(files);
    m_conflicts->catalogueRead(files);
    // Paints and the clock only, as the catalogue is filled already: none before the window shows.
    if (m_window->isVisible())
        platform::yieldToPendingEvents();
}

void ShownList::retranslate()
{
    m_ui.Text1->setPlaceholderText(language::shownOnlyMessage(
        Arquivo.isEmpty() ? lists::Unwritable::No : m_list.unwritable()));
}

void ShownList::showWhetherEditable()
{
    // Said in the item box, where typing would go: no box stops the user on the way.
    retranslate();
    if (!Arquivo.isEmpty() && m_list.unwritable() != lists::Unwritable::No)
        m_ui.setEditingEnabled(false);
    else if (lists::isListFileName(Arquivo) && !m_help.shown())
        m_ui.setEditingEnabled(true);
}

qint64 ShownList::sizeOf(const QString &fileName) const
{
    return QFileInfo(m_list.pathOf(fileName)).size();
}

QString ShownList::listPath(const QString &fileName) const
{
    return QFileInfo(m_list.pathOf(fileName)).absoluteFilePath();
}

// ---- What the user does to the list as a whole ----

void ShownList::recover()
{
    if (!lists::isListFileName(Arquivo))
        return;
    const lists::CurrentList::Recovered recovered = m_list.recover();
    Conteudo = m_list.text();
    m_items.recover(recovered);
}

bool ShownList::keepBeforeDelete()
{
    QString error;
    if (GravarLista(&error))
        return true;
    if (!m_versions.keepText(listPath(Arquivo), m_items.listText())) {
        m_platform.dialogs.message(m_window, language::unsavedMessage(Arquivo, error),
                                   Dialogs::Style::Error);
        return false;
    }
    m_notice.say(
        //: pt_BR: A lista "%1" não pôde ser gravada (%2): a lixeira a guarda como estava no
        //: disco, e o que a janela mostrava está entre as suas versões anteriores.
        QCoreApplication::translate("Form1",
                                    "The list \"%1\" could not be written (%2): the trash holds "
                                    "it as it was on disk, and what the window showed is among "
                                    "its earlier versions.")
            .arg(lists::nameOfFile(Arquivo), error));
    return true;
}

void ShownList::deleted()
{
    m_recovery->drop(listPath(Arquivo));
    showNoList();
}

void ShownList::renamed(const QString &fileName)
{
    // Written before the rename, or renamed elsewhere: no copy stays under the old name.
    m_recovery->drop(listPath(Arquivo));
    m_conflicts->listRenamed(Arquivo, fileName);
    setCurrentFile(fileName);
    rebuildCatalogue();
    m_folder->watchShownList();
}

const QString &ShownList::conteudoNow()
{
    // A list still being read is taken whole, never the one left under its name.
    m_load->finish();
    Conteudo = m_items.listText();
    return Conteudo;
}

// ---- The lists folder's news ----

void ShownList::connectFolder()
{
    SharedFolder *folder = m_folder;
    connect(folder, &SharedFolder::listStored, this, [this] { Conteudo = m_list.text(); });
    connect(folder, &SharedFolder::reloaded, this, [this](const QString &fileName) {
        m_items.clearHistory();
        // A large list is read meanwhile, as on a switch, typing going on.
        if (m_load->beginSwitch(sizeOf(fileName)))
            showReread();
        else
            m_state.whenIdle(this, [this] { showReread(); });
    });
    connect(folder, &SharedFolder::reloadAsked, this, [this](const QString &fileName) {
        m_items.clearHistory();
        if (m_load->beginSwitch(sizeOf(fileName)))
            CarregarLista(fileName);
        else
            m_state.whenIdle(this, [this] { CarregarLista(Arquivo); });
    });
    connect(folder, &SharedFolder::shownListGone, this, [this] {
        // As after Delete; no news of the folder meanwhile.
        const LoadState::Showing loading(m_state);
        showNoList();
    });
    connect(folder, &SharedFolder::shownListRenamed, this, [this](const QString &fileName) {
        // The text, its changes and its history go on under the new name.
        renamed(fileName);
        m_recovery->changed();
    });
    connect(folder, &SharedFolder::catalogueChanged, this, [this] {
        // The list shown stays highlighted and its text as it is.
        const LoadState::Showing loading(m_state);
        rebuildCatalogue();
    });
    // Said in the window, never in a box: the user may be typing.
    connect(folder, &SharedFolder::told, this, &ShownList::tell);
    connect(folder, &SharedFolder::merged, this, &ShownList::showMerged);
    connect(folder, &SharedFolder::mergeUnderWay, this, &ShownList::holdForMerge);
}

void ShownList::useFolder(const QString &chosen)
{
    // What was typed into the list shown reaches its own folder first.
    if (!leave(Leaving::ForAnother))
        return;
    QDir().mkpath(chosen);
    m_platform.listDirectory = chosen;
    m_platform.settings.setFolder(chosen);
    m_platform.settings.sync();
    m_list.setDirectory(chosen);
    m_catalogue.setFolder(chosen);
    m_items.clearHistory();
    m_folder->watchFolder();
    rebuildCatalogue();
    showFile(m_catalogue.fileOfEntry(lists::defaultEntry()), Catalogue::JustRead);
}

void ShownList::holdForMerge(bool underWay)
{
    // As while a large list loads: typing goes on, and outside news waits with the rest.
    m_ui.holdList(underWay);
    if (underWay) {
        m_state.enter(LoadState::Phase::Merging);
    } else {
        showWhetherEditable();
        m_state.end();
    }
}

void ShownList::showMerged(const lists::LinesChange &change, bool *taken)
{
    bool editGoesOn = true;
    *taken = m_items.restoreMerged(change, &editGoesOn);
    m_editEndedByMerge = !editGoesOn || m_editEndedByMerge;
}

void ShownList::tell(const QString &news)
{
    m_notice.say(std::exchange(m_editEndedByMerge, false) ? news + u'\n' + editEndedWord() : news);
}

QString ShownList::editEndedWord()
{
    //: pt_BR: A linha que você editava mudou em outro programa: a edição terminou, e a caixa
    //: tem de novo o que tinha antes.
    return QCoreApplication::translate("Form1",
                                       "The line you were editing changed in another program: "
                                       "the edit ended, and the box holds what it held before.");
}

// ---- Sync tools' conflict copies merged back, and the earlier versions of the lists ----

void ShownList::connectConflictsAndVersions(CatalogueMenu &menu)
{
    connect(m_conflicts, &ConflictMerger::shownListMerged, this,
            [this](const lists::LinesChange &change,
                   const std::optional<lists::WriteResult> &written, bool *stored) {
                showMerged(change, stored);
                if (written)
                    wroteElsewhere(change.text, *written);
                *stored = *stored && (written ? written->ok : GravarLista());
            });
    connect(m_conflicts, &ConflictMerger::mergeUnderWay, this, &ShownList::holdForMerge);
    connect(m_conflicts, &ConflictMerger::catalogueChanged, this, [this] {
        const LoadState::Showing loading(m_state);
        rebuildCatalogue();
    });
    connect(m_conflicts, &ConflictMerger::notice, this, &ShownList::tell);
    connect(&menu, &CatalogueMenu::versionChosen, this, [this](const QString &text) {
        m_items.restore(text);
        emit itemBoxWanted();
    });
    connect(&menu, &CatalogueMenu::mergedInto, this, [this](const QString &fileName) {
        // The copy is in the trash: its text is in the list now.
        m_recovery->drop(listPath(Arquivo));
        m_items.clearHistory();
        show(fileName);
    });
}

// ---- From outside the window ----

platform::OutsideAdd ShownList::addFromOutside(const QString &listName, const QString &item)
{
    // A list being read takes nothing until it is there.
    if (busy())
        return {platform::OutsideAdd::Busy, {}};
    // The folder the request is for is the one this copy guards, though the window may have
    // moved to another since.
    const QString folder = m_platform.listDirectory;
    const std::optional<QString> file = outside::listFileOf(folder, listName);
    if (!file)
        return {platform::OutsideAdd::NoList, {}};
    const bool shown = !Arquivo.isEmpty() && *file == Arquivo
                       && QFileInfo(m_list.directory()).canonicalFilePath()
                              == QFileInfo(folder).canonicalFilePath();
    if (!shown)
        return outside::appendToUnshownList(QDir(folder).filePath(*file), item,
                                            language::listFullMessage());
    // The list shown: as Add, counted and undone as it is; the item box is left alone.
    if (!m_items.addItem(item))
        return {platform::OutsideAdd::Refused, language::listFullMessage()};
    return {platform::OutsideAdd::Added, {}};
}

bool ShownList::showListFile(const QString &fileName)
{
    if (fileName == Arquivo)
        return true;
    if (m_state.phase() == LoadState::Phase::WaitingForWindow) {
        // The first list is not being read yet: it is this one.
        setCurrentFile(fileName);
        return true;
    }
    if (busy() || !leave(Leaving::ForAnother))
        return false;
    show(fileName);
    return true;
}

bool ShownList::showListItem(const QString &fileName, qsizetype line, const QString &text)
{
    if (!showListFile(fileName))
        return false;
    whenRead(fileName, this, [this, line, text](bool read) {
        if (!read)
            return;
        const lists::ListModel &model = m_items.model();
        const qsizetype now = lists::lineNow(model.lines(), line, text);
        if (now >= 0) {
            const qsizetype mark = text.size() - lists::itemText(text).size();
            selectMatch(m_ui.Text3, model, {model.offsetOf({now, mark}), text.size() - mark});
            return;
        }
        QTextCursor cursor = m_ui.Text3->textCursor();
        cursor.clearSelection();
        m_ui.Text3->setTextCursor(cursor);
        //: pt_BR: "%1" não está mais na lista.
        m_notice.sayBriefly(tr("\"%1\" is no longer in the list.").arg(lists::itemText(text)));
    });
    return true;
}

void ShownList::whenRead(const QString &fileName, QObject *context, std::function<void(bool)> then)
{
    m_state.whenIdle(context,
                     [this, fileName, then = std::move(then)] { then(Arquivo == fileName); });
}
