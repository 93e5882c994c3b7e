#include "main_window/form1.h"

#include "about/frmabout.h"
#include "about/linklabel.h"
#include "lists/appenditem.h"
#include "lists/listloader.h"
#include "lists/listname.h"
#include "main_window/accessibility.h"
#include "main_window/cataloguemenu.h"
#include "main_window/catalogueview.h"
#include "main_window/clocktext.h"
#include "main_window/conflictmerger.h"
#include "main_window/firstlistload.h"
#include "main_window/formcontrols.h"
#include "main_window/help.h"
#include "main_window/itemarranger.h"
#include "main_window/itemcommands.h"
#include "main_window/language.h"
#include "main_window/listflows.h"
#include "main_window/listsfolderaction.h"
#include "main_window/loadingguard.h"
#include "main_window/notice.h"
#include "main_window/outsideadd.h"
#include "main_window/picturebutton.h"
#include "main_window/printing.h"
#include "main_window/recoverykeeper.h"
#include "main_window/recoveryoffer.h"
#include "main_window/screenreader.h"
#include "main_window/undokeys.h"
#include "main_window/windowclock.h"
#include "main_window/windowkeys.h"
#include "main_window/windowplacement.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/statedirectory.h"
#include "platform/yield.h"

#include "buildinfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <utility>

using platform::Dialogs;

Form1::Form1(const platform::Platform &platform, QWidget *parent, FirstLoad firstLoad)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_platform(platform)
    , m_list(platform.listDirectory)
    , m_placement(*this)
    , m_flows(m_platform.dialogs, m_list, this)
    , m_progress(this)
{
    buildControls();
    m_items = std::make_unique<ItemCommands>(ui.Text3, ui.Text1, ui.Label4, uSo);
    m_help = std::make_unique<help::HelpPage>(ui.Text3, ui.Label5);
    connectHistory();
    m_folder = std::make_unique<SharedFolder>(
        m_platform, m_list,
        SharedFolder::Shown{[this] { return listText(); }, [this] { return Carregando == -1; }},
        this);
    connectFolder();
    m_folderAction = new ListsFolderAction(ui.List1);
    connect(m_folderAction, &QAction::triggered, m_folder.get(), &SharedFolder::chooseListsFolder);
    connectConflictsAndVersions();
    m_firstLoad = new FirstListLoad(ui, Carregando, m_list, *m_items, this);
    connect(m_firstLoad, &FirstListLoad::readNow, this, [this] { CarregarLista(Arquivo); });
    connect(m_firstLoad, &FirstListLoad::questionsDue, this, &Form1::afterFirstLoad);
    m_items->setProgress(
        [this](double share) { m_progress.progress(share, m_firstLoad->readingInParts()); });
    Form_Load(firstLoad == FirstLoad::AfterShown);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    ui.build(this);
    m_notice = new Notice(ui.Text3);
    m_catalogue = new CatalogueView(ui.List1, this);
    connect(m_catalogue, &CatalogueView::picked, this, &Form1::List1_Click);
    connect(m_catalogue, &CatalogueView::deleteAsked, this, &Form1::List1_Delete);
    connect(m_catalogue, &CatalogueView::renameAsked, this, &Form1::List1_Rename);
    connect(ui.Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(ui.Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(ui.Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(ui.Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(ui.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(ui.Command6, &PictureButton::clicked, this, &Form1::Command6_Click);
    connect(ui.Command5, &PictureButton::clicked, this, &Form1::Command5_Click);
    connect(ui.Command4, &PictureButton::clicked, this, &Form1::Command4_Click);
    connect(ui.Command3, &PictureButton::clicked, this, &Form1::Command3_Click);
    connect(static_cast<LinkLabel *>(ui.Label6), &LinkLabel::activated, this, &Form1::Label6_Click);
    connect(ui.Text1, &QPlainTextEdit::textChanged, this, &Form1::Text1_Change);
    auto *keys = new WindowKeys(this, ui.Text1, ui.Text3);
    connect(keys, &WindowKeys::quitAsked, this, &Form1::Command4_Click);
    connect(keys, &WindowKeys::newListAsked, this, &Form1::Command10_Click);
    connect(keys, &WindowKeys::printAsked, this, &Form1::Command9_Click);
    connect(keys, &WindowKeys::helpAsked, this, &Form1::Command6_Click);
    // Escape leaves the help page, as it leaves a page elsewhere; otherwise it does nothing.
    connect(keys, &WindowKeys::escapeAsked, this, [this] {
        if (Ajuda == 1)
            Command6_Click();
    });
    connect(keys, &WindowKeys::enterInItemBox, this, [this] {
        if (ui.Command1->isEnabled())
            Command1_Click();
    });
    connect(keys, &WindowKeys::deleteInListBox, this, &Form1::Command2_Click);
    connect(new WindowClock(ui.Timer1, m_platform.clock, this), &WindowClock::ticked, this,
            &Form1::Timer1_Timer);
    screenreader::exposeMainWindow();
}

// ---- Start-up and shut-down ----

void Form1::Form_Load(bool afterShown)
{
    // The folder is read once at start: the catalogue, and in it the default list as the
    // folder spells it. The first load shows it as read.
    m_catalogue->setFolder(m_platform.listDirectory);
    m_folder->watchFolder();
    rebuildCatalogue();
    m_catalogueFresh = true;
    setCurrentFile(m_catalogue->fileOfEntry(lists::defaultEntry()));
    uSo = 1;

    Idioma = language::idiomaAtStart(m_platform.settings);
    m_placement.restore(m_platform.settings);
    focusItemBox();

    if (m_firstLoad->begin(afterShown, QFileInfo(m_list.pathOf(Arquivo)).size()))
        CarregarLista(Arquivo);
    PoRTugueS();
    if (!afterShown)
        afterFirstLoad();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_placement.keepWholeOnScreen();
    m_firstLoad->windowShown();
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_firstLoad->windowPainted();
}

void Form1::afterFirstLoad()
{
    offerRecoveryAtStart();
    // Said once the window is on screen, so the user sees what it is about.
    QTimer::singleShot(0, m_folder.get(), &SharedFolder::tellIfFolderCannotHoldLists);
}

void Form1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_placement.keepWholeOnScreen();
}

bool Form1::saveBeforeQuit()
{
    // Ended before its list was shown: the list is read first, so what is written is it.
    m_firstLoad->finish();
    return leaveShownList(Leaving::Quitting);
}

bool Form1::leaveShownList(Leaving why)
{
    if (!lists::isListFileName(Arquivo))
        return true;
    QString error;
    if (GravarLista(&error))
        return true;
    if (why == Leaving::Quitting)
        return m_platform.dialogs.message(
                   this, language::quitUnsavedMessage(Arquivo, error, m_recovery->keepsShownText()),
                   platform::Dialogs::Style::YesNoError)
               == platform::Dialogs::Answer::Yes;
    showSaveFailure(error);
    return false;
}

void Form1::showSaveFailure(const QString &error)
{
    m_platform.dialogs.message(this, language::unsavedMessage(Arquivo, error),
                               platform::Dialogs::Style::Error);
}

void Form1::Command4_Click()
{
    m_placement.store(m_platform.settings);
    m_platform.settings.setLanguage(Idioma);
    m_platform.settings.sync();
    if (!saveBeforeQuit())
        return;
    m_ended = true;
    close();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // Exit has already written everything; the program just ends.
    if (m_ended) {
        event->accept();
        return;
    }
    m_platform.settings.setLanguage(Idioma);
    if (!saveBeforeQuit()) {
        event->ignore();
        return;
    }
    if (!isMinimized())
        m_placement.store(m_platform.settings);
    m_platform.settings.sync();
    m_ended = true;
    event->accept();
}

// ---- The list text, as lists count and store it ----

QString Form1::listText() const
{
    return m_items->listText();
}

void Form1::setListText(const QString &text)
{
    m_items->setListText(text);
}

qsizetype Form1::listTextLength() const
{
    return m_items->listTextLength();
}

void Form1::setEditingEnabled(bool enabled)
{
    ui.setEditingEnabled(enabled);
}

void Form1::showWhetherEditable()
{
    // Said in the item box, where typing would go: no box stops the user on the way.
    const lists::Unwritable reason
        = Arquivo.isEmpty() ? lists::Unwritable::No : m_list.unwritable();
    ui.Text1->setPlaceholderText(language::shownOnlyMessage(reason));
    if (reason != lists::Unwritable::No)
        setEditingEnabled(false);
    else if (lists::isListFileName(Arquivo) && Ajuda != 1)
        setEditingEnabled(true);
}

void Form1::setCurrentFile(const QString &fileName)
{
    Arquivo = fileName;
    m_list.setFileName(fileName);
    m_catalogue->highlight(fileName);
}

// ---- Loading, writing, switching, creating and deleting lists ----

void Form1::showList(const QString &fileName)
{
    setCurrentFile(fileName);
    CarregarLista(Arquivo);
}

void Form1::showNoList()
{
    // No list is current until the user picks one.
    setCurrentFile(QString());
    ui.Text3->clear();
    m_items->clearHistory();
    setEditingEnabled(false);
    rebuildCatalogue();
}

void Form1::CarregarLista(const QString &QuaL)
{
    const LoadingGuard loading(Carregando);
    if (lists::isListFileName(QuaL))
        setEditingEnabled(true);

    if (const std::unique_ptr<lists::ListLoader> loader = m_firstLoad->takeLoader()) {
        // The first list, read on the loader's thread and perhaps shown in part already.
        m_list = loader->result().list;
        m_items->finishShowing(loader->result().loaded);
    } else {
        m_items->show(m_list.load(QuaL));
    }
    Conteudo = m_list.text();
    showWhetherEditable();

    if (!std::exchange(m_catalogueFresh, false))
        rebuildCatalogue();
    m_catalogue->highlight(QuaL);
    m_folder->watchShownList();
}

bool Form1::GravarLista(QString *error)
{
    const bool ok = m_folder->writeIfChanged(error);
    // Written, the copy goes; not written, the text is kept in it now, for a quit may follow.
    m_recovery->settle();
    return ok;
}

void Form1::rebuildCatalogue()
{
    const QStringList &files = m_catalogue->reread();
    m_folder->catalogueRead(files);
    m_conflicts->catalogueRead(files);
    // Paints and the clock only, as the catalogue is filled already: none before the window shows.
    if (isVisible())
        platform::yieldToPendingEvents();
}

void Form1::List1_Click(const QString &target, bool browsing)
{
    if (Arquivo.isEmpty()) {
        showList(target);
        return;
    }
    if (Carregando == -1)
        return;
    if (target == Arquivo)
        return;

    // Where the list shown cannot be written, the window stays on it, its entry highlighted.
    if (!leaveShownList(Leaving::ForAnother))
        return;
    showList(target);
    if (!browsing)
        focusItemBox();
}

void Form1::Command10_Click()
{
    const ListFlows::Made made = m_flows.newList(
        m_catalogue->entries(), [this] { return leaveShownList(Leaving::ForAnother); });
    // The folder may have changed under the window, or gone: the catalogue shows it.
    if (made.status == ListFlows::Made::Failed)
        m_folder->check();
    if (made.status != ListFlows::Made::Created)
        return;
    showList(made.fileName);
    focusItemBox();
}

void Form1::List1_Delete()
{
    // Only the list shown is ever deleted, and only while its entry is the one highlighted.
    if (Arquivo.isEmpty() || m_catalogue->highlightedFile() != Arquivo)
        return;
    if (!m_flows.deleteList(Arquivo))
        return;
    m_recovery->drop(listPath(Arquivo));
    showNoList();
}

void Form1::List1_Rename()
{
    // As Delete: the list shown, while its entry is the one highlighted.
    if (Arquivo.isEmpty() || Carregando == -1 || m_catalogue->highlightedFile() != Arquivo)
        return;
    const QString oldFile = Arquivo;
    const ListFlows::Renamed renamed
        = m_flows.renameList(Arquivo, [this] { return leaveShownList(Leaving::ForAnother); });
    if (renamed.status == ListFlows::Renamed::Failed)
        m_folder->check();
    if (renamed.status != ListFlows::Renamed::Done)
        return;
    // Written before the rename: no copy is due, and none stays under the old name.
    m_recovery->drop(listPath(oldFile));
    m_conflicts->listRenamed(oldFile, renamed.fileName);
    setCurrentFile(renamed.fileName);
    rebuildCatalogue();
    m_folder->watchShownList();
}

// ---- Item editing ----

void Form1::Command1_Click()
{
    if (!m_items->add()) {
        m_platform.dialogs.message(this, language::listFullMessage(), Dialogs::Style::Exclamation);
    }
    focusItemBox();
}

void Form1::Command2_Click()
{
    // The Delete key reaches here from the list box too, also where the list may not change.
    if (!ui.Command2->isEnabled())
        return;
    m_items->remove();
}

void Form1::Command3_Click()
{
    m_folder->keepShownVersion();
    m_items->clear();
    focusItemBox();
}

void Form1::Command8_Click()
{
    if (!lists::isListFileName(Arquivo))
        return;
    const lists::CurrentList::Recovered recovered = m_list.recover();
    Conteudo = m_list.text();
    m_items->recover(recovered);
    focusItemBox();
}

void Form1::Text1_Change()
{
    m_items->newItemChanged();
}

// ---- Undo, redo and the recovery copies ----

void Form1::connectHistory()
{
    // Nothing to step through while the help page covers the list or no list is current.
    const auto listMayStep
        = [this] { return Ajuda != 1 && !Arquivo.isEmpty() && Carregando != -1; };
    new UndoKeys(this, ui.Text1, *m_items, listMayStep);
    new ItemArranger(this, {ui.Text3, ui.Text1, ui.Label1, ui.Command1}, *m_items,
                     m_platform.dialogs, *m_notice, listMayStep);

    m_recovery = std::make_unique<RecoveryKeeper>(
        platform::recoveryDirectory(), platform::stateHome(), [this] {
            if (Arquivo.isEmpty())
                return RecoveryKeeper::Shown{};
            return RecoveryKeeper::Shown{listPath(Arquivo), listText(), m_list.text(),
                                         m_list.bytes(), m_list.fileExists()};
        });
    m_items->setOnChange([this] { m_recovery->changed(); });
    connect(m_recovery.get(), &RecoveryKeeper::failed, this,
            [this](const QString &folder, const QString &reason) {
                m_platform.dialogs.message(this, language::recoveryFailedMessage(folder, reason),
                                           Dialogs::Style::Exclamation);
            });
}

QString Form1::listPath(const QString &fileName) const
{
    return QFileInfo(m_list.pathOf(fileName)).absoluteFilePath();
}

void Form1::offerRecoveryAtStart()
{
    const RecoveryOffer::Outcome offered
        = RecoveryOffer(m_platform.dialogs, *m_recovery, m_list, this).ask();
    if (offered.listsAdded)
        rebuildCatalogue();
    const std::optional<RecoveryOffer::Accepted> &copy = offered.restore;
    if (!copy)
        return;
    if (copy->fileName != Arquivo) {
        if (!leaveShownList(Leaving::ForAnother))
            return;
        showList(copy->fileName);
    }
    m_items->restore(copy->text);
}

// ---- Language and help ----

void Form1::PoRTugueS()
{
    // The window speaks the language at once; the LanguageChange that follows has nothing
    // left to do (whether it is sent now or posted).
    m_captionsAhead = true;
    if (language::use(Idioma))
        QMetaObject::invokeMethod(
            this, [this] { m_captionsAhead = false; }, Qt::QueuedConnection);
    else
        m_captionsAhead = false;
    retranslate();
}

// Also run on each LanguageChange that PoRTugueS did not answer already.
void Form1::retranslate()
{
    ui.showCaptions(language::captions());
    m_platform.dialogs.setButtonTexts(language::buttonTexts());
    accessibility::nameControls(*this);
    m_folderAction->retranslate();
    ui.Text1->setPlaceholderText(language::shownOnlyMessage(
        Arquivo.isEmpty() ? lists::Unwritable::No : m_list.unwritable()));
}

void Form1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && !m_captionsAhead)
        retranslate();
    // A network folder may send no events; coming back to the window is when to look.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && Carregando == 0)
        m_folder->checkOnReturn();
    QWidget::changeEvent(event);
}

void Form1::Command7_Click()
{
    Idioma = Idioma != 2 ? 2 : 1;
    PoRTugueS();
}

void Form1::Command6_Click()
{
    if (Ajuda == 1) {
        m_help->hide();
        // With no list current there is nothing to edit: keep what Delete left.
        setEditingEnabled(!Arquivo.isEmpty());
        Ajuda = 0;
        return;
    }
    m_help->show();
    setEditingEnabled(false);
    Ajuda = 1;
}

// ---- The clock and printing ----

void Form1::Timer1_Timer()
{
    DataHora = clocktext::clockText(m_platform.clock.now(), platform::systemLocale());
    ui.Label3->setText(DataHora);
    ui.Label3->adjustSize();
}

void Form1::Command9_Click()
{
    Conteudo = listText();
    // With no list current (after Delete) the PDF is offered under the default list's name.
    const QString name = lists::nameOfFile(Arquivo.isEmpty() ? lists::defaultFileName() : Arquivo);
    printing::printOrOfferPdf(m_platform.printer, m_platform.dialogs, this, language::printTexts(),
                              name, QStringLiteral("MOLVANE 3   ") + DataHora, Conteudo);
}

// ---- The maker: the about window and the web link ----

void Form1::Command5_Click()
{
    frmAbout about(m_platform.shell, m_platform.dialogs, this);
    about.exec();
}

void Form1::Label6_Click()
{
    // A site that does not open is not worth a message here; the about window says why.
    m_platform.shell.open(this, QString::fromUtf8(buildinfo::webAddress));
}

// ---- The keyboard ----

void Form1::focusItemBox()
{
    // Typing goes to the new item at once, whatever was clicked or asked before.
    ui.Text1->setFocus(Qt::OtherFocusReason);
}

// ---- The lists folder: what only the window does for it ----

void Form1::connectFolder()
{
    connect(m_folder.get(), &SharedFolder::listStored, this, [this] { Conteudo = m_list.text(); });
    connect(m_folder.get(), &SharedFolder::reloaded, this, [this](const QString &fileName) {
        const LoadingGuard loading(Carregando);
        m_items->show(m_list.load(fileName));
        Conteudo = m_list.text();
        m_items->clearHistory();
        showWhetherEditable();
    });
    connect(m_folder.get(), &SharedFolder::reloadAsked, this, [this](const QString &fileName) {
        m_items->clearHistory();
        CarregarLista(fileName);
    });
    connect(m_folder.get(), &SharedFolder::shownListGone, this, [this] {
        // As after Delete; no news of the folder meanwhile.
        const LoadingGuard loading(Carregando);
        showNoList();
    });
    connect(m_folder.get(), &SharedFolder::shownListRenamed, this, [this](const QString &file) {
        // The text, its changes and its history go on under the new name.
        m_recovery->drop(listPath(Arquivo));
        m_conflicts->listRenamed(Arquivo, file);
        setCurrentFile(file);
        rebuildCatalogue();
        m_folder->watchShownList();
        m_recovery->changed();
    });
    connect(m_folder.get(), &SharedFolder::catalogueChanged, this, [this] {
        // The list shown stays highlighted and its text as it is.
        const LoadingGuard loading(Carregando);
        rebuildCatalogue();
    });
    // Said in the window, never in a box: the user may be typing.
    connect(m_folder.get(), &SharedFolder::told, m_notice, &Notice::say);
    connect(m_folder.get(), &SharedFolder::merged, this,
            [this](const QString &text) { m_items->restore(text); });
    connect(m_folder.get(), &SharedFolder::folderChosen, this, [this](const QString &folder) {
        // What was typed into the list shown reaches its own folder first.
        if (!leaveShownList(Leaving::ForAnother))
            return;
        m_folder->useFolder(folder);
        m_catalogue->setFolder(folder);
        m_items->clearHistory();
        m_folder->watchFolder();
        rebuildCatalogue();
        m_catalogueFresh = true;
        showList(m_catalogue->fileOfEntry(lists::defaultEntry()));
    });
}

void Form1::connectConflictsAndVersions()
{
    m_conflicts = new ConflictMerger(
        m_folder->history(), m_list,
        ConflictMerger::Shown{
            [this] { return listText(); },
            [this] { return Carregando == -1 || (m_firstLoad && m_firstLoad->waiting()); }},
        this);
    connect(m_conflicts, &ConflictMerger::shownListMerged, this, [this](const QString &text) {
        m_items->restore(text);
        GravarLista();
    });
    connect(m_conflicts, &ConflictMerger::catalogueChanged, this, [this] {
        const LoadingGuard loading(Carregando);
        rebuildCatalogue();
    });
    connect(m_conflicts, &ConflictMerger::notice, m_notice, &Notice::say);
    auto *menu = new CatalogueMenu(
        ui.List1, m_platform.dialogs, m_list, *m_conflicts, [this] { return listText(); }, this);
    connect(menu, &CatalogueMenu::versionChosen, this, [this](const QString &text) {
        m_items->restore(text);
        focusItemBox();
    });
    connect(menu, &CatalogueMenu::mergedInto, this, [this](const QString &fileName) {
        // The copy is in the trash: its text is in the list now.
        m_recovery->drop(listPath(Arquivo));
        m_items->clearHistory();
        showList(fileName);
    });
}

// ---- From outside the window ----

platform::OutsideAdd Form1::addFromOutside(const QString &listName, const QString &item)
{
    // A list being read takes nothing until it is there.
    if (Carregando == -1 || m_firstLoad->waiting())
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
    if (!m_items->addItem(item))
        return {platform::OutsideAdd::Refused, language::listFullMessage()};
    return {platform::OutsideAdd::Added, {}};
}

bool Form1::showListFile(const QString &fileName)
{
    if (fileName == Arquivo)
        return true;
    if (m_firstLoad->waiting()) {
        // The first list is not read yet: it is this one.
        setCurrentFile(fileName);
        return true;
    }
    if (Carregando == -1 || !leaveShownList(Leaving::ForAnother))
        return false;
    showList(fileName);
    return true;
}
