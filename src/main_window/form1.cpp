#include "main_window/form1.h"

#include "about/frmabout.h"
#include "about/linklabel.h"
#include "about/links.h"
#include "app/settings.h"
#include "lists/listname.h"
#include "main_window/accessibility.h"
#include "main_window/announcer.h"
#include "main_window/catalogue/catalogueview.h"
#include "main_window/catalogue/folderchooser.h"
#include "main_window/catalogue/listflows.h"
#include "main_window/catalogue/listsfolderaction.h"
#include "main_window/clocktext.h"
#include "main_window/formcontrols.h"
#include "main_window/help.h"
#include "main_window/language.h"
#include "main_window/listbox/doneitems.h"
#include "main_window/listbox/folderfinder.h"
#include "main_window/listbox/itemarranger.h"
#include "main_window/listbox/itemcommands.h"
#include "main_window/listbox/itemformats.h"
#include "main_window/listbox/itemmover.h"
#include "main_window/listbox/linedrag.h"
#include "main_window/listbox/linkopener.h"
#include "main_window/listbox/undokeys.h"
#include "main_window/notice.h"
#include "main_window/picturebutton.h"
#include "main_window/printing.h"
#include "main_window/screenreader.h"
#include "main_window/shownlist/listparts.h"
#include "main_window/shownlist/sharedfolder.h"
#include "main_window/windowclock.h"
#include "main_window/windowkeys.h"
#include "main_window/windowplacement.h"
#include "platform/clock.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/shell.h"

#include "buildinfo.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using platform::Dialogs;

Form1::Form1(const platform::Platform &platform, QWidget *parent, FirstLoad firstLoad)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_platform(platform)
    , m_placement(*this)
{
    buildControls();
    m_items = std::make_unique<ItemCommands>(ui.Text3, ui.Text1, ui.Label4, uSo);
    m_help = std::make_unique<help::HelpPage>(ui.Text3, ui.Label5);
    // Before the list's own actions, which the catalogue's menu shows below it.
    m_folderAction = new ListsFolderAction(ui.List1);
    m_parts = std::make_unique<ListParts>(m_platform, ui, *m_catalogue, *m_items, *m_notice,
                                          *m_help, this);
    m_shown = &m_parts->shown();
    m_flows = std::make_unique<ListFlows>(m_platform.dialogs, m_shown->list(), this);
    connectHistory();
    connect(m_folderAction, &QAction::triggered, &m_parts->chooser(), &FolderChooser::choose);
    connect(m_shown, &ShownList::firstListShown, this, &Form1::afterFirstLoad);
    connect(m_shown, &ShownList::itemBoxWanted, this, &Form1::focusItemBox);
    Form_Load(firstLoad == FirstLoad::AfterShown);
}

Form1::~Form1() = default;

void Form1::buildControls()
{
    ui.build(this);
    m_notice = new Notice(ui.Text3);
    m_announcer = new Announcer(this);
    m_catalogue = new CatalogueView(ui.List1, this);
    m_catalogue->passTypingTo(ui.Text1);
    connect(m_catalogue, &CatalogueView::picked, this, &Form1::List1_Click);
    connect(m_catalogue, &CatalogueView::deleteAsked, this, &Form1::List1_Delete);
    connect(m_catalogue, &CatalogueView::renameAsked, this, &Form1::List1_Rename);
    connect(ui.Command10, &QPushButton::clicked, this, &Form1::Command10_Click);
    connect(ui.Command9, &QPushButton::clicked, this, &Form1::Command9_Click);
    connect(ui.Command8, &QPushButton::clicked, this, &Form1::Command8_Click);
    connect(ui.Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(ui.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(ui.Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    // The Delete key in the list box keeps its focus there; the button gives it to the item box.
    connect(ui.Command2, &QPushButton::clicked, this, &Form1::focusItemBox);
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
    m_shown->openFolder();
    uSo = 1;

    Idioma = language::idiomaAtStart(m_platform.settings);
    m_placement.restore(m_platform.settings, m_platform.windowsBefore);
    focusItemBox();

    m_shown->loadFirst(afterShown);
    PoRTugueS();
    if (!afterShown)
        afterFirstLoad();
}

void Form1::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_placement.keepWholeOnScreen();
    m_shown->windowShown();
}

void Form1::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    m_shown->windowPainted();
}

void Form1::afterFirstLoad()
{
    m_shown->offerRecoveryAtStart();
    // Said once the window is on screen, so the user sees what it is about.
    QTimer::singleShot(0, &m_parts->chooser(), &FolderChooser::tellIfFolderCannotHoldLists);
}

void Form1::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    m_placement.keepWholeOnScreen();
}

bool Form1::saveBeforeQuit()
{
    return m_shown->leaveForGood();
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

// ---- Switching, creating and deleting lists ----

void Form1::List1_Click(const QString &target)
{
    if (arquivo().isEmpty()) {
        m_shown->show(target);
        return;
    }
    if (m_shown->busy() || target == arquivo())
        return;

    // Where the list shown cannot be written, the window stays on it, its entry highlighted.
    if (!m_shown->leave(ShownList::Leaving::ForAnother))
        return;
    // The focus stays on the catalogue, for Delete and F2; typing goes on to the item box.
    m_shown->show(target);
}

void Form1::Command10_Click()
{
    // Ctrl+N as the button: not while a list is still being read.
    if (m_shown->busy())
        return;
    const ListFlows::Made made = m_flows->newList(
        m_catalogue->entries(), [this] { return m_shown->leave(ShownList::Leaving::ForAnother); });
    // The folder may have changed under the window, or gone: the catalogue shows it.
    if (made.status == ListFlows::Made::Failed)
        m_shown->folder().check();
    if (made.status == ListFlows::Made::Created)
        m_shown->show(made.fileName);
    focusItemBox();
}

void Form1::List1_Delete()
{
    // Only the list shown is ever deleted, and only while its entry is the one highlighted.
    if (arquivo().isEmpty() || m_shown->busy() || m_catalogue->highlightedFile() != arquivo())
        return;
    if (!m_flows->deleteList(arquivo(), [this] { return m_shown->keepBeforeDelete(); }))
        return;
    m_shown->deleted();
}

void Form1::List1_Rename()
{
    // As Delete: the list shown, while its entry is the one highlighted.
    if (arquivo().isEmpty() || m_shown->busy() || m_catalogue->highlightedFile() != arquivo())
        return;
    if (lists::isDefaultFile(arquivo())) {
        m_notice->sayBriefly(ListFlows::defaultKeepsItsName());
        return;
    }
    const ListFlows::Renamed renamed = m_flows->renameList(
        arquivo(), [this] { return m_shown->leave(ShownList::Leaving::ForAnother); });
    if (renamed.status == ListFlows::Renamed::Failed)
        m_shown->folder().check();
    if (renamed.status != ListFlows::Renamed::Done)
        return;
    m_shown->renamed(renamed.fileName);
}

// ---- Item editing ----

void Form1::Command1_Click()
{
    const QString item = ui.Text1->toPlainText();
    const bool adding = !m_items->editedLine().has_value();
    if (!m_items->add()) {
        m_platform.dialogs.message(this, language::listFullMessage(), Dialogs::Style::Exclamation);
    } else if (adding) {
        m_announcer->itemAdded(item, uSo);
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
    m_shown->keepShownVersion();
    m_items->clear();
    focusItemBox();
}

void Form1::Command8_Click()
{
    m_shown->recover();
    focusItemBox();
}

void Form1::Text1_Change()
{
    m_items->newItemChanged();
}

// ---- Undo and redo ----

void Form1::connectHistory()
{
    // Nothing to step through while the help page covers the list or no list is current.
    const auto listMayStep
        = [this] { return Ajuda != 1 && !arquivo().isEmpty() && carregando() != -1; };
    new UndoKeys(this, ui.Text1, ui.Text3, *m_items, listMayStep);
    auto *arranger = new ItemArranger(this, {ui.Text3, ui.Text1, ui.Label1, ui.Command1}, *m_items,
                                      m_platform.dialogs, *m_notice, listMayStep);
    new ItemFormats(ui.Text3);
    DoneItems &done
        = arranger->addDoneItems(m_platform.settings, [this] { m_shown->keepShownVersion(); });
    auto *mover = new ItemMover(this, *m_items, *m_catalogue, *m_shown, m_platform.dialogs,
                                *m_notice, [arranger] { return arranger->mayChange(); });
    connect(arranger, &ItemArranger::menuShowing, mover, &ItemMover::addToMenu);
    auto *links = new LinkOpener(this, ui.Text3, *m_items, m_platform.shell, *m_notice);
    connect(arranger, &ItemArranger::menuShowing, links, &LinkOpener::addToMenu);
    auto *drag = new LineDrag(ui.Text3, ui.List1, *m_items, *m_notice,
                              [arranger] { return arranger->mayChange(); });
    connect(drag, &LineDrag::droppedOnList, mover, &ItemMover::moveTo);
    connect(drag, &LineDrag::markClicked, &done, &DoneItems::toggleLine);
    new FolderFinder(this, *m_shown, ui.Text3, *m_items, m_platform.dialogs, *m_notice);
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
    m_shown->retranslate();
}

void Form1::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange && !m_captionsAhead)
        retranslate();
    // A network folder may send no events; coming back to the window is when to look.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && carregando() == 0)
        m_shown->folder().checkOnReturn();
    QWidget::changeEvent(event);
}

void Form1::Command7_Click()
{
    Idioma = Idioma != 2 ? 2 : 1;
    PoRTugueS();
    focusItemBox();
}

void Form1::Command6_Click()
{
    if (Ajuda == 1) {
        m_help->hide();
        // Nothing to edit with no list current (as Delete left it), nor in a list being read.
        setEditingEnabled(!arquivo().isEmpty() && !m_shown->busy());
        Ajuda = 0;
    } else {
        m_help->show();
        setEditingEnabled(false);
        Ajuda = 1;
    }
    m_announcer->helpShown(Ajuda == 1);
    focusItemBox();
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
    // With no list current (after Delete) the PDF is offered under the default list's name.
    const QString name
        = lists::nameOfFile(arquivo().isEmpty() ? lists::defaultFileName() : arquivo());
    printing::printOrOfferPdf(m_platform.printer, m_platform.dialogs, this, language::printTexts(),
                              name, QStringLiteral("MOLVANE 3   ") + DataHora,
                              m_shown->conteudoNow());
    focusItemBox();
}

// ---- The maker: the about window and the web link ----

void Form1::Command5_Click()
{
    frmAbout about(m_platform.shell, m_platform.dialogs, this);
    about.exec();
    focusItemBox();
}

void Form1::Label6_Click()
{
    const QString address = QString::fromUtf8(buildinfo::webAddress);
    m_platform.shell.open(this, address, [this, address](const platform::ShellAnswer &answer) {
        tellUnopenedLink(m_platform.dialogs, this, address, answer);
    });
}

// ---- The keyboard ----

void Form1::focusItemBox()
{
    // Typing goes to the new item at once, whatever was clicked or asked before.
    ui.Text1->setFocus(Qt::OtherFocusReason);
}
